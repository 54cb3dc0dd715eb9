// The options sheet as a Qt window: its tree of categories and pages, no Apply, the page
// chosen in the tree shown, and OK writing what changed on every page
// (TX_GUI_OPTIONS_SIMULATION_SCREENSHOT names the PNG of the simulation page as it opens,
// TX_GUI_SHEET_SCREENSHOT the one of the animation page chosen in the tree).
#include "gui/qt_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include <cstdlib>

#include "app/env_file.h"
#include "app/load_analysis_options.h"
#include "app/main_frame.h"
#include "app/optim_sheet.h"
#include "app/txshell_app.h"
#include "gui_tools.h"
#include "app/sim_settings_sheet.h"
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
    const int speed = frame_.m_nAnimSpeed == 4 ? 1 : 4;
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
        EXPECT_EQ(tree->topLevelItemCount(), 5) << "simulation, display, machine model, project, environment";
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3) << "simulation, run report, messages";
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
        tree->setCurrentItem(tree->topLevelItem(0)->child(2)); // the messages
        auto* category = shown<QComboBox>(window, QString::number(CMessSetting::kCategory));
        EXPECT_TRUE(category && category->count() == 3) << "every kind and the two categories";
        screenshot(window, "TX_GUI_OPTIONS_MESSAGES_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(3)->child(0)); // the project
        EXPECT_TRUE(shown<QWidget>(window, QString::number(CPrjSetting::kWorkFiles)));
        screenshot(window, "TX_GUI_OPTIONS_PROJECT_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(1)->child(5)); // the status views
        auto* channels = named<QTabBar>(window, QString::number(CStatSetting::kChannels));
        EXPECT_TRUE(channels && channels->isVisible() && channels->count() == 1);
        screenshot(window, "TX_GUI_OPTIONS_STATUS_VIEWS_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(2)->child(1)); // the machine model's drawing
        auto* colour = shown<QToolButton>(window, QString::number(CVmShowSetting::kCollisionColour));
        EXPECT_TRUE(colour && colour->isEnabled());
        screenshot(window, "TX_GUI_OPTIONS_MACHINE_MODEL_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(4)->child(1)); // the NC editor page
        auto* sizes = shown<QComboBox>(window, QString::number(CNcEditorSetting::kSize));
        EXPECT_TRUE(sizes && sizes->count() == 19) << "6 to 24 points";
        screenshot(window, "TX_GUI_OPTIONS_NC_EDITOR_SCREENSHOT");
        tree->setCurrentItem(tree->topLevelItem(4)->child(2)); // the time page
        auto* units = named<QComboBox>(window, QString::number(CTimeDisplaySetting::kUnit));
        EXPECT_TRUE(units && units->isVisible() && units->count() == 4);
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
    EXPECT_EQ(frame_.m_nSimSheetPage, IDD_OPTIONS_ANIMATION);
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
        EXPECT_TRUE(nameOnly && nameOnly->isChecked());
        screenshot(window, "TX_GUI_LOAD_OPTIONS_SCREENSHOT");
        named<QPushButton>(window, QStringLiteral("cancel"))->click();
        return INT_PTR(IDCANCEL);
    });
    CLoadAnalysisOpt options(&frame_);
    EXPECT_EQ(options.DoModal(), IDCANCEL);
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

} // namespace
