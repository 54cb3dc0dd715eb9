// The thickness check after the example job was cut in the 3-axis grid edition: the output
// proposed beside the last work file, input refused before the engine is asked, a thickness
// the engine refuses keeps the dialog open, a good one writes the thickened stock and closes.
#include <gtest/gtest.h>

#include <filesystem>

#include "analysisdlg/thick_dlg.h"
#include "automation/engine_batch_host.h"
#include "automation/tx_batch.h"
#include "core/engine_state.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_work.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_text.h"
#include "stockengine/stock_engine.h"
#include "support/example_files.h"
#include "support/scratch_folder.h"
#include "work/work_units.h"

using namespace TXBATCH;

namespace {

// The mark @ goes between name and extension, and the folder is kept. With the second argument
// true the name itself gives way to Thick, so std.wrk becomes Thick@.wrk. An empty path gives an
// empty proposal, not a bare @.
TEST(ThicknessProposal, TheThickenedStockGoesBesideTheLastWorkFile)
{
    EXPECT_EQ(TxThickProposal(L"/jobs/part.wrk", false), L"/jobs/part@.wrk");
    EXPECT_EQ(TxThickProposal(L"/jobs/std.wrk", true), L"/jobs/Thick@.wrk");
    EXPECT_EQ(TxThickProposal(L"", false), L"");
}

// Cuts the example job through a real batch file, so the dialog works on stock the engine
// produced. The tests then call the dialog's handlers directly, without DoModal, and inspect the
// dialog object afterwards.
class ThicknessCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch_.folder().empty());
        backend_.SetStrictFailure([this](const std::wstring& line) { unanswered_ += line + L"\n"; });
        AfxSetBackend(&backend_);
        copyExampleFiles(scratch_, {"job.mch", "job.tol", "job.nc"});
        writeBytes(scratch_.file(L"g.txb"),
                   "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nCUT job.nc ic_asw_a_ g.wrk\nEXIT\n");
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        // Both groups of stock mode bits are cleared before the one mode is set, so no earlier
        // mode stays beside it. This and the engine selection come before the batch, which cuts
        // with the stock engine chosen here.
        engState().ncEngineModeFlags = (engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock)) | ::kModeGrid3Axis;
        wrkSelectStockEngine();
        EngineBatchHost host;
        ASSERT_EQ(RunBatchFile(scratch_.file(L"g.txb"), host), kBatchCompleted);
        tagGUIPackParams last{};
        last.ints[0] = 4;
        // copy adds no terminator. The struct was zeroed and one character is left free, so the
        // path still ends in a null.
        scratch_.file(L"g.wrk").copy(last.paths[0], kGuiPathChars - 1);
        guiSetPathName(last);
        ASSERT_EQ(guiEnthickModel(), 0);
        // Runs the work at once and calls ended before returning, so the outcome is settled when
        // OnOK comes back. The counter tells input the dialog refused itself from input that
        // reached the engine.
        services_.startThickness = [this](double thickness, const std::wstring& path, std::function<void(long)> ended) {
            ++started_;
            guiSetThickSetting(thickness);
            ended(guiDoThick(path.c_str()));
            return true;
        };
    }
    void TearDown() override
    {
        guiTermDll();
        AfxSetBackend(nullptr);
        EXPECT_EQ(unanswered_, L"");
    }
    HeadlessBackend backend_{TxModalPolicy::Strict};
    std::wstring unanswered_;
    const TempFolder scratch_{"thickness-check-"};
    TxAnalysisServices services_;
    int started_ = 0;
};

TEST_F(ThicknessCheck, AGoodThicknessWritesTheThickenedStockAndCloses)
{
    CThick dialog(services_);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Control(CThick::kPath).text, scratch_.file(L"g@.wrk"));
    // The text is parsed back to a number, so the check does not depend on how the dialog formats
    // it.
    EXPECT_DOUBLE_EQ(std::wcstod(dialog.Control(CThick::kThickness).text.c_str(), nullptr), guiGetThickSetting());
    dialog.Control(CThick::kThickness).text = L"0.6";
    dialog.OnOK();
    EXPECT_EQ(started_, 1);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.m_nModalResult, IDOK);
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(scratch_.file(L"g@.wrk"))));
    tagGUIPackParams last{};
    // The same selector under which SetUp stored g.wrk, so the path read back has replaced it.
    last.ints[0] = 4;
    ASSERT_EQ(guiGetPathName(&last), 0);
    EXPECT_EQ(std::wstring(last.paths[0]), scratch_.file(L"g@.wrk")) << "the next check starts from it";
}

TEST_F(ThicknessCheck, RefusedInputStartsNothingAndAnEngineRefusalKeepsTheDialogOpen)
{
    // 1e-11 is above zero and still refused, so the dialog's limit is a small positive value. The
    // last case has a good thickness and fails on the empty path alone.
    struct Case {
        const wchar_t* thickness;
        const wchar_t* path;
    } refused[] = {{L"1e-11", L"t.wrk"}, {L"-0.5", L"t.wrk"}, {L"0", L"t.wrk"}, {L"0.6", L""}};
    for (const Case& c : refused) {
        CThick dialog(services_);
        dialog.OnInitDialog();
        dialog.Control(CThick::kThickness).text = c.thickness;
        dialog.Control(CThick::kPath).text = c.path;
        // Every refusal has to raise this box; a silent one would leave the script unused.
        backend_.ScriptBox(21204, IDOK);
        dialog.OnOK();
        EXPECT_EQ(backend_.UnusedScripts(), 0u) << c.thickness;
        // The counter is not reset between cases, so one start would fail this case and those
        // after it.
        EXPECT_EQ(started_, 0) << c.thickness;
        EXPECT_FALSE(dialog.IsEnded());
    }
    // far below one grid cell: the engine refuses, the values stay for a correction
    CThick dialog(services_);
    dialog.OnInitDialog();
    dialog.Control(CThick::kThickness).text = L"0.00001";
    // 0.00001 passes the dialog's own check, as the count of 1 shows, and is turned down by
    // guiDoThick. No box is scripted, so the dialog must not raise one of its own here.
    dialog.OnOK();
    EXPECT_EQ(started_, 1);
    EXPECT_FALSE(dialog.IsEnded());
    // The end callback has to release the dialog after a failure too, or the thickness could not
    // be corrected and tried again.
    EXPECT_FALSE(dialog.Running());
    EXPECT_TRUE(dialog.Control(CThick::kThickness).enabled);
    EXPECT_EQ(dialog.Control(CThick::kThickness).text, L"0.00001");
    dialog.OnCancel();
    EXPECT_EQ(dialog.m_nModalResult, IDCANCEL);
}

} // namespace
