// The example job end to end: the engine in the tile-stock edition reads the job's machine
// definition, tools, box stock and NC program, runs it with contexec, and the results are
// held against the figures the job's dimensions imply.
#include <cmath>
#include <string>

#include "engine_fixture.h"
#include "example_job.h"
#include "gui_files.h"
#include "message_list.h"
#include "motion_state.h"

namespace {

std::wstring examplePath(const char* name)
{
    return platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/" + name);
}

// Every message of the list, one per line with its code, for failure output.
std::string reportedMessages()
{
    std::string out;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        out += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + " [" + platToUtf8(n->msg.detail) + "]\n";
    return out;
}

class ExampleJobRun : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_EQ(guiFileOpenMch(examplePath("job.mch").c_str()), 0);
    }

    void runJob()
    {
        ASSERT_EQ(prgOpenProgram(examplePath("job.nc").c_str()), 0);
        treset_sw(0);
        contexec();
        takePosted();
    }

    const ExampleJob job;
};

TEST_F(ExampleJobRun, CuttingTimeIsTheFeedPathOverTheFeeds)
{
    runJob();
    EXPECT_EQ(runState().runKind, kRunIdle);
    EXPECT_EQ(reportedMessages(), "");
    const RunTotals& totals = motRunTotals();
    EXPECT_NEAR(totals.cutTime, job.cuttingTime(), job.cuttingTime() * 0.001);
    const double feedLength = job.facingLength() + job.pocketPlungeLength() + job.pocketPathLength() +
                              job.drillLength();
    EXPECT_NEAR(totals.cutLength, feedLength, feedLength * 0.001);
}

} // namespace
