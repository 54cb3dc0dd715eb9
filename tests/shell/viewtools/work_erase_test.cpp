// Scrap removal over a 100 x 80 x 10 plate that a slot along Y at X 25 cut through: the strip
// left of the slot is joined to nothing. Clicks in the dialog's preview erase it; the count,
// the temporary copy, reset, the close question and save decide what the stock keeps, and the
// next run cuts the stock as the dialog left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "app/main_frame.h"
#include "settings/option_record.h"
#include "cut_example_frame.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_view.h"
#include "gui_work.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "plat_draw_surface.h"
#include "support/scratch_folder.h"
#include "view/view_draw.h"
#include "work/work_edit.h"
#include "workdlg/work_erase_dlg.h"

namespace {

using D = CWorkErase;
constexpr UINT kSaveQuestion = 40013;
constexpr double kStrip = 20 * 80 * 10; // the piece the slot cut free

class WorkErase : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        std::unique_ptr<PlatDrawSurface> probe = platCreatePbufferSurface(16, 16, &error);
        if (!probe)
            GTEST_SKIP() << "no headless GL context here: " << error;
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        ExampleJob plate;
        plate.stockZ = 10;
        ASSERT_EQ(jobLoad(jobExampleFiles(), plate, jobTestFineness()), 0);
        ASSERT_EQ(jobBuildStock(plate, jobTestFineness()), 0);
        slot_ = scratch_.file(L"slot.nc");
        writeText(slot_, "T1 M06\nG00 X25. Y-10.\nG00 Z-1.\nG01 Y90. F600.\nG00 Z40.\nM30\n");
        ASSERT_EQ(jobRun(slot_), 0);
        AfxSetBackend(&boxes_);
        boxes_.SetPolicy(TxModalPolicy::Strict);
        boxes_.SetStrictFailure([](const std::wstring& what) { ADD_FAILURE() << "unscripted: " << platToUtf8(what); });
        services_.chooseWorkFile = [this](CWnd*, const std::wstring& proposal) {
            proposals_.push_back(proposal);
            return saveTo_;
        };
    }
    void TearDown() override
    {
        if (!started())
            return;
        guiTermWorkEdit();
        AfxSetBackend(nullptr);
        guiTermDll();
    }
    bool started() const { return !slot_.empty(); }
    static void writeText(const std::wstring& path, const char* text)
    {
        FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs(text, f);
        std::fclose(f);
    }
    // A left click in the preview on the world point as the preview shows it.
    static void clickOn(D& dialog, const txpos& world)
    {
        const long preview = dialog.Preview().PreviewId();
        ASSERT_GE(preview, 0);
        double window[3] = {};
        ASSERT_EQ(viewProjectPoint(preview, world, window), 0);
        const int height = 240; // the preview's off-screen surface
        dialog.FormPreviewClicked(D::kPreview, static_cast<int>(window[0]), height - 1 - static_cast<int>(window[1]));
    }
    static std::wstring countShown(const D& dialog)
    {
        const std::wstring& status = const_cast<D&>(dialog).Control(D::kStatus).text;
        const size_t at = status.rfind(L" : ");
        return at == std::wstring::npos ? L"" : status.substr(at + 3);
    }

    const TempFolder scratch_{"work-erase-"};
    HeadlessBackend boxes_;
    TxWorkEraseServices services_;
    std::wstring slot_, saveTo_;
    std::vector<std::wstring> proposals_;
};

TEST_F(WorkErase, ClicksEraseTheLoosePieceAndCloseAsksBeforeTheRemovalsAreKept)
{
    const double cut = jobStockVolume();
    D dialog(0, 1, services_);
    dialog.OnInitDialog();
    ASSERT_GE(dialog.Preview().PreviewId(), 0);
    EXPECT_FALSE(dialog.IsShown(D::kWorks)) << "one work: no choice";
    EXPECT_TRUE(dialog.StandardWork()) << "the built stock has no work file";
    EXPECT_EQ(countShown(dialog), L"0");

    // removal off: a click erases nothing; reset before any removal does nothing
    clickOn(dialog, {10, 40, 10});
    EXPECT_EQ(dialog.Removed(), 0);
    dialog.FormClicked(D::kReset);
    EXPECT_FALSE(dialog.TempSaved());

    // on twice: the temporary copy is made once
    dialog.FormClicked(D::kRemoval);
    ASSERT_TRUE(dialog.TempSaved());
    const std::wstring copy = wrkTempWorkFileName();
    EXPECT_FALSE(copy.empty());
    dialog.FormClicked(D::kRemoval);
    dialog.FormClicked(D::kRemoval);
    EXPECT_EQ(std::wstring(wrkTempWorkFileName()), copy);

    clickOn(dialog, {-20, 40, 0}); // beside the plate
    EXPECT_EQ(dialog.Removed(), 0);
    clickOn(dialog, {10, 40, 10});
    EXPECT_EQ(dialog.Removed(), 1);
    EXPECT_EQ(countShown(dialog), L"1");
    EXPECT_NEAR(cut - jobStockVolume(), kStrip, 0.01 * kStrip);

    // Cancel keeps the dialog; No takes the removal back from the copy
    boxes_.ScriptBox(kSaveQuestion, IDCANCEL);
    dialog.OnCancel();
    EXPECT_EQ(dialog.Removed(), 1) << "still open";
    boxes_.ScriptBox(kSaveQuestion, IDNO);
    dialog.OnCancel();
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
    EXPECT_NEAR(jobStockVolume(), cut, 1e-6 * cut);
    EXPECT_LT(dialog.Preview().PreviewId(), 0) << "the preview ends with the dialog";
}

// A plate no cut has parted has nothing loose: switching removal on warns so (the slotted
// plate of the other cases switches on with no box, the strict host would fail an unscripted
// one), and removal is on all the same.
TEST_F(WorkErase, RemovalOnAnUncutPlateWarnsThatNothingIsLoose)
{
    ExampleJob plate;
    plate.stockZ = 10;
    ASSERT_EQ(jobBuildStock(plate, jobTestFineness()), 0);
    D dialog(0, 1, services_);
    dialog.OnInitDialog();
    boxes_.ScriptBox(28045, IDOK);
    dialog.FormClicked(D::kRemoval);
    EXPECT_EQ(boxes_.UnusedScripts(), 0u) << "the warning was shown";
    EXPECT_TRUE(dialog.PickWord() & D::kScrapPick);
    dialog.OnCancel();
}

TEST_F(WorkErase, ASavedRemovalIsWhatTheNextRunCuts)
{
    const double cut = jobStockVolume();
    saveTo_ = scratch_.file(L"cleaned.wrk");
    {
        D dialog(0, 1, services_);
        dialog.OnInitDialog();
        dialog.FormClicked(D::kRemoval);
        clickOn(dialog, {10, 40, 10});
        ASSERT_EQ(dialog.Removed(), 1);
        // Yes: the standard work is offered no name, the removals stay and are saved
        boxes_.ScriptBox(kSaveQuestion, IDYES);
        dialog.OnCancel();
        EXPECT_EQ(boxes_.UnusedScripts(), 0u);
        ASSERT_EQ(proposals_.size(), 1u);
        EXPECT_TRUE(proposals_[0].empty());
    }
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(saveTo_)));
    const double cleaned = jobStockVolume();
    EXPECT_NEAR(cut - cleaned, kStrip, 0.01 * kStrip);
    // a run in the air cuts nothing: it starts from the cleaned stock
    const std::wstring air = scratch_.file(L"air.nc");
    writeText(air, "T1 M06\nG00 X50. Y40. Z40.\nG01 X60. F600.\nM30\n");
    ASSERT_EQ(jobRun(air), 0);
    EXPECT_NEAR(jobStockVolume(), cleaned, 1e-6 * cleaned);

    // closing without an erase asks nothing (the box policy fails any box)
    D again(0, 0, services_);
    again.OnInitDialog();
    again.OnCancel();
    EXPECT_NEAR(jobStockVolume(), cleaned, 1e-6 * cleaned);
}

TEST_F(WorkErase, SaveAndResetStartTheCountAgain)
{
    const double cut = jobStockVolume();
    D dialog(0, 1, services_);
    dialog.OnInitDialog();
    dialog.FormClicked(D::kRemoval);
    clickOn(dialog, {10, 40, 10});
    ASSERT_EQ(dialog.Removed(), 1);
    dialog.FormClicked(D::kReset);
    EXPECT_EQ(dialog.Removed(), 0);
    EXPECT_FALSE(dialog.TempSaved());
    EXPECT_FALSE(dialog.Control(D::kRemoval).checked) << "reset switches removal off";
    EXPECT_NEAR(jobStockVolume(), cut, 1e-6 * cut) << "the strip is back";

    dialog.FormClicked(D::kRemoval);
    clickOn(dialog, {10, 40, 10});
    saveTo_ = scratch_.file(L"saved.wrk");
    dialog.FormClicked(D::kSave);
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(saveTo_)));
    EXPECT_EQ(dialog.Removed(), 0);
    EXPECT_FALSE(dialog.TempSaved());
    EXPECT_EQ(countShown(dialog), L"0");
    dialog.OnCancel(); // nothing pending: no question
    EXPECT_NEAR(cut - jobStockVolume(), kStrip, 0.01 * kStrip);
}

} // namespace

namespace {

// File > Remove scrap from the stock through the frame on the cut example: greyed until the
// settings switch it on and in batch, then it opens the scrap removal; removal switches on
// with the warning that nothing is loose (the example's stock is one body), and the edit ends
// with the dialog.
using ScrapCommand = CutExampleFrame;

TEST_F(ScrapCommand, TheSettingsSwitchTheCommandOnAndItOpensTheScrapRemoval)
{
    const uint8_t kept = Options().workScrap;
    Options().workScrap = 0;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_WORK_SCRAP).enabled);
    Options().workScrap = 1;
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_WORK_SCRAP).enabled);
    app_.m_dwBatchMode |= kBatchModeOn;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_WORK_SCRAP).enabled) << "not in batch";
    app_.m_dwBatchMode &= ~kBatchModeOn;

    bool opened = false;
    std::wstring caption;
    boxes_.AddResponder(D::IDD, [&](CDialogEx& dialog) {
        auto& erase = dynamic_cast<D&>(dialog);
        opened = true;
        caption = erase.GetWindowText();
        // the example's program leaves its stock one body: nothing is loose
        EXPECT_FALSE(guiIsValidWorkEditScrap(erase.WorkId()));
        erase.FormClicked(D::kRemoval);
        EXPECT_TRUE(erase.PickWord() & D::kScrapPick) << "removal is on all the same";
        EXPECT_EQ(std::count(boxes_.shown.begin(), boxes_.shown.end(), 28045u), 1) << "the warning was shown";
        EXPECT_TRUE(erase.TempSaved());
        erase.OnCancel();
        return IDCANCEL;
    });
    frame_.SendMessage(WM_COMMAND, ID_WORK_SCRAP);
    EXPECT_TRUE(opened);
    EXPECT_EQ(caption, L"Scrap removal");
    EXPECT_LT(wrkEditedWork(), 0) << "the edit ends with the dialog";
    Options().workScrap = kept;
}

// Save the stock... writes a work file, whatever name is typed: the file dialog it opens offers
// the work files alone and preselects them.
TEST_F(ScrapCommand, SavingTheStockOffersWorkFilesOnly)
{
    const uint8_t kept = Options().workScrap;
    Options().workScrap = 1;
    std::vector<CFileDialog::Filter> offered;
    int preselected = 0;
    std::wstring extension;
    boxes_.AddResponder(kTxFileDialogTemplate, [&](CDialogEx& dialog) {
        auto& files = dynamic_cast<CFileDialog&>(dialog);
        offered = files.GetFilters();
        preselected = files.m_nFilterIndex;
        extension = files.m_strDefExt;
        return IDCANCEL;
    });
    boxes_.AddResponder(D::IDD, [&](CDialogEx& dialog) {
        auto& erase = dynamic_cast<D&>(dialog);
        erase.FormClicked(D::kSave);
        erase.OnCancel();
        return IDCANCEL;
    });
    frame_.SendMessage(WM_COMMAND, ID_WORK_SCRAP);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].patterns, L"*.wrk");
    EXPECT_EQ(preselected, 1);
    EXPECT_EQ(extension, L"wrk");
    Options().workScrap = kept;
}

} // namespace
