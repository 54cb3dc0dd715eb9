// The stock edit on a 100 x 80 x 10 plate of the tile-stock edition: the tabs the stock offers,
// edits applied at once (the colour too) and taken back together, the question before pending
// edits are kept or dropped, and the frame's command that opens the dialog (with Shift, the
// scrap removal).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "setupcmds/work_edit_dlg.h"
#include "cut_example_frame.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_work.h"
#include "integration/example_job.h"
#include "mchdef/mch_definition.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "view.h"
#include "plat_draw_surface.h"
#include "support/scratch_folder.h"
#include "work/work_edit.h"
#include "workdlg/work_erase_dlg.h"

namespace {

using D = CWorkEdit;
constexpr UINT kSaveQuestion = 40013;

// The edited stock's extent along X and Y.
std::pair<double, double> editedExtent()
{
    txpos lo{}, hi{};
    if (!wrkEditedWorkBox(&lo, &hi))
        return {-1, -1};
    return {hi.x - lo.x, hi.y - lo.y};
}

class WorkEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        std::unique_ptr<PlatDrawSurface> probe = platCreatePbufferSurface(16, 16, &error);
        if (!probe)
            GTEST_SKIP() << "no headless GL context here: " << error;
        ASSERT_EQ(jobStartEngine(scratch_.folder(), false), 0);
        plate_.stockZ = 10;
        ASSERT_EQ(jobLoad(jobExampleFiles(), plate_, jobTestFineness()), 0);
        started_ = true;
        AfxSetBackend(&boxes_);
        boxes_.SetPolicy(TxModalPolicy::Strict);
        boxes_.SetStrictFailure([](const std::wstring& what) { ADD_FAILURE() << "unscripted: " << platToUtf8(what); });
        services_.chooseWorkFile = [this](CWnd*, const std::wstring& proposal) {
            proposals_.push_back(proposal);
            return saveTo_;
        };
        services_.saveWork = [this](long work, const std::wstring& path) {
            saved_.push_back(path);
            return guiFileSaveWrk(work, -1, path.c_str());
        };
        services_.formatNumber = [](double v) {
            wchar_t s[64];
            std::swprintf(s, std::size(s), L"%.3f", v);
            return std::wstring(s);
        };
    }
    void TearDown() override
    {
        if (!started_)
            return;
        guiTermWorkEdit();
        AfxSetBackend(nullptr);
        guiTermDll();
    }
    static std::wstring valueOf(const D& dialog, const std::wstring& name)
    {
        for (const D::Property& p : dialog.Properties())
            if (!p.group && p.name == name)
                return p.value;
        return L"(none)";
    }
    // The rotation page's angles and centre typed, then applied.
    static void rotate(D& dialog, double aboutZ)
    {
        dialog.FormSelected(D::kTabs, 1);
        dialog.FormTyped(CWorkEditRot::kAngles + 2, std::to_wstring(aboutZ));
        dialog.FormClicked(D::kApply);
    }

    const TempFolder scratch_{"work-edit-"};
    ExampleJob plate_;
    bool started_ = false;
    HeadlessBackend boxes_;
    TxWorkEditServices services_;
    std::wstring saveTo_;
    std::vector<std::wstring> proposals_, saved_;
};

TEST_F(WorkEdit, TheTileStockOffersAnchorRotationAndColourAndShowsItsSizes)
{
    ASSERT_TRUE(guiBatchGetModeFlags() & 0x30) << "the tile-stock edition";
    D dialog(services_);
    dialog.OnInitDialog();
    ASSERT_FALSE(dialog.IsEnded());
    EXPECT_EQ(dialog.Pages(), (std::vector<D::Kind>{D::kAnchor, D::kRotation, D::kColor}));
    EXPECT_FALSE(dialog.Lathe());
    EXPECT_FALSE(dialog.IsShown(D::kWorks)) << "one work: no choice";
    EXPECT_TRUE(dialog.IsShown(CWorkEditAncP::kPoint));
    dialog.FormSelected(D::kTabs, 1);
    EXPECT_TRUE(dialog.IsShown(CWorkEditRot::kAngles));
    EXPECT_FALSE(dialog.IsShown(CWorkEditAncP::kPoint));
    dialog.FormSelected(D::kTabs, 2);
    EXPECT_TRUE(dialog.IsShown(CWorkEditColor::kColour));
    for (int tab = 0; tab < 3; ++tab) {
        dialog.FormSelected(D::kTabs, tab);
        EXPECT_FALSE(dialog.IsShown(CWorkEditReverse::kWay)) << "no turn-over without the lathe, tab " << tab;
        EXPECT_FALSE(dialog.IsShown(CWorkEditZRot::kStep)) << "no quarter turns on a tile stock, tab " << tab;
    }
    EXPECT_EQ(dialog.Control(CWorkEditColor::kColour).palette.size(), 1u) << "the engine's first colour only";
    EXPECT_EQ(valueOf(dialog, L"Width"), L"100.0");
    EXPECT_EQ(valueOf(dialog, L"Depth"), L"80.0");
    EXPECT_EQ(valueOf(dialog, L"Height"), L"10.0");
    EXPECT_FALSE(dialog.Control(D::kReset).enabled);
    ASSERT_GE(dialog.Preview().PreviewId(), 0);
    dialog.OnCancel(); // nothing applied: no question (the strict host fails any box)
    EXPECT_LT(wrkEditedWork(), 0) << "the edit ends with the dialog";
    EXPECT_LT(dialog.Preview().PreviewId(), 0);
}

// A lathe's stock in the tile-stock edition also turns over, moves along its axis only and turns
// about its axis only.
TEST_F(WorkEdit, ALathesStockTurnsOverAndMovesAlongItsAxisOnly)
{
    const int16_t kept = ncLatheMachine();
    ncLatheMachine() = 1;
    D dialog(services_);
    dialog.OnInitDialog();
    ncLatheMachine() = kept;
    ASSERT_TRUE(dialog.Lathe());
    EXPECT_EQ(dialog.Pages(), (std::vector<D::Kind>{D::kAnchor, D::kRotation, D::kReverse, D::kColor}));
    EXPECT_FALSE(dialog.Control(CWorkEditAncP::kPoint).enabled);
    EXPECT_FALSE(dialog.Control(CWorkEditAncP::kPoint + 1).enabled);
    EXPECT_TRUE(dialog.Control(CWorkEditAncP::kPoint + 2).enabled);
    dialog.FormSelected(D::kTabs, 1);
    EXPECT_FALSE(dialog.Control(CWorkEditRot::kAngles).enabled);
    EXPECT_TRUE(dialog.Control(CWorkEditRot::kAngles + 2).enabled);
    EXPECT_FALSE(dialog.IsShown(CWorkEditRot::kCentre)) << "about its own axis";
    EXPECT_FALSE(dialog.IsShown(CWorkEditRot::kPointMenu));
    dialog.FormSelected(D::kTabs, 2);
    ASSERT_TRUE(dialog.IsShown(CWorkEditReverse::kWay));
    EXPECT_EQ(dialog.Control(CWorkEditReverse::kWay).items.size(), 1u) << "a tile stock turns over about X only";
    dialog.OnCancel();
}

// The property list's numbers: trailing zeros go, one decimal stays.
TEST_F(WorkEdit, PropertyNumbersKeepOneDecimal)
{
    const D dialog(services_);
    const std::pair<double, const wchar_t*> cases[] = {
        {12.5, L"12.5"}, {3, L"3.0"}, {0, L"0.0"}, {-2.25, L"-2.25"}, {100, L"100.0"}, {0.125, L"0.125"}};
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(dialog.PropertyNumber(value), shown) << value;
}

TEST_F(WorkEdit, AppliedEditsShowAtOnceAndResetTakesThemAllBack)
{
    D dialog(services_);
    dialog.OnInitDialog();
    ASSERT_NEAR(editedExtent().first, 100, 1e-3);

    // a typed anchor off the origin is marked; Apply sends it and the edits start at 0 again
    dialog.FormTyped(CWorkEditAncP::kPoint, L"10");
    dialog.FormTyped(CWorkEditAncP::kPoint + 2, L"5");
    EXPECT_TRUE(dialog.AxisShown());
    dialog.FormClicked(D::kApply);
    EXPECT_EQ(dialog.Control(CWorkEditAncP::kPoint).text, L"0.000");
    EXPECT_EQ(dialog.Control(CWorkEditAncP::kPoint + 2).text, L"0.000");
    EXPECT_FALSE(dialog.AxisShown()) << "the anchor went back to the origin";
    EXPECT_TRUE(dialog.Modified());
    EXPECT_TRUE(dialog.Control(D::kReset).enabled);

    // a quarter turn about Z swaps the plate's extents
    rotate(dialog, 90);
    const auto [x, y] = editedExtent();
    EXPECT_NEAR(x, 80, 1);
    EXPECT_NEAR(y, 100, 1);
    // a text that is no number turns by nothing
    dialog.FormTyped(CWorkEditRot::kAngles, L"abc");
    dialog.FormClicked(D::kApply);
    EXPECT_NEAR(editedExtent().first, 80, 1);

    // both edits go back in one step
    dialog.FormClicked(D::kReset);
    EXPECT_FALSE(dialog.Modified());
    EXPECT_FALSE(dialog.Control(D::kReset).enabled);
    const auto [x0, y0] = editedExtent();
    EXPECT_NEAR(x0, 100, 1e-3);
    EXPECT_NEAR(y0, 80, 1e-3);
    dialog.OnCancel();
}

// The colour page's Apply recolours the plate's stock (the strict host fails the error box a
// refused colour would raise) and counts as an edit that Reset takes back.
TEST_F(WorkEdit, TheColourPageRecoloursTheTileStock)
{
    D dialog(services_);
    dialog.OnInitDialog();
    dialog.FormSelected(D::kTabs, 2);
    dialog.FormClicked(D::kApply);
    EXPECT_TRUE(dialog.Modified());
    EXPECT_TRUE(dialog.Control(D::kReset).enabled);
    dialog.FormClicked(D::kReset);
    EXPECT_FALSE(dialog.Modified());
    dialog.OnCancel();
}

// Closing with pending edits asks; what each answer leaves on the stock shows when the edit
// is opened again.
TEST_F(WorkEdit, ClosingWithPendingEditsKeepsOrDropsThemByTheAnswer)
{
    {
        D dialog(services_);
        dialog.OnInitDialog();
        rotate(dialog, 90);
        ASSERT_TRUE(dialog.Modified());
        boxes_.ScriptBox(kSaveQuestion, IDCANCEL);
        dialog.OnCancel();
        EXPECT_FALSE(dialog.IsEnded()) << "Cancel stays";
        // Yes and the file dialog dismissed: closed, the turn kept, nothing written
        boxes_.ScriptBox(kSaveQuestion, IDYES);
        dialog.OnCancel();
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(proposals_, std::vector<std::wstring>{L""}) << "a standard work is offered no name";
        EXPECT_TRUE(saved_.empty());
    }
    {
        D dialog(services_);
        dialog.OnInitDialog();
        EXPECT_NEAR(editedExtent().first, 80, 1) << "the turn was kept";
        rotate(dialog, 90);
        EXPECT_NEAR(editedExtent().first, 100, 1);
        boxes_.ScriptBox(kSaveQuestion, IDNO);
        dialog.OnCancel();
        EXPECT_TRUE(dialog.IsEnded());
    }
    {
        D dialog(services_);
        dialog.OnInitDialog();
        EXPECT_NEAR(editedExtent().first, 80, 1) << "No took the second turn back";
        // Yes with a file: the work-file saver writes it
        rotate(dialog, 90);
        saveTo_ = scratch_.file(L"turned.wrk");
        boxes_.ScriptBox(kSaveQuestion, IDYES);
        dialog.OnCancel();
        EXPECT_EQ(saved_, std::vector<std::wstring>{saveTo_});
        EXPECT_TRUE(std::filesystem::exists(platToUtf8(saveTo_)));
    }
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

TEST_F(WorkEdit, SaveAndCloseWritesTheWorkFileOrStaysOpen)
{
    D dialog(services_);
    dialog.OnInitDialog();
    rotate(dialog, 90);
    dialog.OnOK(); // the file dialog dismissed
    EXPECT_FALSE(dialog.IsEnded());
    saveTo_ = scratch_.file(L"edited.wrk");
    dialog.OnOK();
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.m_nModalResult, IDOK);
    EXPECT_TRUE(std::filesystem::exists(platToUtf8(saveTo_)));
    EXPECT_LT(wrkEditedWork(), 0);
}

// With two works the combo lists both; a change of work with pending edits asks, and Cancel
// stays on the work with its edits.
TEST_F(WorkEdit, TwoWorksAreChosenInTheComboAndCancelKeepsThePendingEdits)
{
    ASSERT_EQ(jobBuildBoxWork(1, {40, 30, 20}, {0, 0, 0}, jobTestFineness()), 0);
    D dialog(services_);
    dialog.OnInitDialog();
    ASSERT_TRUE(dialog.IsShown(D::kWorks));
    const std::vector<std::wstring>& items = dialog.Control(D::kWorks).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].substr(0, 4), L"1 : ");
    EXPECT_EQ(items[1].substr(0, 4), L"2 : ");
    EXPECT_EQ(dialog.Control(D::kWorks).selection, 0);
    EXPECT_EQ(dialog.WorkId(), 0);

    rotate(dialog, 90);
    boxes_.ScriptBox(kSaveQuestion, IDCANCEL);
    dialog.FormSelected(D::kWorks, 1);
    EXPECT_EQ(dialog.Control(D::kWorks).selection, 0);
    EXPECT_EQ(dialog.WorkId(), 0);
    EXPECT_TRUE(dialog.Modified());

    // No: the turn goes back and the second work is edited
    boxes_.ScriptBox(kSaveQuestion, IDNO);
    dialog.FormSelected(D::kWorks, 1);
    EXPECT_EQ(dialog.WorkId(), 1);
    EXPECT_FALSE(dialog.Modified());
    EXPECT_EQ(valueOf(dialog, L"Width"), L"40.0");
    EXPECT_EQ(valueOf(dialog, L"Height"), L"20.0");
    dialog.OnCancel();
    EXPECT_EQ(boxes_.UnusedScripts(), 0u);
}

} // namespace

namespace {

// File > Edit the stock through the frame on the cut example: the stock edit, or with Shift in
// the tile-stock edition the scrap removal's first variant.
using WorkEditCommand = CutExampleFrame;

TEST_F(WorkEditCommand, TheCommandOpensTheStockEditAndWithShiftTheScrapRemoval)
{
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_WORK_EDIT).enabled);
    std::vector<UINT> opened;
    std::wstring caption;
    boxes_.AddResponder(D::IDD, [&](CDialogEx& dialog) {
        opened.push_back(D::IDD);
        caption = dialog.GetWindowText();
        dynamic_cast<D&>(dialog).OnCancel();
        return IDCANCEL;
    });
    frame_.SendMessage(WM_COMMAND, ID_WORK_EDIT);
    boxes_.AddResponder(CWorkErase::IDD, [&](CDialogEx& dialog) {
        opened.push_back(CWorkErase::IDD);
        caption = dialog.GetWindowText();
        dynamic_cast<CWorkErase&>(dialog).OnCancel();
        return IDCANCEL;
    });
    TxSetKeyModifiers(true, false);
    frame_.SendMessage(WM_COMMAND, ID_WORK_EDIT);
    TxSetKeyModifiers(false, false);
    EXPECT_EQ(opened, (std::vector<UINT>{D::IDD, CWorkErase::IDD}));
    EXPECT_EQ(caption, L"Erase pieces of the stock");
    EXPECT_LT(wrkEditedWork(), 0) << "the edit ends with the dialog";
}

} // namespace
