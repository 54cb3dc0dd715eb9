// Blocks run end to end: the engine started with the FANUC-like fixture definition, a run
// in progress, and each block parsed and dispatched to the handlers as the run driver does;
// the motion records they put are read back from the motion sink.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/modal_state.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "engine/handlers/block_runs.h"

class HandlerBlocks : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(openFixtureDefinition(), 0);
        startRun();
    }
    void TearDown() override
    {
        engRunState().runKind = kRunIdle;
        EngineTest::TearDown();
    }

    // A run starts, with an empty message list.
    void startRun()
    {
        startContinuousRun();
        msgRebuildFilteredList(0);
    }

    // Runs one block; returns the records it put.
    std::vector<MofRecord> run(const std::wstring& block)
    {
        const size_t before = mofRecordedMotions().size();
        dispatchBlock(block + L"\n");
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

    static std::vector<long> reported() { return allMessageCodes(); }
};

inline void expectPoint(const std::vector<double>& values, double x, double y, double z)
{
    ASSERT_GE(values.size(), 3u);
    EXPECT_NEAR(values[0], x, 1e-9);
    EXPECT_NEAR(values[1], y, 1e-9);
    EXPECT_NEAR(values[2], z, 1e-9);
}
