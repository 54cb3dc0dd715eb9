// The component chooser over the engine's machine model.
#include "vmpane/vm_comp_select.h"

#include <algorithm>
#include <functional>

#include "string_table.h"
#include "vmpane/vm_strings.h"

namespace {

#include "vmpane/vm_comp_select.txres.inc"

} // namespace

CVmCompSelect::CVmCompSelect() : TxDynamic<CVmCompSelect, CTxFormDialog, "CVmCompSelect">(IDD_VM_COMP_SELECT) {}

// A negative selectId resets both numbers, so the call (-1, 7) drops the 7 and starts with 0 and
// 0.
INT_PTR CVmCompSelect::DoModalSelect(long selectId, long rootId)
{
    m_nSelId = selectId < 0 ? 0 : selectId;
    m_nRootId = selectId < 0 ? 0 : rootId;
    return DoModal();
}

BOOL CVmCompSelect::OnInitDialog()
{
    CTxFormDialog::OnInitDialog();
    m_wndTree.DeleteAllItems();
    m_wndTree.m_bCheckBoxes = m_bMultiSelect ? TRUE : FALSE;
    m_wndTree.m_bShowRoot = 0;
    m_wndTree.m_bShowStations = 0;
    m_wndTree.FillTree(m_nRootId);
    // m_arrSelIds works both ways: here it presets the ticks, and OnOK fills it again from them.
    // An id without an item in this tree sets no tick and so is gone after OK.
    if (m_bMultiSelect)
        for (HTREEITEM item : ItemsDepthFirst()) {
            const long id = static_cast<long>(m_wndTree.GetItemData(item));
            m_wndTree.SetCheck(item, std::find(m_arrSelIds.begin(), m_arrSelIds.end(), id) != m_arrSelIds.end());
        }
    m_wndTree.SelectComponent(m_nSelId);
    return FALSE;
}

// Lists each item before its children and those before its next sibling: for A with child B,
// followed by C, the result is A, B, C. An empty tree gives an empty list. The walk is held in a
// std::function because it calls itself.
std::vector<HTREEITEM> CVmCompSelect::ItemsDepthFirst() const
{
    std::vector<HTREEITEM> items;
    const std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
        for (HTREEITEM item = first; item; item = m_wndTree.GetNextSiblingItem(item)) {
            items.push_back(item);
            walk(m_wndTree.GetChildItem(item));
        }
    };
    walk(m_wndTree.GetRootItem());
    return items;
}

// No selection is acceptable, but a selected item whose data is 0 is not; OnOK then returns early
// and the dialog stays open.
bool CVmCompSelect::CanChoose() const
{
    HTREEITEM selected = m_wndTree.GetSelectedItem();
    return !selected || m_wndTree.GetItemData(selected) != 0;
}

void CVmCompSelect::FormTreeSelected(UINT id, TxTreeItem* item)
{
    if (id == kTree && item)
        m_wndTree.SelectItem(item);
}

CTreeCtrl* CVmCompSelect::FormTree(UINT id) { return id == kTree ? &m_wndTree : nullptr; }

void CVmCompSelect::OnOK()
{
    if (!CanChoose())
        return;
    HTREEITEM selected = m_wndTree.GetSelectedItem();
    // Without a selection the dialog still ends with IDOK, giving id 0 and an empty name.
    m_nSelId = selected ? static_cast<long>(m_wndTree.GetItemData(selected)) : 0;
    m_strSelName = selected ? m_wndTree.GetItemText(selected) : std::wstring();
    // The ticks are separate from the selected item: several ids go to m_arrSelIds in tree order,
    // while m_nSelId still holds the selected one. Without multiple choice the array is left as
    // the caller set it.
    if (m_bMultiSelect) {
        m_arrSelIds.clear();
        for (HTREEITEM item : ItemsDepthFirst())
            if (m_wndTree.GetCheck(item))
                m_arrSelIds.push_back(static_cast<long>(m_wndTree.GetItemData(item)));
    }
    EndDialog(IDOK);
}
