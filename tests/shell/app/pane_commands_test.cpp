// The frame's pane, layout and toolbar commands: each pane command shows its pane and
// becomes what the panes button repeats; the commands' states while the GUI is held, per
// channel count and edition; the default pane layout; the two toolbar sets.
#include "interactive_frame.h"

#include <gtest/gtest.h>

#include "panes/batch_wnd.h"
#include "foundation/busy_flags.h"
#include "ncpanes/nc_stat_manager.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"

namespace {

CTxToolBarEx& standardBar(CMainFrame& frame) { return frame.m_wndToolBar[0]; }

std::wstring buttonTextOf(CMainFrame& frame, UINT id)
{
    CTxToolBarEx& bar = standardBar(frame);
    return bar.GetButtonText(bar.CommandToIndex(id));
}

TEST_F(InteractiveFrame, APaneCommandShowsItsPaneAndThePanesButtonRepeatsIt)
{
    const struct {
        UINT command;
        const wchar_t* buttonText;
    } cases[] = {
        {ID_VIEW_TOOL_PATH_PANE, L"Tool path pane"},
        {ID_VIEW_COORD_WATCH_PANE, L"Coordinate watch pane"},
        {ID_VIEW_FILE_PANE, L"Project files pane"},
        {ID_VIEW_MESSAGE_PANE, L"Messages pane"},
        {ID_VIEW_TOOL_PANE, L"Tools pane"},
        {ID_VIEW_PICK_PANE, L"Pick information pane"},
        {ID_VIEW_BATCH_PANE, L"Batch pane"},
        {ID_VIEW_WORK_RECORDER_PANE, L"Work recorder pane"},
    };
    EXPECT_EQ(buttonTextOf(frame_, ID_PANES_BUTTON), L"Tools pane") << "the tool pane until another is chosen";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        if (CTxDockablePane* pane = frame_.PaneOfCommand(c.command))
            pane->ShowPane(FALSE);
        EXPECT_TRUE(CCmdUIProbe::Query(frame_, c.command).enabled);
        frame_.SendMessage(WM_COMMAND, c.command);
        CTxDockablePane* pane = frame_.PaneOfCommand(c.command);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->IsVisible());
        EXPECT_EQ(CCmdUIProbe::Query(frame_, c.command).checked, 1);
        EXPECT_EQ(buttonTextOf(frame_, ID_PANES_BUTTON), c.buttonText);

        pane->ShowPane(FALSE); // its close box
        EXPECT_TRUE(standardBar(frame_).PressButton(ID_PANES_BUTTON));
        EXPECT_TRUE(pane->IsVisible()) << "the button shows the pane chosen last";
    }
}

TEST_F(InteractiveFrame, PaneAndLayoutCommandsAreOffWhileTheGuiIsHeldAndFollowChannelsAndEdition)
{
    const UINT commands[] = {ID_VIEW_TOOL_PATH_PANE, ID_VIEW_FILE_PANE, ID_VIEW_MESSAGE_PANE, ID_VIEW_LAYOUT_FIRST,
                             ID_VIEW_LAYOUT_BUTTON,  ID_DELETE_TOOL_PATH};
    for (UINT id : commands)
        EXPECT_TRUE(CCmdUIProbe::Query(frame_, id).enabled) << id;
    app_.UiBusyFlags = kBusyHighBits;
    for (UINT id : commands)
        EXPECT_FALSE(CCmdUIProbe::Query(frame_, id).enabled) << id << ": a run holds the GUI";
    app_.UiBusyFlags = 0;
    app_.UiViewFlags = 0x80000000;
    for (UINT id : commands)
        EXPECT_FALSE(CCmdUIProbe::Query(frame_, id).enabled) << id << ": the views are locked";
    app_.UiViewFlags = 0;

    frame_.m_nChannelCount = 2;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_NC_PANE_FIRST + 2).enabled) << "no third channel";
    app_.m_dwEdition = kEditionBrenmo;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_VIEW_MACHINE_MODEL_PANE).enabled) << "an edition without machine models";
    app_.m_dwEdition = kEditionQor;
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_VIEW_MACHINE_MODEL_PANE).enabled);
    // the work recorder: not in two editions, nor while a batch runs
    EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_VIEW_WORK_RECORDER_PANE).enabled);
    for (DWORD edition : {kEditionPelmor, kEditionDravik}) {
        app_.m_dwEdition = edition;
        EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_VIEW_WORK_RECORDER_PANE).enabled) << edition;
        EXPECT_TRUE(CCmdUIProbe::Query(frame_, ID_VIEW_BATCH_PANE).enabled) << edition;
    }
    app_.m_dwEdition = kEditionQor;
    app_.m_dwBatchMode = kBatchFileNamed;
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_VIEW_WORK_RECORDER_PANE).enabled) << "a batch runs";
    EXPECT_FALSE(CCmdUIProbe::Query(frame_, ID_DELETE_TOOL_PATH).enabled) << "a batch runs";
    app_.m_dwBatchMode = 0;
}

TEST_F(InteractiveFrame, ALayoutChosenBecomesWhatTheLayoutsButtonShows)
{
    EXPECT_EQ(buttonTextOf(frame_, ID_VIEW_LAYOUT_BUTTON), L"Layout: one view");
    const auto* menu = standardBar(frame_).GetButtonMenu(ID_VIEW_LAYOUT_BUTTON);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->size(), size_t{ID_VIEW_LAYOUT_LAST - ID_VIEW_LAYOUT_FIRST + 1});
    EXPECT_TRUE(standardBar(frame_).ChooseMenuItem(ID_VIEW_LAYOUT_BUTTON, 5));
    EXPECT_EQ(frame_.m_nMenuButtonState[0], ID_VIEW_LAYOUT_FIRST + 5);
    EXPECT_EQ(buttonTextOf(frame_, ID_VIEW_LAYOUT_BUTTON), L"Layout: four");
}

// The panes button keeps its menu in a window whose toolbars were loaded from the settings,
// and repeats the pane chosen in the last window.
TEST_F(InteractiveFrame, ThePanesButtonKeepsItsMenuInTheNextWindow)
{
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    frame_.SendMessage(WM_COMMAND, ID_VIEW_FILE_PANE);
    frame_.SendMessage(WM_CLOSE);
    ASSERT_EQ(frame_.GetSafeHwnd(), nullptr);

    CMainFrame next;
    app_.m_pMainWnd = &next;
    ASSERT_TRUE(next.CreateHandle());
    const auto* menu = standardBar(next).GetButtonMenu(ID_PANES_BUTTON);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->front().id, ID_VIEW_FILE_PANE);
    EXPECT_EQ(buttonTextOf(next, ID_PANES_BUTTON), L"Project files pane");
    app_.m_pMainWnd = &frame_;
    next.DestroyWindow();
    pump();
}

// The panes the window opens with: closed, they stay closed in the next window until the
// View menu shows them again.
TEST_F(InteractiveFrame, APaneShownAtFirstAndClosedStaysClosedInTheNextWindow)
{
    const UINT panes[] = {ID_VIEW_MESSAGE_PANE, ID_VIEW_TOOL_PANE, ID_VIEW_PROGRAM_NUMBER_PANE};
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    for (UINT id : panes) {
        ASSERT_NE(frame_.PaneOfCommand(id), nullptr) << id;
        EXPECT_TRUE(frame_.PaneOfCommand(id)->IsVisible()) << id;
        frame_.PaneOfCommand(id)->ShowPane(FALSE);
    }
    frame_.SendMessage(WM_CLOSE);
    ASSERT_EQ(frame_.GetSafeHwnd(), nullptr);

    CMainFrame next;
    app_.m_pMainWnd = &next;
    ASSERT_TRUE(next.CreateHandle());
    for (UINT id : panes) {
        EXPECT_FALSE(next.PaneOfCommand(id)->IsVisible()) << id;
        next.SendMessage(WM_COMMAND, id);
    }
    next.SendMessage(WM_CLOSE);
    pump();

    CMainFrame third;
    app_.m_pMainWnd = &third;
    ASSERT_TRUE(third.CreateHandle());
    for (UINT id : panes)
        EXPECT_TRUE(third.PaneOfCommand(id)->IsVisible()) << id;
    app_.m_pMainWnd = &frame_;
    third.DestroyWindow();
    pump();
}

TEST_F(InteractiveFrame, TheDefaultPaneLayoutShowsTheWorkingPanesAndHidesTheOthers)
{
    const UINT shown[] = {ID_VIEW_MESSAGE_PANE, ID_VIEW_FILE_PANE, ID_VIEW_TOOL_PANE, ID_VIEW_TOOL_PATH_PANE};
    for (UINT id : shown)
        frame_.PaneOfCommand(id)->ShowPane(FALSE);
    frame_.SendMessage(WM_COMMAND, ID_VIEW_COORD_WATCH_PANE);
    frame_.SendMessage(WM_COMMAND, ID_DEFAULT_PANE_LAYOUT);
    for (UINT id : shown)
        EXPECT_TRUE(frame_.PaneOfCommand(id)->IsVisible()) << id;
    EXPECT_FALSE(frame_.CoordWatchPane()->IsVisible());
}

TEST_F(InteractiveFrame, EachToolBarSetShowsItsToolBarsAndHidesTheOthers)
{
    const struct {
        UINT command;
        std::vector<UINT> shown;
    } sets[] = {
        {ID_TOOLBAR_SET_2, {543, 178, 2262, 2264, 2268}},
        {ID_TOOLBAR_SET_1, {129, 477, 602, 543, 550, 555, 635, 178, 740}},
    };
    for (const auto& set : sets) {
        frame_.SendMessage(WM_COMMAND, set.command);
        for (const CTxToolBarEx& bar : frame_.m_wndToolBar) {
            if (!bar.GetSafeHwnd())
                continue;
            const bool expected = std::find(set.shown.begin(), set.shown.end(), bar.GetDlgCtrlID()) != set.shown.end();
            EXPECT_EQ(bar.IsVisible() != FALSE, expected) << set.command << ": toolbar " << bar.GetDlgCtrlID();
        }
    }
}

} // namespace
