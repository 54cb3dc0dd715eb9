// The run driver's block fetch: from the blocks the look-ahead stacked, else from the
// program text, stacking what the look-ahead reads.
#include "core/lookahead_queue.h"

#include <cwchar>
#include <utility>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"

namespace {

// The stacked block of the index (-1: the first), or null.
const StackedBlock* stackedBlockOf(int32_t index)
{
    for (const StackedBlock& node : lookAheadQueue().stackedBlocks) {
        if (index >= 0 && node.index > index)
            break;
        if (index < 0 || node.index == index)
            return &node;
    }
    return nullptr;
}

// Takes a stacked block as the fetched one.
const wchar_t* fetchStacked(const StackedBlock& node, int64_t* position)
{
    RunState& run = engRunState();
    run.fetchedIndex = node.index;
    run.fetchedBlock = node.position;
    run.fetchedFromLookAhead = lookAheadQueue().stackedBlocks.front().readByLookAhead;
    *position = node.position;
    return node.text.c_str();
}

// Moves the read pointer past the next block of the program text and counts it; that
// block's span.
TextSpan stepOverTextBlock(int kind, int32_t* status, int64_t* position)
{
    RunState& run = engRunState();
    ProgramText& t = prgText();
    const TextSpan fetched = t.readPointer;
    run.fetchedBlock = fetched.start;
    *position = run.fetchedBlock;
    if (!(kind == kFetchRun && t.prgTextVersion == kLoadSerialLoading)) {
        if (prgCursorToNextBlock() != 0) {
            *status = -1;
            run.fetchStatus = -1;
        } else {
            run.fetchStatus = 0;
            prgMakeCursorBlockCurrent();
        }
    }
    t.readPointer = t.currentBlock;
    run.fetchedIndex = ++run.blockCounter;
    return fetched;
}

// Stacks the block just read by the look-ahead; its stacked text, or null when a block of
// that index is stacked already.
const wchar_t* stackReadBlock()
{
    const RunState& run = engRunState();
    LookAheadQueue& q = lookAheadQueue();
    if (!q.stackedBlocks.empty() && run.fetchedIndex <= q.stackedBlocks.back().index)
        return nullptr;
    // a block longer than the block buffer is refused when it runs: the look-ahead
    // reads nothing of it
    std::wstring copy;
    const bool whole = prgCopyBlockText(copy, run.fetchedBlock, std::wstring::npos);
    if (!whole)
        copy.clear();
    q.stackedBlocks.push_back({run.fetchedBlock, std::move(copy), false, run.fetchedIndex, whole});
    if (engStartup().flag(kFlagTraceMode)) {
        wchar_t line[64];
        std::swprintf(line, 64, L"-stacked-->%zu>", q.stackedBlocks.back().text.size());
        msgReport(0, 0, 0, kMsgNoBlockPosition, std::wstring(line) + q.stackedBlocks.back().text);
    }
    return q.stackedBlocks.back().text.c_str();
}

// What every fetch does first: the fetch state reset, and the kind of a run kept.
void beginFetch(int kind, int32_t* status, int64_t* position)
{
    RunState& run = engRunState();
    *status = 0;
    *position = -1;
    run.fetchedFromLookAhead = false;
    if (kind == kFetchRun || kind == kFetchFastRun)
        run.fetchKind = kind;
}

} // namespace

const wchar_t* prgFetchNextBlock(int kind, int32_t* status, int64_t* position, int32_t index)
{
    beginFetch(kind, status, position);
    if (!lookAheadQueue().stackedBlocks.empty()) {
        if (const StackedBlock* node = stackedBlockOf(index))
            return fetchStacked(*node, position);
        if (kind != kFetchLookAhead)
            return nullptr;
        // the look-ahead reads on past the stacked blocks
    }
    if (!prgHasBuffer())
        return nullptr;
    const TextSpan fetched = stepOverTextBlock(kind, status, position);
    if (kind == kFetchLookAhead)
        if (const wchar_t* stacked = stackReadBlock())
            return stacked;
    return prgAtFetched(engRunState().fetchedBlock, fetched);
}

FetchedBlock prgFetchBlockToCopy(int kind)
{
    FetchedBlock f;
    beginFetch(kind, &f.status, &f.position);
    if (!lookAheadQueue().stackedBlocks.empty()) {
        if (const StackedBlock* node = stackedBlockOf(-1)) {
            f.stackedText = fetchStacked(*node, &f.position);
            f.found = true;
        }
        return f;
    }
    if (!prgHasBuffer())
        return f;
    f.span = stepOverTextBlock(kind, &f.status, &f.position);
    prgFetchedInText(f.position, f.span);
    f.found = true;
    return f;
}
