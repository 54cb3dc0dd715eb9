// Blocks handed to the handlers one at a time, as the run driver dispatches them inside a
// continuous run; the motion records they put collect in the motion sink.
#pragma once
#include <string>
#include <vector>

#include "core/controller_select.h"
#include "core/run_state.h"
#include "motion/mof_records.h"
#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "session/run_driver.h"
#include "session/sim_reset.h"

// A continuous run starts: interpreter reset (with the initial modal block), records emptied.
inline void startContinuousRun()
{
    engRunState().runKind = kRunContinuous;
    ncResetInterpreterState();
    mofClearRecordedMotions();
}

// Parses and dispatches one block (its text ends with a line feed).
inline void dispatchBlock(const std::wstring& text)
{
    ncResetBlockState();
    ncBlockState().ncBlockStatus = 0;
    ncBlockConsumed() = 0;
    InsertedBlock inserted;
    ncParseBlock(kRequestParseBlock, text.c_str(), inserted);
}

// A continuous run of the blocks; the motion records they put, counted while the sink is
// emptied every flush records.
inline size_t runBlocksCountingRecords(const std::vector<std::wstring>& blocks, size_t flush)
{
    size_t records = 0;
    startContinuousRun();
    for (const std::wstring& block : blocks) {
        dispatchBlock(block);
        if (mofRecordedMotions().size() >= flush) {
            records += mofRecordedMotions().size();
            mofClearRecordedMotions();
        }
    }
    return records + mofRecordedMotions().size();
}
