#include "mfc/list_ctrl_ex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parent that answers row 0 only and notes every notification.
class CListParent : public TxDynamic<CListParent, CWnd, "CListParent"> {
public:
    const TxMessageMap* GetMessageMap() const override { return GetThisMessageMap(); }
    static const TxMessageMap* GetThisMessageMap()
    {
        static constexpr TxMsgMapEntry entries[] = {
            msgmap::OnMessage<&CListParent::OnCellInfo>(UM_LIST_CELLINFO),
            msgmap::OnMessage<&CListParent::OnClick>(UM_LIST_CLICK),
            msgmap::OnMessage<&CListParent::OnDblClk>(UM_LIST_DBLCLK),
        };
        static constexpr TxMessageMap map{&CWnd::GetThisMessageMap, entries};
        return &map;
    }
    LRESULT OnCellInfo(WPARAM list, LPARAM lParam)
    {
        auto* cell = reinterpret_cast<TXLISTCELLINFO*>(lParam);
        lastList = list;
        if (cell->nItem == 0) {
            cell->strText = L"first";
            cell->nImage = 2;
        }
        return 0;
    }
    LRESULT OnClick(WPARAM, LPARAM lParam)
    {
        const auto* click = reinterpret_cast<const TXLISTCLICK*>(lParam);
        seen.push_back("click " + std::to_string(click->nItem) + "," + std::to_string(click->nSubItem));
        return 0;
    }
    LRESULT OnDblClk(WPARAM, LPARAM row)
    {
        seen.push_back("double " + std::to_string(row));
        return 0;
    }

    WPARAM lastList = 0;
    std::vector<std::string> seen;
};

TEST(ListCtrlEx, CellsComeFromTheParentAndAreResetForEachQuery)
{
    CListParent parent;
    CTxListCtrlEx list;
    list.Create(&parent, 32772);
    list.SetItemCountEx(3);
    list.SelectItem(1);
    const TXLISTCELLINFO& first = list.GetCellInfo(0, 0);
    EXPECT_EQ(first.strText, L"first");
    EXPECT_EQ(first.nImage, 2);
    EXPECT_FALSE(first.bSelected);
    EXPECT_EQ(parent.lastList, reinterpret_cast<WPARAM>(&list));
    const TXLISTCELLINFO& second = list.GetCellInfo(1, 0);
    EXPECT_EQ(second.strText, L"");
    EXPECT_EQ(second.nImage, -1);
    EXPECT_EQ(second.clrBack, kTxListColorUnset);
    EXPECT_TRUE(second.bSelected);
    list.EnableWindow(FALSE);
    EXPECT_FALSE(list.GetCellInfo(0, 0).bEnabled);
}

TEST(ListCtrlEx, ClicksSelectRowsAndShrinkingDropsTheSelection)
{
    CListParent parent;
    CTxListCtrlEx list;
    list.Create(&parent, 32772);
    list.SetItemCountEx(10);
    list.Click(7, 0);
    EXPECT_EQ(list.GetSelectedItem(), 7);
    list.Click(10, 0); // below the last row
    EXPECT_EQ(list.GetSelectedItem(), -1);
    list.Click(4, 0);
    list.DoubleClick(4);
    EXPECT_EQ(parent.seen, (std::vector<std::string>{"click 7,0", "click -1,-1", "click 4,0", "double 4"}));

    list.SetItemCountEx(4);
    EXPECT_EQ(list.GetSelectedItem(), -1);
    EXPECT_FALSE(list.SelectItem(4));
    EXPECT_TRUE(list.SelectItem(3));
}

TEST(ListCtrlEx, EnsureVisibleScrollsTheRowOntoThePage)
{
    CTxListCtrlEx list;
    list.SetClientSize(200, 4 * CTxListCtrlEx::kRowHeight);
    list.SetItemCountEx(20);
    EXPECT_EQ(list.GetCountPerPage(), 4);
    EXPECT_TRUE(list.HasVerticalScrollBar());
    struct Case {
        int row;
        int top;
    };
    const Case cases[] = {{2, 0}, {10, 7}, {8, 7}, {3, 3}, {19, 16}};
    for (const Case& c : cases) {
        EXPECT_TRUE(list.EnsureVisible(c.row));
        EXPECT_EQ(list.GetTopIndex(), c.top) << c.row;
    }
    EXPECT_FALSE(list.EnsureVisible(20));
    list.SetItemCountEx(3);
    EXPECT_FALSE(list.HasVerticalScrollBar());
    EXPECT_LE(list.GetTopIndex(), 2);
    EXPECT_EQ(list.InsertColumn(5, L"Message"), 0);
    EXPECT_TRUE(list.SetColumnWidth(0, 196));
    EXPECT_FALSE(list.SetColumnWidth(1, 10));
    EXPECT_EQ(list.GetColumnWidth(0), 196);
}

} // namespace
