// The turning edition's window: the lathe example's project opened from File > Open
// project and run; the view shows the revolved bar and the tool path.
#include "gui/edition_window.h"
#include "gui/user_input.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QDialog>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTabBar>
#include <QMainWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysisdlg/model_comp.h"
#include "app/main_frame.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "setupcmds/work_commands.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "gui_messages.h"
#include "gui_modelcomp.h"
#include "gui_tools.h"
#include "gui_view.h"
#include "file_dialog.h"
#include "mfc/qt/qt_frame_peer.h"
#include "plat_text.h"
#include "mfc/qt/qt_view_peer.h"
#include "mfc/qt/x11_window_surface.h"
#include "gui_attach.h"
#include "tooldlg/tool_bite_dlg.h"
#include "toolparts/tool_mill_pages.h"
#include "toolparts/tool_profile_table.h"
#include "list_ctrl_ex.h"
#include "tooldlg/tool_indexhead_dlg.h"
#include "workdlg/chuck_jaw_shape_dlg.h"
#include "workdlg/jig_chuck_dlg.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "workdlg/work_dlg.h"
#include "workdlg/wrkjig_shape_dlg.h"
#include "tooldlg/tool_setting_dlg.h"
#include "shell/app/app_env.h"
#include "support/private_user_folders.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

class TurningWindow : public EditionWindowTest {
protected:
    void SetUp() override
    {
        QtTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"lathe.mch", "lathe.nc", "lathe.tol", "lathe.prjx"})
            fs::copy_file(fs::path(TX_EXAMPLES_DIR) / name, data_.path() / name);
        Start(L"-dravik_%_");
    }
    // The lathe example's project opened from File > Open project.
    void openLatheProject()
    {
        const std::wstring project = platFromUtf8((data_.path() / "lathe.prjx").string());
        qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
            static_cast<CFileDialog&>(dialog).m_paths = {project};
            return IDOK;
        });
        ASSERT_TRUE(trigger("&Open project..."));
        ASSERT_TRUE(waitForJob());
    }
    // File > Tool setting on the turning page: first runs in the dialog, then the first
    // row's insert is opened (play runs in its editor, which it closes) and the dialog closed.
    void editFirstInsert(std::function<int(CDialogEx&)> play, std::function<void(CDialogEx&)> first = {})
    {
        qt_->AddResponder(CToolSetting::IDD, [this, play, first](CDialogEx& dialog) {
            qt_->ProcessEventsFor(200);
            if (first)
                first(dialog);
            qt_->AddResponder(CToolBite::IDD, play);
            dynamic_cast<CToolSetting&>(dialog).List(CToolSetting::kList).DoubleClick(0);
            press(QStringLiteral("ok"));
            return IDOK;
        });
        ASSERT_TRUE(trigger("Too&l setting..."));
    }
    // The button of that name on the modal form on top.
    static void press(const QString& name)
    {
        QWidget* form = QApplication::activeModalWidget();
        auto* button = form ? form->findChild<QPushButton*>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }
};

// Pixels of the view that are not its background, and those in the tool path's colours
// (cutting moves cyan, rapids yellow).
struct Seen {
    size_t drawn = 0, path = 0;
};

Seen seen(const Image& image)
{
    Seen s;
    const auto background = image.at(0, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto c = image.at(x, y);
            s.drawn += c != background;
            s.path += (c == std::array<int, 3>{0, 255, 255}) || (c == std::array<int, 3>{255, 255, 0});
        }
    return s;
}

TEST_F(TurningWindow, TheLatheExampleShowsTheBarAndThePathAfterItsRun)
{
    const std::wstring project = platFromUtf8((data_.path() / "lathe.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    ASSERT_EQ(app_.m_strProjectFile, project);
    const Seen before = seen(viewFromAbove(*frame_, *qt_));
    EXPECT_GT(before.drawn, 2000u) << "the bar before the run";

    frame_->SetSliderValue(4);
    ASSERT_TRUE(trigger("&Cutting"));
    ASSERT_TRUE(trigger("Hide tool &path")); // a new view starts with the path hidden
    ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    const Seen after = seen(viewFromAbove(*frame_, *qt_));
    if (const char* screenshot = std::getenv("TX_GUI_LATHE_SCREENSHOT")) {
        EXPECT_TRUE(frame_->Peer()->Screenshot(platFromUtf8(screenshot))) << screenshot;
    }
    EXPECT_GT(after.drawn, 2000u) << "the turned bar";
    EXPECT_GT(after.path, 50u) << "the tool path";
}

// File > Tool setting in the turning edition opens on the turning page, whose buttons start a
// new insert of each kind, above the insert T1; a double click on it opens the insert editor
// with its shape, hand and values (TX_GUI_TURNING_PAGE_SCREENSHOT and
// TX_GUI_INSERT_EDITOR_SCREENSHOT name the PNGs; TX_GUI_INSERT_SCREENSHOT takes the editor
// again, its preview showing the rhombus).
TEST_F(TurningWindow, TheToolSettingOpensOnTheTurningPageAndItsInsertEditor)
{
    const std::wstring project = platFromUtf8((data_.path() / "lathe.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    TxQtBackend* qt = qt_;
    const auto screenshot = [qt](const char* variable) {
        if (const char* path = std::getenv(variable)) {
            qt->ProcessEventsFor(150);
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(path))) << path;
        }
    };
    const auto press = [](const QString& name) {
        QWidget* form = QApplication::activeModalWidget();
        auto* button = form ? form->findChild<QPushButton*>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    };
    int tab = -1;
    double noseRadius = 0;
    std::vector<double> shapeValues;
    long preview = -1;
    size_t insertPixels = 0;

    const auto seePage = [&](CDialogEx& dialog) {
        tab = dynamic_cast<CToolSetting&>(dialog).Control(CToolSetting::kPages).selection;
        screenshot("TX_GUI_TURNING_PAGE_SCREENSHOT");
    };
    editFirstInsert([&](CDialogEx& editor) {
        qt_->ProcessEventsFor(200);
        auto& bite = dynamic_cast<CToolBite&>(editor);
        noseRadius = bite.m_dValues[0];
        shapeValues.assign(bite.m_dValues.begin(), bite.m_dValues.begin() + CToolBite::kShapeValues);
        preview = bite.Preview();
        // the insert (blue) seen across its face, not as a thin edge beside the holder
        QWidget* form = QApplication::activeModalWidget();
        if (QWidget* host = form ? form->findChild<QWidget*>(QString::number(CToolBite::kPreview)) : nullptr) {
            Image shown;
            if (txX11ReadWindow(host->winId(), &shown.width, &shown.height, &shown.rgba))
                for (int y = 0; y < shown.height; ++y)
                    for (int x = 0; x < shown.width; ++x)
                        insertPixels += shown.at(x, y)[2] > 200 && shown.at(x, y)[0] < 100;
        }
        screenshot("TX_GUI_INSERT_EDITOR_SCREENSHOT");
        screenshot("TX_GUI_INSERT_SCREENSHOT");
        press(QString::number(CToolBite::kClose));
        return IDOK;
    }, seePage);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(tab, 1) << "the turning page";
    EXPECT_DOUBLE_EQ(noseRadius, 0.8);
    EXPECT_NE(std::find(shapeValues.begin(), shapeValues.end(), 80.0), shapeValues.end()) << "the rhombus's 80 degrees";
    EXPECT_GE(preview, 0) << "the insert's preview is open";
    EXPECT_GT(insertPixels, 1500u) << "the 12.7 mm rhombus fills a good part of the preview";
}

// A new user-defined insert's point list selects several rows as the user clicks them (Ctrl
// adds one, Shift a range), and a right click on a selected row offers the row commands for
// all of them: cut and copy greyed for rows with a gap, offered for a range
// (TX_GUI_INSERT_POINTS_MENU_SCREENSHOT names the PNG of the editor with its menu).
TEST_F(TurningWindow, TheInsertsPointListMenuActsOnTheRowsSelected)
{
    openLatheProject();
    std::vector<std::vector<ShownEntry>> menus;
    std::vector<int> gapRows, rangeRows;
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        qt_->AddResponder(CToolBite::IDD, [&](CDialogEx& editor) -> INT_PTR {
            qt_->ProcessEventsFor(200);
            QWidget* form = QApplication::activeModalWidget();
            auto* list = form ? form->findChild<QAbstractItemView*>(QString::number(TxProfileTable::kList)) : nullptr;
            EXPECT_NE(list, nullptr);
            if (!list)
                return IDCANCEL;
            const auto cell = [list](int row, int column) { return list->visualRect(list->model()->index(row, column)).center(); };
            const auto menuAt = [&](int row, const char* screenshot) {
                menus.emplace_back();
                answerNextPopup(&menus.back(), QString(), screenshot);
                const QPoint at = cell(row, 0) + QPoint(list->visualRect(list->model()->index(row, 0)).width() / 3, 0);
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
                QApplication::sendEvent(list->viewport(), &event);
                qt_->ProcessEventsFor(100);
            };
            CTxListCtrlEx& rows = dynamic_cast<CToolBite&>(editor).List(TxProfileTable::kList);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(2, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, cell(4, 1));
            gapRows = rows.GetSelectedItems();
            menuAt(2, "TX_GUI_INSERT_POINTS_MENU_SCREENSHOT");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell(2, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, cell(4, 1));
            rangeRows = rows.GetSelectedItems();
            menuAt(3, nullptr);
            press(QString::number(CToolBite::kClose));
            return IDCANCEL;
        });
        press(QStringLiteral("1737")); // User-defined insert
        press(QStringLiteral("ok"));
        return IDOK;
    });
    ASSERT_TRUE(trigger("Too&l setting..."));
    EXPECT_EQ(gapRows, (std::vector<int>{2, 4}));
    EXPECT_EQ(rangeRows, (std::vector<int>{2, 3, 4}));
    ASSERT_EQ(menus.size(), 2u);
    const auto enabled = [](const std::vector<ShownEntry>& menu, const char* text) {
        for (const ShownEntry& entry : menu)
            if (QString(entry.text).remove(QLatin1Char('&')) == QString::fromUtf8(text))
                return entry.enabled ? 1 : 0;
        return -1; // not in the menu
    };
    EXPECT_EQ(enabled(menus[0], "Cut the rows"), 0) << "rows with a gap";
    EXPECT_EQ(enabled(menus[0], "Copy the rows"), 0);
    EXPECT_EQ(enabled(menus[0], "Delete the rows"), 1);
    EXPECT_EQ(enabled(menus[1], "Cut the rows"), 1) << "a range";
    EXPECT_EQ(enabled(menus[1], "Copy the rows"), 1);
}

// After the lathe example's run the insert editor of T1 opens on its Report page with what
// the run gave the insert: the finishing pass alone cuts the 20 + 10 + 20 mm of the shoulder's
// contour at 0.2 mm/rev and 500 1/min, that is 100 mm/min, so the cutting length is above
// 50 mm and the cutting time above 0.5 min, the length over 100 mm/min (every cut of the
// program is at that feed), within the time in use. On the Cutting
// conditions page "per revolution", chosen for how the feed is given, is stored with the
// insert (TX_GUI_INSERT_REPORT_SCREENSHOT names the PNG of the Report page).
TEST_F(TurningWindow, TheInsertEditorReportsTheRunAndStoresHowTheFeedIsGiven)
{
    openLatheProject();
    ASSERT_TRUE(trigger("&Run") && frame_->HasCurrentJob() && waitForJob());
    QStringList tabs, labels, choices;
    int firstTab = -1;
    std::vector<double> values;
    bool choiceShown = false, finishingShown = true;
    editFirstInsert([&](CDialogEx&) {
        qt_->ProcessEventsFor(200);
        QWidget* form = QApplication::activeModalWidget();
        tabs = tabTexts(form, CToolBite::kPages);
        auto* pages = form ? form->findChild<QTabBar*>(QString::number(CToolBite::kPages)) : nullptr;
        if (!pages)
            return IDOK;
        firstTab = pages->currentIndex();
        for (UINT row = 0; row < CToolReport::kRows; ++row) {
            auto* label = form->findChild<QLabel*>(QString::number(CToolReport::kFirstLabel + row));
            auto* value = form->findChild<QLabel*>(QString::number(CToolReport::kFirstValue + row));
            labels << (label && label->isVisible() ? label->text() : QString());
            values.push_back(value && value->isVisible() ? value->text().toDouble() : -1);
        }
        if (const char* path = std::getenv("TX_GUI_INSERT_REPORT_SCREENSHOT")) {
            EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(path))) << path;
        }
        emit pages->tabBarClicked(CToolBite::kCutPage);
        qt_->ProcessEventsFor(150);
        auto* choice = form->findChild<QComboBox*>(QString::number(CToolCut::kChoice));
        finishingShown = form->findChild<QWidget*>(QString::number(CToolCut::kValue3))->isVisible();
        if (choice && choice->isVisible()) {
            choiceShown = true;
            for (int i = 0; i < choice->count(); ++i)
                choices << choice->itemText(i);
            choice->setCurrentIndex(1);
            emit choice->activated(1);
        }
        press(QString::number(CToolBite::kSave));
        qt_->ProcessEventsFor(100);
        if (QApplication::activeModalWidget() == form)
            press(QString::number(CToolBite::kClose));
        return IDOK;
    });
    if (HasFatalFailure())
        return;
    ASSERT_GE(tabs.size(), 2) << "the editor's pages";
    EXPECT_EQ(tabs.mid(0, 2), (QStringList{"Report", "Cutting conditions"}));
    EXPECT_EQ(firstTab, CToolBite::kReportPage);
    EXPECT_EQ(labels, (QStringList{"Time in use (min)", "Cutting time (min)", "Cutting length", "Edge allowance",
                                   "Length allowance"}));
    ASSERT_EQ(values.size(), 5u);
    EXPECT_GT(values[2], 50.0) << "more than the finishing contour";
    EXPECT_GT(values[1], 0.5) << "the contour alone at 100 mm/min";
    EXPECT_NEAR(values[1], values[2] / 100, 1e-3) << "every cut at 100 mm/min";
    EXPECT_GE(values[0], values[1]) << "the time in use holds the cutting time";
    EXPECT_TRUE(choiceShown) << "an insert's feed is given per minute or per revolution";
    EXPECT_EQ(choices, (QStringList{"per minute", "per revolution"}));
    EXPECT_FALSE(finishingShown) << "an insert has no finishing group";
    tagGUIPackParams stored{};
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0);
    ASSERT_EQ(guiGetCurToollistData(0x40, &stored, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(stored.flags[5], 1) << "per revolution, stored with T1";
}

// The turning page's box attachment button opens the attachment dialog on a box; the values
// typed and saved make attachment 1 of the channel (TX_GUI_ATTACHMENT_SCREENSHOT names the
// PNG of the dialog).
TEST_F(TurningWindow, TheTurningPagesBoxButtonDefinesABoxAttachment)
{
    openLatheProject();
    TxQtBackend* qt = qt_;
    std::wstring kindTitle;
    size_t openedDrawn = 0;
    auto previewPixels = [] {
        QWidget* form = QApplication::activeModalWidget();
        return drawnPixels(form ? form->findChild<QWidget*>(QString::number(CIndexheadShape::kPreview)) : nullptr);
    };
    qt_->AddResponder(CToolSetting::IDD, [&](CDialogEx& dialog) {
        qt_->ProcessEventsFor(200);
        qt_->AddResponder(565, [&](CDialogEx& shown) {
            auto& editor = dynamic_cast<CIndexheadShape&>(shown);
            kindTitle = editor.Control(CIndexheadShape::kKindTitle).text;
            qt->ProcessEventsFor(300);
            openedDrawn = previewPixels();
            editor.FormTyped(CIndexheadShape::kNumber, L"1");
            editor.FormTyped(CIndexheadShape::kName, L"box beside the chuck");
            CTxListCtrlEx& values = editor.List(CIndexheadShape::kList);
            for (int row : {0, 1, 2}) {
                EXPECT_TRUE(values.BeginEditCell(row, 1));
                values.OpenEditor(TxListEditor::Text)->text = L"40";
                values.EndEdit(TxListEditor::Text, false, 13);
            }
            qt->ProcessEventsFor(200);
            if (const char* path = std::getenv("TX_GUI_ATTACHMENT_SCREENSHOT")) {
                EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(path))) << path;
            }
            editor.FormClicked(CIndexheadShape::kOk);
            press(QString::number(CIndexheadShape::kCancel));
            return IDOK;
        });
        dynamic_cast<CToolSetting&>(dialog).OnButton(2406);
        press(QStringLiteral("ok"));
        return IDOK;
    });
    ASSERT_TRUE(trigger("Too&l setting..."));
    EXPECT_EQ(kindTitle, L"Turning attachment  BOX");
    // the box's body, not only the marker of the tool's axis, before any value is edited
    EXPECT_GT(openedDrawn, 3000u) << "the preview on opening";
    tagGUIPackParams block{};
    ASSERT_EQ(guiGetAttachParams(0, 1, &block), 0);
    EXPECT_EQ(block.ints[1], 0x10000002);
    EXPECT_DOUBLE_EQ(block.dbls[2], 40.0);
}

} // namespace

namespace {

// A chuck with three jaws added behind the lathe example's bar through File > Works, jigs and
// chucks: Add a chuck (its jaws on its face), then Define... with the chuck
// behind the bar and the jaws closed onto its diameter; the hub's preview shows the bar held
// by the jaws (TX_GUI_CHUCK_JAWS_SCREENSHOT names the PNG of the hub,
// TX_GUI_CHUCK_SHAPE_SCREENSHOT the one of the chuck and jaw dialog).
TEST_F(TurningWindow, AChuckWithThreeJawsHoldsTheLatheBarInTheSetUp)
{
    const std::wstring project = platFromUtf8((data_.path() / "lathe.prjx").string());
    qt_->AddResponder(kTxFileDialogTemplate, [project](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {project};
        return IDOK;
    });
    ASSERT_TRUE(trigger("&Open project..."));
    ASSERT_TRUE(waitForJob());
    const auto press = [](const QString& name) {
        QWidget* form = QApplication::activeModalWidget();
        auto* button = form ? form->findChild<QPushButton*>(name) : nullptr;
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    };
    QStringList tabs;
    int jaws = 0;
    qt_->AddResponder(CSelectChuckJawShape::IDD, [&](CDialogEx& dialog) {
        qt_->ProcessEventsFor(100);
        auto& shape = dynamic_cast<CSelectChuckJawShape&>(dialog);
        jaws = static_cast<int>(shape.Control(CSelectChuckJawShape::kJawValue + 1).text == L"3") * 3;
        qt_->ProcessEventsFor(100);
        if (const char* screenshot = std::getenv("TX_GUI_CHUCK_SHAPE_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        press(QStringLiteral("ok"));
        return IDCANCEL;
    });
    qt_->AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) {
        qt_->ProcessEventsFor(100);
        if (auto* bar = QApplication::activeModalWidget()->findChild<QTabBar*>()) {
            bar->setCurrentIndex(bar->count() - 1);
            emit bar->tabBarClicked(bar->count() - 1); // the tab chosen as a click chooses it
        }
        qt_->ProcessEventsFor(100);
        press(QString::number(CSetWrkJigAdd::kAddChuck));
        qt_->ProcessEventsFor(100);
        // the chuck's page under its tab: behind the bar, the jaws closed onto it
        QWidget* form = QApplication::activeModalWidget();
        if (auto* z = form->findChild<QLineEdit*>(QString::number(CJigChuckDlg::kPosX + 2))) {
            z->selectAll();
            QTest::keyClicks(z, QStringLiteral("-150"));
        }
        if (auto* closed = form->findChild<QCheckBox*>(QString::number(CJigChuckDlg::kJawPosOn)))
            closed->click();
        press(QString::number(CJigChuckDlg::kJawPosFromGrip));
        qt_->ProcessEventsFor(300);
        if (auto* bar = QApplication::activeModalWidget()->findChild<QTabBar*>())
            for (int t = 0; t < bar->count(); ++t)
                tabs << bar->tabText(t);
        if (const char* screenshot = std::getenv("TX_GUI_CHUCK_JAWS_SCREENSHOT"))
            EXPECT_TRUE(TxQtGrabWindow(*QApplication::activeModalWidget(), platFromUtf8(screenshot))) << screenshot;
        press(QStringLiteral("cancel"));
        return IDCANCEL;
    });
    ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
    EXPECT_EQ(qt_->UnusedScripts(), 0u);
    EXPECT_EQ(jaws, 3);
    EXPECT_EQ(tabs, (QStringList{"Bar", "Chuck 1", "   +"}));
}

// The drawn extents of the view's picture through its middle row and column.
struct Extents {
    int across = 0, up = 0;
};

constexpr long kAlongTheSpindle = 0; // the standard plane looking along Z

Extents extentsThroughTheMiddle(const Image& image)
{
    const auto background = image.at(0, 0);
    const auto span = [&](int count, auto pixel) {
        int first = -1, last = -1;
        for (int i = 0; i < count; ++i)
            if (pixel(i) != background) {
                first = first < 0 ? i : first;
                last = i;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    return {span(image.width, [&](int x) { return image.at(x, image.height / 2); }),
            span(image.height, [&](int y) { return image.at(image.width / 2, y); })};
}

} // namespace

// A six-sided prism set as the lathe's bar is drawn with its flats: seen along the spindle,
// the bar with its corners left and right stands 0.87 as high as it is wide, where the
// example's round bar stands as high as wide.
TEST_F(TurningWindow, AHexagonalBarSetInTheSetUpIsDrawnWithItsFlats)
{
    // Works, jigs and chucks > the bar's Shape...: the kind clicked and its values typed, OK
    // in both dialogs, and the rebuild waited for
    const auto setTheBarsShape = [this](UINT kind, std::vector<const char*> values) {
        qt_->AddResponder(CSetWrkJigShape::IDD, [kind, values](CDialogEx&) {
            QTest::qWait(100);
            auto* radio = onTop<QRadioButton>(kind);
            userClick(radio, radio ? QPoint(8, radio->height() / 2) : QPoint()); // on its circle
            for (size_t v = 0; v < values.size(); ++v) {
                userClick(onTop<QLineEdit>(CSetWrkJigShape::kValue + static_cast<UINT>(v)));
                userType(QString::fromLatin1(values[v]));
            }
            userClick(buttonOnTop("ok"));
            return IDCANCEL;
        });
        answerTheSetUp(*qt_, [] { userClick(onTop<QPushButton>(CWorkDlg::kShapeButton)); });
        ASSERT_TRUE(trigger("&Works, jigs and chucks..."));
        ASSERT_TRUE(waitForJob());
        EXPECT_EQ(qt_->UnusedScripts(), 0u);
    };
    openLatheProject();
    const Extents round = extentsThroughTheMiddle(viewOnPlane(*frame_, *qt_, kAlongTheSpindle));
    setTheBarsShape(1455, {"46", "50", "6"});
    const Extents hexagonal = extentsThroughTheMiddle(viewOnPlane(*frame_, *qt_, kAlongTheSpindle));
    ASSERT_GT(round.across, 50);
    EXPECT_NEAR(static_cast<double>(round.up) / round.across, 1.0, 0.03);
    EXPECT_NEAR(static_cast<double>(hexagonal.up) / hexagonal.across, std::sqrt(3.0) / 2, 0.03);
}

// View > Comparison with a drawing or shape file in the turning edition: the model comparison
// opens beside the views, refuses to start without a drawing, and compares the turned bar with
// a small closed profile (the bar stands above it in one stretch); the compared stock is
// stored as the work file chosen and the window closes.
TEST_F(TurningWindow, TheModelComparisonComparesTheTurnedBarWithADrawingAndStoresTheResult)
{
    openLatheProject();
    frame_->SetSliderValue(4);
    ASSERT_TRUE(trigger("&Run") && waitForJob());
    fs::copy_file(fs::path(TX_DXF_DATA_DIR) / "profile.dxf", data_.path() / "profile.dxf");
    const std::wstring drawing = platFromUtf8((data_.path() / "profile.dxf").string());
    const std::wstring compared = platFromUtf8((data_.path() / "compared.wrk").string());
    qt_->ProcessEventsFor(100);

    ASSERT_TRUE(trigger("Comparison with a drawing or shape &file..."));
    qt_->ProcessEventsFor(100);
    CModelComp* comparison = frame_->CommandGroup<CWorkCommands>()->TurnModelCompWindow();
    ASSERT_NE(comparison, nullptr) << "open beside the views";
    EXPECT_NE(app_.UiViewFlags & VIEWSTATE_TURN_MODEL_COMP_OPEN, 0u);
    ASSERT_TRUE(trigger("Comparison with a drawing or shape &file..."));
    qt_->ProcessEventsFor(50);
    EXPECT_EQ(frame_->CommandGroup<CWorkCommands>()->TurnModelCompWindow(), comparison) << "the second command only brings it up";
    QDialog* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget);
            shown && shown->isVisible() && shown->findChild<QLineEdit*>(QString::number(CModelComp::kPointZ)))
            form = shown;
    ASSERT_NE(form, nullptr);
    const auto edit = [form](UINT id) { return form->findChild<QLineEdit*>(QString::number(id)); };
    ASSERT_NE(edit(CModelComp::kPointX), nullptr);
    EXPECT_TRUE(edit(CModelComp::kPointX)->isReadOnly()) << "the drawing lies on the spindle";
    EXPECT_TRUE(edit(CModelComp::kPointY)->isReadOnly());
    EXPECT_FALSE(edit(CModelComp::kPointZ)->isReadOnly());
    auto* compare = form->findChild<QPushButton*>(QStringLiteral("ok"));
    ASSERT_NE(compare, nullptr);

    // no drawing yet: refused with its reason, nothing started
    constexpr UINT kNoDrawingText = 21294;
    qt_->ScriptBox(kNoDrawingText, IDOK);
    compare->click();
    qt_->ProcessEventsFor(50);
    EXPECT_EQ(qt_->UnusedScripts(), 0u) << "the refusal was shown";
    EXPECT_FALSE(frame_->HasCurrentJob());

    qt_->AddResponder(kTxFileDialogTemplate, [drawing](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {drawing};
        return IDOK;
    });
    auto* browse = form->findChild<QToolButton*>(QStringLiteral("browse"));
    ASSERT_NE(browse, nullptr);
    browse->click();
    qt_->ProcessEventsFor(50);
    EXPECT_EQ(edit(CModelComp::kDesign)->text().toStdWString(), drawing);
    for (UINT id : {CModelComp::kUncut, CModelComp::kGouge}) {
        edit(id)->selectAll();
        QTest::keyClicks(edit(id), QStringLiteral("0.05"));
    }
    qt_->AddResponder(kTxFileDialogTemplate, [compared](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {compared};
        return IDOK;
    });
    const long messagesBefore = guiGetMessageTotalCount();
    compare->click();
    qt_->ProcessEventsFor(60000, [&] { return frame_->CommandGroup<CWorkCommands>()->TurnModelCompWindow() == nullptr; });
    EXPECT_EQ(frame_->CommandGroup<CWorkCommands>()->TurnModelCompWindow(), nullptr) << "closed after the result was stored";
    EXPECT_EQ(app_.UiViewFlags & VIEWSTATE_TURN_MODEL_COMP_OPEN, 0u);
    EXPECT_TRUE(fs::exists(data_.path() / "compared.wrk"));
    std::vector<std::wstring> said;
    for (long i = messagesBefore; i < guiGetMessageTotalCount(); ++i)
        said.push_back(guiGetMessage(i)->text);
    EXPECT_NE(std::find(said.begin(), said.end(),
                        L"Turning comparison: 0 stretches of the profile lie below the target profile"),
              said.end());
    EXPECT_NE(std::find(said.begin(), said.end(),
                        L"Turning comparison: 1 stretches of the profile lie above the target profile"),
              said.end());
}

// The entities of a DXF file the stock export wrote, as (group code, value) pairs each.
std::vector<std::vector<std::pair<std::string, std::string>>> dxfEntities(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
        const auto trim = [](std::string t) {
            t.erase(0, t.find_first_not_of(" \t\r"));
            t.erase(t.find_last_not_of(" \t\r") + 1);
            return t;
        };
        pairs.emplace_back(trim(code), trim(value));
    }
    std::vector<std::vector<std::pair<std::string, std::string>>> entities;
    bool inEntities = false;
    for (const auto& pair : pairs) {
        if (pair.first == "2" && pair.second == "ENTITIES")
            inEntities = true;
        else if (inEntities && pair.first == "0" && pair.second == "ENDSEC")
            break;
        else if (inEntities && pair.first == "0")
            entities.push_back({pair});
        else if (inEntities && !entities.empty())
            entities.back().push_back(pair);
    }
    return entities;
}

// The turned bar's own drawing: the stock saved from File > Save stock as DXF is a drawing of
// both halves with the centre line, which the comparison refuses as not one closed loop; the
// half above the axis, as a user keeps it of that drawing, is the profile itself.
TEST_F(TurningWindow, TheTurnedBarComparedWithItsOwnDrawingIsNeutral)
{
    openLatheProject();
    frame_->SetSliderValue(4);
    ASSERT_TRUE(trigger("&Run") && waitForJob());
    const fs::path saved = data_.path() / "bar.dxf";
    qt_->AddResponder(kTxFileDialogTemplate, [&saved](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {platFromUtf8(saved.string())};
        return IDOK;
    });
    ASSERT_TRUE(trigger("Save stock as D&XF..."));
    ASSERT_TRUE(waitForJob());
    const auto entities = dxfEntities(saved);
    // the profile, its mirror image and the centre line
    ASSERT_EQ(entities.size() % 2, 1u) << entities.size();
    const size_t half = entities.size() / 2;
    ASSERT_GT(half, 2u);
    const fs::path own = data_.path() / "bar_profile.dxf";
    {
        std::ofstream out(own);
        out << "  0\nSECTION\n  2\nENTITIES\n";
        for (size_t i = 0; i < half; ++i)
            for (const auto& [code, value] : entities[i])
                out << code << "\n" << value << "\n";
        out << "  0\nENDSEC\n  0\nEOF\n";
    }

    ASSERT_TRUE(trigger("Comparison with a drawing or shape &file..."));
    qt_->ProcessEventsFor(100);
    CModelComp* comparison = frame_->CommandGroup<CWorkCommands>()->TurnModelCompWindow();
    ASSERT_NE(comparison, nullptr);
    QDialog* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QDialog*>(widget);
            shown && shown->isVisible() && shown->findChild<QLineEdit*>(QString::number(CModelComp::kPointZ)))
            form = shown;
    ASSERT_NE(form, nullptr);
    const auto edit = [form](UINT id) { return form->findChild<QLineEdit*>(QString::number(id)); };
    auto* progress = form->findChild<QLabel*>(QString::number(CModelComp::kProgress));
    EXPECT_TRUE(!progress || !progress->isVisible()) << "no progress while idle";

    // the drawing's place along the spindle typed, then taken from the origin on the point
    // button: only its Z counts
    edit(CModelComp::kPointZ)->selectAll();
    QTest::keyClicks(edit(CModelComp::kPointZ), QStringLiteral("5"));
    tagGUIPackParams placed{};
    guiGetModelComp(&placed);
    EXPECT_DOUBLE_EQ(placed.trailDbls[20], 5.0);
    auto* points = form->findChild<QToolButton*>(QString::number(CModelComp::kPointMenu));
    ASSERT_NE(points, nullptr);
    ASSERT_TRUE(points->isEnabled());
    ASSERT_FALSE(points->menu()->actions().isEmpty());
    points->menu()->actions().front()->trigger(); // the origin
    qt_->ProcessEventsFor(50);
    EXPECT_DOUBLE_EQ(std::wcstod(edit(CModelComp::kPointZ)->text().toStdWString().c_str(), nullptr), 0.0);
    placed = tagGUIPackParams{};
    guiGetModelComp(&placed);
    EXPECT_DOUBLE_EQ(placed.trailDbls[20], 0.0) << "the engine has the place the button gave";

    qt_->AddResponder(kTxFileDialogTemplate, [&own](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {platFromUtf8(own.string())};
        return IDOK;
    });
    auto* browse = form->findChild<QToolButton*>(QStringLiteral("browse"));
    ASSERT_NE(browse, nullptr);
    browse->click();
    qt_->ProcessEventsFor(50);
    for (UINT id : {CModelComp::kUncut, CModelComp::kGouge}) {
        edit(id)->selectAll();
        QTest::keyClicks(edit(id), QStringLiteral("0.05"));
        EXPECT_EQ(comparison->Control(id).text, L"0.05");
    }
    qt_->ProcessEventsFor(50);
    if (const char* screenshot = std::getenv("TX_GUI_TURN_MODEL_COMP_SCREENSHOT")) {
        EXPECT_TRUE(TxQtGrabWindow(*form, platFromUtf8(screenshot))) << screenshot;
    }
    const fs::path compared = data_.path() / "compared.wrk";
    qt_->AddResponder(kTxFileDialogTemplate, [&compared](CDialogEx& dialog) {
        static_cast<CFileDialog&>(dialog).m_paths = {platFromUtf8(compared.string())};
        return IDOK;
    });
    const long messagesBefore = guiGetMessageTotalCount();
    form->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    qt_->ProcessEventsFor(60000, [&] { return frame_->CommandGroup<CWorkCommands>()->TurnModelCompWindow() == nullptr; });
    EXPECT_EQ(frame_->CommandGroup<CWorkCommands>()->TurnModelCompWindow(), nullptr) << "closed after the result was stored";
    EXPECT_TRUE(fs::exists(compared));
    std::vector<std::wstring> said;
    for (long i = messagesBefore; i < guiGetMessageTotalCount(); ++i)
        said.push_back(guiGetMessage(i)->text);
    for (const wchar_t* neutral : {L"Turning comparison: 0 stretches of the profile lie below the target profile",
                                   L"Turning comparison: 0 stretches of the profile lie above the target profile"})
        EXPECT_NE(std::find(said.begin(), said.end(), neutral), said.end()) << platToUtf8(neutral);
    for (const std::wstring& line : said)
        EXPECT_TRUE(line.rfind(L"Below the target", 0) != 0 && line.rfind(L"Above the target", 0) != 0)
            << "no stretch is marked: " << platToUtf8(line);
}
