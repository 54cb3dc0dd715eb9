// A pane of two windows in the program's window: the bar between them dragged with the
// pointer gives the windows their heights, which the next session shows again.
#include "gui/user_input.h"
#include "gui/window_sessions.h"

#include <QDockWidget>
#include <QSplitter>

#include <ostream>

#include "app/frame_menu_ids.h"

namespace {

struct SplitPane {
    const char* name;
    const char* menu; // the View menu's command showing the pane
    UINT command;
};
void PrintTo(const SplitPane& pane, std::ostream* out) { *out << pane.name; }

class PaneSplitSessions : public WindowSessions, public ::testing::WithParamInterface<SplitPane> {
protected:
    CTxDockablePane* pane() const { return frame_->PaneOfCommand(GetParam().command); }
    // The pane shown (from the menu when the session has not shown it yet).
    bool show()
    {
        if (pane() && pane()->IsVisible())
            return true;
        return trigger(GetParam().menu) && pane() && pane()->IsVisible();
    }
    // The pane's bar when it shows, its dock made taller first (the window as large as the
    // screen, the dock's edge dragged): the windows get room beyond their least heights.
    QSplitter* bar() const
    {
        for (QDockWidget* dock : peer_->Window()->findChildren<QDockWidget*>())
            if (dock->isVisible() && dock->windowTitle() == QString::fromStdWString(pane()->GetWindowText())) {
                peer_->Window()->resize(1280, 1000);
                qt_->ProcessEventsFor(100);
                peer_->Window()->resizeDocks({dock}, {400}, Qt::Vertical);
                qt_->ProcessEventsFor(100);
                return dock->findChild<QSplitter*>();
            }
        return nullptr;
    }
    // The heights of its two windows, top first.
    static std::pair<int, int> heights(QSplitter& split) { return {split.widget(0)->height(), split.widget(1)->height()}; }
};

} // namespace

TEST_P(PaneSplitSessions, TheBarDraggedBetweenThePanesWindowsStaysThereInTheNextSession)
{
    if (!userInputAvailable())
        GTEST_SKIP() << "the X server's test extension is not there";
    std::pair<int, int> dragged;
    {
        SCOPED_TRACE("first session");
        Start();
        ASSERT_TRUE(show());
        QSplitter* split = bar();
        ASSERT_NE(split, nullptr);
        const auto [top, bottom] = heights(*split);
        EXPECT_NEAR(top, bottom, 1) << "nothing stored: half each";
        const QPoint handle(split->width() / 2, top + split->handleWidth() / 2);
        userDrag(split, handle, handle + QPoint(0, 20));
        dragged = heights(*split);
        EXPECT_EQ(dragged.first, top + 20);
        const double usable = split->height() - CTxDockablePane::kGap;
        EXPECT_NEAR(pane()->m_dRatio1, dragged.first / usable, 1e-6) << "the drop is the pane's split";
        Close();
    }
    {
        SCOPED_TRACE("second session");
        Start();
        ASSERT_TRUE(show());
        QSplitter* split = bar();
        ASSERT_NE(split, nullptr);
        const auto [top, bottom] = heights(*split);
        // the split kept with six decimals may give a pixel less
        EXPECT_NEAR(top, dragged.first, 1);
        EXPECT_NEAR(bottom, dragged.second, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Panes, PaneSplitSessions,
                         ::testing::Values(SplitPane{"CallStack", "Macro &call stack pane", ID_VIEW_MDBG_STACK_PANE},
                                           SplitPane{"MachineModel", "&Machine model pane", ID_VIEW_MACHINE_MODEL_PANE}),
                         [](const ::testing::TestParamInfo<SplitPane>& info) { return std::string(info.param.name); });
