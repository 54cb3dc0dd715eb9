// The hole-cycle expander: one cycle block becomes, per hole, a positioning, a zero-length
// marker naming the cycle, the approach to the R level, one feed to the bottom, the dwell
// and the return the return mode asks for. Nothing here depends on the cycle number: the
// spec's marker, retract, positioning and dwell make the difference. Pecks are not drawn;
// the set-up accounts them afterwards.
#include <cmath>

#include "core/modal_state.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "core/work_offset_state.h"
#include "cycles/hole_cycles.h"
#include "handlers/axis_limit_move.h"
#include "handlers/axis_paths.h"
#include "handlers/handler_support.h"
#include "handlers/motion_generator.h"
#include "handlers/pos_math.h"
#include "handlers/position_transforms.h"
#include "handlers/reference_returns.h"
#include "mchdef/mch_definition.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/word_spending.h"

namespace {

constexpr long kLocationNoReturnPoint = 433;
constexpr double kBeyondStroke = 100000.0;
constexpr wchar_t kAxisLetters[3] = {L'X', L'Y', L'Z'};
constexpr wchar_t kRotaryLetters[3] = {L'A', L'B', L'C'};
constexpr int32_t kAxisCodeOfIndex[3] = {kRefX, kRefY, kRefZ};
constexpr int kReferenceSetFirst = 101;

// The axes of this block: the turning face or side, else the active plane.
CycleAxes blockAxes(const HoleCycleSpec& spec)
{
    HoleCycleState& c = ncHoleCycleState();
    if (!(spec.turning & kTurningDrill))
        return cycPlaneAxes();
    const bool side = (spec.turning & kTurningSide) || c.drillingDirection == 2;
    c.drillingAxis = side ? 56 : 58;
    return side ? CycleAxes{0, 1, 2} : CycleAxes{2, 0, 1};
}

// The factor of the R word: a definition may have R written as a diameter when the cycle
// drills along X (side drilling, or the YZ plane); the word itself stays as written.
double rWordFactor(const HoleCycleSpec& spec, const CycleAxes& axes)
{
    if (!(spec.turning & kTurningDrill))
        return cycYZDiameterWordFactor(spec.def);
    return axes.drill == 0 && cycHasOption(spec.def, L"dia_r_g19") ? 0.5 : 1.0;
}

// Set while a move of a parallel drilling axis is put: on a path with a tool-rotating axis
// the move goes as a multi-axis record that carries that axis's value, not turned.
bool g_parallelMoveRotary = false;
double g_parallelMoveRotaryValue = 0.0;

// A line record of a move put in the given mode (the header's incremental flag).
void putLine(const txpos& end, int16_t motionType, int lineKind, bool incremental)
{
    if (g_parallelMoveRotary) {
        MultiAxisRecordValues values{};
        values[0] = end.x, values[1] = end.y, values[2] = end.z;
        values[6] = motionType == kMotionTypeRapid ? kMotionTagRapid : kMotionTagCutting;
        values[10] = ncModal().lengthCompMode;
        values[20] = g_parallelMoveRotaryValue;
        mofPutMultiAxisMove(values, motionType, lineKind, incremental);
        return;
    }
    const double values[3] = {end.x, end.y, end.z};
    mofPutRecord(MotionRecordKind::Line, values, motionType, lineKind, incremental);
}

} // namespace

CycleRepeats cycRepeats(const BlockWords& words, const CycleAxes& axes, bool byK)
{
    CycleRepeats r;
    const int memorize = mchDef().keywords.memorizeMode;
    double count = 1.0;
    if (words.present(L'L')) {
        const double l = cycWrittenCount(words, L'L');
        if (l == 0.0)
            r.memorizeOnly = memorize & 1;
        else
            count = std::trunc(l);
    } else if (byK && words.present(L'K')) {
        const double k = cycWrittenCount(words, L'K');
        if (k > 0.0)
            count = std::trunc(k);
        else
            r.memorizeOnly = memorize & 2;
    }
    if (count > static_cast<double>(kMaxCycleRepeats)) {
        cycReportBlock(kMsgBadWordValue, 0);
        r.refused = true;
        return r;
    }
    r.count = count < 0.0 ? 0 : static_cast<long>(count);
    const bool planeWords = words.present(kAxisLetters[axes.a]) || words.present(kAxisLetters[axes.b]);
    if (!planeWords && (memorize & 4)) {
        r.memorizeOnly = true;
        r.count = 0;
    }
    HoleCycleState& c = ncHoleCycleState();
    if (c.ncCannedCycleMode == kMemorizeRequested) {
        r.memorizeOnly = true;
        c.ncCannedCycleMode = 0;
    } else if (!planeWords && mchDef().keywords.cycleDoMode == 2) {
        r.count = 0;
    }
    return r;
}

void cycCaptureInitialLevel(const HoleCycleSpec& spec, const CycleAxes& axes, const ParallelDrillAxis& parallel)
{
    ModalState& m = ncModal();
    HoleCycleState& c = ncHoleCycleState();
    if ((m.motionCode == kMoveCycle && !c.cancelledSinceCycle) || spec.markerType == 0)
        return;
    c.cancelledSinceCycle = false;
    if (!parallel)
        c.cycleInitialLevel = posAt(cycOffsets(), axes.drill) + posAt(m.programPos, axes.drill);
    else if (ncBlockState().additionalAxisWordSeen)
        c.cycleInitialLevel = cycParallelAxisLevel(parallel);
    c.rLevel = c.rLevelAtSetup = c.bottomLevel = c.shownBottomLevel = c.cycleInitialLevel;
    m.motionCode = kMoveCycle;
}

namespace {

void setBottom(double bottom)
{
    HoleCycleState& c = ncHoleCycleState();
    c.bottomLevel = c.shownBottomLevel = bottom;
}

// The word that gives the bottom and the offset its levels carry: the plane normal's with
// the compensation offset, or the parallel axis's own word without one.
struct DepthWord {
    wchar_t letter;
    double offset;
};

DepthWord depthWordOf(const CycleAxes& axes, const ParallelDrillAxis& parallel)
{
    if (parallel)
        return {parallel.letter, 0.0};
    return {kAxisLetters[axes.drill], posAt(cycOffsets(), axes.drill)};
}

void turningLevels(const BlockWords& words, const CycleAxes& axes, const DepthWord& drillWord, double rFactor)
{
    HoleCycleState& c = ncHoleCycleState();
    const double offset = drillWord.offset;
    if (words.present(L'R')) {
        c.rWord = std::fabs(cycWordValue(words, L'R') * rFactor);
        c.rLevel = c.drillingDirection == 1 ? c.cycleInitialLevel + c.rWord : c.cycleInitialLevel - c.rWord;
        c.rLevelAtSetup = c.rLevel;
    }
    const wchar_t depthLetter = axes.drill == 2 ? L'W' : L'U';
    if (words.present(depthLetter)) {
        c.depthWord = cycWordValue(words, depthLetter);
        setBottom(c.rLevel + c.depthWord);
    } else if (words.present(drillWord.letter)) {
        c.depthWord = cycWordValue(words, drillWord.letter);
        setBottom(c.depthWord + offset);
    }
}

void millingLevels(const BlockWords& words, const DepthWord& drillWord, double rFactor)
{
    HoleCycleState& c = ncHoleCycleState();
    const double offset = drillWord.offset;
    const bool r = words.present(L'R');
    const bool depth = words.present(drillWord.letter);
    if (ncWordsIncremental(words)) {
        if (r) {
            c.levelFlags |= kLevelRIncremental;
            c.rWord = cycWordValue(words, L'R') * rFactor;
            c.rLevel = c.rLevelAtSetup = c.cycleInitialLevel + c.rWord;
        }
        if (depth) {
            c.levelFlags |= kLevelDepthIncremental;
            c.depthWord = cycWordValue(words, drillWord.letter);
            setBottom(c.rLevel + c.depthWord);
        } else if (r) {
            setBottom(c.rLevel + c.depthWord);
        }
        return;
    }
    if (r) {
        c.levelFlags &= static_cast<uint16_t>(~kLevelRIncremental);
        c.rWord = cycWordValue(words, L'R') * rFactor;
        c.rLevel = c.rLevelAtSetup = offset + c.rWord;
    }
    if (depth) {
        c.levelFlags &= static_cast<uint16_t>(~kLevelDepthIncremental);
        c.depthWord = cycWordValue(words, drillWord.letter);
        setBottom(c.depthWord + offset);
    } else if (c.levelFlags & kLevelDepthIncremental) {
        setBottom(c.rLevel + c.depthWord);
    }
}

// One plane coordinate of hole i: the word (added in incremental mode), a step of the
// repeat word U, V or W per hole on a turning machine, or where the tool is.
double holeCoordinate(const BlockWords& words, int axis, bool turning, long i)
{
    const double here = posAt(ncModal().programPos, axis);
    const wchar_t letter = kAxisLetters[axis];
    const wchar_t stepLetter = axis == 0 ? L'U' : axis == 1 ? L'V' : L'W';
    const bool word = words.present(letter), step = words.present(stepLetter);
    const double stepped = here + static_cast<double>(i) * cycWordValue(words, stepLetter);
    if (!turning && ncWordsIncremental(words))
        return word ? here + cycWordValue(words, letter) : here;
    if (!turning && ncTurningMachine())
        return word && step ? stepped : word ? cycWordValue(words, letter) : here;
    if (word)
        return cycWordValue(words, letter);
    return turning && step ? stepped : here;
}

} // namespace

txpos cycHoleTarget(const BlockWords& words, const CycleAxes& axes, bool turning, long i)
{
    const txpos off = cycOffsets();
    txpos target = ncModal().programPos + off;
    posAt(target, axes.a) = holeCoordinate(words, axes.a, turning, i) + posAt(off, axes.a);
    posAt(target, axes.b) = holeCoordinate(words, axes.b, turning, i) + posAt(off, axes.b);
    return target;
}

void cycEndHole(const CycleAxes& axes, const txpos& target, double level)
{
    txpos program = ncModal().programPos;
    posAt(program, axes.a) = posAt(target, axes.a) - posAt(cycOffsets(), axes.a);
    posAt(program, axes.b) = posAt(target, axes.b) - posAt(cycOffsets(), axes.b);
    posAt(program, axes.drill) = level;
    ncSetPositionFromProgram(program.x, program.y, program.z);
}

bool cycPutRotaryPositioning(const BlockWords& words, const txpos& target, int motionType)
{
    bool any = false;
    for (wchar_t letter : kRotaryLetters)
        any = any || words.present(letter);
    if (!any)
        return false;
    ModalState& m = ncModal();
    const bool incremental = ncWordsIncremental(words);
    MultiAxisRecordValues values{};
    values[0] = target.x, values[1] = target.y, values[2] = target.z;
    // as the motion generator's multi-axis moves: the turns the path's kinematics makes of
    // the words, so that a repeated absolute word turns once and an incremental one each hole
    ncRotaryTurns(words, values.data());
    for (int i = 0; i < 3; ++i) {
        double& rotary = posAt(m.programRotary, i);
        if (words.present(kRotaryLetters[i]))
            rotary = incremental ? rotary + words.word(kRotaryLetters[i])->value : words.word(kRotaryLetters[i])->value;
    }
    values[6] = motionType == kMotionTypeRapid ? kMotionTagRapid : kMotionTagCutting;
    values[10] = m.lengthCompMode;
    mofPutMultiAxisMove(values, static_cast<int16_t>(motionType), kLineKindCycle1, incremental);
    const txpos program = target - cycOffsets();
    ncSetPositionFromProgram(program.x, program.y, program.z);
    return true;
}

namespace {

// The rapids to level, split where the move to `evaluated` crosses a stroke limit (a level
// beyond every stroke stops the tool at the limit).
double cycPutStrokeLimitedRapids(txpos& target, int drill, double level, double evaluated, bool incremental)
{
    const txpos off = cycOffsets();
    CAxisLimitMove* checker = axisLimitChecker().get();
    if (!checker) {
        posAt(target, drill) = level + posAt(off, drill);
        cycPutMove(target, kMotionTypeRapid, kLineKindCycle1, incremental);
        return level;
    }
    const ModalState& m = ncModal();
    MoveWord along[3]; // the drill axis alone, to the absolute level
    along[drill] = {true, evaluated};
    checker->CheckMoveTo(along, false, 1);
    std::vector<AxisPositionRecord> pieces;
    checker->GetSplitPositions(pieces);
    for (int i = 0; i < 3; ++i) // the hole's position words are spent
        if (i != drill)
            ncSpendWord(kAxisLetters[i]);
    double reached = posAt(m.programPos, drill);
    for (const AxisPositionRecord& piece : pieces) {
        reached = piece[static_cast<size_t>(drill)];
        posAt(target, drill) = reached + posAt(off, drill);
        cycPutMove(target, kMotionTypeRapid, kLineKindCycle1, incremental);
    }
    if (pieces.empty()) {
        reached = level;
        posAt(target, drill) = level + posAt(off, drill);
        cycPutMove(target, kMotionTypeRapid, kLineKindCycle1, incremental);
    }
    return reached;
}

// A rapid to level, split where it would cross a stroke limit; a parallel axis goes there
// in one move, the stroke check watching X, Y and Z only.
double rapidToLevel(const CycDrillLevels& levels, txpos& target, double level, double evaluated, bool incremental)
{
    if (!levels.parallel())
        return cycPutStrokeLimitedRapids(target, levels.drill(), level, evaluated, incremental);
    levels.to(target, level);
    cycPutMove(target, kMotionTypeRapid, kLineKindCycle1, incremental);
    return level;
}

// The return from the bottom; gives the level the hole ends at (a parallel axis's level
// stays with that axis: the plane normal keeps its program position).
double putReturn(const HoleCycleSpec& spec, const CycDrillLevels& levels, txpos target)
{
    HoleCycleState& c = ncHoleCycleState();
    const uint16_t mode = c.cycReturnMode;
    const int drill = levels.drill();
    const double off = levels.offset();
    const double kept = posAt(ncModal().programPos, drill);
    const auto ended = [&](double level) { return levels.parallel() ? kept : level; };
    const auto retract = [&](double level, int type, bool asReturn) {
        levels.to(target, level);
        if (asReturn)
            cycPutReturnMove(target, drill, posAt(target, drill), type, spec.incremental);
        else
            cycPutMove(target, type, kLineKindCycle1, spec.incremental);
    };
    if (mode & kReturnToReturnPoint) {
        retract(c.rLevel, spec.retractType, false);
        double level = 0.0;
        if (!cycReturnPoint(kLocationNoReturnPoint, &level))
            return ended(c.rLevel - off); // without a return point the tool stays at the R level
        return ended(rapidToLevel(levels, target, level, level, spec.incremental));
    }
    if (mode & kReturnToMachineZero) {
        retract(c.rLevel, spec.retractType, false);
        if (levels.parallel())
            return ended(rapidToLevel(levels, target, cycParallelMachineZeroLevel(levels.parallelAxis()), 0.0,
                                      spec.incremental));
        const double beyond = kBeyondStroke + posAt(ncModal().programPos, drill);
        return rapidToLevel(levels, target, cycMachineZeroLevel(drill), beyond, spec.incremental);
    }
    if (mode & kReturnToSecondLevel) {
        retract(c.rLevel, spec.retractType, true);
        levels.to(target, c.cycReturnHeight + off);
        cycPutReturnRapid(target, spec.incremental);
        return ended(c.cycReturnHeight);
    }
    if (!spec.backBoring)
        retract(c.rLevel, spec.retractType, true);
    if ((mode & kReturnToInitial) || spec.initialOption) {
        levels.to(target, c.cycleInitialLevel);
        cycPutReturnRapid(target, spec.incremental);
        return ended(c.cycleInitialLevel - off);
    }
    return ended(c.rLevel - off);
}

// One hole: positioning, marker, approach, feed, dwell, return.
void drillHole(const HoleCycleSpec& spec, const CycDrillLevels& levels, const CycleAxes& axes, const txpos& target)
{
    HoleCycleState& c = ncHoleCycleState();
    txpos t = target;
    putLine(t, static_cast<int16_t>(spec.markerType), kLineKindCycle2, spec.incremental);
    const CycParallelMoves parallelMoves(levels.words(), levels.parallel());
    levels.to(t, c.rLevel);
    cycPutMove(t, kMotionTypeRapid, kLineKindCycle1, spec.incremental);
    levels.to(t, c.bottomLevel);
    c.travelledDepth = std::fabs(c.bottomLevel - c.rLevel);
    cycPutHoleFeed(t, spec.incremental, levels.drill());
    ncModal().extraTime += spec.dwell;
    cycEndHole(axes, target, putReturn(spec, levels, t));
}

} // namespace

txpos cycOffsets() { return ncModal().moveShift; }

bool cycModalIncremental() { return ncModal().incrementalMode == 1; }

double cycWrittenCount(const BlockWords& words, wchar_t letter)
{
    const BlockWord& written = ncBlockWordsAsRead().at(letter);
    return written.present ? written.value : words.word(letter)->value;
}

bool cycReturnPoint(long location, double* level)
{
    const HoleCycleState& c = ncHoleCycleState();
    const ParallelDrillAxis parallel = cycParallelDrillAxis();
    const int axis = parallel ? parallel.number - 1 : ncFindPathAxis(static_cast<wchar_t>(c.drillingAxis));
    const size_t n = static_cast<size_t>(axis + 1);
    if (axis < 0 || n >= c.returnPointSet.size() || !c.returnPointSet[n]) {
        cycReportBlock(kMsgNoReturnPoint, location);
        return false;
    }
    *level = c.returnPoint[n];
    return true;
}

CycleAxes cycPlaneAxes()
{
    switch (ncModal().planeCode) {
    case kPlaneZX: return {1, 2, 0};
    case kPlaneYZ: return {0, 1, 2};
    default: return {2, 0, 1};
    }
}

void cycPutMove(const txpos& target, int motionType, int lineKind, bool incremental)
{
    ModalState& m = ncModal();
    putLine(target, static_cast<int16_t>(motionType), lineKind, incremental);
    m.moveEndPos = m.lastOutputPos = target;
    const txpos program = target - cycOffsets();
    ncSetPositionFromProgram(program.x, program.y, program.z);
}

namespace {

// A rapid in 45-degree pieces: two legs in the plane of axes a and b, the first the shorter
// travel on both axes, the second the rest of the longer one; a single move when only one
// axis travels.
void cycPutRapid45(int motionType, const CycleAxes& axes, const txpos& target, bool incremental)
{
    const txpos here = ncModal().programPos + cycOffsets();
    const double ta = std::fabs(posAt(target, axes.a) - posAt(here, axes.a));
    const double tb = std::fabs(posAt(target, axes.b) - posAt(here, axes.b));
    const bool moveA = ta > kZeroTolerance, moveB = tb > kZeroTolerance;
    const double first = moveA && moveB ? std::fmin(ta, tb) : moveA ? ta : tb;
    const double second = std::fmax(ta, tb) - (moveA && moveB ? first : 0.0);
    if (first + second <= kZeroTolerance || !(moveA && moveB)) {
        cycPutMove(target, motionType, kLineKindCycle1, incremental);
        return;
    }
    txpos leg = target;
    const double da = posAt(target, axes.a) - posAt(here, axes.a);
    const double db = posAt(target, axes.b) - posAt(here, axes.b);
    posAt(leg, axes.a) = posAt(here, axes.a) + std::copysign(first, da);
    posAt(leg, axes.b) = posAt(here, axes.b) + std::copysign(first, db);
    cycPutMove(leg, motionType, kLineKindCycle1, incremental);
    cycPutMove(target, motionType, kLineKindCycle1, incremental);
}

} // namespace

void cycPutPositioning(const txpos& target, int motionType, const CycleAxes& axes, bool incremental)
{
    if (motionType != kMotionTypeRapid || !ncModal().rapid45Mode) {
        cycPutMove(target, motionType, kLineKindCycle1, incremental);
        return;
    }
    cycPutRapid45(motionType, axes, target, incremental);
}

namespace {

// Sets a cycle mark of the moves put while it lives and clears it after.
class ScopedCycleMark {
public:
    explicit ScopedCycleMark(bool MofCycleMarks::*mark, bool on = true) : mark_(mark) { mofCycleMarks().*mark_ = on; }
    ~ScopedCycleMark() { mofCycleMarks().*mark_ = false; }
    ScopedCycleMark(const ScopedCycleMark&) = delete;
    ScopedCycleMark& operator=(const ScopedCycleMark&) = delete;

private:
    bool MofCycleMarks::*mark_;
};

// Holes are recorded in the runs a user watches, not in the passes that scan ahead.
bool recordsHoles()
{
    const int16_t kind = engRunState().runKind;
    return (runOptions().simSwitches & kSimHoleCheck) != 0 && (kind == kRunContinuous || kind == kRunSingleBlock);
}

} // namespace

// A cycle's retract feed paces its return whether the return is a rapid or a move at feed:
// the rapid rates or the modal feed stand in for the one move and come back after it.
void cycPutReturnMove(txpos target, int drillAxis, double level, int motionType, bool incremental)
{
    HoleCycleState& c = ncHoleCycleState();
    MchRates& rates = mchDef().rates;
    ModalState& m = ncModal();
    const MchRates kept = rates;
    const double keptFeed = m.feedModal;
    if (c.cycRetractFeed > kZeroTolerance) {
        if (motionType == kMotionTypeCutting)
            m.feedModal = c.cycRetractFeed;
        else
            rates.rapidXY = rates.rapidZ = c.cycRetractFeed;
    }
    posAt(target, drillAxis) = level;
    {
        const ScopedCycleMark returning(&MofCycleMarks::cycleReturn);
        cycPutMove(target, motionType, kLineKindCycle1, incremental);
    }
    rates.rapidXY = kept.rapidXY;
    rates.rapidZ = kept.rapidZ;
    m.feedModal = keptFeed;
}

void cycPutReturnRapid(const txpos& target, bool incremental)
{
    const ScopedCycleMark returning(&MofCycleMarks::cycleReturn);
    cycPutMove(target, kMotionTypeRapid, kLineKindCycle1, incremental);
}

void cycPutHoleFeed(const txpos& target, bool incremental, int drillAxis)
{
    const HoleCycleState& c = ncHoleCycleState();
    const bool record = recordsHoles();
    if (record) {
        MofCycleMarks& marks = mofCycleMarks();
        const int drill = drillAxis >= 0 ? drillAxis : cycPlaneAxes().drill;
        const double off = posAt(cycOffsets(), drill);
        marks.cycleText = c.cycleText;
        marks.rLevel = c.rLevel - off;
        marks.zLevel = posAt(target, drill) - off;
        if (cycParallelDrillAxis()) { // the parallel axis carries the tool along the normal
            const double normal = posAt(ncModal().programPos, drill);
            marks.rLevel = normal + c.rLevel;
            marks.zLevel = normal + c.bottomLevel;
        }
    }
    const ScopedCycleMark drilling(&MofCycleMarks::holeRecord, record);
    cycPutMove(target, kMotionTypeCutting, kLineKindCycle1, incremental);
}

double cycMachineZeroLevel(int drillAxis)
{
    const txpos reference = ncSetAxisReferenceValues(ncCurrentPath(), ncProcessSettings(), kReferenceSetFirst);
    const WorkOffsetState& w = ncWorkOffsets();
    const double workOffset = w.currentWorkOffsetNumber >= 0 ? posAt(w.workOffsetXYZ, drillAxis) : 0.0;
    return posAt(reference, drillAxis) - workOffset;
}

void cycShowBottomLevel()
{
    const HoleCycleState& c = ncHoleCycleState();
    NcStatusInputs& status = ncStatusInputs();
    status.cycleR = c.rLevel;
    status.cycleZ = c.shownBottomLevel;
    statTouchItem(kStatRCycle);
    statTouchItem(kStatZCycle);
}

void cycShowCycleText() { statTouchItem(kStatMoveMode); }

void cycExpandHoleCycle(const BlockWords& words, const HoleCycleSpec& spec)
{
    HoleCycleState& c = ncHoleCycleState();
    const CycleAxes axes = blockAxes(spec);
    const CycleRepeats repeats = cycRepeats(words, axes, true);
    if (repeats.refused)
        return;
    const ParallelDrillAxis parallel = cycBlockDrillAxis(words, spec, axes.drill);
    cycCaptureInitialLevel(spec, axes, parallel);
    const DepthWord drillWord = depthWordOf(axes, parallel);
    if (spec.turning & kTurningDrill)
        turningLevels(words, axes, drillWord, rWordFactor(spec, axes));
    else
        millingLevels(words, drillWord, rWordFactor(spec, axes));
    if (words.present(L'Q'))
        c.lastQ = words.word(L'Q')->value;
    const bool turning = (spec.turning & kTurningDrill) != 0;
    const CycDrillLevels levels(words, axes.drill, parallel);
    for (long i = 0; i < repeats.count && spec.markerType != 0; ++i) {
        const txpos target = cycHoleTarget(words, axes, turning, i);
        if (parallel)
            cycRefreshBesideParallelAxis(words, parallel);
        if (!cycPutRotaryPositioning(words, target, spec.positioningType))
            cycPutPositioning(target, spec.positioningType, axes, spec.incremental);
        if (!repeats.memorizeOnly)
            drillHole(spec, levels, axes, target);
        cycShowCycleText();
    }
    cycShowBottomLevel();
}

CycParallelMoves::CycParallelMoves(const BlockWords& words, bool parallel)
{
    int axis = 0;
    if (!parallel || !ncFindRotaryAxis(words, &axis, 0))
        return;
    on_ = g_parallelMoveRotary = true;
    g_parallelMoveRotaryValue = ncAxisValues().current[static_cast<size_t>(axis)];
}

CycParallelMoves::~CycParallelMoves()
{
    if (on_)
        g_parallelMoveRotary = false;
}

void CycDrillLevels::to(txpos& target, double level) const
{
    if (parallel_)
        cycMoveParallelAxis(words_, parallel_, level);
    else
        posAt(target, drill_) = level;
}

double CycDrillLevels::offset() const { return parallel_ ? 0.0 : posAt(cycOffsets(), drill_); }

ParallelDrillAxis cycBlockDrillAxis(const BlockWords& words, const HoleCycleSpec& spec, int drill)
{
    if (ncBlockState().additionalAxisWordSeen && spec.markerType != 0)
        cycSelectParallelDrillAxis(words, kAxisCodeOfIndex[drill]);
    return cycParallelDrillAxis();
}

bool cycParallelAxisWordPresent(const BlockWords& words)
{
    const MchAxes& table = mchDef().axes;
    for (int n = 1; n <= kMchAxisCount; ++n) {
        const AxisRecord& a = table.axisRecords[static_cast<size_t>(n)];
        if (a.letter && a.isAdditional && a.reference >= kRefX && a.reference <= kRefZ && words.present(a.letter))
            return true;
    }
    return false;
}

ParallelDrillAxis cycParallelDrillAxis()
{
    const wchar_t letter = static_cast<wchar_t>(ncHoleCycleState().drillingAxis + L' ');
    const MchAxes& table = mchDef().axes;
    for (int n = 1; n <= kMchAxisCount; ++n) {
        const AxisRecord& a = table.axisRecords[static_cast<size_t>(n)];
        if (a.letter == letter && a.isAdditional && a.reference >= kRefX && a.reference <= kRefZ)
            return {n, letter};
    }
    return {};
}

void cycSelectParallelDrillAxis(const BlockWords& words, int32_t normalCode)
{
    const MchAxes& table = mchDef().axes;
    for (int n = 1; n <= kMchAxisCount; ++n) {
        const AxisRecord& a = table.axisRecords[static_cast<size_t>(n)];
        if (a.letter && a.isAdditional && a.reference == normalCode && words.present(a.letter)) {
            ncHoleCycleState().drillingAxis = static_cast<int32_t>(a.letter - L' ');
            return;
        }
    }
}

void cycMoveParallelAxis(const BlockWords& words, const ParallelDrillAxis& axis, double level)
{
    WordOverlay overlay = ncOverlayOf(words);
    BlockWord& w = overlay.lay(axis.letter, words.table().at(axis.letter));
    w.present = 1;
    w.value = level;
    ncBlockState().additionalAxisWordSeen = 1; // the refresh reads the axis's word
    ncRefreshAllPathPositions(BlockWords(words.table(), &overlay), false);
}

void cycRefreshBesideParallelAxis(const BlockWords& words, const ParallelDrillAxis& axis)
{
    if (!ncBlockState().additionalAxisWordSeen)
        return;
    WordOverlay overlay = ncOverlayOf(words);
    overlay.lay(axis.letter, words.table().at(axis.letter)).present = 0;
    ncRefreshAllPathPositions(BlockWords(words.table(), &overlay));
}

double cycParallelAxisLevel(const ParallelDrillAxis& axis)
{
    return ncAxisValues().program[static_cast<size_t>(axis.number - 1)];
}

double cycParallelMachineZeroLevel(const ParallelDrillAxis& axis)
{
    // the reference points of U, V and W are the definition's, as their reference returns
    // take them; the axis's work offset is taken off, as the refresh adds it
    constexpr wchar_t kReferenceLetters[3] = {L'W', L'U', L'V'};
    double reference = 0.0;
    for (size_t i = 0; i < 3; ++i)
        if (axis.letter == kReferenceLetters[i])
            reference = ncReferenceState().additionalReferenceValues[i][0];
    const double* workOffset = ncAxisValues().records[static_cast<size_t>(axis.number - 1)].workOffsetRef;
    return reference - (workOffset ? *workOffset : 0.0);
}
