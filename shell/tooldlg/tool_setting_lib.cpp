// The library browser as a form over the engine's view of the library.
#include "tooldlg/tool_setting_lib.h"

#include <cwchar>

#include "gui_files.h"
#include "gui_files_views.h"
#include "list_ctrl_ex.h"
#include "string_table.h"
#include "plat_text.h"
#include "foundation/tool_kinds.h"
#include "tooldlg/tool_launchers.h"

namespace {

using L = CToolSettingLib;
constexpr UINT kTextTitle = 20638, kTextOpen = 21905, kTextName = 20149, kTextKind = 20081, kTextSizes = 20150,
               kTextShowAll = 21906, kTextClose = 20209, kTextPath = 2441, kClose = IDOK, kNameLabel = 1531;

#include "tooldlg/tool_setting_lib.txres.inc"

constexpr uint32_t kSearchName = 0x2, kNoTurningRows = 0x10000000, kNoMillingRows = 0x20000000;
constexpr size_t kNameChars = 64;

} // namespace

CToolSettingLib::CToolSettingLib(long channel, long library, int subset, CWnd* parent, const TxToolServices& services)
    : TxDynamic(IDD, parent), m_pOwner(parent), m_services(services), m_nChannel(channel), m_nLibrary(library),
      m_nSubset(subset)
{
}

const TxMessageMap* CToolSettingLib::GetThisMessageMap()
{
    return msgmap::Chain<CToolSettingLib, CTxFormDialog>({
        msgmap::OnMessage<&CToolSettingLib::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CToolSettingLib::OnDoubleClick>(UM_LIST_DBLCLK),
    });
}

BOOL CToolSettingLib::OnInitDialog()
{
    Control(kPath).readOnly = true;
    Control(kSearch).text = TxLoadString(kSearch);
    GetToolKindNames(m_arKindNames);
    GetToolHandNames(m_arHandNames);
    GetBiteCodeNames(m_arCodeNames);
    // the view keeps the subset's entries: milling tools, or turning inserts
    m_pView = guiToolLib_CreateView(m_nLibrary, m_nSubset == 1 ? 1 : 2);
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list.m_bDblClkNotify = TRUE; // a double click opens the entry's editor
    list.InsertColumn(0, TxLoadString(kTextKind).c_str(), 80);
    list.InsertColumn(1, TxLoadString(kTextName).c_str(), 120);
    list.InsertColumn(2, TxLoadString(kTextSizes).c_str(), 180);
    tagGUIPackParams block{};
    const GuiRegisteredPath path{block};
    path.kind() = 18 + static_cast<int32_t>(m_nLibrary);
    guiGetPathName(&block);
    Control(kPath).text = path.path();
    ShowRows();
    return CTxFormDialog::OnInitDialog();
}

CToolSettingLib::~CToolSettingLib()
{
    if (m_pView)
        guiToolLib_FreeView(m_nLibrary);
}

void CToolSettingLib::ShowRows() { List(kList).SetItemCountEx(m_pView ? m_pView->shownCount : 0); }

const tagToolViewItem* CToolSettingLib::RowItem(int row) const
{
    if (!m_pView || row < 0)
        return nullptr;
    int shown = 0;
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
    case 2:
        if (item->flags & kViewMill) {
            wchar_t sizes[128];
            std::swprintf(sizes, 128, L"D:%.4lf  L:%.4lf  E:%.4lf", item->size1, item->size2, item->size3);
            return sizes;
        }
        if (item->flags & kViewInsert)
            return item->hand < 0 ? L"C:" + TxNameAt(m_arCodeNames, item->letterClass)
                                  : L"LR:" + TxNameAt(m_arHandNames, item->hand) + L"  C:" + TxNameAt(m_arCodeNames, item->letterClass);
        return {};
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

void CToolSettingLib::Search(bool everything)
{
    tagToolViewSearch search{};
    search.flags = m_nSubset == 1 ? kNoTurningRows : kNoMillingRows;
    std::wstring name = Control(kName).text;
    const size_t first = name.find_first_not_of(L" \t"), last = name.find_last_not_of(L" \t");
    name = first == std::wstring::npos ? std::wstring() : name.substr(first, last - first + 1);
    if (!everything && !name.empty()) {
        search.flags |= kSearchName;
        std::wcsncpy(search.text, name.c_str(), kNameChars - 1);
    }
    m_pView = guiToolLib_SearchView(m_nLibrary, &search);
    ShowRows();
}

void CToolSettingLib::OnButton(UINT id)
{
    switch (id) {
    case kOpen: OpenRow(List(kList).GetSelectedItem()); break;
    case kSearch: Search(false); break;
    case kShowAll: Search(true); break;
    case kClose: EndDialog(IDOK); break;
    default: break;
    }
}
