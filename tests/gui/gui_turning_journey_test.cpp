// The turning edition's window started from a machine definition alone, as a new user
// starts: the bar set up in Works, jigs and chucks with the pointer's clicks and typed keys,
// the tools and the program opened from the File menu, then a run.
#include "gui/machine_alone_window.h"
#include "gui/user_input.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "gui_engine.h"
#include "gui_work.h"
#include "ncpanes/tx_message_dlg.h"
#include "plat_text.h"
#include "workdlg/chuck_jaw_shape_dlg.h"
#include "workdlg/set_wrkjig_add.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/set_wrkjig_list.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"
#include "tx_math.h"

namespace {

constexpr int32_t kBarShape = 8706;

class TurningJourney : public MachineAloneWindow {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        copyIn(TX_MACHINES_DIR, "fanuc_lathe.mch");
        for (const char* name : {"lathe.tol", "lathe.nc"})
            copyIn(TX_EXAMPLES_DIR, name);
        Start(L"-dravik_%_");
        openFile("Open &machine definition...", "fanuc_lathe.mch");
    }
    void setUpBarInTheDialogs();

    // what the set-up's add page offered, and the shape the new stock started as
    bool offeredStock_ = false;
    int32_t newShape_ = 0;
};

// Works, jigs and chucks > + > Add a stock: the shape dialog takes the bar's diameter 42 and
// length 50, Define... its Z position -50 (the bar from Z-50 to the face at Z0), OK in all.
void TurningJourney::setUpBarInTheDialogs()
{
    TxQtBackend& qt = *qt_;
    qt.AddResponder(CSetWrkJigShape::IDD, [this](CDialogEx& dialog) {
        QTest::qWait(100);
        if (const tagGUIPackParams* block = static_cast<CSetWrkJigShape&>(dialog).m_pBlock)
            newShape_ = block->ints[0];
        userFillIn(CSetWrkJigShape::kValue, {"42", "50"});
        return IDCANCEL;
    });
    qt.AddResponder(CSetWrkJigDlg::IDD, [this](CDialogEx&) {
        QTest::qWait(100);
        offeredStock_ = addStockFromTheAddPage();
        if (!offeredStock_)
            return IDCANCEL;
        // the new bar's page under its tab: its end face at Z0
        if (auto* z = onTop<QLineEdit>(CWorkDlg::kPosX + 2)) {
            userClick(z);
            userType("-50");
        }
        QTest::qWait(200);
        userClick(buttonOnTop("ok"));
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    ASSERT_TRUE(waitForJob());
}

// The bar made in the dialogs is the engine's stock, All as a list shows it, and once it is
// there the add page offers no second one.
TEST_F(TurningJourney, ABarSetUpInTheDialogsIsTheStock)
{
    setUpBarInTheDialogs();
    ASSERT_TRUE(offeredStock_) << "Add a stock is offered while the spindle has no bar";
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_EQ(newShape_, kBarShape) << "a new lathe stock starts as a bar";
    tagWrkJigInterface work{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &work), 0);
    EXPECT_EQ(work.shape, kBarShape);
    EXPECT_EQ(work.dims[1], 42.0) << "the diameter";
    EXPECT_EQ(work.dims[5], 50.0) << "the length";
    EXPECT_EQ(work.pos.z, -50.0);

    bool second = true;
    std::vector<std::wstring> listed;
    qt_->AddResponder(CSetWrkJigList::IDD, [&](CDialogEx& dialog) {
        for (const auto& row : static_cast<CSetWrkJigList&>(dialog).Items())
            listed.push_back(row.strName);
        return IDCANCEL;
    });
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        userClick(onTop<QPushButton>(CSetWrkJigDlg::kItemList));
        QTest::qWait(100);
        second = addStockFromTheAddPage();
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(listed.size(), 1u) << "All as a list shows the bar";
    EXPECT_FALSE(second) << "the spindle turns one bar";
}

// Edit the stock on the bar made in the dialogs lists its size as the set-up gave it (with no
// stock it said "The stock cannot be edited."), before and after a turn-over is applied.
TEST_F(TurningJourney, TheStockEditListsTheSizeOfTheBarMadeInTheDialogs)
{
    setUpBarInTheDialogs();
    ASSERT_TRUE(offeredStock_);
    const auto [opened, applied] = stockEditSizes();
    const std::vector<std::wstring> size{L"Diameter 42.0", L"Length 50.0"};
    EXPECT_EQ(opened, size);
    EXPECT_EQ(applied, size);
}

// The turning journey from a machine definition alone: the bar set up in the dialogs,
// lathe.tol and lathe.nc opened, Cutting on, Run. G71/G70 turn the D42 bar to D20 over
// Z0..-20 and D40 over Z-20..-40: pi/4 (42^2 - 20^2) 20 + pi/4 (42^2 - 40^2) 20 = 24,002 mm3
// (the insert's nose radius 0.8 leaves a little in the shoulders' corners). The view shows the
// bar and the insert where the run left it (TX_GUI_JOURNEY_TURNING_SCREENSHOT names the PNG).
TEST_F(TurningJourney, TheTurningJourneyFromAMachineAloneTurnsTheBar)
{
    setUpBarInTheDialogs();
    ASSERT_TRUE(offeredStock_);
    openFile("Open &tool file...", "lathe.tol");
    openFile("Open &NC programs...", "lathe.nc");
    const Image before = viewFromAbove(*frame_, *qt_);
    EXPECT_GT(drawnPixels(before), 2000u) << "the bar before the run";
    const double uncut = stockVolume();
    runCutting();
    if (const char* screenshot = std::getenv("TX_GUI_JOURNEY_TURNING_SCREENSHOT")) {
        EXPECT_TRUE(peer_->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    EXPECT_GT(toolPixels(), 100u) << "the insert where the run left it";
    const double removed = kPi / 4 * ((42 * 42 - 20 * 20) * 20 + (42 * 42 - 40 * 40) * 20);
    EXPECT_NEAR(uncut, kPi / 4 * 42 * 42 * 50, 0.01 * uncut);
    EXPECT_NEAR(uncut - stockVolume(), removed, removed * 0.02);
    EXPECT_GT(drawnPixels(viewFromAbove(*frame_, *qt_)), 2000u) << "the turned bar";
    const std::wstring messages = frame_->MessagePaneText();
    EXPECT_EQ(messages.find(L"rror"), std::wstring::npos) << platToUtf8(messages);
}

// Works, jigs and chucks > + > Add a chuck with its defaults (a bar chuck of D100 x 100 with
// three jaws at Z0, around the bar), OK in the jaw shape dialog and the set-up: View > Show
// jigs and chucks draws it without a machine model (nothing drew it), and, with the check of
// works and jigs on from the start (no switch to find first), the run's first rapid to X42 Z2
// takes the insert and its holder into the chuck, and the run says so.
TEST_F(TurningJourney, AChuckAddedInTheDialogIsDrawnAndCheckedInTheRun)
{
    setUpBarInTheDialogs();
    ASSERT_TRUE(offeredStock_);
    qt_->AddResponder(CSelectChuckJawShape::IDD, [](CDialogEx&) {
        QTest::qWait(100);
        userClick(buttonOnTop("ok"));
        return IDCANCEL;
    });
    answerTheSetUp(*qt_, [] {
        chooseAddPage();
        userClick(onTop<QPushButton>(CSetWrkJigAdd::kAddChuck));
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    tagGUIPackParams unit{};
    guiGetWUDParamsWJ(0, &unit);
    EXPECT_EQ(unit.ints[2], 1) << "the unit's chucks";
    const size_t hidden = drawnPixels(viewFromAbove(*frame_, *qt_));
    ASSERT_TRUE(trigger("Show &jigs and chucks"));
    const size_t shown = drawnPixels(viewFromAbove(*frame_, *qt_));
    EXPECT_GT(shown, hidden + 2000) << "the chuck is drawn: " << hidden << " pixels without, " << shown << " with it";
    openFile("Open &tool file...", "lathe.tol");
    openFile("Open &NC programs...", "lathe.nc");
    tagGUIPackParams switches{};
    guiGetSimSetting(1, &switches);
    EXPECT_NE(switches.ints[0] & kSimJigCollision, 0) << "works and jigs are checked from the start";
    qt_->AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return IDOK; }, TxResponderLife::Standing);
    ASSERT_TRUE(trigger("&Run"));
    ASSERT_TRUE(waitForJob());
    const std::wstring messages = frame_->MessagePaneText();
    for (const wchar_t* hit : {L"The tool meets a jig or chuck.", L"The holder meets a jig or chuck."})
        EXPECT_NE(messages.find(hit), std::wstring::npos) << platToUtf8(messages);
    EXPECT_NE(messages.find(L"Chuck 1"), std::wstring::npos);
}

} // namespace
