// The frame's docking panes beside the NC panes: the tool-path pane made with the window,
// shown from the View menu and read again after every run step, reset and load; the
// coordinate watch pane, hidden until the View menu shows it; the project file list; and which
// panes are shown, kept in the settings file for the next start; which pane a View command
// shows and where the panes dock by default. The pane's note that rapid
// moves were switched needs no answer here: the view's own filter draws them or not, and
// bit 0x20 of the view's display word means "hide the tool path" in this window.
#include <memory>

#include "panes/batch_wnd.h"
#include "jobs/editor_job.h"
#include "app/main_frame.h"
#include "app/frame_menu_ids.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "gui_view.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"
#include "workdlg/wcoord_select.h"
#include "panes/udef_point_file.h"
#include "tooldlg/tools_wnd.h"

namespace {

constexpr int kToolPathPaneWidth = 240, kToolPathPaneHeight = 400;
constexpr int kCoordWatchPaneWidth = 300, kCoordWatchPaneHeight = 240;
constexpr int kFilePaneWidth = 300, kFilePaneHeight = 240;

} // namespace

void CMainFrame::CreateToolPathPane()
{
    m_pToolPathPane = std::make_unique<CToolPathWnd>();
    if (!m_pToolPathPane->Create(L"", this, ID_VIEW_TOOL_PATH_PANE)) {
        m_pToolPathPane.reset();
        return;
    }
    m_pToolPathPane->m_redrawViews = [this] { RedrawViews(); };
    m_pToolPathPane->SetClientSize(kToolPathPaneWidth, kToolPathPaneHeight);
    m_pToolPathPane->ShowPane(FALSE);
    m_pToolPathPane->LoadState(BarStateProfile().c_str());
    m_pToolPathPane->UpdatePosture(-1);
}

void CMainFrame::AddToolPathDock(TxFrameLayout& layout)
{
    CToolPathWnd* pane = m_pToolPathPane.get();
    if (!pane)
        return;
    TxDockTree tree;
    tree.title = [pane] { return pane->GetWindowText(); };
    tree.tree = &pane->Tree();
    tree.shown = [pane] { return pane->IsVisible() != FALSE; };
    tree.closed = [pane] { pane->ShowPane(FALSE); };
    tree.switchText = CToolPathWnd::RunOnlyText();
    tree.switchDown = [pane] { return pane->ListsRunOnly(); };
    // the switch is the pane's own command, not the frame's
    tree.switchPressed = [pane] { pane->OnCmdMsg(ID_TOOL_PATH_RUN_ONLY, CN_COMMAND, nullptr); };
    tree.paneId = ID_VIEW_TOOL_PATH_PANE;
    layout.treePanes.push_back(std::move(tree));
}

void CMainFrame::OnShowToolPathPane()
{
    if ((App().UiBusyFlags & kBusyOneBlock) || !m_pToolPathPane)
        return;
    // the command shows the pane; its close box hides it again
    m_pToolPathPane->ShowPane(TRUE);
    if (m_pToolPathPane->IsVisible())
        m_pToolPathPane->UpdatePosture(-1);
}

void CMainFrame::RefreshToolPathPane()
{
    if (!m_pToolPathPane)
        return;
    m_pToolPathPane->RebuildTree(-1);
    m_pToolPathPane->UpdatePosture(-1);
}

void CMainFrame::FollowActiveViewInToolPathPane()
{
    if (m_pToolPathPane && m_lActiveViewNo != m_pToolPathPane->ShownView())
        m_pToolPathPane->UpdatePosture(static_cast<int>(m_lActiveViewNo));
}

LRESULT CMainFrame::OnSimStepDone(WPARAM, LPARAM)
{
    RefreshToolPathPane();
    return 0;
}

CoordWatchServices CMainFrame::WatchServices()
{
    CoordWatchServices services;
    services.redrawViews = [this] { RedrawViews(); };
    services.idle = [this] { return GuiIdle(); };
    services.running = [this] { return (App().UiBusyFlags & kBusyOneBlock) != 0; };
    services.formatNumber = [this](double value) {
        std::wstring shown;
        App().FormatNumber(value, &shown, FALSE);
        return shown;
    };
    services.chooseWorkCoord = [this](txpos* origin, std::wstring* name) {
        CWCoordSelect chooser(this);
        if (chooser.DoModal() != IDOK)
            return false;
        *origin = chooser.m_vPos;
        *name = chooser.m_strName;
        return true;
    };
    return services;
}

void CMainFrame::CreateCoordWatchPane()
{
    // the user's named points of the last session, which the pane edits
    CUdefPointFile(App().m_szUserDataDir).Load();
    m_pCoordWatch = std::make_unique<CCoordWatch>();
    m_pCoordWatch->m_services = WatchServices();
    if (!m_pCoordWatch->Create(L"", this, ID_VIEW_COORD_WATCH_PANE)) {
        m_pCoordWatch.reset();
        return;
    }
    m_pCoordWatch->SetClientSize(kCoordWatchPaneWidth, kCoordWatchPaneHeight);
    m_pCoordWatch->ShowPane(FALSE);
    m_pCoordWatch->LoadState(BarStateProfile().c_str());
}

void CMainFrame::AddCoordWatchDock(TxFrameLayout& layout)
{
    if (CCoordWatch* pane = m_pCoordWatch.get()) {
        layout.listPanes.push_back(listDockOf(*pane, pane->List(), pane->ToolBarCommands()));
        layout.listPanes.back().paneId = ID_VIEW_COORD_WATCH_PANE;
    }
}

void CMainFrame::OnShowCoordWatchPane()
{
    if (!(App().UiBusyFlags & kBusyOneBlock) && m_pCoordWatch)
        m_pCoordWatch->ShowPane(TRUE);
}

void CMainFrame::RefreshCoordWatchPane()
{
    if (m_pCoordWatch)
        m_pCoordWatch->CoordWatchFillList(false);
}

void CMainFrame::CreateFilePane()
{
    m_pFileView = std::make_unique<CFileView>();
    FileViewServices& services = m_pFileView->m_services;
    services.idle = [this] { return GuiIdle(); };
    services.running = [this] { return (App().UiBusyFlags & kBusyOneBlock) != 0; };
    services.projectPath = [this] { return App().m_strProjectFile; };
    services.runNumber = [this] { return static_cast<long>(App().m_nRunNo); };
    services.openInEditor = [this](int kind, int index, bool) {
        StartJob(std::make_unique<CTxThreadInvoke>(this, true, kind, index, 0, L""), CTxThreadInvokeProc::RuntimeClass());
    };
    services.openFolder = [](const std::wstring& folder) { ShellOpenFile(folder.c_str()); };
    services.pack = [this](const std::vector<int>& kinds) {
        for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
            if (group->StartSupportPackage(kinds))
                return true;
        return false;
    };
    if (!m_pFileView->Create(L"", this, ID_VIEW_FILE_PANE)) {
        m_pFileView.reset();
        return;
    }
    m_pFileView->SetClientSize(kFilePaneWidth, kFilePaneHeight);
    m_pFileView->ShowPane(FALSE);
    m_pFileView->LoadState(BarStateProfile().c_str());
    m_pFileView->RebuildList();
}

void CMainFrame::AddFilePaneDock(TxFrameLayout& layout)
{
    if (CFileView* pane = m_pFileView.get()) {
        layout.listPanes.push_back(listDockOf(*pane, pane->List(), CFileView::ToolBarCommands()));
        layout.listPanes.back().paneId = ID_VIEW_FILE_PANE;
    }
}

void CMainFrame::OnShowFilePane()
{
    if (!(App().UiBusyFlags & kBusyOneBlock) && m_pFileView)
        m_pFileView->ShowPane(TRUE);
}

void CMainFrame::RefreshFilePane()
{
    if (m_pFileView)
        m_pFileView->RebuildList();
}

namespace {

// The panes whose shown state and splits the settings file keeps; the tool-path, watch and
// file panes read theirs as they are made, the macro debugger's as its group makes them, the
// machine model's as it is first shown.
constexpr UINT kKeptPanes[] = {ID_VIEW_TOOL_PATH_PANE,        ID_VIEW_COORD_WATCH_PANE,      ID_VIEW_FILE_PANE,
                               ID_VIEW_MESSAGE_PANE,          ID_VIEW_TOOL_PANE,             ID_VIEW_PROGRAM_NUMBER_PANE,
                               ID_NC_PANE_FIRST,              ID_VIEW_BATCH_PANE,            ID_VIEW_WORK_RECORDER_PANE,
                               ID_VIEW_PICK_PANE,             ID_VIEW_MDBG_STACK_PANE,       ID_VIEW_MDBG_LOCAL_PANE,
                               ID_VIEW_MDBG_VAR_PANE_FIRST,   ID_VIEW_MDBG_VAR_PANE_LAST,    ID_VIEW_MDBG_WATCH_PANE_FIRST,
                               ID_VIEW_MDBG_WATCH_PANE_LAST,  ID_VIEW_MACHINE_MODEL_PANE};
constexpr UINT kPanesLoadedHere[] = {ID_VIEW_MESSAGE_PANE, ID_VIEW_TOOL_PANE,  ID_VIEW_PROGRAM_NUMBER_PANE,
                                     ID_NC_PANE_FIRST,     ID_VIEW_BATCH_PANE, ID_VIEW_WORK_RECORDER_PANE};

} // namespace

void CMainFrame::LoadPaneStates()
{
    const std::wstring profile = BarStateProfile();
    for (UINT id : kPanesLoadedHere)
        if (CTxDockablePane* pane = PaneOfCommand(id))
            pane->LoadState(profile.c_str());
    // the pick and machine-model panes are made when first shown: each is made now when the
    // last window closed with it shown (an unmade pane reads what was stored for it)
    const auto closedShown = [&profile](UINT id) {
        CTxDockablePane stored;
        return stored.LoadState(profile.c_str(), static_cast<int>(id)) && stored.IsVisible();
    };
    if (!m_wndPick.IsCreated() && closedShown(ID_VIEW_PICK_PANE) && ShowPickPane())
        m_wndPick.LoadState(profile.c_str());
    if (!PaneOfCommand(ID_VIEW_MACHINE_MODEL_PANE) && !(App().m_dwEdition & kEditionBrenmo) &&
        closedShown(ID_VIEW_MACHINE_MODEL_PANE))
        ShowPaneOfCommand(ID_VIEW_MACHINE_MODEL_PANE); // reads its split as it is made
}

void CMainFrame::SavePaneStates()
{
    const std::wstring profile = BarStateProfile();
    for (UINT id : kKeptPanes)
        if (CTxDockablePane* pane = PaneOfCommand(id))
            pane->SaveState(profile.c_str());
}

std::span<const TxMsgMapEntry> CMainFrame::DockPaneCommands()
{
    using F = CMainFrame;
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnSimStepDone>(UM_SIM_STEP_DONE),
        msgmap::OnCommandRange<&F::ShowToolBarSet>(ID_TOOLBAR_SET_1, ID_TOOLBAR_SET_1),
        msgmap::OnCommandRange<&F::ShowToolBarSet>(ID_TOOLBAR_SET_2, ID_TOOLBAR_SET_2),
    };
    return kCommands;
}

CTxDockablePane* CMainFrame::PaneOfCommand(UINT id) const
{
    switch (id) {
    case ID_VIEW_FILE_PANE: return m_pFileView.get();
    case ID_VIEW_MESSAGE_PANE: return const_cast<CMessageWnd*>(&m_wndMessage);
    case ID_VIEW_TOOL_PANE: return m_pToolsPane.get();
    case ID_VIEW_TOOL_PATH_PANE: return m_pToolPathPane.get();
    case ID_VIEW_COORD_WATCH_PANE: return m_pCoordWatch.get();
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
    switch (id) {
    case ID_VIEW_FILE_PANE: return OnShowFilePane();
    case ID_VIEW_TOOL_PATH_PANE: return OnShowToolPathPane();
    case ID_VIEW_COORD_WATCH_PANE: return OnShowCoordWatchPane();
    case ID_VIEW_PICK_PANE: ShowPickPane(); return;
    default:
        for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
            if (group->ShowPaneOfCommand(id))
                return;
        if (CTxDockablePane* pane = PaneOfCommand(id))
            pane->ShowPane(TRUE);
    }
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

void CMainFrame::CloseAllViews()
{
    m_views.clear();
    m_lActiveViewNo = -1;
}

void CMainFrame::DockPanesAnew()
{
    ++m_nDockPlacesRevision;
    if (m_pPeer)
        m_pPeer->Refresh();
}

void CMainFrame::FoldDockedPanes()
{
    ++m_nAutoHideRevision;
    if (m_pPeer)
        m_pPeer->Refresh();
}

void CMainFrame::ToolPathDisplayChanged()
{
    if (m_pToolPathPane)
        m_pToolPathPane->UpdatePosture(-1);
}
