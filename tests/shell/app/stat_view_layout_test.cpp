// The status views' layout as the options sheet edits it: the buttons' moves between the
// lists, the order kept dense, macro-variable items one channel at a time, and the check
// of a typed variable number.
#include "options/stat_view_layout.h"

#include <gtest/gtest.h>

namespace {

// Items 0-4 ordinary (1 and 0 shown, in that order, 2 and 3 shown by default), 5 of a kind
// never offered but shown, 6 unavailable, 10 and 11 macro-variable items (10 shown by
// default).
tagStatSettingItems record()
{
    static const wchar_t* const kNames[] = {L"X", L"Y", L"Z", L"F", L"S", L"TIME", L"CYCLE"};
    tagStatSettingItems setting{};
    for (int j = 0; j < kStatSettingEntries; ++j) {
        tagStatSettingItem& entry = setting.items[j];
        entry.index = j;
        // An order of -1 means not shown, and a default order of -1 means not part of the default
        // layout.
        entry.order = entry.defaultOrder = -1;
        entry.name = j < 7 ? kNames[j] : L"MACRO";
        // Items 0 to 4 get kinds 1 to 5, item 5 gets 130, items 6 to 9 get 50, items 10 and 11 get
        // 100 and 101, and the rest get 40.
        entry.kind = static_cast<int16_t>(j < 5 ? j + 1 : j == 5 ? 130 : j < 10 ? 50 : j >= 12 ? 40 : 90 + j);
        entry.available = j == 6 || (j > 6 && j < 10) ? 0 : 1;
    }
    setting.items[1].order = 0;
    setting.items[0].order = 7; // gaps close up
    setting.items[5].order = 9;
    setting.items[2].defaultOrder = 1;
    setting.items[3].defaultOrder = 0;
    setting.items[10].defaultOrder = 2;
    setting.prefix[0] = u'#';
    return setting;
}

// Items from 12 up are available fillers that would also turn up in the lists. Cutting them off
// keeps the expected values independent of the size of the record.
std::vector<int> without(std::vector<int> items, int from)
{
    std::erase_if(items, [from](int item) { return item >= from; });
    return items;
}

TEST(StatViewLayout, TheButtonsMoveItemsAndKeepTheOrderDense)
{
    TxStatViewLayout layout({record()});
    EXPECT_EQ(layout.Shown(0), (std::vector<int>{1, 0, 5}));
    EXPECT_EQ(layout.Record(0).items[0].order, 1) << "renumbered from 0";
    EXPECT_EQ(without(layout.Addable(0), 12), (std::vector<int>{2, 3, 4})) << "kind 130 and unavailable items are not offered";

    layout.Add(0, 3);
    EXPECT_EQ(layout.Shown(0), (std::vector<int>{1, 0, 5, 3}));
    layout.Add(0, 6); // unavailable: refused
    layout.Add(0, 11); // a macro-variable item goes through its own button
    EXPECT_EQ(layout.Shown(0).size(), 4u);

    EXPECT_EQ(layout.MoveUp(0, 0), 0) << "the first row stays selected";
    EXPECT_EQ(layout.MoveDown(0, 3), 3) << "the last row stays selected";
    // The moves take a row, not an item, and return the row where the item ends up. From 1, 0, 5,
    // 3 the first move gives 1, 0, 3, 5 and the second 0, 1, 3, 5.
    EXPECT_EQ(layout.MoveUp(0, 3), 2);
    EXPECT_EQ(layout.MoveDown(0, 0), 1);
    EXPECT_EQ(layout.Shown(0), (std::vector<int>{0, 1, 3, 5}));

    // Unlike the moves, Remove takes the item number. Item 5 then closes up from order 3 to 2.
    layout.Remove(0, 1);
    EXPECT_EQ(layout.Shown(0), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(layout.Record(0).items[5].order, 2);

    layout.AddAll(0);
    const std::vector<int> shown = layout.Shown(0);
    // Items already shown keep their places, and the added ones follow in item order.
    EXPECT_EQ(without(shown, 10), (std::vector<int>{0, 3, 5, 1, 2, 4}));
    EXPECT_TRUE(without(layout.Addable(0), 100).empty());

    layout.RemoveAll(0);
    EXPECT_TRUE(layout.Shown(0).empty());
}

TEST(StatViewLayout, AMacroItemIsShownByOneChannelAtATime)
{
    TxStatViewLayout layout({record(), record()});
    EXPECT_EQ(layout.MacroAddable(1), (std::vector<int>{10, 11}));
    // The number is stored as the item's label, and the record's prefix is put in front when it is
    // shown.
    layout.AddMacro(0, 11, L"500");
    EXPECT_EQ(layout.ShownText(0, 11), L"#500");
    EXPECT_EQ(layout.MacroNumbers(0), std::vector<long>{500});
    EXPECT_EQ(layout.MacroAddable(1), std::vector<int>{10}) << "taken by channel 1 for every channel";
    layout.AddMacro(1, 11, L"501");
    EXPECT_EQ(layout.Record(1).items[11].order, -1) << "the other channel cannot take it too";

    layout.Remove(0, 11);
    EXPECT_EQ(layout.MacroAddable(1), (std::vector<int>{10, 11})) << "offered again everywhere";
    // The label is cleared along with the order, so no old number stays with an item that is
    // offered again.
    EXPECT_EQ(layout.Record(0).items[11].label[0], u'\0');
}

TEST(StatViewLayout, TheDefaultLayoutClearsTheMacroLabels)
{
    TxStatViewLayout layout({record()});
    layout.AddMacro(0, 11, L"7");
    layout.AddMacro(0, 10, L"8");
    layout.Defaults(0);
    // The default orders 0, 1 and 2 belong to items 3, 2 and 10. Item 10 therefore stays shown but
    // loses its number, while item 11 disappears.
    EXPECT_EQ(layout.Shown(0), (std::vector<int>{3, 2, 10}));
    for (int item : {10, 11})
        EXPECT_EQ(layout.Record(0).items[item].label[0], u'\0') << item;
}

TEST(StatViewLayout, ATypedVariableNumberIsAWholeNumberAboveZeroNotShownYet)
{
    // Leading digits are read and the rest is dropped, so 12abc gives 12. Fourteen digits are
    // accepted and fifteen refused. Duplicates are found by value, not by text, which is why 07
    // collides with the 7 already shown.
    const struct {
        const wchar_t* text;
        TxMacroNumber expected;
        const wchar_t* number;
    } cases[] = {
        {L"12", TxMacroNumber::Accepted, L"12"},
        {L"12abc", TxMacroNumber::Accepted, L"12"},
        {L"0", TxMacroNumber::Refused, L""},
        {L"-3", TxMacroNumber::Refused, L""},
        {L"abc", TxMacroNumber::Refused, L""},
        {L"", TxMacroNumber::Refused, L""},
        {L"12345678901234", TxMacroNumber::Accepted, L"12345678901234"},
        {L"123456789012345", TxMacroNumber::Refused, L""},
        {L"7", TxMacroNumber::Duplicate, L""},
        {L"07", TxMacroNumber::Duplicate, L""},
    };
    for (const auto& c : cases) {
        // The number is expected to hold text only for an accepted entry and to be empty
        // otherwise.
        std::wstring number;
        EXPECT_EQ(TxCheckMacroNumber(c.text, {7}, number), c.expected) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

} // namespace
