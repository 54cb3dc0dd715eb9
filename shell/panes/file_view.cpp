// The project file list pane: the job's files by role, read from the engine's path registry.
#include "panes/file_view.h"

#include <algorithm>
#include <cwchar>

#include "gui_engine.h"
#include "gui_files.h"
#include "gui_files_views.h"
#include "gui_tools.h"
#include "gui_work.h"
#include "string_table.h"
#include "tx_file_path.h"

namespace {

constexpr int kKindProject = 1, kKindMachine = 2, kKindToolFile = 3, kKindWork = 4, kKindNc = 5, kKindIndexHead = 6,
              kKindMachineModel = 7, kKindText = 18, kKindLog = 101;
constexpr UINT kTextName = 20327, kTextTag = 20081, kTextFolder = 20565, kTextStandardStock = 20256,
               kTextThickenedStock = 20132;
constexpr size_t kPathChars = 259, kTagChars = 7;
constexpr int kColumnCheck = 0, kColumnName = 1, kColumnTag = 2, kColumnFolder = 3;

// One role of the job: its place in the list, the engine's path kind, its tag ("%ld" takes
// the index counted from 1) and its behaviour bits.
struct FileRole {
    int order;
    int kind;
    const wchar_t* tag;
    uint32_t flags;
};
constexpr FileRole kRoles[] = {
    {0, kKindProject, L"PRJ", kFileRowHasCheckBox},
    {1, kKindNc, L"CH%ld", kFileRowHasCheckBox | kFileRowNcProgram},
    {2, kKindToolFile, L"TUD%ld", kFileRowHasCheckBox | kFileRowToolFile},
    {3, kKindIndexHead, L"IDX", kFileRowHasCheckBox | kFileRowIndexHead},
    {4, kKindMachine, L"MCH", kFileRowHasCheckBox | kFileRowExternalEditor},
    {5, kKindMachineModel, L"MSF", kFileRowHasCheckBox | kFileRowMachineModel | kFileRowExternalEditor},
    {6, kKindWork, L"WRK%ld", kFileRowHasCheckBox},
    {7, kKindLog, L"LOG", kFileRowExternalEditor | kFileRowPlainText},
    {8, kKindText, L"TXT", kFileRowExternalEditor | kFileRowPlainText},
};

#include "panes/file_view.txres.inc"

const FileRole* roleOf(int order)
{
    for (const FileRole& role : kRoles)
        if (role.order == order)
            return &role;
    return nullptr;
}

bool before(const CFileView::TXFILEVIEWDATA& row, int order, int index)
{
    return row.order < order || (row.order == order && row.index < index);
}

} // namespace

const TxMessageMap* CFileView::GetThisMessageMap()
{
    return msgmap::Chain<CFileView, CTxDockablePane>({
        msgmap::OnWmCreate<&CFileView::OnCreate>(),
        msgmap::OnMessage<&CFileView::OnGetItemText>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CFileView::OnItemClick>(UM_LIST_CLICK),
        msgmap::OnMessage<&CFileView::OnItemActivate>(UM_LIST_DBLCLK),
        msgmap::OnCommand<&CFileView::OnOpenInEditor>(ID_FILE_VIEW_OPEN_IN_EDITOR),
        msgmap::OnUpdate<&CFileView::OnUpdateOpenInEditor>(ID_FILE_VIEW_OPEN_IN_EDITOR),
        msgmap::OnCommand<&CFileView::OnOpenFolder>(ID_FILE_VIEW_OPEN_FOLDER),
        msgmap::OnUpdate<&CFileView::OnUpdateOpenFolder>(ID_FILE_VIEW_OPEN_FOLDER),
        msgmap::OnCommand<&CFileView::OnRefresh>(ID_FILE_VIEW_REFRESH),
        msgmap::OnUpdate<&CFileView::OnUpdateRefresh>(ID_FILE_VIEW_REFRESH),
        msgmap::OnCommand<&CFileView::OnPackCheckedFiles>(ID_FILE_VIEW_PACK),
        msgmap::OnUpdate<&CFileView::OnUpdatePackCheckedFiles>(ID_FILE_VIEW_PACK),
    });
}

int CFileView::OnCreate(LPCREATESTRUCT)
{
    SetWindowText(TxLoadString(kFilePaneTitle).c_str());
    m_wndList.Create(this, IDC_FILE_VIEW_LIST);
    m_wndList.SetExtendedStyle(m_wndList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_wndList.m_bDblClkNotify = TRUE;
    m_wndList.m_bReadOnly = FALSE;
    m_wndList.InsertColumn(kColumnCheck, L"", 20);
    m_wndList.InsertColumn(kColumnName, TxLoadString(kTextName).c_str(), 100);
    m_wndList.InsertColumn(kColumnTag, TxLoadString(kTextTag).c_str(), 60); // "WRK10" whole
    m_wndList.InsertColumn(kColumnFolder, TxLoadString(kTextFolder).c_str(), 100);
    m_pWnd1 = &m_wndList;
    return 0;
}

void CFileView::AdjustLayout()
{
    CTxDockablePane::AdjustLayout();
    const int rowHeight = shownCount > 0 ? CTxListCtrlEx::kRowHeight : 0;
    int width = m_wndList.GetClientWidth() - rowHeight;
    if (m_wndList.HasVerticalScrollBar())
        width -= CTxListCtrlEx::kVScrollWidth;
    const int nameWidth = std::max(100, rowHeight);
    const int tagWidth = std::max(0, (width - nameWidth) / 5);
    m_wndList.SetColumnWidth(kColumnCheck, rowHeight);
    m_wndList.SetColumnWidth(kColumnName, nameWidth);
    m_wndList.SetColumnWidth(kColumnTag, tagWidth);
    m_wndList.SetColumnWidth(kColumnFolder, std::max(0, width - nameWidth - tagWidth));
}

std::vector<std::pair<UINT, std::wstring>> CFileView::ToolBarCommands()
{
    std::vector<std::pair<UINT, std::wstring>> commands;
    for (UINT id : {ID_FILE_VIEW_OPEN_IN_EDITOR, ID_FILE_VIEW_OPEN_FOLDER, ID_FILE_VIEW_REFRESH, ID_FILE_VIEW_PACK})
        commands.emplace_back(id, TxLoadString(id));
    return commands;
}

// ---- the rows -----------------------------------------------------------------------------

std::wstring CFileView::EnginePath(int kind, int index) const
{
    if (kind == kKindProject)
        return m_services.projectPath ? m_services.projectPath() : std::wstring();
    tagGUIPackParams query{};
    const GuiRegisteredPath path{query};
    path.kind() = kind;
    path.index() = index;
    if (guiGetPathName(&query) != 0)
        return {};
    path.path()[kGuiPathChars - 1] = 0;
    return path.path();
}

bool CFileView::NameGeneratedWork(TXFILEVIEWDATA& row) const
{
    const long run = m_services.runNumber ? m_services.runNumber() : 0;
    wchar_t marker[64];
    std::swprintf(marker, std::size(marker), L"%ls%ld%ld", L"_tx$stdstock__", run, static_cast<long>(row.index));
    UINT generated = 0;
    if (row.name == marker)
        generated = kTextStandardStock;
    std::swprintf(marker, std::size(marker), L"%ls%ld%ld__", L"_tx$thickenstock", run, static_cast<long>(row.index));
    if (row.name == marker)
        generated = kTextThickenedStock;
    if (!generated)
        return false;
    row.name = TxLoadString(generated);
    row.folder.clear();
    return true;
}

void CFileView::UpdateFileEntry(int order, int kind, int index)
{
    const FileRole* role = roleOf(order);
    const std::wstring path = EnginePath(kind, index);
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.order == order && r.index == index; });
    if (path.empty() || !role) {
        if (same != rows.end())
            rows.erase(same);
        return;
    }
    CTxFilePath split;
    split.SetPath(path.c_str());
    TXFILEVIEWDATA row;
    row.order = order, row.kind = kind, row.index = index, row.flags = role->flags;
    row.name = split.GetFileName().substr(0, kPathChars);
    row.folder = split.GetDirectory();
    while (row.folder.size() > 1 && (row.folder.back() == L'/' || row.folder.back() == L'\\'))
        row.folder.pop_back();
    row.folder = row.folder.substr(0, kPathChars);
    if (kind == kKindWork)
        NameGeneratedWork(row);
    wchar_t tag[16];
    std::swprintf(tag, std::size(tag), role->tag, static_cast<long>(index + 1));
    row.tag = std::wstring(tag).substr(0, kTagChars);
    if (same != rows.end()) {
        same->folder = row.folder, same->name = row.name, same->flags = row.flags;
        return;
    }
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return !before(r, order, index); });
    rows.insert(at, std::move(row));
}

void CFileView::RefreshList()
{
    checkedCount = static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return (r.flags & kFileRowChecked) != 0; }));
    shownCount = static_cast<int>(rows.size());
    m_wndList.SetItemCountEx(shownCount);
}

void CFileView::RebuildList()
{
    rows.clear();
    UpdateFileEntry(0, kKindProject, 0);
    for (long channel = 0; channel < guiGetChCount(); ++channel)
        UpdateFileEntry(1, kKindNc, static_cast<int>(channel));
    for (long unit = 0; unit < guiGetTUDCnt(); ++unit)
        UpdateFileEntry(2, kKindToolFile, static_cast<int>(unit));
    UpdateFileEntry(3, kKindIndexHead, 0);
    UpdateFileEntry(4, kKindMachine, 0);
    UpdateFileEntry(5, kKindMachineModel, 0);
    long works = 0;
    guiGetAllItemCntWJ(&works, nullptr, nullptr);
    for (long work = 0; work < works; ++work)
        UpdateFileEntry(6, kKindWork, static_cast<int>(work));
    UpdateFileEntry(7, kKindLog, 0);
    UpdateFileEntry(8, kKindText, 0);
    RefreshList();
}

// ---- the list -------------------------------------------------------------------------------

LRESULT CFileView::OnGetItemText(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (!IsOwnList(list) || !cell || cell->nItem < 0 || static_cast<size_t>(cell->nItem) >= rows.size())
        return 0;
    const TXFILEVIEWDATA& row = rows[static_cast<size_t>(cell->nItem)];
    switch (cell->nSubItem) {
    case kColumnCheck:
        cell->bButton = (row.flags & kFileRowHasCheckBox) ? TRUE : FALSE;
        cell->nButtonState = (row.flags & kFileRowChecked) ? DFCS_CHECKED : 0;
        break;
    case kColumnName: cell->strText = row.name; break;
    case kColumnTag: cell->strText = row.tag; break;
    case kColumnFolder: cell->strText = row.folder; break;
    default: break;
    }
    return 0;
}

LRESULT CFileView::OnItemClick(WPARAM list, LPARAM lParam)
{
    const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
    canOpenInEditor = hasFolder = 0;
    if (!IsOwnList(list) || !click || click->nItem < 0 || static_cast<size_t>(click->nItem) >= rows.size())
        return 0;
    TXFILEVIEWDATA& row = rows[static_cast<size_t>(click->nItem)];
    if (click->bOnButton && click->nSubItem == kColumnCheck) {
        // a row without a box can never become checked
        if (!(row.flags & kFileRowHasCheckBox) || (row.flags & kFileRowChecked))
            row.flags &= ~kFileRowChecked;
        else
            row.flags |= kFileRowChecked;
        RefreshList();
    }
    canOpenInEditor = (row.flags & kFileRowExternalEditor) ? 1 : 0;
    hasFolder = row.folder.empty() ? 0 : 1;
    return 0;
}

void CFileView::OpenInEditor(const TXFILEVIEWDATA& row)
{
    if (m_services.openInEditor)
        m_services.openInEditor(row.kind, row.index, (row.flags & kFileRowPlainText) != 0);
}

// A double click opens the file where the program works with it: the machine model in its
// pane (its text is one command away), a file the program has no place for in the editor.
void CFileView::OpenRow(const TXFILEVIEWDATA& row)
{
    CWnd* frame = GetParent();
    if (row.flags & kFileRowMachineModel) {
        if (frame)
            frame->SendMessage(WM_COMMAND, kFileViewMachineModelPane);
    } else if (row.flags & kFileRowExternalEditor) {
        OpenInEditor(row);
    } else if (!frame) {
        return;
    } else if (row.flags & kFileRowNcProgram) {
        frame->SendMessage(WM_COMMAND, kFileViewNcPaneFirst + static_cast<UINT>(row.index), reinterpret_cast<LPARAM>(this));
    } else if (row.flags & (kFileRowToolFile | kFileRowIndexHead)) {
        frame->SendMessage(WM_COMMAND, kFileViewToolSettings);
    }
}

LRESULT CFileView::OnItemActivate(WPARAM list, LPARAM lParam)
{
    const auto index = static_cast<int>(lParam);
    if (!IsOwnList(list) || !Idle() || Running() || index < 0 || static_cast<size_t>(index) >= rows.size())
        return 0;
    canOpenInEditor = hasFolder = 0;
    const TXFILEVIEWDATA row = rows[static_cast<size_t>(index)]; // the command may rebuild the rows
    OpenRow(row);
    return 0;
}

const CFileView::TXFILEVIEWDATA* CFileView::SelectedRow() const
{
    const int row = m_wndList.GetSelectedItem();
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? &rows[static_cast<size_t>(row)] : nullptr;
}

// ---- the pane's commands ----------------------------------------------------------------

void CFileView::OnOpenInEditor()
{
    if (Running())
        return;
    if (const TXFILEVIEWDATA* row = SelectedRow(); row && (row->flags & kFileRowExternalEditor)) {
        const TXFILEVIEWDATA copy = *row;
        OpenInEditor(copy);
    }
    canOpenInEditor = 0;
}

void CFileView::OnOpenFolder()
{
    if (Running())
        return;
    if (const TXFILEVIEWDATA* row = SelectedRow(); row && !row->folder.empty() && m_services.openFolder)
        m_services.openFolder(row->folder);
    hasFolder = 0;
}

void CFileView::OnRefresh()
{
    if (!Running())
        RebuildList();
}

void CFileView::OnPackCheckedFiles()
{
    if (Running() || !m_services.pack)
        return;
    std::vector<int> kinds;
    for (const TXFILEVIEWDATA& row : rows)
        if ((row.flags & kFileRowChecked) && row.kind >= 1 && row.kind <= 7)
            kinds.push_back(row.kind);
    if (kinds.empty() || !m_services.pack(kinds))
        return;
    for (TXFILEVIEWDATA& row : rows)
        row.flags &= ~kFileRowChecked;
    RefreshList();
}

void CFileView::OnUpdatePackCheckedFiles(CCmdUI* cmdUI) { cmdUI->Enable(Idle() && checkedCount >= 1); }

void CFileView::OnUpdateOpenInEditor(CCmdUI* cmdUI) { cmdUI->Enable(Idle() && canOpenInEditor); }

void CFileView::OnUpdateOpenFolder(CCmdUI* cmdUI) { cmdUI->Enable(Idle() && hasFolder); }

void CFileView::OnUpdateRefresh(CCmdUI* cmdUI) { cmdUI->Enable(Idle()); }
