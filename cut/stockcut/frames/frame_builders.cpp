// Motion frames of turning moves (a line or an arc in the ZX plane, divided by the
// revolved-profile divider) and of five-axis linear moves driven by a multi-axis transform.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "sl_matrix.h"
#include "sl_rvl_ops.h"
#include "sl_vec.h"
#include "stockcut/frames/frame_list.h"

using namespace txl::frames;

namespace {

// The divider's callback has no context argument: the list being built is handed over per
// thread, so builds on different threads do not meet.
thread_local tagTmfcb* t_building = nullptr;

// One frame whose rotary axes stand still at the list's positions; false when no room.
bool PutStillFrame(tagTmfcb* list, txpos start, txpos end, txpos startDir, txpos endDir)
{
    // The stock does not turn, so the work positions equal the programmed ones and the matrices
    // are identities. The frame is counted only after all its fields are set.
    tagTmf* frame = AppendFrame(list);
    if (!frame)
        return false;
    frame->startPos = frame->workStart = start;
    frame->endPos = frame->workEnd = end;
    frame->startDir = startDir;
    frame->endDir = endDir;
    frame->startA = frame->endA = list->startA;
    frame->startB = frame->endB = list->startB;
    frame->startC = frame->endC = list->startC;
    frame->stockMatrix = frame->rotMatrix = frame->invRotMatrix = IdentityMatrix();
    ++list->frameCount;
    return true;
}

// Called by the divider for each piece of the move. Without room for another frame it asks the
// divider to stop, and the frames stored so far remain.
void AddTurningFrame(txpos start, txpos end, txpos startNormal, txpos endNormal, long, long, tagRvlAux, long, txpos,
                     double, long* stop)
{
    if (!PutStillFrame(t_building, start, end, startNormal, endNormal))
        *stop = kRvlStopDivision;
}

bool IsArc(long flags) { return (flags & (kTmfArcCw | kTmfArcCcw)) != 0; }

// The unit normal of a line in the ZX plane, as the turning divider gives it.
txpos ZxNormal(txpos start, txpos end)
{
    // The direction turned by a quarter: a line along +z gives (1, 0, 0), one along +x gives (0,
    // 0, -1). Below 1e-10 the vector is returned unscaled, which avoids dividing by zero.
    const double dx = end.x - start.x, dz = end.z - start.z;
    const double length = std::hypot(dx, dz);
    return length >= 1e-10 ? txpos{dz / length, 0, -dx / length} : txpos{dz, 0, -dx};
}

} // namespace

// Only x and z count. For a line the two outputs are left untouched, so the caller must preset
// them.
double txlGetMotionLength(long flags, txpos start, txpos end, txpos centre, double* outAngle, double* outRadius)
{
    if (!IsArc(flags))
        return std::hypot(end.x - start.x, end.z - start.z);
    double degrees = 0, radius = 0;
    ArcSweep(centre.z, centre.x, start.z, start.x, end.z, end.x, (flags & kTmfArcCw) != 0, &degrees, &radius);
    if (outAngle)
        *outAngle = degrees;
    if (outRadius)
        *outRadius = radius;
    // The angle is in degrees: radius 10 over 90 degrees gives 15.708. The absolute value keeps
    // the length positive whatever the sign of the sweep.
    return std::fabs(radius * degrees * kPi / 180.0);
}

double txlGetMotionLength5(long flags, txpos start, txpos end, double dA, double dB, double dC)
{
    if (!(flags & kTmf5HasLength))
        return 0;
    const txpos d = slvec::Sub(end, start);
    // Distances and degrees enter one root as equals: a path of (3, 0, 4) with 12 degrees on A
    // gives sqrt(25 + 144) = 13.
    return std::sqrt(slvec::Dot(d, d) + dA * dA + dB * dB + dC * dC);
}

double txlBuildTmfs(tagTmfcb* list, long flags, txpos start, txpos end, txpos centre, double feed, double override,
                    double frameRate, int divPerRev)
{
    if (!list)
        return 0;
    list->kind = 0;
    double sweep = 0, radius = 0;
    const double length = txlGetMotionLength(flags, start, end, centre, &sweep, &radius);
    const double rate = ClampFrameRate(frameRate);
    const double moveTime = MoveTime(length, feed, override);
    // A move time of 0.05 at rate 30 asks FrameCount for 0.05 * 60 * 30 = 90 frames.
    int n = FrameCount(moveTime * 60.0 * rate);
    // An arc without length or feed is divided as a line.
    const bool arc = IsArc(flags) && length > 0 && feed > 0;
    list->motionType = kRvlLine;
    if (arc) {
        n = ArcCountPerRev(sweep, divPerRev, n);
        list->motionType = (flags & kTmfArcCw) ? kRvlArcCw : kRvlArcCcw;
    }
    BeginBuild(list, moveTime, rate, n);
    list->startPos = start;
    list->endPos = end;
    list->centerPos = centre;
    list->radius = radius;
    list->divPerRev = divPerRev;
    list->feed = feed;
    // The callback writes through this pointer, so it is set just before the division and cleared
    // right after. The fallback below therefore uses list directly.
    t_building = list;
    slRvl2Lines(list->motionType, start, end, centre, 0, 0, tagRvlAux{}, AddTurningFrame, n);
    t_building = nullptr;
    if (list->frameCount == 0) // a move the divider cannot split still gives its one frame
        PutStillFrame(list, start, end, ZxNormal(start, end), ZxNormal(start, end));
    if (arc)
        StampOverMoveTime(list);
    return list->rateTime;
}

double txlBuildTmfs5(tagTmfcb* list, long flags, txpos start, double a0, double b0, double c0, txpos end, double a1,
                     double b1, double c1, double feed, double override, double frameRate, int divPerRev)
{
    if (!list)
        return 0;
    list->kind = 0;
    tagMltx* mltx = list->mltx;
    txpos change{0, 0, 0};
    if (mltx) {
        // The transform is put at the start angles first, so that the rotary change is measured
        // from there. The end angles are passed as this function's own copies, and the caller's
        // values stay as they were.
        txlSetRotPos(mltx, a0, b0, c0);
        change = mltx->transform(mltx, kMltxRotaryChange, &a1, &b1, &c1, nullptr);
    }
    int n = 1;
    // The finest demand wins: a 90 degree change at 72 divisions per turn asks for 18 frames, and
    // the feed time below may raise that further. Starting from 1 keeps the step divisions valid.
    for (const double d : {change.x, change.y, change.z})
        n = std::max(n, FrameCount(std::fabs(d) / 360.0 * divPerRev));
    const double rate = ClampFrameRate(frameRate);
    const double length = txlGetMotionLength5(flags, start, end, change.x, change.y, change.z);
    const double moveTime = MoveTime(length, feed, override);
    n = std::max(n, FrameCount(moveTime * 60.0 * rate));
    const double sA = change.x / n, sB = change.y / n, sC = change.z / n;
    BeginBuild(list, moveTime, rate, n);
    list->startA = a0;
    list->deltaA = change.x;
    list->startB = b0;
    list->deltaB = change.y;
    list->startC = c0;
    list->deltaC = change.z;
    list->feed = feed;
    list->motionType = kRvlLine;
    list->startPos = start;
    list->endPos = end;

    // Every axis is interpolated (a milling move's Y moves too); the directions are the
    // ZX-plane normal the turning divider gives a line.
    const txpos normal = ZxNormal(start, end);
    const double signC = mltx ? mltx->axisSign[2] : 1.0;
    txpos from = start;
    for (int i = 0; i < n; ++i) {
        tagTmf* frame = AppendFrame(list);
        if (!frame)
            break;
        // The last frame takes end itself, so rounding in the interpolation cannot leave the path
        // short of its target.
        const txpos to = i + 1 == n ? end : slvec::Add(start, slvec::Scale(slvec::Sub(end, start), double(i + 1) / n));
        frame->startPos = from;
        frame->endPos = to;
        frame->startDir = frame->endDir = normal;
        frame->startA = list->startA + i * sA;
        frame->startB = list->startB + i * sB;
        frame->startC = signC * list->startC + i * sC;
        frame->endA = frame->startA + sA;
        frame->endB = frame->startB + sB;
        frame->endC = frame->startC + sC;
        if (mltx) {
            // Order matters: the matrices and workStart are taken before the advance, workEnd
            // after it, with the stock matrix read again. Each frame starts from the state the
            // previous advance left, so the frames must be built in sequence.
            frame->stockMatrix = mltx->stockMatrix;
            frame->rotMatrix = mltx->rotMatrix;
            frame->invRotMatrix = mltx->invRotMatrix;
            frame->workStart = slMultiM4x4(from, &mltx->stockMatrix);
            mltx->transform(mltx, kMltxAdvance, &frame->endA, &frame->endB, &frame->endC, nullptr);
            frame->workEnd = slMultiM4x4(to, &mltx->stockMatrix);
        } else {
            frame->stockMatrix = frame->rotMatrix = frame->invRotMatrix = IdentityMatrix();
            frame->workStart = from;
            frame->workEnd = to;
        }
        ++list->frameCount;
        from = to;
    }
    return list->rateTime;
}
