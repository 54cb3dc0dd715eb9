// The look-ahead queue: blocks that the look-ahead has read ahead of the block being
// run, in block-index order, each with a full copy of its text.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "core/made_at_first_use.h"
#include "core/program_text.h"

struct StackedBlock {
    int64_t position = 0;     // text position of the block
    std::wstring text;        // the whole block, up to its end-of-block character
    bool readByLookAhead = false;
    int32_t index = 0;
    bool whole = true;        // false: longer than the block buffer, its text left empty
};

struct LookAheadQueue {
    std::deque<StackedBlock> stackedBlocks;
    int64_t blockPosition = -1; // the look-ahead's block after a partial release
    int64_t endPosition = -1;   // and its end-of-block character
    void reset()
    {
        stackedBlocks.clear();
        blockPosition = endPosition = -1;
    }
};

// Asked several times a block; its queue allocates when made.
struct LookAheadQueueTag;
inline LookAheadQueue& lookAheadQueue() { return MadeAtFirstUse<LookAheadQueue, LookAheadQueueTag>::get(); }

// Fetch kinds of prgFetchNextBlock.
constexpr int kFetchRun = 10;
constexpr int kFetchFastRun = 11;
constexpr int kFetchLookAhead = 12;
// The run driver's block fetch: the stacked block of the index when there is one (index -1:
// the first), else the next block of the program text; the look-ahead kind stacks what it
// reads. Null when no block is left.
const wchar_t* prgFetchNextBlock(int kind, int32_t* status, int64_t* position, int32_t index);
// The run's fetch of the next block, for a run that copies a block of the program text
// itself: the first stacked block's text, or the span of the program text's next block,
// whose text is not laid out for reading in place until a reader asks for it.
struct FetchedBlock {
    bool found = false;                   // false when no block is left
    const wchar_t* stackedText = nullptr; // null: a block of the program text, at span
    int64_t position = -1;
    TextSpan span;
    int32_t status = 0;
};
FetchedBlock prgFetchBlockToCopy(int kind);
// The machine definition's initial modal block (empty until a definition sets it).
std::wstring& initialModalBlock();
