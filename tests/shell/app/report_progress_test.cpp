// The process report built on a worker thread under its progress dialog, after the example
// job ran through the run driver: the dialog closes with the report built, and cancelling
// asks the engine to stop without closing it early.
#include <gtest/gtest.h>

#include "app/app_strings.h"
#include "app/report_jobs.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "support/scratch_folder.h"

namespace {

constexpr long kProcess = 0;

class ReportProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxshellAddStrings();
        AfxSetBackend(&backend_);
        ASSERT_FALSE(scratch_.folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), job_, jobCoarsestFineness()), 0);
        guiClearReport();
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        items_.ints[0] = kProcess;
        guiGetReportItem(&options_, &decimals_, &items_);
    }
    void TearDown() override
    {
        *guiGetGuiStop() = 0;
        guiTermReport(kProcess);
        guiTermDll();
        AfxSetBackend(nullptr);
    }
    long rows() const
    {
        tagGUIPackParams block{};
        block.ints[0] = kProcess;
        return guiGetReportListCnt(&block);
    }

    HeadlessBackend backend_{TxModalPolicy::Strict};
    const TempFolder scratch_{"report-progress-"};
    const ExampleJob job_{};
    long options_ = 0, decimals_ = 0;
    tagGUIPackParams items_{};
};

TEST_F(ReportProgress, TheReportIsBuiltWhileTheDialogWaitsAndEscapeOnlyAsksToStop)
{
    struct Case {
        bool escape;
        bool cancelled;
        int16_t stopAsked;
    } cases[] = {{false, false, 0}, {true, true, 1}};
    for (const Case& c : cases) {
        *guiGetGuiStop() = 0;
        guiTermReport(kProcess);
        if (c.escape)
            backend_.AddResponder(IDD_TX_PROGRESS, [](CDialogEx& shown) {
                EXPECT_EQ(shown.GetWindowText(), TxshellString(IDS_JOB_REPORT)) << "the job's status text";
                shown.OnCancel();
                EXPECT_FALSE(shown.IsEnded()) << "it waits for the job";
                return INT_PTR(IDCANCEL);
            });
        int result = -99;
        bool cancelled = !c.cancelled;
        EXPECT_EQ(TxBuildReportWithProgress(nullptr, options_, decimals_, &items_, &result, &cancelled), IDOK);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(guiGetGuiStop()->load(), c.stopAsked);
        EXPECT_GT(rows(), 1) << "a row per tool and the total";
    }
    EXPECT_EQ(backend_.UnusedScripts(), 0u);
}

} // namespace
