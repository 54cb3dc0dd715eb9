// The frame's pane, view-layout and toolbar commands: each pane shown from the View menu or
// the panes button (which repeats the pane chosen last), the layouts button, closing every
// view, the default pane layout, the two toolbar sets and the tool-path display of all views.
#include <algorithm>
#include <iterator>
#include <numeric>
#include <span>

#include "panes/batch_wnd.h"
#include "foundation/busy_flags.h"
#include "app/main_frame.h"
#include "setupcmds/work_recorder_commands.h"
#include "mdbg/mdbg_panes.h"
#include "recorder/work_recorder_wnd.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_view.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "tooldlg/tools_wnd.h"
#include "vmpane/vm_properties_wnd.h"

namespace {

constexpr int kLayoutChoice = 0, kPaneChoice = 1;

// What the panes button's menu offers, in order.
constexpr UINT kPaneButtonMenu[] = {ID_VIEW_FILE_PANE,
                                    ID_VIEW_MESSAGE_PANE,
                                    ID_VIEW_TOOL_PANE,
                                    ID_VIEW_PROGRAM_NUMBER_PANE,
                                    ID_VIEW_BATCH_PANE,
                                    ID_VIEW_WORK_RECORDER_PANE,
                                    ID_VIEW_TOOL_PATH_PANE,
                                    ID_VIEW_MACHINE_MODEL_PANE,
                                    ID_VIEW_COORD_WATCH_PANE,
                                    ID_VIEW_PICK_PANE,
                                    ID_NC_PANE_FIRST,
                                    ID_NC_PANE_FIRST + 1,
                                    ID_NC_PANE_FIRST + 2,
                                    ID_NC_PANE_FIRST + 3,
                                    ID_NC_PANE_LAST};

// Which toolbars each set shows: the toolbar's id, shown in set 1, shown in set 2.
struct ToolBarSetRow {
    UINT id;
    bool first, second;
};
constexpr ToolBarSetRow kToolBarSets[] = {
    {129, true, false},  {128, true, false},  {477, true, false},   {476, true, false},   {602, true, false},
    {601, true, false},  {543, true, true},   {544, true, true},    {550, true, false},   {548, true, false},
    {555, true, false},  {553, true, false},  {654, false, false},  {653, false, false},  {635, true, false},
    {634, true, false},  {178, true, true},   {177, true, true},    {740, true, false},   {739, true, false},
    {2261, false, true}, {2262, false, true}, {2263, false, true},  {2264, false, true},  {2267, false, true},
    {2268, false, true},
};

// The tool-path display of all views per command: the bit for steps (0x40) and the bit that
// hides the path (0x20), each 0 cleared, 1 set, 2 left as it is.
struct ToolPathMode {
    int steps, hidden;
};
constexpr ToolPathMode kToolPathModes[] = {{1, 2}, {2, 1}, {2, 0}, {0, 2}};

long applyBit(long word, long bit, int how)
{
    if (how == 0)
        return word & ~bit;
    if (how == 1)
        return word | bit;
    return word;
}

// A menu text as a button shows it: without the key mark.
std::wstring buttonText(std::wstring text)
{
    std::erase(text, L'&');
    return text;
}

std::vector<CTxToolBarEx::MenuItem> menuOf(std::span<const UINT> ids)
{
    std::vector<CTxToolBarEx::MenuItem> items;
    for (UINT id : ids)
        items.push_back({id, FrameCommandText(id)});
    return items;
}

} // namespace

CTxDockablePane* CMainFrame::PaneOfCommand(UINT id) const
{
    if (id >= ID_NC_PANE_FIRST && id <= ID_NC_PANE_LAST)
        return m_pNcPanes ? m_pNcPanes->GetPane(CNcStatManager::ChannelOf(id)) : nullptr;
    switch (id) {
    case ID_VIEW_FILE_PANE: return m_pFileView.get();
    case ID_VIEW_MESSAGE_PANE: return const_cast<CMessageWnd*>(&m_wndMessage);
    case ID_VIEW_TOOL_PANE: return m_pToolsPane.get();
    case ID_VIEW_PROGRAM_NUMBER_PANE: return m_pPgnoPane.get();
    case ID_VIEW_TOOL_PATH_PANE: return m_pToolPathPane.get();
    case ID_VIEW_MACHINE_MODEL_PANE: return m_pVmPane && m_pVmPane->IsCreated() ? m_pVmPane.get() : nullptr;
    case ID_VIEW_COORD_WATCH_PANE: return m_pCoordWatch.get();
    case ID_VIEW_WORK_RECORDER_PANE: return CommandGroup<CWorkRecorderCommands>()->Pane();
    case ID_VIEW_BATCH_PANE: return m_pBatchPane.get();
    case ID_VIEW_PICK_PANE: return m_wndPick.IsCreated() ? const_cast<CPickWnd*>(&m_wndPick) : nullptr;
    default:
        for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
            if (CTxDockablePane* pane = group->PaneOfCommand(id))
                return pane;
        return nullptr;
    }
}

void CMainFrame::ShowPaneOfCommand(UINT id)
{
    if (id >= ID_NC_PANE_FIRST && id <= ID_NC_PANE_LAST)
        return OnShowNcPane(id);
    switch (id) {
    case ID_VIEW_FILE_PANE: return OnShowFilePane();
    case ID_VIEW_PROGRAM_NUMBER_PANE: return OnShowProgramNumbers();
    case ID_VIEW_TOOL_PATH_PANE: return OnShowToolPathPane();
    case ID_VIEW_MACHINE_MODEL_PANE: return OnViewMachineModelPane();
    case ID_VIEW_COORD_WATCH_PANE: return OnShowCoordWatchPane();
    case ID_VIEW_BATCH_PANE: return OnShowBatchPane();
    case ID_VIEW_PICK_PANE: ShowPickPane(); return;
    default:
        if (CTxDockablePane* pane = PaneOfCommand(id))
            pane->ShowPane(TRUE);
    }
}

void CMainFrame::OnPaneCommand(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_nMenuButtonState[kPaneChoice] = id;
    SetMenuButtonChoice(ID_PANES_BUTTON, id);
    ShowPaneOfCommand(id);
}

void CMainFrame::OnUpdatePaneCommand(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // the macro debugger's button shows the pane chosen last
    const UINT id = cmdUI->m_nID == ID_MDBG_PANES_BUTTON ? m_nMenuButtonState[kMdbgPanesChoice] : cmdUI->m_nID;
    bool enabled = app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000);
    if (id >= ID_NC_PANE_FIRST && id <= ID_NC_PANE_LAST)
        enabled = enabled && m_pNcPanes && static_cast<long>(id - ID_NC_PANE_FIRST) < m_nChannelCount;
    else if (id == ID_VIEW_MACHINE_MODEL_PANE)
        enabled = enabled && !(app.m_dwEdition & kEditionBrenmo) && !app.m_dwBatchMode;
    else if (id == ID_VIEW_WORK_RECORDER_PANE)
        enabled = enabled && !(app.m_dwEdition & (kEditionPelmor | kEditionDravik)) && !app.m_dwBatchMode &&
                  PaneOfCommand(id);
    else if (id != ID_VIEW_MACHINE_MODEL_PANE && id != ID_VIEW_PICK_PANE)
        enabled = enabled && PaneOfCommand(id); // the others are made with the window
    cmdUI->Enable(enabled);
    const CTxDockablePane* pane = PaneOfCommand(id);
    cmdUI->SetCheck(pane && pane->IsVisible() ? 1 : 0);
}

void CMainFrame::OnPanesButton()
{
    if (!(App().UiBusyFlags & kBusyOneBlock))
        SendMessage(WM_COMMAND, m_nMenuButtonState[kPaneChoice]);
}

void CMainFrame::OnLayoutCommand(UINT id)
{
    m_nMenuButtonState[kLayoutChoice] = id;
    SetMenuButtonChoice(ID_VIEW_LAYOUT_BUTTON, id);
    OnArrangeViews(id);
}

void CMainFrame::OnLayoutButton()
{
    if (!(App().UiBusyFlags & kBusyOneBlock))
        OnArrangeViews(m_nMenuButtonState[kLayoutChoice]);
}

void CMainFrame::OnUpdateLayoutCommand(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000));
}

void CMainFrame::SetMenuButtonChoice(UINT button, UINT command)
{
    for (CTxToolBarEx& bar : m_wndToolBar) {
        const int index = bar.CommandToIndex(button);
        const auto* menu = index < 0 ? nullptr : bar.GetButtonMenu(button);
        if (!menu)
            continue;
        const auto item = std::find_if(menu->begin(), menu->end(), [command](const auto& entry) { return entry.id == command; });
        if (item != menu->end())
            bar.SetButtonText(index, buttonText(item->text).c_str());
    }
}

void CMainFrame::ReplaceSpecialButtons(CTxToolBarEx& bar)
{
    std::vector<UINT> layouts(ID_VIEW_LAYOUT_LAST - ID_VIEW_LAYOUT_FIRST + 1);
    std::iota(layouts.begin(), layouts.end(), ID_VIEW_LAYOUT_FIRST);
    bar.SetButtonMenu(ID_VIEW_LAYOUT_BUTTON, menuOf(layouts));
    std::vector<UINT> panes(std::begin(kPaneButtonMenu), std::end(kPaneButtonMenu));
    if (App().m_dwEdition & kEditionBrenmo)
        std::erase(panes, ID_VIEW_MACHINE_MODEL_PANE); // that edition has no machine model
    if (App().m_dwEdition & (kEditionPelmor | kEditionDravik))
        std::erase(panes, ID_VIEW_WORK_RECORDER_PANE); // these editions record no work
    bar.SetButtonMenu(ID_PANES_BUTTON, menuOf(panes));
    // the set-up button keeps the set-up's name whichever way of defining a stock is chosen
    constexpr UINT kDefineStock[] = {ID_WORK_SETUP, ID_WORK_FROM_IGES};
    if (const int index = bar.CommandToIndex(ID_WORK_SETUP_BUTTON); index >= 0) {
        bar.SetButtonMenu(ID_WORK_SETUP_BUTTON, menuOf(kDefineStock));
        bar.SetButtonText(index, buttonText(FrameCommandText(ID_WORK_SETUP)).c_str());
    }
    SetMenuButtonChoice(ID_VIEW_LAYOUT_BUTTON, m_nMenuButtonState[kLayoutChoice]);
    SetMenuButtonChoice(ID_PANES_BUTTON, m_nMenuButtonState[kPaneChoice]);
    ReplaceComboButtons(bar);
}

void CMainFrame::OnCloseAllViews()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_views.clear();
    m_lActiveViewNo = -1;
}

void CMainFrame::OnDeleteToolPath()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    if (guiDeleteToolPath() != 0)
        App().ShowErrorList();
    RedrawViews();
}

void CMainFrame::OnUpdateDeleteToolPath(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(!(app.UiBusyFlags & kBusyHighBits) && !(app.UiViewFlags & 0x80000000) && !app.m_dwBatchMode);
}

void CMainFrame::OnUpdateCloseAllViews(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000) && !app.m_dwBatchMode &&
                  !m_views.empty());
}

void CMainFrame::OnDefaultPaneLayout()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    for (UINT shown : {ID_VIEW_MESSAGE_PANE, ID_VIEW_FILE_PANE, ID_VIEW_TOOL_PANE, ID_VIEW_PROGRAM_NUMBER_PANE,
                       ID_VIEW_BATCH_PANE, ID_VIEW_TOOL_PATH_PANE})
        if (CTxDockablePane* pane = PaneOfCommand(shown))
            pane->ShowPane(TRUE);
    OnShowNcPane(ID_NC_PANE_FIRST);
    for (UINT hidden : {ID_VIEW_MACHINE_MODEL_PANE, ID_VIEW_COORD_WATCH_PANE, ID_VIEW_WORK_RECORDER_PANE,
                        ID_VIEW_MDBG_STACK_PANE, ID_VIEW_MDBG_LOCAL_PANE, ID_VIEW_MDBG_VAR_PANE_FIRST,
                        ID_VIEW_MDBG_VAR_PANE_LAST, ID_VIEW_MDBG_WATCH_PANE_FIRST, ID_VIEW_MDBG_WATCH_PANE_LAST})
        if (CTxDockablePane* pane = PaneOfCommand(hidden))
            pane->ShowPane(FALSE);
    ++m_nDockPlacesRevision; // the window docks them anew
    if (m_pPeer)
        m_pPeer->Refresh();
}

void CMainFrame::OnAutoHidePanes()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    ++m_nAutoHideRevision; // the window folds the docked panes away
    if (m_pPeer)
        m_pPeer->Refresh();
}

std::vector<TxDockPlace> CMainFrame::DefaultDockPlaces()
{
    using A = TxDockArea;
    return {
        {ID_VIEW_MESSAGE_PANE, A::Bottom},
        {ID_VIEW_FILE_PANE, A::Bottom, 0, ID_VIEW_MESSAGE_PANE},
        {ID_VIEW_TOOL_PANE, A::Left},
        {ID_VIEW_PROGRAM_NUMBER_PANE, A::Left, ID_VIEW_TOOL_PANE},
        {ID_VIEW_BATCH_PANE, A::Left, ID_VIEW_TOOL_PANE},
        {ID_VIEW_TOOL_PATH_PANE, A::Left, ID_VIEW_TOOL_PANE},
        {ID_NC_PANE_FIRST, A::Left},
        {ID_VIEW_MACHINE_MODEL_PANE, A::Left},
        {ID_VIEW_COORD_WATCH_PANE, A::Left},
        {ID_VIEW_WORK_RECORDER_PANE, A::Right},
        // the macro debugger below the views, left of the messages: the call stack, then the
        // locals with the variables and watches as tabs beside them
        {ID_VIEW_MDBG_LOCAL_PANE, A::Bottom, 0, ID_VIEW_MESSAGE_PANE},
        {ID_VIEW_MDBG_VAR_PANE_FIRST, A::Bottom, ID_VIEW_MDBG_LOCAL_PANE},
        {ID_VIEW_MDBG_VAR_PANE_LAST, A::Bottom, ID_VIEW_MDBG_LOCAL_PANE},
        {ID_VIEW_MDBG_WATCH_PANE_FIRST, A::Bottom, ID_VIEW_MDBG_LOCAL_PANE},
        {ID_VIEW_MDBG_WATCH_PANE_LAST, A::Bottom, ID_VIEW_MDBG_LOCAL_PANE},
        {ID_VIEW_MDBG_STACK_PANE, A::Bottom, 0, ID_VIEW_MDBG_LOCAL_PANE},
    };
}

void CMainFrame::OnToolBarSet(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_bChangingToolbars = TRUE;
    for (CTxToolBarEx& bar : m_wndToolBar) {
        const auto row = std::find_if(std::begin(kToolBarSets), std::end(kToolBarSets),
                                      [&bar](const ToolBarSetRow& r) { return r.id == bar.GetDlgCtrlID(); });
        if (bar.GetSafeHwnd() && row != std::end(kToolBarSets))
            bar.ShowPane(id == ID_TOOLBAR_SET_1 ? row->first : row->second);
    }
    m_bChangingToolbars = FALSE;
}

void CMainFrame::OnViewsToolPathMode(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    const ToolPathMode mode = kToolPathModes[id - ID_VIEWS_TOOL_PATH_FIRST];
    for (const auto& view : m_views) {
        if (view->m_lDispFlags & kDispMachine)
            continue; // a view of the machine model draws no tool path
        const long word = applyBit(applyBit(view->m_lDispFlags, kDispToolPath40, mode.steps), kDispToolPath20, mode.hidden);
        if (word != view->m_lDispFlags)
            view->SetDisplayFlags(word);
    }
    if (m_pToolPathPane)
        m_pToolPathPane->UpdatePosture(-1);
}

void CMainFrame::OnFitAllViews()
{
    for (const auto& view : m_views)
        view->OnCmdMsg(ID_VIEW_ZOOM_FIT, CN_COMMAND, nullptr);
}

void CMainFrame::OnUpdateFitAllViews(CCmdUI* cmdUI) { cmdUI->Enable(!(App().UiViewFlags & 0x80000000)); }

std::span<const TxMsgMapEntry> CMainFrame::PaneCommands()
{
    using F = CMainFrame;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_TOOL_PATH_PANE, ID_VIEW_TOOL_PATH_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_TOOL_PATH_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_COORD_WATCH_PANE, ID_VIEW_COORD_WATCH_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_COORD_WATCH_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_FILE_PANE, ID_VIEW_FILE_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_FILE_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_NC_PANE_FIRST, ID_NC_PANE_LAST),
        msgmap::OnUpdateRange<&F::OnUpdatePaneCommand>(ID_NC_PANE_FIRST, ID_NC_PANE_LAST),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_MACHINE_MODEL_PANE, ID_VIEW_MACHINE_MODEL_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MACHINE_MODEL_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_WORK_RECORDER_PANE, ID_VIEW_WORK_RECORDER_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_STACK_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_LOCAL_PANE),
        msgmap::OnUpdateRange<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_VAR_PANE_FIRST, ID_VIEW_MDBG_VAR_PANE_LAST),
        msgmap::OnUpdateRange<&F::OnUpdatePaneCommand>(ID_VIEW_MDBG_WATCH_PANE_FIRST, ID_VIEW_MDBG_WATCH_PANE_LAST),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_MDBG_PANES_BUTTON),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_WORK_RECORDER_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_BATCH_PANE, ID_VIEW_BATCH_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_BATCH_PANE),
        msgmap::OnCommandRange<&F::OnLayoutCommand>(ID_VIEW_LAYOUT_FIRST, ID_VIEW_LAYOUT_LAST),
        msgmap::OnUpdateRange<&F::OnUpdateLayoutCommand>(ID_VIEW_LAYOUT_FIRST, ID_VIEW_LAYOUT_BUTTON),
        msgmap::OnCommand<&F::OnLayoutButton>(ID_VIEW_LAYOUT_BUTTON),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_MESSAGE_PANE, ID_VIEW_MESSAGE_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_MESSAGE_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_TOOL_PANE, ID_VIEW_TOOL_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_TOOL_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_PROGRAM_NUMBER_PANE, ID_VIEW_PROGRAM_NUMBER_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_PROGRAM_NUMBER_PANE),
        msgmap::OnCommandRange<&F::OnPaneCommand>(ID_VIEW_PICK_PANE, ID_VIEW_PICK_PANE),
        msgmap::OnUpdate<&F::OnUpdatePaneCommand>(ID_VIEW_PICK_PANE),
        msgmap::OnCommand<&F::OnPanesButton>(ID_PANES_BUTTON),
        msgmap::OnCommand<&F::OnCloseAllViews>(ID_CLOSE_ALL_VIEWS),
        msgmap::OnCommand<&F::OnDeleteToolPath>(ID_DELETE_TOOL_PATH),
        msgmap::OnUpdate<&F::OnUpdateDeleteToolPath>(ID_DELETE_TOOL_PATH),
        msgmap::OnUpdate<&F::OnUpdateCloseAllViews>(ID_CLOSE_ALL_VIEWS),
        msgmap::OnCommand<&F::OnDefaultPaneLayout>(ID_DEFAULT_PANE_LAYOUT),
        msgmap::OnCommand<&F::OnAutoHidePanes>(ID_AUTO_HIDE_PANES),
        msgmap::OnCommandRange<&F::OnToolBarSet>(ID_TOOLBAR_SET_1, ID_TOOLBAR_SET_1),
        msgmap::OnCommandRange<&F::OnToolBarSet>(ID_TOOLBAR_SET_2, ID_TOOLBAR_SET_2),
        msgmap::OnCommandRange<&F::OnViewsToolPathMode>(ID_VIEWS_TOOL_PATH_FIRST, ID_VIEWS_TOOL_PATH_LAST),
        msgmap::OnCommand<&F::OnFitAllViews>(ID_FIT_ALL_VIEWS),
        msgmap::OnUpdate<&F::OnUpdateFitAllViews>(ID_FIT_ALL_VIEWS),
    };
    return kCommands;
}
