// The NC pane of one channel: a tab per program over the engine's program store, mirrored in
// the store as tabs are added, loaded, saved or removed, and the channel's status list.
#include "ncpanes/nc_stat_wnd.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/shell_status.h"
#include "gui_engine.h"
#include "gui_ncedit.h"
#include "gui_status.h"
#include "modal_host.h"
#include "nc_data.h"
#include "ncpanes/nc_arrange_dlg.h"
#include "ncpanes/nc_stat_manager.h"
#include "ncpanes/nc_strings.h"
#include "string_table.h"
#include "tx_edit.h"

namespace {

// Keeps three things in step by index: the tab page, the entry in m_files and the program number
// in the store. InsertTab, LoadFile and RemoveProgramTab change store and tabs together, while
// m_bRebuilding lets the tabs follow a store that already has its programs. Around a change of
// text the document is set not ready, the store is changed, the buffer is reloaded and AfterLoad
// tells the host. The status list holds no data of its own: it gets a row count and asks for its
// cells through OnListCellInfo. Searches and the run mark take positions from the store and show
// them in the matching tab.
constexpr uint32_t kBusyRunning = 0x20101; // one block, a step of the macro debugger, continuous
constexpr uint32_t kBusyOneBlock = 0x1;
// Covers kBusyStartupLoad and the 0x20000 bit of kBusyRunning, along with every other bit from
// 0x10000 up.
constexpr uint32_t kBusyHighBits = 0xFFFF0000;
constexpr uint32_t kBusyStartupLoad = 0x10000;
constexpr UINT ID_NC_REFRESH_STATUS = 33135;
constexpr UINT ID_NC_STATUS_SETTINGS = IDS_NC_STATUS_SETTINGS;
constexpr UINT kStatusSettingsPage = 338;

} // namespace

CNcStatWnd::CNcStatWnd() : m_pDataManager(&CNcDataManager::GetInstance()) {}

CNcStatWnd::~CNcStatWnd()
{
    // Views and documents go before the engine's status view. That view is destroyed only if this
    // pane obtained one, which a channel beyond the engine's count never does.
    m_files.clear();
    m_retired.clear();
    if (m_pStatView)
        guiStatNC_DestroyView(m_nChannel);
}

const TxMessageMap* CNcStatWnd::GetThisMessageMap()
{
    // The three list handlers compare wParam with the pane's own list, so the same message from
    // another control has no effect.
    return msgmap::Chain<CNcStatWnd, CTxDockablePane>({
        msgmap::OnWmCreate<&CNcStatWnd::OnCreate>(),
        msgmap::OnMessage<&CNcStatWnd::OnListCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CNcStatWnd::OnListClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CNcStatWnd::OnListRightClick>(UM_LIST_RCLICK),
        msgmap::OnCommand<&CNcStatWnd::OnRefreshStatus>(ID_NC_REFRESH_STATUS),
    });
}

BOOL CNcStatWnd::OnCmdMsg(UINT id, int code, void* extra, bool probeOnly)
{
    // The tabs, and through them the editor, get the first chance; the pane's own command and the
    // base class follow.
    if (m_wndTabs.OnCmdMsg(id, code, extra, probeOnly))
        return TRUE;
    if (id == ID_NC_STATUS_SETTINGS && code == CN_COMMAND) {
        // While a one-block run is on, the command is still reported as handled but does nothing.
        // A probe also gets TRUE without the page being opened.
        if (!probeOnly && !(Busy() & kBusyOneBlock) && m_pManager && m_pManager->Host())
            PostMessageW(m_pManager->Host()->MainWindow(), WM_OPEN_SETTINGS_PAGE, kStatusSettingsPage, 0);
        return TRUE;
    }
    return CTxDockablePane::OnCmdMsg(id, code, extra, probeOnly);
}

uint32_t CNcStatWnd::Busy() const
{
    return m_pManager && m_pManager->Host() ? m_pManager->Host()->BusyFlags() : 0;
}

BOOL CNcStatWnd::Create(const wchar_t* title, CWnd* parent, UINT id, int channel, CNcStatManager* manager)
{
    // Both members have to be set before the base Create, because OnCreate derives the list's id,
    // the status view and the tabs from them.
    m_nChannel = channel;
    m_pManager = manager;
    return CTxDockablePane::Create(title, parent, id);
}

int CNcStatWnd::OnCreate(LPCREATESTRUCT)
{
    m_wndTabs.SetParent(this);
    m_wndList.Create(this, IDC_NC_STAT_LIST_FIRST + static_cast<UINT>(m_nChannel));
    m_wndList.InsertColumn(0, L"Item");
    m_wndList.InsertColumn(1, L"Value");
    m_wndList.SetColumnWidth(0, 100);
    m_wndList.SetColumnWidth(1, 100);
    m_wndList.m_dRatio = 0.5;
    // a channel beyond those the engine runs keeps no status: its pane shows its programs
    // above an empty list
    const bool hasStatus = m_nChannel < guiGetChCount();
    // A channel that should have a status but gets no view fails the whole creation.
    if (hasStatus && (guiStatNC_CreateView(m_nChannel) != 0 || !(m_pStatView = guiStatNC_GetView(m_nChannel))))
        return kShellFailed;
    m_wndList.SetItemCountEx(m_pStatView ? m_pStatView->count : 0);
    // the engine may already hold the channel's programs (a project loaded before the pane)
    const long held = m_pDataManager->GetFileCount(m_nChannel, 1);
    if (held > 0) {
        // The store already has these programs, so AddTabFor is called directly and nothing is
        // inserted or loaded.
        m_bRebuilding = 1;
        for (int i = 0; i < held; ++i)
            AddTabFor(i, m_pDataManager->IsMaclib(m_nChannel, i));
        m_bRebuilding = 0;
        UpdateTabLabels();
        m_wndTabs.ShowPage(0, false);
    } else if (InsertTab(0, nullptr, 0) != 0) {
        return kShellFailed;
    } else {
        // The manager does not hold this pane yet while it is being created, so the label update
        // it makes in AfterLoad passes this pane by.
        UpdateTabLabels();
    }
    AdjustLayout();
    return 0;
}

void CNcStatWnd::AdjustLayout()
{
    const int width = std::max(GetClientWidth(), 0);
    // The second column takes what rounding leaves: a width of 301 at ratio 0.5 gives 150 and 151.
    const int first = static_cast<int>(width * m_wndList.m_dRatio);
    m_wndList.SetColumnWidth(0, first);
    m_wndList.SetColumnWidth(1, width - first);
}

// ---- status list --------------------------------------------------------------------------

// The engine's items as they stand now: the view's texts last only until the engine's next
// refresh, so they are read from a fresh view every time and copied at once.
const tagStatTarvex* CNcStatWnd::StatView() const { return m_pStatView ? guiStatNC_GetView(m_nChannel) : nullptr; }

namespace {

// How a cell of the status list looks: bold, in the list's colours; a value the engine
// marks stands out in red, also in the selected row.
TxDockRow::Look statusLook(bool value, bool marked)
{
    // A marked value has the same colours in both states, so selecting its row does not hide the
    // mark. The name cell beside it keeps the ordinary look.
    if (value && marked)
        return {{kNcStatHighlight, kNcStatText}, {kNcStatHighlight, kNcStatText}, true};
    return {{kNcStatBack, kNcStatText}, {kNcStatSelBack, kNcStatSelText}, true};
}

// Only the lowest flag bit counts, and an item without a flags pointer is unmarked.
bool marked(const tagStatTarvexItem& item) { return item.flags && (*item.flags & 1); }

} // namespace

std::vector<TxDockRow> CNcStatWnd::StatusRows() const
{
    // The same rows as OnListCellInfo delivers cell by cell, with looks from the same function; a
    // change to one has to be made in both. Without a status view the result is empty.
    std::vector<TxDockRow> rows;
    const tagStatTarvex* view = StatView();
    if (!view)
        return rows;
    for (int i = 0; i < view->count; ++i) {
        const tagStatTarvexItem& item = view->items[i];
        rows.push_back({item.name ? item.name : L"", item.value ? item.value : L"", statusLook(false, false),
                        statusLook(true, marked(item))});
    }
    return rows;
}

LRESULT CNcStatWnd::OnListCellInfo(WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &m_wndList || !info)
        return 0;
    const tagStatTarvex* view = StatView();
    // The row count was set at an earlier refresh and the fresh view may be shorter, so the index
    // is checked against the view read just now.
    if (!view || view->count <= 0 || info->nItem < 0 || info->nItem >= view->count)
        return 0;
    const tagStatTarvexItem& item = view->items[info->nItem];
    const bool value = info->nSubItem != 0;
    const TxDockRow::Look look = statusLook(value, marked(item));
    info->strText = value ? (item.value ? item.value : L"") : (item.name ? item.name : L"");
    info->nFormat = value ? 2 : 0;
    info->bBold = look.bold;
    info->clrBack = look.normal.back;
    info->clrText = look.normal.text;
    info->clrSelBack = look.selected.back;
    info->clrSelText = look.selected.text;
    return 0;
}

LRESULT CNcStatWnd::OnListClick(WPARAM wParam, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) != &m_wndList || !click || !m_pManager || !m_pManager->Host())
        return 0;
    const CNcPaneHost& host = *m_pManager->Host();
    // A click refreshes only when the application is idle: no one-block run, none of the high busy
    // or view bits and no mode. A click below the last row has a negative item and is ignored.
    if (!(host.BusyFlags() & (kBusyOneBlock | kBusyHighBits)) && !(host.ViewFlags() & kBusyHighBits) &&
        host.ModeFlags() == 0 && click->nItem >= 0)
        OnRefreshStatus(); // a pane has no window of its own to post the refresh to
    return 0;
}

// A row's menu: the status list's settings, while no one-block run waits.
LRESULT CNcStatWnd::OnListRightClick(WPARAM wParam, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    TxPopupMenu menu;
    if (reinterpret_cast<CWnd*>(wParam) != &m_wndList || !click || click->nItem < 0 ||
        !TxLoadSubMenu(IDR_NC_STATUS_MENUS, kNcItemMenu, &menu))
        return 0;
    if (Busy() & kBusyOneBlock)
        menu.disabled.push_back(ID_NC_STATUS_SETTINGS);
    // No choice gives 0. A chosen command goes through OnCmdMsg like any other, so the busy check
    // there applies too.
    if (const UINT chosen = TxTrackPopupMenu(menu, click->x, click->y))
        OnCmdMsg(chosen, CN_COMMAND, nullptr);
    return 0;
}

void CNcStatWnd::OnRefreshStatus()
{
    // Only asks the engine for new values; the list is redrawn by RefreshStatusList.
    if (!(Busy() & kBusyOneBlock))
        guiUpdateStat(m_nChannel);
}

void CNcStatWnd::RefreshStatusList()
{
    // Rereads the count, so a list that was cleared fills again. The revision goes up on every
    // call, even if no value has changed.
    const tagStatTarvex* view = StatView();
    m_wndList.SetItemCountEx(view ? view->count : 0);
    ++m_nStatusRevision;
}

// ---- tabs ---------------------------------------------------------------------------------

CNcStatWnd::FileInfo& CNcStatWnd::File(int index) const
{
    // Throws on a bad index, so it is for loops over the tabs and indexes already checked. For an
    // index from outside use GetDoc or GetView, which return null.
    if (index < 0 || index >= GetTabCount())
        throw std::invalid_argument("program tab out of range");
    return *m_files[static_cast<size_t>(index)];
}

CNcDoc* CNcStatWnd::GetDoc(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_files[static_cast<size_t>(index)]->doc.get() : nullptr;
}

CTarvex* CNcStatWnd::GetView(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_files[static_cast<size_t>(index)]->view.get() : nullptr;
}

void CNcStatWnd::SelectTab(int index)
{
    // The manager and the host hear of the change only if the page could be shown.
    if (m_wndTabs.ShowPage(index, true))
        NotifyActive();
}

CNcOleDropTarget* CNcStatWnd::GetDropTarget(int index) const
{
    return index >= 0 && index < GetTabCount() ? m_files[static_cast<size_t>(index)]->drop.get() : nullptr;
}

CNcBuffer* CNcStatWnd::GetActiveBuffer() const
{
    CNcDoc* doc = GetDoc(m_wndTabs.GetCurrent());
    return doc ? &doc->GetBuffer() : nullptr;
}

long CNcStatWnd::AddTabFor(int index, int isMaclib)
{
    // Makes the tab alone and leaves the store untouched: the program must already be there, or be
    // inserted by the caller. The index may run from 0 to the present tab count, where the last
    // value appends.
    auto file = std::make_unique<FileInfo>();
    file->doc = std::make_unique<CNcDoc>();
    file->view = std::make_unique<CTarvex>();
    CNcDoc& doc = *file->doc;
    CTarvex& view = *file->view;
    doc.m_nChannel = m_nChannel;
    // Nothing has been added to the tabs or to m_files yet, so a failure here leaves the pane
    // unchanged.
    if (!view.CreateHandle())
        return kShellFailed;
    view.SetParent(&m_wndTabs);
    view.SetHost(this);
    doc.SetView(&view);
    view.AttachBuffer(doc.GetBuffer(), m_nChannel, index);
    file->drop = std::make_unique<CNcOleDropTarget>(view, m_pManager ? m_pManager->Host() : nullptr);
    // A failed registration is no error: the tab works without a drop target and GetDropTarget
    // returns null for it.
    if (!file->drop->Register(&view))
        file->drop.reset();
    // Page and entry go in at the same index, and the tabs behind them move up by one. Renumbering
    // then gives their buffers the new program numbers.
    m_wndTabs.AddPage(&view, index, isMaclib != 0);
    m_files.insert(m_files.begin() + index, std::move(file));
    RenumberTabs();
    return 0;
}

long CNcStatWnd::InsertTab(int index, const wchar_t* path, int isMaclib)
{
    // The index picks the case: above 0 the text is appended to program 0 and no tab is made, 0
    // inserts a new first program, and a negative index becomes a new last one.
    if (index > 0) {
        // further files are added to the channel's first program
        CNcDoc* doc = GetDoc(0);
        if (!doc || !path)
            return kShellFailed;
        // The document is not ready while the store's text changes under it. The reload follows
        // even a failed append, so the buffer matches whatever the store now holds.
        doc->SetReady(false);
        const long result = m_pDataManager->AppendTextFromFile(m_nChannel, 0, path);
        doc->ReloadBuffer();
        AfterLoad();
        return result;
    }
    if (index < 0)
        index = GetTabCount();
    if (!m_bRebuilding) {
        // The store gets its slot before the tab, since the new buffer is attached to that program
        // number. During a rebuild the slot exists already.
        const long inserted = m_pDataManager->InsertData(m_nChannel, index);
        if (inserted != 0)
            return inserted;
    }
    if (AddTabFor(index, isMaclib) != 0)
        return kShellFailed;
    if (m_bRebuilding)
        return 0;
    // a new slot is empty already: loading "no file" would only make it the run text
    const long result = path ? LoadFile(index, path, isMaclib) : 0;
    if (!path)
        AfterLoad();
    // A maclib program is loaded without being brought to the front.
    if (result == 0 && !isMaclib)
        m_wndTabs.ShowPage(index, true);
    return result;
}

long CNcStatWnd::LoadFile(int index, const wchar_t* path, int isMaclib)
{
    CNcDoc* doc = GetDoc(index);
    if (!doc)
        return kShellFailed;
    doc->SetReady(false);
    // Without a path the program is emptied, not removed: its slot and its tab stay.
    const long result = path ? m_pDataManager->Load(m_nChannel, index, path, isMaclib, 0)
                             : m_pDataManager->Load(m_nChannel, index, L"", 0, 1);
    doc->ReloadBuffer();
    AfterLoad();
    return result;
}

void CNcStatWnd::AfterLoad()
{
    if (!m_pManager || !m_pManager->Host())
        return;
    CNcPaneHost& host = *m_pManager->Host();
    // The host learns of the new programs first, then all panes renew their labels. The error list
    // is held back during the startup load.
    host.ProgramsChanged(m_nChannel);
    m_pManager->UpdateTabLabels();
    if (!(host.BusyFlags() & kBusyStartupLoad))
        host.ShowErrorList();
}

long CNcStatWnd::OpenFiles(int mode, const std::vector<std::wstring>& files)
{
    const int ordinary = m_wndTabs.GetCountedPages();
    if (mode == 2)
        return LoadFile(m_wndTabs.GetCurrent(), nullptr, 0);
    if (mode == 1) {
        if (files.empty())
            return ordinary == 0 ? InsertTab(ordinary, nullptr, 0) : kShellFailed;
        long result = -1;
        for (const std::wstring& path : files) {
            // A file that is already open is not loaded again; its tab is brought forward and the
            // loop goes on. A file that fails ends the loop with its error code.
            const long open = m_pDataManager->CheckExistNcFile(m_nChannel, path);
            if (open >= 0) {
                m_wndTabs.ShowPage(static_cast<int>(open), true);
                continue;
            }
            result = InsertTab(ordinary, path.c_str(), 0);
            if (result != 0)
                break;
        }
        return result;
    }
    if (files.empty()) {
        if (ordinary != 1)
            ResetToSingleProgram(false);
        LoadFile(0, nullptr, 0);
        return kShellFailed;
    }
    // As many files as counted pages: each file replaces the program of its own tab. The first
    // failure stops the loop, and tabs already loaded keep their new text.
    if (static_cast<int>(files.size()) == ordinary) {
        for (int i = 0; i < ordinary; ++i)
            if (const long result = LoadFile(i, files[static_cast<size_t>(i)].c_str(), 0))
                return result;
        return 0;
    }
    // Any other number ends in one program. With files a, b and c over a single tab, a is loaded
    // into program 0, then b and c are appended to it in that order, because InsertTab with index
    // 1 adds no tab.
    ResetToSingleProgram(false);
    if (const long result = LoadFile(0, files[0].c_str(), 0))
        return result;
    for (size_t i = 1; i < files.size(); ++i)
        if (const long result = InsertTab(1, files[i].c_str(), 0))
            return result;
    return 0;
}

long CNcStatWnd::SaveAs(int index)
{
    if ((Busy() & kBusyOneBlock) || !m_pManager || !m_pManager->Host())
        return 0;
    const std::wstring path = m_pManager->Host()->AskSavePath(m_nChannel);
    // A cancelled dialog returns 0, the same as a successful save, so the result does not tell
    // whether a file was written.
    if (path.empty())
        return 0;
    return m_pDataManager->Save(m_nChannel, index < 0 ? m_wndTabs.GetCurrent() : index, path.c_str());
}

void CNcStatWnd::RemoveProgramTab(int index)
{
    m_wndTabs.RemovePage(index);
    if (index < 0 || index >= GetTabCount())
        return;
    // The store drops the program too, except in a rebuild, where the store is already right and
    // only the tabs are replaced.
    if (!m_bRebuilding)
        m_pDataManager->RemoveData(m_nChannel, index);
    FileInfo& gone = File(index);
    if (gone.doc)
        gone.doc->SetReady(false);
    // The entry is moved, not destroyed, so a view or document that is still running further up
    // the call stack stays valid. Retired entries are freed with the pane.
    m_retired.push_back(std::move(m_files[static_cast<size_t>(index)]));
    m_files.erase(m_files.begin() + index);
    RenumberTabs();
}

void CNcStatWnd::RenumberTabs()
{
    // Restores the rule that tab i shows program i. After tab 1 of four is removed, the former
    // tabs 2 and 3 become programs 1 and 2. Each document is set not ready until its buffer has
    // the new number and has been reloaded.
    for (int i = 0; i < GetTabCount(); ++i) {
        FileInfo& file = File(i);
        if (!file.doc)
            continue;
        file.doc->SetReady(false);
        file.doc->GetBuffer().SetProgram(i);
        file.doc->ReloadBuffer();
    }
}

void CNcStatWnd::ResetToSingleProgram(bool all)
{
    // Tab 0 always survives, as removal is at index 1 and the rest move down. With all set, every
    // other tab goes. Otherwise it stops once one counted page is left: three counted pages
    // followed by an uncounted one lose two tabs, and the uncounted one stays.
    while (GetTabCount() > 1 && (all || m_wndTabs.GetCountedPages() != 1))
        RemoveProgramTab(1);
    if (!m_bRebuilding)
        LoadFile(0, nullptr, 0);
}

void CNcStatWnd::RebuildTabs(int selectIndex)
{
    // Without the flag RemoveProgramTab would delete from the store the very programs that are
    // read back below.
    m_bRebuilding = 1;
    ClearDocsReady();
    // The current tab has to be read before the removals change it.
    if (selectIndex < 0)
        selectIndex = m_wndTabs.GetCurrent();
    while (GetTabCount() > 1)
        RemoveProgramTab(1);
    const long count = m_pDataManager->GetFileCount(m_nChannel, 1);
    // Tab 0 is kept and renumbered, so adding starts at 1: a store with 3 programs gets new tabs 1
    // and 2.
    for (int i = 1; i < count; ++i)
        AddTabFor(i, m_pDataManager->IsMaclib(m_nChannel, i));
    RenumberTabs();
    UpdateTabLabels();
    ResetExecLine();
    m_bRebuilding = 0;
    // The store may now hold fewer programs than before; a selection beyond the last tab is
    // dropped.
    if (selectIndex >= 0 && selectIndex < GetTabCount())
        m_wndTabs.ShowPage(selectIndex, true);
}

void CNcStatWnd::UpdateTabLabels()
{
    for (int i = 0; i < GetTabCount(); ++i) {
        std::wstring label;
        // a program typed in, or none yet, still has a tab to name
        if (!m_pDataManager->GetLabel(m_nChannel, i, label))
            AfxLoadString(IDS_NC_UNTITLED, label);
        m_wndTabs.SetLabel(i, label);
    }
}

void CNcStatWnd::ClearDocsReady()
{
    for (const auto& file : m_files)
        if (file->doc)
            file->doc->SetReady(false);
}

void CNcStatWnd::SetSelectionWithoutFocus(bool on)
{
    for (const auto& file : m_files)
        if (file->view)
            file->view->SetShowSelWithoutFocus(on);
}

bool CNcStatWnd::IsAnyTabModified() const
{
    return std::any_of(m_files.begin(), m_files.end(), [](const auto& file) { return file->doc && file->doc->IsModified(); });
}

// ---- executing line, marks and search -------------------------------------------------------

void CNcStatWnd::ShowExecLine()
{
    int program = -1, line = -1, prevProgram = -1, prevLine = -1;
    // Without an executing line in the store the tabs and marks stay as they are.
    if (!m_pDataManager->GetExecLine(m_nChannel, program, line))
        return;
    // With no previous position the two programs count as equal, so no other tab's mark is
    // cleared.
    if (!m_pDataManager->GetExecLinePrev(m_nChannel, prevProgram, prevLine))
        prevProgram = program;
    // a program the pane has no tab for is not shown (this runs on the engine's posts)
    if (program < 0 || program >= GetTabCount())
        return;
    FileInfo& shown = File(program);
    m_wndTabs.ShowPage(program, false);
    // Each buffer has its own run mark. When the run moves from one program to another, the old
    // one has to be taken away or two tabs would show a mark.
    if (prevProgram != program && prevProgram >= 0 && prevProgram < GetTabCount() && File(prevProgram).doc)
        File(prevProgram).doc->GetBuffer().SetExecLine(-1);
    if (!shown.doc)
        return;
    CNcBuffer& buffer = shown.doc->GetBuffer();
    // A run that ended on the program's end code stands behind it (on a comment, a blank or
    // the next header): the mark goes to the block that ended it. One that ran out of text
    // stands on the empty line behind its last block.
    int endProgram = -1, endLine = -1;
    if (m_pDataManager->GetProgramEndLine(m_nChannel, endProgram, endLine) && endProgram == program)
        line = endLine;
    while (line > 0 && buffer.GetLineData(line).length == 0)
        --line;
    buffer.SetExecLine(line);
}

void CNcStatWnd::ResetExecLine()
{
    // The store is reset first, then every buffer is reloaded from it, and only then is the mark
    // set, as a reload after it could lose the mark.
    m_pDataManager->ResetExecLine(m_nChannel);
    for (const auto& file : m_files)
        if (file->doc)
            file->doc->ReloadBuffer();
    ShowExecLine();
    if (Busy() & kBusyRunning)
        ShowExecLine();
    RefreshStatusList();
}

void CNcStatWnd::ReturnExecLineToStart()
{
    // Unlike ResetExecLine this reloads no buffer, which is what keeps the texts and their undo.
    m_pDataManager->ResetExecLine(m_nChannel);
    ShowExecLine();
    RefreshStatusList();
}

void CNcStatWnd::CollapseOtherSelections(int keep)
{
    // A find or a shown line should leave one selection in the pane, so the other views shrink
    // theirs to the caret.
    for (int i = 0; i < GetTabCount(); ++i)
        if (i != keep && File(i).view)
            File(i).view->CollapseToCaret();
}

void CNcStatWnd::ShowLine(int program, int line, bool highlight, bool searchToolPath)
{
    CTarvex* view = GetView(program);
    // A program without a tab is ignored.
    if (!view)
        return;
    m_wndTabs.ShowPage(program, true);
    if (highlight)
        CollapseOtherSelections(program);
    view->GoToLine(line, highlight);
    // The tool path is searched only on request; ShowSourceLine passes false and just moves the
    // editor.
    if (searchToolPath && GetDoc(program)) {
        const CNcBuffer& buffer = GetDoc(program)->GetBuffer();
        m_pDataManager->SearchToolPath(buffer.GetChannel(), buffer.GetProgram(), line);
    }
}

namespace {

// Clears one mark on every line of the buffer that carries it, in the store as well.
void clearMark(CNcBuffer& buffer, int32_t mark)
{
    // Flags are tested first, so only lines carrying the mark are written. Other marks on the same
    // line remain.
    for (int line = 0; line < buffer.GetLineCount(); ++line)
        if (buffer.GetLineFlags(line) & mark)
            buffer.SetLineFlag(line, mark, false);
}

} // namespace

void CNcStatWnd::ClearBookmarks()
{
    for (const auto& file : m_files)
        if (file->doc)
            clearMark(file->doc->GetBuffer(), kNcLineBookmark);
}

void CNcStatWnd::ClearBreakpoints()
{
    for (const auto& file : m_files)
        if (file->doc)
            clearMark(file->doc->GetBuffer(), kNcLineBreak);
}

void CNcStatWnd::FindText(int program, int line, int charIndex, bool backward)
{
    if (!m_pManager)
        return;
    // The text comes from the manager and the options from this pane, so SetFind has to run before
    // a search from the dialog.
    const std::wstring text = m_pManager->FindText().substr(0, kNcFindTextChars + 1);
    if (text.empty())
        return;
    CNcDataFindReplace find(*m_pDataManager, m_nChannel, text);
    find.SetReverse(backward ? 1 : 0);
    find.SetWord((m_nFindFlags & kNcFindWholeWord) ? 1 : 0);
    find.SetCase((m_nFindFlags & kNcFindMatchCase) ? 1 : 0);
    // The search starts at the given place and writes the hit over these copies; the originals are
    // needed below to tell whether the program changed and whether this start was asked before.
    long foundProgram = program, foundChar = charIndex;
    int foundLine = line;
    if (!find.FindNext(foundProgram, foundLine, foundChar)) {
        if (TxNcEditorSettings::Shared().findOption & 0x2)
            ShowMessage(IDS_NC_NOTHING_FOUND);
        return;
    }
    CTarvex* view = GetView(static_cast<int>(foundProgram));
    if (!view)
        return;
    const bool sameStart = m_findStart.program == program && m_findStart.line == line && m_findStart.charIndex == charIndex;
    if ((TxNcEditorSettings::Shared().findOption & 0x1) && find.IsOtherFile() && !sameStart) {
        m_findStart = {program, line, charIndex};
        view->SetShowSelWithoutFocus(true);
        ShowMessage(IDS_NC_FIND_WENT_ON);
        view->SetShowSelWithoutFocus(false);
        return;
    }
    // Forgets the announced start, so the next move into another program is announced again.
    m_findStart.program = -1;
    if (foundProgram != program) {
        m_wndTabs.ShowPage(static_cast<int>(foundProgram), true);
        CollapseOtherSelections(static_cast<int>(foundProgram));
    }
    // The selection's length is that of the search text: a hit at character 4 for a text of 3
    // selects 4 up to 7.
    view->SelectRange(foundLine, static_cast<int>(foundChar), static_cast<int>(foundChar + text.size()));
}

int CNcStatWnd::BreakAtFoundLines()
{
    if (!m_pManager || m_pManager->FindText().empty())
        return 0;
    CNcDataFindReplace find(*m_pDataManager, m_nChannel, m_pManager->FindText().substr(0, kNcFindTextChars + 1));
    find.SetWord((m_nFindFlags & kNcFindWholeWord) ? 1 : 0);
    find.SetCase((m_nFindFlags & kNcFindMatchCase) ? 1 : 0);
    // Starts at the top of the channel's first program, wherever the caret is, and runs through
    // all its programs.
    long program = 0, charIndex = 0;
    int line = 0, count = 0;
    long firstProgram = -1;
    int firstLine = -1;
    while (find.FindNext(program, line, charIndex)) {
        if (program == firstProgram && line == firstLine)
            break;
        if (firstProgram < 0) {
            firstProgram = program;
            firstLine = line;
        }
        if (CNcDoc* doc = GetDoc(static_cast<int>(program))) {
            CNcBuffer& buffer = doc->GetBuffer();
            // A line that already has a breakpoint is not written again but still counts, so the
            // result is the number of lines found, not of breakpoints added.
            if (!(buffer.GetLineFlags(line) & kNcLineBreak))
                buffer.SetLineFlag(line, kNcLineBreak, true);
        }
        ++count;
        // a line counts once: go on from the start of the next line
        ++line;
        charIndex = 0;
    }
    return count;
}

// ---- what the views ask -----------------------------------------------------------------------

void CNcStatWnd::NotifyActive()
{
    if (!m_pManager)
        return;
    // From here on the manager sends commands and finds to this channel; the host is told which
    // program is current.
    m_pManager->SetActiveChannel(m_nChannel);
    if (CNcPaneHost* host = m_pManager->Host())
        host->SetCurrentProgram(m_nChannel, m_wndTabs.GetCurrent());
}

bool CNcStatWnd::ShowFindDialog(const std::wstring& text) { return m_pManager && m_pManager->ShowFindDialog(text); }

void CNcStatWnd::ReloadDocument()
{
    // Rereads the current tab alone from the store; without a current document nothing happens.
    if (CNcDoc* doc = GetDoc(m_wndTabs.GetCurrent()))
        doc->ReloadBuffer();
}

bool CNcStatWnd::AskRenumbering()
{
    CNArrange dialog;
    // The dialog is modal, so the caller waits; anything but OK means no renumbering.
    return dialog.DoModal() == IDOK;
}

void CNcStatWnd::ShowMessage(UINT messageId) { AfxMessageBox(messageId, MB_OK | MB_ICONINFORMATION); }

void CNcStatWnd::ShowErrorList()
{
    if (m_pManager && m_pManager->Host())
        m_pManager->Host()->ShowErrorList();
}

void CNcStatWnd::RedrawViews()
{
    if (m_pManager && m_pManager->Host())
        m_pManager->Host()->RedrawViews();
}

void CNcStatWnd::OpenEditorSettings()
{
    if (m_pManager && m_pManager->Host())
        m_pManager->Host()->OpenEditorSettings();
}

void CNcStatWnd::OpenCodeList()
{
    if (m_pManager && m_pManager->Host())
        m_pManager->Host()->OpenCodeList();
}

bool CNcStatWnd::TranslateMainKey(WPARAM key, bool ctrl, bool shift)
{
    // False, without a host as well, means the main window did not take the key.
    return m_pManager && m_pManager->Host() && m_pManager->Host()->TranslateMainKey(key, ctrl, shift);
}
