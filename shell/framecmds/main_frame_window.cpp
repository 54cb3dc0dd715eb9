// The main frame's window on a GUI back-end: its menus and toolbars, the status panes and
// the message pane as a dock, the 3D view in its child frame; and the file commands.
#include "app/main_frame.h"
#include "analysiscmds/analysis_commands.h"
#include "mdbg/mdbg_panes.h"
#include "capture/screen_shot.h"
#include "recorder/work_recorder_wnd.h"
#include "panes/batch_wnd.h"
#include "ncpanes/nc_stat_manager.h"
#include "panes/file_view.h"
#include "panes/tool_path_wnd.h"

#include <algorithm>

#include "app/app_strings.h"
#include "foundation/last_state.h"
#include "foundation/busy_flags.h"
#include "settings/env_file.h"
#include "foundation/shortcut_keys.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "app/txshell_view.h"
#include "foundation/view_placements.h"
#include "gui_messages.h"
#include "gui_pick.h"
#include "gui_pick_reference.h"
#include "gui_view.h"
#include "modal_host.h"
#include "windows_manager.h"
#include "plat_text.h"
#include "tx_file_path.h"
#include "tx_format.h"
#include "analysisdlg/hole_report_dlg.h"
#include "viewtools/solid_disp_dlg.h"
#include "dxfdlg/dxf_adjust_dlg.h"
#include "dxfdlg/dxf_display_dlg.h"
#include "setupcmds/dxf_commands.h"

namespace {

// The filter slots of the two project formats; the first field of a slot's text is its
// file extension.
constexpr int kOldProjectSlot = 1;
constexpr int kProjectSlot = 28;
constexpr int kSaveOldFormat = 1;
constexpr int kSaveCurrentFormat = 2;

// Takes field 0 of the slot's string, which is split at line breaks; the remaining fields are not
// used here.
std::wstring slotExtension(int slot)
{
    std::wstring extension;
    ExtractSubString(&extension, TxshellString(TxFilterStringId(slot)).c_str(), 0, L'\n');
    return extension;
}

} // namespace

// Copies the fixed menu table into m_frameCommands and replaces the shortcut texts there. The
// returned span and the text pointers inside it refer to members of the frame, so they hold only
// until the next call rebuilds both.
std::span<const TxMenuCommand> CMainFrame::FrameCommandsWithShortcuts()
{
    // the run commands take the user's shortcut keys from the settings file
    CEnvFile settings;
    settings.LoadShortcutKeys();
    const std::vector<TxAccelEntry> entries = settings.ShortcutAccelerators();
    const TxShortcutCommandMap commands = MakeShortcutCommandMap();
    m_shortcutTexts.clear();
    // The commands keep bare c_str() pointers into these strings. Room is reserved before the
    // first is stored, because a vector that regrows moves its strings and leaves the earlier
    // pointers dangling.
    m_shortcutTexts.reserve(entries.size());
    const std::span<const TxMenuCommand> menus = FrameMenuCommands();
    m_frameCommands.assign(menus.begin(), menus.end());
    for (TxMenuCommand& command : m_frameCommands) {
        // A command outside the shortcut map keeps the text from the fixed table. One inside the
        // map loses that text first, so it shows no key at all when the settings give it none.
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

// Builds one line of text per shown message and caches the result, because the dock asks for it
// through a callback that may run often.
std::wstring CMainFrame::MessagePaneText()
{
    // the messages of the kinds the pane's category buttons show
    const int total = m_wndMessage.GetTotalCount(), shown = m_wndMessage.GetShownCount();
    // Both counts are compared: switching a category button can change the shown count while the
    // total stays the same. With 10 messages in total and 10 shown, hiding 3 gives 10 and 7, and
    // the text is built again.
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
    if (m_pPeer)
        m_pPeer->Refresh();
}

// Describes the whole window in one layout object, lets the back-end build the window from it,
// then adds the first 3D view. Most entries are callbacks that capture the frame and read its
// panes when called, so the frame has to outlive the peer. The panes named here must be members
// that stay in place.
void CMainFrame::CreateWindowPeer()
{
    TxFrameLayout layout;
    layout.commands = FrameCommandsWithShortcuts();
    layout.sliders = {&m_animSlider};
    layout.statusBar = &m_wndStatusBar;
    // Toolbars that have no window yet are left out of the layout.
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
    // The pick pane may not be created yet when the layout is made, so this callback and the
    // closing one check for it at each call.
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
    AddNcPaneDocks(layout);
    AddToolPaneDock(layout);
    AddToolPathDock(layout);
    AddCoordWatchDock(layout);
    AddFilePaneDock(layout);
    // Each command group is asked twice, once before the batch dock and once after it, so a group
    // chooses its place in the layout by the method in which it adds a dock.
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->AddDocks(layout);
    AddBatchDock(layout);
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->AddLateDocks(layout);
    layout.dockPlaces = [] { return DefaultDockPlaces(); };
    // These two callbacks return the counter as it stands at the time of the call, not the value
    // it has now.
    layout.dockPlacesRevision = [this] { return m_nDockPlacesRevision; };
    layout.autoHideRevision = [this] { return m_nAutoHideRevision; };
    // A back-end may give no peer. The frame then runs without a window, and the methods below
    // that need one test m_pPeer.
    m_pPeer = AfxGetBackend().CreateFramePeer(*this, layout);
    if (m_pPeer)
        AddView();
}

// Creates one more view in the peer and files it by its engine number. It returns false without a
// peer, at the limit of kMaxViews or when creation fails; callers use that result to end their
// loops.
bool CMainFrame::AddView()
{
    if (!m_pPeer || m_views.size() >= kMaxViews)
        return false;
    auto view = std::make_unique<CTxshellView>();
    std::string error;
    // The number in the title is the count of open views plus one, not the engine's number: with
    // two views open the new one is titled "View: 3".
    const std::wstring title = L"View: " + std::to_wstring(m_views.size() + 1);
    if (!view->Create(*this, *m_pPeer, title.c_str(), &error)) {
        std::fprintf(stderr, "txshell: no 3D view: %s\n", error.c_str());
        return false;
    }
    // kept in the order of the engine's view numbers
    const auto at = std::find_if(m_views.begin(), m_views.end(),
                                 [&](const auto& other) { return other->m_lViewNo > view->m_lViewNo; });
    // The number has to be read before the next line moves the pointer away, which leaves view
    // empty.
    m_lActiveViewNo = view->m_lViewNo; // a new view is the engine's active one
    m_views.insert(at, std::move(view));
    return true;
}

void CMainFrame::OnFileNewView() { AddView(); }

namespace {

// The layout of each count: 1 view 33098, 2 views 33099, 3 views 33101, 4 views 33103,
// 5 views 33104, 6 views 33105.
UINT StandardLayoutOf(size_t views)
{
    // The index is the number of views, and entry 0 only fills the place for none. The clamp keeps
    // a larger count, such as one stored with a project, at the entry for kMaxViews; the table
    // must therefore grow if kMaxViews goes above 6.
    constexpr UINT kStandardLayout[] = {0, 0, 1, 3, 5, 6, 7};
    return ID_VIEW_LAYOUT_FIRST + kStandardLayout[std::min(views, kMaxViews)];
}

} // namespace

void CMainFrame::OnTileViews()
{
    if (m_views.empty() || m_views.size() > kMaxViews)
        return;
    OnArrangeViews(StandardLayoutOf(m_views.size()));
}

void CMainFrame::OnUpdateFileNewView(CCmdUI* cmdUI) { cmdUI->Enable(m_pPeer && m_views.size() < kMaxViews); }

// Brings the number of views to what the layout needs, then lets the peer place them. The id must
// be one of the nine layout ids, as its offset is used directly as an index.
void CMainFrame::OnArrangeViews(UINT id)
{
    // Views needed by each layout offset. For example, offset 5 needs 4 views: with 2 open, two
    // are added; with 6 open, the last two are removed.
    constexpr size_t kLayoutViews[] = {1, 2, 2, 3, 3, 4, 5, 6, 6};
    const int layout = static_cast<int>(id - ID_VIEW_LAYOUT_FIRST);
    const size_t wanted = kLayoutViews[layout];
    while (m_views.size() > wanted && m_views.size() > 1)
        m_views.pop_back(); // the highest view number first; the first view stays
    // AddView returning false ends the loop, so the layout is then applied to the views that
    // exist.
    while (m_views.size() < wanted && AddView()) {
    }
    if (m_pPeer)
        m_pPeer->ArrangeViews(layout);
}

// Destroys the view with the given engine number and makes the first remaining one active, which
// is the one with the lowest number because m_views is kept sorted. An unknown number removes
// nothing.
LRESULT CMainFrame::OnCloseView(WPARAM number, LPARAM)
{
    std::erase_if(m_views, [number](const auto& view) { return view->m_lViewNo == static_cast<long>(number); });
    if (!m_views.empty())
        MDIActivate(m_views.front().get());
    return 0;
}

std::vector<CWnd*> CMainFrame::GetMDIChildren() const
{
    std::vector<CWnd*> children;
    for (const auto& view : m_views)
        children.push_back(view.get());
    return children;
}

// Looks the view up by the active number, so the result is null when no open view carries that
// number.
CWnd* CMainFrame::MDIGetActive() const
{
    for (const auto& view : m_views)
        if (view->m_lViewNo == m_lActiveViewNo)
            return view.get();
    return nullptr;
}

// Makes a view active in the engine, in the frame and in its window, in that order, then brings
// the work combo in line. A child that is not one of the frame's views changes none of these,
// though the tool path pane is still told.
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
        // Works 0 to 3 have consecutive command ids, so work 2 gives ID_WORK_SHOW_FIRST + 2. Any
        // other value, negative ones included, selects the entry for all works.
        m_nMenuButtonChoice = shown >= 0 && shown <= 3 ? ID_WORK_SHOW_FIRST + static_cast<UINT>(shown) : ID_WORK_SHOW_ALL;
        SelectComboData(ID_WORK_COMBO, m_nMenuButtonChoice);
    }
    FollowActiveViewInToolPathPane();
}

void CMainFrame::OnWindowManager()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    CTxWindowsManagerDialog dialog(this, FALSE); // the frame asks for no help button
    dialog.DoModal();
}

void CMainFrame::OnUpdateWindowManager(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    // All three conditions must hold: no busy flag in the upper 16 bits, the top view flag clear
    // and no batch mode. Busy flags in the lower 16 bits do not disable the command.
    cmdUI->Enable((app.UiBusyFlags & 0xFFFF0000) == 0 && (app.UiViewFlags & 0x80000000) == 0 && !app.m_dwBatchMode);
}

// The views were created on the peer, so they are destroyed before it.
void CMainFrame::DestroyWindowPeer()
{
    m_views.clear();
    m_pPeer.reset();
}

void CMainFrame::OnShadeViews(UINT id)
{
    for (const auto& view : m_views)
        view->SetShade(id == ID_VIEWS_SHADE_ON);
}

void CMainFrame::OnUpdateShadeViews(CCmdUI* cmdUI) { cmdUI->Enable(!(App().UiViewFlags & 0x80000000)); }

// Gives each view the engine's default plane; a negative answer is taken as plane 0.
void CMainFrame::ResetViewsDefaultPlane()
{
    for (const auto& view : m_views)
        view->SetPlane(std::max(0L, guiGetDefaultPlaneTxView(view->m_lViewNo)));
}

// Writes one record per view in the order of m_views. RestoreViewPlacements matches records to
// views by index alone, so both have to use the same order.
void CMainFrame::SaveViewPlacements()
{
    if (!m_pPeer)
        return; // no window: the last session's places stand
    std::vector<TxViewPlacementRecord> records;
    for (const auto& view : m_views) {
        TxViewPlacementRecord record{{}, view->m_lPlane, view->m_lDispFlags};
        if (view->Peer())
            view->Peer()->GetPlace(&record.place);
        // A view without a window is still recorded, with an empty place, so that the records
        // after it keep their index.
        records.push_back(record);
    }
    TxSaveViewPlacements(TxLayoutStore(), BarStateProfile(), records);
}

void CMainFrame::RestoreViewPlacements()
{
    if (!m_pPeer)
        return;
    const std::vector<TxViewPlacementRecord> records = TxLoadViewPlacements(TxLayoutStore(), BarStateProfile());
    // Opens views until there is one for each record. Views beyond the number of records stay open
    // and unchanged.
    while (m_views.size() < records.size() && AddView()) {
    }
    // The second bound matters when AddView stopped early: there are then more records than views,
    // and the surplus records are ignored.
    for (size_t i = 0; i < records.size() && i < m_views.size(); ++i) {
        CTxshellView& view = *m_views[i];
        if (view.Peer())
            view.Peer()->SetPlace(records[i].place);
        view.SetPlane(records[i].plane);
        view.SetDisplayFlags(records[i].dispFlags);
    }
}

// Puts the views back as the engine last had them. With keepLayout the number and arrangement of
// the windows stay as they are and only the planes change. Without a stored count nothing is
// restored, and the planes go back to their defaults unless keepLayout is set.
void CMainFrame::RestoreViewCount(bool keepLayout)
{
    constexpr long kLastPosturePlane = 114; // + main view number: the project's posture
    const long count = guiGetLastViewCnt();
    if (count <= 0) {
        if (!keepLayout)
            ResetViewsDefaultPlane();
        return;
    }
    if (!keepLayout)
        OnArrangeViews(StandardLayoutOf(static_cast<size_t>(count)));
    for (const auto& view : m_views) {
        // The posture plane is numbered per view: view 2 gets 116, which is 114 + 2. The view's
        // own m_lPlane does not take this number but the engine's default plane, with a negative
        // answer again stored as 0.
        guiSetPlaneTxView(view->m_lViewNo, view->m_lViewNo + kLastPosturePlane);
        view->m_lPlane = std::max(0L, guiGetDefaultPlaneTxView(view->m_lViewNo));
        guiDrawTxView(view->m_lViewNo);
    }
}

void CMainFrame::RedrawViews()
{
    // A negative number means the engine has no view to draw.
    for (const auto& view : m_views)
        if (view->m_lViewNo >= 0)
            guiDrawTxView(view->m_lViewNo);
}

// ---- picking ----------------------------------------------------------------------------

namespace {

// A mask of bits 16 to 25. The point tool (bit 19) and the pick-list modes (bits 16 to 18) lie
// inside it, and the low 16 bits stay free for the pick attribute.
constexpr long kPickTools = 0x3FF0000;
constexpr long kPickPointTool = 0x80000;
constexpr long kPickListModes = 0x70000;

} // namespace

// Switches the engine, the command groups, the tool windows and the views to a new pick mode,
// where 0 ends picking. Handlers that toggle a tool or finish a pick go through here so that all
// of them agree on the mode.
void CMainFrame::SetPickMode(long mode, bool reset)
{
    if (mode & kPickTools) {
        // A pick that is still running is ended before the next one starts.
        if (m_lPickMode & kPickTools)
            guiTermPickTxView();
        // The mask clears the low bits, so adding the attribute works like combining flags: mode
        // 0x10000 with attribute 2 gives 0x10002.
        guiInitPickTxView((mode & kPickTools) + m_lPickAttr);
    } else {
        guiTermPickTxView();
    }
    // The bits that were set and no longer are. Going from 0x80000 to 0x10000 leaves 0x80000,
    // while setting the same mode again leaves nothing, so no tool is closed. It has to be worked
    // out before m_lPickMode is overwritten.
    const long leaving = m_lPickMode & ~mode;
    m_lPickMode = mode;
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->PickModeChanged(mode, leaving);
    // the two-point adjustment of a DXF layer ends with its pick mode
    if ((leaving & PICKMODE_DXF_ADJUST) && CommandGroup<CDxfCommands>()->DxfDisplay())
        CommandGroup<CDxfCommands>()->DxfDisplay()->EndPick();
    // another tool's pick closes the hole report, which picks holes while it is open
    if (CHoleReport* holes = (leaving & PICKMODE_HOLE) ? CommandGroup<CAnalysisCommands>()->HoleReportWindow() : nullptr) {
        holes->OnCancel();
        AfxGetBackend().CloseModeless(*holes);
    }
    SetViewsPickMode(mode + m_lPickAttr);
    RedrawViews();
    RefreshPickCount();
    // Callers pass reset when earlier picks should also disappear from the pick pane.
    if (reset && m_wndPick.IsCreated())
        m_wndPick.ResetPicks();
    if (mode == 0)
        m_lPickState = 0;
}

void CMainFrame::RefreshPickCount()
{
    int32_t count = 0;
    guiGetPickInfo(nullptr, &count);
    m_lPickCount = count;
}

void CMainFrame::OnPickPoint()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // The command is a switch: choosing it while the point tool is active ends picking.
    SetPickMode((m_lPickMode & kPickPointTool) ? 0 : kPickPointTool, true);
}

void CMainFrame::OnUpdatePickPoint(CCmdUI* cmdUI)
{
    const CTxshellApp& app = App();
    cmdUI->SetCheck((m_lPickMode & kPickPointTool) ? 1 : 0);
    // A value of at most 0xFFFF means that no busy flag in the upper 16 bits is set, the same test
    // as the mask in OnUpdateWindowManager.
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000));
}

namespace {

long pickAttrOf(UINT id) { return id == ID_PICK_ATTR_1 ? 1 : id == ID_PICK_ATTR_2 ? 2 : 0; }

} // namespace

// Changes the attribute without leaving the current mode. The engine gets the attribute alone,
// whereas the views get the sum of mode and attribute, as in SetPickMode.
void CMainFrame::OnPickAttr(UINT id)
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    m_lPickAttr = pickAttrOf(id);
    guiSetPickAttr(m_lPickAttr);
    SetViewsPickMode(m_lPickMode + m_lPickAttr);
}

// The attribute means something only to the pick-list modes, the point pick and measuring.
void CMainFrame::OnUpdatePickAttr(CCmdUI* cmdUI)
{
    constexpr long kAttributeTools = 0x1870000;
    const CTxshellApp& app = App();
    if (!(m_lPickMode & kAttributeTools)) {
        cmdUI->SetCheck(0);
        cmdUI->Enable(FALSE);
        return;
    }
    const long attr = pickAttrOf(cmdUI->m_nID);
    // Attribute 0 has no bit to test, so it is compared with zero. With m_lPickAttr at 2, the
    // entry for 2 is checked and those for 1 and 0 are not.
    cmdUI->SetCheck((attr == 0 ? m_lPickAttr == 0 : (m_lPickAttr & attr) != 0) ? 1 : 0);
    cmdUI->Enable(app.UiBusyFlags <= 0xFFFF && !(app.UiViewFlags & 0x80000000));
}

// Handles the outcome of a pick in a view: 0 is ignored, a negative result shows the error list,
// and a positive one is passed to the tools, the panes and the command groups.
LRESULT CMainFrame::OnViewPicked(WPARAM, LPARAM result)
{
    if (result == 0)
        return 0;
    if (result < 0) {
        App().ShowErrorList();
        return 0;
    }
    // The groups and the two tool windows are told before the mode can be reset below, as they are
    // chosen by the mode in which the pick was made.
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_commandGroups)
        group->PickTaken(m_lPickMode);
    if ((m_lPickMode & PICKMODE_HOLE) && CommandGroup<CAnalysisCommands>()->HoleReportWindow())
        CommandGroup<CAnalysisCommands>()->HoleReportWindow()->HolePicked();
    if ((m_lPickMode & PICKMODE_DXF_ADJUST) && CommandGroup<CDxfCommands>()->DxfDisplay() && CommandGroup<CDxfCommands>()->DxfDisplay()->Adjust())
        CommandGroup<CDxfCommands>()->DxfDisplay()->Adjust()->Picked();
    if (m_lPickMode & kPickPointTool)
        SetPickMode(0, true); // one point picked: picking ends
    // After a point pick the mode has already been set to 0, so this is false and the pick pane is
    // left alone.
    const bool pickPane = !(m_lPickMode & kPickPointTool) && (m_lPickMode & kPickListModes);
    RedrawViews();
    if (m_wndMessage.IsCreated())
        m_wndMessage.UpdateMessages();
    if (pickPane && result == 1 && m_wndPick.IsCreated()) {
        int32_t count = 0;
        guiGetPickInfo(nullptr, &count);
        const long kind = m_wndPick.AddPick();
        // The first pick starts the state afresh and later ones add their kind to it. Kinds 1 and
        // 4 picked in turn would give 1, then 5.
        m_lPickState = count <= 1 ? kind : (m_lPickState | kind);
        m_wndPick.ShowPane(TRUE);
    }
    ShowPickedSourceLine();
    RefreshPickCount();
    TellCommandGroups(&CFrameCommandGroup::PickShown);
    return 0;
}

// Asks about unsaved work, lets the user choose a project and starts loading it. Cancelling either
// question leaves the current project open.
void CMainFrame::OnFileOpenProject()
{
    CTxshellApp& app = App();
    if ((app.UiBusyFlags & kBusyOneBlock) || QuerySaveAll() == IDCANCEL)
        return;
    CTxFileDialog dialog(TRUE, this, 1, 0, FALSE, 1);
    dialog.SetInitialPath(app.m_strProjectFile.c_str());
    if (dialog.DoModal() != IDOK) {
        RedrawViews();
        return;
    }
    const std::wstring chosen = dialog.GetPathName();
    // The open project is saved only when a different file is chosen. Choosing the same file reads
    // it again, and saving first would overwrite what is about to be read.
    if (!(app.m_dwEnvFlags & kEnvNoProjectUpdate) && chosen != app.m_strProjectFile)
        SaveProjectBothFormats();
    StartLoadProject(kBusyReset, chosen, true);
}

// Saves the open project under its own name with the extension of each format, the old format only
// if the settings ask for it. Returns the path of the current format, or an empty string if no
// project is open.
std::wstring CMainFrame::SaveProjectBothFormats()
{
    CTxshellApp& app = App();
    const std::wstring& current = app.m_strProjectFile;
    if (current.empty())
        return {};
    if (app.m_dwEnvFlags & kEnvSaveOldProjectForm)
        app.SaveProject(txPathWithExtension(current, slotExtension(kOldProjectSlot), false), kSaveOldFormat);
    const std::wstring target = txPathWithExtension(current, slotExtension(kProjectSlot), false);
    app.SaveProject(target, kSaveCurrentFormat);
    return target;
}

void CMainFrame::OnFileSaveProjectAs()
{
    CTxshellApp& app = App();
    if ((app.UiBusyFlags & kBusyOneBlock) || QuerySaveAll() == IDCANCEL)
        return;
    const std::wstring currentExtension = slotExtension(kProjectSlot);
    CTxFileDialog dialog(FALSE, this, 1, 0, FALSE, -1);
    if (!app.m_strProjectFile.empty())
        dialog.SetInitialPath(txPathWithExtension(app.m_strProjectFile, currentExtension, false).c_str());
    if (dialog.DoModal() != IDOK)
        return;
    // The dialog counts filters from 1 and m_slots from 0, so filter 2 is m_slots[1]. The project
    // is saved in the current format only if that slot is kProjectSlot; any other choice, or an
    // index outside the list, means the old format.
    const int index = dialog.m_nFilterIndex - 1;
    const bool current = index >= 0 && index < static_cast<int>(dialog.m_slots.size()) &&
                         dialog.m_slots[static_cast<size_t>(index)] == kProjectSlot;
    const std::wstring extension = current ? currentExtension : slotExtension(kOldProjectSlot);
    const std::wstring path = txPathWithExtension(dialog.GetPathName(), extension, true);
    // A nonzero result is a failure, and the open project then stays as it is.
    if (app.SaveProject(path, current ? kSaveCurrentFormat : kSaveOldFormat) != 0)
        return;
    // the saved project becomes the open one; a project in the old form is only a copy
    if (current)
        StartLoadProject(kBusyReset, path, true);
}

// Shared by the commands that open or save files and by the tool setting ones; WindowCommands
// lists them. They are disabled during a job or while a high busy flag is set.
void CMainFrame::OnUpdateFileOpenProject(CCmdUI* cmdUI)
{
    cmdUI->Enable((App().UiBusyFlags & kBusyHighBits) == 0 && !m_pCurrentJob);
}

// Posting lets this command finish first, and the program then ends the same way as when the
// window is closed.
void CMainFrame::OnAppExit() { PostMessage(WM_CLOSE); }

std::span<const TxMsgMapEntry> CMainFrame::WindowCommands()
{
    using F = CMainFrame;
    // The table is static because the returned span only points to it. Ids listed here with an
    // update handler alone get just their enabled state from this table.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnMessage<&F::OnViewPicked>(UM_VIEW_PICKED),
        msgmap::OnMessage<&F::OnCloseView>(UM_CLOSE_VIEW),
        msgmap::OnCommand<&F::OnFileOpenProject>(ID_FILE_OPEN_PROJECT),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_PROJECT),
        msgmap::OnCommand<&F::OnFileSaveProjectAs>(ID_FILE_SAVE_PROJECT_AS),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_SAVE_PROJECT_AS),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_MACHINE),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_NC),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_NC_TAB),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_STOCK),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_TOOL_SETTING),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_TOOL_LIBRARY),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_TOOLS),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_SAVE_TOOLS),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_OPEN_INDEX_HEADS),
        msgmap::OnUpdate<&F::OnUpdateFileOpenProject>(ID_FILE_SAVE_INDEX_HEADS),
        msgmap::OnCommand<&F::OnAppExit>(ID_APP_EXIT),
        msgmap::OnCommand<&F::OnFileNewView>(ID_FILE_NEW),
        msgmap::OnUpdate<&F::OnUpdateFileNewView>(ID_FILE_NEW),
        msgmap::OnCommand<&F::OnWindowManager>(ID_WINDOW_MANAGER),
        msgmap::OnUpdate<&F::OnUpdateWindowManager>(ID_WINDOW_MANAGER),
        msgmap::OnCommand<&F::OnPickPoint>(ID_PICK_POINT),
        msgmap::OnCommandRange<&F::OnPickAttr>(ID_PICK_ATTR_1, ID_PICK_ATTR_0),
        msgmap::OnUpdateRange<&F::OnUpdatePickAttr>(ID_PICK_ATTR_1, ID_PICK_ATTR_0),
        msgmap::OnCommand<&F::OnTileViews>(ID_WINDOW_TILE_VERT),
        msgmap::OnUpdate<&F::OnUpdatePickPoint>(ID_PICK_POINT),
        msgmap::OnCommandRange<&F::OnShadeViews>(ID_VIEWS_SHADE_ON, ID_VIEWS_SHADE_OFF),
        msgmap::OnUpdateRange<&F::OnUpdateShadeViews>(ID_VIEWS_SHADE_ON, ID_VIEWS_SHADE_OFF),
    };
    return kCommands;
}
