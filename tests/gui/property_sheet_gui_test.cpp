// The simulation settings sheet as a Qt window: its tree of categories and pages, Apply off
// until a page changes and off again once applied, the page chosen in the tree shown, and
// OK writing what changed since (TX_GUI_SHEET_SCREENSHOT names the PNG its window is written
// to, with a change waiting for Apply).
#include "gui/qt_session.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>

#include <cstdlib>

#include "app/sim_settings_sheet.h"
#include "shell/app/interactive_frame.h"

namespace {

constexpr UINT kCutting = 2311;

// The frame over a started engine, its dialogs shown by the Qt back-end.
class PropertySheetWindow : public StartingFrame {
protected:
    void SetUp() override
    {
        if (!qt_.get())
            GTEST_SKIP() << "no X display";
        StartingFrame::SetUp();
        AfxSetBackend(qt_.get());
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

TEST_F(PropertySheetWindow, ApplyFollowsTheChangesAndOkWritesWhatChangedSince)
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
        auto* apply = named<QPushButton>(window, QStringLiteral("apply"));
        EXPECT_TRUE(tree && apply);
        if (!tree || !apply)
            return INT_PTR(IDCANCEL);
        EXPECT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2) << "run and animation under the simulation";
        EXPECT_FALSE(apply->isEnabled()) << "nothing changed yet";

        auto* box = named<QCheckBox>(window, QString::number(kCutting));
        EXPECT_TRUE(box && box->isVisible()) << "the run page is shown first";
        box->click();
        EXPECT_TRUE(apply->isEnabled());
        apply->click();
        EXPECT_FALSE(apply->isEnabled()) << "applied";
        EXPECT_NE(frame_.m_dwSimOptions & 0x2, cutting) << "Apply wrote the switch";

        tree->setCurrentItem(tree->topLevelItem(0)->child(1)); // the animation page
        auto* slider = named<QSlider>(window, QString::number(CAnimationPage::kSpeed));
        EXPECT_TRUE(slider && slider->isVisible()) << "the page chosen in the tree is shown";
        if (slider) {
            EXPECT_EQ(slider->value(), frame_.m_nAnimSpeed);
            slider->setValue(speed);
        }
        EXPECT_TRUE(apply->isEnabled());
        if (const char* screenshot = std::getenv("TX_GUI_SHEET_SCREENSHOT")) {
            EXPECT_TRUE(window->grab().save(QString::fromLocal8Bit(screenshot))) << screenshot;
        }
        named<QPushButton>(window, QStringLiteral("ok"))->click();
        EXPECT_TRUE(dialog.IsEnded());
        return INT_PTR(IDOK);
    });
    frame_.SendMessage(WM_COMMAND, ID_SIM_SETTINGS);
    EXPECT_EQ(qt_.get()->UnusedScripts(), 0u);
    EXPECT_EQ(frame_.m_nAnimSpeed, speed);
    EXPECT_NE(frame_.m_dwSimOptions & 0x2, cutting) << "the applied switch is not turned back";
    EXPECT_EQ(frame_.m_nSimSheetPage, IDD_SIM_PAGE_ANIMATION);
}

} // namespace
