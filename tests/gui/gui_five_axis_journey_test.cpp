// The 5-axis grid edition's window started from a machine definition alone, as a new user
// starts: the block set up in Works, jigs and chucks with the pointer's clicks and typed
// keys, the tools and the program opened from the File menu, then a run.
#include "gui/edition_window.h"
#include "gui/machine_alone_window.h"
#include "gui/user_input.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/txshell_view.h"
#include "file_dialog.h"
#include "gui_view.h"
#include "gui_work.h"
#include "coldetail/col_detail_dlg.h"
#include "mfc/qt/x11_window_surface.h"
#include "ncpanes/tx_message_dlg.h"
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

// The 5-axis grid edition with a project on the 3-axis mill: the block 100 x 80 x 30, job.tol
// and a program, opened from the File menu. The mill's Z stroke ends below the block's top, so
// a run from above it answers the stroke's message with Continue, as the user does.
class FiveAxisProjectWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"mill3.mch", "mill3.msf", "job.tol", "collide.nc"})
            std::filesystem::copy_file(std::filesystem::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        std::ofstream(data_.path() / "slot.nc") << "O3000\nG90 G17 G40 G80 G54\nT1 M06\nS1000 M03 M08\n"
                                                   "G00 X20. Y40. Z60.\nG00 Z40.\nG01 Z25. F300\nG01 X80. F600\n"
                                                   "G00 Z100.\nM30\n";
        Start(L"-kestal_%_");
    }
    // The project of the program (with the machine's model when asked) opened and run with
    // cutting on; a message of the run is answered by `answer` (Continue without one).
    void openAndRun(const char* program, bool model, std::function<INT_PTR(CTxMessageDlg&)> answer = {})
    {
        std::ofstream(data_.path() / "job5.prjx")
            << "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/\n.ncdfile1 " << program
            << "\n.mchfile mill3.mch\n" << (model ? ".msffile mill3.msf\n.operation.msf_open ON\n" : "")
            << ".tolfiles1 job.tol\n.operation.lastncdata_open ON\n.WUD0.work 0 8451 Stock 0\n"
               ".wrkjig.param 100.0000 80.0000 0.0000 0.0000 30.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 "
               "0.0000 0.0000\n";
        const std::wstring project = platFromUtf8((data_.path() / "job5.prjx").string());
        qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        qt_->AddResponder(IDD_TX_MESSAGE, [answer](CDialogEx& dialog) {
            return answer ? answer(static_cast<CTxMessageDlg&>(dialog)) : CTxMessageDlg::kCancel;
        }, TxResponderLife::Standing);
        ASSERT_TRUE(trigger("&Open project..."));
        ASSERT_TRUE(waitForJob());
        ASSERT_TRUE(trigger("&Cutting"));
        ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    }
    long view() const { return frame_->View()->m_lViewNo; }
    // The numbers of the value of the pick pane's row `name` in the group `group`.
    std::vector<double> values(const std::wstring& group, const std::wstring& name) const
    {
        std::vector<double> numbers;
        bool in = false;
        for (const TxPropertyRow& row : frame_->m_wndPick.Grid().Rows()) {
            if (row.group && row.depth == 0)
                in = row.name == group;
            else if (in && row.name == name && numbers.empty())
                for (const wchar_t* p = row.value.c_str(); *p;) {
                    wchar_t* end = nullptr;
                    const double v = std::wcstod(p, &end);
                    if (end == p) {
                        ++p;
                        continue;
                    }
                    numbers.push_back(v);
                    p = end;
                }
        }
        return numbers;
    }
};

// A slot cut and picked on its floor from the window, as the user does: View > Pick list: one
// point, a click on the floor beside the path, Take the picks. T1 (D10) ran along Y40 at Z25,
// so by hand its tip stood on that line where it passed the point: the point's X, Y40, Z25,
// the point as far off the tool's axis as off Y40. (TX_GUI_FIVE_AXIS_PICK_SCREENSHOT names the
// PNG of the window with the pick pane.)
TEST_F(FiveAxisProjectWindow, TheFloorsPickShowsTheToolTipOnThePath)
{
    openAndRun("slot.nc", false);
    ASSERT_EQ(guiSetPlaneTxView(view(), 0), 0); // from above
    QWidget* shown = QWidget::find(static_cast<WId>(frame_->View()->Peer()->NativeWindow()));
    ASSERT_NE(shown, nullptr);
    shown->repaint();
    qt_->ProcessEventsFor(200);
    ASSERT_TRUE(trigger("Pick &list: one point"));
    qt_->ProcessEventsFor(100);
    double window[3] = {};
    ASSERT_EQ(viewProjectPoint(view(), {50, 42, 25}, window), 0);
    int width = 0, height = 0;
    frame_->View()->Peer()->Size(&width, &height);
    userClick(shown, QPoint(static_cast<int>(std::lround(window[0])), height - 1 - static_cast<int>(std::lround(window[1]))));
    qt_->ProcessEventsFor(300);
    ASSERT_TRUE(trigger("&Take the picks"));
    qt_->ProcessEventsFor(300);
    if (const char* screenshot = std::getenv("TX_GUI_FIVE_AXIS_PICK_SCREENSHOT")) {
        EXPECT_TRUE(peer_->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    const std::vector<double> point = values(L"Detail 1", L"Point");
    const std::vector<double> tip = values(L"Detail 1", L"Tool tip");
    const std::vector<double> axis = values(L"Detail 1", L"Tool axis point");
    const std::vector<double> distance = values(L"Detail 1", L"Distance from the axis");
    ASSERT_EQ(point.size(), 3u) << "the slot's floor was picked";
    EXPECT_NEAR(point[0], 50, 1) << "where the click was";
    EXPECT_NEAR(point[1], 42, 1);
    EXPECT_NEAR(point[2], 25, 0.01);
    ASSERT_EQ(tip.size(), 3u);
    EXPECT_NEAR(tip[0], point[0], 1e-3);
    EXPECT_NEAR(tip[1], 40, 1e-3) << "the tip ran along Y40";
    EXPECT_NEAR(tip[2], 25, 1e-3);
    ASSERT_EQ(axis.size(), 3u);
    EXPECT_NEAR(axis[0], point[0], 1e-3);
    EXPECT_NEAR(axis[1], 40, 1e-3);
    ASSERT_EQ(distance.size(), 1u);
    EXPECT_NEAR(distance[0], point[1] - 40, 1e-3);
    EXPECT_EQ(values(L"Detail 1", L"Tool"), std::vector<double>{1});
}

// The head driven into the table (collide.nc) with the machine's model: the message's
// Collision detail shows its preview from the side, where the limit's horizontal line (magenta,
// dashed) runs along one row of the preview. (TX_GUI_FIVE_AXIS_COLLISION_PREVIEW_SCREENSHOT
// names the PNG of the detail.)
TEST_F(FiveAxisProjectWindow, TheCollisionDetailShowsTheLimitLinesFromTheSide)
{
    int longestRow = -1;
    bool opened = false;
    openAndRun("collide.nc", true, [&](CTxMessageDlg& list) -> INT_PTR {
        QWidget* form = QApplication::activeModalWidget();
        auto* button = form ? form->findChild<QPushButton*>(QString::number(CTxMessageDlg::kDetail)) : nullptr;
        if (opened || !button || !button->isVisible() || !button->isEnabled())
            return CTxMessageDlg::kCancel;
        qt_->AddResponder(IDD_TX_COL_DETAIL, [&](CDialogEx&) {
            opened = true;
            QWidget* detail = QApplication::activeModalWidget();
            QWidget* host = detail ? detail->findChild<QWidget*>(QString::number(CTxColDetail::kPreview)) : nullptr;
            if (!host)
                return INT_PTR(IDCANCEL);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(detail));
            qt_->ProcessEventsFor(300); // drawn on the X server before it is read back
            Image drawn;
            EXPECT_TRUE(txX11ReadWindow(host->winId(), &drawn.width, &drawn.height, &drawn.rgba));
            longestRow = 0;
            for (int y = 0; y < drawn.height; ++y) {
                int magenta = 0;
                for (int x = 0; x < drawn.width; ++x)
                    magenta += drawn.at(x, y) == std::array<int, 3>{255, 0, 255};
                longestRow = std::max(longestRow, magenta);
            }
            longestRow = longestRow * 8 >= drawn.width ? longestRow : -longestRow;
            Image whole; // the form as the X server shows it, the preview's drawing in it
            if (const char* shot = std::getenv("TX_GUI_FIVE_AXIS_COLLISION_PREVIEW_SCREENSHOT");
                shot && txX11ReadWindow(detail->winId(), &whole.width, &whole.height, &whole.rgba)) {
                EXPECT_TRUE(QImage(whole.rgba.data(), whole.width, whole.height, QImage::Format_RGBX8888)
                                .save(QString::fromUtf8(shot)))
                    << shot;
            }
            return INT_PTR(IDCANCEL);
        });
        userClick(button);
        return CTxMessageDlg::kCancel;
    });
    ASSERT_TRUE(opened) << "the collision offered its detail";
    EXPECT_GT(longestRow, 0) << "an eighth of the preview's width or more along one row";
}

} // namespace
