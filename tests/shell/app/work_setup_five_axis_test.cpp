// The five-axis table example's stock set up in the window's dialogs: the project starts
// with the usual 100 × 80 × 30 box, the user makes it the example's 60 × 60 × 30 box at
// (-30, -30, 0), and the example program run on it gives the machining report and the
// removed volume the example's batch gives.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "automation/engine_batch_host.h"
#include "gui_engine.h"
#include "gui_report.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "shell/app/work_setup_fixture.h"
#include "support/csv_lines.h"
#include "shell/app/bar_set_up.h"
#include "support/example_files.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

constexpr UINT kBoxButton = 1452;

// The example job's frame, then the five-axis example's project opened in it.
class FiveAxisSetUp : public WorkSetUp {
protected:
    void SetUp() override
    {
        WorkSetUp::SetUp();
        copyExampleFiles(job_, {"five_axis_table.mch", "five_axis_table.nc", "five_axis_table.txb"});
        std::ofstream(platToUtf8(job_.file(L"five_axis.prjx")))
            << "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-12-17(thu) 12:00\n"
               ".ncdfile1 five_axis_table.nc\n.mchfile five_axis_table.mch\n.tolfiles1 job.tol\n"
               ".WUD0.work 0 8451 Stock 0\n.wrkjig.param 100.0000 80.0000 0.0000 0.0000 30.0000 0.0000 0.0000 "
               "0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n";
        answers_ = {job_.file(L"five_axis.prjx")};
        frame_.SendMessage(WM_COMMAND, ID_FILE_OPEN_PROJECT);
        waitForJobEnd();
        pump();
        ASSERT_EQ(app_.m_strProjectFile, job_.file(L"five_axis.prjx"));
    }
    // The first stock made the example's box in the shape and stock dialogs.
    void setUpTheExamplesBox()
    {
        boxes_.AddResponder(CSetWrkJigShape::IDD, [](CDialogEx& dialog) {
            auto& shape = dynamic_cast<CSetWrkJigShape&>(dialog);
            shape.FormClicked(kBoxButton);
            for (UINT value : {0u, 1u})
                shape.FormTyped(CSetWrkJigShape::kValue + value, L"60");
            shape.FormTyped(CSetWrkJigShape::kValue + 2, L"30");
            shape.OnOK();
            return IDOK;
        });
        answerHubDefiningTheFirstStock(boxes_, [](CWorkDlg& work) {
            work.FormClicked(CWorkDlg::kShapeButton);
            work.FormTyped(CWorkDlg::kPosX, L"-30");
            work.FormTyped(CWorkDlg::kPosX + 1, L"-30");
        });
        frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
        waitForJobEnd();
        pump();
    }
    // The batch's lines run in the job's folder.
    void runBatch(const std::wstring& name, const std::string& lines = {})
    {
        if (!lines.empty())
            std::ofstream(platToUtf8(job_.file(name.c_str()))) << lines;
        TXBATCH::EngineBatchHost host;
        EXPECT_EQ(TXBATCH::RunBatchFile(job_.file(name.c_str()), host), TXBATCH::kBatchCompleted) << platToUtf8(name);
    }
};

TEST_F(FiveAxisSetUp, TheExamplesBoxSetUpInTheDialogsGivesTheBatchsReport)
{
    setUpTheExamplesBox();
    const double box = jobStockVolume();
    ASSERT_NEAR(box, 60.0 * 60.0 * 30.0, 0.01 * box) << "the box the dialogs defined";

    guiClearReport();
    tagGUIPackParams cutting{};
    cutting.ints[0] = cutting.ints[1] = kSimCutting;
    ASSERT_EQ(guiSetSimSetting(1, &cutting, false), 0);
    ASSERT_EQ(jobRun(job_.file(L"five_axis_table.nc")), 0);
    const double removedInTheWindow = box - jobStockVolume();
    runBatch(L"window_report.txb", "REPORT time out/window_report.csv\nEXIT\n");

    runBatch(L"five_axis_table.txb");
    const double removedByBatch = box - jobStockVolume();
    EXPECT_GT(removedByBatch, 2000.0) << "the batch cut its box";
    EXPECT_NEAR(removedInTheWindow, removedByBatch, 0.01 * removedByBatch);
    const std::vector<std::string> window = csvLines(readBytes(job_.file(L"out/window_report.csv")));
    const std::vector<std::string> batch = csvLines(readBytes(job_.file(L"out/five_axis_table_report.csv")));
    ASSERT_GE(batch.size(), 2u);
    EXPECT_EQ(window, batch);
}

} // namespace
