// The main frame's window on a GUI back-end: its menus with the user's shortcut keys, the
// docks of its panes, and the 3D views it holds as MDI children, their layout and their
// places from one session to the next.
#include "app/main_frame.h"

#include <algorithm>
#include <cstdio>

#include "app/app_strings.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "foundation/shortcut_keys.h"
#include "foundation/view_placements.h"
#include "gui_messages.h"
#include "gui_view.h"
#include "settings/env_file.h"

// Builds what the back-end needs to show the frame, then keeps the list of 3D views in step with
// it. CreateWindowPeer collects commands, bars and docks into one layout and gets the peer from
// it; AddView needs that peer, so no view exists before it. m_views owns the views and stays
// sorted by the engine's view number, which arranging, saving and restoring rely on.
// m_lActiveViewNo names the active one by number, not by pointer.
std::span<const TxMenuCommand> CMainFrame::FrameCommandsWithShortcuts()
{
    // the run commands take the user's shortcut keys from the settings file
    CEnvFile settings;
    settings.LoadShortcutKeys();
    const std::vector<TxAccelEntry> entries = settings.ShortcutAccelerators();
    const TxShortcutCommandMap commands = MakeShortcutCommandMap();
    // A new call rebuilds both members, so a span returned earlier and the shortcut texts it
    // points to are no longer valid.
    m_shortcutTexts.clear();
    // The commands keep raw pointers into these strings. Room is taken up front because growth
    // would move the strings and leave the pointers given out before dangling.
    m_shortcutTexts.reserve(entries.size());
    const std::span<const TxMenuCommand> menus = FrameMenuCommands();
    m_frameCommands.assign(menus.begin(), menus.end());
    for (TxMenuCommand& command : m_frameCommands) {
        // Commands outside the shortcut map keep the text of the menu table. Those in it lose that
        // text first, so a command without a user key shows none.
        if (FindShortcutKeyEntry(commands, command.id) < 0)
            continue;
        command.shortcut = nullptr;
        // a menu entry shows one key: the first one given for its command
        for (const TxAccelEntry& entry : entries)
            if (entry.cmd == command.id && !TxAccelKeySequence(entry).empty()) {
                command.shortcut = m_shortcutTexts.emplace_back(TxAccelKeySequence(entry)).c_str();
                break;
            }
    }
    return m_frameCommands;
}

std::wstring CMainFrame::MessagePaneText()
{
    // the messages of the kinds the pane's category buttons show
    const int total = m_wndMessage.GetTotalCount(), shown = m_wndMessage.GetShownCount();
    // The joined text is kept and built again only when one of the two counts changes: going from
    // 10 messages with 4 shown to 11 with 4 shown rebuilds it.
    if (total == m_nMessageTextCount && shown == m_nMessageTextShown)
        return m_strMessageText;
    m_nMessageTextCount = total;
    m_nMessageTextShown = shown;
    m_strMessageText.clear();
    for (int row = 0; row < shown; ++row)
        if (const tagMessage* message = guiGetMessage(row))
            m_strMessageText += TxMessageRowText(*message) + L"\n";
    return m_strMessageText;
}

void CMainFrame::OnUpdateFrameTitle()
{
    SetWindowText(App().FrameTitle().c_str());
    // OnCreate sets the title before it makes the peer, so there may be none to refresh yet.
    if (m_pPeer)
        m_pPeer->Refresh();
}

// The layout carries pointers to the frame's own bars and panes and callbacks that capture the
// frame, so the frame must outlive the peer. The first view is added only when the back-end
// returned a peer.
void CMainFrame::CreateWindowPeer()
{
    TxFrameLayout layout;
    layout.commands = FrameCommandsWithShortcuts();
    layout.sliders = {&m_animSlider};
    layout.statusBar = &m_wndStatusBar;
    // A toolbar that has no window is left out of the layout.
    for (CTxToolBarEx& bar : m_wndToolBar)
        if (bar.GetSafeHwnd())
            layout.toolBars.push_back(&bar);
    // a double click on a message opens it as in the message list: its block shown in the
    // program pane, an error's dialog
    layout.dockPanes.push_back({m_wndMessage.GetWindowText(), [this] { return MessagePaneText(); },
                                [this](int row) { m_wndMessage.PickMessage(row); },
                                [this](int row) { m_wndMessage.SelectMessage(row); },
                                [this] { return m_wndMessage.SelectedMessage(); },
                                [this] { return m_wndMessage.IsVisible() != FALSE; },
                                [this] { m_wndMessage.ShowPane(FALSE); }, ID_VIEW_MESSAGE_PANE,
                                CMessageWnd::PaneButtons(),
                                [this](UINT id) { return m_wndMessage.PaneButtonText(id); }, &m_wndMessage});
    TxDockGrid pick;
    pick.title = TxshellString(kPickPaneTitle);
    pick.grid = &m_wndPick.Grid();
    pick.shown = [this] { return m_wndPick.IsCreated() && m_wndPick.IsVisible(); };
    pick.activated = [this](size_t row) { m_wndPick.ClickButtonOfRow(row); };
    pick.closed = [this] {
        if (m_wndPick.IsCreated())
            m_wndPick.ShowPane(FALSE);
    };
    pick.buttons = m_wndPick.ToolBarCommands();
    pick.target = this; // the pane's commands are the frame's
    pick.paneId = ID_VIEW_PICK_PANE;
    layout.gridPanes.push_back(std::move(pick));
    AddToolPaneDock(layout);
    AddToolPathDock(layout);
    AddCoordWatchDock(layout);
    AddFilePaneDock(layout);
    // Three full passes keep the docks ordered by stage, not by group: groups A and B give A's
    // docks, B's docks, then both batch docks, then both late docks. OnCreate makes the panes in
    // the same stages.
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->AddDocks(layout);
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->AddBatchDocks(layout);
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->AddLateDocks(layout);
    layout.dockPlaces = [] { return DefaultDockPlaces(); };
    // Both revisions are passed as callbacks, so the peer reads the current number at each call
    // and not the one from creation.
    layout.dockPlacesRevision = [this] { return m_nDockPlacesRevision; };
    layout.autoHideRevision = [this] { return m_nAutoHideRevision; };
    m_pPeer = AfxGetBackend().CreateFramePeer(*this, layout);
    if (m_pPeer)
        AddView();
}

void CMainFrame::DestroyWindowPeer()
{
    // The views were created on the peer, so they go before it.
    m_views.clear();
    m_pPeer.reset();
}

// ---- the views ------------------------------------------------------------------------

bool CMainFrame::AddView()
{
    // Callers that add views in a loop rely on this false to stop.
    if (!m_pPeer || m_views.size() >= kMaxViews)
        return false;
    auto view = std::make_unique<CTxshellView>();
    std::string error;
    // On failure the new view is destroyed here, and the list and the active number stay as they
    // were.
    if (!view->Create(*this, *m_pPeer, &error)) {
        std::fprintf(stderr, "txshell: no 3D view: %s\n", error.c_str());
        return false;
    }
    // kept in the order of the engine's view numbers
    const auto at = std::find_if(m_views.begin(), m_views.end(),
                                 [&](const auto& other) { return other->m_lViewNo > view->m_lViewNo; });
    // The number must be read before the move below, which leaves the local pointer empty.
    m_lActiveViewNo = view->m_lViewNo; // a new view is the engine's active one
    // With views 0, 1 and 3 in the list, a new view 2 goes in before 3; the highest number goes to
    // the end.
    m_views.insert(at, std::move(view));
    return true;
}

// The layout of each count: 1 view 33098, 2 views 33099, 3 views 33101, 4 views 33103,
// 5 views 33104, 6 views 33105.
UINT txStandardViewLayout(size_t views)
{
    // Indexed by the number of views, giving the offset from the first layout id: 4 views take
    // offset 5. No view at all takes the layout of one.
    constexpr UINT kStandardLayout[] = {0, 0, 1, 3, 5, 6, 7};
    return ID_VIEW_LAYOUT_FIRST + kStandardLayout[std::min(views, kMaxViews)];
}

namespace {

size_t layoutViewCount(UINT id)
{
    // The other direction: offset to number of views. Offsets 1 and 2 both hold two views, so
    // several layouts share a count. The index is not checked, so the id must be one of the nine
    // from ID_VIEW_LAYOUT_FIRST on.
    constexpr size_t kLayoutViews[] = {1, 2, 2, 3, 3, 4, 5, 6, 6};
    return kLayoutViews[id - ID_VIEW_LAYOUT_FIRST];
}

} // namespace

// Brings the number of views to what the layout holds, then has the peer place them.
// RestoreViewCount uses it too, with the standard layout of a count.
void CMainFrame::OnArrangeViews(UINT id)
{
    const int layout = static_cast<int>(id - ID_VIEW_LAYOUT_FIRST);
    const size_t wanted = layoutViewCount(id);
    while (m_views.size() > wanted && m_views.size() > 1)
        m_views.pop_back(); // the highest view number first; the first view stays
    // AddView returning false ends the loop, and the views that do exist are arranged.
    while (m_views.size() < wanted && AddView()) {
    }
    if (!m_pPeer)
        return;
    std::vector<TxViewPeer*> places; // in the order of the view numbers
    for (const auto& view : m_views)
        if (view->Peer())
            places.push_back(view->Peer());
    m_pPeer->ArrangeViews(layout, places);
}

LRESULT CMainFrame::OnCloseView(WPARAM number, LPARAM)
{
    std::erase_if(m_views, [number](const auto& view) { return view->m_lViewNo == static_cast<long>(number); });
    // Closing the last view leaves nothing to activate. A number that matches no view removes
    // none, yet the first view is still activated.
    if (!m_views.empty())
        MDIActivate(m_views.front().get());
    return 0;
}

// The pointers are borrowed: m_views keeps ownership, and closing a view makes its pointer
// invalid.
std::vector<CWnd*> CMainFrame::GetMDIChildren() const
{
    std::vector<CWnd*> children;
    for (const auto& view : m_views)
        children.push_back(view.get());
    return children;
}

// Null when no view has the active number, for instance after the last one was closed; OnCmdMsg
// then falls back on another view.
CWnd* CMainFrame::MDIGetActive() const
{
    for (const auto& view : m_views)
        if (view->m_lViewNo == m_lActiveViewNo)
            return view.get();
    return nullptr;
}

void CMainFrame::MDIActivate(CWnd* child)
{
    for (const auto& view : m_views) {
        if (view.get() != child)
            continue;
        guiSetActiveTxView(view->m_lViewNo);
        m_lActiveViewNo = view->m_lViewNo;
        if (view->Peer())
            view->Peer()->Activate();
        // the work combo shows the work this view shows
        const long shown = guiGetShowWorkID(view->m_lViewNo);
        // Works 0 to 3 have an entry each, so 2 gives ID_WORK_SHOW_FIRST + 2; any other answer,
        // such as -1 or 4, selects the entry for all.
        m_nMenuButtonChoice = shown >= 0 && shown <= 3 ? ID_WORK_SHOW_FIRST + static_cast<UINT>(shown) : ID_WORK_SHOW_ALL;
        SelectComboData(ID_WORK_COMBO, m_nMenuButtonChoice);
    }
    FollowActiveViewInToolPathPane();
}

void CMainFrame::ResetViewsDefaultPlane()
{
    // A negative answer from the engine becomes plane 0.
    for (const auto& view : m_views)
        view->SetPlane(std::max(0L, guiGetDefaultPlaneTxView(view->m_lViewNo)));
}

void CMainFrame::SaveViewPlacements()
{
    if (!m_pPeer)
        return; // no window: the last session's places stand
    std::vector<TxViewPlacementRecord> records;
    for (const auto& view : m_views) {
        // The place starts out empty and stays so for a view without a peer. The record is still
        // written, since restoring goes by position.
        TxViewPlacementRecord record{{}, view->m_lPlane, view->m_lDispFlags};
        if (view->Peer())
            view->Peer()->GetPlace(&record.place);
        records.push_back(record);
    }
    TxSaveViewPlacements(TxLayoutStore(), BarStateProfile(), records);
}

void CMainFrame::RestoreViewPlacements()
{
    if (!m_pPeer)
        return;
    const std::vector<TxViewPlacementRecord> records = TxLoadViewPlacements(TxLayoutStore(), BarStateProfile());
    // Only adds views; those beyond the number of records are kept.
    while (m_views.size() < records.size() && AddView()) {
    }
    // Record i goes to the i-th view, whatever its number. If only two of three saved views could
    // be made, the third record is ignored.
    for (size_t i = 0; i < records.size() && i < m_views.size(); ++i) {
        CTxshellView& view = *m_views[i];
        if (view.Peer())
            view.Peer()->SetPlace(records[i].place);
        view.SetPlane(records[i].plane);
        view.SetDisplayFlags(records[i].dispFlags);
    }
}

void CMainFrame::LayoutChoiceFollowsViewCount()
{
    UINT& layout = LayoutChoice();
    // A layout that already fits the count stays, so a choice at offset 2 survives with two views.
    // With three views it changes to the standard one at offset 3.
    if (m_views.empty() || layoutViewCount(layout) == m_views.size())
        return;
    layout = txStandardViewLayout(m_views.size());
    SetMenuButtonChoice(ID_VIEW_LAYOUT_BUTTON, layout);
}

void CMainFrame::RestoreViewCount(bool keepLayout)
{
    constexpr long kLastPosturePlane = 114; // + main view number: the project's posture
    const long count = guiGetLastViewCnt();
    if (count <= 0) {
        if (!keepLayout)
            ResetViewsDefaultPlane();
        return;
    }
    // ShowAfterStartup passes keepLayout as true after it has restored the placements; arranging
    // here would overwrite them.
    if (!keepLayout)
        OnArrangeViews(txStandardViewLayout(static_cast<size_t>(count)));
    LayoutChoiceFollowsViewCount();
    for (const auto& view : m_views) {
        // View 2 gets plane 2 + 114 = 116. The plane kept in the view is then read from the
        // engine, not taken from this sum.
        guiSetPlaneTxView(view->m_lViewNo, view->m_lViewNo + kLastPosturePlane);
        view->m_lPlane = std::max(0L, guiGetDefaultPlaneTxView(view->m_lViewNo));
        guiDrawTxView(view->m_lViewNo);
    }
}

void CMainFrame::RedrawViews()
{
    // A view with a negative number is not passed to the engine.
    for (const auto& view : m_views)
        if (view->m_lViewNo >= 0)
            guiDrawTxView(view->m_lViewNo);
}
