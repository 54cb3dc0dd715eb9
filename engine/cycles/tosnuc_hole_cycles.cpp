// The multi-step hole cycles: two-stage peck drilling (a K level between R and the
// bottom), peck drilling with decreasing pecks, back boring with a last feed by Q, and
// boring through up to three walls (the I, K, J and Q levels). They repeat by L only and
// return to the return point or machine zero straight from the end of the drilling.
#include <cmath>

#include "core/modal_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/nc_cycles.h"
#include "handlers/handler_support.h"
#include "handlers/pos_math.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"

namespace {

constexpr long kLocationNoReturnPoint = 433;
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};
constexpr uint16_t kLevelI = 1, kLevelsKJ = 2, kLevelsQBottom = 4;
constexpr double kMaxAccountedPecks = 100000.0;

bool given(const BlockWords& words, wchar_t letter) { return words.present(letter); }

void setFlag(uint16_t& flags, uint16_t bits, bool on)
{
    flags = on ? static_cast<uint16_t>(flags | bits) : static_cast<uint16_t>(flags & ~bits);
}

void takeQ(const BlockWords& words, const HoleCycleSpec& spec)
{
    HoleCycleState& c = ncHoleCycleState();
    const bool backBoring = spec.specialCycle == kSpecialBackBoring;
    if (given(words, L'Q')) {
        c.lastQ = cycWordValue(words, L'Q');
        c.tosnucQLatch = backBoring ? 1 : 0;
    } else if (backBoring && c.tosnucQLatch == 0) {
        c.lastQ = spec.extraValue;
        c.tosnucQLatch = 1;
    } else if (!backBoring) {
        c.tosnucQLatch = 0;
    }
    if (spec.specialCycle == kSpecialDecreasing && given(words, L'K'))
        c.kLevel = cycWordValue(words, L'K');
}

// The level of a word: from the level before it in incremental mode, from the offset in
// absolute mode.
double levelOf(double base, double offset, double word, bool incremental)
{
    return incremental ? base + word : offset + word;
}

// The I, K, J, Q levels and the bottom of multi-boring: each word only after all the
// earlier ones; without I the kept levels give the bottom.
void multiBoringLevels(const BlockWords& words, wchar_t depthLetter, double offset, bool incremental)
{
    HoleCycleState& c = ncHoleCycleState();
    if (!given(words, L'I')) {
        if (c.tosnucLevelFlags & kLevelI)
            c.bottomLevel = c.iLevel;
        if (c.tosnucLevelFlags & kLevelsKJ)
            c.bottomLevel = c.jLevel;
        if (c.tosnucLevelFlags & kLevelsQBottom)
            c.bottomLevel = c.shownBottomLevel;
        c.shownBottomLevel = c.bottomLevel;
        return;
    }
    c.tosnucWords[0] = cycWordValue(words, L'I');
    c.iLevel = c.bottomLevel = levelOf(c.rLevel, offset, c.tosnucWords[0], incremental);
    setFlag(c.levelFlags, kLevelIGiven, incremental);
    c.tosnucLevelFlags = kLevelI;
    if (given(words, L'K')) {
        c.tosnucWords[1] = cycWordValue(words, L'K');
        c.kLevel = levelOf(c.iLevel, offset, c.tosnucWords[1], incremental);
        setFlag(c.levelFlags, kLevelKGiven, incremental);
        if (given(words, L'J')) {
            c.tosnucWords[2] = cycWordValue(words, L'J');
            c.jLevel = c.bottomLevel = levelOf(c.kLevel, offset, c.tosnucWords[2], incremental);
            setFlag(c.levelFlags, kLevelJGiven, incremental);
            c.tosnucLevelFlags |= kLevelsKJ;
            if (given(words, L'Q')) {
                c.tosnucWords[3] = cycWordValue(words, L'Q');
                c.lastQ = levelOf(c.jLevel, offset, c.tosnucWords[3], incremental);
                setFlag(c.levelFlags, kLevelQGiven, incremental);
                if (given(words, depthLetter)) {
                    c.depthWord = cycWordValue(words, depthLetter);
                    c.bottomLevel = levelOf(c.lastQ, offset, c.depthWord, incremental);
                    setFlag(c.levelFlags, kLevelDepthIncremental, incremental);
                    c.tosnucLevelFlags |= kLevelsQBottom;
                }
            }
        }
    }
    c.shownBottomLevel = c.bottomLevel;
}

// The levels of the block; a parallel drilling axis's word gives the depth in its own values.
void tosnucLevels(const BlockWords& words, const HoleCycleSpec& spec, const CycDrillLevels& levels, double levelFactor)
{
    HoleCycleState& c = ncHoleCycleState();
    const double offset = levels.offset();
    const wchar_t depthLetter = levels.parallel() ? levels.parallelAxis().letter : kAxisLetters[levels.drill()];
    const bool incremental = spec.incremental;
    const bool r = given(words, L'R');
    if (r) {
        c.rWord = cycWordValue(words, L'R') * levelFactor;
        c.rLevel = levelOf(c.cycleInitialLevel, offset, c.rWord, incremental);
        setFlag(c.levelFlags, kLevelRIncremental, incremental);
    }
    if (spec.specialCycle == kSpecialMultiBoring) {
        multiBoringLevels(words, depthLetter, offset, incremental);
        return;
    }
    if (spec.specialCycle == kSpecialTwoStage) {
        if (given(words, L'K')) {
            c.tosnucWords[1] = cycWordValue(words, L'K') * levelFactor;
            c.kLevel = levelOf(c.rLevel, offset, c.tosnucWords[1], incremental);
            setFlag(c.levelFlags, kLevelKGiven, incremental);
        } else if (incremental ? r : (c.levelFlags & kLevelKGiven) != 0) {
            c.kLevel = c.rLevel + c.tosnucWords[1];
        }
    }
    if (given(words, depthLetter)) {
        c.depthWord = cycWordValue(words, depthLetter);
        c.bottomLevel = levelOf(c.rLevel, offset, c.depthWord, incremental);
        setFlag(c.levelFlags, kLevelDepthIncremental, incremental);
    } else if (incremental ? r : (c.levelFlags & kLevelDepthIncremental) != 0) {
        c.bottomLevel = c.rLevel + c.depthWord;
    }
    c.shownBottomLevel = c.bottomLevel;
}

void moveDrill(txpos& t, const CycDrillLevels& axis, double level, int motionType, bool incremental)
{
    axis.to(t, level);
    cycPutMove(t, motionType, kLineKindCycle1, incremental);
}

// A feed of the drilling; the one that makes the hole is recorded as such.
void feedDrill(txpos& t, const CycDrillLevels& axis, double level, bool makesHole, bool incremental)
{
    if (!makesHole) {
        moveDrill(t, axis, level, kMotionTypeCutting, incremental);
        return;
    }
    axis.to(t, level);
    cycPutHoleFeed(t, incremental);
}

// The drilling from the R level; gives the level it ends at.
double drill(const HoleCycleSpec& spec, txpos& t, const CycDrillLevels& axis)
{
    HoleCycleState& c = ncHoleCycleState();
    double end = c.bottomLevel;
    if (spec.specialCycle == kSpecialMultiBoring) {
        // the last feed of the stages makes the hole
        const bool kj = (c.tosnucLevelFlags & kLevelsKJ) != 0;
        const bool qBottom = kj && (c.tosnucLevelFlags & kLevelsQBottom) != 0;
        end = c.iLevel;
        feedDrill(t, axis, c.iLevel, !kj, spec.incremental);
        if (kj) {
            moveDrill(t, axis, c.kLevel, kMotionTypeRapid, spec.incremental);
            feedDrill(t, axis, c.jLevel, !qBottom, spec.incremental);
            end = c.jLevel;
            if (qBottom) {
                moveDrill(t, axis, c.lastQ, kMotionTypeRapid, spec.incremental);
                feedDrill(t, axis, c.bottomLevel, true, spec.incremental);
                end = c.bottomLevel;
            }
        }
    } else {
        if (spec.specialCycle == kSpecialTwoStage)
            moveDrill(t, axis, c.kLevel, kMotionTypeCutting, spec.incremental);
        feedDrill(t, axis, c.bottomLevel, true, spec.incremental);
    }
    c.travelledDepth = std::fabs(end - c.rLevel);
    if (spec.specialCycle == kSpecialBackBoring) {
        end = c.bottomLevel >= c.rLevel ? c.bottomLevel + c.lastQ : c.bottomLevel - c.lastQ;
        moveDrill(t, axis, end, kMotionTypeCutting, spec.incremental);
    }
    return end;
}

// The return from the end of the drilling; gives the level the hole ends at.
double tosnucReturn(const HoleCycleSpec& spec, txpos t, const CycDrillLevels& axis)
{
    HoleCycleState& c = ncHoleCycleState();
    const double off = axis.offset();
    if (c.cycReturnMode & kReturnToReturnPoint) {
        double level = 0.0;
        if (!cycReturnPoint(kLocationNoReturnPoint, &level))
            level = c.rLevel - off; // without a return point the tool goes back to the R level
        moveDrill(t, axis, level + off, spec.retractType, spec.incremental);
        return level;
    }
    if (c.cycReturnMode & kReturnToMachineZero) {
        const double level = axis.parallel() ? cycParallelMachineZeroLevel(axis.parallelAxis())
                                             : cycMachineZeroLevel(axis.drill());
        moveDrill(t, axis, level + off, kMotionTypeRapid, spec.incremental);
        return level;
    }
    axis.to(t, c.rLevel);
    cycPutReturnMove(t, axis.drill(), posAt(t, axis.drill()), spec.retractType, spec.incremental);
    double level = c.rLevel - off;
    if (c.cycReturnMode & kReturnToSecondLevel)
        level = c.cycReturnHeight;
    else if ((c.cycReturnMode & kReturnToInitial) || spec.initialOption)
        level = c.cycleInitialLevel - off;
    else
        return level;
    axis.to(t, level + off);
    cycPutReturnRapid(t, spec.incremental);
    return level;
}

// Steps of q needed to cover a distance (none for a distance within the tolerance).
double stepsToCover(double q, double distance)
{
    if (distance <= kZeroTolerance)
        return 0.0;
    return std::ceil((distance - kZeroTolerance) / q);
}

// The two-stage pecks: the first stage's pecks come back out by N0302 each, the second
// stage's go back to R and down again.
void cycAccountTosnucTwoStagePecks()
{
    const HoleCycleState& c = ncHoleCycleState();
    const NcParameterStore& p = mchDef().params;
    const double q = std::fabs(c.lastQ);
    const double a = std::fabs(c.kLevel - c.rLevel), b = std::fabs(c.shownBottomLevel - c.kLevel);
    const double pecksA = stepsToCover(q, a) - 1.0, s = stepsToCover(q, b);
    if (pecksA > kMaxAccountedPecks || s > kMaxAccountedPecks)
        return;
    // sum over i < s of 2 (i q + A) - N0301
    cycAccountLength(kMotionTypeRapid, q * s * (s - 1.0) + 2.0 * a * s - s * p.reals[0]);
    if (pecksA > 0.0)
        cycAccountLength(kMotionTypeCutting, 2.0 * pecksA * p.reals[1]);
}

// Pecks that shrink by k each, never below the last positive one.
void cycAccountTosnucDecreasingPecks()
{
    const HoleCycleState& c = ncHoleCycleState();
    const double n0301 = mchDef().params.reals[0];
    const double q = std::fabs(c.lastQ), k = std::fabs(c.kLevel);
    const double depth = std::fabs(c.shownBottomLevel - c.rLevel);
    double last = k > kZeroTolerance ? std::ceil(q / k) - 1.0 : 0.0; // the last positive peck
    const double disc = (2.0 * q + k) * (2.0 * q + k) - 8.0 * k * depth;
    if (k > kZeroTolerance && disc <= 0.0)
        last = std::fmin(last, std::trunc((2.0 * q + k) / (2.0 * k)) - 1.0);
    double sum = 0.0, rapid = 0.0;
    long pecks = 0;
    for (double j = 0.0; std::fabs(depth - sum) > kZeroTolerance && depth > sum; j += 1.0) {
        if (++pecks > static_cast<long>(kMaxAccountedPecks))
            return;
        if (pecks > 1)
            rapid += 2.0 * sum - n0301; // back out after the previous peck
        sum += q - std::fmin(j, std::fmax(last, 0.0)) * k;
    }
    if (pecks < 2)
        return;
    cycAccountLength(kMotionTypeRapid, rapid);
    cycAccountLength(kMotionTypeCutting, static_cast<double>(pecks - 1) * n0301);
}

} // namespace

void cycAccountTosnucPecks(const HoleCycleSpec& spec)
{
    const HoleCycleState& c = ncHoleCycleState();
    if (c.lastQ <= 0.0)
        return; // no peck loop without a peck depth
    if (spec.cycle == 77)
        cycAccountTosnucTwoStagePecks();
    else if (spec.cycle == 78)
        cycAccountTosnucDecreasingPecks();
}

void cycExpandTosnucHoleCycle(const BlockWords& words, const HoleCycleSpec& spec)
{
    HoleCycleState& c = ncHoleCycleState();
    const CycleAxes axes = cycPlaneAxes();
    const CycleRepeats repeats = cycRepeats(words, axes, false);
    if (repeats.refused)
        return;
    takeQ(words, spec);
    const bool levelsBefore = ncModal().motionCode == kMoveCycle;
    const ParallelDrillAxis parallel = cycBlockDrillAxis(words, spec, axes.drill);
    const CycDrillLevels levels(words, axes.drill, parallel);
    cycCaptureInitialLevel(spec, axes, parallel);
    if (!levelsBefore && spec.specialCycle == kSpecialTwoStage)
        c.kLevel = c.cycleInitialLevel;
    tosnucLevels(words, spec, levels, cycYZDiameterWordFactor(spec.def));
    if (spec.specialCycle == kSpecialMultiBoring && c.tosnucLevelFlags == 0)
        return;
    for (long i = 0; i < repeats.count && spec.markerType != 0; ++i) {
        const txpos target = cycHoleTarget(words, axes, false, i);
        if (parallel)
            cycRefreshBesideParallelAxis(words, parallel);
        if (!cycPutRotaryPositioning(words, target, spec.positioningType))
            cycPutPositioning(target, spec.positioningType, axes, spec.incremental);
        if (repeats.memorizeOnly)
            continue;
        txpos t = target;
        mofPutLine(t, static_cast<int16_t>(spec.markerType), kLineKindCycle2, spec.incremental);
        const CycParallelMoves parallelMoves(words, static_cast<bool>(parallel));
        moveDrill(t, levels, c.rLevel, kMotionTypeRapid, spec.incremental);
        drill(spec, t, levels);
        ncModal().extraTime += spec.dwell;
        const double level = tosnucReturn(spec, t, levels);
        cycEndHole(axes, target, parallel ? posAt(ncModal().programPos, axes.drill) : level);
        cycShowCycleText();
    }
    cycShowBottomLevel();
}

long kwMcCycleMultiboring(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (!cycHasOption(def, L"tosnuc"))
        return 0;
    HoleCycleSpec s = cycSpec(words, address, def, 186, 94, kMotionTypeRapid);
    s.tosnuc = 1;
    s.specialCycle = kSpecialMultiBoring;
    cycHoleCycleOptions(words, s);
    return 0;
}
