// The parameter exchange of the tool dialogs on the example job's tools: what the setter
// stores the getter gives back in the same slots, except where the stored form differs.
#include <gtest/gtest.h>

#include "engine/tools/tool_gui_fixture.h"
#include "gui_tools.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "txl_tool.h"

namespace {

class ToolExchange : public ExampleToolsLoaded {
protected:
    // Makes a new T entry current.
    void SetUp() override
    {
        ExampleToolsLoaded::SetUp();
        ASSERT_EQ(guiAddToollist(0, 3, 9, nullptr), 0);
    }
    static int set(uint32_t mask, tagGUIPackParams& block)
    {
        return guiSetCurToollistData(mask, &block, nullptr, nullptr, nullptr);
    }
    static int get(uint32_t mask, tagGUIPackParams& block)
    {
        return guiGetCurToollistData(mask, &block, nullptr, nullptr, nullptr);
    }
};

// Every built group round trips its slots.
TEST_F(ToolExchange, SetThenGetGivesBackTheSameSlots)
{
    tagGUIPackParams sent{};
    sent.ints[1] = 9;
    sent.ints[2] = 90002;
    wcscpy(sent.texts[1], L"roughing");
    sent.ints[3] = 5;
    sent.ints[7] = 1;
    sent.ints[8] = 3;
    sent.flags[0] = 1;
    sent.dbls[16] = 1.25;
    sent.dbls[29] = 2.0;
    sent.dbls[30] = 3.0;
    for (int i = 31; i <= 36; ++i)
        sent.dbls[i] = i * 0.5;
    sent.ints[16] = 1250;
    sent.ints[17] = 4;
    sent.ints[18] = 6;
    sent.flags[2] = 1;
    sent.dbls[37] = 5.0;
    sent.dbls[38] = 60.0;
    sent.flags[3] = L'T';
    sent.dbls[52] = 0.5;
    const uint32_t all = 0xFFFFFFFFu; // groups not built leave their slots alone
    ASSERT_EQ(set(all, sent), 0);
    EXPECT_EQ(toolCurrentEntry()->cutColor, 141);
    EXPECT_DOUBLE_EQ(toolCurrentEntry()->cutVolume[8], 12.5);

    tagGUIPackParams back{};
    ASSERT_EQ(get(all, back), 0);
    for (int i : {1, 2, 3, 7, 8, 16, 17, 18})
        EXPECT_EQ(back.ints[i], sent.ints[i]) << "ints[" << i << "]";
    for (int i : {16, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 52})
        EXPECT_EQ(back.dbls[i], sent.dbls[i]) << "dbls[" << i << "]";
    for (int i : {0, 2, 3})
        EXPECT_EQ(back.flags[i], sent.flags[i]) << "flags[" << i << "]";
    EXPECT_EQ(std::wstring(back.texts[1]), L"roughing");
    EXPECT_EQ(back.flags[4], 1) << "a milling tool";
    EXPECT_EQ(back.leadInts[0], 5); // number, kind, holder, attachment, orientation
    EXPECT_EQ(back.leadInts[2], 3); // C value, D and H offsets
    EXPECT_EQ(back.leadInts[3], 2); // name, comment
    EXPECT_EQ(back.leadInts[5], 2); // B flag, letter
}

TEST_F(ToolExchange, StoredFormsReadBackAsTheDialogSentThem)
{
    const struct {
        uint32_t bit;
        int slot, sent, stored, readBack;
        int32_t tagToolList::*field;
    } cases[] = {
        {3, 3, 5, 141, 5, &tagToolList::cutColor},
        {3, 3, 119, 255, 119, &tagToolList::cutColor},
        {3, 3, 120, 0, 0, &tagToolList::cutColor}, // beyond the colours: 0
        {3, 3, -4, 0, 0, &tagToolList::cutColor},
        {1, 2, 90014, 90004, 90014, &tagToolList::kind}, // no corner radius: a flat taper
        {1, 2, 80111, 80011, 80011, &tagToolList::kind},
    };
    for (const auto& c : cases) {
        tagGUIPackParams block{};
        block.ints[c.slot] = c.sent;
        ASSERT_EQ(set(1u << c.bit, block), 0);
        EXPECT_EQ(toolCurrentEntry()->*c.field, c.stored) << c.sent;
        block.ints[c.slot] = -99;
        ASSERT_EQ(get(1u << c.bit, block), 0);
        EXPECT_EQ(block.ints[c.slot], c.readBack) << c.sent;
    }
}

TEST_F(ToolExchange, BallTaperIsStoredAsTaperAndToldApartByItsDimensions)
{
    tagGUIPackParams block{};
    block.ints[2] = 90013;
    ASSERT_EQ(set(1u << 1, block), 0);
    EXPECT_EQ(toolCurrentEntry()->kind, 90004);
    toolCurrentEntry()->param1 = 5.0; // taper angle
    toolCurrentEntry()->param3 = 2.0; // ball radius, wider than the diameter 0
    ASSERT_EQ(get(1u << 1, block), 0);
    EXPECT_EQ(block.ints[2], 90013);
}

TEST_F(ToolExchange, CutVolumePercentageIsTruncatedToHundredths)
{
    tagGUIPackParams block{};
    for (double stored : {12.345, 0.29, 12.5}) {
        toolCurrentEntry()->cutVolume[8] = stored;
        ASSERT_EQ(get(1u << 19, block), 0);
        EXPECT_EQ(block.ints[16], static_cast<int>(stored == 12.345 ? 1234 : stored == 0.29 ? 29 : 1250)) << stored;
    }
}

TEST_F(ToolExchange, NoCurrentEntryOrBlockChangesNothing)
{
    tagGUIPackParams block{};
    EXPECT_EQ(guiSetCurToollistData(1, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(guiGetCurToollistData(1, nullptr, nullptr, nullptr, nullptr), -1);
    toolCurrentEntry() = nullptr;
    EXPECT_EQ(set(1, block), -1);
    EXPECT_EQ(get(1, block), -1);
    EXPECT_EQ(set(0, block), -1);
}

TEST_F(ToolExchange, CommittedLengthOffsetReachesTheInterpretersTable)
{
    ASSERT_EQ(guiAddToollist(0, 5, 4, nullptr), 0);
    tagGUIPackParams block{};
    block.dbls[38] = 72.5;
    ASSERT_EQ(set(1u << 21, block), 0);
    EXPECT_EQ(toolOffsetMemory().geometry[4], 0.0) << "not before the commit";
    ASSERT_EQ(set(0, block), 0);
    EXPECT_EQ(toolOffsetMemory().geometry[4], 72.5);
    double value = 0.0;
    ASSERT_TRUE(guiGetLengthOffsetValue(4, &value));
    EXPECT_EQ(value, 72.5);
    EXPECT_FALSE(guiGetLengthOffsetValue(5, &value));
}

} // namespace
