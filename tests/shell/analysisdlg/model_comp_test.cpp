// The model comparison of the tile stock after the example job was cut: the cut stock
// against its own work file reaches no class, thresholds out of order are refused with the
// order they must keep, the class switches, the area's limits and a design that cannot be
// loaded.
#include <gtest/gtest.h>

#include <memory>

#include "analysis/model_comp.h"
#include "analysisdlg/model_comp_dlg.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_modelcomp.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "modal_host.h"
#include "support/scratch_folder.h"

namespace {

using M = CModelCompQor;

// Answers every box with OK and keeps what it said.
class BoxRecorder : public HeadlessBackend {
public:
    int MessageBox(const std::wstring& text, UINT, UINT stringId) override
    {
        boxes.push_back({stringId, text});
        return IDOK;
    }
    std::vector<std::pair<UINT, std::wstring>> boxes;
};

class ModelComparison : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scratch_ = std::make_unique<TempFolder>("model-comp-dlg-");
        ASSERT_FALSE(scratch_->folder().empty());
        ASSERT_EQ(jobStartEngine(scratch_->folder(), false), 0);
        ASSERT_EQ(jobLoad(jobExampleFiles(), ExampleJob{}, jobCoarsestFineness()), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        ASSERT_EQ(guiFileSaveWrk(0, 0, scratch_->file(L"cut.wrk").c_str()), 0);
    }
    static void TearDownTestSuite()
    {
        guiTermDll();
        scratch_.reset();
    }
    void SetUp() override
    {
        AfxSetBackend(&backend_);
        compResetModelComp();
        services_.chooseOpenPath = [this](CWnd*, int kind, const std::wstring&) {
            EXPECT_EQ(kind, 25);
            return design_;
        };
        services_.startModelComp = [this](std::function<void(long)> ended) {
            ++started_;
            ended(guiDoModelComp());
            return true;
        };
        services_.showErrors = [this] { ++errorLists_; };
    }
    void TearDown() override { AfxSetBackend(nullptr); }

    // The dialog open with the cut stock's own work file as the design.
    void OpenWithTheCutStock(M& dialog)
    {
        dialog.OnInitDialog();
        design_ = scratch_->file(L"cut.wrk");
        dialog.OnBrowse(M::kDesign);
    }
    // The classes of one kind switched on with the thresholds, the rest off.
    static void SetClasses(M& dialog, int kind, std::vector<std::wstring> thresholds)
    {
        for (int row = M::kClasses - 1; row >= 0; --row)
            if (dialog.Control(M::ClassSwitch(kind, row)).checked)
                dialog.FormClicked(M::ClassSwitch(kind, row));
        for (int row = 0; row < static_cast<int>(thresholds.size()); ++row) {
            dialog.FormClicked(M::ClassSwitch(kind, row));
            dialog.FormTyped(M::ClassThreshold(kind, row), thresholds[row]);
        }
    }

    static inline std::unique_ptr<TempFolder> scratch_;
    BoxRecorder backend_;
    TxAnalysisServices services_;
    std::wstring design_;
    int started_ = 0;
    int errorLists_ = 0;
};

TEST_F(ModelComparison, TheCutStockAgainstItselfReachesNoClass)
{
    M dialog(services_);
    OpenWithTheCutStock(dialog);
    EXPECT_EQ(dialog.Control(M::kDesign).text, scratch_->file(L"cut.wrk"));
    EXPECT_FALSE(dialog.Control(M::kTarget).visible) << "one work: nothing to choose";
    EXPECT_EQ(dialog.Target(), 0);
    // a work file lies where it was saved
    EXPECT_TRUE(dialog.Control(M::kAsLoaded).checked);
    EXPECT_FALSE(dialog.Control(M::kAtStock).enabled);
    EXPECT_FALSE(dialog.Control(M::kAtPoint).enabled);
    EXPECT_FALSE(dialog.Control(M::kShowGouges).enabled) << "no result yet";

    SetClasses(dialog, M::kGouge, {L"0.1", L"0.5"});
    SetClasses(dialog, M::kUncut, {L"0.1", L"0.5", L"1"});
    dialog.OnButton(M::kCompare);
    EXPECT_TRUE(backend_.boxes.empty());
    ASSERT_EQ(started_, 1);
    ASSERT_TRUE(dialog.HasResult());
    long gouge = 7, uncut = 7;
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, -1);
    // every class in use is marked not reached, the unused one stays blank
    for (UINT id : {M::ClassReached(M::kGouge, 0), M::ClassReached(M::kGouge, 1), M::ClassReached(M::kUncut, 0),
                    M::ClassReached(M::kUncut, 1), M::ClassReached(M::kUncut, 2)})
        EXPECT_EQ(dialog.Control(id).text, L"not reached") << id;
    EXPECT_EQ(dialog.Control(M::ClassReached(M::kGouge, 2)).text, L"");
    // the view shows the stock in its class colours and the (empty) deviation areas
    EXPECT_EQ(dialog.ShowMask(), 1 | 8 | 16);
    EXPECT_EQ(guiGetShowElmModelComp(), 1 | 8 | 16);
    EXPECT_TRUE(dialog.Control(M::kShowGouges).enabled);

    // a changed threshold makes the result invalid
    dialog.FormTyped(M::ClassThreshold(M::kGouge, 1), L"0.6");
    EXPECT_FALSE(dialog.HasResult());
    EXPECT_EQ(dialog.Control(M::ClassReached(M::kGouge, 0)).text, L"");
    EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 0);
}

TEST_F(ModelComparison, ThresholdsOutOfOrderAreRefusedWithTheOrderTheyMustKeep)
{
    struct Case {
        const char* what;
        std::vector<std::wstring> gouge;
        bool refused;
    } cases[] = {
        {"equal neighbours", {L"0.1", L"0.1", L"1.0"}, true},
        {"falling", {L"0.5", L"0.1"}, true},
        {"below the least threshold", {L"0.001"}, true},
        {"rising, class 3 off", {L"0.1", L"0.5"}, false},
        {"the least threshold itself", {L"0.01"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        M dialog(services_);
        OpenWithTheCutStock(dialog);
        EXPECT_EQ(dialog.Control(M::kLeastThreshold).text, L"0.01");
        SetClasses(dialog, M::kGouge, c.gouge);
        SetClasses(dialog, M::kUncut, {L"0.1"});
        backend_.boxes.clear();
        started_ = 0;
        dialog.OnButton(M::kCompare);
        EXPECT_EQ(started_, c.refused ? 0 : 1);
        ASSERT_EQ(backend_.boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(backend_.boxes[0].first, 40076u);
            EXPECT_NE(backend_.boxes[0].second.find(L"\nLeast threshold <= class 1 < class 2 < class 3"),
                      std::wstring::npos)
                << backend_.boxes[0].second;
            EXPECT_TRUE(dialog.Control(M::kCompare).enabled);
        }
    }
}

TEST_F(ModelComparison, AClassGoesOnOnlyAfterAnOnClassAndOffWithTheClassesAfterIt)
{
    M dialog(services_);
    OpenWithTheCutStock(dialog);
    SetClasses(dialog, M::kGouge, {L"0.1", L"0.2", L"0.3"});
    dialog.FormClicked(M::ClassSwitch(M::kGouge, 0));
    for (int row = 0; row < M::kClasses; ++row)
        EXPECT_FALSE(dialog.Control(M::ClassSwitch(M::kGouge, row)).checked) << row;
    EXPECT_FALSE(dialog.Control(M::ClassSwitch(M::kGouge, 1)).enabled);
    dialog.FormClicked(M::ClassSwitch(M::kGouge, 0));
    dialog.FormClicked(M::ClassSwitch(M::kGouge, 2)); // class 2 is off
    EXPECT_FALSE(dialog.Control(M::ClassSwitch(M::kGouge, 2)).checked);
    EXPECT_TRUE(dialog.Control(M::ClassSwitch(M::kGouge, 0)).checked);
}

TEST_F(ModelComparison, TheAreaKeepsItsDivisionsAndCornersInRange)
{
    M dialog(services_);
    OpenWithTheCutStock(dialog);
    EXPECT_FALSE(dialog.Control(M::kCorner1X).enabled) << "the whole model is compared";
    dialog.FormClicked(M::kArea);
    EXPECT_TRUE(dialog.Control(M::kCorner1X).enabled);
    EXPECT_TRUE(dialog.Control(M::kShowContours).checked);
    for (const auto& [typed, kept] : {std::pair{L"0", L"1"}, {L"250", L"100"}, {L"12", L"12"}}) {
        dialog.FormTyped(M::kDivisions, typed);
        EXPECT_EQ(dialog.Control(M::kDivisions).text, kept) << typed;
    }
    // a corner outside the design's box is moved onto it
    txpos min{}, max{};
    ASSERT_EQ(guiGetModelCompMinMax(&min, &max), 1);
    dialog.FormTyped(M::kCorner2X, L"1000");
    EXPECT_NEAR(std::wcstod(dialog.Control(M::kCorner2X).text.c_str(), nullptr), max.x, 1e-3);
    dialog.FormTyped(M::kCorner1X + 2, L"-1000");
    EXPECT_NEAR(std::wcstod(dialog.Control(M::kCorner1X + 2).text.c_str(), nullptr), min.z, 1e-3);
}

// The views' binding is the dialog's while it is open; its area pick is offered with the
// area alone, hides the area map while the user draws, and a drawn area switches it off with
// what the views showed before, the area map on.
TEST_F(ModelComparison, TheAreaPickIsTheViewsBindingsWhileTheDialogIsOpen)
{
    std::vector<CWnd*> bound;
    std::vector<bool> picks;
    int closed = 0;
    services_.bindViews = [&](CWnd* owner) { bound.push_back(owner); };
    services_.areaPick = [&](bool on) { picks.push_back(on); };
    services_.closed = [&] { ++closed; };
    M dialog(services_);
    OpenWithTheCutStock(dialog);
    ASSERT_EQ(bound, (std::vector<CWnd*>{&dialog}));
    EXPECT_FALSE(dialog.Control(M::kAreaPick).enabled) << "the whole model is compared";
    const auto off = dialog.Control(M::kAreaPick).image;
    ASSERT_NE(off, nullptr) << "the switch shows its picture";

    dialog.FormClicked(M::kArea);
    ASSERT_TRUE(dialog.Control(M::kAreaPick).enabled);
    dialog.FormClicked(M::kShowDesign); // off: the design is not shown
    const long before = dialog.ShowMask();
    ASSERT_EQ(before, 1 | 4);
    dialog.FormClicked(M::kAreaPick);
    EXPECT_EQ(picks, (std::vector<bool>{true}));
    EXPECT_EQ(dialog.ShowMask(), 1) << "no area map while the area is drawn";
    const auto on = dialog.Control(M::kAreaPick).image;
    ASSERT_NE(on, nullptr);
    EXPECT_NE(on, off) << "a waiting pick shows its second picture";
    EXPECT_EQ(guiGetShowElmModelComp(), 1);

    // a band drawn in a view that has none keeps the corners
    const std::wstring corner = dialog.Control(M::kCorner2X).text;
    dialog.OnAreaPicked(5, 0);
    EXPECT_EQ(picks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(dialog.Control(M::kAreaPick).checked);
    EXPECT_EQ(dialog.Control(M::kAreaPick).image, off);
    EXPECT_EQ(dialog.ShowMask(), 1 | 2 | 4) << "the area sent shows the design and the area map";
    EXPECT_EQ(dialog.Control(M::kCorner2X).text, corner);

    // unticked by hand the views show what they showed before
    dialog.FormClicked(M::kAreaPick);
    EXPECT_EQ(dialog.ShowMask(), 1 | 2);
    dialog.FormClicked(M::kAreaPick);
    EXPECT_EQ(dialog.ShowMask(), 1 | 2 | 4);
    EXPECT_EQ(guiGetShowElmModelComp(), 1 | 2 | 4);

    dialog.FormClicked(M::kAreaPick);
    dialog.OnCancel();
    EXPECT_EQ(picks.back(), false) << "closing ends the area pick";
    EXPECT_EQ(bound, (std::vector<CWnd*>{&dialog, nullptr})) << "the replaced binding is back";
    EXPECT_EQ(closed, 1);
}

TEST_F(ModelComparison, ADesignThatCannotBeLoadedLeavesThePathShown)
{
    M dialog(services_);
    OpenWithTheCutStock(dialog);
    design_ = scratch_->file(L"missing.stl");
    dialog.OnBrowse(M::kDesign);
    EXPECT_EQ(errorLists_, 1);
    EXPECT_EQ(dialog.Control(M::kDesign).text, scratch_->file(L"cut.wrk"));
    // cancelling the file dialog changes nothing
    design_.clear();
    dialog.OnBrowse(M::kDesign);
    EXPECT_EQ(errorLists_, 1);
    EXPECT_EQ(dialog.Control(M::kDesign).text, scratch_->file(L"cut.wrk"));
}

// A path typed into the design field: Compare follows the field's text, loads the typed
// file when clicked and compares with it; a typed file the engine refuses starts nothing.
TEST_F(ModelComparison, ATypedDesignPathIsComparedWith)
{
    M dialog(services_);
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.Control(M::kCompare).enabled) << "no design yet";
    dialog.FormTyped(M::kDesign, scratch_->file(L"missing.stl"));
    EXPECT_TRUE(dialog.Control(M::kCompare).enabled);
    dialog.OnButton(M::kCompare);
    EXPECT_EQ(errorLists_, 1);
    EXPECT_EQ(started_, 0);
    EXPECT_EQ(dialog.Control(M::kDesign).text, scratch_->file(L"missing.stl")) << "the typed text stays";
    dialog.FormTyped(M::kDesign, L"");
    EXPECT_FALSE(dialog.Control(M::kCompare).enabled);

    dialog.FormTyped(M::kDesign, scratch_->file(L"cut.wrk"));
    dialog.OnButton(M::kCompare);
    EXPECT_EQ(errorLists_, 1);
    ASSERT_EQ(started_, 1);
    EXPECT_TRUE(dialog.HasResult());
    EXPECT_TRUE(dialog.Control(M::kAsLoaded).checked) << "the typed work file lies where it was saved";
    long gouge = 7, uncut = 7;
    ASSERT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
    EXPECT_EQ(gouge, -1);
    EXPECT_EQ(uncut, -1);
}

// Enter in the design field loads the typed path there and then, and never closes the window:
// a file the engine refuses is reported; Enter in another field is left to the window (its
// Close).
TEST_F(ModelComparison, EnterInTheDesignFieldLoadsTheTypedPath)
{
    M dialog(services_);
    dialog.OnInitDialog();
    dialog.FormTyped(M::kDesign, scratch_->file(L"missing.stl"));
    EXPECT_TRUE(dialog.FormEnterPressed(M::kDesign));
    EXPECT_EQ(errorLists_, 1) << "the refusal is reported";
    EXPECT_TRUE(dialog.Control(M::kAtStock).enabled);

    dialog.FormTyped(M::kDesign, scratch_->file(L"cut.wrk"));
    EXPECT_TRUE(dialog.FormEnterPressed(M::kDesign));
    EXPECT_EQ(errorLists_, 1);
    EXPECT_FALSE(dialog.Control(M::kAtStock).enabled) << "the work file was loaded: it lies where it was saved";
    EXPECT_TRUE(dialog.Control(M::kCompare).enabled);
    EXPECT_TRUE(dialog.FormEnterPressed(M::kDesign));
    EXPECT_FALSE(dialog.FormEnterPressed(M::ClassThreshold(M::kGouge, 0)));
    dialog.OnButton(M::kCompare);
    EXPECT_EQ(errorLists_, 1);
    EXPECT_EQ(started_, 1);
    EXPECT_TRUE(dialog.HasResult());
}

} // namespace
