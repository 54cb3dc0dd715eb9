// Blocks run end to end: the engine started with the FANUC-like fixture definition, a run
// in progress, and each block parsed and dispatched to the handlers as the run driver does;
// the motion records they put are read back from the motion sink.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ncdata/block_parser.h"
#include "ncdata/block_words.h"
#include "engine/core/engine_fixture.h"
#include "gui_files.h"
#include "core/message_list.h"
#include "core/modal_state.h"
#include "motion/mof_records.h"
#include "session/run_driver.h"
#include "session/sim_reset.h"

class HandlerBlocks : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const std::string path = std::string(TX_TEST_DATA_DIR) + "/fanuc_mill.mch";
        ASSERT_EQ(guiFileOpenMch(platFromUtf8(path).c_str()), 0);
        startRun();
    }
    void TearDown() override
    {
        runState().runKind = kRunIdle;
        EngineTest::TearDown();
    }

    // A run starts: interpreter reset (with the initial modal block), records emptied.
    void startRun()
    {
        runState().runKind = kRunContinuous;
        ncResetInterpreterState();
        mofClearRecordedMotions();
        msgResetList(0);
    }

    // Runs one block; returns the records it put.
    std::vector<MofRecord> run(const std::wstring& block)
    {
        const size_t before = mofRecordedMotions().size();
        ncResetBlockState();
        ncBlockState().flags = 0;
        ncBlockState().moveDone = 0;
        const std::wstring text = block + L"\n";
        ncParseBlock(kRequestParseBlock, text.c_str());
        const std::vector<MofRecord>& all = mofRecordedMotions();
        return std::vector<MofRecord>(all.begin() + static_cast<long>(before), all.end());
    }

    // The records of the block with the given code.
    static std::vector<MofRecord> withCode(const std::vector<MofRecord>& records, int code)
    {
        std::vector<MofRecord> out;
        for (const MofRecord& r : records)
            if (r.code == code)
                out.push_back(r);
        return out;
    }

    static std::vector<long> reported()
    {
        std::vector<long> codes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            codes.push_back(n->msg.code);
        return codes;
    }
};

inline void expectPoint(const std::vector<double>& values, double x, double y, double z)
{
    ASSERT_GE(values.size(), 3u);
    EXPECT_NEAR(values[0], x, 1e-9);
    EXPECT_NEAR(values[1], y, 1e-9);
    EXPECT_NEAR(values[2], z, 1e-9);
}
