// The main frame's toolbars and status bar: which are made, the layout a closing window
// keeps and the next window takes, the clickable panes and the job text's pane.
#include "interactive_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <set>

#include "app/frame_menu_ids.h"
#include "panes/batch_wnd.h"
#include "toolbars/toolbar_commands.h"
#include "toolbars/toolbar_layout.h"
#include "gui_work.h"
#include "file_dialog.h"
#include "windows_manager.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "plat_window_gui.h"
#include "workdlg/set_wrkjig_dlg.h"
#include "recorder/work_recorder_wnd.h"

namespace {

std::vector<UINT> buttonIds(const CTxToolBarEx& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    return ids;
}

TEST_F(InteractiveFrame, TheWindowMakesEveryToolBarButTheBatchOne)
{
    const UINT expected[] = {129, 477, 602, 543, 550, 555, 0, 635, 178, 740, 2262, 2264, 2268};
    for (int i = 0; i < CMainFrame::kToolBarCount; ++i) {
        const CTxToolBarEx& bar = frame_.m_wndToolBar[i];
        EXPECT_EQ(bar.GetSafeHwnd() != nullptr, i != CMainFrame::kBatchToolBar) << "toolbar " << i;
        EXPECT_EQ(bar.GetDlgCtrlID(), expected[i]) << "toolbar " << i;
    }
    // the customisation dialog lists each bar by its title: words, and no two alike
    std::set<std::wstring> titles;
    for (const CTxToolBarEx& bar : frame_.m_wndToolBar) {
        if (!bar.GetSafeHwnd())
            continue; // the batch bar is not made in the window
        const std::wstring title = bar.GetWindowText();
        EXPECT_TRUE(std::any_of(title.begin(), title.end(), [](wchar_t c) { return std::iswalpha(c); }))
            << "toolbar " << bar.GetDlgCtrlID() << " has no name";
        EXPECT_TRUE(titles.insert(title).second) << "toolbar " << bar.GetDlgCtrlID() << " repeats a name";
    }
    EXPECT_EQ(frame_.m_wndToolBar[9].GetWindowText(), L"Machine model");
    EXPECT_EQ(frame_.m_wndToolBar[1].CommandToIndex(ID_ANIM_SPEED), 7) << "the speed slider's place";
    EXPECT_EQ(frame_.m_wndStatusBar.GetDlgCtrlID(), 59393u);
}

// An edition's window leaves off the buttons of commands it lacks, also from the buttons a
// reset brings back; the other editions keep them.
TEST_F(InteractiveFrame, AnEditionsToolBarsLeaveOffTheCommandsItLacks)
{
    const struct {
        DWORD edition;
        bool cuttingKept;
    } cases[] = {{kEditionPelmor, false}, {kEditionPelmor | kEditionQor, false}, {kEditionQor, true}, {kEditionBrenmo, true}};
    for (const auto& c : cases) {
        app_.m_dwEdition = c.edition;
        CMainFrame window;
        app_.m_pMainWnd = &window;
        ASSERT_TRUE(window.CreateHandle());
        CTxToolBarEx& simulation = window.m_wndToolBar[1];
        EXPECT_EQ(simulation.CommandToIndex(ID_SIM_CUTTING) >= 0, c.cuttingKept) << c.edition;
        simulation.RestoreOriginalState();
        EXPECT_EQ(simulation.CommandToIndex(ID_SIM_CUTTING) >= 0, c.cuttingKept) << c.edition << ": after a reset";
        EXPECT_GE(simulation.CommandToIndex(ID_RUN_CONTINUOUS), 0) << c.edition;
        app_.m_pMainWnd = &frame_;
        window.DestroyWindow();
        pump();
    }
}

// What the user changed in the toolbars is saved as the window closes; the next window
// starts with it, and a toolbar whose stored buttons are damaged starts with its defaults.
TEST_F(InteractiveFrame, TheNextWindowStartsWithTheToolBarsTheLastOneClosedWith)
{
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    CTxToolBarEx& simulation = frame_.m_wndToolBar[1];
    const std::vector<UINT> defaults = buttonIds(simulation);
    simulation.RemoveButton(simulation.CommandToIndex(ID_RUN_ONE_BLOCK));
    frame_.m_wndToolBar[3].ShowPane(FALSE);
    frame_.m_wndStatusBar.ShowPane(FALSE);
    frame_.SendMessage(WM_CLOSE);
    ASSERT_EQ(frame_.GetSafeHwnd(), nullptr);

    CTxSettingsStore& store = app_.GetSettingsStore();
    std::vector<BYTE> bytes;
    ASSERT_TRUE(store.GetBinary(L"QOR\\27.0\\Workspace\\TxToolBar-477", L"Buttons", &bytes));
    ASSERT_TRUE(store.PutBinary(L"QOR\\27.0\\Workspace\\TxToolBar-129", L"Buttons", {1, 2, 3}));

    CMainFrame next;
    app_.m_pMainWnd = &next;
    ASSERT_TRUE(next.CreateHandle());
    std::vector<UINT> expected = defaults;
    std::erase(expected, ID_RUN_ONE_BLOCK);
    EXPECT_EQ(buttonIds(next.m_wndToolBar[1]), expected);
    EXPECT_FALSE(next.m_wndToolBar[3].IsVisible());
    EXPECT_TRUE(next.m_wndToolBar[4].IsVisible());
    EXPECT_FALSE(next.m_wndStatusBar.IsVisible());
    EXPECT_EQ(buttonIds(next.m_wndToolBar[0]),
              (std::vector<UINT>{ID_FILE_OPEN_PROJECT, ID_FILE_SAVE_PROJECT_AS, 0, ID_VIEW_LAYOUT_BUTTON, ID_PANES_BUTTON}));
    app_.m_pMainWnd = &frame_;
    next.DestroyWindow();
}

TEST(ToolBarLayoutFile, ButtonBytesTravelAsPairsOfLetters)
{
    const struct {
        std::vector<BYTE> bytes;
        std::wstring text;
    } cases[] = {
        {{0x5A}, L"KF"},
        {{0x00, 0xFF, 0x10}, L"AAPPAB"},
        {{}, L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxToolBarBytesText(c.bytes), c.text);
        EXPECT_EQ(TxToolBarTextBytes(c.text), c.bytes);
    }
    EXPECT_EQ(TxToolBarTextBytes(L"KFB"), std::vector<BYTE>{0x5A}) << "an unpaired letter is dropped";
}

TEST(ToolBarLayoutFile, RectanglesTravelAsTopLeftBottomRight)
{
    CRect rect;
    rect.top = 10, rect.left = 20, rect.bottom = 110, rect.right = 220;
    EXPECT_EQ(TxToolBarRectText(rect), L"10:20:110:220");
    EXPECT_EQ(TxToolBarTextRect(L"10:20:110:220"), rect);
    EXPECT_EQ(TxToolBarTextRect(L"-5:0:7:-3").top, -5);
    for (const wchar_t* broken : {L"", L"1:2:3", L"1:2:3:4:5", L"a:b:c:d"})
        EXPECT_EQ(TxToolBarTextRect(broken), CRect{}) << platToUtf8(broken);
}

// The store's records of the keys the bars left on the way: a toolbar key with the number
// its name carries (0 for none), a key below one with its toolbar's position; resetting the
// panes hides and docks every one.
TEST_F(InteractiveFrame, TheLayoutStoreListsTheToolBarKeysAndTheKeysBelowThem)
{
    CTxSettingsStore& store = app_.GetSettingsStore();
    ASSERT_TRUE(store.PutInt(L"TempTxToolBars\\TxToolBar-477", L"Name", 1));
    ASSERT_TRUE(store.PutInt(L"TempTxToolBars\\Odd", L"Name", 1));
    ASSERT_TRUE(store.PutInt(L"TempTxToolBars\\Odd\\", L"Visible", 1));
    ASSERT_TRUE(store.PutInt(L"TempTxToolBars\\Odd\\", L"IsFloating", 1));
    CTxToolBarsStore layout({});
    EXPECT_EQ(layout.ReadPaneKeys(), 0) << "no toolbar key read yet";
    EXPECT_EQ(layout.ResetPaneFlags(), 0);
    ASSERT_EQ(layout.ReadToolBarKeys(), 1);
    ASSERT_EQ(layout.m_aToolBars.size(), 2u);
    EXPECT_EQ(layout.m_aToolBars[0].nID, 477);
    EXPECT_EQ(std::wstring(layout.m_aToolBars[0].szName), L"TxToolBar-477");
    EXPECT_EQ(layout.m_aToolBars[1].nID, 0);
    ASSERT_EQ(layout.ReadPaneKeys(), 1);
    ASSERT_EQ(layout.m_aPanes.size(), 1u);
    EXPECT_EQ(layout.m_aPanes[0].nID, 1) << "below the second toolbar key";
    EXPECT_EQ(std::wstring(layout.m_aPanes[0].szName), L"") << "a bar's pane values are its unnamed key";
    ASSERT_EQ(layout.ResetPaneFlags(), 1);
    int value = 1;
    EXPECT_TRUE(store.GetInt(L"TempTxToolBars\\Odd\\", L"Visible", &value) && value == 0);
    EXPECT_TRUE(store.GetInt(L"TempTxToolBars\\Odd\\", L"IsFloating", &value) && value == 0);
    for (const wchar_t* key : {L"TempTxToolBars\\TxToolBar-477", L"TempTxToolBars\\Odd", L"TempTxToolBars\\Odd\\"})
        store.Remove(key, L"");
}

// Where each toolbar sits (its side and row, or floating in its window) goes into the
// layout file, comes back from it and is kept for the next window; a file that holds no
// place leaves the bars where they are.
TEST_F(InteractiveFrame, WhereEachToolBarSitsTravelsThroughTheLayoutFileAndTheNextWindow)
{
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    const std::wstring path = platFromUtf8(data()) + L"/placed.xml";
    TxToolBarPlace left, floating;
    left.recentFrameAlignment = CBRS_ALIGN_LEFT;
    left.recentRowIndex = 1;
    left.rectRecentDocked = CRect{0, 60, 30, 400};
    left.mruWidth = 340;
    floating.isFloating = TRUE;
    floating.rectRecentFloat = CRect{300, 200, 520, 232};
    floating.rectRecentDocked = CRect{120, 0, 300, 28};
    // as the window reports the user's moves
    frame_.m_wndToolBar[1].OnPlaceChanged(left);
    frame_.m_wndToolBar[4].OnPlaceChanged(floating);
    ASSERT_TRUE(frame_.CommandGroup<CToolBarCommands>()->ExportToolBarLayout(path));
    const std::string file = readBytes(path);
    EXPECT_NE(file.find("<RectRecentFloat>200:300:232:520</RectRecentFloat>"), std::string::npos) << file;
    EXPECT_NE(file.find("<RecentFrameAlignment>4096</RecentFrameAlignment>"), std::string::npos) << file;

    for (int bar : {1, 4})
        frame_.m_wndToolBar[bar].OnPlaceChanged(TxToolBarPlace{});
    const unsigned long revision = frame_.m_wndToolBar[1].PlaceRevision();
    ASSERT_TRUE(frame_.CommandGroup<CToolBarCommands>()->ImportToolBarLayout(path));
    EXPECT_EQ(frame_.m_wndToolBar[1].GetPlace(), left);
    EXPECT_EQ(frame_.m_wndToolBar[4].GetPlace(), floating);
    EXPECT_GT(frame_.m_wndToolBar[1].PlaceRevision(), revision) << "the window moves the bar there";

    frame_.SendMessage(WM_CLOSE);
    ASSERT_EQ(frame_.GetSafeHwnd(), nullptr);
    CMainFrame next;
    app_.m_pMainWnd = &next;
    ASSERT_TRUE(next.CreateHandle());
    EXPECT_EQ(next.m_wndToolBar[1].GetPlace(), left);
    EXPECT_EQ(next.m_wndToolBar[4].GetPlace(), floating);

    // a place given in part takes the rest from the defaults (docked on the left side); a
    // section without any place, or a file written before bars kept one, leaves the bar as
    // it is; a bar the file does not name is docked (and hidden)
    const std::wstring partial = platFromUtf8(data()) + L"/partial.xml";
    writeBytes(partial, "<TxToolBars>"
                        "<TxToolBar-477><RectRecentDocked>10:20:110:220</RectRecentDocked><IsVisible>1</IsVisible></TxToolBar-477>"
                        "<TxToolBar-129><IsVisible>1</IsVisible></TxToolBar-129>"
                        "</TxToolBars>");
    next.m_wndToolBar[0].OnPlaceChanged(left);
    ASSERT_TRUE(next.CommandGroup<CToolBarCommands>()->ImportToolBarLayout(partial));
    TxToolBarPlace given;
    given.recentFrameAlignment = 4096;
    given.rectRecentDocked = CRect{20, 10, 220, 110};
    EXPECT_EQ(next.m_wndToolBar[1].GetPlace(), given);
    EXPECT_EQ(next.m_wndToolBar[0].GetPlace(), left);
    EXPECT_FALSE(next.m_wndToolBar[4].GetPlace().isFloating);
    EXPECT_FALSE(next.m_wndToolBar[4].IsVisible());
    app_.m_pMainWnd = &frame_;
    next.DestroyWindow();
}

// The toolbar layout dialog (View > Toolbar layout): an export imports back equal into
// changed toolbars, is kept for the next window at once, hides the toolbars it does not name;
// a file that is no layout changes nothing.
TEST_F(InteractiveFrame, AnExportedToolBarLayoutImportsBackEqual)
{
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    const std::wstring path = platFromUtf8(data()) + L"/layout.xml";
    std::vector<std::wstring> answers;
    boxes_.AddResponder(
        kTxFileDialogTemplate, [&answers](CDialogEx& d) { return answerWithNextPath(d, answers); },
        TxResponderLife::Standing);
    const auto run = [&](UINT button, std::wstring file) {
        answers = {std::move(file)};
        boxes_.AddResponder(CTxToolBarsCustomizePage::IDD, [button](CDialogEx& dialog) {
            dynamic_cast<CTxToolBarsCustomizePage&>(dialog).FormClicked(button);
            return INT_PTR(IDOK);
        });
        boxes_.shown.clear();
        frame_.SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR_LAYOUT);
        return boxes_.shown;
    };
    CTxToolBarEx& simulation = frame_.m_wndToolBar[1];
    simulation.RemoveButton(simulation.CommandToIndex(ID_RUN_ONE_BLOCK));
    frame_.m_wndToolBar[3].ShowPane(FALSE);
    const std::vector<UINT> exported = buttonIds(simulation);
    EXPECT_EQ(run(CTxToolBarsCustomizePage::kExport, path), std::vector<UINT>{25521});
    const std::string file = readBytes(path);
    EXPECT_NE(file.find("<TxToolBars>"), std::string::npos);
    EXPECT_NE(file.find("<TxToolBar-477>"), std::string::npos) << file;

    simulation.RestoreOriginalState();
    frame_.m_wndToolBar[3].ShowPane(TRUE);
    frame_.m_wndToolBar[4].ShowPane(TRUE);
    EXPECT_EQ(run(CTxToolBarsCustomizePage::kImport, path), std::vector<UINT>{25523});
    EXPECT_EQ(buttonIds(simulation), exported);
    EXPECT_FALSE(frame_.m_wndToolBar[3].IsVisible());
    EXPECT_TRUE(frame_.m_wndToolBar[1].IsVisible());
    std::vector<BYTE> bytes;
    EXPECT_FALSE(app_.GetSettingsStore().GetBinary(L"TempTxToolBars\\TxToolBar-477", L"Buttons", &bytes))
        << "nothing is left on the way";
    EXPECT_TRUE(app_.GetSettingsStore().GetBinary(L"QOR\\27.0\\Workspace\\TxToolBar-477", L"Buttons", &bytes))
        << "the next window starts with it";

    // a layout without the simulation toolbar hides it; one that is no layout changes nothing
    const std::wstring partial = platFromUtf8(data()) + L"/partial.xml", other = platFromUtf8(data()) + L"/other.xml";
    writeBytes(partial, "<TxToolBars><TxToolBar-129><IsVisible>1</IsVisible></TxToolBar-129></TxToolBars>");
    writeBytes(other, "<config><TxToolBar-477><IsVisible>1</IsVisible></TxToolBar-477></config>");
    EXPECT_EQ(run(CTxToolBarsCustomizePage::kImport, other), std::vector<UINT>{25524});
    EXPECT_TRUE(simulation.IsVisible());
    EXPECT_EQ(run(CTxToolBarsCustomizePage::kImport, partial), std::vector<UINT>{25523});
    EXPECT_FALSE(simulation.IsVisible());
    EXPECT_EQ(buttonIds(simulation), exported) << "a hidden toolbar keeps its buttons";
    EXPECT_TRUE(frame_.m_wndToolBar[0].IsVisible());
}

// A pane shown or hidden from the menus is shown or hidden again in the next window.
TEST_F(InteractiveFrame, TheNextWindowShowsThePanesTheLastOneClosedWith)
{
    const struct {
        const char* name;
        UINT command;
        bool madeWithTheWindow; // the pick and machine-model panes are made when first shown
    } panes[] = {
        {"tool path", ID_VIEW_TOOL_PATH_PANE, true}, {"coordinate watch", ID_VIEW_COORD_WATCH_PANE, true},
        {"project files", ID_VIEW_FILE_PANE, true},  {"batch", ID_VIEW_BATCH_PANE, true},
        {"work recorder", ID_VIEW_WORK_RECORDER_PANE, true}, {"pick information", ID_VIEW_PICK_PANE, false},
        {"macro call stack", ID_VIEW_MDBG_STACK_PANE, true}, {"macro locals", ID_VIEW_MDBG_LOCAL_PANE, true},
        {"macro variables", ID_VIEW_MDBG_VAR_PANE_FIRST, true}, {"macro watch", ID_VIEW_MDBG_WATCH_PANE_LAST, true},
        {"machine model", ID_VIEW_MACHINE_MODEL_PANE, false},
    };
    const auto shown = [](const CMainFrame& f, UINT command) {
        const CTxDockablePane* pane = f.PaneOfCommand(command);
        return pane && pane->IsVisible();
    };
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    for (const auto& p : panes) {
        EXPECT_EQ(frame_.PaneOfCommand(p.command) != nullptr, p.madeWithTheWindow) << p.name;
        EXPECT_FALSE(shown(frame_, p.command)) << p.name << ": hidden until asked for";
        EXPECT_EQ(CCmdUIProbe::Query(frame_, p.command).checked, 0) << p.name;
        frame_.SendMessage(WM_COMMAND, p.command);
        ASSERT_TRUE(shown(frame_, p.command)) << p.name;
        EXPECT_EQ(CCmdUIProbe::Query(frame_, p.command).checked, 1) << p.name << ": the menu entry is ticked";
    }
    frame_.SendMessage(WM_CLOSE);
    ASSERT_EQ(frame_.GetSafeHwnd(), nullptr);

    CMainFrame next;
    app_.m_pMainWnd = &next;
    ASSERT_TRUE(next.CreateHandle());
    for (const auto& p : panes) {
        ASSERT_TRUE(shown(next, p.command)) << p.name;
        next.PaneOfCommand(p.command)->ShowPane(FALSE); // its close box
    }
    next.SendMessage(WM_CLOSE);
    pump(); // what the closing posted goes before the next window takes a handle

    CMainFrame third;
    app_.m_pMainWnd = &third;
    ASSERT_TRUE(third.CreateHandle());
    for (const auto& p : panes)
        EXPECT_FALSE(shown(third, p.command)) << p.name;
    EXPECT_FALSE(third.m_wndPick.IsCreated()) << "a pane closed hidden is not made for nothing";
    app_.m_pMainWnd = &frame_;
    third.DestroyWindow();
    pump();
}

// Where the user left the bar between the call stack and its variables, the next window
// puts it again.
TEST_F(InteractiveFrame, TheNextWindowSplitsTheCallStackPaneAsTheLastOneClosedWith)
{
    app_.m_strRegSection = L"QOR\\27.0\\Workspace";
    CTxDockablePane* stack = frame_.PaneOfCommand(ID_VIEW_MDBG_STACK_PANE);
    ASSERT_NE(stack, nullptr);
    stack->SetClientSize(300, 204); // 200 pixels to share
    stack->OnLButtonDown(stack->ChildArea(1).bottom + 3);
    stack->OnLButtonUp(130);
    ASSERT_DOUBLE_EQ(stack->m_dRatio1, 0.65);
    frame_.SendMessage(WM_CLOSE);
    ASSERT_EQ(frame_.GetSafeHwnd(), nullptr);

    CMainFrame next;
    app_.m_pMainWnd = &next;
    ASSERT_TRUE(next.CreateHandle());
    const CTxDockablePane* again = next.PaneOfCommand(ID_VIEW_MDBG_STACK_PANE);
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->m_dRatio1, 0.65, 1e-6);
    EXPECT_NEAR(again->m_dRatio2, 0.35, 1e-6);
    app_.m_pMainWnd = &frame_;
    next.DestroyWindow();
    pump();
}

TEST_F(InteractiveFrame, TheAddInAndViewOptionPanesReportClicksAndTheJobTextFitsItsPane)
{
    CTxStatusBarEx& bar = frame_.m_wndStatusBar;
    EXPECT_EQ(bar.GetClickPanes(), (std::vector<UINT>{103, 104}));
    bar.SetClientWidth(800);
    std::vector<WPARAM> posted;
    for (int pane : {0, 2, 3, 4, 6}) {
        int left = 0, width = 0;
        ASSERT_TRUE(bar.GetItemSpan(pane, &left, &width));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(left + width / 2, 4));
        MSG msg;
        while (PeekMessageW(&msg, frame_.GetSafeHwnd(), UM_STATUSBAR_CLICK, UM_STATUSBAR_CLICK, PM_REMOVE))
            posted.push_back(msg.wParam);
    }
    EXPECT_EQ(posted, (std::vector<WPARAM>{103, 104}));

    frame_.SetBatchCountdown(TRUE, 5);
    EXPECT_EQ(bar.GetPaneText(1), L"5 seconds left");
    EXPECT_EQ(bar.GetPaneWidth(1), bar.MeasureText(L"5 seconds left"));
    EXPECT_EQ(bar.GetPaneWidth(2), 80);
    frame_.SetBatchCountdown(FALSE, 0);
    EXPECT_EQ(bar.GetPaneWidth(1), 0);
}

// The window list opens modally, without a help button, unless the GUI is busy; in a
// batch, while a job holds the GUI or while the views are locked it is off.
TEST_F(InteractiveFrame, TheWindowListOpensModallyWhenTheGuiIsFree)
{
    int shown = 0;
    boxes_.AddResponder(
        CMFCWindowsManagerDialog::kTemplateId,
        [&shown](CDialogEx& dialog) {
            ++shown;
            EXPECT_FALSE(static_cast<CMFCWindowsManagerDialog&>(dialog).IsControlVisible(
                CMFCWindowsManagerDialog::kHelpButtonId));
            return IDOK;
        },
        TxResponderLife::Standing);
    frame_.SendMessage(WM_COMMAND, ID_WINDOW_MANAGER);
    EXPECT_EQ(shown, 1);
    app_.UiBusyFlags = 0x1;
    frame_.SendMessage(WM_COMMAND, ID_WINDOW_MANAGER);
    EXPECT_EQ(shown, 1) << "a busy GUI opens nothing";

    const struct {
        DWORD busy, view, batch;
        bool enabled;
    } cases[] = {
        {0, 0, 0, true},          {0x1, 0, 0, true},          {0x10000, 0, 0, false},
        {0, 0x80000000, 0, false}, {0, 0x40000000, 0, true}, {0, 0, 1, false},
    };
    for (const auto& c : cases) {
        app_.UiBusyFlags = c.busy;
        app_.UiViewFlags = c.view;
        app_.m_dwBatchMode = c.batch;
        EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_WINDOW_MANAGER).enabled, c.enabled) << std::hex << c.busy << " " << c.view;
    }
    app_.UiBusyFlags = 0;
    app_.UiViewFlags = 0;
    app_.m_dwBatchMode = 0;
}

// Some commands belong to some editions only: their menu entries are off in the others, and
// off everywhere while a run goes on or a batch runs; an edition word without an edition bit
// offers them all.
// The stock and cutting toolbar's first button bears the set-up's name; its menu offers the
// ways to define a stock, and it is offered when the set-up is.
TEST_F(InteractiveFrame, TheSetUpButtonIsNamedAfterTheSetUpAndItsMenuOffersTheWaysToDefineAStock)
{
    CTxToolBarEx& bar = frame_.m_wndToolBar[10];
    EXPECT_EQ(bar.GetWindowText(), L"Stock and cutting");
    const int index = bar.CommandToIndex(ID_WORK_SETUP_BUTTON);
    ASSERT_EQ(index, 0);
    EXPECT_EQ(bar.GetButtonText(index), L"Works, jigs and chucks...");
    const auto* menu = bar.GetButtonMenu(ID_WORK_SETUP_BUTTON);
    ASSERT_NE(menu, nullptr);
    std::vector<UINT> offered;
    for (const auto& item : *menu)
        offered.push_back(item.id);
    EXPECT_EQ(offered, (std::vector<UINT>{ID_WORK_SETUP, ID_WORK_FROM_IGES}));
    for (const DWORD batch : {0u, 1u}) {
        app_.m_dwBatchMode = batch;
        EXPECT_EQ(CCmdUIProbe::Query(frame_, ID_WORK_SETUP_BUTTON).enabled,
                  CCmdUIProbe::Query(frame_, ID_WORK_SETUP).enabled) << batch;
    }
    app_.m_dwBatchMode = 0;

    // without a work unit there is nothing to set up: the set-up does not open
    ASSERT_EQ(guiGetWUDCnt(), 0);
    int setUps = 0;
    boxes_.AddResponder(CSetWrkJigDlg::IDD, [&](CDialogEx&) { return ++setUps, IDCANCEL; });
    bar.PressButton(ID_WORK_SETUP_BUTTON);
    frame_.SendMessage(WM_COMMAND, ID_WORK_SETUP);
    EXPECT_EQ(setUps, 0);
    boxes_.DropResponders(CSetWrkJigDlg::IDD);
}

TEST_F(InteractiveFrame, CommandsOfOtherEditionsAreOff)
{
    const struct {
        UINT id;
        std::vector<DWORD> offeredIn;
    } cases[] = {
        {ID_FILE_OPEN_STOCK, {kEditionBrenmo, kEditionKestal, kEditionDravik, kEditionQor, kEditionRx5}},
        {ID_FILE_SAVE_STOCK_STL, {kEditionBrenmo, kEditionKestal}},
        {ID_FILE_SAVE_STOCK_DXF, {kEditionDravik}},
        {ID_FILE_OPEN_INDEX_HEADS, {kEditionBrenmo, kEditionKestal, kEditionPelmor, kEditionDravik, kEditionQor}},
    };
    const DWORD editions[] = {kEditionBrenmo, kEditionKestal, kEditionPelmor, kEditionDravik, kEditionQor, kEditionRx5};
    for (const auto& c : cases) {
        for (const DWORD edition : editions) {
            app_.m_dwEdition = edition;
            const bool offered = std::count(c.offeredIn.begin(), c.offeredIn.end(), edition) > 0;
            EXPECT_EQ(CCmdUIProbe::Query(frame_, c.id).enabled, offered) << c.id << " in edition " << edition;
        }
        app_.m_dwEdition = 0;
        EXPECT_TRUE(CCmdUIProbe::Query(frame_, c.id).enabled) << c.id << " without an edition bit";
        app_.m_dwBatchMode = 1;
        EXPECT_FALSE(CCmdUIProbe::Query(frame_, c.id).enabled) << c.id << " in a batch";
        app_.m_dwBatchMode = 0;
    }
}

} // namespace
