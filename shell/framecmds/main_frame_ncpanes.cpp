// The NC program panes in the main window: the pane manager and the program-number pane,
// what they ask of the frame, and the messages their dialogs send it.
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

uint32_t CMainFrame::BusyFlags() const { return App().UiBusyFlags; }

uint32_t CMainFrame::ViewFlags() const { return App().UiViewFlags; }

// A batch holds the panes as a job does: they take no edits while one runs.
uint32_t CMainFrame::ModeFlags() const { return App().m_dwBatchMode; }

void CMainFrame::ShowErrorList() { App().ShowErrorList(); }

TxColDetailServices CMainFrame::ColDetailServices()
{
    TxColDetailServices services;
    services.showErrors = [this] { App().ShowErrorList(); };
    services.redrawViews = [this] { RedrawViews(); };
    services.formatNumber = [this](double value) {
        std::wstring text;
        App().FormatNumber(value, &text, FALSE);
        return text;
    };
    return services;
}

void CMainFrame::ProgramsChanged(int channel)
{
    if (m_pPgnoPane && m_pPgnoPane->IsCreated())
        m_pPgnoPane->Tree().RebuildTree(channel);
}

void CMainFrame::SetCurrentProgram(int channel, int)
{
    m_nCurrentChannel = channel;
    m_nNcSaveChannel = channel;
}

std::wstring CMainFrame::AskSavePath(int channel)
{
    CTxFileDialog dialog(FALSE, this, kKindNcProgram, channel, FALSE, -1);
    dialog.LoadInitialFolder();
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : std::wstring();
}

void CMainFrame::CreateNcPanes()
{
    m_pNcPanes = std::make_unique<CNcStatManager>(this);
    if (!m_pNcPanes->CreateChannelPane(ID_NC_PANE_FIRST))
        m_pNcPanes.reset();
    else
        m_pNcPanes->SetFindDialogPlace(App().m_ptFindDlg[0], App().m_ptFindDlg[1]);
    m_pPgnoPane = std::make_unique<CNcPgnoWnd>();
    std::wstring title;
    AfxLoadString(IDS_NC_PGNO_PANE_TITLE, title);
    if (!m_pPgnoPane->Create(title.c_str(), this, kPgnoPaneId, this))
        m_pPgnoPane.reset();
}

TxDockTabs CMainFrame::NcPaneDock(int channel)
{
    CNcStatWnd* pane = m_pNcPanes->GetPane(channel);
    CNcStatManager* panes = m_pNcPanes.get();
    TxDockTabs tabs;
    tabs.title = pane->GetWindowText();
    tabs.count = [pane] { return pane->GetTabCount(); };
    tabs.label = [pane](int i) { return pane->Tabs().GetLabel(i); };
    tabs.page = [pane](int i) -> CView* { return pane->GetView(i); };
    tabs.current = [pane] { return pane->Tabs().GetCurrent(); };
    tabs.select = [pane](int i) { pane->SelectTab(i); };
    tabs.rows = [pane] {
        std::vector<std::pair<std::wstring, std::wstring>> rows;
        for (const CNcStatWnd::StatusRow& row : pane->StatusRows())
            rows.emplace_back(row.name, row.value);
        return rows;
    };
    tabs.rowsRevision = [pane] { return pane->StatusRevision(); };
    tabs.shown = [pane] { return pane->IsVisible() != FALSE; };
    tabs.raised = [panes, channel] { return panes->ShowCount(channel); };
    tabs.closed = [pane] { pane->ShowPane(FALSE); };
    tabs.paneId = ID_NC_PANE_FIRST + static_cast<UINT>(channel);
    tabs.rowMenu = [pane](int row) { pane->StatusList().RightClick(row, 0); };
    return tabs;
}

void CMainFrame::AddNcPaneDocks(TxFrameLayout& layout)
{
    for (int channel = 0; m_pNcPanes && channel < kNcChannels; ++channel)
        if (m_pNcPanes->GetPane(channel))
            layout.tabPanes.push_back(NcPaneDock(channel));
    if (CNcPgnoWnd* pane = m_pPgnoPane.get()) {
        TxDockText numbers{pane->GetWindowText(), [this] { return ProgramNumberText(); }, {}, {}, {},
                           [pane] { return pane->IsVisible() != FALSE; }, [pane] { pane->ShowPane(FALSE); },
                           ID_VIEW_PROGRAM_NUMBER_PANE};
        // the text's lines are the tree's items in order
        numbers.linePicked = [pane](int line) { pane->Tree().OnItemDoubleClick(pane->Tree().ItemAtLine(line)); };
        numbers.lineMenu = [pane](int line) { pane->OnItemContextMenu(pane->Tree().ItemAtLine(line)); };
        layout.dockPanes.push_back(std::move(numbers));
    }
}

void CMainFrame::DockPane(int channel)
{
    // panes made before the window exists come with its layout
    if (m_pPeer && m_pNcPanes)
        m_pPeer->AddTabsPane(NcPaneDock(channel));
}

std::wstring CMainFrame::ProgramNumberText()
{
    std::wstring text;
    CNcPgnoTreeCtrl& tree = m_pPgnoPane->Tree();
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) {
        text += tree.GetItemText(root) + L"\n";
        for (HTREEITEM item = tree.GetChildItem(root); item; item = tree.GetNextSiblingItem(item)) {
            int image = 0, selected = 0;
            tree.GetItemImage(item, image, selected);
            text += (image == CNcPgnoTreeCtrl::kImageStart ? L"  > " : L"    ") + tree.GetItemText(item) + L"\n";
        }
    }
    return text;
}

void CMainFrame::ShowNcProgram(long channel, const std::wstring& path)
{
    if (!m_pNcPanes || channel < 0 || channel >= kNcChannels)
        return;
    m_pNcPanes->ShowPane(ID_NC_PANE_FIRST + static_cast<UINT>(channel));
    m_pNcPanes->OpenFiles(static_cast<int>(channel), 0, {path});
}

void CMainFrame::OnShowNcPane(UINT id)
{
    const int channel = CNcStatManager::ChannelOf(id);
    if (m_pNcPanes && (m_pNcPanes->GetPane(channel) || CreateChannelPane(channel)))
        m_pNcPanes->ShowPane(id);
}

bool CMainFrame::CreateChannelPane(int channel)
{
    CNcDataManager& store = CNcDataManager::GetInstance();
    int runChannel = -1, runFile = -1;
    for (int ch = 0; ch < kNcChannels && runChannel < 0; ++ch)
        for (int file = 0; file < store.GetFileCount(ch, 1) && runChannel < 0; ++file)
            if (const CNcData* data = store.GetNcData(ch, file); data && data->IsRunText())
                runChannel = ch, runFile = file;
    // the store makes the new pane's empty program the one it runs: the program that ran is
    // read again from its file afterwards, so its changes are saved first or let go
    if (runChannel >= 0 && QuerySaveNc(runChannel) == IDCANCEL)
        return false;
    std::wstring path;
    if (runChannel >= 0)
        store.GetFileName(runChannel, runFile, path);
    const UINT showCommand = ID_NC_PANE_FIRST + static_cast<UINT>(channel);
    if (!m_pNcPanes->CreateChannelPane(showCommand))
        return false;
    m_pNcPanes->DockPane(showCommand);
    if (CNcStatWnd* pane = runChannel >= 0 && !path.empty() ? m_pNcPanes->GetPane(runChannel) : nullptr)
        pane->LoadFile(runFile, path.c_str(), 0);
    return true;
}

LRESULT CMainFrame::OnNcShowSourceLine(WPARAM wParam, LPARAM lParam)
{
    if (!m_pNcPanes)
        return 0;
    if (static_cast<long>(wParam) > 0)
        m_pNcPanes->ShowSourceLine(static_cast<int>(lParam));
    else
        m_pNcPanes->ClearFindHighlight();
    return 0;
}

void CMainFrame::ShowPickedSourceLine()
{
    if (m_pNcPanes)
        m_pNcPanes->ShowSourceLine(kNcSourcePicked);
}

LRESULT CMainFrame::OnNcExecLineToCaret(WPARAM, LPARAM lParam)
{
    if (CNcStatWnd* pane = m_pNcPanes ? m_pNcPanes->GetPane(static_cast<int>(lParam)) : nullptr)
        pane->ShowExecLine();
    return 0;
}

LRESULT CMainFrame::OnNcFindDialogGone(WPARAM wParam, LPARAM)
{
    if (!m_pNcPanes)
        return 0;
    m_pNcPanes->OnFindDialogGone(static_cast<int>(wParam >> 16), static_cast<int>(wParam & 0xFFFF));
    KeepFindDialogPlace(m_pNcPanes->FindDialogLeft(), m_pNcPanes->FindDialogTop());
    return 0;
}

void CMainFrame::KeepFindDialogPlace(int left, int top)
{
    CTxshellApp& app = App();
    app.m_ptFindDlg[0] = left;
    app.m_ptFindDlg[1] = top;
    CEnvFile().SaveGroup([left, top](CEnvGroupWriter& writer) { CEnvFile::PutFindDialogPlace(writer, left, top); });
}

LRESULT CMainFrame::OnNcFind(WPARAM, LPARAM lParam)
{
    CNcFindReplace* dialog = m_pNcPanes ? m_pNcPanes->OpenFindDialog() : nullptr;
    if (dialog && lParam == 1)
        m_pNcPanes->FindFromDialog(dialog->GetSearchText(), dialog->GetSearchFlags());
    return 0;
}

LRESULT CMainFrame::OnNcMarkFound(WPARAM, LPARAM)
{
    CNcFindReplace* dialog = m_pNcPanes ? m_pNcPanes->OpenFindDialog() : nullptr;
    return dialog ? m_pNcPanes->MarkFoundFromDialog(dialog->GetSearchText(), dialog->GetSearchFlags()) : 0;
}

void CMainFrame::OpenCodeList()
{
    if (App().UiBusyFlags & kBusyOneBlock)
        return;
    // one list at a time, open beside the program until closed
    if (m_pNcCodeList && !m_pNcCodeList->IsEnded()) {
        AfxGetBackend().RaiseModeless(*m_pNcCodeList);
        return;
    }
    if (m_pNcCodeList)
        AfxGetBackend().CloseModeless(*m_pNcCodeList);
    wchar_t machine[kGuiPathChars] = {};
    guiGetMchPathName(machine);
    m_pNcCodeList = std::make_unique<CNcCodeList>(machine);
    AfxGetBackend().ShowModeless(*m_pNcCodeList);
}

CNcCodeList* CMainFrame::NcCodeList() const { return m_pNcCodeList && !m_pNcCodeList->IsEnded() ? m_pNcCodeList.get() : nullptr; }


void CMainFrame::OnShowProgramNumbers()
{
    if (m_pPgnoPane && m_pPgnoPane->IsCreated()) {
        m_pPgnoPane->Tree().RebuildTree(-1);
        m_pPgnoPane->ShowPane(TRUE);
    }
}

std::span<const TxMsgMapEntry> CMainFrame::NcPaneCommands()
{
    using F = CMainFrame;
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
