// A state-only tree control: items with a text and two image numbers under a parent, shown
// one row each (the children of expanded items below them, indented a step a level); a
// point hits the row it lies on. The program's variant tells its parent of left clicks and
// double clicks on items and can empty an item of its descendants.
#pragma once
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "frame_wnd.h"

using DWORD_PTR = uintptr_t; // a data word that may hold a pointer

struct TxTreeItem;
using HTREEITEM = TxTreeItem*;
// Inserting under the root, before the first child and after the last.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));

// Where a point lies in a row.
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};

class CTreeCtrl : public TxDynamic<CTreeCtrl, CWnd, "CTreeCtrl"> {
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    HTREEITEM InsertItem(const wchar_t* text, int image = 0, int selectedImage = 0, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    // The item and everything below it go.
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
    std::wstring GetItemText(HTREEITEM item) const;
    // The item's children (TVI_ROOT: the top level) in the order of their texts; equal texts
    // keep their order.
    BOOL SortChildren(HTREEITEM item);
    // An item's check box (shown with m_bCheckBoxes); FALSE for an item not in the tree.
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
    BOOL GetCheck(HTREEITEM item) const;
    // An unticked box drawn partly ticked, as for an item of which only some children are
    // ticked; a tick outweighs it.
    BOOL SetPartialCheck(HTREEITEM item, BOOL partial = TRUE);
    BOOL GetPartialCheck(HTREEITEM item) const;
    BOOL m_bCheckBoxes = FALSE;
    // A title over the items' column, shown as the tree's header; empty for no header.
    void SetColumnTitle(std::wstring title)
    {
        if (title != m_columnTitle)
            Changed();
        m_columnTitle = std::move(title);
    }
    const std::wstring& GetColumnTitle() const { return m_columnTitle; }
    // A value the program keeps with an item (0 at first, and for an item not in the tree).
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    // A disabled tree takes no clicks.
    void EnableWindow(BOOL enable)
    {
        if (m_bEnabled != (enable != FALSE))
            Changed();
        m_bEnabled = enable != FALSE;
    }
    BOOL IsWindowEnabled() const { return m_bEnabled; }
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;

    BOOL Expand(HTREEITEM item, UINT code);
    bool IsExpanded(HTREEITEM item) const;
    BOOL SelectItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const { return m_selected; }

    // The rows shown, top to bottom: the first row and the one after an item, or null.
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
    // The left edge of the item's text.
    int GetItemTextLeft(HTREEITEM item) const;
    // The item's row (its top), or -1 when it is not shown.
    int GetItemTop(HTREEITEM item) const;
    // The item of the row under the point (null below the last row or outside the client
    // area) and where in the row it lies.
    HTREEITEM HitTest(POINT point, UINT* flags) const;

    void SetClientSize(int cx, int cy)
    {
        m_cx = cx;
        m_cy = cy;
    }
    // Room for an image in front of the texts, as an image list gives it.
    void SetImageWidth(int cx) { m_imageWidth = cx; }
    static constexpr int kItemHeight = 18;
    static constexpr int kIndent = 19;
    static constexpr int kCharWidth = 7;

    // What a left click and a double click do to the tree itself: the click selects the
    // item, the double click also opens or closes it.
    virtual void OnLButtonDown(POINT point);
    virtual void OnLButtonDblClk(POINT point);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Counts every change of what the rows show (items, texts, boxes, open branches,
    // enabled): a view of the tree rebuilds its rows only when it moved.
    unsigned long Revision() const { return m_revision; }

protected:
    bool Holds(HTREEITEM item) const;

private:
    void Changed() { ++m_revision; }
    // Sets one of the item's switches, counting a change.
    BOOL SetItemFlag(HTREEITEM item, bool TxTreeItem::*flag, BOOL on);
    void Forget(const TxTreeItem& item);

    std::vector<std::unique_ptr<TxTreeItem>>& ChildrenOf(HTREEITEM parent);
    const std::vector<std::unique_ptr<TxTreeItem>>* ChildrenOf(HTREEITEM parent) const;
    int Depth(HTREEITEM item) const;

    std::vector<std::unique_ptr<TxTreeItem>> m_roots;
    // every item in the tree, for telling a live handle from a stale one at once
    std::unordered_set<const TxTreeItem*> m_items;
    unsigned long m_revision = 0;
    HTREEITEM m_selected = nullptr;
    bool m_bEnabled = true;
    std::wstring m_columnTitle;
    int m_cx = 0, m_cy = 0;
    int m_imageWidth = 0;
};

// Sent to the parent: wParam the tree's handle, lParam the TVHITTESTINFO of the point.
constexpr UINT UM_TREE_DBLCLK = 3024;
constexpr UINT UM_TREE_CLICK = 3025;
// A right click on an item (its context menu asked for), as UM_TREE_DBLCLK.
constexpr UINT UM_TREE_RCLICK = 3026;

class CTxTreeCtrlEx : public TxDynamic<CTxTreeCtrlEx, CTreeCtrl, "CTxTreeCtrlEx"> {
public:
    // Deletes every descendant of the item, deepest first; the item stays.
    void DeleteChildItems(HTREEITEM item);

    void OnLButtonDown(POINT point) override;
    void OnLButtonDblClk(POINT point) override;
    // The user clicked the item's check box (as a GUI back-end's own tree reports it): the
    // box toggles, the item is selected and the parent hears of a click on the state icon.
    void ClickCheckBox(HTREEITEM item);
    // The user clicked the item's text: the item is selected and the parent hears of a
    // click on the label.
    void ClickLabel(HTREEITEM item);
    // The user double-clicked the item's text, or right-clicked the item (as a back-end's own
    // tree reports it): the item is selected and the parent hears of it.
    void DoubleClickLabel(HTREEITEM item);
    void RightClickItem(HTREEITEM item);

    int m_bPlainImages = 0;

private:
    TVHITTESTINFO HitTestAt(POINT point) const;
    void Report(UINT message, TVHITTESTINFO& info);
    // Selects an enabled tree's item and reports the message on its label.
    void LabelAction(HTREEITEM item, UINT message);
};
