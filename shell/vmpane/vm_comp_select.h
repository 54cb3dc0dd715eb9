// Picks one component of the machine model, or ticks several, in the model's tree: the whole
// machine (its groups at the top, no machine item, no stations) or one component's sub-tree.
#pragma once
#include <string>
#include <vector>

#include "form_dialog.h"
#include "vmpane/vm_tree_ctrl.h"

constexpr UINT IDD_VM_COMP_SELECT = 712;

class CVmCompSelect : public TxDynamic<CVmCompSelect, CTxFormDialog, "CVmCompSelect"> {
public:
    static constexpr UINT kTree = 2333;

    CVmCompSelect();

    // Runs the dialog with the component to select (negative: none, and the whole machine
    // is shown whatever the root) under the root (0 the whole machine); IDOK or IDCANCEL.
    virtual INT_PTR DoModalSelect(long selectId, long rootId);
    BOOL OnInitDialog() override;
    // An item without a component (a heading, "No Component") does not take OK.
    void OnOK() override;
    void FormTreeSelected(UINT id, TxTreeItem* item) override;
    CTreeCtrl* FormTree(UINT id) override;
    // Whether OK takes the selection: none, or an item that carries a component.
    bool CanChoose() const;
    CVmTreeCtrl& TreeCtrl() { return m_wndTree; }

    long m_nSelId = 0;
    std::wstring m_strSelName;
    long m_nRootId = 0;
    int m_bMultiSelect = 0;
    // In: the ids ticked at start (multi-select); out: the ticked ids in display order.
    std::vector<long> m_arrSelIds;

private:
    std::vector<HTREEITEM> ItemsDepthFirst() const;

    CVmTreeCtrl m_wndTree;
};
