// The collation of measured points: what the dialog shows of the engine's settings, what it
// sends on OK (typed text that is no number as 0, an empty separator as blanks) and that it
// closes with OK, the errors shown, when the check failed.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "automation/engine_batch_host.h"
#include "core/engine_state.h"
#include "core/run_report.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_work.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "plat_text.h"
#include "support/example_files.h"
#include "support/scratch_folder.h"
#include "viewtools/measure_collate_dlg.h"
#include "work/work_units.h"

namespace {

using C = CMeasureCollate;

class MeasureCollate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        services_.showErrors = [this] { ++errorsShown_; };
        services_.updateMessages = [this] { ++messagesUpdated_; };
    }
    void TearDown() override { guiTermDll(); }
    static void setPointFile(const std::wstring& path)
    {
        auto p = std::make_unique<tagGUIPackParams>();
        p->ints[0] = C::kPointFileKind;
        std::wcsncpy(p->paths[0], path.c_str(), kGuiPathChars - 1);
        guiSetPathName(*p);
    }
    static std::unique_ptr<tagGUIPackParams> settings()
    {
        auto p = std::make_unique<tagGUIPackParams>();
        guiGetMeasureCollate(p.get());
        return p;
    }

    const TempFolder scratch_{"measure-collate-"};
    TxViewToolServices services_;
    int errorsShown_ = 0, messagesUpdated_ = 0;
};

TEST_F(MeasureCollate, TheDialogShowsTheEngineSettingsAndSendsWhatWasTyped)
{
    auto start = std::make_unique<tagGUIPackParams>();
    std::wcscpy(start->texts[0], L",");
    start->ints[0] = 1, start->ints[1] = 2, start->ints[2] = 3;
    start->dbls[0] = 0.05, start->dbls[1] = 0.1;
    guiSetMeasureCollate(start.get());
    const std::wstring missing = scratch_.folder() + L"/none.txt";
    setPointFile(missing);

    C dialog(services_);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Control(C::kFile).text, missing);
    EXPECT_EQ(dialog.Control(C::kSeparator).text, L",");
    EXPECT_EQ(dialog.Control(C::kItemZ).text, L"3");
    EXPECT_EQ(TxLeadingNumber(dialog.Control(C::kBelowTolerance).text), 0.1);

    dialog.FormTyped(C::kSeparator, L"");
    dialog.FormTyped(C::kItemX, L"two");
    dialog.FormTyped(C::kItemY, L"4");
    dialog.FormTyped(C::kAboveTolerance, L"0.2");
    dialog.OnOK();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.m_nModalResult, IDOK) << "closes with OK although the file is missing";
    EXPECT_LT(dialog.Result(), 0);
    EXPECT_EQ(errorsShown_, 1);
    EXPECT_EQ(messagesUpdated_, 1);

    const auto sent = settings();
    EXPECT_EQ(std::wstring(sent->texts[0]), L"") << "items separated by blanks";
    EXPECT_EQ(sent->ints[0], 0) << "no number reads 0";
    EXPECT_EQ(sent->ints[1], 4);
    EXPECT_EQ(sent->dbls[0], 0.2);
    EXPECT_EQ(sent->dbls[1], 0.1);
}

TEST_F(MeasureCollate, ATypedPathIsTheFileTheEngineChecks)
{
    const std::wstring typed = scratch_.folder() + L"/points.txt";
    setPointFile(L"");
    C dialog(services_);
    dialog.OnInitDialog();
    dialog.FormTyped(C::kFile, typed);
    dialog.OnOK();
    auto p = std::make_unique<tagGUIPackParams>();
    p->ints[0] = C::kPointFileKind;
    guiGetPathName(p.get());
    EXPECT_EQ(std::wstring(p->paths[0]), typed);
}

// The measured points are where the work stands: a box of 60 x 60 x 30 placed at
// (-30, -30, 10) has its top at Z40 over X and Y from -30 to 30 and nothing above Z10
// beside it, whatever frame the grid keeps it in.
TEST_F(MeasureCollate, PointsAreMatchedWhereThePlacedStockStands)
{
    copyExampleFiles(scratch_, {"job.mch", "job.tol"});
    engState().ncEngineModeFlags =
        (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | kModeGrid3Axis;
    wrkSelectStockEngine();
    const std::wstring batch = scratch_.file(L"placed.txb");
    writeBytes(batch, "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 60 60 30 -30 -30 10\n");
    TXBATCH::EngineBatchHost host;
    ASSERT_EQ(TXBATCH::RunBatchFile(batch, host), TXBATCH::kBatchCompleted);
    const std::wstring points = scratch_.file(L"points.txt"), report = scratch_.file(L"match.txt");
    writeBytes(points, "-10,10,40\n40,40,10\n25,-25,39.5\n");
    setPointFile(points);
    runlogSetReportPath(report.c_str());

    C dialog(services_);
    dialog.OnInitDialog();
    dialog.OnOK();
    runlogClose();
    EXPECT_EQ(dialog.Result(), 0);
    const std::string text = readBytes(report);
    for (const char* line : {"-10,10,40 => 40.000000(0.000000)\r\n", // on the top
                             "40,40,10 => 10.000000(0.000000)\r\n",  // beside the stock
                             "25,-25,39.5 => 40.000000(0.500000)high\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

} // namespace
