// The item chooser: how the block's orders fill the two lists, what the move and order
// buttons do with pinned and fixed items, and the orders handed back.
#include "foundation/select_item.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <initializer_list>
#include <vector>

namespace {

// Items with their orders and kinds; named I0, I1, ...
tagGUIPackParams block(std::initializer_list<std::pair<int, int16_t>> items)
{
    // An order of 0 or more puts an item among the chosen ones at that place, and -1 among the
    // available ones. Kind 1 lists the item, while kind 0 keeps it out of both lists.
    tagGUIPackParams b{};
    int i = 0;
    for (const auto& [order, kind] : items) {
        b.ints[i] = order;
        b.flags[i] = kind;
        std::swprintf(b.texts[i], kGuiTextChars, L"I%d", i);
        ++i;
    }
    // The orders, flags and texts each have their own count, and all three must cover every item.
    b.leadInts[0] = b.leadInts[3] = b.leadInts[5] = i;
    return b;
}

// Returns the order of each item by item number, not the rows of the list. The three counts are
// checked on the way, so every caller tests them too.
std::vector<int> orders(const CSelectItem& chooser, int count)
{
    tagGUIPackParams out{};
    chooser.GetItems(&out);
    EXPECT_EQ(out.leadInts[0], count);
    EXPECT_EQ(out.leadInts[3], count);
    EXPECT_EQ(out.leadInts[5], count);
    return std::vector<int>(out.ints, out.ints + count);
}

using V = std::vector<int>;

TEST(SelectItem, TheListsFollowTheOrdersAndAnUnchangedChooserGivesThemBackCompacted)
{
    CSelectItem chooser;
    // Items 0 and 1 are chosen at orders 0 and 2, item 2 is available and item 3 is unlisted.
    // Handing back closes the gap, so order 2 becomes 1, while -1 and the unlisted item's 5 stay.
    const tagGUIPackParams items = block({{0, 1}, {2, 1}, {-1, 1}, {5, 0}});
    ASSERT_EQ(chooser.SetItems(&items), 0);
    EXPECT_EQ(chooser.Rows(CSelectItem::kChosen), (V{0, 1}));
    EXPECT_EQ(chooser.Rows(CSelectItem::kAvailable), (V{2}));
    EXPECT_EQ(orders(chooser, 4), (V{0, 1, -1, 5})) << "an unlisted item keeps its order";
    tagGUIPackParams named{};
    chooser.GetItems(&named);
    EXPECT_STREQ(named.texts[1], L"I1");
    EXPECT_EQ(chooser.SetItems(nullptr), -1);
    EXPECT_EQ(chooser.GetItems(nullptr), -1);
}

TEST(SelectItem, TheButtonsMoveRowsAndOrderTheChosenOnes)
{
    // The numbers in selected are rows of the list, while those in chosen and available are item
    // numbers. In the first case the available rows are items 0 and 2, so selecting row 1 adds
    // item 2. Button 0 means no click and checks just the filling of the lists.
    struct Case {
        const char* what;
        int pinned, fixed, sortChosen;
        std::vector<std::pair<int, int16_t>> items;
        UINT list;
        std::vector<int> selected;
        UINT button;
        std::vector<int> chosen, available;
    } cases[] = {
        {"add the selected", -1, -1, 0, {{-1, 1}, {0, 1}, {-1, 1}}, CSelectItem::kAvailable, {1}, CSelectItem::kAddSelected,
         {1, 2}, {0}},
        {"add all keeps the chosen order unsorted", -1, -1, 0, {{-1, 1}, {1, 1}, {0, 1}}, CSelectItem::kAvailable, {},
         CSelectItem::kAddAll, {2, 1, 0}, {}},
        {"add all sorted", -1, -1, 1, {{-1, 1}, {1, 1}, {0, 1}}, CSelectItem::kAvailable, {}, CSelectItem::kAddAll,
         {0, 1, 2}, {}},
        {"remove all leaves the fixed item", -1, 0, 0, {{0, 1}, {1, 1}, {2, 1}}, CSelectItem::kChosen, {},
         CSelectItem::kRemoveAll, {0}, {1, 2}},
        {"a pinned item added goes first", 2, -1, 0, {{0, 1}, {-1, 1}, {-1, 1}}, CSelectItem::kAvailable, {1},
         CSelectItem::kAddAll, {2, 0, 1}, {}},
        {"the pinned item chosen at order 3 stands first", 0, -1, 0, {{3, 1}, {0, 1}, {1, 1}}, CSelectItem::kChosen, {},
         0, {0, 1, 2}, {}},
        {"up", -1, -1, 0, {{0, 1}, {1, 1}, {2, 1}}, CSelectItem::kChosen, {2}, CSelectItem::kUp, {0, 2, 1}, {}},
        {"down", -1, -1, 0, {{0, 1}, {1, 1}, {2, 1}}, CSelectItem::kChosen, {0}, CSelectItem::kDown, {1, 0, 2}, {}},
        {"up on the first row", -1, -1, 0, {{0, 1}, {1, 1}}, CSelectItem::kChosen, {0}, CSelectItem::kUp, {0, 1}, {}},
        {"down on the last row", -1, -1, 0, {{0, 1}, {1, 1}}, CSelectItem::kChosen, {1}, CSelectItem::kDown, {0, 1}, {}},
        {"up with two rows selected", -1, -1, 0, {{0, 1}, {1, 1}, {2, 1}}, CSelectItem::kChosen, {1, 2},
         CSelectItem::kUp, {0, 1, 2}, {}},
        {"up below the pinned item", 0, -1, 0, {{0, 1}, {1, 1}}, CSelectItem::kChosen, {1}, CSelectItem::kUp, {0, 1}, {}},
        {"the pinned item does not move down", 0, -1, 0, {{0, 1}, {1, 1}}, CSelectItem::kChosen, {0},
         CSelectItem::kDown, {0, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSelectItem chooser;
        // Set before SetItems, because filling the lists already respects the pinned item: with
        // item 0 pinned at order 3, the rows come out as 0, 1, 2 without any click.
        chooser.m_nPinnedItem = c.pinned;
        chooser.m_nFixedItem = c.fixed;
        chooser.m_bSortChosen = c.sortChosen;
        tagGUIPackParams items{};
        int i = 0;
        for (const auto& [order, kind] : c.items) {
            items.ints[i] = order;
            items.flags[i++] = kind;
        }
        items.leadInts[0] = items.leadInts[3] = items.leadInts[5] = i;
        chooser.SetItems(&items);
        chooser.Select(c.list, c.selected);
        if (c.button)
            chooser.OnButton(c.button);
        EXPECT_EQ(chooser.Rows(CSelectItem::kChosen), c.chosen);
        EXPECT_EQ(chooser.Rows(CSelectItem::kAvailable), c.available);
    }
}

TEST(SelectItem, OneRowMovedUpStaysSelectedAndTheChosenListTakesTheFocus)
{
    CSelectItem chooser;
    const tagGUIPackParams items = block({{0, 1}, {1, 1}, {2, 1}});
    chooser.SetItems(&items);
    chooser.Select(CSelectItem::kChosen, {2});
    chooser.OnButton(CSelectItem::kUp);
    // The second click works only because the selection followed the row: item 2 goes from row 2
    // to row 1 and then to row 0.
    chooser.OnButton(CSelectItem::kUp);
    EXPECT_EQ(chooser.Rows(CSelectItem::kChosen), (V{2, 0, 1}));
    EXPECT_EQ(chooser.Selection(CSelectItem::kChosen), (V{0}));
    EXPECT_EQ(chooser.Focus(), CSelectItem::kChosen);
    // The same result by item: item 0 now stands at place 1, item 1 at place 2 and item 2 at place
    // 0.
    EXPECT_EQ(orders(chooser, 3), (V{1, 2, 0}));
}

} // namespace
