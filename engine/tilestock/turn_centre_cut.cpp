// The turning mode's cut slot. A turning move cuts the stock's revolved profile with the
// insert outline: a feed move the run divides into steps frame by frame as the tool gets
// there, any other move once, at its first step, its later steps only testing the insert
// against the profile. In turn-mill mode milling tools cut the B-rep step by step. The stock changes
// form only on the first cut of the other kind (or when the chuck-table gap changes while
// the spindle turns); a stopped spindle never converts and, with a gap set, never turns.
#include "tilestock/turn_centre_cut.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/cut_graph.h"
#include "analysis/cutting_conditions.h"
#include "analysis/load_analysis.h"
#include "core/axis_table.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "core/program_text.h"
#include "core/run_state.h"
#include "handlers/machine_functions.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "motion/motion_state.h"
#include "sl_brep.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_vec.h"
#include "tx_math.h"
#include "txl_biteshape.h"
#include "txl_frames.h"
#include "txl_magazine.h"
#include "txl_stock_brep.h"
#include "txl_tcstock.h"
#include "txl_tool.h"
#include "txl_turning.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "tilestock/turn_off_plane.h"
#include "tilestock/turn_slots.h"
#include "stockengine/tool_frame.h"
#include "tools/cut_warnings.h"
#include "stockengine/stock_engine.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

constexpr int32_t kBlockedLocation = 294;
constexpr int32_t kCreateLocation = 0x100017B;
constexpr int32_t kCutFailedLocation = msgLocation(kBlockedLocation, 1);
constexpr double kToolKindScale = 1e8;
constexpr double kMillingToolKind = 90000;
constexpr double kSameGap = 1e-10;
constexpr double kForMillUnit = 0.01;

TXLtcstock* turnCentreStock = nullptr;
TurnMillCounts g_counts;
// What the steps of the milled move under way removed so far: a move cut in steps (an
// arc) is one row of the cutting graph, recorded at its last step.
double g_milledMoveVolume = 0.0;
// The solid's volume before the first milling cut since the profile was last current: what
// milling took off since is the difference to its volume now.
double g_solidVolumeBeforeMilling = 0.0;
// What the turning profile holds that the stock lost to milling: a profile rebuilt from the
// milled solid cannot hold a hole off the axis, so what such cuts took stays counted here.
double g_milledBeyondProfile = 0.0;

// The table C of a milling step on the turn-centre stock: the stock stands on the spindle,
// which a milling move turns as a table about the turning axis. The transform follows the
// run's own angles (no wrap), the head's posture stays the engine's.
struct TableTurn {
    tagMltx* mltx = nullptr;
    tagTmfcb* frames = nullptr;
    double travel = 0.0; // of the move under way: rotary degrees count like lengths
    ~TableTurn()
    {
        txlDestroyTmfCB(frames);
        txlDestroyMltx(mltx);
    }
};
TableTurn g_tableTurn;
constexpr double kTableFrameRate = 1.0;
constexpr int kTableDivisionsPerTurn = 36;

// The tool kind of the path's current tool (kind code x 1e8 + tool number); negative for none.
double currentToolValue() { return motPathMotion().cutting.toolValue; }

bool millingToolKind() { return std::floor(currentToolValue() / kToolKindScale) >= kMillingToolKind; }

// The spindle of the work unit: 0 stopped, -1 without a unit.
int32_t workSpindle()
{
    const WorkUnit* unit = wrkGetUnit(0);
    return unit ? unit->rotating : kNoIndex;
}

tagSLm4x4s transposed(const tagSLm4x4s& m)
{
    tagSLm4x4s t{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t.m[i * 4 + j] = m.m[j * 4 + i];
    return t;
}

// A touch of the tool's shank or holder (or the whole tool in a rapid) with the stock.
bool isToolTouch(long v) { return v <= kTurnTouchMarked && v >= kTurnTouchSideways; }

void raiseOnce(WarnRow row, int32_t work)
{
    if (work >= 0 && work < kWarnWorks)
        toolRaiseWorkWarning(row, work);
}

// The coolant word is held on for the duration of a cut, as the cutting check expects.
class CoolantHeld {
public:
    CoolantHeld() : saved_(ncMachineFunctions().ncCoolantState) { ncMachineFunctions().ncCoolantState = 1; }
    ~CoolantHeld() { ncMachineFunctions().ncCoolantState = saved_; }
    CoolantHeld(const CoolantHeld&) = delete;
    CoolantHeld& operator=(const CoolantHeld&) = delete;

private:
    int16_t saved_;
};

// Brings the stock into milling form: the B-rep up to date with the turning done since. A
// failed update leaves turned material on the solid, which the milling then cuts and the
// next turning brings back into the profile: said so, since the run's result is wrong then.
void convertForMilling(TXLtcstock* s)
{
    if (const int status = txlTCStockForMill(s, kForMillUnit); status < 0) {
        const std::wstring cause = L"the turning cannot be taken off the milled stock, which still holds it (status " +
                                   std::to_wstring(status) + L")";
        msgReport(kMsgSubtractFailed, 0, kCutFailedLocation, 0, cause.c_str());
    }
    txlRefreshUpdeteRvlForm(s);
    g_counts.millCutCount = g_counts.turnCutCount;
}

// Brings the stock into turning form: the profile rebuilt from the B-rep about the axis
// the chuck-table gap gives.
long convertForTurning(TXLtcstock* s, double gap)
{
    double before = 0, after = 0;
    wrkTurnStockVolume(&before, nullptr, nullptr);
    const txpos at = s->settingPos;
    const long r = txlTCStockForTurn(s, -gap);
    wrkApplyChucksToWorkZero(); // the rebuilt profile begins anew where the chuck grips it
    txlSetSettingPos(s, at);
    g_counts.turnCutCount = g_counts.millCutCount;
    // the stock keeps its volume across the rebuild: what the new profile holds beyond it
    // is milled material the profile cannot show
    g_milledBeyondProfile = 0;
    wrkTurnStockVolume(&after, nullptr, nullptr);
    g_milledBeyondProfile = std::max(after - before, 0.0);
    return r;
}

// A failed rebuild leaves the profile the stock had before the milling, which the turning
// then cuts: said so, since what was milled meanwhile is missing from it.
void reportFailedConversion(long status)
{
    if (status == 0)
        return;
    const std::wstring cause =
        L"the milled stock cannot be made a turning profile (status " + std::to_wstring(status) + L")";
    msgReport(kMsgSubtractFailed, 0, kCutFailedLocation, 0, cause.c_str());
}

// Whether the profile needs rebuilding before this turning move; converts when it does.
// A stopped spindle never converts.
void prepareForTurning(TXLtcstock* s, int32_t spindle, double gap)
{
    if (spindle == 0)
        return;
    const bool profileOld = g_counts.turnCutCount < g_counts.millCutCount || !(txlGetTCStockStatus(s) & kTcsHasProfile);
    if (profileOld && s->brep) {
        reportFailedConversion(convertForTurning(s, gap));
        return;
    }
    if (std::fabs(-txlGetEccentricity(s) - gap) > kSameGap && s->brep) {
        if (g_counts.millCutCount < g_counts.turnCutCount)
            convertForMilling(s);
        reportFailedConversion(convertForTurning(s, gap));
    }
}

// The turning cut's move flags, or 0 for a move the insert does not cut (arcs outside ZX).
long turningFlags(int16_t motionType, bool checkCollisions)
{
    long flags = 0;
    switch (motionExecState().kind) {
    case MotionRecordKind::Line: flags = motionType == kMotionTypeRapid ? kTurnLinear : kTurnCutting | kTurnLinear; break;
    case MotionRecordKind::ArcCwZX: flags = kTurnCutting | kTurnArcCw; break;
    case MotionRecordKind::ArcCcwZX: flags = kTurnCutting | kTurnArcCcw; break;
    default: return 0;
    }
    // Under the collision check the cut answers a touch when the stock keeps surfaces that
    // tool parts made which must not cut: any part in a rapid, any but the cutting edge in a
    // feed move. The cut stock decides, not the tool's solids moved over it afterwards: the
    // move's own cut has taken away what they would meet.
    if (checkCollisions)
        flags |= motionType == kMotionTypeRapid ? kTurnCheckEdge | kTurnCheckHolder : kTurnCheckHolder;
    return flags;
}

// Whether the run accounts the removed volume of this move for the tool (CUTVOLUME).
bool accountsCutVolume(const tagToolList* tool, int16_t motionType)
{
    return engRunState().cuttingRun && motionType == kMotionTypeCutting && stkCutVolumeSwitch() && tool &&
           tool->cutVolumeFlag;
}

// One accounted move: the volume it removed, with its time and length, into the cutting
// graph and the run's total.
void recordCutVolume(double removed, double length)
{
    const double feed = motPathMotion().feedRate;
    motGraphCutRecord(removed, feed > 0 ? length / feed * 60.0 : 0.0, length);
    motRunTotals().runCutVolume += removed;
}

// The travel of the current move: its path on the work where the axes do not travel it, its
// chord, or the arc's length.
double moveLength(const CurrentMove& m)
{
    if (m.pathLength > 0.0)
        return m.pathLength;
    if (motIsArcKind(m.kind))
        return std::fabs(m.endAngle - m.startAngle) * m.radius;
    const txpos d = slvec::Sub(m.end, m.start);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}


// The turn the insert takes for a cut, in the outline's row-vector form: facing the axis
// (half a turn about Z for a tool at a positive radius), then its station's turn of it, then
// the head's turn. Rotations only: the outline turns about its reference point.
tagSLm4x4s insertTurn(bool facingAxis)
{
    KinM4 facing = kKinIdentity;
    if (facingAxis)
        facing[0] = facing[5] = -1.0;
    const KinPathRecord& r = kinCurrentRecord();
    KinM4 head = r.headMatrix;
    head[3] = head[7] = head[11] = 0;
    return kinToSL(kinM4x4Multiply(kinM4x4Multiply(facing, r.insertOrientation), head));
}

bool isIdentity(const tagSLm4x4s& m)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(m.m[i] - (i % 5 == 0 ? 1.0 : 0.0)) > 1e-12)
            return false;
    return true;
}

// For the duration of one cut the insert's outline lists are replaced by copies turned as
// the cut needs them (insertTurn: the insert as built points its nose away from the axis),
// and put back afterwards.
class InsertFacingAxis {
public:
    InsertFacingAxis(tagBiteShape* shape, const txpos& at) : shape_(shape)
    {
        const tagSLm4x4s turn = insertTurn(at.x >= 0);
        if (!shape_ || isIdentity(turn)) {
            shape_ = nullptr;
            return;
        }
        for (tagRvlForms** list : {&shape_->rvlOutline, &shape_->rvlBite}) {
            kept_.push_back(*list);
            *list = slCopyRvlForm(*list);
            slRotRvlform(*list, &turn);
        }
    }
    ~InsertFacingAxis()
    {
        if (!shape_)
            return;
        slFreeRvlForm(shape_->rvlOutline);
        slFreeRvlForm(shape_->rvlBite);
        shape_->rvlOutline = kept_[0];
        shape_->rvlBite = kept_[1];
    }
    InsertFacingAxis(const InsertFacingAxis&) = delete;
    InsertFacingAxis& operator=(const InsertFacingAxis&) = delete;

private:
    tagBiteShape* shape_;
    std::vector<tagRvlForms*> kept_;
};

// Insert test of a later step of a divided move: the insert at the step, relative to the
// stock as in the cut, against the profile.
void testInsert(const TXLtcstock* s, tagToolList* tool, const txpos& p0, const txpos& p1, int32_t work)
{
    if (!tool || !tool->biteShape || !s->turnRvl)
        return;
    txpos a = slvec::Sub(p0, s->settingPos), b = slvec::Sub(p1, s->settingPos);
    if (txlTurnConvZXMove(&a, &b, nullptr, nullptr) != 1)
        return;
    tagRvls* probe = slCreateRvl();
    if (!probe || slCopyRvl(probe, s->turnRvl) != 0) {
        slDestroyRvl(probe);
        return;
    }
    const InsertFacingAxis facing(tool->biteShape, a);
    const long r = txlTurnCutRvl(probe, tool->biteShape, kTurnLinear | kTurnCheckEdge | kTurnCheckHolder, a, b, txpos{},
                                 prgCurrentBlockOffset(), 0, 0, 0);
    slDestroyRvl(probe);
    if (isToolTouch(r))
        raiseOnce(kWarnRapidCollision, work);
}

// A turning tool off the turning plane is said once a move where it meets the bar.
bool g_offPlaneReported = false;

bool toolMeetsStockOffPlane(const TXLtcstock* s, const tagToolList* tool, const txpos& p0, const txpos& p1, double gap)
{
    const tagBiteShape* shape = tool ? tool->biteShape : nullptr;
    if (!shape || !shape->toolFacets || !s->turnRvl || !s->turnRvl->forms)
        return false;
    txpos a = slvec::Sub(p0, s->settingPos), b = slvec::Sub(p1, s->settingPos);
    a.y -= gap;
    b.y -= gap;
    txpos inPlaneA = a, inPlaneB = b;
    if (txlTurnConvZXMove(&inPlaneA, &inPlaneB, nullptr, nullptr) == 1)
        return false; // on the plane the insert cuts what it meets
    SLfacet* mesh = slConvFacetsToFacet(shape->toolFacets);
    if (!mesh)
        return false;
    tagSLm4x4s toStart{};
    slM4x4pTransn(&toStart, a.x, a.y, a.z);
    const tagSLm4x4s placement = slM4x4Concate(insertTurn(a.x >= 0), toStart);
    const txpos travel = slvec::Sub(b, a);
    txpos contact{};
    const long hit = slCollisionMoveRXMoveF(s->turnRvl, mesh, nullptr, &placement, nullptr, &travel, &contact);
    slDestroyFacet(mesh);
    return hit > 0;
}

void checkOffPlaneStep(const TXLtcstock* s, const tagToolList* tool, const StockCutMove& move, double gap,
                       int32_t work)
{
    if (g_offPlaneReported || !toolMeetsStockOffPlane(s, tool, move.start, move.end, gap))
        return;
    g_offPlaneReported = true;
    if (move.checkCollisions) {
        raiseOnce(kWarnRapidCollision, work);
        return;
    }
    const std::wstring cause = turnOffPlaneCause(move.start.y - s->settingPos.y - gap);
    msgReport(kMsgSubtractFailed, 0, kCutFailedLocation, 0, cause.c_str());
}

// The frames of the turning move under way. A feed move the run divides into steps is cut
// frame by frame as the tool gets there, so that every step leaves the stock cut so far.
struct TurnFrames {
    tagTmfcb* list = nullptr;
    bool underWay = false;
    double removed = 0.0; // by the frames cut so far, for the cutting graph's one row
    ~TurnFrames() { txlDestroyTmfCB(list); }
};
TurnFrames g_turnFrames;
// The builder's per-revolution division of an arc's frames, as the whole-move cut divides it.
constexpr int kFrameDivisionsPerTurn = 36;

struct TurnCut {
    long flags = 0;
    double feed = 0.0, spindle = 0.0;
    bool thread = false;
};

TurnCut turnCutOf(int16_t motionType, bool checkCollisions)
{
    const long flags = turningFlags(motionType, checkCollisions);
    const PathMotion& path = motPathMotion();
    // A thread move marks the elements it makes with its lead, so that they show as a thread.
    const bool thread = ncModal().threadCutting && (flags & kTurnLinear) && ncModal().threadLead > 0;
    return {thread ? flags | kTurnThread : flags, thread ? ncModal().threadLead : path.feedRate, path.spindleSpeed,
            thread};
}

// Frames of the move at about one a step: the frame rate that gives the move's steps over its
// time, within the builder's limits.
bool buildTurnFrames(const TurnCut& cut, const txpos& start, const txpos& end, const txpos& centre)
{
    const CurrentMove& m = motionExecState();
    if (m.stepCount <= 1 || cut.thread || !(cut.flags & kTurnCutting) || !(cut.feed > 0.0))
        return false;
    if (!g_turnFrames.list && !(g_turnFrames.list = txlCreateTmfCB()))
        return false;
    const double seconds = moveLength(m) / cut.feed * 60.0;
    const double rate = std::clamp(seconds > 0.0 ? m.stepCount / seconds : 30.0, 1.0, 30.0);
    txlBuildTmfs(g_turnFrames.list, cut.flags, start, end, centre, cut.feed, 0.0, rate, kFrameDivisionsPerTurn);
    return true;
}

// Cuts the frames that end within the current step's share of the move (all that are left at
// its last step); a stop or a touch ends the walk with its result.
long cutTurnFrames(TXLtcstock* s, tagBiteShape* shape, const TurnCut& cut)
{
    tagTmfcb* list = g_turnFrames.list;
    const CurrentMove& m = motionExecState();
    const bool last = (motStepState().flagWord & kStepFlagLast) != 0 || m.stepIndex >= m.stepCount - 1;
    // half a frame short of the share's end, so that a frame ending on it is not missed
    const double frames = (m.stepIndex + 1.0) / m.stepCount * list->frameCount;
    const double t = last ? HUGE_VAL : (frames - 0.5) * list->frameStep;
    long result = 0;
    while (tagTmf* frame = txlGetTmfAttr(list, t)) {
        const long r = txlTurnCutRvlByTmf(s->turnRvl, shape, cut.flags, list, frame, cut.feed, cut.spindle);
        if (r == -109 || isToolTouch(r))
            return r;
        result = std::max(result, r);
    }
    return result;
}

// The run's answer to a turning cut's result. Under the collision check every touch of a
// turning tool is a collision, in a feed move as in a rapid.
int32_t turnCutOutcome(long r, int32_t work, bool checkCollisions)
{
    if (r == -109) {
        raiseOnce(kWarnTurningStop, work);
        return 0;
    }
    const bool touched = isToolTouch(r);
    if (r > 0 || touched)
        ++g_counts.turnCutCount;
    if (touched && checkCollisions) {
        raiseOnce(kWarnRapidCollision, work);
        return kEngFailed;
    }
    return r > 0 || touched ? 1 : 0;
}

// A later step of a framed move: its share of the frames, the move's removal recorded at its
// last step.
int32_t nextTurnStep(TXLtcstock* s, int32_t work, const StockCutMove& move)
{
    const TurnCut cut = turnCutOf(move.motionType, move.checkCollisions);
    const InsertFacingAxis facing(move.tool->biteShape, g_turnFrames.list->startPos);
    const bool account = accountsCutVolume(move.tool, move.motionType);
    const double before = account ? slVolumeRvl(s->turnRvl) : 0;
    const long r = cutTurnFrames(s, move.tool->biteShape, cut);
    const CurrentMove& m = motionExecState();
    if (account) {
        g_turnFrames.removed += before - slVolumeRvl(s->turnRvl);
        if (txlIsTmfEmpty(g_turnFrames.list))
            recordCutVolume(g_turnFrames.removed, moveLength(m));
    }
    if (txlIsTmfEmpty(g_turnFrames.list))
        g_turnFrames.underWay = false;
    return turnCutOutcome(r, work, move.checkCollisions);
}

int32_t turningMove(TXLtcstock* s, int32_t work, const StockCutMove& move)
{
    tagToolList* tool = move.tool;
    const txpos &p0 = move.start, &p1 = move.end;
    const int16_t motionType = move.motionType;
    const bool checkCollisions = move.checkCollisions;
    const int32_t spindle = workSpindle();
    const double gap = ncMachineFunctions().chuckTableGap;
    if (tool && millingToolKind())
        return 0;
    // A stopped spindle with the table off the turning axis turns nothing.
    const bool cutting = tool && tool->biteShape && !(std::fabs(gap) > kSameGap && spindle == 0);
    if (motionExecState().stepIndex != 0) {
        if (g_turnFrames.underWay && cutting && s->turnRvl)
            return nextTurnStep(s, work, move);
        if (cutting && checkCollisions)
            testInsert(s, tool, p0, p1, work);
        if (cutting)
            checkOffPlaneStep(s, tool, move, gap, work);
        return 0;
    }
    g_turnFrames.underWay = false;
    g_offPlaneReported = false;
    prepareForTurning(s, spindle, gap);
    if (!cutting || !s->turnRvl)
        return 0;
    const TurnCut cut = turnCutOf(motionType, checkCollisions);
    if (cut.flags == 0)
        return 0;
    const CurrentMove& m = motionExecState();
    txpos start = slvec::Sub(m.start, s->settingPos), end = slvec::Sub(m.end, s->settingPos);
    txpos centre = slvec::Sub(m.centre, s->settingPos);
    const bool arc = (cut.flags & (kTurnArcCw | kTurnArcCcw)) != 0;
    start.y -= gap;
    end.y -= gap;
    centre.y -= gap;
    if (txlTurnConvZXMove(&start, &end, arc ? &centre : nullptr, nullptr) != 1) {
        checkOffPlaneStep(s, tool, move, gap, work);
        return 0;
    }
    if (buildTurnFrames(cut, start, end, centre)) {
        g_turnFrames.underWay = true;
        g_turnFrames.removed = 0.0;
        return nextTurnStep(s, work, move);
    }
    const InsertFacingAxis facing(tool->biteShape, start);
    const bool account = accountsCutVolume(tool, motionType);
    const double before = account ? slVolumeRvl(s->turnRvl) : 0;
    // the cut tells a rapid that grazes what the tool turned from one that runs into the stock
    const long r = txlTurnCutRvl(s->turnRvl, tool->biteShape, cut.flags, start, end, centre, prgCurrentBlockOffset(),
                                 cut.feed, cut.spindle, 0);
    if (account)
        recordCutVolume(before - slVolumeRvl(s->turnRvl), moveLength(m));
    return turnCutOutcome(r, work, checkCollisions);
}

int32_t millingMove(TXLtcstock* s, int32_t work, const StockCutMove& move)
{
    tagToolList* tool = move.tool;
    const int16_t motionType = move.motionType;
    if (g_counts.millCutCount < g_counts.turnCutCount || !s->brep) {
        convertForMilling(s);
        wrkPlaceAndAttachWork(0, wrkFindWork(work));
    }
    if ((tool && txlIsTurnTool(tool)) || !s->brep)
        return 0;
    if (g_counts.millCutCount == g_counts.turnCutCount)
        g_solidVolumeBeforeMilling = slVolumeBrep(s->brep);
    const bool account = accountsCutVolume(tool, motionType);
    const double before = account ? slVolumeBrep(s->brep) : 0;
    const long r = cutMillBrepMove(s->brep, move, prgCurrentBlockOffset(), work);
    if (account) {
        g_milledMoveVolume += before - slVolumeBrep(s->brep);
        const CurrentMove& m = motionExecState();
        // a five-axis move flags every step as its record's last: the move's last is its count's
        if (m.stepCount <= 1 || ((motStepState().flagWord & kStepFlagLast) != 0 && m.stepIndex >= m.stepCount - 1)) {
            // a move that only turns the table travels on the stock all the same
            const double length = moveLength(m);
            recordCutVolume(g_milledMoveVolume, length > 0.0 ? length : g_tableTurn.travel);
            g_milledMoveVolume = 0.0;
        }
    }
    ++g_counts.millCutCount; // also when nothing was cut: the stock is in milling form now
    return static_cast<int32_t>(r);
}

} // namespace

TXLtcstock* cutTurnCentreStock() { return turnCentreStock; }

TurnMillCounts& cutTurnMillCounts() { return g_counts; }

void cutResetTurnMillCounts()
{
    g_counts = TurnMillCounts{};
    g_milledMoveVolume = 0.0;
    g_solidVolumeBeforeMilling = 0.0;
    g_milledBeyondProfile = 0.0;
}

bool cutMilledSinceTurning()
{
    return turnCentreStock && turnCentreStock->brep && g_counts.millCutCount > g_counts.turnCutCount;
}

double cutVolumeMilledBeyondProfile()
{
    const double since =
        cutMilledSinceTurning() ? g_solidVolumeBeforeMilling - slVolumeBrep(turnCentreStock->brep) : 0.0;
    return g_milledBeyondProfile + since;
}

long cutResetTCStock()
{
    if (!turnCentreStock)
        turnCentreStock = txlCreateTCStock();
    if (!turnCentreStock) {
        msgSetCauseLocation(kCreateLocation);
        return kEngNoMemory;
    }
    txlResetTCStock(turnCentreStock);
    return 0;
}

void cutFreeTCStock() { turnCentreStock = txlDestroyTCStock(turnCentreStock); }

int32_t cutTurnAndBrepMove(int32_t work, const StockCutMove& move)
{
    if (engRunState().runKind == kRunPreScan)
        return 0;
    // The stock is made before its state word is read: a run without a built stock cuts
    // nothing instead of reading through a null stock.
    if (!turnCentreStock && cutResetTCStock() != 0)
        return 0;
    if (turnCentreStock->stockFlag == 1) {
        msgReport(kMsgStockBlocked, 0, kBlockedLocation, 0);
        return kEngFailed;
    }
    if (currentToolValue() < 0)
        return 0;
    const CoolantHeld coolant;
    anlCheckCuttingMove(move.tool, move.motionType, 0);
    if (ncModal().turnMillMode == 1)
        return millingMove(turnCentreStock, work, move);
    return turningMove(turnCentreStock, work, move);
}

namespace {


// The transform about the stock's axis, its frame list attached; null when out of memory.
tagTmfcb* tableFrames(const txpos& axis)
{
    TableTurn& t = g_tableTurn;
    if (!t.mltx && !(t.mltx = txlCreateMltx()))
        return nullptr;
    if (!t.frames && !(t.frames = txlCreateTmfCB()))
        return nullptr;
    constexpr int codes[3] = {1, 1, 1}, modes[3] = {3, 3, 3};
    constexpr double signs[3] = {1, 1, 1};
    txlSetRotCenter(t.mltx, L'C', {axis.x, axis.y, 0});
    if (txlSetMltxType(t.mltx, kMltxSpindleBTableC, codes, modes, signs) < 0)
        return nullptr;
    txlSetMltxToTmf5(t.frames, t.mltx);
    return t.frames;
}

// The transform with the table standing at C; null at C 0 (the machine's own frame) or out
// of memory.
const tagMltx* tableStandingAt(double c)
{
    if (c == 0.0 || !tableFrames(turnCentreStock->settingPos))
        return nullptr;
    tagMltx* table = g_tableTurn.mltx;
    // the advance turns the table only from a position it does not hold
    double a = 0, b = 0;
    txlSetRotPos(table, 0, 0, c + 360.0);
    table->transform(table, 3, &a, &b, &c, nullptr);
    return table;
}

// The table's C where the step starts: where the last step left it. The run brings a
// multi-axis move's end angles into one turn (0 up to 360) and the next move turns from
// there, while the last step's angle may still lie a turn off: a multi-axis move's first
// step starts from that angle brought into one turn, or it would turn the table a whole
// turn back or forth.
double tableCBeforeStep()
{
    const double c = motPathMotion().lastStepAngles[2];
    const CurrentMove& m = motionExecState();
    if (m.kind != MotionRecordKind::MultiAxisMove || m.stepIndex != 0)
        return c;
    const double inTurn = std::fmod(c, 360.0);
    return inTurn < 0.0 ? inTurn + 360.0 : inTurn;
}

// A turning step's frames are cut as one straight sweep while the tool's path on the stock
// stays this close (mm) to it: sweeps much shorter than the tool leave slivers the B-rep
// cannot join, and the table's frames of a slow turn near the axis are that short.
constexpr double kFramePathTolerance = 0.005;

double distanceToSegment(const txpos& q, const txpos& a, const txpos& b)
{
    const txpos ab = slvec::Sub(b, a);
    const double length2 = slvec::Dot(ab, ab);
    const double t = length2 > 0.0 ? std::clamp(slvec::Dot(slvec::Sub(q, a), ab) / length2, 0.0, 1.0) : 0.0;
    return slvec::Distance(q, slvec::Add(a, slvec::Scale(ab, t)));
}

// Whether the tool stands along the table's axis: its posture then only turns about its own
// axis with the table, which leaves the solid it sweeps as it is.
bool toolAlongTableAxis(const tagSLm4x4s& toMachine)
{
    const txpos tip = slMultiM4x4({0, 0, 0}, &toMachine), up = slMultiM4x4({0, 0, 1}, &toMachine);
    return std::fabs(up.z - tip.z) >= 1.0 - 1e-9;
}

// The last of the frames from first on that one straight sweep from first's start can take:
// every frame end on the way stays within the tolerance of it.
size_t lastFrameOfSweep(const std::vector<tagTmf*>& frames, size_t first)
{
    size_t last = first;
    for (size_t next = first + 1; next < frames.size(); ++next) {
        for (size_t k = first; k < next; ++k)
            if (distanceToSegment(frames[k]->workEnd, frames[first]->workStart, frames[next]->workEnd) >
                kFramePathTolerance)
                return last;
        last = next;
    }
    return last;
}

// A linear step on the B-rep with the table at C0 at its start and C1 at its end, cut on
// the stock with the tool in the engine's posture then turned with the table: a step that
// turns the table frame by frame, one that stands still where the table holds the stock.
// The turning centre's stock goes through the library's turning entries.
long cutBrepStepOnTable(tagBreps* brep, tagToolList* tool, long flags, const StockCutMove& move, long blockOffset,
                        const tagSLm4x4s& toMachine, const tagSLm4x4s& toTool)
{
    const PathMotion& path = motPathMotion();
    const double c0 = tableCBeforeStep(), c1 = kinCurrentRecord().turnedAngles[2];
    const bool turns = c0 != c1 && move.motionType != kMotionTypeRapid && path.feedRate > 0.0;
    if (!turns) {
        const tagMltx* table = tableStandingAt(c1);
        if (!table)
            return txlTurnCutBrep(brep, tool, flags, move.start, move.end, blockOffset, path.feedRate,
                                  path.spindleSpeed, &toMachine, &toTool);
        const tagSLm4x4s rot = slM4x4Concate(toMachine, table->rotMatrix);
        const tagSLm4x4s inv = slM4x4Concate(table->invRotMatrix, toTool);
        return txlTurnCutBrep(brep, tool, flags, txlGetStockRelPos(table, move.start),
                              txlGetStockRelPos(table, move.end), blockOffset, path.feedRate, path.spindleSpeed, &rot,
                              &inv);
    }
    tagTmfcb* list = tableFrames(turnCentreStock->settingPos);
    if (!list)
        return kEngNoMemory;
    txlBuildTmfs5(list, 1, move.start, 0, 0, c0, move.end, 0, 0, c1, path.feedRate, 0, kTableFrameRate,
                  kTableDivisionsPerTurn);
    if (motionExecState().stepIndex == 0)
        g_tableTurn.travel = 0.0;
    g_tableTurn.travel += txlGetMotionLength5(1, move.start, move.end, 0, 0, c1 - c0);
    std::vector<tagTmf*> frames;
    while (tagTmf* frame = txlGetTmfAttr(list, HUGE_VAL))
        frames.push_back(frame);
    const bool joinFrames = toolAlongTableAxis(toMachine);
    long result = 0;
    for (size_t first = 0; first < frames.size();) {
        const size_t last = joinFrames ? lastFrameOfSweep(frames, first) : first;
        tagTmf sweep = *frames[last];
        sweep.workStart = frames[first]->workStart;
        sweep.rotMatrix = slM4x4Concate(toMachine, sweep.rotMatrix);
        sweep.invRotMatrix = slM4x4Concate(sweep.invRotMatrix, toTool);
        const long r = txlTurnCutBrepByTmf(brep, tool, flags, list, &sweep, path.feedRate, path.spindleSpeed);
        if (r < 0)
            return r;
        result = result != 0 ? result : r;
        first = last + 1;
    }
    return result;
}

// The arc's chords stay this close to the arc (mm); a chord is no shorter than
// kShortestChordAngle nor longer than kLongestChordAngle of arc.
constexpr double kArcChordSag = 0.01;
constexpr double kShortestChordAngle = kPi / 180;
constexpr double kLongestChordAngle = 10 * kPi / 180;

// The library sweeps an arc with the tool's axis along the arc plane's normal; that holds
// for an arc in the face plane, or in a plane whose normal the tool lies along while the
// table stands at C0 (a turned table tilts any other plane away from the machine's).
bool sweptByLibrary(const CurrentMove& m, const tagSLm4x4s& toMachine)
{
    const ArcKindAxes axes = motArcKindAxes(m.kind);
    const txpos tip = slMultiM4x4({0, 0, 0}, &toMachine), up = slMultiM4x4({0, 0, 1}, &toMachine);
    const double along[3] = {up.x - tip.x, up.y - tip.y, up.z - tip.z};
    if (std::fabs(along[axes.normal]) < 1.0 - 1e-9)
        return false;
    return axes.normal == 2 || !tableStandingAt(kinCurrentRecord().turnedAngles[2]);
}

// Any other arc as chords, each a linear step of the tool in its own posture where the
// table holds the stock; the radius and the rise along the normal change evenly with the
// angle, so a spiral or a helix is followed too.
long cutArcByChords(tagBreps* brep, const StockCutMove& move, const CurrentMove& m, long flags,
                    const tagSLm4x4s& toMachine, const tagSLm4x4s& toTool)
{
    const ArcKindAxes axes = motArcKindAxes(m.kind);
    const auto at = [](const txpos& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
    const double r0 = std::hypot(at(m.start, axes.first) - at(m.centre, axes.first),
                                 at(m.start, axes.second) - at(m.centre, axes.second));
    const double r1 = std::hypot(at(m.end, axes.first) - at(m.centre, axes.first),
                                 at(m.end, axes.second) - at(m.centre, axes.second));
    const double sweep = m.endAngle - m.startAngle, rMax = std::max(r0, r1);
    const double chord = rMax > kArcChordSag ? 2.0 * std::acos(1.0 - kArcChordSag / rMax) : kLongestChordAngle;
    const double step = std::clamp(chord, kShortestChordAngle, kLongestChordAngle);
    const int count = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / step)));
    const double n0 = at(m.start, axes.normal), n1 = at(m.end, axes.normal);
    const auto pointAt = [&](int k) {
        if (k == count)
            return m.end;
        const double f = static_cast<double>(k) / count, a = m.startAngle + sweep * f, r = r0 + (r1 - r0) * f;
        double xyz[3];
        xyz[axes.first] = at(m.centre, axes.first) + r * std::cos(a);
        xyz[axes.second] = at(m.centre, axes.second) + r * std::sin(a);
        xyz[axes.normal] = n0 + (n1 - n0) * f;
        return txpos{xyz[0], xyz[1], xyz[2]};
    };
    long result = 0;
    StockCutMove piece = move;
    piece.start = m.start;
    for (int k = 1; k <= count; ++k) {
        piece.end = pointAt(k);
        const long r = cutBrepStepOnTable(brep, move.tool, flags, piece, 0, toMachine, toTool);
        // a touch of the tool's other parts leaves the chord cut: the arc goes on
        if (r < 0 && !isToolTouch(r))
            return r;
        result = result < 0 ? result : r != 0 ? r : result;
        piece.start = piece.end;
    }
    return result;
}

// The warning of a touch the B-rep cut reports.
void raiseToolTouch(long v, bool rapid, int32_t work)
{
    if (v == -1020 || v == -1021 || v == -1022 || v == -1024)
        raiseOnce(rapid ? kWarnRapidCollision : kWarnFeedShank, work);
    else if (v == -1023)
        raiseOnce(kWarnHolder, work);
}

// Why the B-rep stock could not take a cut, in words for the message.
std::wstring failedCutCause(long v)
{
    switch (v) {
    case kBrepErrLoops: return L"the tool's volume and the stock cross along loops that do not close";
    case kBrepErrStitch: return L"the cut pieces cannot be joined into a closed solid";
    case kBrepErrSymbols: return L"the tool's volume and the stock cross at too many points";
    case kBrepErrMerges: return L"too many points of the tool's volume and the stock coincide";
    case kBrepErrInput: return L"the stock or the tool's volume is open or broken";
    case kSlErrNoMemory: return L"out of memory";
    default: return L"the cut failed with status " + std::to_wstring(v);
    }
}

// Whether the B-rep cut's result is a cut it could not make: its failing step left the stock
// as it was.
// A touch of the tool's other parts cuts all the same, and a tool kind that sweeps no volume
// (or a tap moving obliquely) cuts nothing by design.
bool isFailedCut(long v) { return v < 0 && !isToolTouch(v) && v != kTxlBrepErrToolKind && v != kTxlBrepErrOblique; }

// A cut the B-rep stock could not take is said so, with its cause.
long reportFailedCut(long v)
{
    if (isFailedCut(v))
        msgReport(kMsgSubtractFailed, 0, kCutFailedLocation, 0, failedCutCause(v).c_str());
    return v;
}

// A drill, tap or boring bar fed obliquely sweeps no volume this stock can take: the move
// leaves the material where it was, and the user must hear of it.
void reportUncutObliqueMove()
{
    msgReport(kMsgSubtractFailed, 0, kCutFailedLocation, 0,
              L"a drill, tap or boring bar fed sideways sweeps no volume this stock can cut: the move is not cut");
}

// The slot's answer for a cut: non-zero when the stock changed. A failed cut changed it
// only where the steps or chords before the failing one went through.
int32_t cutResult(long v, const tagBreps* brep, double volumeBefore)
{
    if (isFailedCut(v))
        return slVolumeBrep(brep) != volumeBefore ? 1 : 0;
    return v != 0 ? 1 : 0;
}

// The mounted attachment's parts swept over the move against the B-rep stock: a part that
// meets it raises the work's attachment warning.
void checkAttachmentParts(const tagBreps* brep, const txpos& start, const txpos& end, int32_t work)
{
    const txpos move{end.x - start.x, end.y - start.y, end.z - start.z};
    tagSLm4x4s toStart{};
    slM4x4pTransn(&toStart, start.x, start.y, start.z);
    for (const AttachmentPartPlacement& part :
         toolAttachmentPartPlacements(toolChannelOfPath(ncCurrentPath()), ncCurrentPath())) {
        const tagSLm4x4s placement = slM4x4Concate(part.placement, toStart);
        SLfacet* facets = slConvFacetsToFacet(part.facets);
        txpos contact{};
        const long hit = facets ? slCollisionMoveBXMoveF(brep, facets, nullptr, &placement, nullptr, &move, &contact) : 0;
        slDestroyFacet(facets);
        if (hit > 0)
            raiseOnce(kWarnAttachment, work);
    }
}

} // namespace

long cutMillBrepMove(tagBreps* brep, const StockCutMove& move, long blockOffset, int32_t work)
{
    tagToolList* tool = move.tool;
    const txpos &start = move.start, &end = move.end;
    const int16_t motionType = move.motionType;
    const bool checkCollisions = move.checkCollisions;
    if (!tool)
        return 0;
    if (!tool->IsMillShapeBuilt())
        if (const long r = toolRebuildShape(tool); r < 0)
            return r;
    const tagSLm4x4s toMachine = stkToolToMachine();
    const tagSLm4x4s toTool = transposed(toMachine);
    const PathMotion& path = motPathMotion();
    const CurrentMove& m = motionExecState();
    const double volumeBefore = slVolumeBrep(brep);
    long v = 0;
    switch (m.kind) {
    case MotionRecordKind::ArcCwXY: case MotionRecordKind::ArcCcwXY:
    case MotionRecordKind::ArcCwZX: case MotionRecordKind::ArcCcwZX:
    case MotionRecordKind::ArcCwYZ: case MotionRecordKind::ArcCcwYZ: {
        if (checkCollisions)
            checkAttachmentParts(brep, start, end, work);
        if (m.stepIndex != 0)
            return 0;
        if (!sweptByLibrary(m, toMachine)) {
            v = reportFailedCut(cutArcByChords(brep, move, m, 3 | (checkCollisions ? 0x1000 : 0), toMachine, toTool));
            if (checkCollisions)
                raiseToolTouch(v, false, work);
            return cutResult(v, brep, volumeBefore);
        }
        const long plane = m.kind == MotionRecordKind::ArcCwXY || m.kind == MotionRecordKind::ArcCcwXY   ? 0x20
                           : m.kind == MotionRecordKind::ArcCwZX || m.kind == MotionRecordKind::ArcCcwZX ? 0x40
                                                                                                         : 0x80;
        const long turn = static_cast<int16_t>(m.kind) & 0x8 ? 0x9 : 0x5;
        const long flags = plane | turn | (checkCollisions ? 0x1000 : 0);
        // an arc in the face plane is cut where the table holds the stock; its mesh keeps
        // the tool's posture (the table turns the stock about the arc's own axis)
        const tagMltx* table = plane == 0x20 ? tableStandingAt(kinCurrentRecord().turnedAngles[2]) : nullptr;
        const auto onStock = [table](const txpos& p) { return table ? txlGetStockRelPos(table, p) : p; };
        v = reportFailedCut(txlMillArcBrep(brep, tool, flags, onStock(m.start), onStock(m.end), onStock(m.centre),
                                           path.feedRate, path.spindleSpeed, &toMachine, &toTool));
        return cutResult(v, brep, volumeBefore);
    }
    default: break;
    }
    const bool rapid = motionType == kMotionTypeRapid;
    long flags = rapid ? 2 : 3;
    if (checkCollisions)
        flags |= rapid ? 0x1800 : 0x1000;
    v = cutBrepStepOnTable(brep, tool, flags, move, blockOffset, toMachine, toTool);
    if (v == kTxlBrepErrOblique && !rapid)
        reportUncutObliqueMove();
    else
        reportFailedCut(v);
    if (checkCollisions) {
        raiseToolTouch(v, rapid, work);
        checkAttachmentParts(brep, start, end, work);
    }
    return cutResult(v, brep, volumeBefore);
}
