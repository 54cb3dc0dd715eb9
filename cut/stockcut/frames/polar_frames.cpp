// Motion frames of polar X-C moves: programmed in the workpiece's XY plane, executed as a
// radius X and an angle C. Each frame holds the machine position (radius, 0, Z), the C
// angle that brings the point onto +X, and the cartesian point on the workpiece.
#include <cmath>

#include "sl_rvl_ops.h"
#include "stockcut/frames/frame_list.h"
#include "tx_math.h"

using namespace txl::frames;

namespace {

// Builds the frame list of a move whose ends are given as radius and C angle. txlBuildTmfXC
// converts both ends to cartesian, finds the arc centre if there is one, derives the move time and
// a frame count from length and feed, and then divides the line or arc into short segments. Each
// segment passes through PutPolarFrame, which converts its ends back to radius and angle. Division
// stops early if the list can take no more frames.
constexpr double kTiny = 1e-10;
constexpr double kLastStepSlack = 0.1 * kDegToRad; // a step this close to the end lands on it

txpos Centre(long flags, txpos s, txpos e, double radius)
{
    const double chord = std::hypot(e.x - s.x, e.y - s.y);
    const double r = std::fabs(radius);
    const double z = (s.z + e.z) / 2;
    // No circle of this radius reaches both ends, so the middle of the chord serves as centre.
    if (chord / 2 > r)
        return txpos{(s.x + e.x) / 2, (s.y + e.y) / 2, z};
    // The angle at the start point between the chord and the line to the centre: chord 1 and
    // radius 1 give 60 degrees.
    const double h = std::acos(chord / 2 / r);
    double phi = std::atan2(e.y - s.y, e.x - s.x);
    const bool shorter = radius > 0;
    const bool clockwise = (flags & kTmfArcCw) != 0;
    // A positive radius selects the arc up to half a turn, a negative one the longer arc.
    // Counterclockwise from (0, 0) to (1, 0) with radius 1 puts the centre at (0.5, 0.866), left
    // of the chord; changing either the sign or the direction moves it to the right.
    phi += (clockwise == shorter) ? -h : h;
    return txpos{s.x + r * std::cos(phi), s.y + r * std::sin(phi), z};
}

// Fills one frame from a cartesian segment.
bool PutPolarFrame(tagTmfcb* list, txpos from, txpos to, txpos startDir, txpos endDir)
{
    tagTmf* frame = AppendFrame(list);
    if (!frame)
        return false;
    frame->workStart = from;
    frame->workEnd = to;
    const txpos polarFrom = txlChangeToPolarXC(from), polarTo = txlChangeToPolarXC(to);
    frame->startPos = txpos{polarFrom.x, 0, from.z};
    frame->endPos = txpos{polarTo.x, 0, to.z};
    frame->startDir = startDir;
    frame->endDir = endDir;
    // Both ends carry the angle of the segment's end point, so C is constant within a frame; an
    // end at (0, 10) gives -90.
    frame->endC = frame->startC = -polarTo.y;
    // A and B come from the list and must be set there before the build, which itself sets only
    // startC.
    frame->startA = frame->endA = list->startA;
    frame->startB = frame->endB = list->startB;
    frame->stockMatrix = frame->rotMatrix = frame->invRotMatrix = IdentityMatrix();
    // Counted only now that the fields are filled, because AppendFrame leaves the count to its
    // caller.
    ++list->frameCount;
    return true;
}

void DivideLine(tagTmfcb* list, txpos s, txpos e, int n)
{
    const double length = std::hypot(e.x - s.x, e.y - s.y);
    // The normal to the left of the move: (0, 1, 0) for a move along +X. A move too short to
    // divide by its length keeps the raw vector.
    txpos dir{-(e.y - s.y), e.x - s.x, 0};
    if (length >= kTiny)
        dir = txpos{dir.x / length, dir.y / length, 0};
    const int k = n < 1 ? 1 : n;
    txpos from = s;
    for (int i = 1; i <= k; ++i) {
        const double f = static_cast<double>(i) / k;
        // The last segment ends on e itself, free of rounding.
        const txpos to = i == k ? e : txpos{s.x + f * (e.x - s.x), s.y + f * (e.y - s.y), s.z + f * (e.z - s.z)};
        if (!PutPolarFrame(list, from, to, dir, dir))
            return;
        from = to;
    }
}

void DivideArc(tagTmfcb* list, bool clockwise, txpos s, txpos e, txpos c, int n)
{
    const double a0 = std::atan2(s.y - c.y, s.x - c.x);
    const double a1 = std::atan2(e.y - c.y, e.x - c.x);
    const double r0 = std::hypot(s.x - c.x, s.y - c.y);
    const bool fullTurn = std::fabs(s.x - e.x) <= kTiny && std::fabs(s.y - e.y) <= kTiny;
    const double sense = clockwise ? -1.0 : 1.0;
    // The end angle is shifted by a turn where needed so that the span runs in the arc's
    // direction. Counterclockwise from 170 to -170 degrees, last becomes 190 and the span 20.
    double last = a1;
    if (fullTurn)
        last = a0 + sense * 2 * kPi;
    else if (clockwise && a1 > a0)
        last -= 2 * kPi;
    else if (!clockwise && a0 > a1)
        last += 2 * kPi;
    // Here n counts steps per full turn, not steps of this arc.
    const long perTurn = n > 0 ? n : slGetArcDivCnt(r0, 0.1, 2, 24);
    const double step = 2 * kPi / static_cast<double>(perTurn);
    const double span = last - a0;
    // Points towards the centre when counterclockwise and away from it when clockwise, which is
    // the left side of the motion, as for lines.
    const double radialSign = clockwise ? 1.0 : -1.0;
    auto dirAt = [radialSign](double a) { return txpos{radialSign * std::cos(a), radialSign * std::sin(a), 0}; };
    txpos from = s;
    double angle = a0;
    for (;;) {
        double next = angle + sense * step;
        // Without the slack, rounding could leave a sliver of a frame at the end. A quarter turn
        // at 32 per turn takes 8 steps of 11.25 degrees.
        const bool reached = sense * (last - next) <= kLastStepSlack;
        if (reached)
            next = last;
        // Z follows the share of the angle covered, so an arc with different end heights becomes a
        // helix.
        const double f = std::fabs(span) > 0 ? std::fabs((next - a0) / span) : 1.0;
        const txpos to{c.x + r0 * std::cos(next), c.y + r0 * std::sin(next), s.z + f * (e.z - s.z)};
        if (!PutPolarFrame(list, from, to, dirAt(angle), dirAt(next)) || reached)
            return;
        from = to;
        angle = next;
    }
}

} // namespace

txpos txlChangeToPolarXC(txpos p) { return txpos{std::hypot(p.x, p.y), std::atan2(p.y, p.x) / kDegToRad, p.z}; }

txpos txlChangeFromPolarXC(txpos p)
{
    return txpos{p.x * std::cos(p.y * kDegToRad), p.x * std::sin(p.y * kDegToRad), p.z};
}

double txlGetMotionLengthZX(long flags, txpos start, txpos end, txpos centre, double* outAngle, double* outRadius)
{
    // Length is measured in x and y alone. For a line the two outputs are not written.
    if (!(flags & (kTmfArcCw | kTmfArcCcw)))
        return std::hypot(end.x - start.x, end.y - start.y);
    double degrees = 0, radius = 0;
    ArcSweep(centre.x, centre.y, start.x, start.y, end.x, end.y, (flags & kTmfArcCw) != 0, &degrees, &radius);
    if (outAngle)
        *outAngle = degrees;
    if (outRadius)
        *outRadius = radius;
    return std::fabs(radius * degrees * kDegToRad);
}

double txlBuildTmfXC(tagTmfcb* list, long flags, txpos start, txpos end, double radius, double feed, double override,
                     double frameRate, int divPerRev)
{
    if (!list)
        return 0;
    const txpos s = txlChangeFromPolarXC(start), e = txlChangeFromPolarXC(end);
    const bool arcFlag = (flags & (kTmfArcCw | kTmfArcCcw)) != 0;
    const bool clockwise = (flags & kTmfArcCw) != 0;
    const txpos centre = arcFlag ? Centre(flags, s, e, radius) : txpos{0, 0, 0};
    list->kind = 1;
    double sweep = 0, arcRadius = 0;
    const double rate = ClampFrameRate(frameRate);
    const double length = txlGetMotionLengthZX(flags, s, e, centre, &sweep, &arcRadius);
    const double moveTime = MoveTime(length, feed, override);
    // The time is taken in minutes: 0.05 at 12 frames per second gives 36 frames.
    int n = FrameCount(moveTime * 60.0 * rate);
    const bool arc = arcFlag && length > 0 && feed > 0;
    list->motionType = kRvlLine;
    if (arc) {
        // From here n is a count per turn, so the frameStep that BeginBuild derives from it is
        // provisional for an arc.
        n = ArcCountPerRev(sweep, divPerRev, n);
        list->motionType = clockwise ? kRvlArcCw : kRvlArcCcw;
    }
    BeginBuild(list, moveTime, rate, n);
    list->startPos = s;
    list->endPos = e;
    list->centerPos = centre;
    list->radius = arcRadius;
    list->divPerRev = divPerRev;
    list->feed = feed;
    list->startC = start.y;
    if (arc) {
        DivideArc(list, clockwise, s, e, centre, n);
        // Only now is the real number of frames known, so the times are spread again over the
        // move.
        StampOverMoveTime(list);
    } else {
        // An arc without length or feed becomes a single straight frame.
        DivideLine(list, s, e, arcFlag ? 1 : n);
    }
    return list->rateTime;
}
