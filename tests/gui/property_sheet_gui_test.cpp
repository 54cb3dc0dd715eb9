// The options sheet as a Qt window: its tree of categories and pages, no Apply, the page
// chosen in the tree shown, and OK writing what changed on every page
// (TX_GUI_OPTIONS_SIMULATION_SCREENSHOT names the PNG of the simulation page as it opens,
// TX_GUI_SHEET_SCREENSHOT the one of the animation page chosen in the tree).
#include "gui/qt_session.h"
#include "gui/gui_window.h"
#include "options/settings_commands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QTimer>
#include <QComboBox>
#include <QFontDatabase>
#include <QRadioButton>
#include <QToolButton>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QWidgetAction>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>

#include "options/options_screenshot_page.h"
#include "options/options_dxf_page.h"
#include "gui_dxf.h"
#include "options/options_vm_page.h"
#include "options/options_editor_page.h"
#include "settings/env_file.h"
#include "settings/option_record.h"
#include "foundation/key_mouse_bind.h"
#include "optimisation/load_analysis_options.h"
#include "app/main_frame.h"
#include "options/settings_commands.h"
#include "optimisation/optim_sheet.h"
#include "app/txshell_app.h"
#include "gui_tools.h"
#include "gui_view.h"
#include "gui_load.h"
#include "gui_load_views.h"
#include "gui_vm.h"
#include "options/sim_settings_sheet.h"
#include "options/options_text_input_page.h"
#include "textinput/text_input_format_dlg.h"
#include "mfc/qt/qt_form_views.h"
#include "toolbars/toolbar_customize.h"
#include "toolbars/toolbar_layout.h"
#include "app/txshell_view.h"
#include "foundation/cut_colour_block.h"
#include "setupcmds/support_package_job.h"
#include "automation/addin_manager.h"
#include "shell/app/interactive_frame.h"

namespace {

constexpr UINT kCutting = 1122;

// The frame over a started engine, its dialogs shown by the Qt back-end.
class PropertySheetWindow : public StartingFrame {
protected:
    void SetUp() override
    {
        if (!qt_.get())
            GTEST_SKIP() << "no X display";
        StartingFrame::SetUp();
        frame_.App().m_dwEdition = kEditionQor; // every page in the tree
        AfxSetBackend(qt_.get());
        CEnvFile().Load(0); // the settings as the program reads them at start
        frame_.RestoreLastState();
        waitForJobEnd();
    }
    void TearDown() override
    {
        if (!qt_.get())
            return;
        StartingFrame::TearDown();
    }
    QtScope qt_;
};

template <class Widget>
Widget* named(QWidget* window, const QString& name)
{
    return window->findChild<Widget*>(name);
}

// The widget of that name on the page shown: pages may give their controls the same ids.
template <class Widget>
Widget* shown(QWidget* window, const QString& name)
{
    for (Widget* widget : window->findChildren<Widget*>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

// The options sheet open in front, on the page of its tree's category and entry; null (a
// failure) when it has no tree.
QWidget* sheetOnPage(int category, int page)
{
    QWidget* window = QApplication::activeModalWidget();
    auto* tree = window ? named<QTreeWidget>(window, QStringLiteral("pages")) : nullptr;
    EXPECT_TRUE(tree) << "the options sheet with its tree of pages";
    if (!tree)
        return nullptr;
    tree->setCurrentItem(tree->topLevelItem(category)->child(page));
    return window;
}

// Saves the window's picture where the variable names, when it is set.
void screenshot(QWidget* window, const char* variable)
{
    if (const char* path = std::getenv(variable)) {
        EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(path))) << path;
    }
}

TEST_F(PropertySheetWindow, TheTreeShowsThePageChosenAndOkWritesWhatChangedOnEveryPage)
{
    const DWORD cutting = frame_.m_dwSimOptions & 0x2;
    const auto spindleSwitch = [] {
        tagGUIPackParams block{};
        guiGetVmShowSetting(&block);
        return block.ints[2] != 0;
    };
    const bool toolAtSpindle = spindleSwitch();
    const int speed = frame_.m_nAnimSpeed == 4 ? 1 : 4;
    const auto viewSelectionSwitch = [] {
        tagGUIPackParams block{};
        guiGetSimSetting(17, &block);
        return (block.ints[0] & 0x100) != 0;
    };
    const bool viewSelection = viewSelectionSwitch();
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(window->windowTitle().toStdWString(), dialog.GetWindowText());
        auto* tree = named<QTreeWidget>(window, QStringLiteral("pages"));
        EXPECT_TRUE(tree);
        if (!tree)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(named<QPushButton>(window, QStringLiteral("apply")), nullptr) << "nothing is applied before OK";
        QStringList categories;
        for (int item = 0; item < tree->topLevelItemCount(); ++item)
            categories << tree->topLevelItem(item)->text(0);
        EXPECT_EQ(categories, (QStringList{"Simulation", "Display", "Machine model", "Project", "Environment"}))
            << "each category in words";
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 4) << "simulation, run report, messages, work recorder";
        EXPECT_EQ(tree->topLevelItem(1)->childCount(), 8)
            << "display, animation, colours, cut colours, cut colour by feed, status views, marks and points, DXF drawings";

        auto* box = named<QCheckBox>(window, QString::number(kCutting));
        EXPECT_TRUE(box && box->isVisible()) << "the simulation page is shown first";
        screenshot(window, "TX_GUI_OPTIONS_SIMULATION_SCREENSHOT");
        if (box)
            box->click();
        EXPECT_EQ(frame_.m_dwSimOptions & 0x2, cutting) << "not before OK";

        tree->setCurrentItem(tree->topLevelItem(1)->child(0)); // the display page
        auto* works = named<QCheckBox>(window, QString::number(CShowSetting::kWorks));
        EXPECT_TRUE(works && works->isVisible());
        screenshot(window, "TX_GUI_OPTIONS_DISPLAY_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(2)); // the colours
        auto* toolColour = shown<QToolButton>(window, QString::number(CColorSetting::kFirstToolColour));
        EXPECT_TRUE(toolColour && !toolColour->isEnabled()) << "the tools' own colours";
        screenshot(window, "TX_GUI_OPTIONS_COLOURS_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(3)); // the cut colours
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CCutColorSetting::kColours)));
        screenshot(window, "TX_GUI_OPTIONS_CUT_COLOURS_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(4)); // the cut colour by feed
        auto* rowColour = shown<QToolButton>(window, QString::number(CCutColorSetting_F::ColourId(20)));
        EXPECT_TRUE(rowColour && rowColour->isEnabled()) << "every row has its colour";
        screenshot(window, "TX_GUI_OPTIONS_CUT_COLOURS_BY_FEED_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(0)->child(1)); // the run report
        EXPECT_TRUE(shown<QCheckBox>(window, QString::number(CLogSetting::kNewLogAtReset)));
        screenshot(window, "TX_GUI_OPTIONS_RUN_REPORT_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(0)->child(2)); // the messages
        auto* category = shown<QComboBox>(window, QString::number(CMessSetting::kCategory));
        EXPECT_TRUE(category && category->count() == 3) << "every kind and the two categories";
        screenshot(window, "TX_GUI_OPTIONS_MESSAGES_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(0)->child(3)); // the work recorder
        auto* subPrograms = shown<QCheckBox>(window, QString::number(CWorkRecorderSetting::kSubProgram));
        auto* everySub = shown<QRadioButton>(window, QString::number(CWorkRecorderSetting::kEverySub));
        EXPECT_TRUE(subPrograms && everySub && everySub->isEnabled() == subPrograms->isChecked())
            << "the modes only with the sub-program trigger";
        screenshot(window, "TX_GUI_OPTIONS_WORK_RECORDER_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(3)->child(0)); // the project
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CPrjSetting::kWorkFiles)));
        auto* fitShownWork = shown<QCheckBox>(window, QString::number(CPrjSetting::kViewsFitShownWork));
        EXPECT_TRUE(fitShownWork && fitShownWork->isChecked() == viewSelection);
        if (fitShownWork)
            fitShownWork->click();
        screenshot(window, "TX_GUI_OPTIONS_PROJECT_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(5)); // the status views
        auto* channels = named<QTabBar>(window, QString::number(CStatSetting::kChannels));
        EXPECT_TRUE(channels && channels->isVisible() && channels->count() == 1);
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CStatSettingTab::kShown))) << "the channel's page in its tab";
        screenshot(window, "TX_GUI_OPTIONS_STATUS_VIEWS_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(2)->child(1)); // the machine model's drawing
        auto* colour = shown<QToolButton>(window, QString::number(CVmShowSetting::kCollisionColour));
        EXPECT_TRUE(colour && colour->isEnabled());
        auto* atSpindle = shown<QCheckBox>(window, QString::number(CVmShowSetting::kToolAtSpindle));
        EXPECT_TRUE(atSpindle && atSpindle->isChecked() == toolAtSpindle);
        if (atSpindle)
            atSpindle->click();
        screenshot(window, "TX_GUI_OPTIONS_MACHINE_MODEL_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(4)->child(2)); // the NC editor page
        auto* sizes = shown<QComboBox>(window, QString::number(CNcEditorSetting::kSize));
        EXPECT_TRUE(sizes && sizes->count() == 19) << "6 to 24 points";
        // the default font is a fixed-pitch one this machine has, not one it lacks
        auto* font = shown<QComboBox>(window, QString::number(CNcEditorSetting::kFont));
        EXPECT_TRUE(font && QFontDatabase::families().contains(font->currentText())) << (font ? font->currentText().toStdString() : "");
        EXPECT_TRUE(font && QFontDatabase::isFixedPitch(font->currentText()));
        screenshot(window, "TX_GUI_OPTIONS_NC_EDITOR_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(4)->child(7)); // the time page
        auto* units = named<QComboBox>(window, QString::number(CTimeDisplaySetting::kUnit));
        EXPECT_TRUE(units && units->isVisible() && units->count() == 4);
        tree->setCurrentItem(tree->topLevelItem(4)->child(3)); // the screenshot page
        auto* clipboard = named<QRadioButton>(window, QString::number(CScreenShotSetting::kToClipboard));
        EXPECT_TRUE(clipboard && clipboard->isVisible());
        screenshot(window, "TX_GUI_OPTIONS_SCREENSHOTS_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(4)->child(5)); // the work and jig library
        auto* folderMode = named<QRadioButton>(window, QString::number(CLibrarySetting::kFolderMode));
        auto* libraryFile = named<QWidget>(window, QString::number(CLibrarySetting::kFile));
        EXPECT_TRUE(folderMode && folderMode->isVisible() && folderMode->isChecked()) << "a library per machine at first";
        EXPECT_TRUE(libraryFile && !libraryFile->isEnabled()) << "the file only in file mode";
        screenshot(window, "TX_GUI_OPTIONS_LIBRARY_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(4)->child(6)); // the text-input formats
        auto* kinds = named<QTabBar>(window, QString::number(CTextInputSetting::kTabs));
        EXPECT_TRUE(kinds && kinds->isVisible() && kinds->count() == 2) << "one tab per kind";
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CTextInputSettingTab::kFormatList)))
            << "the kind's formats on its own tab page";
        EXPECT_TRUE(shown<QPushButton>(window, QString::number(CTextInputSettingTab::kNew)));
        screenshot(window, "TX_GUI_OPTIONS_TEXT_INPUT_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(4)->child(0)); // the environment page
        auto* editor = named<QRadioButton>(window, QString::number(CEnvSetting::kOwnEditor));
        EXPECT_TRUE(editor && editor->isVisible());
        screenshot(window, "TX_GUI_OPTIONS_ENVIRONMENT_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(1)); // the animation page
        auto* slider = named<QSlider>(window, QString::number(CAnimSetting::kSpeed));
        EXPECT_TRUE(slider && slider->isVisible()) << "the page chosen in the tree is shown";
        if (slider) {
            EXPECT_EQ(slider->value(), frame_.m_nAnimSpeed);
            slider->setValue(speed);
        }
        screenshot(window, "TX_GUI_SHEET_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        EXPECT_TRUE(dialog.IsEnded());
        return INT_PTR(IDOK);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    EXPECT_EQ(frame_.m_nAnimSpeed, speed);
    EXPECT_NE(frame_.m_dwSimOptions & 0x2, cutting) << "the simulation page's switch";
    EXPECT_NE(spindleSwitch(), toolAtSpindle) << "the machine model page's tool at the spindle";
    EXPECT_NE(viewSelectionSwitch(), viewSelection) << "the project page's views fitted to the work they show";
    EXPECT_EQ(frame_.CommandGroup<CSettingsCommands>()->m_nSimSheetPage, IDD_OPTIONS_ANIMATION);
}

// Each edition's tree: the work recorder only where the edition records works, cutting colours by
// feed from Qor on, and the environment's pages in their order.
TEST_F(PropertySheetWindow, TheTreeListsThePagesOfTheEdition)
{
    const auto titles = [](QTreeWidgetItem* category) {
        QStringList pages;
        for (int i = 0; i < category->childCount(); ++i)
            pages << category->child(i)->text(0);
        return pages;
    };
    const struct {
        DWORD edition;
        bool recorder, byFeed;
    } cases[] = {{kEditionBrenmo, true, false}, {kEditionKestal, true, false}, {kEditionPelmor, false, false},
                 {kEditionDravik, false, false}, {kEditionQor, true, true},     {kEditionRx5, true, true}};
    for (const auto& c : cases) {
        frame_.App().m_dwEdition = c.edition;
        QStringList simulation, display, environment;
        qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
            QWidget* window = QApplication::activeModalWidget();
            auto* tree = window ? named<QTreeWidget>(window, QStringLiteral("pages")) : nullptr;
            EXPECT_TRUE(tree);
            if (!tree)
                return INT_PTR(IDCANCEL);
            simulation = titles(tree->topLevelItem(0));
            display = titles(tree->topLevelItem(1));
            environment = titles(tree->topLevelItem(4));
            if (c.edition == kEditionPelmor)
                screenshot(window, "TX_GUI_OPTIONS_PELMOR_SCREENSHOT");
            QTest::mouseClick(named<QPushButton>(window, QStringLiteral("cancel")), Qt::LeftButton);
            return INT_PTR(IDCANCEL);
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
        EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
        EXPECT_EQ(simulation.size(), c.recorder ? 4 : 3) << "edition " << c.edition;
        EXPECT_EQ(simulation.contains(QStringLiteral("Work recorder")), c.recorder) << simulation.join(", ").toStdString();
        EXPECT_EQ(display.size(), c.byFeed ? 8 : 7) << "edition " << c.edition;
        ASSERT_EQ(environment.size(), 8);
        EXPECT_EQ(environment.first(), QStringLiteral("Environment"));
        EXPECT_TRUE(environment[1].contains(QStringLiteral("Keys"))) << environment.join(", ").toStdString();
        EXPECT_TRUE(environment[2].contains(QStringLiteral("editor"))) << environment.join(", ").toStdString();
        EXPECT_TRUE(environment.last().contains(QStringLiteral("Time"))) << environment.join(", ").toStdString();
    }
}

// The DXF page's colour button: the popup offers the automatic entry and a grid of five
// columns, and its entry for other colours opens the colour chooser, whose colour OK hands to
// the engine (TX_GUI_DXF_COLOUR_POPUP_SCREENSHOT names a PNG of the popup open).
TEST_F(PropertySheetWindow, TheDxfColourPopupOffersAutomaticAndAnyOtherColour)
{
    txDxfStdSettingParam start;
    start.lineWidth = 2; // white: automatic
    guiSetDxfStdSetting(start);
    constexpr COLORREF kChosen = RGB(12, 34, 56);
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = sheetOnPage(1, 7); // the DXF drawings
        auto* button = window ? shown<QToolButton>(window, QString::number(CDxfDispSetting::kColour)) : nullptr;
        EXPECT_TRUE(button && button->menu());
        if (!button || !button->menu())
            return INT_PTR(IDCANCEL);
        QMenu* menu = button->menu();
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
        auto* action = menu->actions().isEmpty() ? nullptr : qobject_cast<QWidgetAction*>(menu->actions().front());
        QWidget* grid = action ? action->defaultWidget() : nullptr;
        EXPECT_TRUE(grid);
        if (!grid)
            return INT_PTR(IDCANCEL);
        QTest::qWait(50);
        if (const char* path = std::getenv("TX_GUI_DXF_COLOUR_POPUP_SCREENSHOT"))
            menu->grab().save(QString::fromLocal8Bit(path));
        std::vector<QRect> swatches;
        bool automatic = false;
        for (const QVariant& cell : grid->property("txCells").toList()) {
            if (cell.toList().value(0).toLongLong() == static_cast<qlonglong>(kTxAutomaticColour))
                automatic = true;
            else
                swatches.push_back(cell.toList().value(1).toRect());
        }
        EXPECT_TRUE(automatic) << "the automatic entry";
        EXPECT_GT(swatches.size(), 5u);
        if (swatches.size() <= 5)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(swatches[4].top(), swatches[0].top()) << "five columns";
        EXPECT_GT(swatches[5].top(), swatches[0].top()) << "the sixth colour starts the second row";
        // the colour chooser, answered as a user does once it is up
        bool chooserShown = false;
        QTimer::singleShot(200, [&] {
            if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                chooserShown = true;
                chooser->setCurrentColor(QColor(GetRValue(kChosen), GetGValue(kChosen), GetBValue(kChosen)));
                chooser->accept();
            }
        });
        // the entry for other colours is the grid's last row
        QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->width() / 2, grid->height() - 8));
        QApplication::processEvents();
        EXPECT_TRUE(chooserShown) << "the entry for other colours opens the colour chooser";
        QTest::mouseClick(named<QPushButton>(window, QStringLiteral("ok")), Qt::LeftButton);
        return INT_PTR(IDOK);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    txDxfStdSettingParam now;
    guiGetDxfStdSetting(now);
    EXPECT_EQ(RGB(now.red, now.green, now.blue), kChosen);
}

// A radio button clicked alone changes its page: OK writes the choice, in either direction
// (the library's mode, the screenshots' destination), with nothing else touched on the page.
TEST_F(PropertySheetWindow, ARadioButtonClickedAloneIsWrittenOnOk)
{
    struct Pair {
        int page; // of the environment category
        UINT first, second;
        std::function<bool()> firstChosen; // whether the options hold the first's choice
    } pairs[] = {
        {5, CLibrarySetting::kFolderMode, CLibrarySetting::kFileMode, [] { return Options().workJigLibraryMachine != 0; }},
        {3, CScreenShotSetting::kToClipboard, CScreenShotSetting::kToFile,
         [] { return (Options().screenShotSwitches & 0x2) != 0; }},
    };
    for (int opening = 0; opening < 2; ++opening) { // the other button each time
        std::vector<bool> clickedFirst;
        qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
            QWidget* window = nullptr;
            for (const Pair& pair : pairs) {
                window = sheetOnPage(4, pair.page);
                QTest::qWait(50);
                auto* first = window ? shown<QRadioButton>(window, QString::number(pair.first)) : nullptr;
                auto* second = window ? shown<QRadioButton>(window, QString::number(pair.second)) : nullptr;
                EXPECT_TRUE(first && second) << pair.first;
                if (!first || !second)
                    continue;
                QRadioButton* off = first->isChecked() ? second : first;
                clickedFirst.push_back(off == first);
                // on its round button: the widget spans the page, its text only the left part
                QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(8, off->height() / 2));
                EXPECT_TRUE(off->isChecked() && !(off == first ? second : first)->isChecked()) << pair.first;
            }
            if (window)
                QTest::mouseClick(named<QPushButton>(window, QStringLiteral("ok")), Qt::LeftButton);
            return INT_PTR(IDOK);
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
        EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
        ASSERT_EQ(clickedFirst.size(), std::size(pairs));
        for (size_t i = 0; i < clickedFirst.size(); ++i)
            EXPECT_EQ(pairs[i].firstChosen(), clickedFirst[i]) << "radio " << pairs[i].first << ", opening " << opening;
        // what OK wrote is what the next start reads
        CEnvFile().Load(0);
        for (size_t i = 0; i < clickedFirst.size(); ++i)
            EXPECT_EQ(pairs[i].firstChosen(), clickedFirst[i]) << "radio " << pairs[i].first << " read back, opening " << opening;
    }
}

// The NC editor page lists the fixed-pitch fonts the system has and shows the sample text in
// the font and size chosen, in the colours of the item clicked: the sample's pixels are
// read back (TX_GUI_OPTIONS_NC_EDITOR_SAMPLE_SCREENSHOT names the PNG of the page).
TEST_F(PropertySheetWindow, TheNcEditorPageShowsItsSampleInTheChosenFontAndColours)
{
    using E = CNcEditorSetting;
    // the sample's pixels of about that colour (glyph edges are smoothed)
    const auto colourPixels = [](QLabel& label, COLORREF colour) {
        const QImage image = label.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                count += std::abs(qRed(p) - GetRValue(colour)) < 24 && std::abs(qGreen(p) - GetGValue(colour)) < 24 &&
                         std::abs(qBlue(p) - GetBValue(colour)) < 24;
            }
        return count;
    };
    const TxNcEditorSettings& settings = Options().ncEditor;
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = sheetOnPage(4, 2);
        if (!window)
            return INT_PTR(IDCANCEL);
        QTest::qWait(50);
        auto* font = shown<QComboBox>(window, QString::number(E::kFont));
        auto* size = shown<QComboBox>(window, QString::number(E::kSize));
        auto* sample = shown<QLabel>(window, QString::number(E::kPreview));
        auto* items = shown<QAbstractItemView>(window, QString::number(E::kItems));
        EXPECT_TRUE(font && size && sample && items);
        if (!font || !size || !sample || !items)
            return INT_PTR(IDCANCEL);
        QStringList fixed;
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(family))
                fixed << family;
        QStringList listed;
        for (int i = 0; i < font->count(); ++i)
            listed << font->itemText(i);
        EXPECT_GT(listed.size(), 1) << "more than the current font";
        for (const QString& family : listed)
            EXPECT_TRUE(fixed.contains(family)) << family.toStdString() << " is not fixed-pitch";
        for (const QString& family : fixed)
            EXPECT_TRUE(listed.contains(family)) << family.toStdString() << " is missing";

        EXPECT_EQ(sample->text(), QStringLiteral("AaBbCcXxYyZz"));
        EXPECT_EQ(sample->font().family(), font->currentText());
        EXPECT_EQ(sample->font().pointSize(), settings.fontSize);
        EXPECT_GT(colourPixels(*sample, settings.back[0]), sample->width() * sample->height() / 2) << "item 0's background";
        EXPECT_GT(colourPixels(*sample, settings.fore[0]), 10) << "item 0's text";

        // the next size, as the user steps the list with the keys
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        size->setFocus(Qt::TabFocusReason);
        QTest::keyClick(size, Qt::Key_Down);
        QTest::qWait(100);
        EXPECT_EQ(sample->font().pointSize(), size->currentText().toInt());
        EXPECT_NE(size->currentText().toInt(), settings.fontSize);
        // the comments row: its own text colour on its own background
        constexpr int kComments = 3;
        const QRect row = items->visualRect(items->model()->index(kComments, 0));
        QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, row.center());
        QTest::qWait(100);
        EXPECT_GT(colourPixels(*sample, settings.fore[kComments]), 10) << "the comments' colour";
        screenshot(window, "TX_GUI_OPTIONS_NC_EDITOR_SAMPLE_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
}

// The machine-model page, changed by a click on one of its check boxes, closes with OK on the
// count it showed, also the engine's 0 before a replay was ever set up; a count typed in
// reaches the engine, an emptied field is refused with its message and keeps the sheet open.
TEST_F(PropertySheetWindow, TheMachineModelPageTakesTheReplayCountItShowed)
{
    struct Case {
        const char* typed; // null: the field left as shown
        const char* message;
        long count; // the engine's count afterwards
    } cases[] = {
        {nullptr, "", 0},
        {"7", "", 7},
        {"", "Enter a whole number from 1 to 50.", 7},
    };
    CVmSettingParam start;
    start.SetReplayCount(0);
    start.Apply(CVmSettingParam::kReplayCount);
    for (const Case& c : cases) {
        QString shownCount;
        ShownBox said;
        bool closed = false;
        qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
            QWidget* window = sheetOnPage(2, 0); // the machine model's files and collisions
            if (!window)
                return INT_PTR(IDCANCEL);
            QTest::qWait(50);
            auto* edit = shown<QLineEdit>(window, QString::number(CVmSetting::kReplayCount));
            EXPECT_TRUE(edit);
            if (!edit)
                return INT_PTR(IDCANCEL);
            shownCount = edit->text();
            auto* allPairs = shown<QCheckBox>(window, QString::number(CVmSetting::kAllPairs));
            EXPECT_TRUE(allPairs);
            if (allPairs)
                allPairs->click(); // the page counts as changed: OK writes it
            if (c.typed) {
                QTest::mouseClick(edit, Qt::LeftButton);
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            }
            qt_.get()->SetPolicy(TxModalPolicy::Unattended);
            answerNextBox(&said, QStringLiteral("OK"));
            QTest::mouseClick(named<QPushButton>(window, QStringLiteral("ok")), Qt::LeftButton);
            qt_.get()->ProcessEventsFor(600);
            qt_.get()->SetPolicy(TxModalPolicy::Strict);
            closed = QApplication::activeModalWidget() != window;
            if (!closed)
                named<QPushButton>(window, QStringLiteral("cancel"))->click();
            return INT_PTR(closed ? IDOK : IDCANCEL);
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
        const char* typed = c.typed ? c.typed : "(as shown)";
        EXPECT_EQ(said.text.toStdString(), c.message) << typed;
        EXPECT_EQ(closed, !*c.message) << typed;
        EXPECT_EQ(CVmSettingParam().GetReplayCount(), c.count) << typed << ", the page showed " << shownCount.toStdString();
    }
}

// A character no file name can hold, typed into the screenshot file name, goes at once: the
// field shows what OK stores, and a second bad character typed later goes in its turn.
TEST_F(PropertySheetWindow, TheScreenshotFileNameDropsWhatAFileNameCannotHoldAsItIsTyped)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {{"ab*c", "abc"}, {"a:b*c?d", "abcd"}};
    for (const auto& c : cases) {
        QString shownText;
        qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
            QWidget* window = sheetOnPage(4, 3);
            QTest::qWait(50);
            auto* edit = window ? shown<QLineEdit>(window, QString::number(CScreenShotSetting::kTemplate)) : nullptr;
            EXPECT_TRUE(edit);
            if (!edit)
                return INT_PTR(IDCANCEL);
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            shownText = edit->text();
            QTest::mouseClick(named<QPushButton>(window, QStringLiteral("ok")), Qt::LeftButton);
            qt_.get()->ProcessEventsFor(300);
            return INT_PTR(IDOK);
        });
        frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
        EXPECT_EQ(shownText.toStdString(), c.kept) << c.typed;
        EXPECT_EQ(Options().screenShotFileName, QString::fromLatin1(c.kept).toStdWString()) << c.typed;
    }
}

// The animation page checks a frame time as soon as the user leaves its edit (Tab): a level
// typed below the slower level's time, above the faster level's or at 0 is refused with its
// message, and the edit gets the neighbour's time (0 for the fixed feed, which has none),
// focused with its text selected to be typed over.
TEST_F(PropertySheetWindow, TheAnimationPageRefusesAFrameTimeWhenItsEditIsLeft)
{
    struct Case {
        unsigned edit;     // 0 to 4 the levels, 5 the fixed feed
        const char* typed; // "half" / "double": the neighbour's time halved or doubled
        const char* message;
        int takes; // the edit whose time it takes, -1: 0
    } cases[] = {
        {1, "half", "A level's frame time cannot be smaller than the slower level's.", 0},
        {2, "double", "A level's frame time cannot be greater than the faster level's.", 3},
        {0, "0", "Enter a number greater than 0.", 1},
        {4, "0", "Enter a number greater than 0.", 3},
        {5, "0", "Enter a number greater than 0.", -1},
    };
    const auto editOf = [](unsigned index) { return index == 5 ? CAnimSetting::kFixedFeed : CAnimSetting::kFirstStep + index; };
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = sheetOnPage(1, 1);
        if (!window)
            return INT_PTR(IDCANCEL);
        window->activateWindow(); // the focus goes where the user clicks only in the active window
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        auto* fixedFeedOn = shown<QCheckBox>(window, QString::number(CAnimSetting::kFixedFeedOn));
        if (fixedFeedOn && !fixedFeedOn->isChecked())
            fixedFeedOn->click();
        for (const Case& c : cases) {
            auto* edit = shown<QLineEdit>(window, QString::number(editOf(c.edit)));
            auto* neighbour = c.takes >= 0 ? shown<QLineEdit>(window, QString::number(editOf(c.takes))) : nullptr;
            EXPECT_TRUE(edit && (neighbour || c.takes < 0)) << c.edit;
            if (!edit || (!neighbour && c.takes >= 0))
                continue;
            const QString expected = neighbour ? neighbour->text() : QString();
            QString typed = QString::fromLatin1(c.typed);
            if (neighbour && typed == "half")
                typed = QString::number(neighbour->text().toDouble() / 2);
            else if (neighbour && typed == "double")
                typed = QString::number(neighbour->text().toDouble() * 2);
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            ShownBox said;
            qt_.get()->SetPolicy(TxModalPolicy::Unattended);
            answerNextBox(&said, QStringLiteral("OK"));
            QTest::keyClick(edit, Qt::Key_Tab);
            qt_.get()->ProcessEventsFor(100);
            qt_.get()->SetPolicy(TxModalPolicy::Strict);
            EXPECT_EQ(said.text.toStdString(), c.message) << c.edit << " typed " << typed.toStdString();
            EXPECT_EQ(said.icon, QMessageBox::Critical) << c.edit;
            if (neighbour) {
                EXPECT_EQ(edit->text(), expected) << c.edit;
            } else {
                EXPECT_EQ(edit->text().toDouble(), 0.0) << edit->text().toStdString();
            }
            EXPECT_TRUE(edit->hasFocus()) << c.edit;
            EXPECT_EQ(edit->selectedText(), edit->text()) << c.edit;
        }
        // a time in order passes without a word
        auto* medium = shown<QLineEdit>(window, QString::number(editOf(2)));
        auto* slow = shown<QLineEdit>(window, QString::number(editOf(1)));
        ShownBox said;
        qt_.get()->SetPolicy(TxModalPolicy::Unattended);
        answerNextBox(&said, QStringLiteral("OK"));
        QTest::mouseClick(medium, Qt::LeftButton);
        medium->selectAll();
        QTest::keyClicks(medium, slow->text());
        QTest::keyClick(medium, Qt::Key_Tab);
        qt_.get()->ProcessEventsFor(600);
        qt_.get()->SetPolicy(TxModalPolicy::Strict);
        EXPECT_TRUE(said.text.isEmpty()) << said.text.toStdString();
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
}

// A format double-clicked on the tool offsets tab and given the other kind in its editor moves:
// the offsets tab lists it no more, and the work coordinates tab comes to the front with it
// chosen (TX_GUI_TEXT_INPUT_MOVED_SCREENSHOT names the PNG of the page after the move).
TEST_F(PropertySheetWindow, AFormatEditedIntoTheOtherKindMovesToThatKindsTab)
{
    using Page = CTextInputSetting;
    using Tab = CTextInputSettingTab;
    using Editor = CTextInputSettingDlg;
    const auto editorOk = [](std::function<void(QWidget&)> change) {
        return [change](CDialogEx&) {
            QWidget* editor = QApplication::activeModalWidget();
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return INT_PTR(IDCANCEL);
            change(*editor);
            editor->findChild<QPushButton*>(QStringLiteral("ok"))->click();
            return INT_PTR(IDOK);
        };
    };
    qt_.get()->AddResponder(Editor::IDD, editorOk([](QWidget&) {}));
    qt_.get()->AddResponder(Editor::IDD, editorOk([](QWidget& editor) {
        auto* kind = named<QComboBox>(&editor, QString::number(Editor::kKind));
        ASSERT_TRUE(kind && kind->count() == 2);
        kind->setCurrentIndex(1);
        emit kind->activated(1); // as the user picks "Work coordinates"
    }));
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = sheetOnPage(4, 6); // the text-input formats
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* kinds = named<QTabBar>(window, QString::number(Page::kTabs));
        // the kind's list: the one inside that kind's tab (other pages use the tabs' ids too)
        const auto listOf = [&](UINT tab) -> TxQtListView* {
            for (auto* list : window->findChildren<TxQtListView*>(QString::number(Tab::kFormatList)))
                for (QWidget* up = list->parentWidget(); up; up = up->parentWidget())
                    if (up->objectName() == QString::number(tab))
                        return list;
            return nullptr;
        };
        TxQtListView* offsets = listOf(Page::kOffsetTab);
        TxQtListView* coordinates = listOf(Page::kCoordTab);
        EXPECT_TRUE(kinds && offsets && coordinates);
        if (!kinds || !offsets || !coordinates)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(kinds->currentIndex(), 0);
        const int offsetRows = offsets->model()->rowCount(), coordinateRows = coordinates->model()->rowCount();
        shown<QPushButton>(window, QString::number(Tab::kNew))->click();
        EXPECT_EQ(offsets->model()->rowCount(), offsetRows + 1) << "the new format on the offsets tab";

        const QModelIndex added = offsets->model()->index(offsetRows, 0);
        offsets->scrollTo(added);
        const QPoint row = offsets->visualRect(added).center();
        QTest::mouseClick(offsets->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(offsets->viewport(), Qt::LeftButton, {}, row);
        QTest::qWait(50);
        EXPECT_EQ(offsets->model()->rowCount(), offsetRows) << "no row of the moved format left behind";
        EXPECT_EQ(kinds->currentIndex(), 1) << "the work coordinates tab in front";
        EXPECT_TRUE(coordinates->isVisible() && !offsets->isVisible());
        EXPECT_EQ(coordinates->model()->rowCount(), coordinateRows + 1);
        EXPECT_EQ(coordinates->currentIndex().row(), coordinateRows) << "the moved format chosen";
        screenshot(window, "TX_GUI_TEXT_INPUT_MOVED_SCREENSHOT");
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
}

// The key and mouse page in the window: its tabs, the view bindings' two lists on the first
// and the shortcut keys on the second, and a mouse binding edited in its dialog, Ctrl taken
// off and Shift put on, which reaches the views at OK
// (TX_GUI_OPTIONS_KEY_MOUSE_SCREENSHOT and TX_GUI_KEY_MOUSE_BINDING_SCREENSHOT name the PNGs).
TEST_F(PropertySheetWindow, TheKeyAndMousePageRebindsTurningInItsDialog)
{
    using P = CViewOpeSetting;
    using D = CViewOpeSettingDlg;
    CTxKeyMouseBind::Tables() = TxBindTables::Defaults();
    qt_.get()->AddResponder(D::IDD, [](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* ctrl = named<QCheckBox>(window, QString::number(D::kCtrl));
        auto* shift = named<QCheckBox>(window, QString::number(D::kShift));
        EXPECT_TRUE(ctrl && shift && ctrl->isChecked() && !shift->isChecked());
        EXPECT_FALSE(named<QCheckBox>(window, QString::number(D::kAlt))->isVisible()) << "Alt is never offered";
        if (ctrl && shift) {
            ctrl->click();
            shift->click();
        }
        screenshot(window, "TX_GUI_KEY_MOUSE_BINDING_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        return INT_PTR(IDOK);
    });
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
        QWidget* window = QApplication::activeModalWidget();
        auto* tree = window ? named<QTreeWidget>(window, QStringLiteral("pages")) : nullptr;
        EXPECT_TRUE(tree);
        if (!tree)
            return INT_PTR(IDCANCEL);
        tree->setCurrentItem(tree->topLevelItem(4)->child(1)); // environment, keys and mouse
        auto* tabs = shown<QTabBar>(window, QString::number(CKeyMouseSetting::kTabs));
        EXPECT_TRUE(tabs && tabs->count() == 2 && tabs->currentIndex() == 0);
        if (!tabs)
            return INT_PTR(IDCANCEL);
        EXPECT_TRUE(shown<QWidget>(window, QString::number(P::kKeyList)));
        EXPECT_TRUE(shown<QWidget>(window, QString::number(P::kMouseList)));
        EXPECT_FALSE(named<QWidget>(window, QString::number(CShortcutSetting::kList))->isVisible());
        EXPECT_TRUE(shown<QPushButton>(window, QString::number(CKeyMouseSetting::kExport)));
        screenshot(window, "TX_GUI_OPTIONS_KEY_MOUSE_SCREENSHOT");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center()); // the shortcut keys
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CShortcutSetting::kList)));
        EXPECT_FALSE(named<QWidget>(window, QString::number(P::kKeyList))->isVisible());
        screenshot(window, "TX_GUI_OPTIONS_SHORTCUTS_SCREENSHOT");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        P& page = dynamic_cast<CSimSettingsPropSheet&>(dialog).m_keyMousePage.m_viewOpePage;
        const auto& items = page.MouseItems();
        const auto turn = std::find(items.begin(), items.end(), (1u << 16) | (1u << 8) | 0u);
        EXPECT_NE(turn, items.end());
        page.List(P::kMouseList).SelectItem(static_cast<int>(turn - items.begin()));
        auto* edit = shown<QPushButton>(window, QString::number(P::kMouseEdit));
        EXPECT_TRUE(edit);
        if (edit)
            edit->click();
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        return INT_PTR(IDOK);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    EXPECT_EQ(CTxKeyMouseBind::Tables().drag[1][2], 0) << "Shift + left drag turns";
    EXPECT_EQ(CTxKeyMouseBind::Tables().drag[1][1], -1);
    CTxKeyMouseBind::Tables() = TxBindTables::Defaults();
}

// A cut colour chosen in a numbered popup on the colours-by-feed page: the popup offers the
// table as a grid of numbered cells in 12 columns, Esc closes it without a choice, and of two
// equal colours the one chosen (entry 41, equal to entry 3) is the one the row keeps, in the
// engine and in the settings file after OK (TX_GUI_CUT_COLOUR_POPUP_SCREENSHOT names a PNG of
// the popup open).
TEST_F(PropertySheetWindow, ACutColourChosenInThePopupReachesTheSettingsFileByItsNumber)
{
    using F = CCutColorSetting_F;
    tagGUIPackParams before{};
    ASSERT_EQ(guiGetCutColor(&before), 0);
    std::vector<COLORREF> colours = TxBlockCutColours(before);
    ASSERT_EQ(colours.size(), 120u);
    colours[40] = colours[2];
    tagGUIPackParams equal = before;
    TxSetBlockCutColours(equal, colours);
    ASSERT_EQ(guiSetCutColor(&equal), 0);
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = sheetOnPage(1, 4); // the cut colour by feed
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* button = shown<QToolButton>(window, QString::number(F::ColourId(2)));
        EXPECT_TRUE(button && button->menu());
        if (!button || !button->menu())
            return INT_PTR(IDCANCEL);
        QMenu* menu = button->menu();
        // the popup's one entry is its grid, built as the popup opens
        const auto openGrid = [&]() -> QWidget* {
            menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
            auto* grid = menu->actions().isEmpty() ? nullptr : qobject_cast<QWidgetAction*>(menu->actions().front());
            return grid ? grid->defaultWidget() : nullptr;
        };
        QWidget* grid = openGrid();
        EXPECT_TRUE(grid && menu->isVisible());
        if (!grid)
            return INT_PTR(IDCANCEL);
        const QVariantList cells = grid->property("txCells").toList();
        EXPECT_EQ(cells.size(), 120) << "one cell per entry";
        std::map<int, QRect> cellOf; // by entry
        for (const QVariant& cell : cells)
            cellOf[cell.toList().value(2).toInt()] = cell.toList().value(1).toRect();
        EXPECT_EQ(cellOf[11].top(), cellOf[0].top()) << "12 columns";
        EXPECT_GT(cellOf[12].top(), cellOf[0].top()) << "the 13th entry starts the second row";
        const QRect chosen = cellOf[40];
        if (const char* path = std::getenv("TX_GUI_CUT_COLOUR_POPUP_SCREENSHOT"))
            menu->grab().save(QString::fromLocal8Bit(path));
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(menu->isVisible()) << "Esc closes the popup";
        grid = openGrid();
        EXPECT_TRUE(grid && !chosen.isEmpty());
        if (grid)
            QTest::mouseClick(grid, Qt::LeftButton, {}, chosen.center());
        EXPECT_FALSE(menu->isVisible()) << "a choice closes the popup";
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        return INT_PTR(IDOK);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    tagGUIPackParams table{};
    ASSERT_EQ(guiGetCutColor_F(&table), 0);
    // the engine keeps rows of equal feeds by colour number: 1, 3, ..., 20 and then row 2's
    EXPECT_EQ(table.ints[1], 3);
    EXPECT_EQ(table.ints[19], 40) << "row 2 keeps the entry chosen, not the first of its colour";
    std::ifstream in(std::filesystem::path(CEnvFile().Path()), std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(file.find(":19:20:40:0:</CutColorbyF_Color_Trial>"), std::string::npos) << file;
    ASSERT_EQ(guiSetCutColor(&before), 0);
    const tagGUIPackParams allOff{};
    guiSetCutColor_F(&allOff);
}

// Two cut colours made equal in the cells' colour editor are named under the grid as the
// editor closes, and the line empties when they differ again; no page switch in between
// (TX_GUI_CUT_COLOURS_EQUAL_SCREENSHOT names a PNG of the page with the line).
TEST_F(PropertySheetWindow, TheEqualCutColoursLineFollowsTheCellsColourEditor)
{
    using C = CCutColorSetting;
    tagGUIPackParams before{};
    ASSERT_EQ(guiGetCutColor(&before), 0);
    std::vector<COLORREF> colours = TxBlockCutColours(before);
    ASSERT_EQ(colours.size(), 120u);
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = RGB(i, 10, 100); // all apart, none in the editor's colours
    colours[0] = RGB(255, 255, 0);
    tagGUIPackParams distinct = before;
    TxSetBlockCutColours(distinct, colours);
    ASSERT_EQ(guiSetCutColor(&distinct), 0);
    std::vector<QString> lines;
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = sheetOnPage(1, 3); // the cut colours
        auto* grid = window ? shown<QTableView>(window, QString::number(C::kColours)) : nullptr;
        auto* line = window ? shown<QLineEdit>(window, QString::number(C::kEqualColours)) : nullptr;
        EXPECT_TRUE(grid && line);
        if (!grid || !line)
            return INT_PTR(IDCANCEL);
        lines.push_back(line->text());
        // entry 2's cell clicked and a colour picked from its editor's drop list
        const auto pick = [&](const QString& name) {
            const QRect cell = grid->visualRect(grid->model()->index(0, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QComboBox* editor = nullptr;
            EXPECT_TRUE(QTest::qWaitFor([&] { return (editor = grid->findChild<QComboBox*>("cellEditor")); }));
            if (!editor)
                return;
            const int item = editor->findText(name);
            EXPECT_GE(item, 0) << name.toStdString();
            editor->showPopup();
            QTest::qWait(QApplication::doubleClickInterval() + 100); // the list takes no click sooner
            QAbstractItemView* list = editor->view();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(editor->model()->index(item, 0)).center());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->findChild<QComboBox*>("cellEditor"); }));
            lines.push_back(line->text());
        };
        pick(QStringLiteral("#FFFF00"));
        screenshot(window, "TX_GUI_CUT_COLOURS_EQUAL_SCREENSHOT");
        pick(QStringLiteral("#000000"));
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].isEmpty()) << "no two colours equal at first: " << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("*") && lines[1].endsWith(" : (1,2)")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].isEmpty()) << "apart again: " << lines[2].toStdString();
    ASSERT_EQ(guiSetCutColor(&before), 0);
}

// View > Toolbar layout in the window: its export and import buttons
// (TX_GUI_TOOLBAR_LAYOUT_SCREENSHOT names the PNG).
TEST_F(PropertySheetWindow, TheToolBarLayoutDialogOffersExportAndImport)
{
    using L = CTxToolBarsCustomizePage;
    qt_.get()->AddResponder(L::IDD, [](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        for (UINT id : {L::kExport, L::kImport}) {
            auto* button = named<QPushButton>(window, QString::number(id));
            EXPECT_TRUE(button && button->isVisible() && button->isEnabled()) << id;
        }
        screenshot(window, "TX_GUI_TOOLBAR_LAYOUT_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR_LAYOUT);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
}

// The toolbar customisation dialog from the View menu: a row of the menu's commands clicked
// and Add pressed puts the command on the chosen toolbar while the dialog is open; the
// layout file's tab holds the export and import buttons
// (TX_GUI_TOOLBAR_CUSTOMIZE_SCREENSHOT names the PNG).
TEST_F(PropertySheetWindow, TheCustomisationDialogPutsAMenuCommandOnAToolBar)
{
    using D = CTxToolBarsCustomizeDialog;
    CTxToolBarEx& simulation = frame_.m_wndToolBar[1];
    const std::vector<UINT> before = [&simulation] {
        std::vector<UINT> ids;
        for (int i = 0; i < simulation.GetCount(); ++i)
            ids.push_back(simulation.GetItemID(i));
        return ids;
    }();
    qt_.get()->AddResponder(D::IDD, [&](CDialogEx& opened) {
        auto& dialog = dynamic_cast<D&>(opened);
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* cancel = named<QPushButton>(window, QStringLiteral("cancel"));
        EXPECT_TRUE(!cancel || !cancel->isVisible()) << "every change is made at once";
        auto* bars = shown<QComboBox>(window, QString::number(D::kToolBar));
        auto* categories = shown<QTableView>(window, QString::number(D::kCategories));
        auto* commands = shown<QTableView>(window, QString::number(D::kCommands));
        auto* add = shown<QPushButton>(window, QString::number(D::kAdd));
        EXPECT_TRUE(bars && categories && commands && add);
        if (!bars || !categories || !commands || !add)
            return INT_PTR(IDOK);
        emit bars->activated(1);
        int view = 0, zoom = -1;
        while (view < static_cast<int>(dialog.Categories().size()) && dialog.Categories()[view].name != L"View")
            ++view;
        const auto click = [](QTableView* list, int row) {
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        };
        click(categories, view);
        const auto& offered = dialog.Categories()[static_cast<size_t>(view)].commands;
        for (size_t i = 0; i < offered.size(); ++i)
            if (offered[i].id == ID_VIEW_ZOOM_IN)
                zoom = static_cast<int>(i);
        EXPECT_GE(zoom, 0);
        commands->scrollTo(commands->model()->index(zoom, 0));
        click(commands, zoom);
        EXPECT_TRUE(add->isEnabled());
        add->click();
        EXPECT_EQ(simulation.GetItemID(simulation.GetCount() - 1), ID_VIEW_ZOOM_IN) << "at the end: no button chosen";
        screenshot(window, "TX_GUI_TOOLBAR_CUSTOMIZE_SCREENSHOT");
        auto* tabs = shown<QTabBar>(window, QString::number(D::kTabs));
        EXPECT_TRUE(tabs && tabs->count() == 2);
        if (tabs)
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        auto* exportButton = shown<QPushButton>(window, QString::number(CTxToolBarsCustomizePage::kExport));
        EXPECT_TRUE(exportButton && exportButton->isEnabled()) << "the layout file's tab";
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        return INT_PTR(IDOK);
    });
    frame_.SendMessage(WM_COMMAND, ID_VIEW_CUSTOMIZE);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    EXPECT_EQ(simulation.GetCount(), static_cast<int>(before.size()) + 1);
    simulation.RestoreOriginalState();
}

// The cutting load page through the Run menu with the analysis switched on, and its options
// dialog (TX_GUI_LOAD_ANALYSIS_SCREENSHOT and TX_GUI_LOAD_OPTIONS_SCREENSHOT name their PNGs).
TEST_F(PropertySheetWindow, TheCuttingLoadPageAndItsOptionsShowTheirControls)
{
    const DWORD edition = frame_.App().m_dwEdition;
    frame_.App().m_dwEdition = kEditionQor;
    const std::wstring tools = platFromUtf8(data()) + L"/load.tol";
    writeBytes(tools, "T1 FLAT 10 50 20 3\nT2 BALL 6 50 15\nT5 FLAT 16 60 25 4\n");
    ASSERT_EQ(guiLoadTolFile(0, tools.c_str(), 0, 0), 0);
    qt_.get()->AddResponder(IDD_OPTIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* analyse = shown<QCheckBox>(window, QString::number(CLoadAnalysis::kAnalyse));
        EXPECT_TRUE(analyse);
        if (analyse && !analyse->isChecked())
            analyse->click();
        auto* add = shown<QPushButton>(window, QString::number(CLoadAnalysis::kAdd));
        EXPECT_TRUE(add && add->isEnabled()) << "the tools can be chosen once the analysis is on";
        // each tool shows its cut colour beside its label: the three tools, three pictures
        std::vector<QImage> pictures;
        for (UINT id : {CLoadAnalysis::kNotAnalysed, CLoadAnalysis::kAnalysed}) {
            auto* tools = shown<QTableView>(window, QString::number(id));
            EXPECT_TRUE(tools) << "the list " << id;
            for (int row = 0; tools && row < tools->model()->rowCount(); ++row)
                pictures.push_back(
                    tools->model()->index(row, 0).data(Qt::DecorationRole).value<QPixmap>().toImage());
        }
        {
            EXPECT_EQ(pictures.size(), 3u);
            for (const QImage& picture : pictures)
                EXPECT_FALSE(picture.isNull()) << "a tool without its colour";
            if (pictures.size() >= 2)
                EXPECT_NE(pictures[0], pictures[1]) << "T1 and T2 cut in different colours";
        }
        // two tools picked with a click and a Ctrl+click move over together
        auto* notAnalysed = shown<QTableView>(window, QString::number(CLoadAnalysis::kNotAnalysed));
        auto* analysed = shown<QTableView>(window, QString::number(CLoadAnalysis::kAnalysed));
        auto* removeAll = shown<QPushButton>(window, QString::number(CLoadAnalysis::kRemoveAll));
        if (notAnalysed && analysed && removeAll && add) {
            removeAll->click();
            EXPECT_EQ(notAnalysed->model()->rowCount(), 3);
            const auto rowCentre = [&](int row) { return notAnalysed->visualRect(notAnalysed->model()->index(row, 0)).center(); };
            QTest::mouseClick(notAnalysed->viewport(), Qt::LeftButton, {}, rowCentre(0));
            QTest::mouseClick(notAnalysed->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
            add->click();
            EXPECT_EQ(analysed->model()->rowCount(), 2) << "both picked tools";
            EXPECT_EQ(notAnalysed->model()->rowCount(), 1);
        }
        screenshot(window, "TX_GUI_LOAD_ANALYSIS_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_LOAD_ANALYSIS_SETTINGS);
    qt_.get()->AddResponder(CLoadAnalysisOpt::IDD, [](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* nameOnly = named<QCheckBox>(window, QString::number(CLoadAnalysisOpt::kNameOnly));
        auto* file = named<QLineEdit>(window, QString::number(CLoadAnalysisOpt::kFile));
        EXPECT_TRUE(nameOnly && nameOnly->isChecked());
        EXPECT_TRUE(file);
        if (!nameOnly || !file)
            return INT_PTR(IDCANCEL);
        nameOnly->click(); // a full path, chosen or typed
        // the field is what the user meets where it stands, not the Browse button over it
        const QPoint middle = file->mapTo(window, file->rect().center());
        QWidget* there = window->childAt(middle);
        EXPECT_EQ(there, file);
        QTest::mouseClick(there, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::keyClick(there, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(there, QStringLiteral("/tmp/optimised.nc"));
        EXPECT_EQ(file->text(), QStringLiteral("/tmp/optimised.nc"));
        screenshot(window, "TX_GUI_LOAD_OPTIONS_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        return INT_PTR(IDOK);
    });
    tagGUIPackParams before{};
    guiGetLoadOptSetting(&before);
    CLoadAnalysisOpt options(&frame_);
    EXPECT_EQ(options.DoModal(), IDOK);
    tagGUIPackParams after{};
    guiGetLoadOptSetting(&after);
    EXPECT_EQ(std::wstring(GuiLoadOptSettings{after}.programName()), L"/tmp/optimised.nc");
    EXPECT_EQ(GuiLoadOptSettings{after}.inFolder(), 0);
    guiSetLoadOptSetting(&before);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    frame_.App().m_dwEdition = edition;
}

// The feed optimisation sheet through the Run menu: its main page, its feed page, its
// corner page with the slow-down on and its Z-angle, air-cut, approach and material pages
// switched on (TX_GUI_OPTIMISE_MAIN_SCREENSHOT, TX_GUI_OPTIMISE_FEEDS_SCREENSHOT,
// TX_GUI_OPTIMISE_CORNER_SCREENSHOT, TX_GUI_OPTIMISE_ZANGLE_SCREENSHOT,
// TX_GUI_OPTIMISE_AIR_SCREENSHOT, TX_GUI_OPTIMISE_APPROACH_SCREENSHOT and
// TX_GUI_OPTIMISE_MATERIAL_SCREENSHOT name their PNGs).
TEST_F(PropertySheetWindow, TheFeedOptimisationSheetShowsItsMainFeedAndCornerPages)
{
    const DWORD edition = frame_.App().m_dwEdition;
    frame_.App().m_dwEdition = kEditionBrenmo;
    qt_.get()->AddResponder(IDD_OPTIM_SETTINGS, [&](CDialogEx&) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* tree = named<QTreeWidget>(window, QStringLiteral("pages"));
        EXPECT_TRUE(tree && tree->topLevelItemCount() == 3) << "optimisation, feeds, load analysis";
        if (!tree)
            return INT_PTR(IDCANCEL);
        EXPECT_TRUE(shown<QCheckBox>(window, QString::number(COptimMainSetting::kLengths)));
        screenshot(window, "TX_GUI_OPTIMISE_MAIN_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(0));
        EXPECT_TRUE(shown<QRadioButton>(window, QString::number(COptimFeedSetting::kSpecified)));
        screenshot(window, "TX_GUI_OPTIMISE_FEEDS_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(2));
        auto* corners = shown<QCheckBox>(window, QString::number(COptimCornerSetting::kOn));
        EXPECT_TRUE(corners);
        if (corners && !corners->isChecked())
            corners->click();
        screenshot(window, "TX_GUI_OPTIMISE_CORNER_SCREENSHOT");
        // the Z-angle, air-cut, approach and material pages, each switched on
        struct Detail {
            int child;
            UINT on;
            const char* variable;
        };
        for (const Detail& d : {Detail{1, COptimZangleSetting::kOn, "TX_GUI_OPTIMISE_ZANGLE_SCREENSHOT"},
                                Detail{3, COptimAirSetting::kOn, "TX_GUI_OPTIMISE_AIR_SCREENSHOT"},
                                Detail{4, COptimApproachSetting::kOn, "TX_GUI_OPTIMISE_APPROACH_SCREENSHOT"},
                                Detail{5, COptimMaterialSetting::kOn, "TX_GUI_OPTIMISE_MATERIAL_SCREENSHOT"}}) {
            tree->setCurrentItem(tree->topLevelItem(1)->child(d.child));
            auto* on = shown<QCheckBox>(window, QString::number(d.on));
            EXPECT_TRUE(on) << d.variable;
            if (on && on->isEnabled() && !on->isChecked())
                on->click();
            screenshot(window, d.variable);
        }
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        return INT_PTR(IDCANCEL);
    });
    frame_.SendMessage(WM_COMMAND, ID_FEED_OPTIMISATION_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    frame_.App().m_dwEdition = edition;
}

// Run > Add-ins opens the sheet on its add-ins page: the manager's entries in the list with
// a check box each, the folder, and OK binding the ticked library.
TEST_F(PropertySheetWindow, TheAddInsCommandOpensTheAddInsPage)
{
    // the test's application starts without the manager the program makes at start-up
    auto& owned = frame_.App().m_pAddIns;
    const bool made = !owned;
    if (made)
        owned = std::make_unique<CTxAddInManager>();
    CTxAddInManager* manager = owned.get();
    const auto entries = manager->entries;
    manager->AddEntry(kAddInLoadNc, L"TxConvertU", L"Converts programs of another controller");
    manager->AddEntry(kAddInLoadBatch, L"TxConvertU", L"Converts batch files");
    const size_t first = manager->entries.size() - 2;
    qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&](CDialogEx& dialog) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CAddInsSetting::kList))) << "the page opened on";
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CAddInsSetting::kFolder)));
        auto& sheet = static_cast<CSimSettingsPropSheet&>(dialog);
        EXPECT_EQ(sheet.m_addInsPage.Entries().size(), manager->entries.size());
        sheet.m_addInsPage.ToggleEntry(static_cast<int>(first));
        screenshot(window, "TX_GUI_OPTIONS_ADDINS_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        EXPECT_TRUE(dialog.IsEnded());
        return INT_PTR(IDOK);
    });
    frame_.SendMessage(WM_COMMAND, ID_ADDIN_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    EXPECT_EQ(manager->GetAddInName(kAddInLoadNc), L"TxConvertU");
    EXPECT_TRUE(manager->kindMask & kAddInLoadNc);
    manager->entries = entries;
    manager->ClearNames();
    manager->ApplyNames();
    if (made)
        owned.reset();
}

// A folder typed on the add-ins page and OK stores it; a folder others may write to is refused
// in words and leaves the stored folder as it was, not the one the program started with.
TEST_F(PropertySheetWindow, ARefusedAddInFolderKeepsTheStoredOne)
{
    auto& owned = frame_.App().m_pAddIns;
    const bool made = !owned;
    if (made)
        owned = std::make_unique<CTxAddInManager>();
    const std::wstring startFolder = owned->folder;
    const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "addin_folders";
    const std::filesystem::path good = base / "good", open = base / "open";
    std::filesystem::create_directories(good);
    std::filesystem::create_directories(open);
    std::filesystem::permissions(good, std::filesystem::perms(0755));
    std::filesystem::permissions(open, std::filesystem::perms(0777));
    ASSERT_NE(good.wstring(), startFolder);

    const auto typeAndOk = [&](const std::filesystem::path& folder, ShownBox* said) {
        qt_.get()->AddResponder(IDD_SIM_SETTINGS, [&, folder, said](CDialogEx&) {
            QWidget* window = QApplication::activeModalWidget();
            auto* edit = window ? shown<QLineEdit>(window, QString::number(CAddInsSetting::kFolder)) : nullptr;
            EXPECT_TRUE(edit) << "the folder edit of the add-ins page";
            if (!edit)
                return INT_PTR(IDCANCEL);
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromStdString(folder.string()));
            // a box the good folder brought up would fail the strict policy
            if (said) {
                qt_.get()->SetPolicy(TxModalPolicy::Unattended);
                answerNextBox(said, QStringLiteral("OK"));
            }
            named<QPushButton>(window, QStringLiteral("ok"))->click();
            qt_.get()->SetPolicy(TxModalPolicy::Strict);
            return INT_PTR(IDOK);
        });
        frame_.SendMessage(WM_COMMAND, ID_ADDIN_SETTINGS);
        EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    };
    typeAndOk(good, nullptr);
    EXPECT_EQ(CEnvFile().StoredAddInFolder(), good.wstring());

    ShownBox refused;
    typeAndOk(open, &refused);
    EXPECT_TRUE(refused.text.contains(QStringLiteral("writable by group or others"))) << refused.text.toStdString();
    EXPECT_EQ(CEnvFile().StoredAddInFolder(), good.wstring()) << "the refusal keeps the folder stored before";
    EXPECT_EQ(owned->folder, startFolder) << "a new folder is searched at the next start only";

    CEnvFile().SaveAddInSettings(startFolder, nullptr);
    std::filesystem::remove_all(base);
    if (made)
        owned.reset();
}

// The file pane's pack command asks first: the consent box starts cleared, and Cancel packs
// nothing.
TEST_F(PropertySheetWindow, PackingForSupportAsksForConsentFirst)
{
    qt_.get()->AddResponder(CTxGatherUserSystemDataDlg::IDD, [&](CDialogEx& dialog) {
        QWidget* window = QApplication::activeModalWidget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return INT_PTR(IDCANCEL);
        auto* consent = named<QCheckBox>(window, QString::number(CTxGatherUserSystemDataDlg::kConsent));
        EXPECT_TRUE(consent && consent->isVisible() && !consent->isChecked()) << "off until the user gives it";
        screenshot(window, "TX_GUI_SUPPORT_CONSENT_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        EXPECT_TRUE(dialog.IsEnded());
        return INT_PTR(IDCANCEL);
    });
    EXPECT_FALSE(TxStartSupportPackage(frame_, {0, 9})) << "no kind the package knows: no dialog";
    EXPECT_FALSE(TxStartSupportPackage(frame_, {5, 1}));
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
}

} // namespace
