// The hole cycles of the second dialect: a second R level reached at its own feed, a shift
// away from the wall at the bottom and back after the return (fine boring), repeats by L
// only, and returns to the return point or machine zero straight from the bottom.
#include <cmath>
#include <cwchar>

#include "core/controller_select.h"
#include "core/modal_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/nc_cycles.h"
#include "handlers/after_move_call.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/nc_handlers.h"
#include "handlers/planes.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/parser_context.h"

namespace {

constexpr long kLocationNoReturnPoint = 434;
constexpr int kCancelCycle = 80;
constexpr int32_t kWordIndexX = 56;
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};

double optionNumber(const KeywordDefinition* def, int n) { return std::wcstod(ncDefOption(def, n), nullptr); }

bool wordGiven(const BlockWords& words, wchar_t letter)
{
    const BlockWord* w = words.word(letter);
    return w && w->present == 1;
}

HoleCycleSpec seicosSpec(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int cycle, uint16_t marker,
                         uint16_t retract, bool withDwell)
{
    HoleCycleSpec s = cycSpec(words, address, def, cycle, marker, retract);
    if (withDwell)
        s.dwell = cycDwellOfWord(words, L'P');
    return s;
}

// Dwell of the peck cycles when the second option is 0, of the tapping cycles otherwise.
bool peckDwell(const KeywordDefinition* def) { return optionNumber(def, 1) == 0.0; }

void takePeckDepth(const BlockWords& words)
{
    HoleCycleState& c = ncHoleCycleState();
    if (wordGiven(words, L'Q'))
        c.seicosPeckDepth = cycWordValue(words, L'Q');
    else if (wordGiven(words, L'I') && wordGiven(words, L'J'))
        c.seicosPeckDepth = cycWordValue(words, L'I') - cycWordValue(words, L'J');
}

void takeShiftWords(const BlockWords& words, const KeywordDefinition* def)
{
    HoleCycleState& c = ncHoleCycleState();
    if (optionNumber(def, 0) == 0.0) {
        if (wordGiven(words, L'Q')) {
            c.shiftAmount = cycWordValue(words, L'Q');
            c.qShift = 1;
        }
    } else if (wordGiven(words, L'I') || wordGiven(words, L'J') || wordGiven(words, L'K')) {
        // Only the fact is stored here; shiftOf reads the amounts from the block's I, J and K when
        // the hole is made.
        c.ijkShift = 1;
    }
}

long runSeicos(const BlockWords& words, const HoleCycleSpec& spec)
{
    cycSeicosCycleOptions(words, spec);
    return 0;
}

void cycAccountSeicosPecks(const HoleCycleSpec& spec)
{
    // Pecks are not output as moves: seicosHole feeds to the bottom in one go, and the extra
    // travel is only added to the run's lengths here. It therefore runs after the expansion, which
    // sets seicosTravelledDepth.
    const HoleCycleState& c = ncHoleCycleState();
    const double d = mchDef().rates.cycle73Return;
    if (c.seicosPeckDepth == 0.0 || d == 0.0)
        return;
    const long n = cycPeckCount(c.seicosTravelledDepth, c.seicosPeckDepth);
    if (n <= 0)
        return;
    cycAccountLength(kMotionTypeCutting, static_cast<double>(n) * d);
    if (spec.cycle == 831) {
        cycAccountLength(kMotionTypeRapid, static_cast<double>(n) * d);
        return;
    }
    double rapid = 0.0;
    // Peck i returns to the R level and comes back to d above its depth, 2 i q - d in all. Three
    // pecks of 5 with d = 1 give 9 + 19 + 29 = 57 rapid, beside the 3 of feed counted above; cycle
    // 831 backs off by d alone, so its rapid length is 3 as well.
    for (long i = 1; i <= n; ++i)
        rapid += 2.0 * static_cast<double>(i) * c.seicosPeckDepth - d;
    cycAccountLength(kMotionTypeRapid, rapid);
}

// ---- the expander ----------------------------------------------------------------------

void captureInitialLevel(const HoleCycleSpec& spec, int drill, const ParallelDrillAxis& parallel)
{
    ModalState& m = ncModal();
    HoleCycleState& c = ncHoleCycleState();
    // While a cycle is in force the initial level stays that of its first block, though the tool
    // may now stand at the R level; the cancel, with marker type 0, captures nothing.
    if ((m.motionCode == kMoveCycle && !c.cancelledSinceCycle) || spec.markerType == 0)
        return;
    c.cancelledSinceCycle = false;
    // A parallel axis gives a new initial level only when the block names an additional axis;
    // otherwise the stored one stays.
    if (!parallel)
        c.cycleInitialLevel = posAt(m.programPos, drill);
    else if (ncBlockState().additionalAxisWordSeen)
        c.cycleInitialLevel = cycParallelAxisLevel(parallel);
    c.rLevelAtSetup = c.cycleInitialLevel;
    // The levels all start at the initial level, so a first block that lacks R or a depth word
    // works from there and not from an earlier cycle's levels.
    c.bottomLevel = c.rLevel = c.r2Level = c.shownBottomLevel = c.cycleInitialLevel;
    m.motionCode = kMoveCycle;
}

// The R level, the second R level (a repeated R word, or D) and the bottom.
void seicosLevels(const BlockWords& words, const HoleCycleSpec& spec, wchar_t depthLetter)
{
    HoleCycleState& c = ncHoleCycleState();
    const bool incremental = ncModal().incrementalMode == 1;
    const bool r = wordGiven(words, L'R');
    if (r) {
        c.rWord = cycWordValue(words, L'R') * cycYZDiameterWordFactor(spec.def);
        // With the initial level at 50 and a word factor of 1, incremental R-45 puts the R level
        // at 5, and depth -20 then puts the bottom at -15; absolute R5 and depth -20 give 5 and
        // -20.
        c.rLevel = incremental ? c.cycleInitialLevel + c.rWord : c.rWord;
        if (incremental)
            c.levelFlags |= kLevelRIncremental;
        else
            c.levelFlags &= static_cast<uint16_t>(~kLevelRIncremental);
    }
    const BlockWord* second = optionNumber(spec.def, 0) == 0.0 ? words.word(L'R')->next : words.word(L'D');
    if (second && second->present == 1) {
        c.r2Word = second == words.word(L'D') ? cycWordValue(words, L'D') : ncScaledValue(*second);
        // The second R level is a distance from the first in both modes, so a later R word alone
        // moves both levels together.
        c.r2Level = c.rLevel + c.r2Word;
        c.r2Set = true;
    } else if (r) {
        c.r2Level = c.rLevel + c.r2Word;
    }
    if (wordGiven(words, depthLetter)) {
        c.depthWord = cycWordValue(words, depthLetter);
        c.bottomLevel = incremental ? c.rLevel + c.depthWord : c.depthWord;
        if (incremental)
            c.levelFlags |= kLevelDepthIncremental;
        else
            c.levelFlags &= static_cast<uint16_t>(~kLevelDepthIncremental);
    } else if (incremental ? r : (c.levelFlags & kLevelDepthIncremental) != 0) {
        // The kept depth is measured again from the new R level: depth -20 with R going from 5 to
        // 2 moves the bottom from -15 to -18.
        c.bottomLevel = c.rLevel + c.depthWord;
    } else {
        c.bottomLevel = c.shownBottomLevel;
    }
    c.shownBottomLevel = c.bottomLevel;
    if (wordGiven(words, L'E'))
        c.eFeed = cycWordValue(words, L'E');
}

// The shift of the boring bar away from the wall at the bottom, in plane order (a, b).
void shiftOf(const BlockWords& words, double* da, double* db)
{
    const HoleCycleState& c = ncHoleCycleState();
    *da = *db = 0.0;
    if (c.qShift) {
        *da = c.shiftAmount;
        return;
    }
    if (!c.ijkShift)
        return;
    // A letter missing from this block counts 0, so I2 alone under the default case shifts 2 along
    // the first axis and nothing along the second.
    const auto value = [&words](wchar_t letter) { return wordGiven(words, letter) ? cycWordValue(words, letter) : 0.0; };
    switch (ncModal().planeCode) {
    case kPlaneZX: *da = value(L'K'), *db = value(L'I'); break;
    case kPlaneYZ: *da = value(L'J'), *db = value(L'K'); break;
    default: *da = value(L'I'), *db = value(L'J'); break;
    }
}

void feedToSecondRLevel(txpos target, const CycDrillLevels& levels)
{
    HoleCycleState& c = ncHoleCycleState();
    ModalState& m = ncModal();
    // Both feed values are saved since the E feed holds for this single move; target is a copy, so
    // the caller's point is left at the R level.
    const double keptFeed = m.feedModal, keptPerRev = m.feedPerRev;
    if (c.eFeed != 0.0)
        ncSetFeedValue(c.eFeed);
    levels.to(target, c.r2Level);
    cycPutMove(target, kMotionTypeCutting, kLineKindCycle1);
    m.feedModal = keptFeed;
    m.feedPerRev = keptPerRev;
    // The restored feed is also put out as a change, so that the cut to the bottom that follows
    // runs at it and not at E.
    mofPutFeedChange(keptFeed);
}

// The return straight from the bottom; gives the level reached.
double seicosReturn(const HoleCycleSpec& spec, txpos target, const CycDrillLevels& levels)
{
    HoleCycleState& c = ncHoleCycleState();
    const int drill = levels.drill();
    // The modes are tested in order: return point, machine zero, then the R level. The first two
    // leave the bottom in one move, and the level reached is handed back for the move that undoes
    // the shift.
    if (c.cycReturnMode & kReturnToReturnPoint) {
        double level = 0.0;
        if (!cycReturnPoint(kLocationNoReturnPoint, &level))
            level = c.rLevel; // without a return point the tool goes back to the R level
        levels.to(target, level);
        cycPutMove(target, spec.retractType, kLineKindCycle1);
        return level;
    }
    if (c.cycReturnMode & kReturnToMachineZero) {
        const double level =
            levels.parallel() ? cycParallelMachineZeroLevel(levels.parallelAxis()) : cycMachineZeroLevel(drill);
        levels.to(target, level);
        cycPutMove(target, kMotionTypeRapid, kLineKindCycle1);
        return level;
    }
    levels.to(target, c.rLevel);
    cycPutReturnMove(target, drill, posAt(target, drill), kMotionTypeRapid);
    if (c.cycReturnMode & kReturnToInitial) {
        levels.to(target, c.cycleInitialLevel);
        cycPutReturnRapid(target);
        return c.cycleInitialLevel;
    }
    return c.rLevel;
}

void seicosHole(const BlockWords& words, const HoleCycleSpec& spec, const CycleAxes& axes,
                const CycDrillLevels& levels, const txpos& hole)
{
    HoleCycleState& c = ncHoleCycleState();
    txpos t = hole;
    mofPutLine(t, static_cast<int16_t>(spec.markerType), kLineKindCycle2);
    const CycParallelMoves parallelMoves(words, levels.parallel());
    levels.to(t, c.rLevel);
    cycPutMove(t, kMotionTypeRapid, kLineKindCycle1);
    if (c.r2Set)
        feedToSecondRLevel(t, levels);
    levels.to(t, c.bottomLevel);
    // Measured from the first R level even when a second is in use: R level 5 and bottom -20 give
    // 25 for the peck count.
    c.seicosTravelledDepth = std::fabs(c.bottomLevel - c.rLevel);
    cycPutHoleFeed(t);
    double da = 0.0, db = 0.0;
    shiftOf(words, &da, &db);
    // The flags count as well as the amounts, so a shift of 0 still puts out both side moves.
    const bool shifted = da != 0.0 || db != 0.0 || c.qShift || c.ijkShift;
    if (shifted) {
        posAt(t, axes.a) += da;
        posAt(t, axes.b) += db;
        cycPutMove(t, kMotionTypeRapid, kLineKindCycle1);
    }
    ncModal().extraTime += spec.dwell;
    // seicosReturn moves a copy, so t still holds the bottom depth; the level it gives back must
    // go into t, or the shift back would plunge to the bottom again.
    const double level = seicosReturn(spec, t, levels);
    if (shifted) {
        posAt(t, axes.a) = posAt(hole, axes.a);
        posAt(t, axes.b) = posAt(hole, axes.b);
        if (!levels.parallel()) // a parallel axis stays where the return left it
            posAt(t, axes.drill) = level;
        cycPutMove(t, kMotionTypeRapid, kLineKindCycle1);
    }
}

// The level a hole ends at; a memorize-only block in modes 4 and 8 stays where it is.
double finalLevel(bool memorizeOnly, int drill)
{
    const HoleCycleState& c = ncHoleCycleState();
    if (c.cycReturnMode & kReturnToInitial)
        return c.cycleInitialLevel;
    if (c.cycReturnMode & (kReturnToReturnPoint | kReturnToMachineZero))
        return posAt(ncModal().programPos, drill);
    // A memorize-only block made no return, so the tool has not reached the R level and its
    // position is kept.
    return memorizeOnly ? posAt(ncModal().programPos, drill) : c.rLevel;
}

} // namespace

void cycExpandSeicosHoleCycle(const BlockWords& words, const HoleCycleSpec& spec)
{
    HoleCycleState& c = ncHoleCycleState();
    const CycleAxes axes = cycPlaneAxes();
    long count = 1;
    bool memorizeOnly = false;
    if (wordGiven(words, L'L')) {
        const double l = cycWrittenCount(words, L'L');
        // The count is checked before the levels are touched, so a rejected block leaves them as
        // they were.
        if (l > static_cast<double>(kMaxCycleRepeats)) {
            cycReportBlock(kMsgBadWordValue, 0);
            return;
        }
        // L0 still runs the loop once, which positions the tool without a hole. L2.7 makes two
        // holes; a negative L makes none.
        memorizeOnly = l == 0.0;
        count = memorizeOnly ? 1 : std::max(0L, static_cast<long>(std::trunc(l)));
    }
    const bool planeWords = wordGiven(words, kAxisLetters[axes.a]) || wordGiven(words, kAxisLetters[axes.b]);
    // Here the count is 0, unlike L0: the block stores its levels and does not even position.
    if (!planeWords && (mchDef().keywords.memorizeMode & 4))
        count = 0, memorizeOnly = true;
    if (c.ncCannedCycleMode == kMemorizeRequested)
        count = 0, memorizeOnly = true, c.ncCannedCycleMode = 0;
    const ParallelDrillAxis parallel = cycBlockDrillAxis(words, spec, axes.drill);
    // The capture must come first: incremental R words are measured from the initial level, and a
    // fresh capture would overwrite the levels seicosLevels sets.
    captureInitialLevel(spec, axes.drill, parallel);
    seicosLevels(words, spec, parallel ? parallel.letter : kAxisLetters[axes.drill]);
    const CycDrillLevels levels(words, axes.drill, parallel);
    const bool incremental = ncModal().incrementalMode == 1;
    for (long i = 0; i < count && spec.markerType != 0; ++i) {
        // Each repeat starts from the program position the last one set, so incremental X10 L3
        // from 0 drills at 10, 20 and 30, while absolute words repeat the same place.
        txpos hole = ncModal().programPos;
        for (int axis : {axes.a, axes.b}) {
            const wchar_t letter = kAxisLetters[axis];
            if (wordGiven(words, letter))
                posAt(hole, axis) = (incremental ? posAt(hole, axis) : 0.0) + cycWordValue(words, letter);
        }
        if (!cycPutRotaryPositioning(words, hole, spec.positioningType))
            cycPutPositioning(hole, spec.positioningType, axes);
        if (!memorizeOnly)
            seicosHole(words, spec, axes, levels, hole);
        txpos end = hole;
        posAt(end, axes.drill) = parallel ? posAt(ncModal().programPos, axes.drill) : finalLevel(memorizeOnly, axes.drill);
        ncSetPositionFromProgram(end.x, end.y, end.z);
        cycShowCycleText();
    }
    cycShowBottomLevel();
}

void cycSeicosCycleOptions(const BlockWords& words, HoleCycleSpec spec)
{
    // Conversion comes before everything here that reads the words, and it also happens in the
    // scan runs that return below.
    if (ncModal().axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 0);
    if (ncInInitialModal() || ncInPreScan())
        return;
    cycSetCycleText(spec.cycle, spec.address, spec.def);
    const bool feedPositioning = cycHasOption(spec.def, L"bygroup1") && cycModalMotionIsG1();
    spec.positioningType = feedPositioning ? kMotionTypeCutting : kMotionTypeRapid;
    // A block with none of these words only renews the cycle text; it drills nothing and is not
    // consumed here.
    if (!cycAnyWordOf(words, L"XYZRABC") && !ncBlockState().additionalAxisWordSeen)
        return;
    cycAddOptionTime(spec.def);
    cycExpandSeicosHoleCycle(words, spec);
    ncBlockConsumed() = 1;
    ncCallAfterMove();
    cycAccountSeicosPecks(spec);
}

long kwMcCycle80Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    HoleCycleState& c = ncHoleCycleState();
    const bool controllerTook = cncQueryCycleOverride() != 0;
    c.drillingAxis = kWordIndexX + cycPlaneAxes().drill;
    c.seicosPeckDepth = 0.0;
    if (!controllerTook) {
        cycSeicosCycleOptions(words, seicosSpec(words, address, def, kCancelCycle, 0, 0, false));
        // cycSeicosCycleOptions may have consumed the block; giving it back lets the position
        // words of the cancel block be run as an ordinary move. R alone does not count, as it
        // names no position.
        if (cycAnyWordOf(words, L"XYZABC"))
            ncBlockConsumed() = 0;
    }
    // The reset follows the expansion because seicosLevels may just have stored words of the
    // cancel block; it also runs when the controller took the cycle.
    c.levelFlags = 0;
    c.rWord = c.r2Word = c.depthWord = c.shiftAmount = 0.0;
    c.qShift = c.ijkShift = 0;
    c.eFeed = 0.0;
    c.r2Level = 0.0;
    c.r2Set = false;
    c.rLevelAtSetup = c.bottomLevel = 0.0;
    cycShowCycleText();
    return 0;
}

long kwMcCycle81Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    // The number after the cycle is the marker type put out at the hole, and the move type is the
    // one seicosReturn uses towards the return point.
    return runSeicos(words, seicosSpec(words, address, def, 81, 29, kMotionTypeRapid, false));
}

long kwMcCycle82Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runSeicos(words, seicosSpec(words, address, def, 82, 30, kMotionTypeRapid, true));
}

long kwMcCycle83Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    // Taken before the expansion so that the accounting at its end sees this block's depth. The
    // guard above is needed because this writes cycle state before cycSeicosCycleOptions makes its
    // own scan test.
    takePeckDepth(words);
    return runSeicos(words, seicosSpec(words, address, def, 83, 31, kMotionTypeCutting, peckDwell(def)));
}

long kwMcCycle831Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    takePeckDepth(words);
    return runSeicos(words, seicosSpec(words, address, def, 831, 67, kMotionTypeCutting, peckDwell(def)));
}

long kwMcCycle84Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    // Tapping reads the second option the other way round from pecking: P gives a dwell when the
    // option is not 0.
    return runSeicos(words, seicosSpec(words, address, def, 84, 32, kMotionTypeCutting, !peckDwell(def)));
}

long kwMcCycle841Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runSeicos(words, seicosSpec(words, address, def, 841, 68, kMotionTypeCutting, !peckDwell(def)));
}

// The tapping feed comes from E (a pitch in feed per revolution) or F, per minute at the
// spindle speed; the feed in force before the block comes back after it.
long kwMcCycle842Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    ModalState& m = ncModal();
    const double keptFeed = m.feedModal, keptPerRev = m.feedPerRev;
    const bool perRevolution = (m.feedPerRevMode & 1) != 0;
    bool given = false;
    double feed = 0.0;
    // E counts only in feed per revolution and when it is not 0, which could not be divided by;
    // otherwise F is tried.
    if (wordGiven(words, L'E') && perRevolution && cycWordValue(words, L'E') != 0.0) {
        feed = 1.0 / cycWordValue(words, L'E');
        given = true;
    } else if (wordGiven(words, L'F')) {
        feed = words.word(L'F')->value;
        given = true;
    }
    // F1.5 at spindle speed 500 becomes 750 per minute, and stays 1.5 in feed per revolution. With
    // no spindle speed the feed in force is left alone.
    if (given && m.spindleSpeedModal != 0.0)
        ncSetFeedValue(perRevolution ? feed : feed * m.spindleSpeedModal);
    cycSeicosCycleOptions(words, seicosSpec(words, address, def, 842, 69, kMotionTypeCutting, !peckDwell(def)));
    m.feedModal = keptFeed;
    m.feedPerRev = keptPerRev;
    mofPutFeedChange(keptFeed);
    return 0;
}

long kwMcCycle843Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runSeicos(words, seicosSpec(words, address, def, 843, 70, kMotionTypeCutting, !peckDwell(def)));
}

long kwMcCycle85Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runSeicos(words, seicosSpec(words, address, def, 85, 33, kMotionTypeCutting, false));
}

long kwMcCycle86Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runSeicos(words, seicosSpec(words, address, def, 86, 34, kMotionTypeRapid, false));
}

long kwMcCycle87Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    // The flags must be set before the hole is made, as shiftOf reads them there; they last until
    // the cancel.
    takeShiftWords(words, def);
    return runSeicos(words, seicosSpec(words, address, def, 87, 35, kMotionTypeRapid, true));
}

long kwMcCycle861Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    if (ncInPreScan())
        return 0; // the look-ahead leaves the cycle state to the run
    takeShiftWords(words, def);
    return runSeicos(words, seicosSpec(words, address, def, 861, 71, kMotionTypeRapid, true));
}

long kwMcCycle88Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return runSeicos(words, seicosSpec(words, address, def, 88, 36, kMotionTypeRapid, true));
}

long kwMcCycle89Seicos(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    // Differs from cycle 85 in its marker type and in reading P for a dwell at the bottom.
    return runSeicos(words, seicosSpec(words, address, def, 89, 37, kMotionTypeCutting, true));
}
