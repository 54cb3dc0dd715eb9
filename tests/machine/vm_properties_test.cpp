// Single properties of the example machine's components and axes as the editor sets them
// from text: colour and flag texts, renumbering and re-parenting that keep the tree
// consistent, axis descriptions and member lists, and the editor's bad texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plat_text.h"
#include "vml_machine.h"

namespace {

// TX_EXAMPLES_DIR is narrow text, so the path goes through platFromUtf8 to give vmlLoadVM the wide
// string it takes.
const std::wstring kMill3 = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf");

// Each test gets the example mill loaded in slot 0 before its body and unloaded after it, so edits
// don't reach the next test. The bodies set a property from text, then read it back through a
// getter, because a return value of 0 alone would not show what was stored.
class VmProperties : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the bodies may rely on the
    // machine being there.
    void SetUp() override { ASSERT_EQ(vmlLoadVM(kMill3.c_str(), 0, 0), 0); }
    void TearDown() override { vmlUnloadVM(-1); }
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed
    // lookup the caller still gets a record, zero-filled unless the call wrote to it.
    static tagVmComponents Comp(long id)
    {
        tagVmComponents comp{};
        EXPECT_EQ(vmlGetVmComp(0, id, &comp), 0);
        return comp;
    }
    // Collects the members of an axis in list order by asking for index 0, 1, 2 and so on until
    // the call stops returning 1. An error code ends the loop just as the end of the list does, so
    // an empty result can also mean a refused axis.
    static std::vector<long> Members(long axis)
    {
        std::vector<long> ids;
        long id = 0;
        for (long i = 0; vmlGetAxisComponet(0, axis, i, &id, nullptr) == 1; ++i)
            ids.push_back(id);
        return ids;
    }
};

// The text is one whole number, red + 256 * green + 65536 * blue: 16711680 is 255 * 65536, pure
// blue, and 65280 is 255 * 256, pure green. Text without a number gives black. "1e999" gives red
// 1/255, the colour of the number 1, so it isn't taken as a huge real.
TEST_F(VmProperties, ColourTextIsBlueGreenRedAndKeepsAlpha)
{
    const struct {
        const wchar_t* text;
        float r, g, b;
    } cases[] = {{L"255", 1, 0, 0}, {L"16711680", 0, 0, 1}, {L"65280", 0, 1, 0}, {L"abc", 0, 0, 0}, {L"1e999", 1.0f / 255, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        float before[4] = {};
        // Alpha is read afresh before every change, so the exact comparison below needs no
        // knowledge of the example's own value.
        ASSERT_EQ(vmlGetCompColor(0, 5, before), 0);
        ASSERT_EQ(vmlSetCompProperty(0, 5, c.text, 5), 0);
        float rgba[4] = {};
        ASSERT_EQ(vmlGetCompColor(0, 5, rgba), 0);
        EXPECT_FLOAT_EQ(rgba[0], c.r);
        EXPECT_FLOAT_EQ(rgba[1], c.g);
        EXPECT_FLOAT_EQ(rgba[2], c.b);
        EXPECT_EQ(rgba[3], before[3]);
    }
}

TEST_F(VmProperties, FlagTextIsOffOnlyWhenItStartsWithZero)
{
    const struct {
        const wchar_t* text;
        short on;
    } cases[] = {{L"0", 0}, {L"00", 0}, {L"1", 1}, {L"x", 1}, {L"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text);
        ASSERT_EQ(vmlSetCompProperty(0, 3, c.text, 22), 0);
        ASSERT_EQ(vmlSetCompProperty(0, 3, c.text, 23), 0);
        EXPECT_EQ(Comp(3).checkEnabled, c.on);
        EXPECT_EQ(Comp(3).show, c.on);
    }
}

TEST_F(VmProperties, UnknownCodesAndMissingTargetsAreRefused)
{
    for (long code : {3L, 12L, 24L})
        EXPECT_EQ(vmlSetCompProperty(0, 1, L"1", code), kVmlErrArgument) << code;
    EXPECT_EQ(vmlSetCompProperty(0, 1, nullptr, 4), kVmlErrArgument);
    EXPECT_EQ(vmlSetCompProperty(0, 42, L"x", 4), kVmlErrNoComp);
    // Slot 1 is a valid number with no machine loaded, while 7 in the next check is not a slot at
    // all; the two give different errors.
    EXPECT_EQ(vmlSetCompProperty(1, 1, L"x", 4), kVmlErrNoInstance);
    EXPECT_EQ(vmlSetCompProperty(7, 1, L"x", 4), kVmlErrArgument);
    EXPECT_EQ(vmlSetCompPropD(0, 1, 5.0, 6), 0);
    // Code 6 is the x offset, so the 5.0 just set must leave z at -150.
    EXPECT_EQ(Comp(1).offset.z, -150.0);
    EXPECT_EQ(vmlSetCompPropN(0, 1000, 1, 3), kVmlErrArgument);
    long value = 0;
    EXPECT_EQ(vmlGetCompPropN(0, 4, &value, 2), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(vmlGetCompPropN(0, 4, &value, 7), kVmlErrArgument);
    // The buffer starts non-empty to show that a failed lookup clears it instead of leaving old
    // text.
    wchar_t name[64] = L"x";
    EXPECT_EQ(vmlGetCompName(0, 42, name), kVmlErrNoComp);
    EXPECT_STREQ(name, L"");
}

// Code 1 changes the identifier. Component 3 is a good subject because it is a member of axes 0
// and 1 and the parent of component 4: after it becomes 30, both member lists and the child's
// parent must say 30.
TEST_F(VmProperties, RenumberingNeedsAFreeIdAndMovesItsReferences)
{
    EXPECT_EQ(vmlSetCompProperty(0, 3, L"5", 1), kVmlErrArgument);    // taken
    EXPECT_EQ(vmlSetCompProperty(0, 3, L"1000", 1), kVmlErrArgument); // special range
    EXPECT_EQ(vmlSetCompProperty(0, 3, L"abc", 1), kVmlErrArgument);  // reads as 0, the root
    ASSERT_EQ(vmlSetCompProperty(0, 3, L"30", 1), 0);
    tagVmComponents unused{};
    EXPECT_EQ(vmlGetVmComp(0, 3, &unused), kVmlErrNoComp);
    EXPECT_EQ(Members(0), std::vector<long>{30});
    EXPECT_EQ(Members(1), std::vector<long>{30});
    long parent = 0;
    ASSERT_EQ(vmlGetCompPropN(0, 4, &parent, 2), 0);
    EXPECT_EQ(parent, 30);
    // The old identifier is free again.
    EXPECT_EQ(vmlSetCompProperty(0, 2, L"3", 1), 0);
}

TEST_F(VmProperties, NewParentRelinksTheSubtree)
{
    // Component 4 starts under 3 and moves under 5. The loop check that follows depends on this,
    // since 5 under 4 is a loop only once 4 hangs under 5.
    ASSERT_EQ(vmlSetCompProperty(0, 4, L"5", 2), 0);
    EXPECT_EQ(vmlGetChildCompID(0, 5, 0), 4);
    EXPECT_EQ(vmlSetCompProperty(0, 5, L"4", 2), kVmlErrArgument); // would close a loop
    EXPECT_EQ(vmlSetCompProperty(0, 4, L"77", 2), kVmlErrNoParent);
}

TEST_F(VmProperties, OffsetTextMovesTheComponent)
{
    // The test compares machine positions before and after, so it doesn't depend on where
    // component 4 stands.
    txpos before{}, after{};
    ASSERT_EQ(vmlGetVmCompMchPos(0, 4, &before, nullptr), 0);
    ASSERT_EQ(vmlSetCompProperty(0, 4, L"12.5", 6), 0);
    ASSERT_EQ(vmlGetVmCompMchPos(0, 4, &after, nullptr), 0);
    EXPECT_DOUBLE_EQ(after.x - before.x, 12.5);
    EXPECT_EQ(vmlCheckModified(0), 1);
    // A real too large for a double reads as 0 and never reaches the geometry.
    ASSERT_EQ(vmlSetCompProperty(0, 4, L"1e999", 6), 0);
    ASSERT_EQ(vmlGetVmCompMchPos(0, 4, &after, nullptr), 0);
    // Returning to the first x shows that the text replaces the offset rather than adding to it:
    // the 12.5 is gone.
    EXPECT_DOUBLE_EQ(after.x, before.x);
}

TEST_F(VmProperties, AxisDescriptionsValuesAndMembers)
{
    EXPECT_EQ(vmlGetAxisCount(0), 3);
    tagVmAxisElms elms{};
    ASSERT_EQ(vmlGetAxisProperty(0, 1, &elms), 0);
    EXPECT_EQ(elms.strokeMax, 40.0);
    EXPECT_STREQ(elms.name, L"Y");
    // Starts at 5 so that the -1 must come from the call. For the missing axis 4 this getter
    // succeeds with -1, whereas vmlGetAxisValue refuses it.
    long type = 5;
    EXPECT_EQ(vmlGetAxisMoveType(0, 4, &type), 0);
    EXPECT_EQ(type, -1);
    double value = 7, all[kVmMainAxes];
    // Sevens mark untouched entries: the mill's three axes overwrite theirs with 0, and all[4]
    // must still be 7 afterwards.
    std::fill(all, all + kVmMainAxes, 7.0);
    EXPECT_EQ(vmlGetAxisValue(0, 4, &value), kVmlErrNoAxis);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(vmlGetAllAxisValue(0, all), 0);
    EXPECT_EQ(all[0], 0.0);
    EXPECT_EQ(all[4], 7.0);
    EXPECT_EQ(vmlGetAxisValue(0, 15, &value), kVmlErrArgument);

    EXPECT_EQ(vmlSetAxisProperty(0, 0, L"13", 300), 0);
    long direction = 0;
    ASSERT_EQ(vmlGetAxisDir(0, 0, &direction), 0);
    EXPECT_EQ(direction, 1);
    EXPECT_EQ(vmlSetAxisProperty(0, 0, L"1", 308), kVmlErrArgument);
    // A null text is accepted here and empties the axis name, while vmlSetCompProperty refuses a
    // null text for code 4.
    ASSERT_EQ(vmlSetAxisProperty(0, 0, nullptr, 307), 0);
    ASSERT_EQ(vmlGetAxisProperty(0, 0, &elms), 0);
    EXPECT_STREQ(elms.name, L"");

    EXPECT_EQ(vmlGetAxisComponet(0, 4, 0, nullptr, nullptr), 0);
    txpos p1{1, 2, 3}, got{};
    ASSERT_EQ(vmlSetAxisComponet(0, 2, 4, &p1), 0);
    // Adding a member again with no position must neither list it twice nor wipe its stored point,
    // so the list stays {5, 4} and y reads back as 2.
    ASSERT_EQ(vmlSetAxisComponet(0, 2, 4, nullptr), 0);
    EXPECT_EQ(Members(2), (std::vector<long>{5, 4}));
    long id = 0;
    ASSERT_EQ(vmlGetAxisComponet(0, 2, 1, &id, &got), 1);
    EXPECT_EQ(got.y, 2.0);
    ASSERT_EQ(vmlDeleteAxisComponet(0, 2, 4), 0);
    EXPECT_EQ(Members(2), std::vector<long>{5});
}

} // namespace
