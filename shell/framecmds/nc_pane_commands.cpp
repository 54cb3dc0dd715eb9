// The NC program panes in the main window: the pane manager and the program-number pane,
// what they ask of the frame, and the messages their dialogs send it.
#include "framecmds/nc_pane_commands.h"

#include <climits>

#include "settings/env_file.h"
#include "app/main_frame.h"
#include "filedlg/tx_file_dialog.h"
#include "app/txshell_app.h"
#include "gui_files.h"
#include "modal_host.h"
#include "string_table.h"
#include "nc_data.h"
#include "ncpanes/nc_code_list.h"
#include "ncpanes/nc_find_dlg.h"
#include "ncpanes/nc_pgno_wnd.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_stat_wnd.h"
#include "ncpanes/nc_strings.h"

namespace {

constexpr int kKindNcProgram = 5;
constexpr UINT kPgnoPaneId = 33131;

} // namespace

CNcPaneCommands::CNcPaneCommands(TxFrameCore& core) : TxFrameCommandGroup(core) {}

// Defaulted here, where the included headers complete the pane types that the unique_ptr members
// have to delete.
CNcPaneCommands::~CNcPaneCommands() = default;

// The panes are created with a pointer to this object as their host. This and the next getters
// read the application's state anew at each call.
uint32_t CNcPaneCommands::BusyFlags() const { return App().UiBusyFlags; }

uint32_t CNcPaneCommands::ViewFlags() const { return App().UiViewFlags; }

uint32_t CNcPaneCommands::ModeFlags() const { return App().m_dwBatchMode; }

HWND CNcPaneCommands::MainWindow() const { return m_core.FrameWindow().GetSafeHwnd(); }

void CNcPaneCommands::ShowErrorList() { App().ShowErrorList(); }

// Offers a command to the program panes first. False means that they did not take it or that there
// is no pane manager.
BOOL CNcPaneCommands::TakeBeforeViews(UINT id, int code, void* extra, bool probeOnly)
{
    return m_pPanes && m_pPanes->OnCmdMsg(id, code, extra, probeOnly);
}

// Rebuilds the program-number tree before the command groups are told, so a group that looks at
// the tree finds the new programs.
void CNcPaneCommands::ProgramsChanged(int channel)
{
    if (m_pPgnoPane && m_pPgnoPane->IsCreated())
        m_pPgnoPane->Tree().RebuildTree(channel);
    for (const std::unique_ptr<CFrameCommandGroup>& group : m_core.CommandGroups())
        group->NcProgramsOpened(channel);
}

// Only the channel counts for the frame; the second argument is ignored.
void CNcPaneCommands::SetCurrentProgram(int channel, int) { m_core.SetCurrentChannel(channel); }

void CNcPaneCommands::OpenEditorSettings()
{
    constexpr UINT kEditorSettingsPage = 631;
    // The message is posted, so the page opens only after the caller, which may be a pane's own
    // handler, has returned.
    if (!(App().UiBusyFlags & kBusyOneBlock))
        m_core.FrameWindow().PostMessage(WM_OPEN_SETTINGS_PAGE, kEditorSettingsPage, 0);
}

// An empty string means that the user cancelled.
std::wstring CNcPaneCommands::AskSavePath(int channel)
{
    CTxFileDialog dialog(FALSE, &m_core.FrameWindow(), kKindNcProgram, channel, FALSE, -1);
    dialog.LoadInitialFolder();
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::wstring();
}

// Creates the pane manager with the pane of the first channel, then the program-number pane. Other
// channels get a pane when first shown, in OnShowNcPane. If a creation fails its pointer is reset,
// so the other methods test for null to learn whether a pane exists.
void CNcPaneCommands::CreatePanes()
{
    m_pPanes = std::make_unique<CNcStatManager>(this);
    if (!m_pPanes->CreateChannelPane(ID_NC_PANE_FIRST))
        m_pPanes.reset();
    else
        m_pPanes->SetFindDialogPlace(App().m_ptFindDlg[0], App().m_ptFindDlg[1]);
    m_pPgnoPane = std::make_unique<CNcPgnoWnd>();
    std::wstring title;
    AfxLoadString(IDS_NC_PGNO_PANE_TITLE, title);
    if (!m_pPgnoPane->Create(title.c_str(), &m_core.FrameWindow(), kPgnoPaneId, this))
        m_pPgnoPane.reset();
}

// Describes one channel's pane to the window as a set of callbacks. The channel must already have
// a pane. The callbacks keep plain pointers to the pane and its manager, so both must live as long
// as the window can call them.
TxDockTabs CNcPaneCommands::PaneDock(int channel)
{
    CNcStatWnd* pane = m_pPanes->GetPane(channel);
    CNcStatManager* panes = m_pPanes.get();
    TxDockTabs tabs;
    tabs.title = pane->GetWindowText();
    tabs.count = [pane] { return pane->GetTabCount(); };
    tabs.label = [pane](int i) { return pane->Tabs().GetLabel(i); };
    // The return type is written out so that the lambda yields the base class pointer rather than
    // the type of GetView.
    tabs.page = [pane](int i) -> CView* { return pane->GetView(i); };
    tabs.current = [pane] { return pane->Tabs().GetCurrent(); };
    tabs.select = [pane](int i) { pane->SelectTab(i); };
    tabs.rows = [pane] { return pane->StatusRows(); };
    tabs.rowsRevision = [pane] { return pane->StatusRevision(); };
    tabs.shown = [pane] { return pane->IsVisible() != FALSE; };
    tabs.raised = [panes, channel] { return panes->ShowCount(channel); };
    tabs.closed = [pane] { pane->ShowPane(FALSE); };
    tabs.paneId = ID_NC_PANE_FIRST + static_cast<UINT>(channel);
    tabs.rowClicked = [pane](int row, int column) { pane->StatusList().Click(row, column); };
    tabs.rowMenu = [pane](int row) { pane->StatusList().RightClick(row, 0); };
    tabs.filesDropped = [this, channel](const std::vector<std::wstring>& paths) { OpenDroppedFiles(channel, paths); };
    return tabs;
}

void CNcPaneCommands::OpenDroppedFiles(int channel, const std::vector<std::wstring>& paths)
{
    // the drop replaces the channel's programs: never under a running job, and their edits
    // are saved or let go first
    CNcStatWnd* pane = m_pPanes ? m_pPanes->GetPane(channel) : nullptr;
    // The order matters: the question about unsaved edits comes last, so the user is not asked
    // about a drop that would be refused anyway.
    if (!pane || paths.empty() || m_core.DocumentCommandsBusy() || m_core.QuerySaveNc(channel) == IDCANCEL)
        return;
    pane->OpenFiles(0, paths);
}

void CNcPaneCommands::AddDocks(TxFrameLayout& layout)
{
    for (int channel = 0; m_pPanes && channel < kNcChannels; ++channel)
        if (m_pPanes->GetPane(channel))
            layout.tabPanes.push_back(PaneDock(channel));
    if (CNcPgnoWnd* pane = m_pPgnoPane.get()) {
        // The three empty places are the row callbacks that the message pane fills in. This pane
        // works by text line instead, through the two callbacks set below.
        TxDockText numbers{pane->GetWindowText(), [this] { return ProgramNumberText(); }, {}, {}, {},
                           [pane] { return pane->IsVisible() != FALSE; }, [pane] { pane->ShowPane(FALSE); },
                           ID_VIEW_PROGRAM_NUMBER_PANE};
        // the text's lines are the tree's items in order
        numbers.linePicked = [pane](int line) { pane->Tree().OnItemDoubleClick(pane->Tree().ItemAtLine(line)); };
        numbers.lineMenu = [pane](int line) { pane->OnItemContextMenu(pane->Tree().ItemAtLine(line)); };
        layout.dockPanes.push_back(std::move(numbers));
    }
}

void CNcPaneCommands::DockPane(int channel)
{
    // panes made before the window exists come with its layout
    if (TxFramePeer* peer = m_core.Peer(); peer && m_pPanes)
        peer->AddTabsPane(PaneDock(channel));
}

// Returns null both for an id that belongs to neither kind of pane and for a pane that has not
// been created.
CTxDockablePane* CNcPaneCommands::PaneOfCommand(UINT id) const
{
    if (id >= ID_NC_PANE_FIRST && id <= ID_NC_PANE_LAST)
        return m_pPanes ? m_pPanes->GetPane(CNcStatManager::ChannelOf(id)) : nullptr;
    return id == ID_VIEW_PROGRAM_NUMBER_PANE ? m_pPgnoPane.get() : nullptr;
}

// The result tells whether the id belongs to these panes, not whether one appeared: it is also
// true when the user cancels the creation of a channel's pane.
bool CNcPaneCommands::ShowPaneOfCommand(UINT id)
{
    if (id >= ID_NC_PANE_FIRST && id <= ID_NC_PANE_LAST)
        OnShowNcPane(id);
    else if (id == ID_VIEW_PROGRAM_NUMBER_PANE)
        OnShowProgramNumbers();
    else
        return false;
    return true;
}

// Writes the tree as text, one line per item with each root followed by its children. ItemAtLine
// relies on this order, so a line added or left out here would make clicks reach the wrong item.
std::wstring CNcPaneCommands::ProgramNumberText()
{
    std::wstring text;
    CNcPgnoTreeCtrl& tree = m_pPgnoPane->Tree();
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) {
        text += tree.GetItemText(root) + L"\n";
        for (HTREEITEM item = tree.GetChildItem(root); item; item = tree.GetNextSiblingItem(item)) {
            int image = 0, selected = 0;
            tree.GetItemImage(item, image, selected);
            // Both prefixes are four characters wide, so the names line up whether or not the
            // start mark is shown.
            text += (image == CNcPgnoTreeCtrl::kImageStart ? L"  > " : L"    ") + tree.GetItemText(item) + L"\n";
        }
    }
    return text;
}

void CNcPaneCommands::OnShowNcPane(UINT id)
{
    const int channel = CNcStatManager::ChannelOf(id);
    // The pane is created only if the channel has none yet, and nothing is shown if that fails or
    // is cancelled.
    if (m_pPanes && (m_pPanes->GetPane(channel) || CreateChannelPane(channel)))
        m_pPanes->ShowPane(id);
}

// Adds a pane for a channel while keeping the program that runs. It finds that program, has its
// edits saved or dropped, notes its file, creates and docks the pane, and then loads the file
// again at its old index.
bool CNcPaneCommands::CreateChannelPane(int channel)
{
    CNcDataManager& store = CNcDataManager::GetInstance();
    int runChannel = -1, runFile = -1;
    // Both loops also test runChannel, so the search stops at the first run program found. If
    // there is none, runChannel stays -1 and the saving and reloading are skipped.
    for (int ch = 0; ch < kNcChannels && runChannel < 0; ++ch)
        for (int file = 0; file < store.GetFileCount(ch, 1) && runChannel < 0; ++file)
            if (const CNcData* data = store.GetNcData(ch, file); data && data->IsRunText())
                runChannel = ch, runFile = file;
    // the store makes the new pane's empty program the one it runs: the program that ran is
    // read again from its file afterwards, so its changes are saved first or let go
    if (runChannel >= 0 && m_core.QuerySaveNc(runChannel) == IDCANCEL)
        return false;
    std::wstring path;
    // The name is fetched before the pane is created, because the creation changes which program
    // the store runs.
    if (runChannel >= 0)
        store.GetFileName(runChannel, runFile, path);
    const UINT showCommand = ID_NC_PANE_FIRST + static_cast<UINT>(channel);
    if (!m_pPanes->CreateChannelPane(showCommand))
        return false;
    m_pPanes->DockPane(showCommand);
    // A run program without a file name cannot be read again, so it is skipped.
    if (CNcStatWnd* pane = runChannel >= 0 && !path.empty() ? m_pPanes->GetPane(runChannel) : nullptr)
        pane->LoadFile(runFile, path.c_str(), 0);
    return true;
}

LRESULT CNcPaneCommands::OnNcShowSourceLine(WPARAM wParam, LPARAM lParam)
{
    if (!m_pPanes)
        return 0;
    // The cast makes the unsigned parameter signed, so a sender's -1 counts as below zero and
    // clears the highlight, as 0 does. For a positive value, lParam carries the line.
    if (static_cast<long>(wParam) > 0)
        m_pPanes->ShowSourceLine(static_cast<int>(lParam));
    else
        m_pPanes->ClearFindHighlight();
    return 0;
}

LRESULT CNcPaneCommands::OnNcExecLineToCaret(WPARAM, LPARAM lParam)
{
    if (CNcStatWnd* pane = m_pPanes ? m_pPanes->GetPane(static_cast<int>(lParam)) : nullptr)
        pane->ShowExecLine();
    return 0;
}

LRESULT CNcPaneCommands::OnNcFindDialogGone(WPARAM wParam, LPARAM)
{
    if (!m_pPanes)
        return 0;
    // wParam packs two 16-bit numbers: 0x00C80064 gives 200 and 100. The place to keep is then
    // read back from the manager.
    m_pPanes->OnFindDialogGone(static_cast<int>(wParam >> 16), static_cast<int>(wParam & 0xFFFF));
    KeepFindDialogPlace(m_pPanes->FindDialogLeft(), m_pPanes->FindDialogTop());
    return 0;
}

// The place is kept twice: in the application, from which CreatePanes takes it, and in the
// settings file.
void CNcPaneCommands::KeepFindDialogPlace(int left, int top)
{
    CTxshellApp& app = App();
    app.m_ptFindDlg[0] = left;
    app.m_ptFindDlg[1] = top;
    CEnvFile().SaveGroup([left, top](CEnvGroupWriter& writer) { CEnvFile::PutFindDialogPlace(writer, left, top); });
}

LRESULT CNcPaneCommands::OnNcFind(WPARAM, LPARAM lParam)
{
    CNcFindReplace* dialog = m_pPanes ? m_pPanes->OpenFindDialog() : nullptr;
    // The dialog is opened in either case; only an lParam of 1 also starts a search with its
    // current text.
    if (dialog && lParam == 1)
        m_pPanes->FindFromDialog(dialog->GetSearchText(), dialog->GetSearchFlags());
    return 0;
}

// Returns what the marking returns, or 0 when there is no dialog.
LRESULT CNcPaneCommands::OnNcMarkFound(WPARAM, LPARAM)
{
    CNcFindReplace* dialog = m_pPanes ? m_pPanes->OpenFindDialog() : nullptr;
    return dialog ? m_pPanes->MarkFoundFromDialog(dialog->GetSearchText(), dialog->GetSearchFlags()) : 0;
}

void CNcPaneCommands::OpenCodeList()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // one list at a time, open beside the program until closed
    if (m_pCodeList && !m_pCodeList->IsEnded()) {
        AfxGetBackend().RaiseModeless(*m_pCodeList);
        return;
    }
    // A list that the user has ended is still held here. The back-end has to let go of it before
    // the assignment below destroys the object.
    if (m_pCodeList)
        AfxGetBackend().CloseModeless(*m_pCodeList);
    // The buffer starts zeroed, so it reads as an empty path if nothing is written to it.
    wchar_t machine[kGuiPathChars] = {};
    guiGetMchPathName(machine);
    m_pCodeList = std::make_unique<CNcCodeList>(machine);
    AfxGetBackend().ShowModeless(*m_pCodeList);
}

// A list that has ended counts as none, even though its object still exists.
CNcCodeList* CNcPaneCommands::CodeList() const
{
    return m_pCodeList && !m_pCodeList->IsEnded() ? m_pCodeList.get() : nullptr;
}

// Takes the list off the back-end, whether or not it has ended. The object itself stays until this
// group is destroyed.
void CNcPaneCommands::FrameClosing()
{
    if (m_pCodeList)
        AfxGetBackend().CloseModeless(*m_pCodeList);
}

void CNcPaneCommands::OnShowProgramNumbers()
{
    if (m_pPgnoPane && m_pPgnoPane->IsCreated()) {
        // The tree is rebuilt before the pane appears, so it does not show old contents first.
        m_pPgnoPane->Tree().RebuildTree(-1);
        m_pPgnoPane->ShowPane(TRUE);
    }
}

std::span<const TxMsgMapEntry> CNcPaneCommands::Commands()
{
    using F = CNcPaneCommands;
    // Static, because the caller receives only a span over the table.
    static constexpr TxMsgMapEntry kCommands[] = {
        msgmap::OnCommand<&F::OnShowProgramNumbers>(ID_SHOW_PROGRAM_NUMBERS),
        msgmap::OnMessage<&F::OnNcShowSourceLine>(WM_NC_SHOW_SOURCE_LINE),
        msgmap::OnMessage<&F::OnNcExecLineToCaret>(WM_NC_EXEC_LINE_TO_CARET),
        msgmap::OnMessage<&F::OnNcFindDialogGone>(WM_NC_FIND_DIALOG_GONE),
        msgmap::OnMessage<&F::OnNcFind>(WM_NC_FIND),
        msgmap::OnMessage<&F::OnNcMarkFound>(WM_NC_MARK_FOUND),
    };
    return kCommands;
}
