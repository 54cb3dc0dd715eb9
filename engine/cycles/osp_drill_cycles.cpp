// The OSP lathe drilling cycles: one block drills an axial hole along Z or a radial one along
// X, repeated at equal C angles. The clearance K (axial) or I (radial) persists from block to
// block and chooses the drilling axis; a block that follows another OSP cycle keeps the
// initial level and the bottom. The cancel runs a chained thread's return.
#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <string>

#include "core/controller_select.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "cycles/osp_turn_cycles.h"
#include "handlers/after_move_call.h"
#include "handlers/corner_engine.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/polar_coordinates.h"
#include "handlers/position_transforms.h"
#include "kinematics/kin_path_record.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"

namespace {

constexpr long kLocationDrill = 177;
constexpr int kWordIndexX = 56, kWordIndexZ = 58;
constexpr double kPositioningTag = 12.0;

// The drilling axis from the block's or the stored clearances; false after reporting.
bool chooseDrillAxis(const BlockWords& words, OspTurnAxes& axes)
{
    HoleCycleState& c = ncHoleCycleState();
    const bool k = ospWord(words, L'K'), i = ospWord(words, L'I');
    const bool axial = k || (!i && c.kLevel >= 0);
    if (!k && !i && c.kLevel < 0 && c.iLevel < 0) {
        ospReport(kMsgCycleValue, kLocationDrill);
        return false;
    }
    axes = axial ? OspTurnAxes{2, 0} : OspTurnAxes{0, 2};
    c.drillingAxis = axial ? kWordIndexZ : kWordIndexX;
    double& stored = axial ? c.kLevel : c.iLevel;
    if (axial ? k : i) {
        stored = ospWordValue(words, axial ? L'K' : L'I'); // stored even when refused
        if (stored < 0) {
            ospReport(kMsgCycleValue, kLocationDrill);
            return false;
        }
    }
    return true;
}

double clearance(double stored) { return stored >= 0 ? stored : 0.0; }

// The initial, approach and bottom levels of the block; a block that follows another OSP cycle
// keeps the initial level and, without R or the drilling word, the bottom.
void takeLevels(const BlockWords& words, const OspTurnAxes& axes, const ParallelDrillAxis& parallel)
{
    HoleCycleState& c = ncHoleCycleState();
    ModalState& m = ncModal();
    const bool continuing = m.motionCode == kMoveCycle;
    if (!continuing)
        c.cycleInitialLevel = parallel ? cycParallelAxisLevel(parallel) : posAt(m.programPos, axes.drill);
    c.rLevel = c.cycleInitialLevel - clearance(c.iLevel) - clearance(c.kLevel);
    if (!continuing) {
        m.motionCode = kMoveCycle;
        c.bottomLevel = c.rLevel;
    }
    const wchar_t drillLetter = parallel ? parallel.letter : axes.drill == 0 ? L'X' : L'Z';
    if (ospWord(words, L'R'))
        c.bottomLevel = c.rLevel - (axes.drill == 0 ? ospWordValue(words, L'R') / 2 : ospWordValue(words, L'R'));
    if (ospWord(words, drillLetter))
        c.bottomLevel = ospWordValue(words, drillLetter);
    c.shownBottomLevel = c.bottomLevel;
}

struct DrillBlock {
    int markerType;
    double dwellMinutes;
};

// One hole at C: positioning that turns C, the marker, approach, feed, return, its records
// put in the mode of the block's words (incremental). A parallel drilling axis moves by its
// word while X and Z stay at the hole.
void drillHole(const BlockWords& words, const OspTurnAxes& axes, const ParallelDrillAxis& parallel, const DrillBlock& b,
               txpos hole, double cAngle, bool incremental)
{
    const HoleCycleState& c = ncHoleCycleState();
    const txpos off = cycOffsets();
    ospPutRotaryRecord(hole + off, cAngle, kMotionTypeRapid, kPositioningTag, true, incremental);
    txpos t = hole + off;
    mofPutLine(t, static_cast<int16_t>(b.markerType), kLineKindCycle2, incremental);
    const CycParallelMoves parallelMoves(words, static_cast<bool>(parallel));
    const auto toLevel = [&](double level) {
        if (parallel)
            cycMoveParallelAxis(words, parallel, level);
        else
            posAt(t, axes.drill) = level + posAt(off, axes.drill);
    };
    toLevel(c.rLevel);
    cycPutMove(t, kMotionTypeRapid, kLineKindCycle1, incremental);
    toLevel(c.bottomLevel);
    cycPutHoleFeed(t, incremental, axes.drill);
    ncModal().extraTime += b.dwellMinutes;
    toLevel(c.rLevel);
    cycPutReturnMove(t, axes.drill, posAt(t, axes.drill), kMotionTypeRapid, incremental);
    if (c.cycReturnMode == kReturnToInitial) {
        toLevel(c.cycleInitialLevel);
        cycPutReturnRapid(t, incremental);
    }
    cycShowCycleText();
}

void ospDrillCycleExpand(const BlockWords& block, const DrillBlock& b)
{
    ospPendingThreadReturn() = nullptr; // a chained thread's return is dropped, not run
    const bool halve = ospXIsDiameter(block);
    WordOverlay radii;
    BlockWords words = ospHalvedWords(block, radii, {L'X', L'I'}, halve);
    // the X-C conversion, when on, turns the block's words into X and C: the converted X is
    // then the block's, read as the conversion wrote it
    if (ncConvCoordUpdate(words))
        words = ospHalvedWords(block, radii, {L'I'}, halve);
    OspTurnAxes axes;
    if (!chooseDrillAxis(words, axes))
        return;
    long count = 1;
    double step = 0;
    if (!ospRepetitions(words, kLocationDrill, count, step))
        return;
    ospApplyFeedWord(words);
    HoleCycleState& c = ncHoleCycleState();
    if (c.ncCannedCycleMode == kMemorizeRequested) {
        c.ncCannedCycleMode = 0;
        count = 0;
    }
    // the cycle runs before the block's axis words: a parallel axis's word is seen as written
    cycSelectParallelDrillAxis(words, axes.drill == 0 ? kWordIndexX : kWordIndexZ);
    const ParallelDrillAxis parallel = cycParallelDrillAxis();
    takeLevels(words, axes, parallel);
    const wchar_t sideLetter = axes.side == 0 ? L'X' : L'Z';
    double cAngle = ospWord(words, L'C') ? ospWordValue(words, L'C') : ospProgramC();
    for (long i = 0; i < count; ++i) {
        txpos hole = ncModal().programPos;
        if (ospWord(words, sideLetter))
            posAt(hole, axes.side) = ospWordValue(words, sideLetter);
        if (ospWord(words, L'Y'))
            hole.y = ospWordValue(words, L'Y');
        if (i > 0)
            cAngle += step;
        drillHole(words, axes, parallel, b, hole, cAngle, ncWordsIncremental(words));
    }
    cycShowBottomLevel();
}

long ospDrillCycleSetup(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int number, int markerType, bool dwellByE)
{
    ospApplyAxisConversion(words);
    if (ospScanRun())
        return 0;
    cycSetCycleText(number, address, def);
    HoleCycleState& c = ncHoleCycleState();
    const uint16_t mode = ncDefOption(def, 0)[0] == L'1' || ospHasMCode(words, 136) ? kReturnToInitial : kReturnToRLevel;
    // a parallel drilling axis's word alone drills too: left to the axis's own keyword it
    // would move the axis to the bottom as a plain move
    bool any = cycParallelAxisWordPresent(words);
    for (wchar_t letter : {L'X', L'Y', L'Z', L'R', L'C'})
        any = any || ospWord(words, letter);
    if (!any)
        return 0;
    const double dwellSeconds =
        dwellByE && ospWord(words, L'E') ? std::trunc(ospWordValue(words, L'E')) * ncFeedSettings().dwellUnit : 0.0;
    const uint16_t saved = c.cycReturnMode;
    c.cycReturnMode = mode;
    ospDrillCycleExpand(words, {markerType, dwellSeconds / 60.0});
    c.cycReturnMode = saved;
    ncBlockConsumed() = 1;
    ncCallAfterMove();
    return 0;
}

} // namespace

long kwLCycle178Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return ospDrillCycleSetup(words, a, d, 178, 82, false); }
long kwLCycle179Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return ospDrillCycleSetup(words, a, d, 179, 83, false); }
long kwLCycle181Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return ospDrillCycleSetup(words, a, d, 181, 84, false); }
long kwLCycle182Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return ospDrillCycleSetup(words, a, d, 182, 85, true); }
long kwLCycle183Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return ospDrillCycleSetup(words, a, d, 183, 86, true); }
long kwLCycle184Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return ospDrillCycleSetup(words, a, d, 184, 87, true); }
long kwLCycle189Osp(const BlockWords& words, AddressDefinition* a, KeywordDefinition* d) { return ospDrillCycleSetup(words, a, d, 189, 92, true); }

long kwLCycle180Osp(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const bool controllerTook = cncQueryCycleOverride() != 0;
    if (OspThreadReturn back = ospPendingThreadReturn()) {
        ospPendingThreadReturn() = nullptr;
        back();
    }
    if (InsertedBlock* inserted = words.insertedBlock())
        inserted->Append(L"G00\n"); // the rapid block that ends the cycle mode
    if (!controllerTook)
        cycSetCycleText(180, address, def);
    cycShowCycleText();
    HoleCycleState& c = ncHoleCycleState();
    c.iLevel = c.kLevel = kTosnucLevelUnset;
    c.ospDepth = c.ospAllowanceU = c.ospAllowanceW = 0.0;
    return 0;
}

long kwLChamferOsp(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncCornerEngines().chamferRequest = 1;
    return 0;
}

long kwLFilletOsp(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    ncCornerEngines().filletRequest = 1;
    return 0;
}
