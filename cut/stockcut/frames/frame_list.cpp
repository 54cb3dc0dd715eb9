// Frame lists: creation, timing, the growing frame array and lookup by time.
#include "stockcut/frames/frame_list.h"

#include <cmath>
#include <cstring>
#include <new>

#include "sl_gf2.h"
#include "sl_matrix.h"

namespace txl::frames {

namespace {
// Keeps a list of timed motion frames that builders fill and callers read back by time. A build
// sets the timing with BeginBuild, asks AppendFrame for each slot and raises frameCount itself;
// StampOverMoveTime then corrects the times when the real number of frames differs from the
// planned one. Reading goes through txlGetTmfAttr, which moves a cursor kept in the list, the same
// one txlIsTmfEmpty tests. The list owns its frame array but merely points at its transform, which
// txlDestroyTmfCB does not free.
constexpr double kSamePoint = 1e-10;
constexpr int kMinArcRoom = 8; // an arc divider makes at least four pieces
} // namespace

double ClampFrameRate(double rate) { return rate >= 1.0 && rate <= 30.0 ? rate : 12.0; }

double MoveTime(double length, double feed, double override)
{
    if (!(feed > 0) || !(length > 0))
        return 0;
    double time = length / feed;
    if (override >= 0.01)
        time /= override;
    return time;
}

int FrameCount(double value)
{
    if (!(value < kTmfMaxFrames)) // also a NaN
        return kTmfMaxFrames;
    const double n = std::floor(value + 0.5);
    return n < 1 ? 1 : static_cast<int>(n);
}

int ArcCountPerRev(double sweepDegrees, int divPerRev, int n)
{
    if (!(sweepDegrees > 0))
        return n;
    int steps = FrameCount(sweepDegrees / 360.0 * divPerRev);
    if (steps < n)
        steps = n;
    // The step count of the arc is turned back into a count per full turn. With 90 degrees, 32 per
    // turn and n = 5, steps is 8 and the result 32; with n = 10 it is 40.
    return FrameCount(360.0 * steps / sweepDegrees);
}

void BeginBuild(tagTmfcb* list, double moveTime, double frameRate, int n)
{
    list->moveTime = moveTime;
    list->frameRate = frameRate;
    // n must be at least 1, which FrameCount guarantees. The old frame array and its capacity are
    // kept for reuse.
    list->frameStep = moveTime / n;
    list->rateTime = moveTime / frameRate;
    list->frameCount = 0;
    list->cursor = 0;
}

tagTmf* AppendFrame(tagTmfcb* list)
{
    if (list->frameCount >= kTmfMaxFrames)
        return nullptr;
    if (list->frameCount >= list->capacity) {
        // Room grows 0, 8, 16 and so on up to the limit. Growing moves the array, so frame
        // pointers handed out earlier become invalid.
        const int32_t grown = list->capacity < kMinArcRoom ? kMinArcRoom : list->capacity * 2;
        const int32_t capacity = grown > kTmfMaxFrames ? kTmfMaxFrames : grown;
        auto* frames = new (std::nothrow) tagTmf[static_cast<size_t>(capacity)];
        if (!frames)
            return nullptr;
        if (list->frames)
            std::memcpy(frames, list->frames, sizeof(tagTmf) * static_cast<size_t>(list->frameCount));
        delete[] list->frames;
        list->frames = frames;
        list->capacity = capacity;
    }
    // The slot is not counted yet: the caller raises frameCount once it is filled, and until then
    // another call returns the same slot.
    tagTmf* frame = &list->frames[list->frameCount];
    *frame = tagTmf{};
    frame->index = list->frameCount;
    frame->time = list->frameCount * list->frameStep;
    return frame;
}

void StampOverMoveTime(tagTmfcb* list)
{
    if (list->frameCount < 1)
        return;
    list->frameStep = list->moveTime / list->frameCount;
    for (int32_t i = 0; i < list->frameCount; ++i)
        list->frames[i].time = i * list->frameStep;
}

tagSLm4x4s IdentityMatrix()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

void ArcSweep(double cu, double cv, double su, double sv, double eu, double ev, bool clockwise, double* degrees,
              double* radius)
{
    const gF2entity arc = gF2arc_c0p1p2(cu, cv, su, sv, eu, ev, clockwise ? 1 : 0);
    double sweep = arc.sweep;
    // Equal ends stand for a whole circle here, not for an empty arc; the result is 360.072
    // degrees.
    if (std::fabs(su - eu) <= kSamePoint && std::fabs(sv - ev) <= kSamePoint)
        sweep = 2 * kPi * (1 + 2e-4); // a full turn, widened as the kernel widens any arc
    *degrees = sweep * 180.0 / kPi;
    *radius = arc.r;
}

} // namespace txl::frames

using namespace txl::frames;

tagTmfcb* txlCreateTmfCB() { return new (std::nothrow) tagTmfcb{}; }

tagTmfcb* txlDestroyTmfCB(tagTmfcb* list)
{
    if (list)
        delete[] list->frames;
    delete list;
    return nullptr;
}

long txlSetMltxToTmf5(tagTmfcb* list, tagMltx* mltx)
{
    if (!list)
        return kTxlErrNoTmf;
    list->mltx = mltx;
    return 0;
}

int txlGetArcDivCnt(int table, double radius)
{
    struct Row {
        double from;
        int count;
    };
    static const Row kFine[] = {{0.0, 4}, {0.1, 8}, {0.5, 16}, {1.0, 32}, {10.0, 64}, {100.0, 128}, {-1, 0}};
    static const Row kCoarse[] = {{0.0, 1}, {0.1, 4}, {0.5, 8}, {1.0, 16}, {10.0, 32}, {-1, 0}};
    const Row* rows = table == 1 ? kCoarse : kFine;
    int count = rows[0].count;
    for (const Row* r = rows; r->from >= 0; ++r)
        if (r->from <= radius)
            count = r->count;
    // A closed outline needs three sides, so a coarse radius of 0.05, whose row says 1, still
    // gives 3.
    return count < 3 ? 3 : count;
}

tagTmf* txlGetTmfAttr(tagTmfcb* list, double t)
{
    if (!list)
        return nullptr;
    // A negative time rewinds the reading to the first frame.
    if (t < 0) {
        list->cursor = 0;
        return nullptr;
    }
    // One frame is handed out per call, even when t has passed several. With frames at 0, 0.5 and
    // 1, repeated calls with t = 1 return all three in turn, then null.
    if (list->cursor < list->frameCount && t >= list->frames[list->cursor].time)
        return &list->frames[list->cursor++];
    return nullptr;
}

int txlIsTmfEmpty(const tagTmfcb* list) { return !list || list->cursor >= list->frameCount ? 1 : 0; }
txpos txlGetTmfStartPos(const tagTmf* frame) { return frame->startPos; }
txpos txlGetTmfEndPos(const tagTmf* frame) { return frame->endPos; }
double txlGetTmfRotPosA(const tagTmf* frame) { return frame->endA; }
double txlGetTmfRotPosB(const tagTmf* frame) { return frame->endB; }
double txlGetTmfRotPosC(const tagTmf* frame) { return frame->endC; }
