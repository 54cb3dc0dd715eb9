// Arc keywords (clockwise, counter-clockwise and their spiral variants) and the execution
// of an arc block: resolve, check, emit the arc record and move the positions on.
#include "handlers/arc_moves.h"
#include "handlers/rotary_arc.h"

#include <cmath>
#include <cwchar>
#include <numbers>

#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "handlers/after_move_call.h"
#include "handlers/arc_geometry.h"
#include "handlers/axis_paths.h"
#include "handlers/comp_arcs.h"
#include "handlers/corner_engine.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/planes.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/radius_comp.h"
#include "motion/arc_turns.h"
#include "motion/mof_records.h"
#include "motion/move_accounting.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "tx_math.h"

namespace {

constexpr long kLocationArcBlock = 64;
constexpr int16_t kOutputProgrammedPath = 2;

double angleOf(double v, double u)
{
    if (std::fabs(u) < 1e-7)
        return v >= 0 ? kPi / 2 : -kPi / 2;
    return std::atan2(v, u);
}

void fillLastArcState(const ArcRecord& arc, double startU, double startV)
{
    LastArcState& s = lastArcState();
    s.startVector[0] = startU - arc[kArcCentreU];
    s.startVector[1] = startV - arc[kArcCentreV];
    s.endVector[0] = arc[kArcEndU] - arc[kArcCentreU];
    s.endVector[1] = arc[kArcEndV] - arc[kArcCentreV];
    s.endMinusStart[0] = s.endVector[0] - s.startVector[0];
    s.endMinusStart[1] = s.endVector[1] - s.startVector[1];
    s.startAngle = angleOf(s.startVector[1], s.startVector[0]);
    s.endAngle = angleOf(s.endVector[1], s.endVector[0]);
    s.endAngleRaised = s.endAngle < s.startAngle ? s.endAngle + 2.0 * kPi : s.endAngle;
}

// What an arc block does after its move, whichever way the move went.
void finishArcBlock(const BlockWords& words, int32_t motionCode, AddressDefinition* address, KeywordDefinition* def)
{
    ModalState& m = ncModal();
    ncShowMotionWord(words, address, def, motionCode == kMoveClw ? 2 : 3);
    ncBlockConsumed() = 1;
    if (m.posCompMode > 0)
        m.posCompMode = kPosCompNone;
    ncCallAfterMove();
}

// The arc keyword's handler; the spiral keywords run the same body.
long runArcKeyword(const BlockWords& words, int32_t motionCode, AddressDefinition* address, KeywordDefinition* def)
{
    ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone && ncApplyAxisConversion(words, 1))
        motionCode = motionCode == kMoveClw ? kMoveCcw : kMoveClw;
    if (ncInPreScan()) {
        if (!ncRecordCornerNextMove(words, motionCode, def))
            ncRecordLookAheadArc(words, motionCode, def);
        return 0;
    }
    if (ncCycleTakesMove(motionCode))
        return 0;
    m.motionCode = motionCode;
    ncRefreshAfterAdditionalAxisWord(words);
    if (ncInInitialModal())
        return 0;
    const CornerEngine engine = ncCornerEngineFor(motionCode, def);
    if (!engine || !ncRunCornerEngine(words, engine, motionCode, address, def))
        ncExecArcBlock(words, motionCode, address, def);
    finishArcBlock(words, motionCode, address, def);
    return 0;
}

// The corner arc of a compensated path; the plane's centre words, when given, are the
// direction of the next move. Outside compensation the block does nothing.
void runCompCornerArc(const BlockWords& words, const ArcRecord& arc, const txpos& startWithShift)
{
    const ModalState& m = ncModal();
    if (m.radiusCompMode != kRadiusCompLeft && m.radiusCompMode != kRadiusCompRight)
        return;
    const ArcPlane plane = ncArcPlane(m.planeCode);
    const double direction[2] = {arc[kArcCentreU] - posAt(startWithShift, plane.u),
                                 arc[kArcCentreV] - posAt(startWithShift, plane.v)};
    const bool given = (words.present(plane.centreU) || words.present(plane.centreV)) &&
                       std::hypot(direction[0], direction[1]) >= kZeroTolerance;
    ncCompCornerArc(words, given ? direction : nullptr);
}

} // namespace

LastArcState& lastArcState()
{
    static LastArcState state;
    return state;
}

ArcFeedOption& ncArcFeedOption()
{
    static ArcFeedOption option;
    return option;
}

namespace {

// The arc's radius feed rule for its cut's accounting, when its keyword asks for it.
[[gnu::always_inline]] inline void armArcFeedRule(const ArcRecord& arc, const txpos& start, int32_t planeCode)
{
    const ArcFeedOption& o = ncArcFeedOption();
    MotArcFeedRule& rule = motArcFeedRule();
    rule = MotArcFeedRule{};
    if (!o.arcFeedPercentOn) // the option is read under its one name, "r_prc" in any case
        return;
    const ArcPlane plane = ncArcPlane(planeCode);
    rule.armed = true;
    rule.leastPercent = o.arcFeedPercent;
    rule.contourRadius = std::hypot(posAt(start, plane.u) - arc[kArcCentreU], posAt(start, plane.v) - arc[kArcCentreV]);
    rule.offsetSelected = ncRadiusComp().radiusOffsetNumber != 0;
    rule.toolRadius = ncCompRadius();
}

} // namespace

void ncReadArcFeedOption(const KeywordDefinition* def)
{
    ArcFeedOption& o = ncArcFeedOption();
    o = ArcFeedOption{};
    if (!ncDefHasOptions(def))
        return;
    const int k = defMatchName(def, L"r_prc");
    if (k >= 1 && k <= kKeywordOptionCount - 1) {
        o.arcFeedPercentOn = 1;
        std::wcsncpy(o.arcFeedOptionName.data(), ncDefOption(def, k - 1), o.arcFeedOptionName.size() - 1);
        const wchar_t* next = ncDefOption(def, k);
        if (next[0])
            o.arcFeedPercent = std::wcstod(next, nullptr);
    }
    o.arcFeedPercent = std::fmin(100.0, std::fmax(0.0, o.arcFeedPercent));
}

namespace {

// The arc's record: a turn of the rotary axes the block's words give rides on it. A kept
// arc has no rotary words.
void putArc(const BlockWords& words, const txpos& startWithShift, const ArcRecord& arc, MotionRecordKind kind,
            int16_t motionType, int32_t lineKind, bool compensating)
{
    if (ncTakeRotaryArcTurn(words))
        ncPutRotaryArc(words, startWithShift, arc, motRecordCode(kind), motionType, lineKind, kMotionTagCutting, compensating);
    else
        motPutArcMotion(words, kind, arc.data(), motionType, lineKind, ncIncrementalInForce(words));
}

void putArc(const KeptArcWords&, const txpos&, const ArcRecord& arc, MotionRecordKind kind, int16_t motionType,
            int32_t lineKind, bool)
{
    ncRotaryArcTurn() = txpos{0, 0, 0};
    // the view of the table is handed on unread: no axis conversion is in force (keptArcReady);
    // the pre-scan takes the arc to its end, length and extents without a record
    if (!ncInSearchRun() || !mofPutPreScanArc(kind, arc.data(), motionType, lineKind))
        motPutArcMotion(ncCurrentBlockWords(), kind, arc.data(), motionType, lineKind, ncModal().incrementalMode == 1);
}

// The compensation's part of an arc block; a kept arc runs with compensation cancelled
// (keptArcReady), where there is none.
void compensateArc(const BlockWords& words, const ArcRecord& arc, int32_t motionCode, const txpos& startWithShift,
                   const ArcPlane& plane)
{
    const ModalState& m = ncModal();
    if (m.radiusCompMode == kRadiusCompLeft || m.radiusCompMode == kRadiusCompRight) {
        // only the compensation of the arc reads it
        fillLastArcState(arc, posAt(startWithShift, plane.u), posAt(startWithShift, plane.v));
        ncCompFlushPending(words);
        ncCompArc(words, arc, motionCode, startWithShift);
    } else if (m.radiusCompMode == kRadiusCompStartLeft || m.radiusCompMode == kRadiusCompStartRight)
        ncReportBlockMessage(kMsgArcAsCompStart, kLocationArcBlock);
    else if (m.radiusCompMode == kRadiusCompCancelPending)
        ncReportBlockMessage(kMsgArcAsCompCancel, kLocationArcBlock);
}

void compensateArc(const KeptArcWords&, const ArcRecord&, int32_t, const txpos&, const ArcPlane&) {}

void compCornerArc(const BlockWords& words, const ArcRecord& arc, const txpos& startWithShift)
{
    runCompCornerArc(words, arc, startWithShift);
}

void compCornerArc(const KeptArcWords&, const ArcRecord&, const txpos&) {}

// Whether the arc's definition may carry options, which a kept arc knows.
bool hasOptions(const BlockWords&) { return true; }
bool hasOptions(const KeptArcWords& words) { return words.motionOptions; }

// A spiral or lead arc whose turns do not reach its end is refused (reported once, in the
// run that shows its messages): run on, it would cut a spiral of another pitch to an end
// the program does not describe.
[[gnu::noinline]] bool pitchArcFits(const ArcRecord& arc, const txpos& start, int32_t motionCode, int32_t planeCode)
{
    const ArcPlane plane = ncArcPlane(planeCode);
    const MotionRecordKind kind = motionCode == kMoveClw ? plane.cwKind : plane.ccwKind;
    return motArcFitsItsTurns(kind, start, arc[kArcEndU], arc[kArcEndV], arc[kArcCentreU], arc[kArcCentreV],
                              arc[kArcEndW], arc[kArcTurns], arc[kArcRadiusStep], arc[kArcLead], ncInDisplayingRun());
}

// The arc block's move from the block's words or a kept arc's. Inline in its two callers.
template <class Words>
[[gnu::always_inline]] inline void execArcBlock(const Words& words, int32_t motionCode, KeywordDefinition* def)
{
    ModalState& m = ncModal();
    const bool cancelled = m.radiusCompMode == kRadiusCompCancelled;
    const int16_t motionType = cancelled ? static_cast<int16_t>(kMotionTypeCutting) : kOutputProgrammedPath;
    const int32_t lineKind = cancelled ? kLineKindCutting : kLineKindCompensated;
    const txpos startWithShift = m.programPos + m.moveShift;
    const txpos start = m.programPos;
    ArcRecord arc{};
    txpos end{0, 0, 0}, programmedEnd{0, 0, 0};
    txpos shift = m.moveShift;
    int centreFound = 0;
    // an arc that a corner shortened keeps the centre of its programmed start
    const long result = ncResolveArc(words, arc, motionCode, ncCornerArcStart(start), end, shift, programmedEnd, centreFound, def);
    if (result == 0)
        return;
    if (result == kMsgArcNoCentre) {
        if (ncInDisplayingRun()) // once a block: the preparing run and the look-ahead stay quiet
            ncReportBlockMessage(kMsgArcNoCentre, kLocationArcBlock);
        return;
    }
    if (result < 0)
        return; // a radius that does not fit its chord was reported: the move is dropped
    if (arc[kArcPitchForm] != 0.0 && motionCode != kMoveRadiusCompArc &&
        !pitchArcFits(arc, startWithShift, motionCode, m.planeCode))
        return;
    m.moveShift = shift;
    const bool ospArcOption = hasOptions(words) && def && std::wcscmp(ncDefOption(def, 1), L"osp_arc") == 0;
    // the resolved arc carries its centre vector; a ZX completion moves its end
    const bool completedZx = m.planeCode == kPlaneZX && ospArcOption;
    if (completedZx) {
        ncArcCompleteZx(arc, startWithShift, words.present(L'Z'), words.present(L'X'), motionCode);
        end.z = arc[kArcEndU];
        end.x = arc[kArcEndV];
        programmedEnd.z = end.z - m.moveShift.z;
        programmedEnd.x = end.x - m.moveShift.x;
    } else if (!cncArcPermitted() && !ospArcOption) {
        return;
    }
    if (motionCode == kMoveRadiusCompArc) {
        compCornerArc(words, arc, startWithShift);
        return;
    }
    if (motionCode == kMoveClw || motionCode == kMoveCcw) {
        if (hasOptions(words))
            ncReadArcFeedOption(def);
        else
            ncArcFeedOption() = ArcFeedOption{};
        armArcFeedRule(arc, startWithShift, m.planeCode);
    }
    const ArcPlane plane = ncArcPlane(m.planeCode);
    const MotionRecordKind kind = motionCode == kMoveClw ? plane.cwKind : plane.ccwKind;
    if (completedZx)
        ncArcEndToCentreVector(arc);
    const bool compensating = m.radiusCompMode == kRadiusCompLeft || m.radiusCompMode == kRadiusCompRight;
    putArc(words, startWithShift, arc, kind, motionType, lineKind, compensating);
    m.moveStartPos = startWithShift;
    m.moveEndPos = end;
    posAt(m.lastOutputPos, plane.u) = arc[kArcEndU];
    posAt(m.lastOutputPos, plane.v) = arc[kArcEndV];
    ncSetPositionFromProgram(programmedEnd.x, programmedEnd.y, programmedEnd.z);
    compensateArc(words, arc, motionCode, startWithShift, plane);
}

} // namespace

void ncExecArcBlock(const BlockWords& words, int32_t motionCode, AddressDefinition*, KeywordDefinition* def)
{
    execArcBlock(words, motionCode, def);
}

long ncRunKeptArcMove(const KeptArcWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    // no cycle is in force (keptArcReady): none takes the move, and none is left to cancel
    const int32_t motionCode = def->handler == kwClwMove ? kMoveClw : kMoveCcw;
    ncModal().motionCode = motionCode;
    execArcBlock(words, motionCode, def);
    finishArcBlock(ncCurrentBlockWords(), motionCode, address, def);
    return 0;
}

long kwClwMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runArcKeyword(words, kMoveClw, address, def);
}

long kwCcwMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runArcKeyword(words, kMoveCcw, address, def);
}

long kwClwSpiralMoveMeldas(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return kwClwMove(words, address, def); }
long kwCcwSpiralMoveMeldas(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def) { return kwCcwMove(words, address, def); }
