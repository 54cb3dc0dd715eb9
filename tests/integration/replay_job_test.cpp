// The example job cut again from its motion-record file: after the run the stock is built
// anew and the replay's re-cut removes what the run removed.
#include <gtest/gtest.h>

#include <cmath>

#include "core/run_state.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "motion/mof_file.h"
#include "support/scratch_folder.h"

namespace {

TEST(ReplayJob, AReCutFromTheRecordFileRemovesWhatTheRunRemoved)
{
    const TempFolder scratch{"replay-job-"};
    const ExampleJob job;
    ASSERT_EQ(jobStartEngine(scratch.folder(), false), 0);
    ASSERT_EQ(jobLoad(jobExampleFiles(), job, jobCoarsestFineness()), 0);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    const double cut = jobStockVolume();
    ASSERT_LT(cut, job.stockVolume() - 1000.0);

    ASSERT_EQ(jobBuildStock(job, jobCoarsestFineness()), 0);
    ASSERT_GT(jobStockVolume(), cut + 1000.0) << "the stock is whole again";
    // cutting is switched on for the replay only
    engRunState().cuttingRun = 0;
    EXPECT_GT(mofReplayPath(3, 0, nullptr), 50);
    EXPECT_EQ(engRunState().cuttingRun, 0);
    EXPECT_NEAR(jobStockVolume(), cut, 1e-9 * job.stockVolume());
    guiTermDll();
}

} // namespace
