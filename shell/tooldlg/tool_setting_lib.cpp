// The library browser as a form over the engine's view of the library.
#include "tooldlg/tool_setting_lib.h"

#include "gui_files.h"
#include "gui_files_views.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "plat_text.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_launchers.h"
#include "tooldlg/tool_setting_dlg.h"

namespace {

using L = CToolSettingLib;
constexpr UINT kTextTitle = 20638, kTextOpen = 21905, kTextName = 20149, kTextKind = 20081, kTextSizes = 20150,
               kTextShowAll = 21906, kTextClose = 20209, kTextPath = 2441, kClose = IDOK;

#include "tooldlg/tool_setting_lib.txres.inc"

constexpr uint32_t kNoTurningRows = 0x10000000, kNoMillingRows = 0x20000000;
// The engine's file kind is this plus the library number: 1 (tools) gives 19, 2 (holders) 20, 3
// (attachments) 21. Both the path lookup and the file picker rely on that sum.
constexpr long kFirstLibraryFileKind = 18;
// Has to stay equal to CToolSetting::kKeepOpen, the answer QuerySaveLibrary gives when the user
// cancels.
constexpr int kAnswerCancelled = 2;
constexpr size_t kPathChars = 259;

} // namespace

// The parent is kept a second time as m_pOwner because editors notify it and OpenLibraryFile casts
// it. No view is requested here; that waits for OnInitDialog.
CToolSettingLib::CToolSettingLib(long channel, long library, int subset, CWnd* parent, const TxToolServices& services)
    : TxDynamic(IDD, parent), m_pOwner(parent), m_services(services), m_nChannel(channel), m_nLibrary(library),
      m_nSubset(subset), m_search(library, {kKind, kName, kLowD, kHighD, kLowL, kHighL})
{
}

const TxMessageMap* CToolSettingLib::GetThisMessageMap()
{
    return msgmap::Chain<CToolSettingLib, CTxFormDialog>({
        msgmap::OnMessage<&CToolSettingLib::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolSettingLib::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CToolSettingLib::OnHeaderClick>(UM_LIST_HEADERCLICK),
    });
}

// The view is created and the columns inserted before ShowLibraryInfo, which fetches the view
// again, counts its rows and divides the width among those columns.
BOOL CToolSettingLib::OnInitDialog()
{
    Control(kPath).readOnly = true;
    // turning inserts and attachments have no D and L to search by
    if (!HasSizes())
        for (UINT id : {kDLabel, kLLabel, kLowD, kHighD, kLowL, kHighL, kDTo, kLTo})
            Control(id).visible = false;
    GetToolKindNames(m_arKindNames);
    GetToolHandNames(m_arHandNames);
    GetBiteCodeNames(m_arCodeNames);
    m_pView = guiToolLib_CreateView(m_nLibrary, ViewFlags());
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click opens the entry's editor
    list.InsertColumn(0, TxLoadString(kTextKind).c_str(), 80);
    list.InsertColumn(1, TxLoadString(kTextName).c_str(), 120);
    // Attachments get two columns, the others three; the width ratios in ShowRows must have the
    // same number of entries.
    if (m_nLibrary != 3)
        list.InsertColumn(2, TxLoadString(kTextSizes).c_str(), 180);
    ShowLibraryInfo();
    m_search.FillKinds(*this, TxLibFilterKinds(m_nLibrary, m_nSubset));
    return CTxFormDialog::OnInitDialog();
}

// A dialog that was never initialised holds no view, so nothing is freed. The view is released by
// library number, not through m_pView, which sorting and searching may have replaced.
CToolSettingLib::~CToolSettingLib()
{
    if (m_pView)
        guiToolLib_FreeView(m_nLibrary);
}

void CToolSettingLib::ShowRows()
{
    CTxListCtrlEx& list = List(kList);
    // The list gets only a row count; texts are supplied on request by OnCellInfo. The count has
    // to agree with the items RowItem counts as shown.
    list.SetItemCountEx(m_pView ? m_pView->shownCount : 0);
    list.SetColumnWidthRatio(m_nLibrary == 3 ? std::vector<int>{4, 6} : std::vector<int>{2, 3, 5});
}

void CToolSettingLib::ShowLibraryInfo()
{
    tagGUIPackParams block{};
    const GuiRegisteredPath path{block};
    // The kind goes into the block before the call, since it selects which path the engine fills
    // in.
    path.kind() = static_cast<int32_t>(kFirstLibraryFileKind + m_nLibrary);
    guiGetPathName(&block);
    Control(kPath).text = path.path();
    m_pView = guiToolLib_GetView(m_nLibrary);
    ShowRows();
}

const tagToolViewItem* CToolSettingLib::RowItem(int row) const
{
    if (!m_pView || row < 0)
        return nullptr;
    int shown = 0;
    // Hidden items don't use up a row number, because the counter advances only when the flag test
    // passes. With items shown, hidden, shown, row 0 is the first item, row 1 the third, and row 2
    // runs off the end to null.
    for (const tagToolViewItem* item = m_pView->first; item; item = item->next)
        if ((item->flags & kViewShown) && shown++ == row)
            return item;
    return nullptr;
}

std::wstring CToolSettingLib::CellText(int row, int column) const
{
    const tagToolViewItem* item = RowItem(row);
    if (!item)
        return {};
    switch (column) {
    case 0: return TxNameAt(m_arKindNames, item->kindCode);
    case 1: return TxViewText(item->text);
    case 2: return TxLibSizesText(*item, m_arHandNames, m_arCodeNames);
    default: return {};
    }
}

LRESULT CToolSettingLib::OnCellInfo(WPARAM, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (cell && RowItem(cell->nItem))
        cell->strText = CellText(cell->nItem, cell->nSubItem);
    return 0;
}

LRESULT CToolSettingLib::OnDoubleClick(WPARAM, LPARAM row)
{
    OpenRow(static_cast<int>(row));
    return 0;
}

// A negative row or one past the end finds no item and opens nothing. The kind flags are tested in
// order and the first match picks the editor. Notifications go to the owner of this browser, while
// the browser itself is the editor's parent.
void CToolSettingLib::OpenRow(int row)
{
    const tagToolViewItem* item = RowItem(row);
    if (!item)
        return;
    TxEditorTarget target;
    target.channel = m_nChannel;
    target.parent = this;
    target.notify = m_pOwner;
    target.services = &m_services;
    if (item->flags & kViewInsert)
        EditViewBiteTool(target, item->number);
    else if (item->flags & kViewMill)
        EditViewMillTool(target, item->number);
    else if (item->flags & kViewHolder)
        EditViewHolder(target, item->number);
    else if (item->flags & kViewAttachments)
        EditViewAttachment(target, item->number);
}

LRESULT CToolSettingLib::OnHeaderClick(WPARAM, LPARAM column)
{
    // A null result leaves the current view in place.
    if (tagToolView* sorted = m_search.SortByColumn(static_cast<int>(column)))
        m_pView = sorted;
    return 0;
}

void CToolSettingLib::Search(bool everything)
{
    // the engine passes over the other side's entries
    const uint32_t subset = m_nSubset == 1 ? kNoTurningRows : kNoMillingRows;
    tagToolViewSearch search{};
    search.flags = subset;
    // The record replaces the whole structure, so the subset flag is handed over again. Showing
    // everything still sends that flag, with no other criteria.
    if (!everything)
        search = m_search.Record(*this, subset);
    m_pView = guiToolLib_SearchView(m_nLibrary, &search);
    ShowRows();
}

void CToolSettingLib::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    if (id != kKind || m_nLibrary != 1)
        return;
    const bool sizes = m_search.SizesSearched(*this);
    for (UINT range : {kDLabel, kLLabel, kLowD, kHighD, kLowL, kHighL, kDTo, kLTo})
        Control(range).enabled = sizes;
}

// Without a CToolSetting as owner, no save question is asked and no flag is reset. An empty path
// skips loading but still refreshes the display.
void CToolSettingLib::OpenLibraryFile()
{
    // changes to the library the tool setting dialog holds are offered for saving first
    auto* setting = dynamic_cast<CToolSetting*>(m_pOwner);
    if (setting && setting->QuerySaveLibrary(m_nLibrary, ViewFlags()) == kAnswerCancelled)
        return;
    const std::wstring path = m_services.openFilePath(kFirstLibraryFileKind + m_nLibrary);
    if (!path.empty()) {
        if (guiLoadToolLib(m_nLibrary, path.substr(0, kPathChars).c_str(), ViewFlags()) < 0)
            m_services.showErrors();
        else if (setting)
            setting->m_wLibModified[static_cast<size_t>(m_nLibrary - 1)] = false;
    }
    // a save asked for above reads the library again: the view is the engine's new one
    ShowLibraryInfo();
}

void CToolSettingLib::OnButton(UINT id)
{
    switch (id) {
    case kOpen: OpenRow(List(kList).GetSelectedItem()); break;
    case kSearch: Search(false); break;
    case kShowAll: Search(true); break;
    case kOpenFile: OpenLibraryFile(); break;
    case kClose: EndDialog(IDOK); break;
    default: break;
    }
}
