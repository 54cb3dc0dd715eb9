// Tree items, their rows and the program tree's clicks.
#include "tree_ctrl_ex.h"

#include <algorithm>

#include "plat_status.h"
#include "plat_window_gui.h"

// Keeps a tree of items in memory, lays it out as rows of equal height and turns clicks into
// selection, expansion and messages to the parent window. An item is owned by its parent's
// children vector, or by m_roots at the top level, and its handle is simply its address. m_items
// holds the addresses of the live items; Holds looks a handle up there before it is dereferenced,
// so inserting and deleting must keep both structures in step. CTxTreeCtrlEx lets the base class
// act on a click first and then hands the parent a hit-test record.
struct TxTreeItem {
    std::wstring text;
    int image = 0;
    int selectedImage = 0;
    bool expanded = false;
    bool checked = false;
    // Independent of checked: GetPartialCheck reports it only while checked is false.
    bool partial = false;
    // The caller's own value, stored and returned without being interpreted.
    DWORD_PTR data = 0;
    // Null for a top-level item, never TVI_ROOT. It does not own; the parent outlives the item
    // because it owns it.
    TxTreeItem* parent = nullptr;
    std::vector<std::unique_ptr<TxTreeItem>> children;
};

namespace {

using Items = std::vector<std::unique_ptr<TxTreeItem>>;

// Counts all levels, collapsed ones too: one root with two leaf children gives 1 + 2 = 3.
UINT countOf(const Items& items)
{
    UINT count = 0;
    for (const auto& item : items)
        count += 1 + countOf(item->children);
    return count;
}

// Compares addresses only and never dereferences wanted.
bool contains(const Items& items, HTREEITEM wanted)
{
    return std::any_of(items.begin(), items.end(),
                       [wanted](const auto& item) { return item.get() == wanted || contains(item->children, wanted); });
}

} // namespace

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl() = default;

// TVI_ROOT is a marker and not an item, so it is refused here; methods that accept it test for it
// separately.
bool CTreeCtrl::Holds(HTREEITEM item) const { return item && item != TVI_ROOT && m_items.count(item) != 0; }

// Takes the item and its whole subtree out of m_items. It reads the children, so it must run while
// they still exist; freeing them is left to the owning vector.
void CTreeCtrl::Forget(const TxTreeItem& item)
{
    m_items.erase(&item);
    for (const auto& child : item.children)
        Forget(*child);
}

// Does not check the handle: pass null or TVI_ROOT for the top level, or an item known to be live.
Items& CTreeCtrl::ChildrenOf(HTREEITEM parent) { return parent == TVI_ROOT || !parent ? m_roots : parent->children; }

// The checking counterpart: an unknown handle gives null, while a leaf gives an empty list.
const Items* CTreeCtrl::ChildrenOf(HTREEITEM parent) const
{
    if (parent == TVI_ROOT || !parent)
        return &m_roots;
    return Holds(parent) ? &parent->children : nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    // A null parent is refused here, although ChildrenOf would read it as the top level.
    if (parent != TVI_ROOT && !Holds(parent))
        return nullptr;
    Items& siblings = ChildrenOf(parent);
    auto item = std::make_unique<TxTreeItem>();
    item->text = text ? text : L"";
    item->image = image;
    item->selectedImage = selectedImage;
    item->parent = parent == TVI_ROOT ? nullptr : parent;
    // Moving the unique_ptr leaves the object where it is, so this address stays a valid handle
    // when siblings are inserted, deleted or sorted.
    HTREEITEM made = item.get();
    m_items.insert(made);
    Changed();
    // With siblings A and B, after = A puts the item between them. A value that matches no
    // sibling, such as TVI_LAST, appends it.
    auto at = std::find_if(siblings.begin(), siblings.end(), [after](const auto& s) { return s.get() == after; });
    siblings.insert(after == TVI_FIRST ? siblings.begin() : at == siblings.end() ? siblings.end() : at + 1,
                    std::move(item));
    return made;
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item)
{
    if (item == TVI_ROOT)
        return DeleteAllItems();
    if (!Holds(item))
        return FALSE;
    // The selection may lie anywhere below the item; left alone, m_selected would point to a freed
    // object.
    if (m_selected && (m_selected == item || contains(item->children, m_selected)))
        m_selected = nullptr;
    // Must precede the erase below, which frees the item and the children that Forget walks
    // through.
    Forget(*item);
    Changed();
    Items& siblings = ChildrenOf(item->parent ? item->parent : TVI_ROOT);
    std::erase_if(siblings, [item](const auto& s) { return s.get() == item; });
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    m_roots.clear();
    m_items.clear();
    m_selected = nullptr;
    Changed();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const { return countOf(m_roots); }

HTREEITEM CTreeCtrl::GetRootItem() const { return m_roots.empty() ? nullptr : m_roots.front().get(); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    const Items* children = ChildrenOf(item);
    return children && !children->empty() ? children->front().get() : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    if (!Holds(item))
        return nullptr;
    const Items& siblings = item->parent ? item->parent->children : m_roots;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == item)
            return siblings[i + 1].get();
    return nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return Holds(item) ? item->parent : nullptr; }

// One setter for the bool members, picked by member pointer. Changed is called only if the stored
// value differs, and any nonzero value counts as on.
BOOL CTreeCtrl::SetItemFlag(HTREEITEM item, bool TxTreeItem::*flag, BOOL on)
{
    if (!Holds(item))
        return FALSE;
    if (item->*flag != (on != FALSE))
        Changed();
    item->*flag = on != FALSE;
    return TRUE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) { return SetItemFlag(item, &TxTreeItem::checked, check); }

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const { return Holds(item) && item->checked; }

BOOL CTreeCtrl::SetPartialCheck(HTREEITEM item, BOOL partial) { return SetItemFlag(item, &TxTreeItem::partial, partial); }

// A full check hides the partial mark without clearing it, so it shows again once the item is
// unchecked.
BOOL CTreeCtrl::GetPartialCheck(HTREEITEM item) const { return Holds(item) && !item->checked && item->partial; }

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (!Holds(item))
        return FALSE;
    item->data = data;
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const { return Holds(item) ? item->data : 0; }

std::wstring CTreeCtrl::GetItemText(HTREEITEM item) const { return Holds(item) ? item->text : std::wstring(); }

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    if (item != TVI_ROOT && item && !Holds(item))
        return FALSE;
    Items& children = ChildrenOf(item);
    // Sorts this one level by character code, so upper and lower case differ; items with equal
    // text keep their order.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a->text < b->text; });
    Changed();
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (!Holds(item))
        return FALSE;
    image = item->image;
    selectedImage = item->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    if (!Holds(item))
        return FALSE;
    // Any code other than TVE_TOGGLE and TVE_EXPAND collapses the item.
    const bool expanded = code == TVE_TOGGLE ? !item->expanded : code == TVE_EXPAND;
    if (item->expanded != expanded)
        Changed();
    item->expanded = expanded;
    return TRUE;
}

bool CTreeCtrl::IsExpanded(HTREEITEM item) const { return Holds(item) && item->expanded; }

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    // Null is accepted and clears the selection.
    if (item && !Holds(item))
        return FALSE;
    m_selected = item;
    return TRUE;
}

// There is no scroll offset: the first row is the first top-level item.
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetRootItem(); }

// Steps through the rows from top to bottom. With A expanded over B and followed by C, the order
// is A, B, C; with A collapsed, B is skipped.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const
{
    if (!Holds(item))
        return nullptr;
    if (item->expanded && !item->children.empty())
        return item->children.front().get();
    // the next sibling of the item or of the nearest ancestor that has one
    for (HTREEITEM at = item; at; at = at->parent)
        if (HTREEITEM next = GetNextSiblingItem(at))
            return next;
    return nullptr;
}

int CTreeCtrl::Depth(HTREEITEM item) const
{
    int depth = 0;
    for (HTREEITEM at = item->parent; at; at = at->parent)
        ++depth;
    return depth;
}

// A top-level item has depth 0, so its text begins at kIndent + m_imageWidth; each level below
// adds one kIndent.
int CTreeCtrl::GetItemTextLeft(HTREEITEM item) const
{
    return Holds(item) ? (Depth(item) + 1) * kIndent + m_imageWidth : 0;
}

// Walks the rows from the top, so the cost grows with their number. An item below a collapsed
// ancestor never comes up and gives kPlatNoIndex, as an unknown handle does.
int CTreeCtrl::GetItemTop(HTREEITEM item) const
{
    int top = 0;
    for (HTREEITEM row = GetFirstVisibleItem(); row; row = GetNextVisibleItem(row), top += kItemHeight)
        if (row == item)
            return top;
    return kPlatNoIndex;
}

HTREEITEM CTreeCtrl::HitTest(POINT point, UINT* flags) const
{
    UINT where = TVHT_NOWHERE;
    HTREEITEM hit = nullptr;
    // A row takes the full width: a point beside the text still hits the item, and only the flags
    // tell the zones apart.
    if (point.x >= 0 && point.y >= 0 && point.x < m_cx && point.y < m_cy) {
        int top = 0;
        for (HTREEITEM row = GetFirstVisibleItem(); row && !hit; row = GetNextVisibleItem(row), top += kItemHeight)
            if (point.y >= top && point.y < top + kItemHeight)
                hit = row;
    }
    if (hit) {
        // The zones are tested from right to left. A text of 3 characters covers 3 * kCharWidth
        // from textLeft; the image lies just left of that, and what remains is indent. With
        // m_imageWidth 0 the icon zone does not exist.
        const int textLeft = GetItemTextLeft(hit);
        const int textRight = textLeft + static_cast<int>(hit->text.size()) * kCharWidth;
        where = point.x >= textRight                          ? TVHT_ONITEMRIGHT
                : point.x >= textLeft                         ? TVHT_ONITEMLABEL
                : point.x >= textLeft - m_imageWidth && m_imageWidth ? TVHT_ONITEMICON
                                                              : TVHT_ONITEMINDENT;
    }
    if (flags)
        *flags = where;
    return hit;
}

void CTreeCtrl::OnLButtonDown(POINT point)
{
    UINT flags = 0;
    if (HTREEITEM item = HitTest(point, &flags))
        SelectItem(item);
}

void CTreeCtrl::OnLButtonDblClk(POINT point)
{
    UINT flags = 0;
    if (HTREEITEM item = HitTest(point, &flags)) {
        SelectItem(item);
        Expand(item, TVE_TOGGLE);
    }
}

LRESULT CTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Mouse messages pack two signed coordinates into lParam, and these macros keep negative ones
    // negative.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN: OnLButtonDown(point); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(point); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

// ---- the program's tree ---------------------------------------------------------------

void CTxTreeCtrlEx::DeleteChildItems(HTREEITEM item)
{
    // each child's descendants before the child
    while (HTREEITEM child = GetChildItem(item)) {
        // The first child is fetched afresh on each pass, because DeleteItem frees the one just
        // handled.
        DeleteChildItems(child);
        DeleteItem(child);
    }
}

TVHITTESTINFO CTxTreeCtrlEx::HitTestAt(POINT point) const
{
    TVHITTESTINFO info{point, 0, nullptr};
    info.hItem = HitTest(point, &info.flags);
    return info;
}

// The parent receives the address of the caller's local record, so it must not keep it after
// WindowProc returns. A click that hit no item is not reported.
void CTxTreeCtrlEx::Report(UINT message, TVHITTESTINFO& info)
{
    // straight to the parent's handling, as a send would: a pane has no handle of its own
    if (info.hItem && GetParent())
        GetParent()->WindowProc(message, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(&info));
}

// The point is hit-tested before the tree acts on the click, so the record names the item
// under the point as it was.
void CTxTreeCtrlEx::OnLButtonDown(POINT point)
{
    TVHITTESTINFO info = HitTestAt(point);
    CTreeCtrl::OnLButtonDown(point);
    Report(UM_TREE_CLICK, info);
}

void CTxTreeCtrlEx::ClickCheckBox(HTREEITEM item)
{
    if (!m_bCheckBoxes || !IsWindowEnabled() || !Holds(item))
        return;
    // Flipped before the report, so the parent already reads the new state with GetCheck.
    SetCheck(item, !GetCheck(item));
    SelectItem(item);
    TVHITTESTINFO info{{0, 0}, TVHT_ONITEMSTATEICON, item};
    Report(UM_TREE_CLICK, info);
}

void CTxTreeCtrlEx::LabelAction(HTREEITEM item, UINT message)
{
    if (!IsWindowEnabled() || !Holds(item))
        return;
    SelectItem(item);
    // No mouse position is involved: the point is zero, and the flag and the item tell the parent
    // what was hit.
    TVHITTESTINFO info{{0, 0}, TVHT_ONITEMLABEL, item};
    Report(message, info);
}

void CTxTreeCtrlEx::ClickLabel(HTREEITEM item) { LabelAction(item, UM_TREE_CLICK); }

void CTxTreeCtrlEx::DoubleClickLabel(HTREEITEM item) { LabelAction(item, UM_TREE_DBLCLK); }

void CTxTreeCtrlEx::RightClickItem(HTREEITEM item) { LabelAction(item, UM_TREE_RCLICK); }

void CTxTreeCtrlEx::OnLButtonDblClk(POINT point)
{
    TVHITTESTINFO info = HitTestAt(point);
    CTreeCtrl::OnLButtonDblClk(point);
    Report(UM_TREE_DBLCLK, info);
}
