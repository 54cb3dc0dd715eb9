// The parameter exchange of the tool dialogs on the example job's tools: what the setter
// stores the getter gives back in the same slots, except where the stored form differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tools/tool_gui_fixture.h"
#include "core/engine_state.h"
#include "gui_tools.h"
#include "tools/channel_tools.h"
#include "tools/offset_memory.h"
#include "tools/tool_gui_state.h"
#include "txl_tool.h"
#include "tx_math.h"

namespace {

// Sends parameter blocks to the current tool entry and reads them back, with a bit mask choosing
// which groups of slots travel in a call. Both directions work on the record that
// toolCurrentEntry() points at; SetUp makes this a new T9 on channel 0. Tests of stored forms look
// at or edit that record between the set and the get, so the cursor must not move in between. The
// dimension group of bit 4 also needs the tool kind in ints[4] on both calls, and a set with an
// empty mask commits what earlier sets left in the entry.
class ToolExchange : public ExampleToolsLoaded {
protected:
    // Makes a new T entry current.
    void SetUp() override
    {
        ExampleToolsLoaded::SetUp();
        // Selector 3 means a T number. The example file holds T1 to T3, so number 9 adds an entry
        // instead of resetting one, and the call leaves it current. A fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_EQ(guiAddToollist(0, 3, 9, nullptr), 0);
    }
    // The three null arguments are the profile points and the tip and shank vectors. Tests that
    // send any of these call guiSetCurToollistData directly.
    static int set(uint32_t mask, tagGUIPackParams& block)
    {
        return guiSetCurToollistData(mask, &block, nullptr, nullptr, nullptr);
    }
    // The block is input as well as output: a caller of the dimension group fills ints[4] first,
    // and the counters in leadInts go up from whatever the block already holds.
    static int get(uint32_t mask, tagGUIPackParams& block)
    {
        return guiGetCurToollistData(mask, &block, nullptr, nullptr, nullptr);
    }
};

// Over every bit of the mask the getter gives back what the setter stored, except the
// groups the getter alone fills (5 usage, 25 milling flag, 27 diameter).
TEST_F(ToolExchange, SetThenGetGivesBackTheSameSlots)
{
    tagGUIPackParams sent{};
    sent.ints[1] = 9;
    sent.ints[2] = 90002;
    wcscpy(sent.texts[1], L"roughing");
    sent.ints[3] = 5;
    sent.ints[4] = 90002;
    sent.dbls[0] = 6.0, sent.dbls[1] = 50.0, sent.dbls[2] = 15.0, sent.dbls[39] = 50.0;
    sent.ints[7] = 1;
    sent.ints[8] = 3;
    sent.flags[0] = 1;
    sent.dbls[16] = 1.25;
    for (int i = 9; i <= 14; ++i)
        sent.ints[i] = i;
    // Has to follow the loop, which has just put 13 into ints[13]. ints[15] is sent too but is not
    // among the slots compared below.
    sent.ints[13] = sent.ints[15] = 'L';
    sent.dbls[26] = 0.4, sent.dbls[27] = 0.8, sent.dbls[28] = 1.2;
    sent.dbls[25] = 90.0;
    sent.ints[19] = 7;
    // The bit pattern 0x40000000 is 2.0f, and i = 35 lies 35 steps of the last place above it.
    // Turning the integer into a float by value would round 1073741859 to a multiple of 128 and
    // lose the 35, so the exact comparison below proves that the bits are copied.
    for (int i = 35; i <= 48; ++i)
        sent.ints[i] = 0x40000000 + i; // single-precision values, carried bit for bit
    sent.dbls[22] = 1000.0, sent.dbls[23] = 0.5, sent.dbls[24] = 200.0;
    for (int i = 40; i <= 49; ++i)
        sent.dbls[i] = i * 0.25;
    sent.flags[1] = 1, sent.flags[5] = 2, sent.flags[8] = 1, sent.flags[7] = 1;
    sent.dbls[29] = 2.0;
    sent.dbls[30] = 3.0;
    for (int i = 31; i <= 36; ++i)
        sent.dbls[i] = i * 0.5;
    // A percentage in hundredths: 1250 must be stored as 12.5 in cutVolume[8], as checked after
    // the set, and come back as 1250.
    sent.ints[16] = 1250;
    sent.ints[17] = 4;
    sent.ints[18] = 6;
    sent.flags[2] = 1;
    sent.dbls[37] = 5.0;
    sent.dbls[38] = 60.0;
    sent.flags[3] = L'T';
    sent.dbls[52] = 0.5;
    sent.ints[20] = 5, sent.ints[21] = 1;
    sent.dbls[53] = 0.2;
    // 5.4, the value for i = 54, has no exact binary form, so comparing for equality also shows
    // that it is not narrowed to single precision on the way.
    for (int i = 54; i <= 57; ++i)
        sent.dbls[i] = i * 0.1;
    std::vector<double> tip{4.0}, shank{20.0, 30.0};
    const uint32_t all = 0xFFFFFFFFu;
    // The mask has all 32 bits set, so this one call runs the groups together and a later group
    // can overwrite what an earlier one stored. The profile pointer can stay null because the kind
    // sent is not one defined by points.
    ASSERT_EQ(guiSetCurToollistData(all, &sent, nullptr, &tip, &shank), 0);
    EXPECT_EQ(tip.size(), 1u) << "the caller's vectors stay";
    // The dialog's colour index is stored 136 higher: 5 + 136 = 141.
    EXPECT_EQ(toolCurrentEntry()->cutColor, 141);
    EXPECT_DOUBLE_EQ(toolCurrentEntry()->cutVolume[8], 12.5);

    tagGUIPackParams back{};
    // The kind is the only slot filled before reading; everything else compared below has to come
    // from the getter.
    back.ints[4] = 90002;
    std::vector<double> tipBack, shankBack;
    ASSERT_EQ(guiGetCurToollistData(all, &back, nullptr, &tipBack, &shankBack), 0);
    for (int i : {1, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21})
        EXPECT_EQ(back.ints[i], sent.ints[i]) << "ints[" << i << "]";
    for (int i = 35; i <= 48; ++i)
        EXPECT_EQ(back.ints[i], sent.ints[i]) << "ints[" << i << "]";
    // the face mill lines of bits 28 to 30 give the record its sizes: dbls[0..2], [39] and
    // [50] read back those
    for (int i : {16, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 52, 53})
        EXPECT_EQ(back.dbls[i], sent.dbls[i]) << "dbls[" << i << "]";
    // Slot 50 carries the record's diameter and is checked on its own further down; slot 52 was
    // already compared in the list above.
    for (int i = 40; i <= 57; ++i) {
        if (i != 50 && i != 51 && i != 52) {
            EXPECT_EQ(back.dbls[i], sent.dbls[i]) << "dbls[" << i << "]";
        }
    }
    // flags[4] is left out because the getter fills it by itself, and flags[6] because it belongs
    // to the cutter position, which depends on a start-up option.
    for (int i : {0, 1, 2, 3, 5, 7, 8})
        EXPECT_EQ(back.flags[i], sent.flags[i]) << "flags[" << i << "]";
    EXPECT_EQ(std::wstring(back.texts[1]), L"roughing");
    EXPECT_EQ(tipBack, tip);
    EXPECT_EQ(shankBack, shank);
    EXPECT_EQ(back.flags[4], 1) << "a milling tool";
    EXPECT_EQ(back.dbls[50], toolCurrentEntry()->dia);
    EXPECT_EQ(back.dbls[39], toolCurrentEntry()->length);
    // leadInts counts the values delivered, one counter per array of the block. The block started
    // at zero, so each expected number is the sum over all groups of the mask, and a value added
    // to any group changes one of them.
    EXPECT_EQ(back.leadInts[0], 12); // number, kind, holder, attachment, insert code, letter, hand, orientation, P, 3 conditions
    EXPECT_EQ(back.leadInts[1], 17); // 3 usage, 8 P, 6 optimisation values
    EXPECT_EQ(back.leadInts[2], 9);  // C, angle, D, H, 2 allowances, F, W, V
    EXPECT_EQ(back.leadInts[3], 2);  // name, comment
    EXPECT_EQ(back.leadInts[5], 2);  // B flag, letter
}

// The dimension group maps the slots of each kind onto the record's dimensions and back.
TEST_F(ToolExchange, DimensionsOfEachKindRoundTrip)
{
    // Each row lists the slots its kind uses, and only these are compared. All rows run on the
    // same entry, so a set also has to replace whatever the kind before it left in the record.
    const struct {
        int32_t kind;
        std::vector<int> slots;
    } cases[] = {
        {90001, {0, 1, 2}}, {90003, {0, 1, 2, 6}}, {90004, {0, 1, 2, 3, 4, 6}}, {90005, {0, 1, 2, 3, 4, 5, 6}},
        {90006, {0, 1, 2, 3, 6}}, {90007, {0, 1, 2, 3, 4}}, {90014, {0, 1, 2, 3, 4}}, {90016, {0, 1, 4, 6}},
        {80000, {0, 4, 9, 1, 8, 2}}, {80001, {4, 9, 1, 8, 2}}, {80002, {4, 9, 8, 2}},
        {80004, {0, 2, 6, 5, 1, 8, 3, 4, 7}}, {80005, {9, 3, 2, 0, 6, 1, 8, 4, 5, 7}},
        {80006, {2, 0, 5, 1, 7, 3, 4, 6}}, {80008, {7, 9, 4, 0}}, {80009, {7, 9, 4}},
    };
    for (const auto& c : cases) {
        tagGUIPackParams sent{};
        sent.ints[4] = c.kind;
        // Ten different values, 3.0 in slot 0 up to 12.0 in slot 9, so a slot mapped onto the
        // wrong dimension reads back as a visibly different number.
        for (int i = 0; i < 10; ++i)
            sent.dbls[i] = 3.0 + i;
        ASSERT_EQ(set(1u << 4, sent), 0);
        if (c.kind < 90000) {
            // These kinds keep their dimensions in a counted list with one entry per slot. 80008
            // and 80009 are the exceptions: they store three entries more than the dialog sends, 7
            // for 4 slots and 6 for 3.
            EXPECT_EQ(toolCurrentEntry()->biteParamCount, c.kind == 80008 ? 7 : c.kind == 80009 ? 6 : int(c.slots.size()))
                << c.kind;
        }
        tagGUIPackParams back{};
        back.ints[4] = c.kind;
        ASSERT_EQ(get(1u << 4, back), 0);
        for (int slot : c.slots)
            EXPECT_EQ(back.dbls[slot], sent.dbls[slot]) << c.kind << " dbls[" << slot << "]";
    }
}

// The dialog sends the full point angle in dbls[2], while the record keeps the height of the cone,
// radius / tan(half angle). Diameter 8 and 118 degrees give 4 / tan 59 = about 2.403. The getter
// works the angle out again for dbls[2] and hands over the height in dbls[4].
TEST_F(ToolExchange, DrillPointAngleTravelsAsTheEdgeLength)
{
    tagGUIPackParams sent{};
    sent.ints[4] = 90010;
    sent.dbls[0] = 8.0, sent.dbls[1] = 70.0, sent.dbls[2] = 118.0;
    ASSERT_EQ(set(1u << 4, sent), 0);
    EXPECT_NEAR(toolCurrentEntry()->edgeLength, 4.0 / std::tan(59.0 * kPi / 180.0), 1e-9);
    tagGUIPackParams back{};
    back.ints[4] = 90010;
    ASSERT_EQ(get(1u << 4, back), 0);
    // Compared with a tolerance because the angle has gone through a tangent and back.
    EXPECT_NEAR(back.dbls[2], 118.0, 1e-9);
    EXPECT_EQ(back.dbls[4], toolCurrentEntry()->edgeLength);
}

// The TAP hole values of bit 11 overwrite what the dimensions of bit 4 set.
TEST_F(ToolExchange, TapHoleValuesAreAppliedAfterTheDimensions)
{
    // Written straight into the record, since the kind travels with bit 1 and that bit is not in
    // the masks used here.
    toolCurrentEntry()->kind = 90008;
    tagGUIPackParams sent{};
    sent.ints[4] = 90008;
    sent.dbls[0] = 10.0, sent.dbls[1] = 40.0, sent.dbls[2] = 20.0;
    // Each value equals its slot number, which makes the mapping readable below: slots 17 to 19
    // land in param3 to param5, slots 20 and 21 in param1 and param2.
    for (int i = 17; i <= 21; ++i)
        sent.dbls[i] = i;
    ASSERT_EQ(set((1u << 4) | (1u << 11), sent), 0);
    const tagToolList& r = *toolCurrentEntry();
    EXPECT_EQ(r.param3, 17.0);
    EXPECT_EQ(r.param4, 18.0);
    EXPECT_EQ(r.param5, 19.0);
    EXPECT_EQ(r.param1, 20.0);
    EXPECT_EQ(r.param2, 21.0);
    tagGUIPackParams back{};
    ASSERT_EQ(get(1u << 11, back), 0);
    for (int i = 17; i <= 21; ++i)
        EXPECT_EQ(back.dbls[i], sent.dbls[i]);
    // One count for each of the five hole values; the dimensions add nothing because bit 4 is not
    // in this mask.
    EXPECT_EQ(back.leadInts[2], 5);
}

// A user tool keeps 43 points, an insert profile that needs more than 96 entries sets the
// overflow flag and keeps what was collected.
TEST_F(ToolExchange, UserProfilesKeepWhatFitsTheirRecord)
{
    // The caller's buffer has three numbers per point, the record two entries per point. 43 points
    // therefore make the 86 entries expected below, and the 44th point is the first that does not
    // fit.
    std::vector<double> points;
    for (int i = 0; i < 44; ++i)
        points.insert(points.end(), {1.0 + 0.1 * i, 1.0 + i, 0.0});
    tagGUIPackParams sent{};
    sent.ints[4] = 90012;
    sent.dbls[6] = 40.0;
    toolCurrentEntry()->kind = 90012;
    ASSERT_EQ(guiSetCurToollistData(1u << 4, &sent, points.data(), nullptr, nullptr), 0);
    EXPECT_EQ(toolCurrentEntry()->biteParamCount + toolCurrentEntry()->biteParam2Count, 86);
    // Room for 45 points, filled with -1.0: a getter that wrote a point too many would hit a
    // marker inside the buffer and not run past its end.
    std::vector<double> back(3 * 45, -1.0);
    tagGUIPackParams got{};
    got.ints[4] = 90012;
    ASSERT_EQ(guiGetCurToollistData(1u << 4, &got, back.data(), nullptr, nullptr), 0);
    EXPECT_EQ(got.dbls[6], 40.0);
    // The second number of point i is 1.0 + i, so the last point kept, i = 42, has to show 43.
    EXPECT_FLOAT_EQ(back[3 * 42 + 1], 43.0f) << "the 43rd point";
    EXPECT_EQ(back[3 * 43], -1.0) << "no 44th";

    // At two entries a point these 40 points would need 80 and fit. With a third number of 0.5
    // sent for each one, the profile grows past 96.
    std::vector<double> arcs;
    for (int i = 0; i < 40; ++i)
        arcs.insert(arcs.end(), {1.0 + i, 2.0 + i, 0.5});
    tagGUIPackParams bite{};
    bite.ints[4] = 80011;
    bite.ints[5] = 1, bite.ints[6] = 1, bite.dbls[8] = 3.0;
    toolCurrentEntry()->kind = 80011;
    ASSERT_EQ(guiSetCurToollistData(1u << 4, &bite, arcs.data(), nullptr, nullptr), 0);
    // Filled exactly to the limit, counted over both arrays. The set still returned 0, so the only
    // sign of the lost points is toolProfileOverflow().
    EXPECT_EQ(toolCurrentEntry()->biteParamCount + toolCurrentEntry()->biteParam2Count, 96);
    EXPECT_EQ(toolCurrentEntry()->biteParams[6].item.letter, 'L') << "the edge entry after point 1";
    EXPECT_EQ(toolProfileOverflow(), 1);
}

TEST_F(ToolExchange, StoredFormsReadBackAsTheDialogSentThem)
{
    // Index 5 is stored as 141 and 119 as 255, both 136 higher; 120 would pass 255, so it becomes
    // 0, as does a negative one. 80111 is stored without its extra 100 and is not given back as
    // sent.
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
        // A marker no case expects, so a getter that leaves the slot untouched fails.
        block.ints[c.slot] = -99;
        ASSERT_EQ(get(1u << c.bit, block), 0);
        EXPECT_EQ(block.ints[c.slot], c.readBack) << c.sent;
    }
}

// Kind 90013 leaves no trace in the stored kind, which is 90004 as for other tapers. The getter
// decides from the angle in param1 and the radius in param3; without a radius the same stored kind
// reads back as 90014, as the table above shows.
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

// 12.345 becomes 1234, not the rounded 1235. Yet 0.29 * 100 is 28.999999999999996 in double
// arithmetic and still has to give 29, so a bare cast of the product is not enough.
TEST_F(ToolExchange, CutVolumePercentageIsTruncatedToHundredths)
{
    tagGUIPackParams block{};
    for (double stored : {12.345, 0.29, 12.5}) {
        toolCurrentEntry()->cutVolume[8] = stored;
        ASSERT_EQ(get(1u << 19, block), 0);
        EXPECT_EQ(block.ints[16], static_cast<int>(stored == 12.345 ? 1234 : stored == 0.29 ? 29 : 1250)) << stored;
    }
}

// The explicit cutter position travels only under the host's start-up option; with it the
// position reaches the tool file.
TEST_F(ToolExchange, CutterPositionTravelsOnlyUnderItsStartupOption)
{
    ASSERT_EQ(guiSetNextToolItem(0, 3, 1, nullptr), 0); // T1: a tool the file keeps
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "option on" : "option off");
        engStartup().flags[kFlagCutterPosition] = option ? 1 : 0;
        tagToolList& entry = *toolCurrentEntry();
        // Cleared in each round, so that values left by the round before cannot pass for ones the
        // setter stored.
        entry.hasCutterXyz = 0;
        std::fill(entry.cutterXyz, entry.cutterXyz + 3, 0.0);
        tagGUIPackParams sent{};
        sent.flags[6] = 1;
        sent.trailDbls[0] = 1.5, sent.trailDbls[1] = -2.0, sent.trailDbls[2] = 30.0;
        ASSERT_EQ(set(1u << 26, sent), 0);
        EXPECT_EQ(entry.hasCutterXyz, option ? 1 : 0);
        EXPECT_EQ(entry.cutterXyz[2], option ? 30.0 : 0.0);

        // Put into the record directly: with the option off, the getter then has a position to
        // hold back.
        entry.hasCutterXyz = 1;
        entry.cutterXyz[0] = 4.0;
        tagGUIPackParams back{};
        back.leadInts[6] = 2; // only ever raised
        ASSERT_EQ(get(1u << 26, back), 0);
        EXPECT_EQ(back.flags[6], option ? 1 : 0);
        EXPECT_EQ(back.trailDbls[0], option ? 4.0 : 0.0);
        EXPECT_EQ(back.leadInts[6], option ? 3 : 2);
    }
    // The loop ends with the option on and T1 still holding a position; both are needed for the
    // keyword to appear in the saved text. Swapping the two rounds would break this check.
    const std::wstring saved = scratch_.file(L"cutter.tol");
    ASSERT_EQ(guiSaveTolFile(0, saved.c_str()), 0);
    EXPECT_NE(readBytes(saved).find("CUTTER_XYZ"), std::string::npos) << readBytes(saved);
    engStartup().flags[kFlagCutterPosition] = 0;
}

TEST_F(ToolExchange, NoCurrentEntryOrBlockChangesNothing)
{
    tagGUIPackParams block{};
    EXPECT_EQ(guiSetCurToollistData(1, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(guiGetCurToollistData(1, nullptr, nullptr, nullptr, nullptr), -1);
    // toolCurrentEntry() returns a reference, so the assignment clears the cursor itself and
    // leaves the entry in its list.
    toolCurrentEntry() = nullptr;
    EXPECT_EQ(set(1, block), -1);
    EXPECT_EQ(get(1, block), -1);
    // Even the empty mask, which otherwise commits, is refused without a current entry.
    EXPECT_EQ(set(0, block), -1);
}

// A length set through bit 21 stays in the list entry until a set with mask 0 commits it. Only
// then do the offset memory and guiGetLengthOffsetValue show it; number 5, which has no entry, is
// answered with false.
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
