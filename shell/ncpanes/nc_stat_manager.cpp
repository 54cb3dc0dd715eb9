// The NC panes of the five channels, each made when first shown, and the one find dialog
// their editor views share.
#include "ncpanes/nc_stat_manager.h"

#include <climits>
#include <stdexcept>

#include "foundation/shell_status.h"
#include "gui_graph.h"
#include "gui_hole.h"
#include "gui_macro_debug.h"
#include "gui_macro_debugger.h"
#include "gui_messages.h"
#include "gui_pick.h"
#include "gui_work_recorder.h"
#include "modal_host.h"
#include "string_table.h"
#include "nc_data.h"
#include "ncpanes/nc_find_dlg.h"
#include "ncpanes/nc_stat_wnd.h"
#include "ncpanes/nc_strings.h"

namespace {

// Makes the panes on demand, sends commands to the active one and passes run, status and find
// requests on to the panes that exist. ShowPane goes from command id to channel, then creates,
// docks and shows; ShowSourceLine takes the same path once the store has turned an engine object
// into a program line. The loops skip a channel whose pane is missing or not created, so callers
// need not check first. The find text lives here and has to be stored before a pane searches,
// because the pane reads it back from the manager.
constexpr uint32_t kBusyRunning = 0x20101;

// The engine's objects after the marker, in the order their flags are tested: each gives its
// block's characters in the run text (null: none), where the store finds the program line.
using SourceObject = const wchar_t* (*)(int32_t*);
struct SourceCall {
    int flag;
    SourceObject object;
};
constexpr SourceCall kSourceCalls[] = {
    {kNcSourcePicked, guiGetPickedObj},         {kNcSourceMessage, guiGetMessageObj},
    {kNcSourceGraph, guiGetGraphObj},           {kNcSourceMacroStack, guiGetMacroStackObj},
    {kNcSourceHole, guiGetHoleObj},             {kNcSourceWorkRecord, guiGetWorkRecorderLoadedObj},
    {kNcSourceHoleComparison, guiGetHoleCompareObj}, {kNcSourceMacroRecorder, guiGetMacroRecorderObj},
};

// The program line of the first object the flags name: false when it has none.
bool sourceLineOf(int flags, int& channel, int& program, int& line)
{
    // The first flag that matches decides, even if its object has no line: there is no fallback to
    // a later one. With flags 0x11 the picked object (0x1) is asked and the graph (0x10) is not.
    // Either marker bit, 0x4 or 0x8, goes ahead of the whole table.
    CNcDataManager& store = CNcDataManager::GetInstance();
    if (flags & kNcSourceMarker)
        return store.GetMarkerPrgName(channel, program, line) != 0;
    for (const SourceCall& call : kSourceCalls)
        if (flags & call.flag) {
            int32_t unused = 0; // a kind or an identifier: the store tells the channel
            return store.GetRunTextLineOf(call.object(&unused), channel, program, line) != 0;
        }
    return false;
}

} // namespace

CNcStatManager::CNcStatManager(CNcPaneHost* host) : m_pHost(host)
{
    // The two hosts are static, shared by all buffers and all views, so a second manager would
    // take them over from the first.
    NcPaneAddStrings();
    CNcBuffer::SetHost(this);
    CTarvex::SetUiState(host);
}

CNcStatManager::~CNcStatManager()
{
    // The dialog goes first, while the panes it searches still exist. The hosts are withdrawn
    // last, so buffers and views being destroyed with their panes can still reach them.
    CloseFindDialog();
    for (auto& pane : m_panes)
        pane.reset();
    CNcBuffer::SetHost(nullptr);
    CTarvex::SetUiState(nullptr);
}

uint32_t CNcStatManager::GetUiBusyFlags() const { return m_pHost ? m_pHost->BusyFlags() : 0; }

int CNcStatManager::ChannelOf(UINT commandId)
{
    // The channel is the offset from the first id: 32773 gives 0 and 32777 gives 4. Any other id
    // throws, so the callers can index the arrays with the result unchecked.
    if (commandId < ID_NC_PANE_FIRST || commandId > ID_NC_PANE_LAST)
        throw std::invalid_argument("not a command of an NC pane");
    return static_cast<int>(commandId - ID_NC_PANE_FIRST);
}

CNcStatWnd* CNcStatManager::GetPane(int channel) const
{
    return channel >= 0 && channel < kNcChannels ? m_panes[static_cast<size_t>(channel)].get() : nullptr;
}

bool CNcStatManager::CreateChannelPane(UINT commandId)
{
    const int channel = ChannelOf(commandId);
    std::wstring title;
    AfxLoadString(IDS_NC_PANE_TITLE, title);
    // Users count channels from 1: command 32774 is channel 1 and its title ends in 2.
    title += L" " + std::to_wstring(channel + 1);
    auto pane = std::make_unique<CNcStatWnd>();
    if (!pane->Create(title.c_str(), nullptr, commandId, channel, this))
        return false;
    // The pane is stored only after Create has succeeded. Until then GetPane returns null and the
    // manager's loops pass it by, and a failed Create leaves the slot as it was.
    m_panes[static_cast<size_t>(channel)] = std::move(pane);
    return true;
}

void CNcStatManager::DockPane(UINT commandId)
{
    const int channel = ChannelOf(commandId);
    if (m_pHost && GetPane(channel) && GetPane(channel)->IsCreated())
        m_pHost->DockPane(channel);
}

unsigned long CNcStatManager::ShowCount(int channel) const
{
    return channel >= 0 && channel < kNcChannels ? m_shows[static_cast<size_t>(channel)] : 0;
}

void CNcStatManager::ShowPane(UINT commandId)
{
    const int channel = ChannelOf(commandId);
    // Only the first show creates and docks; later ones just bring the pane up. When creation
    // fails the count stays unchanged, since nothing was shown.
    if (!GetPane(channel)) {
        if (!CreateChannelPane(commandId))
            return;
        DockPane(commandId);
    }
    GetPane(channel)->ShowPane(TRUE);
    ++m_shows[static_cast<size_t>(channel)];
}

BOOL CNcStatManager::OnCmdMsg(UINT id, int code, void* extra, bool probeOnly)
{
    // The active pane may refuse the command or not exist; then the base class gets it.
    CNcStatWnd* pane = GetPane(m_nActive);
    if (pane && pane->IsCreated() && pane->OnCmdMsg(id, code, extra, probeOnly))
        return TRUE;
    return CCmdTarget::OnCmdMsg(id, code, extra, probeOnly);
}

long CNcStatManager::OpenFiles(int channel, int mode, const std::vector<std::wstring>& files)
{
    CNcStatWnd* pane = GetPane(channel);
    return pane && pane->IsCreated() ? pane->OpenFiles(mode, files) : kShellFailed;
}

void CNcStatManager::ResetExecLines(int channel)
{
    if (channel == INT_MAX)
        return;
    for (int ch = 0; ch < kNcChannels; ++ch)
        if ((channel == -1 || channel == ch) && GetPane(ch) && GetPane(ch)->IsCreated())
            GetPane(ch)->ResetExecLine();
}

void CNcStatManager::ReturnExecLinesToStart()
{
    for (auto& pane : m_panes)
        if (pane && pane->IsCreated())
            pane->ReturnExecLineToStart();
}

void CNcStatManager::ShowExecLines()
{
    for (auto& pane : m_panes)
        if (pane && pane->IsCreated()) {
            pane->ShowExecLine();
            pane->RefreshStatusList();
        }
}

void CNcStatManager::FollowRun(bool running)
{
    // The host's flags are asked as well, so a false argument still follows the line while a run
    // bit is set: 0x20000 does, 0x10000 does not. Otherwise only the status lists are refreshed
    // and no tab is switched.
    if (running || (m_pHost && (m_pHost->BusyFlags() & kBusyRunning)))
        ShowExecLines();
    else
        RefreshStatLists(false);
}

void CNcStatManager::RefreshStatLists(bool clear)
{
    for (auto& pane : m_panes)
        if (pane && pane->IsCreated()) {
            // Clearing only sets the row count to 0; the engine's status view stays and the next
            // refresh brings the rows back.
            if (clear)
                pane->StatusList().SetItemCountEx(0);
            else
                pane->RefreshStatusList();
        }
}

void CNcStatManager::UpdateTabLabels()
{
    for (auto& pane : m_panes)
        if (pane && pane->IsCreated())
            pane->UpdateTabLabels();
}

void CNcStatManager::ClearFindHighlight()
{
    for (auto& pane : m_panes)
        if (pane && pane->IsCreated())
            pane->SetSelectionWithoutFocus(false);
}

void CNcStatManager::ShowSourceLine(int flags)
{
    int channel = -1, program = 0, line = -1;
    // The store's channel is checked before it becomes a command id, because ChannelOf would throw
    // on one outside 0 to 4.
    if (!sourceLineOf(flags, channel, program, line) || channel < 0 || channel >= kNcChannels)
        return;
    ShowPane(ID_NC_PANE_FIRST + static_cast<UINT>(channel));
    if (CNcStatWnd* pane = GetPane(channel); pane && pane->IsCreated())
        pane->ShowLine(program, line, true, false);
}

// ---- find ---------------------------------------------------------------------------------

void CNcStatManager::SetFind(const std::wstring& text, int flags)
{
    // Only the active pane receives the options; the others keep theirs until a SetFind while they
    // are active.
    m_szFindText = text.substr(0, kNcFindTextChars);
    m_nFindFlags = flags;
    if (CNcStatWnd* pane = GetPane(m_nActive))
        pane->SetFindFlags(flags);
}

bool CNcStatManager::ShowFindDialog(const std::wstring& text)
{
    if (!text.empty())
        m_szFindText = text.substr(0, kNcFindTextChars);
    // Both coordinates at -1 mean no place is known yet. The dialog then opens at the active
    // pane's right edge: left 400, top 0 for a pane 400 wide, or 0, 0 without a pane.
    if (m_ptFindDlg[0] == -1 && m_ptFindDlg[1] == -1) {
        m_ptFindDlg[0] = 0;
        m_ptFindDlg[1] = 0;
        if (CNcStatWnd* pane = GetPane(m_nActive); pane && pane->IsCreated())
            m_ptFindDlg[0] = pane->GetClientWidth();
    }
    // There is one dialog at most, so an earlier one is closed and destroyed before its pointer is
    // replaced.
    CloseFindDialog();
    m_findDialog = std::make_unique<CNcFindReplace>(m_pHost ? m_pHost->MainWindow() : nullptr);
    m_findDialog->m_strText = m_szFindText;
    m_findDialog->m_nFlags = m_nFindFlags;
    m_findDialog->m_nLeft = m_ptFindDlg[0];
    m_findDialog->m_nTop = m_ptFindDlg[1];
    m_pFindDlg = m_findDialog.get();
    // it stays open beside the editor; its own Close ends it
    AfxGetBackend().ShowModeless(*m_findDialog);
    // The dialog can already have ended when ShowModeless returns; OpenFindDialog must then give
    // null although the object still exists.
    if (m_findDialog->IsEnded())
        m_pFindDlg = nullptr;
    return true;
}

void CNcStatManager::CloseFindDialog()
{
    if (m_findDialog)
        AfxGetBackend().CloseModeless(*m_findDialog);
    m_pFindDlg = nullptr;
    m_findDialog.reset();
}

void CNcStatManager::OnFindDialogGone(int left, int top)
{
    SetFindDialogPlace(left, top);
    // the dialog object goes with the next find dialog or the manager: this runs inside it
    m_pFindDlg = nullptr;
    ClearFindHighlight();
}

void CNcStatManager::FindFromDialog(const std::wstring& text, int flags)
{
    // Stored first, since the command below makes the pane search for the manager's text with its
    // own copy of the options.
    SetFind(text, flags);
    CNcStatWnd* pane = GetPane(m_nActive);
    if (!pane || !pane->IsCreated())
        return;
    // The dialog keeps the focus, so the view is told to draw its selection without it;
    // ClearFindHighlight undoes this when the dialog goes.
    pane->SetSelectionWithoutFocus(true);
    pane->OnCmdMsg((flags & kNcFindForward) ? ncview::kFindNext : ncview::kFindPrev, CN_COMMAND, nullptr);
}

int CNcStatManager::MarkFoundFromDialog(const std::wstring& text, int flags)
{
    SetFind(text, flags);
    CNcStatWnd* pane = GetPane(m_nActive);
    return pane && pane->IsCreated() ? pane->BreakAtFoundLines() : 0;
}
