// The turning branch of the tile stock's cut slot. A turning tool cuts the spinning work in
// two passes per move: its revolved profile in the turning plane, then its tile stock by
// revolution of the insert (helically for a thread). An arc about the spindle turns the
// profile whole at its first step and the tile stock chord by chord, every few steps of the
// interpolation (about one chord per three tile sizes of arc). The per-work state carries the
// last cut position, the touch flag and the stop code from step to step of one move.
#include "tilestock/tile_turn_move.h"

#include <array>
#include <cmath>

#include "analysis/cutting_conditions.h"
#include "core/cut_colors.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "motion/motion_state.h"
#include "sl_bass.h"
#include "sl_geom_status.h"
#include "sl_rvl.h"
#include "sl_vec.h"
#include "txl_biteshape.h"
#include "txl_stock.h"
#include "txl_tool.h"
#include "txl_turning.h"
#include "tilestock/tile_cut_move.h"
#include "tilestock/tile_cut_volume.h"
#include "tilestock/turn_off_plane.h"
#include "tools/cut_warnings.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr long kProfilePass = 1;
constexpr long kTilePass = 2;
constexpr long kRotationCw = kTurnCutting | kTurnArcCw | 0x40;   // an arc about the spindle
constexpr long kRotationCcw = kTurnCutting | kTurnArcCcw | 0x40;
constexpr long kNotInPlane = -1031;
constexpr double kPlanar = 1e-10;
constexpr double kTilesPerChord = 3.0;
constexpr int32_t kCutSlotLocation = 0x31;

struct TurnWorkState {
    bool hit = false;       // the tool touched the stock with a part that must not
    bool stopped = false;   // the profile subtraction asked to stop: no more turning this move
    bool offPlaneSaid = false; // the tool was found off the turning plane in the stock
    int32_t modulus = 1;    // every modulus-th step cuts
    txpos lastCut{0, 0, 0}; // where the last cut of the move ended
};
std::array<TurnWorkState, kWrkWorkTableSize> g_state;

bool isTouch(long r) { return r <= kTurnTouchMarked && r >= kTurnTouchSideways; }

// The coordinate along the normal of an arc's plane.
double alongNormal(const txpos& p, MotionRecordKind kind)
{
    switch (kind) {
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCcwXY: return p.z;
    case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCcwZX: return p.y;
    default: return p.x;
    }
}

bool planarArc(const CurrentMove& m)
{
    return motIsArcKind(m.kind) && std::fabs(alongNormal(m.end, m.kind) - alongNormal(m.start, m.kind)) <= kPlanar;
}

bool clockwise(MotionRecordKind k)
{
    return k == MotionRecordKind::ArcCwXY || k == MotionRecordKind::ArcCwZX || k == MotionRecordKind::ArcCwYZ;
}

// The profile cut's kind of the move: a planar arc has its chords swept with the arc's
// geometry. The executor has already turned the arc's sense for a mirrored frame.
long turningKind(const CurrentMove& m)
{
    if (!planarArc(m))
        return kRvlLine;
    return clockwise(m.kind) ? kRvlArcCw : kRvlArcCcw;
}

// A planar arc in the turning plane turns about the spindle: its flags, else 0.
long wrkTurnRotationFlags(const CurrentMove& m)
{
    if (!planarArc(m) || (m.kind != MotionRecordKind::ArcCwZX && m.kind != MotionRecordKind::ArcCcwZX))
        return 0;
    return m.kind == MotionRecordKind::ArcCwZX ? kRotationCw : kRotationCcw;
}

long turningFlags(const TileCutRequest& r, const CurrentMove& m)
{
    if (const long rotation = wrkTurnRotationFlags(m))
        return rotation | (r.checkCollisions ? kCutFlagShankHolder : 0);
    return wrkCutFlags(r, true);
}

// Every modulus-th step of an arc cuts the tile stock, about one chord per three tiles.
int32_t stepModulus(const TileCutRequest& r, const CurrentMove& m, long flags)
{
    if (!r.thinSteps || !(flags & (kTurnArcCw | kTurnArcCcw)) || !r.stock->bass)
        return 1;
    const double tile = slGetBassTileSize(r.stock->bass);
    if (!(tile > 0))
        return 1;
    const long chords = static_cast<long>(std::fabs(m.endAngle - m.startAngle) * m.radius / (kTilesPerChord * tile));
    const long modulus = chords >= 1 ? m.stepCount / chords : 1;
    return modulus >= 1 ? static_cast<int32_t>(modulus) : 1;
}

bool dueStep(const CurrentMove& m, int32_t modulus)
{
    return m.stepIndex >= m.stepCount - 1 || m.stepIndex % modulus == 0;
}

// The insert as built points its nose away from the axis; a tool on either side of the
// spindle cuts with its nose towards it, the outline turned half a turn about Z for a tool
// at a positive radius.
tagSLm4x4s insertFacingAxis(const txpos& at)
{
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = at.x >= 0.0 ? -1.0 : 1.0;
    m.m[10] = m.m[15] = 1.0;
    return m;
}

// One turning call of the branch with the move's common arguments.
class TurnCall {
public:
    explicit TurnCall(const TileCutRequest& r)
        : r_(r), rotation_(insertFacingAxis(r.start)), block_(static_cast<long>(prgCurrentBlockText()))
    {
    }
    long lin(long flags, const txpos& from, const txpos& to, const txpos& centre, long pass, long kind,
             double feed, double spindle) const
    {
        return txlLinTurnStock(r_.stock, r_.tool, flags, from, to, centre, block_, feed, spindle, nullptr, &rotation_,
                               pass, kind);
    }
    long arc(long flags, const CurrentMove& m) const
    {
        const PathMotion& path = motPathMotion();
        return txlArcTurnStock(r_.stock, r_.tool, flags, m.start, m.end, m.centre, block_, path.feedRate,
                               path.spindleSpeed, nullptr, &rotation_, kProfilePass);
    }

private:
    const TileCutRequest& r_;
    tagSLm4x4s rotation_;
    long block_;
};

// A failed cut: reported, and whether the move still counts as cut (not without memory).
bool reportFailure(long r)
{
    const bool noMemory = r == kSlErrNoMemory || r == kTxlErrNoMemory;
    msgReport(noMemory ? kMsgDefaultNotBuilt : kMsgSubtractFailed, 0, kCutSlotLocation, 0);
    return !noMemory;
}

// What a turning result does to the work: a touch marks it (when touches count), a stop
// ends turning for the move, a failure is reported; 1 when the stock changed.
long settle(const TileCutRequest& r, TurnWorkState& w, long result, bool touchCounts)
{
    if (result == 0 || result == kNotInPlane)
        return 0;
    if (isTouch(result)) {
        w.hit = w.hit || touchCounts;
        return 0;
    }
    if (result == kMofNoMemory) {
        toolRaiseWorkWarning(kWarnTurningStop, r.work);
        w.stopped = true;
        return 0;
    }
    if (result < 0 && !reportFailure(result))
        return 0;
    toolCutWarnings().cutHappened = 1;
    return 1;
}

// The arc about the spindle: the profile whole at the first step, the tile stock chord by
// chord on the due steps.
long rotationMove(const TileCutRequest& r, TurnWorkState& w, long flags, const TurnCall& call)
{
    const CurrentMove& m = motionExecState();
    if (w.stopped)
        return 0;
    if (m.stepIndex == 0)
        return settle(r, w, call.arc(flags, m), r.checkCollisions);
    if (w.hit || !dueStep(m, w.modulus))
        return 0;
    const PathMotion& path = motPathMotion();
    const long result = call.lin((flags & ~(kTurnArcCw | kTurnArcCcw)) | kTurnLinear, w.lastCut, r.end, m.centre,
                                 kTilePass, turningKind(m), path.feedRate, path.spindleSpeed);
    w.lastCut = r.end;
    return settle(r, w, result, true);
}

// Pass 1 turns the profile, pass 2 the tile stock over the same span once the profile cut
// went through (or touched while touches are not checked). A thread's second pass is helical.
long twoPasses(const TileCutRequest& r, TurnWorkState& w, long flags, const TurnCall& call)
{
    const CurrentMove& m = motionExecState();
    const PathMotion& path = motPathMotion();
    const long kind = turningKind(m);
    const bool thread = (runOptions().simSwitches & kSimThreadCutting) && ncModal().threadCutting;
    const txpos from = thread ? r.start : w.lastCut;
    long result = call.lin(flags, from, r.end, m.centre, kProfilePass, kind, path.feedRate, path.spindleSpeed);
    if (result >= 0 || (isTouch(result) && !r.checkCollisions)) {
        const ModalState& modal = ncModal();
        result = thread ? call.lin(flags | kTurnThread, from, r.end, m.centre, kTilePass, kind, modal.threadLead,
                                   ncThreadStartPhase(modal))
                        : call.lin(flags, from, r.end, m.centre, kTilePass, kind, path.feedRate, path.spindleSpeed);
    }
    if (!thread)
        w.lastCut = r.end;
    return settle(r, w, result, true);
}

// A move that removes nothing, under the stock collision check: the profile is probed on
// the due steps for a touch of the tool.
void probeMove(const TileCutRequest& r, TurnWorkState& w, long flags, const TurnCall& call)
{
    const CurrentMove& m = motionExecState();
    if (!dueStep(m, w.modulus))
        return;
    const PathMotion& path = motPathMotion();
    const long result =
        call.lin(flags, w.lastCut, r.end, m.centre, kProfilePass, turningKind(m), path.feedRate, path.spindleSpeed);
    w.lastCut = r.end;
    if (isTouch(result) || result == kMofNoMemory)
        w.hit = true;
    else if (result < 0 && result != kNotInPlane)
        reportFailure(result);
}

bool offTurningPlane(const TileCutRequest& r)
{
    txpos a = slvec::Sub(r.start, r.stock->settingPos), b = slvec::Sub(r.end, r.stock->settingPos);
    return txlTurnConvZXMove(&a, &b, nullptr, nullptr) != 1;
}

// A turning tool off the turning plane turns nothing; where its insert meets the tile
// stock that is said, once a move (a collision under the collision check).
void checkOffPlane(const TileCutRequest& r, TurnWorkState& w)
{
    tagfacets* insert = r.tool->biteShape->toolFacets;
    if (w.offPlaneSaid || !insert || !r.stock->bass || !offTurningPlane(r))
        return;
    const tagSLm4x4s facing = insertFacingAxis(r.start);
    if (txlLinColStockXFacets(r.stock, insert, r.start, r.end, &facing, 1, 0) <= 0)
        return;
    w.offPlaneSaid = true;
    if (r.checkCollisions) {
        w.hit = true;
        return;
    }
    const std::wstring cause = turnOffPlaneCause(r.start.y - r.stock->settingPos.y);
    msgReport(kMsgSubtractFailed, 0, kCutSlotLocation, 0, cause.c_str());
}

// The faces a turning cut leaves take the tool's cut colour; for the tool the batch's
// SETTOOL colours that is the batch's colour, as for a milling cut. The tool keeps its
// file's colour outside the move.
class BatchColourScope {
public:
    explicit BatchColourScope(tagToolList& tool) : tool_(tool), own_(tool.cutColor)
    {
        tool.cutColor = static_cast<int32_t>(batchCutColour(tool.number, own_));
    }
    ~BatchColourScope() { tool_.cutColor = own_; }
    BatchColourScope(const BatchColourScope&) = delete;
    BatchColourScope& operator=(const BatchColourScope&) = delete;

private:
    tagToolList& tool_;
    const int32_t own_;
};

} // namespace

long wrkTileTurnMove(TileCutRequest& r)
{
    if (!r.stock || !r.tool || !r.tool->biteShape || r.work < 0 || r.work >= kWrkWorkTableSize)
        return 0; // nothing to cut with or into
    const CurrentMove& m = motionExecState();
    const long flags = turningFlags(r, m);
    TurnWorkState& w = g_state[static_cast<size_t>(r.work)];
    if (m.stepIndex == 0) {
        w = TurnWorkState{};
        w.lastCut = r.start;
        w.modulus = stepModulus(r, m, flags);
    }
    const TurnCall call(r);
    const BatchColourScope colour(*r.tool);
    long result = 0;
    const bool removes = (flags & kCutFlagRemove) == kCutFlagRemove;
    anlCheckCuttingMoveBetween(r.tool, r.motionType, r.start, r.end);
    if (removes || r.checkCollisions)
        checkOffPlane(r, w);
    if (flags & (kTurnArcCw | kTurnArcCcw))
        result = rotationMove(r, w, flags, call);
    else if (removes && !w.stopped && ncModal().motionCode != kMotionKindMeasuring && dueStep(m, w.modulus))
        result = twoPasses(r, w, flags, call);
    if (!(flags & kCutFlagProtrusion) && r.checkCollisions) {
        if ((flags & kCutFlagRemove) == kCutFlagCheckOnly)
            probeMove(r, w, flags, call);
        if (w.hit && toolRaiseWorkWarning(kWarnRapidCollision, r.work)) {
            r.reportBits |= 1;
            return 1;
        }
    }
    return result;
}
