// The OSP plunge-and-traverse cycle: each pass feeds the drilling axis a step deeper and then
// feeds the other axis across to the end point, one way or zig-zag, like a groove widened pass
// by pass, repeated at equal C angles. It shares the drilling axis choice and the levels with
// the drilling cycles.
#include <cmath>
#include <vector>

#include "core/modal_state.h"
#include "core/run_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/nc_cycles.h"
#include "cycles/osp_turn_cycles.h"
#include "handlers/after_move_call.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"

namespace {

constexpr long kLocationPlunge = 178;
constexpr int kMarkerType = 93;
constexpr double kPositioningTag = 12.0;
constexpr double kMaxPasses = 1e6;
constexpr int kOneWay = 211, kZigzag = 212, kStepsOfD = 213, kEqualSteps = 214;

// The switches a G190 block leaves for the following ones: one-way or zigzag feed, steps of
// D or equal steps.
int& ospGrooveFeedMode()
{
    static int mode = kOneWay;
    return mode;
}
int& ospGrooveStepMode()
{
    static int mode = kStepsOfD;
    return mode;
}

// The last lateral ends, kept from block to block.
struct PlungeModes {
    double lateralEndX = 0, lateralEndZ = 0;
};
PlungeModes& plungeModes()
{
    static PlungeModes modes;
    return modes;
}

void readModes(const BlockWords& words)
{
    for (int code : {kOneWay, kZigzag})
        if (ospHasMCode(words, code))
            ospGrooveFeedMode() = code;
    for (int code : {kStepsOfD, kEqualSteps})
        if (ospHasMCode(words, code))
            ospGrooveStepMode() = code;
}

struct PlungeBlock {
    OspTurnAxes axes;
    double allowance = 0; // beyond the bottom
    double lateral = 0;   // increment across
};

// A value stored before it is tested: false after reporting when the test fails.
bool storeChecked(double& slot, double value, bool refused)
{
    slot = value;
    if (refused)
        ospReport(kMsgCycleValue, kLocationPlunge);
    return !refused;
}

// The operation (axial or radial) and its stored words; false after reporting.
bool readOperation(const BlockWords& words, PlungeBlock& b)
{
    HoleCycleState& c = ncHoleCycleState();
    const bool k = ospWord(words, L'K'), i = ospWord(words, L'I');
    if (!k && !i && !(c.kLevel > 0) && !(c.iLevel > 0))
        return storeChecked(c.ospDepth, c.ospDepth, true);
    const bool axial = k || (!i && c.kLevel > 0);
    b.axes = axial ? OspTurnAxes{2, 0} : OspTurnAxes{0, 2};
    const wchar_t clearanceLetter = axial ? L'K' : L'I', allowanceLetter = axial ? L'W' : L'U';
    double& allowance = axial ? c.ospAllowanceW : c.ospAllowanceU;
    const double half = axial ? 1.0 : 0.5;
    if (ospWord(words, clearanceLetter) &&
        !storeChecked(axial ? c.kLevel : c.iLevel, ospWordValue(words, clearanceLetter), ospWordValue(words, clearanceLetter) < 0))
        return false;
    if (ospWord(words, allowanceLetter) &&
        !storeChecked(allowance, ospWordValue(words, allowanceLetter) * half, ospWordValue(words, allowanceLetter) < 0))
        return false;
    if (ospWord(words, L'D') && !storeChecked(c.ospDepth, ospWordValue(words, L'D') * half, !(ospWordValue(words, L'D') > 0)))
        return false;
    b.allowance = allowance;
    PlungeModes& p = plungeModes();
    const wchar_t lateralLetter = axial ? L'X' : L'Z';
    double& end = axial ? p.lateralEndX : p.lateralEndZ;
    if (ospWord(words, lateralLetter))
        end = ospWordValue(words, lateralLetter);
    b.lateral = end - posAt(ncModal().programPos, b.axes.side);
    c.drillingAxis = axial ? 58 : 56;
    return true;
}

void takeLevels(const BlockWords& words, const OspTurnAxes& axes, const ParallelDrillAxis& parallel)
{
    HoleCycleState& c = ncHoleCycleState();
    ModalState& m = ncModal();
    if (m.motionCode != kMoveCycle) {
        c.cycleInitialLevel = parallel ? cycParallelAxisLevel(parallel) : posAt(m.programPos, axes.drill);
        if (c.kLevel == kTosnucLevelUnset)
            c.rLevel = c.cycleInitialLevel - c.iLevel;
        else if (c.iLevel == kTosnucLevelUnset)
            c.rLevel = c.cycleInitialLevel - c.kLevel;
        m.motionCode = kMoveCycle;
        c.bottomLevel = c.rLevel;
    }
    const wchar_t drillLetter = parallel ? parallel.letter : axes.drill == 0 ? L'X' : L'Z';
    if (ospWord(words, drillLetter))
        c.bottomLevel = ospWordValue(words, drillLetter);
    c.shownBottomLevel = c.bottomLevel;
}

// The depth of every pass: from the approach level in steps, the bottom plus the allowance,
// then the bottom itself; false when the passes would be too many.
bool passDepths(double allowance, std::vector<double>& depths)
{
    const HoleCycleState& c = ncHoleCycleState();
    const double total = c.bottomLevel + allowance - c.rLevel, span = std::fabs(total);
    const double d = c.ospDepth;
    double m = d > 0 ? std::floor(span / d) : 0, s = total;
    if (m > kMaxPasses)
        return false;
    if (d <= 0 || m <= 0) {
        m = 1;
    } else if (ospGrooveStepMode() == kStepsOfD) {
        s = std::copysign(d, total);
        if (m * d < span)
            m += 1;
    } else {
        while (m * d <= span + 1e-10)
            m += 1;
        s = total / m;
        if (span > m * std::fabs(s))
            m += 1;
    }
    const long passes = static_cast<long>(m) + 2;
    depths.clear();
    for (long p = 0; p < passes - 1; ++p)
        depths.push_back(std::fabs(s) * static_cast<double>(p) < span ? c.rLevel + s * static_cast<double>(p)
                                                                      : c.rLevel + total);
    depths.push_back(c.bottomLevel);
    return true;
}

// The passes of one repetition from the lateral start; a parallel drilling axis plunges by
// its word while the tool's X and Z move only across.
void plungePasses(const CycDrillLevels& levels, const PlungeBlock& b, const std::vector<double>& depths, txpos t)
{
    const HoleCycleState& c = ncHoleCycleState();
    const int drill = b.axes.drill, side = b.axes.side;
    const double off = levels.offset(), start = posAt(t, side);
    const CycParallelMoves parallelMoves(levels.words(), levels.parallel());
    auto drillTo = [&](double level, int type) {
        levels.to(t, level + off);
        cycPutMove(t, type, kLineKindCycle1);
    };
    auto across = [&](double to) {
        posAt(t, side) = to;
        cycPutMove(t, kMotionTypeCutting, kLineKindCycle1);
    };
    if (ospGrooveFeedMode() == kOneWay) {
        for (double depth : depths) {
            posAt(t, side) = start; // each pass starts there: the return move moved only a copy
            drillTo(c.rLevel, kMotionTypeRapid);
            drillTo(depth, kMotionTypeCutting);
            across(start + b.lateral);
            drillTo(c.rLevel, kMotionTypeRapid);
            cycPutReturnMove(t, side, start, kMotionTypeRapid);
        }
        return;
    }
    drillTo(c.rLevel, kMotionTypeRapid);
    for (size_t p = 0; p < depths.size(); ++p) {
        drillTo(depths[p], kMotionTypeCutting);
        across(p % 2 == 0 ? start + b.lateral : start);
    }
    if (depths.size() % 2 == 1) { // the last pass was even: it ended across
        drillTo(c.rLevel, kMotionTypeRapid);
        cycPutReturnMove(t, side, start, kMotionTypeRapid);
    } else {
        levels.to(t, c.rLevel + off);
        cycPutReturnMove(t, drill, posAt(t, drill), kMotionTypeRapid);
    }
}

void ospGrooveCycleExpand(const BlockWords& block)
{
    WordOverlay radiusI;
    const BlockWords words = ospHalvedWords(block, radiusI, {L'I'}, ospXIsDiameter(block));
    PlungeBlock b;
    if (!readOperation(words, b))
        return;
    long count = 1;
    double step = 0;
    if (!ospRepetitions(words, kLocationPlunge, count, step))
        return;
    ospApplyFeedWord(words);
    HoleCycleState& c = ncHoleCycleState();
    const bool memorize = c.ncCannedCycleMode == kMemorizeRequested;
    if (memorize)
        c.ncCannedCycleMode = 0;
    // the cycle runs before the block's axis words: a parallel axis's word is seen as written
    cycSelectParallelDrillAxis(words, b.axes.drill == 0 ? kRefX : kRefZ);
    const ParallelDrillAxis parallel = cycParallelDrillAxis();
    takeLevels(words, b.axes, parallel);
    std::vector<double> depths;
    if (!passDepths(b.allowance, depths)) {
        ospReport(kMsgCycleValue, kLocationPlunge);
        return;
    }
    double cAngle = ospWord(words, L'C') ? ospWordValue(words, L'C') : ospProgramC();
    for (long i = 0; i < (memorize ? 0 : count); ++i) {
        if (i > 0)
            cAngle += step;
        const txpos t = ncModal().programPos + cycOffsets();
        ospPutRotaryRecord(t, cAngle, kMotionTypeRapid, kPositioningTag);
        mofPutLine(t, kMarkerType, kLineKindCycle2);
        plungePasses(CycDrillLevels(words, b.axes.drill, parallel), b, depths, t);
        cycShowCycleText();
    }
    cycShowBottomLevel();
}

} // namespace

long kwLCycle190Osp(const BlockWords& block, AddressDefinition* address, KeywordDefinition* def)
{
    ospApplyAxisConversion(block);
    if (ospScanRun())
        return 0;
    WordOverlay radiusX;
    const BlockWords words = ospHalvedWords(block, radiusX, {L'X'}, ospXIsDiameter(block));
    cycSetCycleText(190, address, def);
    readModes(words);
    if (!ospWord(words, L'X') && !ospWord(words, L'Z') && !ospWord(words, L'C') && !cycParallelAxisWordPresent(words))
        return 0;
    ospGrooveCycleExpand(words);
    ncBlockConsumed() = 1;
    ncCallAfterMove();
    return 0;
}
