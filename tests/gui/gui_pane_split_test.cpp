// A pane of two lists in the program's window: the bar between them dragged with the pointer
// gives the lists their heights, which the next session shows again.
#include "gui/user_input.h"
#include "gui/window_sessions.h"

#include <QDockWidget>
#include <QSplitter>
#include <QTableView>

#include "mdbg/mdbg_pane_commands.h"
#include "mdbg/mdbg_panes.h"

namespace {

class PaneSplitSessions : public WindowSessions {
protected:
    CMdbgWnd& stack() const { return *frame_->CommandGroup<CMdbgPaneCommands>()->MdbgStackPane(); }
    // The bar of the call stack pane when it shows, its dock made taller first (the window as
    // large as the screen, the dock's edge dragged): the lists get room beyond their least
    // heights.
    QSplitter* bar() const
    {
        for (QDockWidget* dock : peer_->Window()->findChildren<QDockWidget*>())
            if (dock->isVisible() && dock->windowTitle() == QString::fromStdWString(stack().GetWindowText())) {
                peer_->Window()->resize(1280, 1000);
                qt_->ProcessEventsFor(100);
                peer_->Window()->resizeDocks({dock}, {400}, Qt::Vertical);
                qt_->ProcessEventsFor(100);
                return dock->findChild<QSplitter*>();
            }
        return nullptr;
    }
    // The heights of its two lists, top first.
    static std::pair<int, int> heights(QSplitter& split) { return {split.widget(0)->height(), split.widget(1)->height()}; }
};

} // namespace

TEST_F(PaneSplitSessions, TheBarDraggedBetweenTheCallStackAndItsVariablesStaysThereInTheNextSession)
{
    if (!userInputAvailable())
        GTEST_SKIP() << "the X server's test extension is not there";
    std::pair<int, int> dragged;
    {
        SCOPED_TRACE("first session");
        Start();
        ASSERT_TRUE(trigger("Macro &call stack pane"));
        QSplitter* split = bar();
        ASSERT_NE(split, nullptr);
        const auto [top, bottom] = heights(*split);
        EXPECT_NEAR(top, bottom, 1) << "nothing stored: half each";
        const QPoint handle(split->width() / 2, top + split->handleWidth() / 2);
        userDrag(split, handle, handle + QPoint(0, 20));
        dragged = heights(*split);
        EXPECT_EQ(dragged.first, top + 20);
        const double usable = split->height() - CTxDockablePane::kGap;
        EXPECT_NEAR(stack().m_dRatio1, dragged.first / usable, 1e-6) << "the drop is the pane's split";
        Close();
    }
    {
        SCOPED_TRACE("second session");
        Start();
        QSplitter* split = bar();
        ASSERT_NE(split, nullptr) << "the pane shown at the close shows again";
        const auto [top, bottom] = heights(*split);
        // the split kept with six decimals may give a pixel less
        EXPECT_NEAR(top, dragged.first, 1);
        EXPECT_NEAR(bottom, dragged.second, 1);
    }
}
