// The tile edition's window (the 3-axis grid's for its assemblies) started from a machine definition alone,
// as a new user starts: the dialogs are driven with the pointer's own clicks and typed keys.
#include "gui/machine_alone_window.h"
#include "gui/user_input.h"

#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QEventLoop>
#include <QTimer>

#include <array>
#include <ctime>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysisdlg/graph_dlg.h"
#include "app/app_strings.h"
#include "app/txshell_view.h"
#include "mfc/qt/qt_view_peer.h"
#include "mfc/qt/x11_window_surface.h"
#include "gui_files.h"
#include "gui_load.h"
#include "gui_macro_debugger.h"
#include "gui_ncedit.h"
#include "gui_work.h"
#include "mdbg/mdbg_pane_commands.h"
#include "mdbg/mdbg_panes.h"
#include "mfc/qt/x11_window_surface.h"
#include "ncpanes/nc_arrange_dlg.h"
#include "support/stl_box.h"
#include "viewtools/stl_view_dlg.h"
#include "nc_data.h"
#include "optimisation/load_analysis_page.h"
#include "optimisation/optim_sheet.h"
#include "tooldlg/tool_mill_dlg.h"
#include "toolparts/tool_mill_param.h"
#include "support/scratch_folder.h"
#include "support/stock_work_file.h"
#include "tooldlg/tool_setting_dlg.h"
#include "tooldlg/tool_setting_tabs.h"
#include "setupcmds/machine_model_commands.h"
#include "vmpane/vm_comp_batch_add.h"
#include "vmpane/vm_mch_coord.h"
#include "vmpane/vm_move_axis.h"
#include "vmpane/vm_properties_wnd.h"
#include "vmpane/vm_set_col_detail.h"
#include "vmpane/vm_setup_groups.h"
#include "workdlg/assem_dlg.h"
#include "workdlg/jig_chuck_dlg.h"
#include "ncpanes/tx_message_dlg.h"
#include "gui_assembly.h"
#include "gui_assembly_views.h"
#include "workdlg/stock_model_dlgs.h"
#include "workdlg/set_wrkjig_add.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"

namespace {

class FromNothingWindow : public MachineAloneWindow {
protected:
    void SetUp() override { startWithTheMillAndTheExampleProgram(); }
    void setUpStockInTheDialogs();
    // The mill's definition opened alone, then its set-up (played by its responder) and the
    // rebuild its OK starts.
    void openTheMillsSetUp()
    {
        openFile("Open &machine definition...", "fanuc_mill.mch");
        ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
        ASSERT_TRUE(waitForJob());
        EXPECT_EQ(qt_->UnusedScripts(), 0u);
    }
    // Tool setting from the menu, its first milling kind clicked (the mill editor opens, which
    // the test's own responder drives), then Cancel.
    bool openMillEditorFromToolSetting()
    {
        qt_->AddResponder(CToolSetting::IDD, [this](CDialogEx&) {
            QTest::qWait(200);
            userClick(onTop<QPushButton>(CToolSettingTabMill::kFirstMillKind));
            QTest::qWait(200);
            userClick(buttonOnTop("cancel"));
            return IDCANCEL;
        });
        return trigger("Too&l setting...");
    }
};

// The shape dialog's next opening answered with the three sizes typed and OK clicked.
void answerShapeSizes(TxQtBackend& qt, std::array<const char*, 3> size)
{
    qt.AddResponder(CSetWrkJigShape::IDD, [size](CDialogEx&) {
        QTest::qWait(100);
        userFillIn(CSetWrkJigShape::kValue, {size[0], size[1], size[2]});
        return IDCANCEL;
    });
}

// The set-up's add page chosen and one of its buttons clicked (its shape dialog answered).
void clickOnTheAddPage(unsigned button)
{
    QTest::qWait(100);
    chooseAddPage();
    userClick(onTop<QPushButton>(button));
    QTest::qWait(200);
}

// Enter and Escape pressed in an edit of the set-up's page: whether the set-up stayed open
// with the edit in front.
bool enterAndEscapeKeepTheSetUp(CDialogEx& setup, QLineEdit* edit, unsigned id)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(edit->window()->windowHandle(), key);
    QTest::qWait(100);
    return !setup.IsEnded() && onTop<QLineEdit>(id) == edit;
}

// The main thread's processor time while its event loop runs undisturbed for that long.
double busyMsWhileIdle(int ms)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// An idle window sleeps: its loop blocks until something happens instead of refreshing its
// panes and commands over and over (it took a whole processor), before and after a machine
// is opened.
TEST_F(FromNothingWindow, TheIdleWindowUsesAlmostNoProcessorTime)
{
    qt_->ProcessEventsFor(500); // the start-up's last repaints
    EXPECT_LT(busyMsWhileIdle(2000), 100.0) << "of 2000 ms after the start-up";
    openFile("Open &machine definition...", "fanuc_mill.mch");
    qt_->ProcessEventsFor(500);
    EXPECT_LT(busyMsWhileIdle(2000), 100.0) << "of 2000 ms with the machine open";
}

// Works, jigs and chucks > + > Add a stock: the shape dialog takes the pointer's clicks (a
// value field clicked takes the typed size, OK clicked ends it) and the set-up then has the
// stock's tab.
TEST_F(FromNothingWindow, TheShapeDialogOpenedFromTheAddPageTakesClicks)
{
    bool typed = false, ended = false;
    qt_->AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(100);
        const char* sizes[] = {"100", "80", "30"};
        for (UINT v = 0; v < 3; ++v) {
            auto* value = onTop<QLineEdit>(CSetWrkJigShape::kValue + v);
            userClick(value);
            userType(sizes[v]);
            typed = value && value->text() == sizes[v];
        }
        userClick(buttonOnTop("ok"));
        QTest::qWait(50);
        ended = dialog.IsEnded();
        return IDCANCEL;
    });
    QStringList tabs;
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        chooseAddPage();
        userClick(onTop<QPushButton>(CSetWrkJigAdd::kAddWork));
        QTest::qWait(100);
        if (auto* bar = onTop<QTabBar>(CSetWrkJigDlg::kTabs))
            for (int t = 0; t < bar->count(); ++t)
                tabs << bar->tabText(t);
        userClick(buttonOnTop("cancel"));
        return IDCANCEL;
    });
    openFile("Open &machine definition...", "fanuc_mill.mch");
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_TRUE(typed) << "the clicked fields take the typed sizes";
    EXPECT_TRUE(ended) << "OK clicked ends the shape dialog";
    EXPECT_TRUE(tabs.contains(QStringLiteral("Stock 1"))) << tabs.join(',').toStdString();
}

// Works, jigs and chucks > + > Add a jig: the jig's page stands in the set-up under the jig's
// tab; a placement typed there is the jig's at once (the selected item's corners beside the
// preview follow each key), Enter and Escape in the page leave the set-up open, and the
// set-up's OK gives the engine the jig as typed.
TEST_F(FromNothingWindow, TheJigsPageInTheSetUpTakesTypedPlacementsAndEnterAndEscape)
{
    answerShapeSizes(*qt_, {"140", "100", "20"});
    bool pageShown = false, followed = false, stayedOpen = false;
    double kept = 0;
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
        auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
        clickOnTheAddPage(CSetWrkJigAdd::kAddJig);
        auto* x = onTop<QLineEdit>(CJigChuckDlg::kPosX);
        auto* info = onTop<QLabel>(CSetWrkJigDlg::kInfo);
        pageShown = x && x->isVisible() && info && setup.ShownJigPage();
        if (!pageShown) {
            userClick(buttonOnTop("cancel"));
            return IDCANCEL;
        }
        const CJigChuckDlg& jig = *setup.ShownJigPage();
        userClick(x);
        userType("-2");
        QTest::qWait(50);
        const QString least = QString::number(jig.m_ptMin.x - 2, 'f', 4);
        followed = jig.m_ptPos.x == -2 && info->text().contains(least);
        userType("-25");
        QTest::qWait(50);
        followed = followed && info->text().contains(QString::number(jig.m_ptMin.x - 25, 'f', 4));
        stayedOpen = enterAndEscapeKeepTheSetUp(dialog, x, CJigChuckDlg::kPosX);
        kept = jig.m_ptPos.x;
        userClick(buttonOnTop("ok"));
        return IDCANCEL;
    });
    openTheMillsSetUp();
    ASSERT_TRUE(pageShown) << "the new jig's page under its tab";
    EXPECT_TRUE(followed) << "the corners beside the preview follow each key";
    EXPECT_TRUE(stayedOpen) << "Enter and Escape in the page close nothing";
    EXPECT_DOUBLE_EQ(kept, -25.0);
    tagWrkJigInterface jig{};
    ASSERT_EQ(guiGetJigParamsWJ(0, 1, &jig), 0);
    EXPECT_DOUBLE_EQ(jig.pos.x, -25.0) << "the set-up's OK writes the jig as typed";
    EXPECT_DOUBLE_EQ(jig.dims[0], 140.0);
}

// Works, jigs and chucks > + > Add a stock: the stock's page stands in the set-up under the
// stock's tab; new sizes from its Shape... button and a position typed there are the stock's
// at once (its shape in words and the corners beside the preview follow), Enter and Escape
// in the page leave the set-up open, and the set-up's OK gives the engine the stock as typed.
TEST_F(FromNothingWindow, TheStocksPageInTheSetUpTakesTypedValuesAndEnterAndEscape)
{
    answerShapeSizes(*qt_, {"140", "100", "20"});
    answerShapeSizes(*qt_, {"120", "80", "30"});
    bool pageShown = false, resized = false, followed = false, stayedOpen = false;
    txpos least{};
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx& dialog) {
        auto& setup = dynamic_cast<CSetWrkJigDlg&>(dialog);
        clickOnTheAddPage(CSetWrkJigAdd::kAddWork);
        auto* x = onTop<QLineEdit>(CWorkDlg::kPosX);
        auto* shape = onTop<QLabel>(CWorkDlg::kShapeText);
        auto* info = onTop<QLabel>(CSetWrkJigDlg::kInfo);
        pageShown = x && x->isVisible() && shape && info && setup.ShownStockPage();
        if (!pageShown) {
            userClick(buttonOnTop("cancel"));
            return IDCANCEL;
        }
        const CWorkDlg& stock = *setup.ShownStockPage();
        userClick(onTop<QPushButton>(CWorkDlg::kShapeButton));
        QTest::qWait(200);
        resized = stock.m_dParam[0] == 120 && shape->text().contains(QStringLiteral("120")) &&
                  info->text().contains(QStringLiteral("120.0000,    80.0000,    30.0000"));
        userClick(x);
        userType("-7");
        QTest::qWait(50);
        least = stock.m_ptMin;
        followed = stock.m_ptPos.x == -7 && info->text().contains(QString::number(least.x - 7, 'f', 4));
        stayedOpen = enterAndEscapeKeepTheSetUp(dialog, x, CWorkDlg::kPosX);
        userClick(buttonOnTop("ok"));
        return IDCANCEL;
    });
    openTheMillsSetUp();
    ASSERT_TRUE(pageShown) << "the new stock's page under its tab";
    EXPECT_TRUE(resized) << "the new sizes are the stock's at once";
    EXPECT_TRUE(followed) << "the corners beside the preview follow the typed position";
    EXPECT_TRUE(stayedOpen) << "Enter and Escape in the page close nothing";
    tagWrkJigInterface work{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &work), 0);
    EXPECT_DOUBLE_EQ(work.pos.x, -7.0) << "the set-up's OK writes the stock as typed";
    // the engine's stock at its place: its tiles fill the box to a thousandth
    txpos min{}, max{};
    ASSERT_EQ(guiGetMinMaxWork(work.id, &min, &max, work.pos), 0);
    EXPECT_NEAR(max.x - min.x, 120.0, 1e-3);
    EXPECT_NEAR(max.y - min.y, 80.0, 1e-3);
    EXPECT_NEAR(max.z - min.z, 30.0, 1e-3);
    EXPECT_NEAR(min.x, least.x - 7, 1e-3) << "the stock stands where the page put it";
}

// Works, jigs and chucks > + > Add a stock from a work file: the file chosen in the open
// dialog gives the new stock its size (beside the preview) and its density (the slider of
// the stock's page, which a stock from a file does not offer to move). The stock set up in
// the dialogs first was saved as the file at the density above its own, then put back.
TEST_F(FromNothingWindow, AStockFromAWorkFileShowsTheFilesSizeAndDensity)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    setUpStockInTheDialogs();
    tagWrkJigInterface stock{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &stock), 0);
    const int32_t own = stock.fineness;
    const std::wstring file = saveStockAsWorkFile(dataFile("stock.wrk"), 1);
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the stock saved as a work file";
    qt_->AddResponder(kTxFileDialogTemplate, [file](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {file};
        return IDOK;
    });
    int shownDensity = -1;
    bool sliderEnabled = true;
    QString info;
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        chooseAddPage();
        userClick(onTop<QPushButton>(CSetWrkJigAdd::kAddWorkFromFile));
        QTest::qWait(200);
        if (auto* size = onTop<QLabel>(CSetWrkJigDlg::kInfo))
            info = size->text();
        // the new stock's page stands under its tab
        if (auto* slider = onTop<QSlider>(CDensitySliderDlg::kSlider)) {
            shownDensity = slider->value();
            sliderEnabled = slider->isEnabled();
        }
        userClick(buttonOnTop("cancel"));
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    // the stock typed in the dialogs: 100 x 80 x 30
    EXPECT_TRUE(info.contains("100.0000,    80.0000,    30.0000")) << info.toStdString();
    EXPECT_EQ(shownDensity, own + 1) << "the file's density";
    EXPECT_FALSE(sliderEnabled);
}

// The kind of the shape dialog chosen with the keys: the kinds' buttons are one Tab stop (Tab
// from the checked kind reaches the first size, where it took a press for each kind), the
// arrow keys check the next or the previous kind, and Return on a kind presses OK.
TEST_F(FromNothingWindow, TheShapeKindsAreOneTabStopAndReturnOnAKindPressesOk)
{
    constexpr UINT kFirstKind = 1452, kKinds = 15;
    const auto checkedKind = [] {
        for (UINT b = 0; b < kKinds; ++b)
            if (auto* radio = onTop<QRadioButton>(kFirstKind + b); radio && radio->isChecked())
                return radio;
        return static_cast<QRadioButton*>(nullptr);
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::activeModalWidget()->windowHandle(), key, modifiers);
        QTest::qWait(50);
    };
    QString afterTab;
    bool backOnKind = false, downChecksNext = false, upChecksBack = false, ended = false;
    qt_->AddResponder(CSetWrkJigShape::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(100);
        QRadioButton* box = checkedKind();
        if (!box)
            return IDCANCEL;
        userClick(box);
        press(Qt::Key_Tab);
        afterTab = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        press(Qt::Key_Tab, Qt::ShiftModifier);
        backOnKind = QApplication::focusWidget() == box;
        press(Qt::Key_Down);
        QRadioButton* next = checkedKind();
        downChecksNext = next && next != box && QApplication::focusWidget() == next;
        press(Qt::Key_Up);
        upChecksBack = checkedKind() == box && QApplication::focusWidget() == box;
        const char* sizes[] = {"100", "80", "30"};
        for (UINT v = 0; v < 3; ++v) {
            userClick(onTop<QLineEdit>(CSetWrkJigShape::kValue + v));
            userType(sizes[v]);
        }
        userClick(checkedKind());
        press(Qt::Key_Return);
        ended = dialog.IsEnded();
        return IDCANCEL;
    });
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        QTest::qWait(100);
        chooseAddPage();
        userClick(onTop<QPushButton>(CSetWrkJigAdd::kAddWork));
        QTest::qWait(100);
        userClick(buttonOnTop("cancel"));
        return IDCANCEL;
    });
    openFile("Open &machine definition...", "fanuc_mill.mch");
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_EQ(afterTab.toStdString(), std::to_string(CSetWrkJigShape::kValue)) << "one Tab from the kind";
    EXPECT_TRUE(backOnKind) << "Shift+Tab from the first size goes back to the checked kind";
    EXPECT_TRUE(downChecksNext) << "Down checks the next kind";
    EXPECT_TRUE(upChecksBack) << "Up checks the kind before";
    EXPECT_TRUE(ended) << "Return on a kind presses OK";
}

// File > Tool setting > the first mill kind's button: the mill editor opened from the setting's
// tab page takes the pointer's clicks (the number field clicked takes the typed number, Close
// clicked ends it).
TEST_F(FromNothingWindow, TheMillEditorOpenedFromToolSettingTakesClicks)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    bool typed = false, ended = false;
    qt_->AddResponder(CToolMill::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(200);
        auto* number = onTop<QLineEdit>(CToolMill::kNumber);
        userClick(number);
        userType("7");
        typed = number && number->text() == "7";
        userClick(onTop<QPushButton>(CToolMill::kClose));
        QTest::qWait(50);
        ended = dialog.IsEnded();
        return IDCANCEL;
    });
    qt_->ScriptBox(0, IDNO, TxResponderLife::Standing); // a question on closing an unsaved tool
    ASSERT_TRUE(openMillEditorFromToolSetting());
    EXPECT_TRUE(typed) << "the clicked number field takes the typed number";
    EXPECT_TRUE(ended) << "Close clicked ends the editor";
}

// A stock of 100 x 80 x 30 set up in Works, jigs and chucks with the keys and clicks a user
// gives: + > Add a stock, the sizes typed into the shape dialog, OK in both.
void FromNothingWindow::setUpStockInTheDialogs()
{
    TxQtBackend& qt = *qt_;
    qt.AddResponder(CSetWrkJigShape::IDD, [](CDialogEx&) {
        QTest::qWait(100);
        userFillIn(CSetWrkJigShape::kValue, {"100", "80", "30"});
        return IDCANCEL;
    });
    qt.AddResponder(CSetWrkJigDlg::IDD, [](CDialogEx&) {
        QTest::qWait(100);
        if (addStockFromTheAddPage())
            userClick(buttonOnTop("ok"));
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    ASSERT_TRUE(waitForJob());
    EXPECT_EQ(qt.UnusedScripts(), 0u);
}

// The stock set up in the dialogs is the engine's and is drawn in the view.
TEST_F(FromNothingWindow, AStockSetUpInTheDialogsIsDrawn)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    const size_t before = drawnPixels(viewFromAbove(*frame_, *qt_));
    setUpStockInTheDialogs();
    tagWrkJigInterface work{};
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &work), 0);
    EXPECT_EQ(std::vector<double>(work.dims, work.dims + 5), (std::vector<double>{100, 80, 0, 0, 30}));
    const size_t after = drawnPixels(viewFromAbove(*frame_, *qt_));
    EXPECT_GT(after, before + 2000) << before << " pixels drawn before, " << after << " after";
}

// The stock set up in the dialogs, seen from above (Plane 0) and turned up by a turn step of
// 180 degrees, shows its bottom face: as many pixels drawn as from above, not an empty view
// (TX_GUI_FROM_BELOW_SCREENSHOT names the PNG of the window).
TEST_F(FromNothingWindow, TheStockTurnedToBeSeenFromBelowIsDrawn)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    setUpStockInTheDialogs();
    const auto shownPixels = [this] {
        QWidget::find(static_cast<WId>(frame_->View()->Peer()->NativeWindow()))->repaint();
        qt_->ProcessEventsFor(200);
        Image image;
        EXPECT_TRUE(txX11ReadWindow(frame_->View()->Peer()->NativeWindow(), &image.width, &image.height, &image.rgba));
        return drawnPixels(image);
    };
    ASSERT_TRUE(trigger("Plane &0"));
    const size_t above = shownPixels();
    EXPECT_GT(above, 2000u);
    ASSERT_TRUE(trigger("Turn step 180\u00b0"));
    ASSERT_TRUE(trigger("Turn up"));
    const size_t below = shownPixels();
    EXPECT_GT(below, above * 9 / 10) << above << " pixels drawn from above";
    EXPECT_LT(below, above * 11 / 10) << above << " pixels drawn from above";
    if (const char* screenshot = std::getenv("TX_GUI_FROM_BELOW_SCREENSHOT")) {
        EXPECT_TRUE(peer_->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
}

// The tile edition's journey from a machine definition alone: the stock set up in the
// dialogs, the tools and the program opened from the File menu, Cutting on, Run: the view
// shows the stock and what the run cut and drew (TX_GUI_JOURNEY_TILE_SCREENSHOT names the PNG
// of the window).
TEST_F(FromNothingWindow, TheTileJourneyFromAMachineAloneDrawsTheCutStock)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    setUpStockInTheDialogs();
    copyIn(TX_EXAMPLES_DIR, "job.tol");
    openFile("Open &tool file...", "job.tol");
    openFile("Open &NC programs...", "job.nc");
    const Image before = viewFromAbove(*frame_, *qt_);
    runCutting();
    const Image after = viewFromAbove(*frame_, *qt_);
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    size_t changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            changed += after.at(x, y) != before.at(x, y);
    EXPECT_GT(drawnPixels(after), 2000u) << "the stock after the run";
    EXPECT_GT(changed, 500u) << "the cut and the tool where the run left it";
    if (const char* screenshot = std::getenv("TX_GUI_JOURNEY_TILE_SCREENSHOT")) {
        EXPECT_TRUE(peer_->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
}

// The tile journey's removed volume as a user reads it: Run > Cutting load analysis with the
// analysis ticked and every tool chosen, Cutting, Run, then Run > Cutting graph totals what
// the run removed. job.nc removes 16,258.7 mm3 of the 100 x 80 x 30 box by hand (the facing
// pass, the pocket and the bolt circle's holes, docs/examples.md); the window's run
// recorded nothing, so the graph said 0.
TEST_F(FromNothingWindow, TheTileJourneysCuttingGraphTotalsTheVolumeTheRunRemoved)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    setUpStockInTheDialogs();
    copyIn(TX_EXAMPLES_DIR, "job.tol");
    openFile("Open &tool file...", "job.tol");
    openFile("Open &NC programs...", "job.nc");
    qt_->AddResponder(IDD_OPTIM_SETTINGS, [](CDialogEx&) {
        QTest::qWait(200);
        // the box's own square: a click far right of its words misses it
        if (auto* analyse = onTop<QCheckBox>(CLoadAnalysis::kAnalyse))
            userClick(analyse, QPoint(8, analyse->height() / 2));
        QTest::qWait(100);
        userClick(onTop<QPushButton>(CLoadAnalysis::kAddAll));
        QTest::qWait(100);
        userClick(buttonOnTop("ok"));
        return IDOK;
    });
    ASSERT_TRUE(trigger("Cutting &load analysis..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    // the changed analysis asks for a reset before the next run, as the run command says
    ASSERT_TRUE(trigger("R&eset"));
    ASSERT_TRUE(waitForJob());
    runCutting();
    QString totals;
    qt_->AddResponder(CGraph::IDD, [&totals](CDialogEx&) {
        QTest::qWait(300);
        if (auto* label = onTop<QLabel>(CGraph::kTotals))
            totals = label->text();
        userClick(buttonOnTop("ok"));
        return IDOK;
    });
    ASSERT_TRUE(trigger("Cutting &graph..."));
    const QString head = QStringLiteral("Removed volume (mm3): ");
    ASSERT_TRUE(totals.startsWith(head)) << totals.toStdString();
    const double removed = totals.mid(head.size()).section(QLatin1Char(' '), 0, 0).toDouble();
    EXPECT_NEAR(removed, 16258.7, 16258.7 * 0.01) << totals.toStdString();
}

// The tile journey with its tool made in Tool setting, not read from a file: the first mill
// kind's button, number 1 and diameter 10 typed into its editor, Save; a program then cuts a
// slot 40 long and 3 deep with it, seen in the view from above.
TEST_F(FromNothingWindow, AToolMadeInToolSettingCutsTheStockSetUpInTheDialogs)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    setUpStockInTheDialogs();
    bool saved = false;
    qt_->AddResponder(CToolMill::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(200);
        userClick(onTop<QLineEdit>(CToolMill::kNumber));
        userType("1");
        // the diameter is a value combo: its presets beside the typed number
        auto* diameter = onTop<QComboBox>(CToolMillParam::kFirstValue);
        userClick(diameter ? diameter->lineEdit() : onTop<QLineEdit>(CToolMillParam::kFirstValue));
        userType("10");
        userClick(onTop<QPushButton>(CToolMill::kSave));
        QTest::qWait(100);
        userClick(onTop<QPushButton>(CToolMill::kClose));
        QTest::qWait(50);
        saved = dialog.IsEnded();
        return IDCANCEL;
    });
    ASSERT_TRUE(openMillEditorFromToolSetting());
    ASSERT_TRUE(saved);
    writeBytes(dataFile("slot.nc"), "O1\nG90 G17 G40 G80 G54\nT1 M06\nS1000 M03\nG00 X30. Y40.\nG00 Z40.\n"
                                    "G01 Z27. F500.\nG01 X70.\nG00 Z40.\nM30\n");
    openFile("Open &NC programs...", "slot.nc");
    const Image before = viewFromAbove(*frame_, *qt_);
    runCutting();
    EXPECT_NE(frame_->MessagePaneText().find(L"Tool change T1 D10.000"), std::wstring::npos)
        << platToUtf8(frame_->MessagePaneText());
    // the slot from X25 to X75 and Y35 to Y45, 3 below the top, as the view from above shows it
    const Image after = viewFromAbove(*frame_, *qt_);
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    size_t changed = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            changed += after.at(x, y) != before.at(x, y);
    EXPECT_GT(changed, 200u) << "the slot the new tool cut";
    EXPECT_EQ(frame_->MessagePaneText().find(L"rror"), std::wstring::npos) << platToUtf8(frame_->MessagePaneText());
}

// The window's pixels of a form's control as the X server shows them (empty when unread).
Image shownPixels(QWidget* control)
{
    Image shown;
    if (control)
        txX11ReadWindow(control->winId(), &shown.width, &shown.height, &shown.rgba);
    return shown;
}

// The pixels of a preview that are not its background (the colour of its bottom left corner).
size_t modelPixels(const Image& shown)
{
    if (shown.width < 2 || shown.height < 2)
        return 0;
    const auto corner = shown.at(1, shown.height - 2);
    size_t model = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            model += shown.at(x, y) != corner;
    return model;
}

void pressEnterOnTop() { QTest::keyClick(QApplication::activeModalWidget()->windowHandle(), Qt::Key_Return); }

// View > STL view with a box loaded: a shift and a turn typed and each taken with Enter move
// the model in the preview, and the view stays open with its model until Close is clicked.
TEST_F(FromNothingWindow, EnterInTheStlViewsValuesTakesThemAndKeepsTheViewOpen)
{
    const std::wstring box = dataFile("box.stl");
    ASSERT_EQ(writeStlBoxFile(box, 10, 20, 30), 0);
    struct Typed {
        UINT edit;
        const char* value;
        int index; // of the transform's values
    } typed[] = {{CStlViewDlg::kShiftX, "5", 0}, {CStlViewDlg::kRotC, "90", 5}};
    bool loaded = false;
    std::vector<bool> open, taken;
    std::vector<size_t> moved;
    qt_->AddResponder(CStlViewDlg::IDD, [&](CDialogEx& dialog) {
        auto& view = dynamic_cast<CStlViewDlg&>(dialog);
        QTest::qWait(100);
        qt_->AddResponder(kTxFileDialogTemplate, [box](CDialogEx& files) {
            static_cast<CFileDialog&>(files).m_paths = {box};
            return IDOK;
        });
        userClick(onTop<QPushButton>(CStlViewDlg::kLoad));
        QTest::qWait(300);
        loaded = view.Control(CStlViewDlg::kSave).enabled;
        for (const Typed& t : typed) {
            const Image before = shownPixels(onTop<QWidget>(CStlViewDlg::kPreview));
            userClick(onTop<QLineEdit>(t.edit));
            userType(QString::fromLatin1(t.value));
            pressEnterOnTop();
            QTest::qWait(200);
            open.push_back(!view.IsEnded());
            if (view.IsEnded())
                break;
            taken.push_back(view.Value(t.index) == std::atof(t.value));
            moved.push_back(differingPixels(before, shownPixels(onTop<QWidget>(CStlViewDlg::kPreview))));
        }
        if (!view.IsEnded())
            userClick(buttonOnTop("ok"));
        return IDOK;
    });
    ASSERT_TRUE(trigger("STL vie&w..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    ASSERT_TRUE(loaded) << "the box loaded";
    ASSERT_EQ(open, std::vector<bool>(std::size(typed), true)) << "Enter in a value closed the view";
    EXPECT_EQ(taken, std::vector<bool>(std::size(typed), true));
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_GT(moved[i], 50u) << "the preview shows the model moved by " << typed[i].value;
}

// View > STL view: a shape file's path typed into the file's field and taken with Enter is
// loaded (its box in the information, the model in the preview) and the view stays open; a
// path of no file is refused with its reason and leaves the view open too.
TEST_F(FromNothingWindow, EnterInTheStlViewsFileFieldLoadsTheTypedFile)
{
    const std::wstring box = dataFile("typed.stl");
    ASSERT_EQ(writeStlBoxFile(box, 10, 20, 30), 0);
    struct Typed {
        std::wstring path;
        bool loads;
    } typed[] = {{box, true}, {dataFile("none.stl"), false}};
    qt_->AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return CTxMessageDlg::kCancel; }); // the missing file's
    std::vector<bool> open, loaded, drawn;
    std::vector<std::wstring> info;
    qt_->AddResponder(CStlViewDlg::IDD, [&](CDialogEx& dialog) {
        auto& view = dynamic_cast<CStlViewDlg&>(dialog);
        QTest::qWait(100);
        for (const Typed& t : typed) {
            QLineEdit* field = onTop<QLineEdit>(CStlViewDlg::kPath);
            userClick(field);
            field->selectAll();
            userType(QString::fromStdWString(t.path));
            pressEnterOnTop();
            QTest::qWait(300);
            open.push_back(!view.IsEnded());
            if (view.IsEnded())
                break;
            QTest::qWait(300);
            loaded.push_back(view.Control(CStlViewDlg::kSave).enabled);
            info.push_back(view.Control(CStlViewDlg::kInfo).text);
            drawn.push_back(modelPixels(shownPixels(onTop<QWidget>(CStlViewDlg::kPreview))) > 50);
        }
        if (!view.IsEnded())
            userClick(buttonOnTop("ok"));
        return IDOK;
    });
    ASSERT_TRUE(trigger("STL vie&w..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u) << "the missing file's reason shown";
    qt_->DropResponders(IDD_TX_MESSAGE);
    ASSERT_EQ(open, std::vector<bool>(std::size(typed), true)) << "Enter in the file's field closed the view";
    EXPECT_EQ(loaded, (std::vector<bool>{true, false}));
    ASSERT_EQ(info.size(), 2u);
    EXPECT_NE(info[0].find(L"Triangles : 12"), std::wstring::npos) << platToUtf8(info[0]);
    EXPECT_TRUE(drawn[0]) << "the preview shows the typed file's model";
}

// View > STL view with a model far out (a box 3e38 long, as a file in another unit or with a
// stray vertex gives): its box is told in a short number form and the view stays within the
// screen, its Close reachable.
TEST_F(FromNothingWindow, AModelFarOutKeepsTheStlViewWithinTheScreen)
{
    const std::wstring huge = dataFile("huge.stl");
    ASSERT_EQ(writeStlBoxFile(huge, 3e38, 2e38, 1e38, 1), 0);
    std::wstring info;
    int width = 0, screen = 0;
    bool closeShown = false;
    qt_->AddResponder(CStlViewDlg::IDD, [&](CDialogEx& dialog) {
        auto& view = dynamic_cast<CStlViewDlg&>(dialog);
        QTest::qWait(100);
        qt_->AddResponder(kTxFileDialogTemplate, [huge](CDialogEx& files) {
            static_cast<CFileDialog&>(files).m_paths = {huge};
            return IDOK;
        });
        userClick(onTop<QPushButton>(CStlViewDlg::kLoad));
        QTest::qWait(300);
        info = view.Control(CStlViewDlg::kInfo).text;
        QWidget* window = QApplication::activeModalWidget();
        width = window->frameGeometry().width();
        screen = window->screen()->availableGeometry().width();
        QPushButton* close = buttonOnTop("ok");
        closeShown = close->isVisible() && window->rect().contains(close->mapTo(window, close->rect().bottomRight()));
        if (const char* screenshot = std::getenv("TX_GUI_STL_VIEW_FAR_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*window, platFromUtf8(screenshot))) << screenshot;
        }
        userClick(close);
        return IDOK;
    });
    ASSERT_TRUE(trigger("STL vie&w..."));
    EXPECT_NE(info.find(L"3e+38"), std::wstring::npos) << platToUtf8(info);
    EXPECT_EQ(info.find(L"000000000000"), std::wstring::npos) << platToUtf8(info);
    EXPECT_LE(width, screen) << "the view is wider than the screen";
    EXPECT_TRUE(closeShown);
}

// Program > Renumber: a value typed into an edit is corrected as soon as it is taken, with
// Enter or by leaving the field (at most 16 digits, numbers from 1), and Enter closes nothing;
// OK then stores the corrected rules.
TEST_F(FromNothingWindow, TheRenumberingsEditsCorrectTheirValuesWhenTaken)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    openFile("Open &NC programs...", "job.nc");
    struct Typed {
        UINT edit;
        const char* value;
        Qt::Key key;
        const char* shown;
    } typed[] = {
        {CNArrange::kDigits, "20", Qt::Key_Return, "16"}, {CNArrange::kDigits, "0", Qt::Key_Tab, "1"},
        {CNArrange::kStart, "-5", Qt::Key_Return, "1"},   {CNArrange::kStep, "0", Qt::Key_Tab, "1"},
        {CNArrange::kStep, "-3", Qt::Key_Return, "1"},    {CNArrange::kDigits, "6", Qt::Key_Return, "6"},
    };
    std::vector<std::string> shown;
    bool stayedOpen = true;
    qt_->AddResponder(IDD_NC_ARRANGE, [&](CDialogEx& dialog) {
        QTest::qWait(100);
        for (const Typed& t : typed) {
            userClick(onTop<QLineEdit>(t.edit));
            userType(QString::fromLatin1(t.value));
            QTest::keyClick(QApplication::activeModalWidget()->windowHandle(), t.key);
            QTest::qWait(100);
            stayedOpen = stayedOpen && !dialog.IsEnded();
            if (dialog.IsEnded())
                return IDCANCEL;
            shown.push_back(onTop<QLineEdit>(t.edit)->text().toStdString());
        }
        userClick(buttonOnTop("ok"));
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Renumber..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_TRUE(stayedOpen) << "Enter in an edit closed the dialog";
    ASSERT_EQ(shown.size(), std::size(typed));
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], typed[i].shown) << typed[i].edit << " typed " << typed[i].value;
    tagGUIPackParams rules{};
    GetNArrange(&rules);
    EXPECT_EQ((std::vector<int32_t>{rules.ints[0], rules.ints[1], rules.ints[2]}), (std::vector<int32_t>{6, 1, 1}))
        << "digits, start and step as corrected";
}

// The machine opened before its program: the macro debugger's panes come alive when the
// program comes, in the layout kept for the machine's dialect (column pairs and a watch),
// and what the user changes then is kept in the layout file when the window closes.
TEST_F(FromNothingWindow, TheDebuggerPanesTakeTheirLayoutWhenTheProgramFollowsTheMachine)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    const long dialect = guiGetMacroID();
    ASSERT_NE(dialect, 0) << "the FANUC mill has macros";
    CMdbgPaneCommands& panes = *frame_->CommandGroup<CMdbgPaneCommands>();
    CMdbgVarWnd& common = *panes.MdbgVarPane(0);
    CMdbgWatchWnd& watch = *panes.MdbgWatchPane(0);
    EXPECT_FALSE(common.m_bLoaded) << "no program yet";
    const std::string section = "Macro" + std::string(dialect < 10 ? "0" : "") + std::to_string(dialect);
    const std::filesystem::path layout = std::filesystem::path(platToUtf8(app_.m_szUserDataDir)) / "mdbg.xml";
    std::ofstream(layout) << "<MacroDebugger><" << section << "><COColumn>3</COColumn><WF00000000>1</WF00000000>"
                          << "<WF00000001>#100</WF00000001></" << section << "></MacroDebugger>";
    openFile("Open &NC programs...", "job.nc");
    EXPECT_TRUE(common.m_bLoaded && watch.m_bLoaded) << "the panes take the program";
    EXPECT_EQ(common.m_nColumnGroups, 3);
    EXPECT_EQ(watch.Expressions(), (std::vector<std::wstring>{L"#100"})) << "the watch applied once";
    watch.AddExpression(L"#101");
    qt_->ScriptBox(IDS_SAVE_CHANGED_NC, IDNO); // the window asks before it goes
    frame_->SendMessage(WM_CLOSE);
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    app_.ExitInstance();
    frame_ = nullptr;
    std::ifstream in(layout);
    const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(file.find("<COColumn>3</COColumn>"), std::string::npos) << file;
    EXPECT_NE(file.find("<WF00000002>#101</WF00000002>"), std::string::npos) << file;
}

// The 3-axis grid edition, whose assemblies lay their parts into the stock's height grid.
class GridFromNothingWindow : public MachineAloneWindow {
protected:
    void SetUp() override { startWithTheMillAndTheExampleProgram(L"-brenmo_%_"); }
};

// File > Stock assembly with the machine alone: a box added, a position typed into its field
// and taken with Enter moves the part and leaves the dialog open (Assemble is a click), the
// STL part's angle field says what it holds, and Assemble without a stock says why nothing
// was assembled.
TEST_F(GridFromNothingWindow, TheAssemblysPositionTakesEnterAndAssemblingWithoutAStockSaysWhy)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    qt_->AddResponder(CSetWrkJigShape::IDD, [](CDialogEx&) {
        QTest::qWait(100);
        userClick(buttonOnTop("ok"));
        return IDOK;
    });
    qt_->AddResponder(IDD_TX_MESSAGE, [](CDialogEx&) { return CTxMessageDlg::kCancel; });
    ShownBox said;
    bool openAfterEnter = false;
    QString angleLabel;
    double x = 0;
    qt_->AddResponder(CAssem::IDD, [&](CDialogEx& dialog) {
        QTest::qWait(100);
        userClick(onTop<QPushButton>(CAssem::kAdd));
        QTest::qWait(200);
        userClick(onTop<QLineEdit>(CAssem::kPosX));
        userType(QStringLiteral("15"));
        pressEnterOnTop();
        QTest::qWait(100);
        openAfterEnter = !dialog.IsEnded();
        if (dialog.IsEnded())
            return IDOK;
        tagGUIPackParams item{};
        GuiAssemItem{item}.index() = 0;
        if (guiGetListAssem(&item) == 1)
            x = GuiAssemItem{item}.position(0);
        for (QLabel* label : QApplication::activeModalWidget()->findChildren<QLabel*>())
            if (label->buddy() == onTop<QLineEdit>(CAssem::kAngle))
                angleLabel = label->text();
        qt_->SetPolicy(TxModalPolicy::Unattended);
        answerNextBox(&said, QStringLiteral("OK"));
        userClick(buttonOnTop("ok"));
        qt_->SetPolicy(TxModalPolicy::Strict);
        return IDOK;
    });
    ASSERT_TRUE(trigger("Stock &assembly..."));
    EXPECT_TRUE(openAfterEnter) << "Enter in the position pressed Assemble";
    EXPECT_DOUBLE_EQ(x, 15.0) << "the part took the typed position";
    EXPECT_EQ(angleLabel.toStdString(), "Rotation of the STL solid (degrees)");
    EXPECT_NE(said.text.indexOf(QStringLiteral("no stock")), -1) << said.text.toStdString();
}

// Program > Renumber changes the program; File > Open NC programs then asks whether to save
// it, and Cancel keeps the renumbered program in place of the file chosen.
TEST_F(FromNothingWindow, OpeningAProgramOverARenumberedOneAsksToSaveIt)
{
    openFile("Open &machine definition...", "fanuc_mill.mch");
    openFile("Open &NC programs...", "job.nc");
    qt_->AddResponder(IDD_NC_ARRANGE, [](CDialogEx& dialog) {
        dialog.OnOK();
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Renumber..."));
    ASSERT_EQ(guiIsFileModifyNc(0), 1) << "the renumbering is an edit";
    qt_->ScriptBox(IDS_SAVE_CHANGED_NC, IDCANCEL);
    openFile("Open &NC programs...", "job.nc");
    EXPECT_EQ(qt_->UnusedScripts(), 0u) << "the save question was asked";
    EXPECT_EQ(guiIsFileModifyNc(0), 1) << "Cancel keeps the edited program";
}

// With a machine model opened and its pane never shown, the View menu's machine-model
// dialogs open all the same (each closed again with its Cancel or Close), and the pane
// stays hidden.
TEST_F(FromNothingWindow, TheMachineModelDialogsOpenFromTheViewMenuWithoutItsPane)
{
    copyIn(TX_EXAMPLES_DIR, "mill3.mch");
    copyIn(TX_EXAMPLES_DIR, "mill3.msf");
    openFile("Open &machine definition...", "mill3.mch");
    openFile("Open machine mo&del...", "mill3.msf");
    ASSERT_TRUE(frame_->m_bVmLoaded);
    const struct {
        const char* command;
        UINT dialog;
    } modal[] = {{"Machine coordinate system...", IDD_VM_MCH_COORD},
                 {"Collision checks inside a unit...", IDD_VM_SET_COL_DETAIL},
                 {"Set-up points of the units...", IDD_VM_SET_SPEC_LIST},
                 {"Add machine components from shape files...", IDD_VM_COMP_BATCH_ADD}};
    for (const auto& c : modal) {
        SCOPED_TRACE(c.command);
        bool opened = false;
        qt_->AddResponder(c.dialog, [&opened](CDialogEx&) {
            opened = true;
            QTest::qWait(100);
            if (QPushButton* cancel = buttonOnTop("cancel"))
                userClick(cancel);
            return IDCANCEL;
        });
        ASSERT_TRUE(trigger(c.command));
        qt_->ProcessEventsFor(200);
        EXPECT_TRUE(opened);
    }
    ASSERT_TRUE(trigger("Moving axes of the machine..."));
    qt_->ProcessEventsFor(200);
    CVmPropertiesWnd* pane = frame_->CommandGroup<CMachineModelCommands>()->Pane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->MoveAxisDialog(), nullptr);
    QPushButton* close = nullptr; // the dialog stands beside the window, not over it
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget);
            shown && shown->isVisible() && shown->findChild<QPushButton*>(QString::number(CVmMoveAxis::kStepDown)))
            close = shown->findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(close, nullptr);
    userClick(close);
    qt_->ProcessEventsFor(200);
    EXPECT_EQ(pane->MoveAxisDialog(), nullptr);
    EXPECT_FALSE(pane->IsVisible()) << "the pane is not shown for its dialogs";
}

} // namespace
