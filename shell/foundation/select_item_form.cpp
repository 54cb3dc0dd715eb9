// The item chooser's lists and buttons in a form.
#include "foundation/select_item_form.h"

#include <string>
#include <vector>

#include "string_table.h"

namespace {

using S = CSelectItem;
#include "foundation/select_item_form.txres.inc"

constexpr int kListWidth = 180;

} // namespace

const TxMessageMap* CSelectItemForm::GetThisMessageMap()
{
    return msgmap::Chain<CSelectItemForm, CTxFormDialog>({
        msgmap::OnMessage<&CSelectItemForm::OnCellInfo>(UM_LIST_CELLINFO),
        msgmap::OnMessage<&CSelectItemForm::OnListClick>(UM_LIST_CLICK),
    });
}

void CSelectItemForm::SetUpLists()
{
    for (UINT id : {S::kAvailable, S::kChosen}) {
        CTxListCtrlEx& list = List(id);
        list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list.m_bMultiSelect = true; // several rows move at once
        std::wstring heading;
        AfxLoadString(id, heading);
        list.InsertColumn(0, heading.c_str(), kListWidth);
    }
    ShowRows();
}

UINT CSelectItemForm::ListId(WPARAM list)
{
    for (UINT id : {S::kAvailable, S::kChosen})
        if (reinterpret_cast<WPARAM>(&List(id)) == list)
            return id;
    return 0;
}

LRESULT CSelectItemForm::OnCellInfo(WPARAM list, LPARAM lParam)
{
    auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
    const UINT id = ListId(list);
    const std::vector<int>& rows = m_chooser.Rows(id);
    if (id && cell->nItem >= 0 && cell->nItem < static_cast<int>(rows.size())) {
        tagGUIPackParams names{};
        m_chooser.GetItems(&names);
        const wchar_t* name = guiPackItemName(names, rows[static_cast<size_t>(cell->nItem)]);
        cell->strText = name ? name : L"";
    }
    return 0;
}

LRESULT CSelectItemForm::OnListClick(WPARAM list, LPARAM)
{
    if (const UINT id = ListId(list))
        m_chooser.Select(id, List(id).GetSelectedItems());
    return 0;
}

void CSelectItemForm::OnButton(UINT id)
{
    // the rows selected with Ctrl or Shift reach the list after its click
    for (UINT listId : {S::kAvailable, S::kChosen})
        m_chooser.Select(listId, List(listId).GetSelectedItems());
    m_chooser.OnButton(id);
    ShowRows();
}

void CSelectItemForm::ShowRows()
{
    for (UINT id : {S::kAvailable, S::kChosen}) {
        CTxListCtrlEx& list = List(id);
        list.SetItemCountEx(static_cast<int>(m_chooser.Rows(id).size()));
        list.SetSelectedItems(m_chooser.Selection(id));
    }
}
