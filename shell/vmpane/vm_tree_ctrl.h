// The machine model's components as a tree: the machine root, the model's group entries,
// every component with its children and the components mounted on its stations. Every item
// carries its component's id; the tree reads everything from the engine and keeps nothing
// else.
#pragma once
#include "tree_ctrl_ex.h"

class CVmTreeCtrl : public TxDynamic<CVmTreeCtrl, CTreeCtrl, "CVmTreeCtrl"> {
public:
    // Fills an empty tree with the whole machine (root id 0) or one component's sub-tree.
    void FillTree(long rootId);
    // Selects the item of the component (its own item wins over a station heading with the
    // same id); the first root item when none carries it.
    void SelectComponent(long id);
    // A new component under the selected item (the machine without one): its id, or the
    // engine's negative status with the tree unchanged.
    long AddComponent();
    // The children of the item and of all its descendants in the order of their texts.
    void SortAllChildren(HTREEITEM item);
    // A copy of the item and its sub-tree under the new parent, sorted in; the copy.
    HTREEITEM CopySubtree(HTREEITEM item, HTREEITEM newParent);
    // The component id of the selected item, 0 when none is selected.
    long SelectedComponent() const;

    int m_bShowRoot = 1;
    int m_bShowStations = 1;
    int m_nImageBase = 0;

private:
    HTREEITEM InsertComponent(const wchar_t* text, long id, int image, HTREEITEM parent);
    void AddChildren(long component, HTREEITEM parent, bool inStation);
    void AddStations(long component, HTREEITEM parent);
    void SortAll();
};
