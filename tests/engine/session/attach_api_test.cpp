// The attachment set-up dialog's calls on station 0's attachment list: entries added, filled,
// read back through the cursor and deleted; stations without a magazine refused.
#include <gtest/gtest.h>

#include "engine/core/engine_fixture.h"
#include "gui_attach.h"
#include "tools/channel_tools.h"

namespace {

// Exercises station 0's attachment list through the dialog calls, with one tagGUIPackParams record
// carrying values both in and out. An entry must be added under its number before it can be
// filled, and it can then be read by number or through a cursor that is placed, stepped and read
// in separate calls. The list is shared engine state, so each test's entries are deleted while the
// engine is still up, before the base fixture's TearDown.
class AttachApi : public EngineTest {
protected:
    void TearDown() override
    {
        guiDeleteAllAttachlist(0);
        EngineTest::TearDown();
    }
};

TEST_F(AttachApi, EntriesAreFilledReadAndWalked)
{
    ASSERT_NE(toolChannelRecord(0).magazine, nullptr);
    tagGUIPackParams params{};
    params.ints[1] = 3;
    std::wcscpy(params.texts[0], L"ANGLE HEAD 90");
    // The values run from 0.5 to 14.5, which doubles hold exactly, so the read-back can be
    // compared with plain equality.
    for (int i = 0; i < 15; ++i)
        params.dbls[i] = i + 0.5;
    std::wcscpy(params.paths[2], L"head.stl");
    EXPECT_EQ(guiSetAttachParams(0, 7, &params), 0) << "no entry 7: nothing set";
    ASSERT_EQ(guiAddAttachlist(0, 7), 0);
    ASSERT_EQ(guiAddAttachlist(0, 9), 0);
    EXPECT_EQ(guiExistAttachlist(0, 7), -1);
    EXPECT_EQ(guiExistAttachlist(0, 8), 0);
    ASSERT_EQ(guiSetAttachParams(0, 7, &params), 0);

    tagGUIPackParams read{};
    ASSERT_EQ(guiGetAttachParams(0, 7, &read), 0);
    EXPECT_EQ(read.ints[0], 7);
    EXPECT_EQ(read.ints[1], 3);
    EXPECT_STREQ(read.texts[0], L"ANGLE HEAD 90");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(read.dbls[i], i + 0.5) << i;
    EXPECT_STREQ(read.paths[2], L"head.stl");

    // the walk: the newest entry first, then the other, then none
    ASSERT_EQ(guiSetNextAttachlistItem(0, 1, 0), 0);
    tagGUIPackParams cur{};
    // The first read asks with four bits set and the second with 0x05 only. leadInts[0] falls from
    // 2 at entry 9 to 1 at entry 7, against the order of the walk.
    ASSERT_EQ(guiGetCurAttachlistData(0x01 | 0x02 | 0x04 | 0x08, &cur), 0);
    EXPECT_EQ(cur.ints[0], 9);
    EXPECT_EQ(cur.leadInts[0], 2);
    ASSERT_EQ(guiSetNextAttachlistItem(0, 2, 0), 0);
    ASSERT_EQ(guiGetCurAttachlistData(0x05, &cur), 0);
    EXPECT_EQ(cur.ints[0], 7);
    EXPECT_STREQ(cur.texts[0], L"ANGLE HEAD 90");
    EXPECT_EQ(cur.leadInts[0], 1);
    EXPECT_EQ(cur.leadInts[3], 1);
    // Stepping past the last entry fails and also drops the cursor, so the same step fails again
    // and the later read returns -1.
    EXPECT_EQ(guiSetNextAttachlistItem(0, 2, 0), -1);
    EXPECT_EQ(guiSetNextAttachlistItem(0, 2, 0), -1) << "no current entry";
    EXPECT_EQ(guiSetNextAttachlistItem(0, 3, 8), -1);
    EXPECT_EQ(guiGetCurAttachlistData(0x01, &cur), -1);

    // a deleted entry under the cursor leaves no cursor behind
    ASSERT_EQ(guiSetNextAttachlistItem(0, 3, 9), 0);
    guiDeleteAttachlist(0, 9);
    EXPECT_EQ(guiExistAttachlist(0, 9), 0);
    EXPECT_EQ(guiGetCurAttachlistData(0x01, &cur), -1);
    // adding an existing key gives it a new, empty attachment
    ASSERT_EQ(guiAddAttachlist(0, 7), 0);
    ASSERT_EQ(guiGetAttachParams(0, 7, &read), 0);
    EXPECT_EQ(read.ints[1], 0);
    guiDeleteAllAttachlist(0);
    EXPECT_EQ(guiExistAttachlist(0, 7), 0);
}

TEST_F(AttachApi, StationsOutsideTheTableOrWithoutAMagazineAreRefused)
{
    tagGUIPackParams params{};
    // One number below the table and two above it; station 5 is inside, so it is refused for its
    // missing magazine instead.
    const long stations[] = {-1, 12, 1000};
    for (long s : stations) {
        EXPECT_EQ(guiGetAttachParams(s, 1, &params), -1) << s;
        EXPECT_EQ(guiSetAttachParams(s, 1, &params), -1) << s;
        EXPECT_EQ(guiAddAttachlist(s, 1), -1) << s;
        EXPECT_EQ(guiExistAttachlist(s, 1), 0) << s;
        EXPECT_EQ(guiSetNextAttachlistItem(s, 1, 0), -1) << s;
    }
    EXPECT_EQ(guiGetAttachParams(0, 1, nullptr), -1);
    if (!toolChannelRecord(5).magazine) {
        EXPECT_EQ(guiGetAttachParams(5, 1, &params), -1);
    }
}

} // namespace
