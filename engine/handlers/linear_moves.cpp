// Linear move keywords: rapid positioning (all axes together, or in 45-degree pieces),
// linear cutting feed, a move without modal effect, and a block that only counts as moved.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/modal_state.h"
#include "core/status_items.h"
#include "handlers/after_move_call.h"
#include "handlers/arc_moves.h"
#include "handlers/axis_limit_move.h"
#include "handlers/axis_paths.h"
#include "handlers/comp_path.h"
#include "handlers/corner_engine.h"
#include "handlers/feed_dwell.h"
#include "handlers/handler_support.h"
#include "handlers/machine_functions.h"
#include "handlers/motion_generator.h"
#include "handlers/nc_handlers.h"
#include "handlers/plain_moves.h"
#include "handlers/planes.h"
#include "handlers/pos_math.h"
#include "motion/motion_buffer.h"
#include "ncdata/block_words.h"
#include "ncdata/keyword_dispatch.h"
#include "ncdata/parser_context.h"
#include "sl_angle.h"
#include "core/engine_status.h"

namespace {

bool blockMoves(const BlockWords& words, bool countHeadMove)
{
    const ModalState& m = ncModal();
    const bool toolAxisMode = m.lengthCompMode == kLengthComp6 || m.lengthCompMode == kLengthComp6Euler;
    const wchar_t* letters = toolAxisMode ? L"XYZIJK" : L"XYZABC";
    for (int i = 0; i < 6; ++i)
        if (words.present(letters[i]))
            return true;
    if (toolAxisMode)
        return false;
    return ncBlockState().additionalAxisWordSeen || (countHeadMove && m.HeadMovedFlag);
}

void finishMove(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def, bool plainStatus = false)
{
    ModalState& m = ncModal();
    ncShowMotionWord(words, address, def, 0, plainStatus);
    ncBlockConsumed() = 1;
    m.threadPhaseCarry = 0.0; // a thread after a straight move starts anew
    if (m.posCompMode > 0)
        m.posCompMode = kPosCompNone;
    ncCallAfterMove();
}

void generateRapidPiece(const BlockWords& block, const MoveWords& piece)
{
    ModalState& m = ncModal();
    motGenerateMove(block, piece, kMotionTypeRapid, kMotionTagRapid, kLineKindRapid);
    m.extraTime += m.rapidExtraTime;
}

// A rapid to words. With a stroke-limit checker it runs in pieces that end where it
// crosses the limits, and stops at them; a target beyond a stroke is reported. The rotary
// words turn the axes in the first piece only. False when no piece was put.
bool generateRapid(const BlockWords& block, const MoveWords& words)
{
    ModalState& m = ncModal();
    CAxisLimitMove* checker = axisLimitChecker().get();
    if (!checker || m.machineCoordMove) {
        generateRapidPiece(block, words);
        return true;
    }
    checker->CheckMoveTo(words.linear, words.incremental, 1);
    std::vector<AxisPositionRecord> pieces;
    checker->GetSplitPositions(pieces);
    MoveWords piece = words;
    piece.incremental = false; // the pieces are absolute program positions
    for (const AxisPositionRecord& end : pieces) {
        for (int i = 0; i < 3; ++i) {
            piece.linear[i].value = end[i];
            piece.linear[i].present = true;
        }
        generateRapidPiece(block, piece);
        piece.rotary[0] = piece.rotary[1] = piece.rotary[2] = MoveWord{};
    }
    checker->ReportTargetsBeyondStroke();
    return !pieces.empty();
}

// The travel of one axis word in the mode in force (incremental); 0 when absent.
double travelOf(const MoveWord& w, int axis, bool incremental)
{
    const ModalState& m = ncModal();
    if (!w.present)
        return 0.0;
    if (incremental && !m.machineCoordMove)
        return w.value;
    return w.value - posAt(m.machineCoordMove ? m.machinePos : m.programPos, axis);
}

// Rapid move in up to three pieces: each piece moves every axis that still has travel by
// the smallest remaining travel, so the first piece runs at 45 degrees.
void rapid45Pieces(const BlockWords& block, const MoveWords& words)
{
    ModalState& m = ncModal();
    const bool incremental = ncIncrementalInForce(block);
    double remaining[3], sign[3];
    bool wordPresent[3];
    for (int i = 0; i < 3; ++i) {
        const double travel = travelOf(words.linear[i], i, incremental);
        remaining[i] = std::fabs(travel);
        sign[i] = travel < 0 ? -1.0 : 1.0;
        wordPresent[i] = words.linear[i].present;
    }
    double steps[3];
    double total = 0.0;
    for (double& step : steps) {
        step = 0.0;
        for (double r : remaining)
            if (r > kZeroTolerance && (step == 0.0 || r < step))
                step = r;
        for (double& r : remaining)
            if (r > kZeroTolerance)
                r -= step;
        total += step;
    }
    if (total == 0.0) {
        ncGenerateBlockMove(block, kMotionTypeRapid, kMotionTagRapid, kLineKindRapid);
        return;
    }
    for (int i = 0; i < 3; ++i)
        remaining[i] = std::fabs(travelOf(words.linear[i], i, incremental));
    MoveWords piece = words;
    bool moved = false;
    for (double step : steps) {
        bool anyAxis = false;
        for (int i = 0; i < 3; ++i) {
            MoveWord& w = piece.linear[i];
            if (wordPresent[i] && remaining[i] > kZeroTolerance) {
                const bool absolute = !incremental || m.machineCoordMove;
                const double base = absolute ? posAt(m.machineCoordMove ? m.machinePos : m.programPos, i) : 0.0;
                w.value = base + sign[i] * step;
                w.present = true;
                remaining[i] -= step;
                anyAxis = true;
            } else {
                w.present = false;
            }
        }
        if (anyAxis && generateRapid(block, piece)) {
            piece.rotary[0] = piece.rotary[1] = piece.rotary[2] = MoveWord{};
            moved = true;
        }
    }
    if (moved)
        ncSpendRotaryWords();
}

constexpr long kLocationAngleTarget = 265;

// "oturn" on a turning machine: the A word of a rapid is the angle of the move in the ZX
// plane (degrees) and gives the one of X and Z the block leaves out; A turns no axis. An
// angle along the given axis, or a block with both or neither of X and Z, is reported and
// the move keeps the words it has.
void motCompleteAngleTarget(MoveWords& target)
{
    MoveWord& angle = target.rotary[0];
    if (!angle.present)
        return;
    angle.present = false;
    const ModalState& m = ncModal();
    const txpos& from = m.machineCoordMove ? m.machinePos : m.programPos;
    const bool incremental = target.incremental && !m.machineCoordMove;
    const double x0 = incremental ? 0.0 : from.x, z0 = incremental ? 0.0 : from.z;
    const double a = angle.value * kDegree;
    MoveWord& x = target.linear[0];
    MoveWord& z = target.linear[2];
    int status = kMsgWordSyntax;
    if (z.present && !x.present)
        status = ncAngleEndSecond(x0, &x.value, a, z.value, z0);
    else if (x.present && !z.present)
        status = ncAngleEndFirst(x0, &z.value, a, x.value, z0);
    if (status != 0) {
        if (!ncInSearchRun()) // the search pass before a run meets the block again
            ncReportBlockMessage(kMsgWordSyntax, kLocationAngleTarget);
        return;
    }
    x.present = z.present = true;
}

// The common start of the rapid handlers; false when the block puts no move.
bool startRapid(const BlockWords& words, bool in45DegreePieces)
{
    ModalState& m = ncModal();
    m.rapid45Mode = in45DegreePieces ? 1 : 0;
    if (m.axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 0);
    if (ncInPreScan()) {
        motRecordLookAheadVector(words, m.programPos, 1);
        return false;
    }
    if (ncCycleTakesMove(kMoveRapid))
        return false;
    m.motionCode = kMoveRapid;
    return !ncInInitialModal() && blockMoves(words, !in45DegreePieces);
}

} // namespace

long kwRapidMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const bool moves = startRapid(words, false);
    ncMoveVmActAxes(words, 0, 0);
    if (!moves)
        return 0;
    ModalState& m = ncModal();
    MoveWords target = ncBlockMoveWords(words);
    target.incremental = target.incremental || m.forceIncrementalRapid;
    if (ncTurningMachine() && ncDefOptionIs(def, 0, L"oturn"))
        motCompleteAngleTarget(target);
    ncRefreshAfterAdditionalAxisWord(words, target.incremental);
    if (generateRapid(words, target))
        ncSpendRotaryWords();
    m.forceIncrementalRapid = 0;
    finishMove(words, address, def);
    return 0;
}

long kwRapidMove45(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    const bool moves = startRapid(words, true);
    ncMoveVmActAxes(words, 0, 0);
    if (!moves)
        return 0;
    rapid45Pieces(words, ncBlockMoveWords(words));
    finishMove(words, address, def, true);
    return 0;
}

long kwCuttingMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 0);
    if (ncInPreScan()) {
        if (!ncRecordCornerNextMove(words, kMoveCutting, def) && !ncRecordTurnEngineMove(words, address, def))
            motRecordLookAheadVector(words, m.programPos, 1);
        return 0;
    }
    if (ncCycleTakesMove(kMoveCutting))
        return 0;
    m.motionCode = kMoveCutting;
    ncRefreshAfterAdditionalAxisWord(words);
    ncMoveVmActAxes(words, 0, 0);
    if (ncInInitialModal() || !blockMoves(words, true))
        return 0;
    if (const CornerEngine engine = ncCornerEngineFor(kMoveCutting, def);
        engine && ncRunCornerEngine(words, engine, kMoveCutting, address, def)) {
        finishMove(words, address, def);
        return 0;
    }
    const bool asRapid = m.machineCoordMove ||
                         (m.rapidFeedThreshold > kZeroTolerance && m.feedModal >= m.rapidFeedThreshold);
    if (asRapid)
        ncGenerateBlockMove(words, kMotionTypeRapid, kMotionTagRapid, kLineKindRapid);
    else
        ncGenerateBlockMove(words, kMotionTypeCutting, kMotionTagCutting, kLineKindCutting);
    finishMove(words, address, def);
    return 0;
}

long kwJustMove(const BlockWords& words, AddressDefinition*, KeywordDefinition*)
{
    ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone)
        ncApplyAxisConversion(words, 0);
    if (ncInPreScan())
        return 0;
    if (!words.present(L'X') && !words.present(L'Y') && !words.present(L'Z'))
        return 0;
    ncGenerateBlockMove(words, kMotionTypeCutting, kMotionTagRapid, kLineKindRapid);
    if (m.posCompMode > 0)
        m.posCompMode = kPosCompNone;
    return 0;
}

long kwNoMove(const BlockWords&, AddressDefinition*, KeywordDefinition*)
{
    if (ncInPreScan())
        return 0;
    ncBlockConsumed() = 1;
    return 0;
}

// A code the control knows and the verification has nothing to do for (a unit the program
// states already, a machine-side function): accepted, the rest of the block runs as written.
long kwIgnore(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return 0; }

namespace {

// The short way the reset's pass runs a block of a motion word and axis words written with
// a point (ncPlainMoveSlots). An arc's handler runs itself. A line's runs without its tests:
// with no axis conversion, cycle, additional axis word, corner engine or stroke-limit
// checker in force they fall through to the move, and the move reads the linear words
// alone; everything else it does, it does as the handler does.
bool isLine(kwHandler handler) { return handler == kwRapidMove || handler == kwCuttingMove; }
bool isPlainMove(kwHandler handler) { return isLine(handler) || handler == kwClwMove || handler == kwCcwMove; }

bool cycleInForce()
{
    const ParserDefinitions& d = ncParserDefinitions();
    return d.groupsG && d.cycleGroup != d.interpolationGroup && d.cycleGroup >= 0 && d.cycleGroup < kModalGroupsG &&
           d.groupsG[d.cycleGroup].handler;
}

// The state part of plainLineReady: what lets the line's tests fall through to the move.
bool lineStateReady(const KeywordDefinition& def)
{
    const ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone || ncInPreScan() || ncInInitialModal() || cycleInForce())
        return false;
    if (def.handler == kwRapidMove)
        return !(axisLimitChecker() && !m.machineCoordMove) && !(ncTurningMachine() && ncDefOptionIs(&def, 0, L"oturn"));
    return !ncCornerEngineFor(kMoveCutting, &def);
}

// What a kept block's readiness reads of the definitions and of the states only blocks run in
// full and resets change (the cycle and the corner engine in force, the rapid's options), for
// one motion definition: decided once under one count of those blocks and one definition
// load. A kept block asks for it every block.
struct DecidedDefinition {
    uint64_t fullBlocks = ~uint64_t{0};
    uint64_t words = 0;
    int32_t definitions = 0;
    const KeywordDefinition* def = nullptr;
    bool ready = false;
};

template <class Decide>
bool decidedFor(const KeywordDefinition& def, Decide decide)
{
    static DecidedDefinition slots[4]; // rapid, cutting feed, clockwise and counter-clockwise arc
    DecidedDefinition& slot = slots[def.handler == kwRapidMove ? 0 : def.handler == kwCuttingMove ? 1
                                    : def.handler == kwClwMove   ? 2 : 3];
    const uint64_t blocks = ncFullBlockCount(), words = ncParserDefinitions().serial;
    const int32_t definitions = ncDefinitionSerial();
    if (slot.def != &def || slot.fullBlocks != blocks || slot.words != words || slot.definitions != definitions)
        slot = {blocks, words, definitions, &def, decide(def)};
    return slot.ready;
}

// What lineStateReady reads of the definitions and of the states only blocks run in full
// change, for a kept line (see decidedFor).
bool keptLineDefinitionReady(const KeywordDefinition& def)
{
    return decidedFor(def, [](const KeywordDefinition& d) {
        if (cycleInForce())
            return false;
        if (d.handler == kwRapidMove)
            return !(ncTurningMachine() && ncDefOptionIs(&d, 0, L"oturn"));
        return !ncCornerEngineFor(kMoveCutting, &d);
    });
}

// The rest of lineStateReady for a kept line: the modal states.
bool keptLineModalReady(const KeywordDefinition& def)
{
    const ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone || ncInPreScan() || ncInInitialModal())
        return false;
    return !(def.handler == kwRapidMove && axisLimitChecker() && !m.machineCoordMove);
}

// A kept block's readiness as far as its words and what only blocks run in full, resets and
// definition reads change decide it (see KeptDecision): decided once for the block's record
// under one count of those blocks, one definition load and one word table. The modal states
// are read every time: a few loads, where a counter would need every writer to keep it.
// Kept out of the way of the blocks that find their decision, which nearly all do.
template <class Decide>
[[gnu::noinline, gnu::cold]] void decideKept(KeptDecision& kept, const KeptDecision& key, Decide decide)
{
    kept = key;
    kept.ready = decide();
}

template <class Decide>
bool keptDecided(KeptDecision& kept, const KeywordDefinition& def, Decide decide)
{
    const KeptDecision key{ncFullBlockCount(), ncParserDefinitions().serial, &ncCurrentBlockWords().table(), &def,
                           ncDefinitionSerial(), false};
    if (kept.def != key.def || kept.fullBlocks != key.fullBlocks || kept.words != key.words ||
        kept.definitions != key.definitions || kept.table != key.table) [[unlikely]]
        decideKept(kept, key, decide);
    return kept.ready;
}

// ncKeptXyzAsWritten for kept blocks: the axis modes of the letters' records change only in
// blocks run in full and in resets.
bool keptXyzAsWritten(unsigned letters)
{
    static struct {
        uint64_t fullBlocks = ~uint64_t{0};
        const void* table = nullptr;
        int8_t asWritten[8] = {}; // by letters; -1 not decided yet
    } decided;
    const void* table = &ncCurrentBlockWords().table();
    if (decided.fullBlocks != ncFullBlockCount() || decided.table != table) {
        decided.fullBlocks = ncFullBlockCount();
        decided.table = table;
        std::fill(std::begin(decided.asWritten), std::end(decided.asWritten), int8_t{-1});
    }
    int8_t& asWritten = decided.asWritten[letters & 7];
    if (asWritten < 0)
        asWritten = ncKeptXyzAsWritten(letters) ? 1 : 0;
    return asWritten == 1;
}

bool plainLineReady(const KeywordDefinition& def)
{
    return !ncBlockState().additionalAxisWordSeen && lineStateReady(def);
}

PlainLineWords keptLineTarget(const KeptLineWords& kept)
{
    PlainLineWords target;
    for (int i = 0; i < 3; ++i) {
        target.linear[i].present = kept.present[i];
        target.linear[i].value = kept.value[i];
        target.linear[i].negative = kept.negative[i];
    }
    target.incremental = ncModal().incrementalMode == 1; // no word of the block sets the mode
    return target;
}

bool plainMoveReady(const BlockWords& words, const KeywordDefinition& def)
{
    const bool line = isLine(def.handler);
    return (!line || plainLineReady(def)) && ncPlainAxisWordsAsWritten(words, !line);
}

// Whether a kept line's X, Y and Z words are ones their handlers leave as written.
bool keptLineWordsAsWritten(const KeptLineWords& words)
{
    unsigned written = 0; // the words with a point and a number, asked for at once
    for (int i = 0; i < 3; ++i) {
        if (!words.present[i])
            continue;
        if (words.hasPoint[i] && words.value[i] == words.value[i])
            written |= 1u << i;
        else if (!ncKeptAxisWordAsWritten(static_cast<wchar_t>(L'X' + i), words.hasPoint[i], words.value[i]))
            return false;
    }
    return keptXyzAsWritten(written);
}

// The line's move, its target taken from the block's words or, for a kept line block
// (kept), from the kept words: that block stores no words, and the move reads none in the
// state keptLineReady allows.
long lineMove(const BlockWords& words, const KeptLineWords* kept, AddressDefinition* address, KeywordDefinition* def)
{
    ModalState& m = ncModal();
    const bool rapid = def->handler == kwRapidMove;
    if (rapid)
        m.rapid45Mode = 0;
    const int32_t motionCode = rapid ? kMoveRapid : kMoveCutting;
    if (ncCycleTakesMove(motionCode))
        return 0;
    m.motionCode = motionCode;
    if (!kept && !blockMoves(words, true))
        return 0;
    const bool incrementalRapid = rapid && m.forceIncrementalRapid;
    const bool asRapid = rapid || m.machineCoordMove ||
                         (m.rapidFeedThreshold > kZeroTolerance && m.feedModal >= m.rapidFeedThreshold);
    if (kept) { // keptLineReady allows the plain line
        PlainLineWords target = keptLineTarget(*kept);
        target.incremental = target.incremental || incrementalRapid;
        motGeneratePlainLine(words, target, asRapid ? kMotionTypeRapid : kMotionTypeCutting,
                             asRapid ? kLineKindRapid : kLineKindCutting);
    } else {
        MoveWords target = ncBlockLineWords(words);
        target.incremental = target.incremental || incrementalRapid;
        if (asRapid)
            motGenerateMove(words, target, kMotionTypeRapid, kMotionTagRapid, kLineKindRapid);
        else
            motGenerateMove(words, target, kMotionTypeCutting, kMotionTagCutting, kLineKindCutting);
    }
    if (rapid)
        m.extraTime += m.rapidExtraTime;
    if (!kept) // a kept line has no rotary words, and its block's words are not in the table
        ncSpendRotaryWords();
    if (rapid)
        m.forceIncrementalRapid = 0;
    finishMove(words, address, def);
    return 0;
}

long plainLineMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return lineMove(words, nullptr, address, def);
}

// A kept line block moves without its words in the word tables where the line's tests fall
// through to the move and the move puts a plain line record: no compensation, machine
// coordinates, multi-axis record, head move or motion hook (a contour capture reads each
// move's block), every axis word one its handler leaves as written, and in the run no
// machine-model axis that the line's words would move.
bool keptLineReady(const KeptLineWords& words, const KeywordDefinition& def)
{
    const ModalState& m = ncModal();
    if (!keptLineModalReady(def) || !keptDecided(words.decision, def, [&] {
            return keptLineDefinitionReady(def) && keptLineWordsAsWritten(words);
        }))
        return false;
    if (m.radiusCompMode != kRadiusCompCancelled || compAutomaticMode() || m.machineCoordMove ||
        m.forceMultiAxisRecord || m.HeadMovedFlag || mofMotionHook())
        return false;
    return ncInSearchRun() || ncVmActAxesSkipLinearWords();
}

// An arc's handler runs its move alone where no conversion, cycle, compensation or corner
// engine is in force. Inline: the run asks for each kept arc.
[[gnu::always_inline]] inline bool arcStateReady(const KeywordDefinition& def)
{
    const ModalState& m = ncModal();
    const int32_t motionCode = def.handler == kwClwMove ? kMoveClw : kMoveCcw;
    return m.axisConvMode == kAxisConvNone && !ncInPreScan() && !ncInInitialModal() && !cycleInForce() &&
           !ncBlockState().additionalAxisWordSeen && m.radiusCompMode == kRadiusCompCancelled && !compAutomaticMode() &&
           !ncCornerEngineFor(motionCode, &def);
}

// The X, Y and Z words of words (bit i: letter X + i), each written with a point; false
// when one is not a number (its handler takes it).
template <class Words>
bool writtenXyz(const Words& words, unsigned& written)
{
    written = 0;
    for (int i = 0; i < 3; ++i) {
        const auto* w = words.word(static_cast<wchar_t>(L'X' + i));
        if (!w->present)
            continue;
        if (w->value != w->value)
            return false;
        written |= 1u << i;
    }
    return true;
}

// Whether the X, Y and Z words, each written with a point, are ones their handlers leave as
// written in the axis modes in force.
template <class Words>
bool writtenXyzAsWritten(const Words& words)
{
    unsigned written = 0;
    return writtenXyz(words, written) && ncKeptXyzAsWritten(written);
}

// A block whose axis words are all written with a point needs only its X, Y and Z words'
// axis modes looked at: its arc words are kept as written whatever the state.
bool storedMoveReady(const BlockWords& words, const KeywordDefinition& def, bool axisWordsWritten)
{
    const bool line = isLine(def.handler);
    if (!(line ? plainLineReady(def) : arcStateReady(def)))
        return false;
    if (!axisWordsWritten)
        return ncPlainAxisWordsAsWritten(words, !line);
    return writtenXyzAsWritten(words);
}

// A kept arc's words are all written with a point: it moves without them in the word tables
// where the arc's handler runs its move alone and no motion hook reads the move's block from
// the tables (a contour capture reads its sequence number).
bool keptArcReady(const KeptArcWords& words, const KeywordDefinition& def)
{
    const ModalState& m = ncModal();
    if (m.axisConvMode != kAxisConvNone || ncInPreScan() || ncInInitialModal() || ncBlockState().additionalAxisWordSeen ||
        m.radiusCompMode != kRadiusCompCancelled || compAutomaticMode())
        return false;
    const bool decided = keptDecided(words.decision, def, [&] {
        const bool state = decidedFor(def, [](const KeywordDefinition& d) {
            return !cycleInForce() && !ncCornerEngineFor(d.handler == kwClwMove ? kMoveClw : kMoveCcw, &d);
        });
        unsigned written = 0;
        return state && writtenXyz(words, written) && keptXyzAsWritten(written);
    });
    return decided && !mofMotionHook();
}

long runKeptLine(const KeptLineWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    // the view of the table is handed on unread (see keptLineReady)
    return lineMove(ncCurrentBlockWords(), &words, address, def);
}

long plainMove(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def)
{
    return isLine(def->handler) ? plainLineMove(words, address, def) : def->handler(words, address, def);
}

const bool g_plainMovesInstalled = [] {
    PlainMoveSlots& slots = ncPlainMoveSlots();
    slots.isPlainMove = isPlainMove;
    slots.keepsAxisWord = [](kwHandler move, kwHandler handler, wchar_t letter) {
        return ncKeepsPlainAxisWord(handler, letter, !isLine(move));
    };
    slots.runsBeside = [](kwHandler handler) { return handler == kwFeedrate; };
    slots.ready = plainMoveReady;
    slots.run = plainMove;
    slots.isLine = isLine;
    slots.keptLineReady = keptLineReady;
    slots.runKeptLine = runKeptLine;
    slots.runKeptFeed = ncTakeFeedWord;
    slots.storedReady = storedMoveReady;
    slots.keptArcReady = keptArcReady;
    slots.runKeptArc = ncRunKeptArcMove;
    return true;
}();

} // namespace
