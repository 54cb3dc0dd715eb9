// The user views as a form: the list of names (edited in place), the name of a new view and
// the buttons that save, delete and move views.
#include "viewtools/user_view_dlg.h"

#include <algorithm>
#include <cwchar>

#include "list_ctrl_ex.h"
#include "string_table.h"
#include "tx_format.h"

namespace {

using U = CUserView;
constexpr UINT kTextName = 20327, kTextDelete = 1101, kTextDeleteAll = 20193, kTextSave = 20208, kTextUp = 21336,
               kTextDown = 21337;

#include "viewtools/user_view_dlg.txres.inc"

// Longest name kept, in characters without the terminator: setName writes a zero at index 127, so
// the name field needs room for 128.
constexpr size_t kNameChars = 127;
constexpr int kColumnWidth = 240;

// Cuts a longer name to fit, so 130 typed characters keep their first 127. wcsncpy fills the rest
// of the range with zeros, which wipes the tail of a longer old name, but adds no terminator when
// the text fills the range; the last line sets it in that case.
void setName(tagGUIPstInfoNames::Entry& entry, const std::wstring& name)
{
    const std::wstring cut = name.substr(0, kNameChars);
    std::wcsncpy(entry.name, cut.c_str(), kNameChars);
    entry.name[kNameChars] = 0;
}

// The field is signed and kNew is its top bit, so a new view's flags would compare as negative.
// Tests on state and order go through this unsigned value.
uint32_t flagsOf(const tagGUIPstInfoNames::Entry& entry) { return static_cast<uint32_t>(entry.flags); }

} // namespace

const TxMessageMap* CUserView::GetThisMessageMap()
{
    return msgmap::Chain<CUserView, CTxFormDialog>({
        msgmap::OnMessage<&CUserView::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CUserView::OnBeginEdit>(UM_LIST_BEGINEDIT),
        msgmap::OnMessage<&CUserView::OnEndEdit>(UM_LIST_ENDEDIT),
        msgmap::OnMessage<&CUserView::OnHeaderClick>(UM_LIST_HEADERCLICK),
    });
}

CUserView::CUserView(CWnd* parent) : TxDynamic(IDD, parent) {}

INT_PTR CUserView::DoModal(long view)
{
    // Kept for OnOK, which hands the names back for this view.
    m_lView = view;
    return CTxFormDialog::DoModal();
}

BOOL CUserView::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    *m_names = {};
    // Fills the dialog's working copy. Renaming, saving and deleting alter this copy, and m_items
    // holds the slot number behind each row, so a row number must go through m_items before it
    // indexes the entries.
    guiGetPstInfoName(m_names.get());
    m_items.clear();
    // the list shows the orders 0, 1, 2, ... up to the first that no view has
    for (uint32_t order = 0;; ++order) {
        // A slot counts when a state bit is set and its low 28 bits equal the order sought: flags
        // 0x40000002 give state 0x40000000 and order 2, hence row 2. An empty slot has order 0 as
        // well, which is why the state is tested too. If two slots share an order, the lower slot
        // is the one listed.
        const auto* entry = std::find_if(std::begin(m_names->entries), std::end(m_names->entries), [order](const auto& e) {
            return (flagsOf(e) & kStateBits) != 0 && (flagsOf(e) & kOrderBits) == order;
        });
        if (entry == std::end(m_names->entries))
            break;
        m_items.push_back(static_cast<int>(entry - std::begin(m_names->entries)));
    }
    CTxListCtrlEx& list = List(kList);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list.m_bMultiSelect = true; // several views are deleted at once
    if (list.GetColumnCount() == 0)
        list.InsertColumn(0, TxLoadString(kTextName).c_str(), kColumnWidth);
    Refresh(m_items.empty() ? -1 : 0);
    return TRUE;
}

std::wstring CUserView::ItemName(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return {};
    const auto& entry = m_names->entries[m_items[static_cast<size_t>(row)]];
    return std::wstring(entry.name, wcsnlen(entry.name, kNameChars + 1));
}

// Brings the list in line with m_items after a change and selects one row. A row past the end
// falls back to the last one: with rows 3 and 4 of five deleted, Refresh(3) finds three items and
// selects row 2. In an empty list that leaves -1, which clears the selection.
void CUserView::Refresh(int selected)
{
    CTxListCtrlEx& list = List(kList);
    // The list is told just the number of rows; their texts are fetched through OnCellInfo, so a
    // new order in m_items needs no item moved in the list.
    list.SetItemCountEx(static_cast<int>(m_items.size()));
    if (selected >= static_cast<int>(m_items.size()))
        selected = static_cast<int>(m_items.size()) - 1;
    if (selected >= 0) {
        list.SelectItem(selected);
        list.EnsureVisible(selected);
    } else {
        list.ClearSelection();
    }
    ShowStatesAgain();
}

LRESULT CUserView::OnCellInfo(WPARAM, LPARAM info)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(info);
    if (!cell || cell->nItem < 0 || cell->nItem >= static_cast<int>(m_items.size()))
        return 0;
    cell->strText = ItemName(cell->nItem);
    cell->nEditKind = kListEditText;
    return 0;
}

LRESULT CUserView::OnBeginEdit(WPARAM, LPARAM) { return 1; }

LRESULT CUserView::OnEndEdit(WPARAM, LPARAM info)
{
    const auto* edit = reinterpret_cast<const NMLVDISPINFOW*>(info);
    // A null text is how a list view's label edit reports that it was cancelled; the old name then
    // stays.
    if (!edit || !edit->item.pszText || edit->item.iItem < 0 || edit->item.iItem >= static_cast<int>(m_items.size()))
        return 0;
    setName(m_names->entries[m_items[static_cast<size_t>(edit->item.iItem)]], edit->item.pszText);
    return 0;
}

void CUserView::Register()
{
    // Below 0x10000000 no state bit is set, whatever the order bits hold. A slot freed by
    // DeleteRow passes this test and can be used again before OK.
    const auto* free = std::find_if(std::begin(m_names->entries), std::end(m_names->entries),
                                    [](const auto& e) { return flagsOf(e) < 0x10000000u; });
    if (free == std::end(m_names->entries))
        return; // all 100 slots hold a view
    const int slot = static_cast<int>(free - std::begin(m_names->entries));
    auto& entry = m_names->entries[slot];
    // The order bits stay 0 for now; OnOK writes the row's place into them.
    entry.flags = static_cast<int32_t>(kNew);
    const std::wstring& typed = Control(kName).text;
    // The default name carries the slot number, not the row: with slot 4 the first free one it is
    // "UserView_4", wherever the view stands in the list.
    setName(entry, typed.empty() ? TxFormatString(L"UserView_%ld", static_cast<long>(slot)) : typed);
    m_items.push_back(slot);
    Refresh(static_cast<int>(m_items.size()) - 1);
}

// Frees the slot in the working copy and closes the gap in m_items. It leaves the list's row count
// alone, so the caller must call Refresh once its deletions are done.
void CUserView::DeleteRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return;
    m_names->entries[m_items[static_cast<size_t>(row)]].flags = 0;
    m_items.erase(m_items.begin() + row);
}

void CUserView::Move(int step)
{
    const std::vector<int> selected = List(kList).GetSelectedItems();
    if (selected.size() != 1)
        return; // moving several at once has no one place to go
    // Moving row 0 up gives -1 and moving the last row down gives the item count; both are
    // refused. Otherwise two neighbours in m_items change places, and the flags follow in OnOK.
    const int row = selected.front(), to = row + step;
    if (row < 0 || to < 0 || to >= static_cast<int>(m_items.size()))
        return;
    std::swap(m_items[static_cast<size_t>(row)], m_items[static_cast<size_t>(to)]);
    Refresh(to);
}

void CUserView::SortByName()
{
    CTxListCtrlEx& list = List(kList);
    // Slots identify the chosen views across the sort, since their row numbers change with it.
    std::vector<int> chosenSlots;
    for (int row : list.GetSelectedItems())
        chosenSlots.push_back(m_items[static_cast<size_t>(row)]);
    // Both directions use a strict comparison, so views with equal names keep their relative order
    // either way.
    std::stable_sort(m_items.begin(), m_items.end(), [this](int a, int b) {
        const std::wstring x(m_names->entries[a].name), y(m_names->entries[b].name);
        return m_bAscending ? x < y : y < x;
    });
    m_bAscending = !m_bAscending;
    // the views chosen stay chosen, wherever the sort put them
    std::vector<int> rows;
    for (size_t row = 0; row < m_items.size(); ++row)
        if (std::find(chosenSlots.begin(), chosenSlots.end(), m_items[row]) != chosenSlots.end())
            rows.push_back(static_cast<int>(row));
    // Refresh selects a single row and scrolls to it, so the full set of chosen rows has to be
    // restored after it.
    Refresh(rows.empty() ? -1 : rows.front());
    list.SetSelectedItems(rows);
    ShowStatesAgain();
}

LRESULT CUserView::OnHeaderClick(WPARAM, LPARAM)
{
    SortByName();
    return 0;
}

void CUserView::DeleteSelected()
{
    const std::vector<int> rows = List(kList).GetSelectedItems(); // ascending
    if (rows.empty())
        return;
    // From the bottom up, so the row numbers still to come stay valid: with rows 1 and 3, deleting
    // 1 first would turn the old row 3 into row 2.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        DeleteRow(*row);
    Refresh(rows.front());
}

void CUserView::OnButton(UINT id)
{
    switch (id) {
    case kRegister: Register(); break;
    case kDelete: DeleteSelected(); break;
    case kDeleteAll:
        while (!m_items.empty())
            DeleteRow(0);
        Refresh(-1);
        break;
    case kUp: Move(-1); break;
    case kDown: Move(1); break;
    default: break;
    }
}

// Writes the rows' order into the flags and hands the whole working copy to the engine.
void CUserView::OnOK()
{
    // Open edits are ended first, so that a name still being typed can reach the working copy
    // through OnEndEdit before it is handed over.
    List(kList).EndAllEdits();
    for (size_t p = 0; p < m_items.size(); ++p) {
        auto& entry = m_names->entries[m_items[p]];
        // The state bits stay and the row becomes the order: 0x40000005 in row 2 becomes
        // 0x40000002, and a new view in row 3 becomes 0x80000003. This numbers the listed views
        // from 0 without gaps, as the reading loop in OnInitDialog needs.
        entry.flags = static_cast<int32_t>((flagsOf(entry) & kStateBits) | static_cast<uint32_t>(p));
    }
    guiSetPstInfoName(m_lView, m_names.get());
    EndDialog(IDOK);
}
