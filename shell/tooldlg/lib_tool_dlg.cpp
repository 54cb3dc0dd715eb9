// The tool library dialog as one form: a tab control whose three pages carry the same
// controls under their own ids.
#include "tooldlg/lib_tool_dlg.h"

#include "foundation/shell_status.h"
#include "gui_files_views.h"
#include "gui_files.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_launchers.h"

namespace {

using T = CLibToolTab;
using K = TxFormKind;

constexpr UINT kTextTitle = 737, kTextToolPage = 20117, kTextHolderPage = 20118, kTextAttPage = 2314,
               kTextEdit = 306, kTextDelete = 1101, kTextDeleteAll = 20193, kTextImport = 20635,
               kTextCount = 2438, kTextKind = 20081, kTextName = 20149, kTextSizes = 20150, kTextPath = 2441,
               kTextClose = 20209, kTextAskDelete = 40012, kTextAskDeleteAll = 31306, kTextImported = 31307,
               kTextStore = 31302;
#include "tooldlg/lib_tool_dlg.txres.inc"

constexpr long kFirstLibraryFileKind = 18, kToolFileKind = 3, kAttachmentListKind = 6;
constexpr long kWholeLibrary = 3; // a view of every entry: milling tools, inserts, attachments of both kinds
constexpr int kRows = 26;         // the tab's rows; the close button below them
constexpr int kAnswerGoOn = 1, kAnswerCancelled = 2;

bool isMillKind(int32_t kind) { return kind > 89999 && kind < 100000; }
bool isHolderKind(int32_t kind) { return kind > 99999 && kind < 200000; }
bool isInsertKind(int32_t kind) { return TxFindInsertKind(kind) != nullptr; }

std::unique_ptr<CTxToolButton> buttonFor(int32_t kind)
{
    if (isMillKind(kind))
        return std::make_unique<CTxToolButtonMill>();
    if (isInsertKind(kind))
        return std::make_unique<CTxToolButtonBite>();
    if (isHolderKind(kind))
        return std::make_unique<CTxToolButtonHolder>();
    return std::make_unique<CTxToolButtonAtt>();
}

const std::vector<T::KindButton> kMillButtons = {
    {1706, 90001}, {1707, 90002}, {1708, 90003}, {1709, 90004}, {1710, 90005}, {1711, 90013}, {1712, 90014},
    {1713, 90006}, {1714, 90007}, {1715, 90008}, {1716, 90009}, {1717, 90010}, {1718, 90012},
};
const std::vector<T::KindButton> kInsertButtons = {
    {1727, 80000}, {1728, 80001}, {1729, 80002}, {1730, 80003}, {1731, 80004}, {1732, 80005},
    {1733, 80006}, {1734, 80007}, {1735, 80008}, {1736, 80009}, {1737, 80011}, {1738, 80111},
};

std::vector<TxFormItem> buildItems()
{
    std::vector<TxFormItem> items = {
        {CLibTool::kTab, K::Tab, 0, 0, 0, kRows, 6},
    };
    CLibToolTab::AddItems(CLibToolTabTool::PageTraits(), items);
    CLibToolTab::AddItems(CLibToolTabHolder::PageTraits(), items);
    CLibToolTab::AddItems(CLibToolTabAtt::PageTraits(), items);
    items.push_back({CLibTool::kClose, K::PushButton, kTextClose, kRows, 5});
    return items;
}
const std::vector<TxFormItem> kItems = buildItems();
const TxFormTables g_tables{{}, {{CLibTool::IDD, kTextTitle, kItems}}};

} // namespace

const CLibToolTab::Traits& CLibToolTabTool::PageTraits()
{
    static const Traits traits = [] {
        Traits t{1, 0, 0, kTextToolPage, kToolFileKind, 40102, true, true, kMillButtons};
        t.buttons.insert(t.buttons.end(), kInsertButtons.begin(), kInsertButtons.end());
        return t;
    }();
    return traits;
}

const CLibToolTab::Traits& CLibToolTabHolder::PageTraits()
{
    static const Traits traits{2,     10000, 1, kTextHolderPage, kToolFileKind, 40103, true,
                               false, {{1722, 100001}, {1723, 100002}, {1724, 100003}, {1725, 100004}, {1726, 100005}}};
    return traits;
}

const CLibToolTab::Traits& CLibToolTabAtt::PageTraits()
{
    static const Traits traits{3,
                               20000,
                               2,
                               kTextAttPage,
                               kAttachmentListKind,
                               40104,
                               false,
                               false,
                               {{2315, 0x10000001}, {2316, 0x10000002}, {2317, 0x10000004}, {2318, 0x00000001},
                                {2319, 0x00000002}, {2404, 0x00000004}, {2405, 0x20000008}, {2406, 0x20000010},
                                {2494, 0x20000020}}};
    return traits;
}

void CLibToolTab::AddItems(const Traits& t, std::vector<TxFormItem>& items)
{
    const UINT b = t.idBase;
    const int p = t.page;
    const std::vector<TxFormItem> page = {
        {b + kPath, K::Edit, kTextPath, 1, 1, 1, 2, p},
        {b + kOpen, K::PushButton, kTextLibOpenFile, 1, 4, 1, 1, p},
        {b + kStore, K::PushButton, kTextStore, 1, 5, 1, 1, p},
        {b + kSearchLabel, K::Label, kTextLibSearch, 2, 0, 1, 6, p},
        {b + kKindLabel, K::Label, kTextKind, 3, 0, 1, 1, p},
        {b + kKind, K::ComboDropList, 0, 3, 1, 1, 1, p},
        {b + kNameLabel, K::Label, kTextName, 3, 2, 1, 1, p},
        {b + kName, K::Edit, 0, 3, 3, 1, 1, p},
        {b + kDLabel, K::Label, kTextLibD, 4, 0, 1, 1, p},
        {b + kLowD, K::Edit, 0, 4, 1, 1, 1, p},
        {b + kDTo, K::Label, kTextLibTo, 4, 2, 1, 1, p},
        {b + kHighD, K::Edit, 0, 4, 3, 1, 1, p},
        {b + kLLabel, K::Label, kTextLibL, 5, 0, 1, 1, p},
        {b + kLowL, K::Edit, 0, 5, 1, 1, 1, p},
        {b + kLTo, K::Label, kTextLibTo, 5, 2, 1, 1, p},
        {b + kHighL, K::Edit, 0, 5, 3, 1, 1, p},
        {b + kSearch, K::PushButton, kTextLibSearch, 5, 5, 1, 1, p},
        {b + kList, K::List, 0, 6, 0, 8, 6, p},
        {b + kCountLabel, K::Label, kTextCount, 14, 0, 1, 1, p},
        {b + kCount, K::Edit, 0, 14, 1, 1, 1, p},
        {b + kEdit, K::PushButton, kTextEdit, 14, 2, 1, 1, p},
        {b + kDelete, K::PushButton, kTextDelete, 14, 3, 1, 1, p},
        {b + kDeleteAll, K::PushButton, kTextDeleteAll, 14, 4, 1, 1, p},
        {b + kImport, K::PushButton, kTextImport, 14, 5, 1, 1, p},
    };
    items.insert(items.end(), page.begin(), page.end());
    // the kind buttons in rows of five, each kind's picture above its button
    for (size_t i = 0; i < t.buttons.size(); ++i) {
        const int row = 15 + 2 * static_cast<int>(i / 5), column = static_cast<int>(i % 5);
        items.push_back({b + t.buttons[i].id + kPictureOfButton, K::Image, 0, row, column, 1, 1, p});
        items.push_back({b + t.buttons[i].id, K::PushButton, TxLibKindCaptionId(t.buttons[i].kind), row + 1, column, 1, 1, p});
    }
}

CLibToolTab::CLibToolTab(const Traits& traits, CLibTool& dialog)
    : m_traits(traits), m_dialog(dialog),
      m_search(traits.type, {Id(kKind), Id(kName), Id(kLowD), Id(kHighD), Id(kLowL), Id(kHighL)})
{
}

void CLibToolTab::OnInitPage()
{
    m_dialog.Control(Id(kPath)).readOnly = m_dialog.Control(Id(kCount)).readOnly = true;
    if (!m_traits.sizes)
        for (UINT id : {kDLabel, kLLabel, kLowD, kHighD, kLowL, kHighL, kDTo, kLTo})
            m_dialog.Control(Id(id)).visible = false;
    m_buttons.clear();
    for (const KindButton& button : m_traits.buttons) {
        m_buttons.push_back(buttonFor(button.kind));
        m_buttons.back()->Bind(m_dialog, Id(button.id), Id(button.id) + kPictureOfButton);
        m_buttons.back()->SetToolKind(button.kind);
    }
    m_pView = guiToolLib_CreateView(m_traits.type, kWholeLibrary);
    m_arKindNames.clear();
    GetToolKindNames(m_arKindNames);
    if (auto* tools = dynamic_cast<CLibToolTabTool*>(this)) {
        tools->m_arHandNames.clear();
        GetToolHandNames(tools->m_arHandNames);
        tools->m_arCodeNames.clear();
        GetBiteCodeNames(tools->m_arCodeNames);
    }
    CTxListCtrlEx& list = m_dialog.List(Id(kList));
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click opens the entry's editor
    list.InsertColumn(0, TxLoadString(kTextKind).c_str(), 80);
    list.InsertColumn(1, TxLoadString(kTextName).c_str(), 120);
    if (m_traits.sizes)
        list.InsertColumn(2, TxLoadString(kTextSizes).c_str(), 180);
    ResetCursor();
    list.SetItemCountEx(m_pView ? m_pView->shownCount : 0);
    FitColumns();
    ShowLibraryInfo();
    m_search.FillKinds(m_dialog, TxLibFilterKinds(m_traits.type, -1));
}

void CLibToolTab::ResetCursor()
{
    m_nCacheRow = -1;
    m_pCacheItem = nullptr;
}

void CLibToolTab::FitColumns()
{
    m_dialog.List(Id(kList)).SetColumnWidthRatio(m_traits.sizes ? std::vector<int>{2, 3, 5} : std::vector<int>{3, 7});
}

void CLibToolTab::ShowCount()
{
    m_dialog.Control(Id(kCount)).text = std::to_wstring(m_pView ? m_pView->rowCount : 0);
}

void CLibToolTab::ShowLibraryInfo()
{
    tagGUIPackParams block{};
    const GuiRegisteredPath path{block};
    path.kind() = static_cast<int32_t>(kFirstLibraryFileKind + m_traits.type);
    path.index() = 0;
    guiGetPathName(&block);
    m_dialog.Control(Id(kPath)).text = path.path();
    m_dialog.List(Id(kList)).SetItemCountEx(m_pView ? m_pView->shownCount : 0);
    FitColumns();
    ShowCount();
}

void CLibToolTab::RefreshView()
{
    ResetCursor();
    m_pView = guiToolLib_GetView(m_traits.type);
    m_dialog.List(Id(kList)).SetItemCountEx(m_pView ? m_pView->shownCount : 0);
    FitColumns();
    ShowCount();
}

const tagToolViewItem* CLibToolTab::RowItem(int row)
{
    if (!m_pView || row < 0)
        return nullptr;
    if (row == m_nCacheRow && m_pCacheItem)
        return m_pCacheItem;
    if (row < m_nCacheRow || !m_pCacheItem)
        ResetCursor();
    // rows are asked in ascending order: a walk goes on from the last row answered
    const tagToolViewItem* item = m_pCacheItem ? m_pCacheItem->next : m_pView->first;
    for (int r = m_nCacheRow; item; item = item->next) {
        if (!(item->flags & kViewShown))
            continue;
        if (++r == row) {
            m_nCacheRow = row;
            m_pCacheItem = item;
            return item;
        }
    }
    return nullptr;
}

std::wstring CLibToolTab::CellText(int row, int column)
{
    const tagToolViewItem* item = RowItem(row);
    if (!item)
        return {};
    if (column == 0)
        return TxNameAt(m_arKindNames, item->kindCode);
    if (column == 1)
        return TxViewText(item->text);
    if (column != 2 || !m_traits.sizes)
        return {};
    static const std::vector<std::wstring> kNoNames;
    const auto* tools = dynamic_cast<const CLibToolTabTool*>(this);
    return TxLibSizesText(*item, tools ? tools->m_arHandNames : kNoNames, tools ? tools->m_arCodeNames : kNoNames);
}

bool CLibToolTab::IsOwnList(WPARAM list) { return reinterpret_cast<CTxListCtrlEx*>(list) == &m_dialog.List(Id(kList)); }

void CLibToolTab::OnCellInfo(TXLISTCELLINFO& cell)
{
    if (!m_pView || m_pView->shownCount <= 0)
        return;
    cell.strText = CellText(cell.nItem, cell.nSubItem);
    cell.strTip = cell.strText;
}

void CLibToolTab::OnColumnClick(int column)
{
    if (tagToolView* sorted = m_search.SortByColumn(column)) {
        ResetCursor();
        m_pView = sorted;
    }
}

void CLibToolTab::OnCellDblClk(int row)
{
    // shown items come first in the chain: the row's place along it is the shown row's
    if (!m_pView || row < 0)
        return;
    const tagToolViewItem* item = m_pView->first;
    for (int r = 0; item && r < row; ++r)
        item = item->next;
    if (item)
        EditEntry(item);
}

void CLibToolTab::EditEntry(const tagToolViewItem* item)
{
    TxEditorTarget target;
    target.parent = &m_dialog;
    target.notify = &m_dialog;
    target.services = &m_dialog.m_services;
    const long number = item->number;
    if (m_traits.type == 1) {
        if (item->flags & kViewMill)
            EditLibMillTool(target, number);
        else if (item->flags & kViewInsert)
            EditLibBiteTool(target, number);
    } else if (m_traits.type == 2) {
        EditLibHolder(target, number);
    } else {
        EditLibAttachment(target, number);
    }
}

void CLibToolTab::NewEntry(int32_t kind)
{
    TxEditorTarget target;
    target.parent = &m_dialog;
    target.notify = &m_dialog;
    target.services = &m_dialog.m_services;
    target.libraryMode = true;
    if (isMillKind(kind))
        NewMillTool(target, kind);
    else if (isInsertKind(kind))
        NewBiteTool(target, kind);
    else if (isHolderKind(kind))
        NewHolder(target, kind);
    else
        NewAttachment(target, kind);
}

void CLibToolTab::RemoveMarkedEntries()
{
    m_bModified = true;
    guiToolLib_Delete(m_traits.type);
    ResetCursor();
    m_pView = guiToolLib_CreateView(m_traits.type, kWholeLibrary);
    m_dialog.List(Id(kList)).SetItemCountEx(m_pView ? m_pView->shownCount : 0);
    FitColumns();
    ShowCount();
}

void CLibToolTab::DeleteSelected()
{
    const int row = m_dialog.List(Id(kList)).GetSelectedItem();
    const tagToolViewItem* item = RowItem(row);
    if (!m_pView || !item)
        return;
    if (TxToolBox(kTextAskDelete, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    guiTool_SetFlags(const_cast<tagToolViewItem*>(item), kViewMarked);
    RemoveMarkedEntries();
}

void CLibToolTab::DeleteAll()
{
    if (!m_pView)
        return;
    if (TxToolBox(kTextAskDeleteAll, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // the entries a search hides go too
    bool any = false;
    for (tagToolViewItem* item = m_pView->first; item; item = item->next) {
        guiTool_SetFlags(item, kViewMarked);
        any = true;
    }
    if (any)
        RemoveMarkedEntries();
}

void CLibToolTab::Import()
{
    const std::wstring path = m_dialog.m_services.openFilePath(m_traits.importKind);
    if (path.empty())
        return;
    if (guiLibImport(m_traits.type, path.c_str()) < 0) {
        m_dialog.m_services.showErrors();
    } else {
        TxToolBox(kTextImported, MB_ICONINFORMATION);
        m_bModified = true;
    }
    RefreshView();
}

int CLibToolTab::QuerySaveLibrary()
{
    if (!m_bModified)
        return kAnswerGoOn;
    const int answer = TxToolBox(m_traits.askSave, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return kAnswerCancelled;
    if (answer == IDYES)
        SaveLibraryAs();
    return kAnswerGoOn;
}

void CLibToolTab::SaveLibraryAs()
{
    const std::wstring path = m_dialog.m_services.saveLibraryPath(m_traits.type);
    if (path.empty())
        return;
    if (guiSaveToolLib(m_traits.type, path.c_str()) != 0)
        m_dialog.m_services.showErrors();
    else {
        if (guiLoadToolLib(m_traits.type, path.c_str(), kWholeLibrary) < 0)
            m_dialog.m_services.showErrors();
        m_bModified = false;
    }
    RefreshView();
    ShowLibraryInfo();
}

void CLibToolTab::OpenLibrary()
{
    if (m_traits.askBeforeOpen && QuerySaveLibrary() == kAnswerCancelled)
        return;
    const std::wstring path = m_dialog.m_services.openFilePath(kFirstLibraryFileKind + m_traits.type);
    if (path.empty())
        return;
    if (guiLoadToolLib(m_traits.type, path.substr(0, 259).c_str(), kWholeLibrary) < 0)
        m_dialog.m_services.showErrors();
    else
        m_bModified = false;
    RefreshView();
    ShowLibraryInfo();
}

void CLibToolTab::EnableSizes(bool enabled)
{
    for (UINT id : {kDLabel, kLLabel, kLowD, kHighD, kLowL, kHighL, kDTo, kLTo})
        m_dialog.Control(Id(id)).enabled = enabled;
}

void CLibToolTab::OnKindChange()
{
    if (m_traits.type == 1)
        EnableSizes(m_search.SizesSearched(m_dialog));
}

void CLibToolTab::Search()
{
    ResetCursor();
    const tagToolViewSearch search = m_search.Record(m_dialog, 0);
    m_pView = guiToolLib_SearchView(m_traits.type, &search);
    m_dialog.List(Id(kList)).SetItemCountEx(m_pView ? m_pView->shownCount : 0);
    FitColumns();
}

void CLibToolTab::OnEntryStored()
{
    ResetCursor();
    m_bModified = true;
    // the engine's view does not take in an entry that was added: it is built anew, so the
    // new entry is listed (a search the user made is then undone, as by a removal)
    m_pView = guiToolLib_CreateView(m_traits.type, kWholeLibrary);
    m_dialog.List(Id(kList)).SetItemCountEx(m_pView ? m_pView->shownCount : 0);
    FitColumns();
    ShowCount();
}

bool CLibToolTab::OnButton(UINT id)
{
    for (const KindButton& button : m_traits.buttons)
        if (id == Id(button.id)) {
            NewEntry(button.kind);
            return true;
        }
    if (id == Id(kOpen))
        OpenLibrary();
    else if (id == Id(kStore))
        SaveLibraryAs();
    else if (id == Id(kEdit)) {
        if (const tagToolViewItem* item = RowItem(m_dialog.List(Id(kList)).GetSelectedItem()))
            EditEntry(item);
    } else if (id == Id(kDelete))
        DeleteSelected();
    else if (id == Id(kDeleteAll))
        DeleteAll();
    else if (id == Id(kImport))
        Import();
    else if (id == Id(kSearch))
        Search();
    else
        return false;
    return true;
}

void CLibToolTab::Close()
{
    if (m_bClosed)
        return;
    m_bClosed = true;
    // the answer does not keep the dialog open: Cancel closes without storing
    QuerySaveLibrary();
    guiToolLib_FreeView(m_traits.type);
    m_pView = nullptr;
    ResetCursor();
}

CLibTool::CLibTool(CWnd* parent, const TxToolServices& services)
    : TxDynamic(IDD, parent), m_tabTool(*this), m_tabHolder(*this), m_tabAtt(*this), m_services(services)
{
}

CLibTool::~CLibTool()
{
    // a dialog that never ran its close still releases the libraries
    if (m_bOpen) {
        for (CLibToolTab* page : Pages())
            page->m_bModified = false;
        Close();
    }
}

const TxMessageMap* CLibTool::GetThisMessageMap()
{
    return msgmap::Chain<CLibTool, CTxFormDialog>({
        msgmap::OnMessage<&CLibTool::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CLibTool::OnDoubleClick>(UM_LIST_DBLCLK),
        msgmap::OnMessage<&CLibTool::OnHeaderClick>(UM_LIST_HEADERCLICK),
        msgmap::OnMessage<&CLibTool::OnItemStored>(UM_ITEM_STORED),
    });
}

std::vector<CLibToolTab*> CLibTool::Pages()
{
    std::vector<CLibToolTab*> pages = {&m_tabTool, &m_tabHolder};
    if (m_bAttPage)
        pages.push_back(&m_tabAtt);
    return pages;
}

BOOL CLibTool::OnInitDialog()
{
    guiInitToolLib();
    m_bOpen = true;
    for (long type = 1; type <= 3; ++type) {
        const std::wstring path = m_services.libraryFile(type);
        // a library that cannot be read is reported, and the next one is tried all the same
        if (!path.empty() && guiLoadToolLib(type, path.c_str(), 0) != 0)
            m_services.showErrors();
    }
    // attachments exist in every edition but the milling-only one
    m_bAttPage = (m_services.edition() & ~kEditionMillingOnly) != 0;
    std::vector<std::wstring> tabs;
    for (CLibToolTab* page : Pages()) {
        page->OnInitPage();
        tabs.push_back(TxLoadString(page->GetTraits().tabText));
    }
    SetItems(kTab, tabs);
    Control(kTab).selection = 0;
    guiCheckDefaultHolder(0);
    return CTxFormDialog::OnInitDialog();
}

INT_PTR CLibTool::DoModal()
{
    const INT_PTR result = CTxFormDialog::DoModal();
    Close();
    return result;
}

void CLibTool::Close()
{
    if (!m_bOpen)
        return;
    for (CLibToolTab* page : Pages())
        page->Close();
    guiTermToolLib();
    m_bOpen = false;
}

CLibToolTab* CLibTool::PageOfList(WPARAM list)
{
    for (CLibToolTab* page : Pages())
        if (page->IsOwnList(list))
            return page;
    return nullptr;
}

LRESULT CLibTool::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    if (CLibToolTab* page = PageOfList(list); page && cell)
        page->OnCellInfo(*cell);
    return 0;
}

LRESULT CLibTool::OnDoubleClick(WPARAM list, LPARAM row)
{
    if (CLibToolTab* page = PageOfList(list))
        page->OnCellDblClk(static_cast<int>(row));
    return 0;
}

LRESULT CLibTool::OnHeaderClick(WPARAM list, LPARAM column)
{
    if (CLibToolTab* page = PageOfList(list))
        page->OnColumnClick(static_cast<int>(column));
    return 0;
}

LRESULT CLibTool::OnItemStored(WPARAM, LPARAM kind)
{
    const auto flags = static_cast<uint32_t>(kind);
    CLibToolTab* page = (flags & kViewAttachments) ? static_cast<CLibToolTab*>(&m_tabAtt)
                        : (flags & kViewHolder)    ? static_cast<CLibToolTab*>(&m_tabHolder)
                                                   : static_cast<CLibToolTab*>(&m_tabTool);
    if (page != &m_tabAtt || m_bAttPage)
        page->OnEntryStored();
    return 0;
}

void CLibTool::OnButton(UINT id)
{
    if (id == kClose) {
        EndDialog(IDOK);
        return;
    }
    for (CLibToolTab* page : Pages())
        if (page->OnButton(id))
            return;
}

void CLibTool::FormSelected(UINT id, int index)
{
    CTxFormDialog::FormSelected(id, index);
    for (CLibToolTab* page : Pages())
        if (id == page->Id(CLibToolTab::kKind))
            page->OnKindChange();
}
