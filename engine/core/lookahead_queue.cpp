// The run driver's block fetch: from the blocks the look-ahead stacked, else from the
// program text, stacking what the look-ahead reads.
#include "core/lookahead_queue.h"

#include <cwchar>
#include <utility>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_state.h"

const wchar_t* prgFetchNextBlock(int kind, int32_t* status, int64_t* position, int32_t index)
{
    RunState& run = engRunState();
    ProgramText& t = prgText();
    LookAheadQueue& q = lookAheadQueue();
    *status = 0;
    *position = -1;
    run.fetchedFromLookAhead = false;
    if (kind == kFetchRun || kind == kFetchFastRun)
        run.fetchKind = kind;
    if (!q.stackedBlocks.empty()) {
        for (const StackedBlock& node : q.stackedBlocks) {
            if (index >= 0 && node.index > index)
                break;
            if (index < 0 || node.index == index) {
                run.fetchedIndex = node.index;
                run.fetchedBlock = node.position;
                run.fetchedFromLookAhead = q.stackedBlocks.front().readByLookAhead;
                *position = node.position;
                return node.text.c_str();
            }
        }
        if (kind != kFetchLookAhead)
            return nullptr;
        // the look-ahead reads on past the stacked blocks
    }
    if (!prgHasBuffer())
        return nullptr;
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
    if (kind == kFetchLookAhead) {
        // a block longer than the block buffer is refused when it runs: the look-ahead
        // reads nothing of it
        std::wstring copy;
        const bool whole = prgCopyBlockText(copy, run.fetchedBlock, std::wstring::npos);
        if (!whole)
            copy.clear();
        if (q.stackedBlocks.empty() || run.fetchedIndex > q.stackedBlocks.back().index) {
            q.stackedBlocks.push_back({run.fetchedBlock, std::move(copy), false, run.fetchedIndex, whole});
            if (engStartup().flag(kFlagTraceMode)) {
                wchar_t line[64];
                std::swprintf(line, 64, L"-stacked-->%zu>", q.stackedBlocks.back().text.size());
                msgReport(0, 0, 0, kMsgNoBlockPosition, std::wstring(line) + q.stackedBlocks.back().text);
            }
            return q.stackedBlocks.back().text.c_str();
        }
    }
    return prgAtFetched(run.fetchedBlock, fetched);
}
