// The tree control: its rows, what a point hits, emptying an item, and the clicks the
// program's tree reports to its parent.
#include "tree_ctrl_ex.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "plat_window_gui.h"

namespace {

// Records what the tree reports, with the hit record as it came.
class CTreeParent : public TxDynamic<CTreeParent, CWnd, "CTreeParent"> {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_TREE_CLICK || message == UM_TREE_DBLCLK) {
            const auto* info = reinterpret_cast<const TVHITTESTINFO*>(lParam);
            reports.push_back({message, reinterpret_cast<HWND>(wParam), info->hItem, info->flags, info->pt.y});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    struct Report {
        UINT message;
        HWND tree;
        HTREEITEM item;
        UINT flags;
        LONG y;
    };
    std::vector<Report> reports;
};

// Machine > (Head > (Spindle, Tool), Table) and a second root, Stock.
class Tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent_.CreateHandle());
        tree_.SetParent(&parent_);
        ASSERT_TRUE(tree_.CreateHandle());
        tree_.SetClientSize(200, 200);
        machine_ = tree_.InsertItem(L"Machine");
        head_ = tree_.InsertItem(L"Head", 1, 2, machine_);
        spindle_ = tree_.InsertItem(L"Spindle", 0, 0, head_);
        tool_ = tree_.InsertItem(L"Tool", 0, 0, head_);
        table_ = tree_.InsertItem(L"Table", 0, 0, machine_);
        stock_ = tree_.InsertItem(L"Stock");
    }
    void TearDown() override
    {
        tree_.DestroyWindow();
        parent_.DestroyWindow();
    }
    std::vector<std::wstring> rows() const
    {
        std::vector<std::wstring> out;
        for (HTREEITEM row = tree_.GetFirstVisibleItem(); row; row = tree_.GetNextVisibleItem(row))
            out.push_back(tree_.GetItemText(row));
        return out;
    }
    static LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

    CTreeParent parent_;
    CTxTreeCtrlEx tree_;
    HTREEITEM machine_, head_, spindle_, tool_, table_, stock_;
};

TEST_F(Tree, RowsFollowWhatIsExpandedAndAPointHitsTheRowItLiesOn)
{
    EXPECT_EQ(tree_.GetCount(), 6u);
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Machine", L"Stock"}));
    tree_.Expand(machine_, TVE_EXPAND);
    tree_.Expand(head_, TVE_EXPAND);
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"Machine", L"Head", L"Spindle", L"Tool", L"Table", L"Stock"}));
    EXPECT_EQ(tree_.GetItemTop(tool_), 3 * CTreeCtrl::kItemHeight);
    EXPECT_EQ(tree_.GetItemTextLeft(spindle_), 3 * CTreeCtrl::kIndent);
    const int textLeft = tree_.GetItemTextLeft(tool_), y = 3 * CTreeCtrl::kItemHeight + 2;
    const struct {
        POINT point;
        HTREEITEM item;
        UINT flags;
    } cases[] = {
        {{textLeft + 1, y}, tool_, TVHT_ONITEMLABEL},
        {{textLeft - 1, y}, tool_, TVHT_ONITEMINDENT},
        {{199, y}, tool_, TVHT_ONITEMRIGHT},
        {{10, 6 * CTreeCtrl::kItemHeight + 1}, nullptr, TVHT_NOWHERE}, // below the last row
        {{10, 250}, nullptr, TVHT_NOWHERE},                            // outside the client area
    };
    for (const auto& c : cases) {
        UINT flags = 0;
        EXPECT_EQ(tree_.HitTest(c.point, &flags), c.item) << c.point.x << "," << c.point.y;
        EXPECT_EQ(flags, c.flags) << c.point.x << "," << c.point.y;
    }
    tree_.SetImageWidth(19);
    UINT flags = 0;
    EXPECT_EQ(tree_.HitTest({tree_.GetItemTextLeft(tool_) - 5, y}, &flags), tool_);
    EXPECT_EQ(flags, TVHT_ONITEMICON);
}

TEST_F(Tree, DeletingChildItemsLeavesTheItemItself)
{
    tree_.DeleteChildItems(spindle_); // a leaf: nothing
    EXPECT_EQ(tree_.GetCount(), 6u);
    tree_.SelectItem(tool_);
    tree_.DeleteChildItems(machine_);
    EXPECT_EQ(tree_.GetCount(), 2u) << "the root and the other root stay";
    EXPECT_EQ(tree_.GetChildItem(machine_), nullptr);
    EXPECT_EQ(tree_.GetSelectedItem(), nullptr) << "a deleted selection is no selection";
    EXPECT_EQ(tree_.GetItemText(machine_), L"Machine");
    EXPECT_EQ(tree_.GetNextSiblingItem(machine_), stock_);
    EXPECT_EQ(tree_.InsertItem(L"Orphan", 0, 0, tool_), nullptr) << "no parent that is gone";
}

TEST_F(Tree, ClicksOnItemsReachTheParentAndClicksBelowThemDoNot)
{
    tree_.SendMessage(WM_LBUTTONDOWN, 0, at(25, 5));
    tree_.SendMessage(WM_LBUTTONDOWN, 0, at(25, 2 * CTreeCtrl::kItemHeight + 3)); // below the two rows
    tree_.SendMessage(WM_LBUTTONDBLCLK, 0, at(25, 5));
    ASSERT_EQ(parent_.reports.size(), 2u);
    EXPECT_EQ(parent_.reports[0].message, UM_TREE_CLICK);
    EXPECT_EQ(parent_.reports[0].tree, tree_.GetSafeHwnd());
    EXPECT_EQ(parent_.reports[0].item, machine_);
    EXPECT_EQ(parent_.reports[0].flags, TVHT_ONITEMLABEL);
    EXPECT_EQ(parent_.reports[0].y, 5);
    EXPECT_EQ(parent_.reports[1].message, UM_TREE_DBLCLK);
    EXPECT_EQ(tree_.GetSelectedItem(), machine_);
    EXPECT_TRUE(tree_.IsExpanded(machine_)) << "the tree acted on the double click too";

    // the record names the item hit before the tree acted: the double click that closes the
    // root reports the root; then the rows close up and the second one is Stock
    parent_.reports.clear();
    tree_.SendMessage(WM_LBUTTONDBLCLK, 0, at(25, 5));
    tree_.SendMessage(WM_LBUTTONDOWN, 0, at(25, CTreeCtrl::kItemHeight + 3));
    ASSERT_EQ(parent_.reports.size(), 2u);
    EXPECT_EQ(parent_.reports[0].item, machine_);
    EXPECT_EQ(parent_.reports[1].item, stock_);
}

} // namespace

// A view of the tree reads it again only when its revision moved: every change of what the
// rows show moves it, reads and changes to the same state do not, and the handles of a
// deleted branch are no longer the tree's.
TEST_F(Tree, TheRevisionMovesOnEveryChangeTheRowsShowAndOnNothingElse)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    const Step steps[] = {
        {"read", [&] { (void)tree_.GetItemText(tool_), (void)rows(), (void)tree_.GetCount(); }, false},
        {"insert", [&] { tree_.InsertItem(L"Coolant", 0, 0, head_); }, true},
        {"expand", [&] { tree_.Expand(machine_, TVE_EXPAND); }, true},
        {"expand again", [&] { tree_.Expand(machine_, TVE_EXPAND); }, false},
        {"check", [&] { tree_.SetCheck(table_, TRUE); }, true},
        {"check again", [&] { tree_.SetCheck(table_, TRUE); }, false},
        {"sort", [&] { tree_.SortChildren(machine_); }, true},
        {"disable", [&] { tree_.EnableWindow(FALSE); }, true},
        {"disable again", [&] { tree_.EnableWindow(FALSE); }, false},
        {"select", [&] { tree_.SelectItem(stock_); }, false},
        {"delete", [&] { tree_.DeleteItem(head_); }, true},
    };
    for (const Step& step : steps) {
        const unsigned long before = tree_.Revision();
        step.act();
        EXPECT_EQ(tree_.Revision() != before, step.moves) << step.what;
    }
    EXPECT_EQ(tree_.GetItemText(spindle_), L"") << "a handle under the deleted branch";
    EXPECT_EQ(tree_.GetParentItem(tool_), nullptr);
    EXPECT_EQ(tree_.GetCount(), 3u);
    EXPECT_EQ(tree_.GetChildItem(machine_), table_);
}
