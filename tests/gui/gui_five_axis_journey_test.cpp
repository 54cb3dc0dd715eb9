// The 5-axis grid edition's window started from a machine definition alone, as a new user
// starts: the block set up in Works, jigs and chucks with the pointer's clicks and typed
// keys, the tools and the program opened from the File menu, then a run.
#include "gui/machine_alone_window.h"
#include "gui/user_input.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "gui_work.h"
#include "plat_text.h"
#include "workdlg/set_wrkjig_add.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

class FiveAxisJourney : public MachineAloneWindow {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"five_axis.mch", "job.tol", "five_axis.h"})
            copyIn(TX_EXAMPLES_DIR, name);
        Start(L"-kestal_%_");
        openFile("Open &machine definition...", "five_axis.mch");
    }
    void setUpBlockInTheDialogs();

    // what the set-up's add page offered
    bool offeredStock_ = false, offeredJig_ = true;
};

// Works, jigs and chucks > + > Add a stock: the shape dialog takes the block's 100 x 80 x 30,
// OK in both.
void FiveAxisJourney::setUpBlockInTheDialogs()
{
    TxQtBackend& qt = *qt_;
    qt.AddResponder(CSetWrkJigShape::IDD, [](CDialogEx&) {
        QTest::qWait(100);
        userFillIn(CSetWrkJigShape::kValue, {"100", "80", "30"});
        return IDCANCEL;
    });
    qt.AddResponder(CSetWrkJigDlg::IDD, [this](CDialogEx&) {
        QTest::qWait(100);
        auto* bar = onTop<QTabBar>(CSetWrkJigDlg::kTabs);
        if (!bar || bar->count() == 0) {
            userClick(buttonOnTop("cancel"));
            return IDCANCEL;
        }
        chooseAddPage();
        auto* jig = onTop<QPushButton>(CSetWrkJigAdd::kAddJig);
        offeredJig_ = jig && jig->isVisible();
        offeredStock_ = addStockFromTheAddPage();
        if (offeredStock_)
            userClick(buttonOnTop("ok"));
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    ASSERT_TRUE(waitForJob());
}

// The block made in the dialogs is the grid's stock; without a machine model the add page
// offers no jig or chuck, and once the stock is there no second stock either.
TEST_F(FiveAxisJourney, ABlockSetUpInTheDialogsIsTheStock)
{
    setUpBlockInTheDialogs();
    ASSERT_TRUE(offeredStock_) << "Add a stock is offered while the grid has no stock";
    EXPECT_FALSE(offeredJig_) << "jigs stand on a machine model";
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    tagWrkJigInterface work{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &work), 0);
    EXPECT_EQ(std::vector<double>(work.dims, work.dims + 5), (std::vector<double>{100, 80, 0, 0, 30}));

    int tabs = -1;
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        if (auto* bar = onTop<QTabBar>(CSetWrkJigDlg::kTabs))
            tabs = bar->count();
        userClick(buttonOnTop("cancel"));
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(tabs, 1) << "the stock's tab and no add page: the grid holds one stock";
}

// Edit the stock on the block made in the dialogs lists its size as the set-up gave it (with no
// stock it listed 0.0), before and after its anchor is applied.
TEST_F(FiveAxisJourney, TheStockEditListsTheSizeOfTheBlockMadeInTheDialogs)
{
    setUpBlockInTheDialogs();
    ASSERT_TRUE(offeredStock_);
    const auto [opened, applied] = stockEditSizes();
    const std::vector<std::wstring> size{L"Width 100.0", L"Depth 80.0", L"Height 30.0"};
    EXPECT_EQ(opened, size);
    EXPECT_EQ(applied, size);
}

// Edit the stock on the 5-axis grid offers the pages the grid can do: it turns over but has no
// turn about Z (the page was offered and its Apply did nothing).
TEST_F(FiveAxisJourney, TheStockEditOffersNoTurnAboutZ)
{
    setUpBlockInTheDialogs();
    ASSERT_TRUE(offeredStock_);
    QStringList pages;
    qt_->AddResponder(CWorkEdit::IDD, [&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        if (auto* bar = onTop<QTabBar>(CWorkEdit::kTabs))
            for (int t = 0; t < bar->count(); ++t)
                pages << bar->tabText(t);
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Edit the stock..."));
    EXPECT_EQ(pages.join(QLatin1Char(',')).toStdString(), "Anchor point,Turn over,Colour");
}

// The 5-axis grid journey from a machine definition alone: the block set up in the dialogs,
// job.tol and five_axis.h opened, Cutting on, Run. The tilted pass and the quarter circle
// remove 8,128.1 mm3 (docs/examples.md: the arc pi R r d + pi r^2 d = 1,178.1 with R 20,
// r 5, d 3, and the tilted pass 6,946). The view shows the block and the tool where the run
// left it (TX_GUI_JOURNEY_FIVE_AXIS_SCREENSHOT names the PNG).
TEST_F(FiveAxisJourney, TheFiveAxisJourneyFromAMachineAloneCutsTheBlock)
{
    setUpBlockInTheDialogs();
    ASSERT_TRUE(offeredStock_);
    openFile("Open &tool file...", "job.tol");
    openFile("Open &NC programs...", "five_axis.h");
    EXPECT_GT(drawnPixels(viewFromAbove(*frame_, *qt_)), 2000u) << "the block before the run";
    const double uncut = stockVolume();
    runCutting();
    if (const char* screenshot = std::getenv("TX_GUI_JOURNEY_FIVE_AXIS_SCREENSHOT")) {
        EXPECT_TRUE(peer_->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    EXPECT_GT(toolPixels(), 100u) << "the tool where the run left it";
    EXPECT_NEAR(uncut, 100 * 80 * 30, 1.0) << "the block's own size";
    EXPECT_NEAR(uncut - stockVolume(), 8128.1, 8128.1 * 0.01);
    EXPECT_GT(drawnPixels(viewFromAbove(*frame_, *qt_)), 2000u) << "the cut block";
    const std::wstring messages = frame_->MessagePaneText();
    EXPECT_EQ(messages.find(L"rror"), std::wstring::npos) << platToUtf8(messages);
}

} // namespace
