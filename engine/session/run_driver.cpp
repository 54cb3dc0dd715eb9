// Run driver: blockexec, contexec and treset_sw with the fetch of the next block, the
// stop test between blocks and the progress and status messages to the frame.
#include "session/run_driver.h"

#include "ncdata/exec_start.h"

#include "analysis/feed_optimizer.h"
#include "analysis/hole_check.h"
#include "analysis/opt_settings.h"
#include "core/engine_status.h"
#include "core/modal_state.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "handlers/report_state.h"
#include "core/controller_select.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/engine_texts.h"
#include "core/lock_hand_over.h"
#include "core/lookahead_queue.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_report.h"
#include "core/run_state.h"
#include "core/status_items.h"
#include "gui_engine.h"
#include "handlers/handler_reset.h"
#include "handlers/handler_support.h"
#include "handlers/program_tool_defs.h"
#include "macro/macro_debugger.h"
#include "macro/macro_eval.h"
#include "core/macro_value_record.h"
#include "macro/program_flow.h"
#include "motion/mof_file.h"
#include "motion/vm_link.h"
#include "view/view_navigation.h"
#include "ncdata/nc_word_registry.h"
#include "ncdata/parser_context.h"
#include "ncdata/program_index.h"
#include "plat_files.h"
#include "session/block_records.h"
#include "session/formula_check.h"
#include "session/init_program.h"
#include "session/safe_monitor.h"
#include "session/sim_reset.h"
#include "session/work_recorder.h"
#include "sl_bass_pool.h"
#include "tilestock/tile_cut_volume.h"
#include "tilestock/tile_mill_turn.h"
#include "tools/cut_warnings.h"
#include "work/work_build.h"
#include "view/pick_list.h"
#include "view/tool_path.h"
#include "view/view_draw.h"
#include "drawing/tool_path_records.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kFnBlockexec = 110;
constexpr int32_t kFnContexec = 133;
constexpr int32_t kFnTreset = 111;
constexpr int32_t kFnExtremes = 333;
constexpr int32_t kFnCopiedBlock = 334;
constexpr long kMsgBlockTooLong = -2027; // the block is too long
// The start of a refused block its message shows.
constexpr size_t kRefusedBlockChars = 256;
constexpr long kMsgRunBlocked = -3930;
constexpr long kMsgRewindStopReached = -3932;
constexpr long kExtremesFlags = 33;
constexpr auto kStatusInterval = std::chrono::milliseconds(100);
// The rewritten program's values: with a decimal point, or as counts of the least increment
// when the optimised program is written without the dot.
constexpr int16_t kTraceWithPoint = 3, kTraceInIncrements = 4;
// Optimisation outputs T, Z and F, whose writers need the full block trace.
constexpr uint32_t kTracedOptOutputs = 0x2 | 0x4 | 0x8;

// Blocks the pre-scan runs between two looks for a thread waiting for the engine lock.
constexpr int64_t kPreScanBlocksPerHandOver = 64;

// The engine lock for one stretch of a run; released on every way out, with hand-over
// when the stretch is one block of a continuous run.
class RunLock {
public:
    explicit RunLock(bool handOverOnUnwind) : handOverOnUnwind_(handOverOnUnwind) { CEngineLock::Lock(); }
    ~RunLock() { release(handOverOnUnwind_); }
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    void release(bool handOver)
    {
        if (held_) {
            held_ = false;
            CEngineLock::Unlock(handOver);
        }
    }

private:
    bool handOverOnUnwind_;
    bool held_ = true;
};

void endOfRunCleanupAfterFailure()
{
    mofout_flush();
    RunState& run = engRunState();
    run.runKind = kRunIdle;
    run.running = 0;
    run.cuttingRun = 0;
    run.lookAheadKind = 0;
}

// A failure thrown inside a block ends the run call with a message instead of crossing
// the library boundary.
template <class Body>
void runGuarded(int32_t function, Body body)
{
    try {
        body();
    } catch (const std::bad_alloc&) {
        endOfRunCleanupAfterFailure();
        ncSetErrorText(L"the run was stopped");
        msgReport(kEngNoMemory, 0, msgLocation(function, 9), kMsgNoBlockPosition);
    } catch (...) {
        endOfRunCleanupAfterFailure();
        msgReport(kEngOperationFailed, 0, msgLocation(function, 9), kMsgNoBlockPosition);
    }
}

void prepareRun();

// The program extents of the last full preparation: every rewind starts from them.
ProgramExtents g_preparedExtents;
int16_t g_savedTraceMode = 0;

// The refusals every run call checks before it takes the lock; true when refused.
bool refusedByGuard(int32_t function)
{
    const RunState& run = engRunState();
    long code = 0;
    int32_t site = 0;
    if (run.runBlocked) {
        code = kMsgRunBlocked;
        site = 1;
    } else if (runStopAtRewindStop() && run.rewindStopReached) {
        code = kMsgRewindStopReached;
        site = 2;
    } else if (engState().definitionLoadSerial == 0) {
        code = kMsgNoMachineDefinition;
        site = 3;
    }
    if (code != 0)
        msgReport(code, 0, msgLocation(function, site), kMsgNoBlockPosition);
    return code != 0;
}

void saveAndForceTraceMode()
{
    RunState& run = engRunState();
    g_savedTraceMode = run.ncTraceLevel;
    if (runOptions().optOutputs & kTracedOptOutputs)
        run.ncTraceLevel = optOutputOn(kOptF) && !optOutputOn(kOptPeriodout) ? kTraceInIncrements : kTraceWithPoint;
}

void restoreTraceMode() { engRunState().ncTraceLevel = g_savedTraceMode; }

int32_t cuttingRunFlag()
{
    return runCuttingOn() && (!engState().turning || (engState().ncEngineModeFlags & 0x38)) ? 1 : 0;
}

// The current block is the separator behind the main program while library texts follow.
bool atEndOfMainProgram()
{
    if (engRunState().mainProgramEnded)
        return true;
    const ProgramText& t = prgText();
    if (!t.prgMaclibLoaded)
        return false;
    return t.programEnd == t.currentBlock.start + 1 || t.programEnd == t.currentBlock.end + 1 ||
           t.programEnd == t.currentCursor + 1;
}

// End of the block that runs next: the look-ahead's when blocks are stacked.
int64_t nextBlockEnd()
{
    const LookAheadQueue& q = lookAheadQueue();
    if (!q.stackedBlocks.empty() && q.endPosition >= 0)
        return q.endPosition;
    return prgText().currentBlock.end;
}

// Turns a call or loop stop mark, the character read at a position of the text, back into
// the end of block; returns the mark found (0 when none).
wchar_t restoreCallStopMark(int64_t position, wchar_t atPosition)
{
    const SyntaxChars& syntax = prgText().syntax;
    if (atPosition != syntax.stopMark2 && atPosition != syntax.stopMark3)
        return 0;
    prgSetCharAt(position, syntax.endOfBlock);
    return atPosition;
}

wchar_t restoreCallStopMark(int64_t position)
{
    if (position < 0 || position >= prgText().ncProgramTextEnd)
        return 0;
    return restoreCallStopMark(position, prgCharAt(position));
}

void postProgressPercent(double percent)
{
    const long clamped = std::lround(std::fmin(100.0, std::fmax(0.0, percent)));
    engPostToFrame(kWmEngineProgress, static_cast<WPARAM>(clamped), 0);
}

void placeTemporaryStop()
{
    ProgramText& t = prgText();
    RunState& run = engRunState();
    const int64_t next = nextBlockEnd() + 1;
    if (next >= t.ncProgramTextEnd)
        return;
    const int64_t end = prgBlockEndFrom(next);
    if (end >= t.ncProgramTextEnd)
        return;
    prgSetCharAt(end, t.syntax.stopMark1);
    run.temporaryStop = end;
}

// A program that loops for ever must not hang the reset: the pre-scan runs at most this many
// blocks per character of program text, and never fewer than the minimum, so that long
// programs and loops of a legitimate size are scanned to their end.
constexpr int64_t kPreScanBlocksPerChar = 10;
constexpr int64_t kPreScanMinBlocks = 5'000'000;
// A run that goes this many blocks in a row without moving an axis is taken for an endless
// loop and ended: the same figure as the pre-scan's least bound, so a loop the pre-scan
// finished (a million passes of a three-block loop, say) is never cut short in the run.
constexpr int64_t kRunBlocksWithoutMove = kPreScanMinBlocks;
// A run that moves but reaches no program text it has not run before (a loop that goes
// back for ever) is ended after this many blocks: four times the bound without a move, so
// that loops of a legitimate size (ten million blocks of a pocket's passes) run to their end.
constexpr int64_t kRunBlocksWithoutProgress = 4 * kRunBlocksWithoutMove;
// A loop that errs on every pass (a garbled counter) is ended after this many errors
// without new program text: no program that ends repeats one refused block so often.
constexpr int64_t kRunErrorsWithoutProgress = 1000;
bool g_preScanStopped = false;

// How far a run has come through the program text: the blocks and errors since it last ran
// a block beyond every block it had run before. A loop that goes back for ever never gets
// further, however much it moves or errs.
class TextProgress {
public:
    void afterBlock(int64_t blockPosition)
    {
        if (blockPosition > furthestBlock_) {
            furthestBlock_ = blockPosition;
            blocksSince_ = 0;
            errorsAtProgress_ = msgErrorsReported();
        } else {
            ++blocksSince_;
        }
    }
    int64_t blocksSince() const { return blocksSince_; }
    int64_t errorsSince() const { return msgErrorsReported() - errorsAtProgress_; }

private:
    int64_t furthestBlock_ = -1;
    int64_t blocksSince_ = 0;
    int64_t errorsAtProgress_ = msgErrorsReported();
};

int64_t preScanBlockLimit(const ProgramText& t)
{
    return std::max(kPreScanMinBlocks, kPreScanBlocksPerChar * t.ncProgramTextEnd);
}

// The pre-scan ended before the end of the program: its progress total, extents and tool
// list cover only the blocks it ran. The count is of blocks, or of errors for the error bound.
void reportPreScanCut(long text, int64_t count)
{
    const int site = text == kTextPreScanStopped ? 2 : text == kTextPreScanErrorLimit ? 3 : 1;
    msgReport(text, 0, msgLocation(kFnTreset, site), kMsgNoBlockPosition | kMsgAsInformation,
              static_cast<long>(count));
}

void endOfRunCleanup()
{
    // a call stepped into that has come back by now needs no stop in a later run
    ncCheckCallStepStop();
    // a run that rests without a stop record still leaves every record it put in the file,
    // and a failed write is reported by the run that made it
    mofout_flush();
    RunState& run = engRunState();
    run.cuttingRun = 0;
    run.programEnd = 0;
    run.runKind = kRunIdle;
    run.running = 0;
    run.lookAheadKind = 0;
    run.stepMode = 0;
    run.ncCycleStopRequest = 0;
}

} // namespace

long ncResetBlockState()
{
    ncHandlerBlockReset();
    toolResetCutWarnings(false); // every block reports its own collisions again
    vmResetBlockErrors();
    return 1;
}

namespace {

// A block's run; the optimisations queue the blocks of a cutting run (queued), never those
// of the reset's pass. Inline in both callers.
[[gnu::always_inline]] inline void runBlockText(const wchar_t* text, bool queued)
{
    if (!text || text[0] == 0)
        return;
    if (queued && optQueueActive())
        optQueueBlock();
    RunState& run = engRunState();
    run.insideBlock = false;
    const BlockParse parse = cncParseBlock(text);
    run.lastParseResult = parse.result;
    run.insideBlock = true;
    if (!parse.insertedBlock.empty()) {
        const int16_t trace = run.ncTraceLevel;
        const int32_t kind = run.runKind;
        run.ncTraceLevel = 0;
        run.lastParseResult = cncParseBlock(parse.insertedBlock.c_str()).result;
        run.ncTraceLevel = trace;
        run.runKind = kind;
    }
}

} // namespace

void runOneBlock(const wchar_t* text) { runBlockText(text, true); }

namespace {

// Runs a block's copy; a block longer than the block buffer (its copy cut short) is refused
// as a whole, as a controller refuses a block that overruns its buffer, rather than run in
// part. The pre-scan skips it; the run tells it.
void runCopiedBlock(const wchar_t* text, bool whole)
{
    if (whole) {
        runOneBlock(text);
        return;
    }
    if (engRunState().runKind == kRunPreScan)
        return;
    ncSetErrorBlockText(prgBlockTextAt(engRunState().fetchedBlock, kRefusedBlockChars).c_str());
    msgReport(kMsgBlockTooLong, 0, msgLocation(kFnCopiedBlock, 0), 0);
}

} // namespace

void prgReleaseStackedBlocks(int32_t index)
{
    LookAheadQueue& q = lookAheadQueue();
    if (index < 0) {
        if (!q.stackedBlocks.empty()) // the pre-scan asks after every block, mostly of an empty queue
            q.stackedBlocks.clear();
        return;
    }
    while (!q.stackedBlocks.empty() && q.stackedBlocks.front().index <= index)
        q.stackedBlocks.pop_front();
    if (!q.stackedBlocks.empty()) {
        // the next block ends where its text in the program does (its stacked copy may hold
        // only what is left to run of it)
        const int64_t start = q.stackedBlocks.front().position;
        q.blockPosition = start;
        q.endPosition = prgBlockEndFrom(start);
    }
}

namespace {

// Macro-debugger stepping: step over stops back at the level it was set on; step out stops
// where a call returns to the level below, or where a loop of the stepped call comes round.
bool steppedToItsStop(wchar_t mark)
{
    RunState& run = engRunState();
    if (run.stepMode == 0) // no step armed: most blocks of a run
        return false;
    const ProgramText& t = prgText();
    const int32_t level = mdbgStepLevel();
    bool stop = run.stepMode == 1 && run.stepLevel == level;
    if (run.stepMode == 2 && mark == t.syntax.stopMark2)
        stop = run.stepLevel - 1 == level;
    if (run.stepMode == 2 && mark == t.syntax.stopMark3 && level >= 0 && level < kStepLevels)
        stop = run.stepIds[level] - 1 == ncFlowLevel().callId;
    if (stop)
        run.stepMode = 0;
    return stop;
}

} // namespace

long runStopTest()
{
    RunState& run = engRunState();
    ProgramText& t = prgText();
    if (run.fetchStatus == -1 && run.fetchedBlock == t.currentBlock.start)
        return 1;
    if (run.programEnd == 1 || run.errorStop == 1)
        return 1;
    const int64_t end = nextBlockEnd();
    const bool inText = end >= 0 && end < t.ncProgramTextEnd;
    // read once: every block of a run asks
    const wchar_t atEnd = inText ? prgCharAt(end) : 0;
    if (!run.initialProgramRunning && inText && atEnd == t.syntax.stopMark1) {
        if (end == run.temporaryStop) {
            prgSetCharAt(end, t.syntax.endOfBlock);
            run.temporaryStop = -1;
        }
        return 1;
    }
    const wchar_t mark = inText ? restoreCallStopMark(end, atEnd) : 0;
    if (steppedToItsStop(mark) || ncCheckCallStepStop())
        return 1;
    if (run.ncCycleStopRequest) {
        run.engStopFlag = 1;
        run.ncCycleStopRequest = 0;
        return 1;
    }
    runPostProgress(false);
    return 0;
}

void runPostProgress(bool force)
{
    const RunState& run = engRunState();
    if (run.progressTotal <= 0.0)
        return;
    const long percent = static_cast<long>(run.progressCount / run.progressTotal * 100.0);
    if (percent % 5 == 0 || force)
        postProgressPercent(static_cast<double>(percent));
}

void runReportPositionExtremes()
{
    if (!runPositionExtremesOn())
        return;
    const ProgramExtents& extents = motRunExtents();
    const txpos* points[2] = {&extents.minimum, &extents.maximum};
    const long texts[2] = {kTextPositionMinimum, kTextPositionMaximum};
    for (int i = 0; i < 2; ++i) {
        const long serial = msgReport(texts[i], 0, msgLocation(kFnExtremes, 0), kExtremesFlags,
                                      points[i]->x, points[i]->y, points[i]->z);
        msgSetPosition(serial, points[i], kMsgPositionPoint);
    }
}

void runResetChannelRecords()
{
    mofout_term();
    mofout_reset();
    const std::wstring& motionFile = prgText().motionRecordFile.name();
    if (!motionFile.empty())
        platRemoveFile(motionFile.c_str());
    for (int station = 0; station < kToolStations; ++station) {
        mofFreeBlockBuffers(station);
        if (station < engState().channelCount)
            mofNewBlockBuffer(station);
    }
}

namespace {

// The move-mode item's word is written when the hold ends, however the pass ends.
struct HeldMotionWords {
    explicit HeldMotionWords(bool markEachWord) { ncHoldMotionWords(true, markEachWord); }
    ~HeldMotionWords() { ncHoldMotionWords(false); }
    HeldMotionWords(const HeldMotionWords&) = delete;
    HeldMotionWords& operator=(const HeldMotionWords&) = delete;
};

} // namespace

long runPreScan()
{
    // The window reads the run's state, the program's cursor and the status items while the
    // pre-scan writes them: it holds the lock as the run does and lets the window in between
    // blocks.
    RunLock lock(false);
    RunState& run = engRunState();
    ProgramText& t = prgText();
    if (engState().definitionLoadSerial == 0 || !prgHasBuffer())
        return 0;
    if (prgIsEmpty())
        return 1;
    const int32_t savedKind = run.runKind;
    const bool savedSilent = msgSwitches().silentEvaluation;
    run.runKind = kRunPreScan;
    run.programEnd = 0;
    run.ncSearchAlarm = 0;
    if (!t.prgMaclibLoaded)
        prgLoadMaclib();
    prgCursorToTop();
    const int64_t blockLimit = preScanBlockLimit(t);
    const int32_t userStops = run.guiStopCount;
    int64_t blocksRun = 0;
    TextProgress progress;
    std::wstring text;
    const bool writesToolFile = ncAtcPassBegin();
    // the window reads the status only while it holds the lock: the move mode is written
    // before each hand-over and when the pass ends, however it ends
    const HeldMotionWords held(false);
    for (;;) {
        if (blocksRun % kPreScanBlocksPerHandOver == 0) {
            ncSettleMotionWord();
            CEngineLock::HandOverWithin();
        }
        // the cursor found the block's end when it came into the block
        const TextSpan block = t.currentBlock;
        const int64_t previous = block.start;
        const bool moved = prgCursorToNextBlock() == 0;
        if (moved)
            prgMakeCursorBlockCurrent();
        const bool whole = prgCopyBlockSpan(text, block);
        run.fetchedBlock = previous;
        if (writesToolFile)
            ncAtcPassBlock(text);
        if (whole) // a block longer than the block buffer is skipped: the run tells it
            runBlockText(text.c_str(), false);
        prgReleaseStackedBlocks(-1);
        // the copy may be shorter than the block (a long comment), the block's end is not
        restoreCallStopMark(text.empty() ? previous : std::clamp(block.end, previous, t.ncProgramTextEnd));
        if (!moved || run.programEnd == 1 || run.ncCycleStopRequest || run.ncSearchAlarm)
            break;
        progress.afterBlock(previous);
        if (++blocksRun >= blockLimit) {
            reportPreScanCut(kTextPreScanBlockLimit, blocksRun);
            break;
        }
        if (progress.errorsSince() >= kRunErrorsWithoutProgress) {
            // a loop that errs on every pass: the run that follows ends it with its error
            reportPreScanCut(kTextPreScanErrorLimit, progress.errorsSince());
            break;
        }
    }
    ncAtcPassEnd();
    if (run.ncCycleStopRequest && run.guiStopCount != userStops) {
        // the user's stop, not the program's: the run that follows the reset honours it again
        g_preScanStopped = true;
        reportPreScanCut(kTextPreScanStopped, blocksRun);
    }
    msgSwitches().silentEvaluation = savedSilent;
    run.programEnd = 0;
    run.ncCycleStopRequest = 0;
    run.ncSearchAlarm = 0;
    run.runKind = savedKind;
    run.fetchedBlock = -1;
    return 0;
}

namespace {

// The copy a fetched block runs from, one per run started inside a block, each keeping its
// room from block to block (a room stays where it is while a nested run adds one).
class FetchedBlockCopy {
public:
    FetchedBlockCopy()
    {
        std::vector<std::unique_ptr<std::wstring>>& kept = rooms();
        if (depth() == kept.size())
            kept.push_back(std::make_unique<std::wstring>());
        text_ = kept[depth()++].get();
    }
    ~FetchedBlockCopy() { --depth(); }
    FetchedBlockCopy(const FetchedBlockCopy&) = delete;
    FetchedBlockCopy& operator=(const FetchedBlockCopy&) = delete;
    std::wstring& text() { return *text_; }

private:
    static std::vector<std::unique_ptr<std::wstring>>& rooms()
    {
        static std::vector<std::unique_ptr<std::wstring>> kept;
        return kept;
    }
    static size_t& depth()
    {
        static size_t nesting = 0;
        return nesting;
    }
    std::wstring* text_;
};

// Whether the stacked block of the index (the one the run fetched) was copied whole.
bool stackedBlockWhole(int32_t index)
{
    for (const StackedBlock& node : lookAheadQueue().stackedBlocks)
        if (node.index == index)
            return node.whole;
    return true;
}

// Fetches the next block and runs it; false when there was none.
bool runFetchedBlock(int fetchKind, bool resetAfterFetch)
{
    RunState& run = engRunState();
    const FetchedBlock fetched = prgFetchBlockToCopy(fetchKind);
    if (!fetched.found)
        return false;
    run.blockIndex = run.fetchedIndex;
    if (resetAfterFetch)
        ncResetBlockState();
    wrecBeforeBlock();
    smonBeforeBlock();
    if (!fetched.stackedText) {
        // the cursor found the block's end when it came into it, as the pre-scan's copy has it
        const TextSpan& next = fetched.span;
        FetchedBlockCopy copy;
        const bool whole = fetched.position == next.start && next.end >= next.start
                               ? prgCopyBlockSpan(copy.text(), next)
                               : prgCopyBlockText(copy.text(), fetched.position, std::wstring::npos);
        runCopiedBlock(copy.text().c_str(), whole);
    } else {
        runCopiedBlock(fetched.stackedText, stackedBlockWhole(run.fetchedIndex));
    }
    wrecAfterBlock();
    smonAfterBlock();
    vmCheckCollisionSteps();
    prgReleaseStackedBlocks(run.blockIndex);
    mdbgUpdateStackVars();
    return true;
}

// Marks the start of a single-block or continuous run; the caller holds the lock.
void beginRun(int32_t kind)
{
    RunState& run = engRunState();
    saveAndForceTraceMode();
    run.runKind = kind;
    run.programEnd = 0;
    run.errorStop = 0;
    run.programStopped = 0;
    run.ncCycleExpansionMarker = 0;
    if (run.progressTotal <= 0.0)
        run.progressTotal = -1.0;
    else if (kind == kRunContinuous)
        postProgressPercent(run.progressCount / run.progressTotal * 100.0);
    run.running = 1;
    run.cuttingRun = cuttingRunFlag();
    statClearChangeMarks();
}

} // namespace

void blockexec()
{
    if (refusedByGuard(kFnBlockexec))
        return;
    runGuarded(kFnBlockexec, [] {
        RunLock lock(false);
        beginRun(kRunSingleBlock);
        if (!atEndOfMainProgram() && runFetchedBlock(kFetchRun, true)) {
            restoreCallStopMark(nextBlockEnd());
            statRefreshDisplay();
        }
        if (atEndOfMainProgram())
            optFlushBlockQueue();
        endOfRunCleanup();
        wrkApplyRevolvedStockCut(-1);
        wrkCollectSubtractResults();
        viewDrawFrameTheRunLeftOut();
        restoreTraceMode();
        engPostToFrame(kWmEngineMessages, 0, 0);
        runReportPositionExtremes();
    });
}

namespace {

// Starts a continuous run under the lock; the standard break point places its stop here.
void startContinuousRun()
{
    RunLock lock(false);
    RunState& run = engRunState();
    beginRun(kRunContinuous);
    if (runOptions().stdBreakPointTemporaryStop() && run.temporaryStop < 0)
        placeTemporaryStop();
    run.lastNotifiedMessages = msgList() ? static_cast<int32_t>(msgList()->pending.size()) : -1;
}

// Watches a continuous run for a program that loops for ever: the blocks it goes without a
// move, and the blocks and errors since it last reached program text it had not run
// before. True (after the error that ends the run) when one of them passed its bound.
class EndlessLoopWatch {
public:
    void beforeBlock() { progressBefore_ = engRunState().progressCount; }
    bool afterBlock()
    {
        const RunState& run = engRunState();
        stillBlocks_ = run.progressCount != progressBefore_ ? 0 : stillBlocks_ + 1;
        text_.afterBlock(run.fetchedBlock);
        if (stillBlocks_ >= kRunBlocksWithoutMove)
            return endRun(kMsgRunLoopsWithoutMove, 4, stillBlocks_);
        if (text_.blocksSince() >= kRunBlocksWithoutProgress)
            return endRun(kMsgRunLoopsWithoutProgress, 5, text_.blocksSince());
        if (text_.errorsSince() >= kRunErrorsWithoutProgress)
            return endRun(kMsgRunErrsWithoutProgress, 6, text_.errorsSince());
        return false;
    }

private:
    static bool endRun(long message, int site, int64_t count)
    {
        msgReport(message, 0, msgLocation(kFnContexec, site), kMsgNoBlockPosition, static_cast<long>(count));
        return true;
    }

    double progressBefore_ = 0.0;
    int64_t stillBlocks_ = 0;
    TextProgress text_;
};

// When a continuous run refreshes the status display: 100 ms after the last refresh, the
// clock read every few blocks only (a read costs as much as a short block's bookkeeping).
class StatusRefreshTimer {
public:
    bool Due()
    {
        if (++blocks_ < kBlocksPerClockRead)
            return false;
        blocks_ = 0;
        return Clock::now() - last_ >= kStatusInterval;
    }
    void Restart() { last_ = Clock::now(); }

private:
    static constexpr int kBlocksPerClockRead = 16;
    Clock::time_point last_ = Clock::now();
    int blocks_ = 0;
};

// One pass of the block loop, under the lock; false when the run stops.
bool runNextBlock(int16_t mode, StatusRefreshTimer& statusTimer, EndlessLoopWatch& loopWatch)
{
    RunState& run = engRunState();
    if (atEndOfMainProgram())
        return false;
    ncResetBlockState();
    loopWatch.beforeBlock();
    if (!runFetchedBlock(mode == kDisplayRun ? kFetchRun : kFetchFastRun, false))
        return false;
    if (loopWatch.afterBlock())
        return false;
    const long shown = msgCountShown();
    if (shown > run.lastNotifiedMessages) {
        run.lastNotifiedMessages = static_cast<int32_t>(shown);
        engPostToFrame(kWmEngineMessages, 0, 0);
    }
    if (runStopTest())
        return false;
    if (mode == kDisplayRun && statusTimer.Due()) {
        statRefreshDisplay();
        statusTimer.Restart();
    }
    return true;
}

void finishContinuousRun(Clock::time_point started, bool timing)
{
    {
        RunLock lock(false);
        optFlushBlockQueue();
        engRunState().fetchedBlock = -1;
        endOfRunCleanup();
        // the last moves' subtractions may still run: their failures and changes land here;
        // a milled stock's profile follows its milling first
        wrkApplyRevolvedStockCut(-1);
        wrkCollectSubtractResults();
        viewDrawFrameTheRunLeftOut();
        if (timing) {
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            wchar_t line[96];
            std::swprintf(line, 96, L"simulation time(sec) = %lf\n", seconds);
            ncPendingMessageText() = line;
            ncFlushPendingMessage();
        }
    }
    RunLock lock(false);
    restoreTraceMode();
    statRefreshDisplay();
    engPostToFrame(kWmEngineMessages, 0, 0);
    runReportPositionExtremes();
}

} // namespace

void contexec()
{
    RunState& run = engRunState();
    const auto started = Clock::now();
    run.lastNotifiedMessages = 0;
    run.engStopFlag = 0;
    if (refusedByGuard(kFnContexec))
        return;
    runGuarded(kFnContexec, [started] {
        const bool timing = engStartup().flag(kFlagSimTiming);
        startContinuousRun();
        const int16_t mode = runOptions().displayMode;
        if (mode == kDisplayRun || mode == kFastRun) {
            StatusRefreshTimer statusTimer;
            EndlessLoopWatch loopWatch;
            {
                // held from block to block: a thread waiting for the engine is handed the lock
                // between two blocks, as a release after each block would let it in
                RunLock lock(true);
                // the window is handed the lock after every block: the move mode's text is
                // made when it reads the item, not for every block
                const HeldMotionWords held(true);
                for (bool more = true; more;) {
                    more = runNextBlock(mode, statusTimer, loopWatch);
                    if (more)
                        CEngineLock::HandOverWithin();
                }
            }
            statRefreshDisplay();
        }
        finishContinuousRun(started, timing);
    });
}

void treset_sw(long flag)
{
    runGuarded(kFnTreset, [flag] {
        prepareRun();
        runlogStartAnew();
        viewResetToolPath(); // the views show the new run's path only
        viewResetToolPathRecords();
        pickClearInfo();     // picked points and holes belong to the last run's moves
        if (flag == 1)
            viewFitAllViews(); // the full reset: every view shows the whole job again
    });
}

namespace {

// The extents also hold the works of the first work unit.
void widenExtentsByWorkUnit()
{
    constexpr double kNone = std::numeric_limits<double>::max();
    txpos lo{kNone, kNone, kNone}, hi{-kNone, -kNone, -kNone};
    if (wrkComputeUnitBounds(0, &lo, &hi) == 0)
        motRunExtents().grow(lo, hi);
}

void prepareRun()
{
    ncClearWordRegistry();
    RunState& run = engRunState();
    ProgramText& t = prgText();
    if (run.maclibSerial != t.prgTextVersion) {
        if (!t.prgMaclibLoaded && !t.maclibFiles.empty())
            prgLoadMaclib();
        run.maclibSerial = t.prgTextVersion;
    }
    prgSetExecStart();
    g_preScanStopped = false;
    {
        // what a stopped run queued still goes out; the next run writes a new program
        CEngineLockGuard guard;
        optFlushBlockQueue();
        optCloseOutputFile();
        optClampFeedSettings();
    }
    const bool full = t.prgTextVersion != run.preparedLoadSerial ||
                      engState().definitionLoadSerial != run.preparedDefinitionState;
    if (full) {
        {
            CEngineLockGuard guard;
            runResetChannelRecords();
        }
        simReset();
        cncFullReset();
        prgSetExecStart();
        ncRunInitProgram(false); // the run's own call below reports a missing program once
        run.progressCount = 0.0; // the pre-scan's moves make the progress total
        runPreScan();
        g_preparedExtents = motRunExtents();
        prgCheckFormulas();
        run.progressTotal = run.progressCount > 0.0 ? run.progressCount : 1.0;
        run.preparedLoadSerial = t.prgTextVersion;
        run.preparedDefinitionState = engState().definitionLoadSerial;
        prgSetExecStart();
    }
    {
        CEngineLockGuard guard;
        runResetChannelRecords();
        holResetHoles();
    }
    simReset();
    motRunExtents() = g_preparedExtents;
    widenExtentsByWorkUnit();
    cncFullReset();
    prgSetExecStart();
    ncRunInitProgram(true);
    run.progressCount = 0.0;
    run.blockCounter = 0;
    run.temporaryStop = -1;
    wrecResetForRun();
    statClearItemTexts();
    reportStartRun();
    if (g_preScanStopped)
        run.ncCycleStopRequest = 1;
}

} // namespace
