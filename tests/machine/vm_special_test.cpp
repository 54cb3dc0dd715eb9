// Special components hung at the set-up slots of the example mill: where they sit, how
// they move with their carrier, chains at one slot, detaching, the active slot and the
// limits of the identifier range.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "plat_text.h"
#include "sl_facets.h"
#include "sl_primitives.h"
#include "vml_machine.h"

namespace {

// SetUp loads the example mill into slot 0 and builds one box mesh as a tool. Tests fill a record
// with Tool, change what they need and pass it to Attach, then look the component up by its
// specialId, because the machine hands out its own identifier from 1000 upwards. The fixture owns
// the mesh: the same pointer goes into every record and is destroyed once in TearDown.
class VmSpecial : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(vmlLoadVM(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str(), 0, 0), 0);
        tool_ = slBoxFacets(10, 10, 100);
        ASSERT_NE(tool_, nullptr);
    }
    void TearDown() override
    {
        slDestroyFacets(tool_);
        vmlUnloadVM(-1);
    }
    // Builds a record that attaches successfully as it stands, at slot 0 of tool carrier 0, so a
    // test that changes one field knows the refusal comes from that field.
    tagSpecCompInterfaces Tool(long specialId, long kind = kVmTypeTool, long number = 0, long slot = 0)
    {
        tagSpecCompInterfaces rec{};
        rec.facets = tool_;
        rec.shapeKind = 1;
        rec.carrierKind = kind;
        rec.carrierNumber = number;
        rec.slot = slot;
        rec.specialId = specialId;
        std::wcscpy(rec.name, L"TOOL-1");
        // Centres the 10 by 10 box on the set point and lets its full length of 100 hang below it.
        rec.position = {-5, -5, -100};
        rec.checkEnabled = rec.show = 1;
        return rec;
    }
    // Takes the record by value so that a temporary from Tool can be passed, while the call itself
    // needs a pointer.
    static long Attach(tagSpecCompInterfaces rec) { return vmlAttachSpecComponet(0, &rec); }
    static tagVmComponents Comp(long id)
    {
        tagVmComponents comp{};
        EXPECT_EQ(vmlGetVmComp(0, id, &comp), 0);
        return comp;
    }
    tagfacets* tool_ = nullptr;
};

TEST_F(VmSpecial, AToolHangsAtTheHeadsSetPointAndMovesWithIt)
{
    ASSERT_EQ(Attach(Tool(0x08000001)), 0);
    const long id = vmlGetSpecCompID(0, 0x08000001);
    EXPECT_EQ(id, 1000);
    txpos origin;
    ASSERT_EQ(vmlGetVmCompGravPos(0, id, &origin, nullptr), 0);
    // The head's 350, its set point's -150 and the tool's own -100 add up to 100, the height of
    // the tool's lower end. Moving the third axis by -20 then gives 80.
    EXPECT_DOUBLE_EQ(origin.z, 350.0 - 150.0 - 100.0);
    double main[kVmMainAxes] = {0, 0, -20};
    ASSERT_EQ(vmlTranslate(0, main, nullptr, 0), 0);
    ASSERT_EQ(vmlGetVmCompGravPos(0, id, &origin, nullptr), 0);
    EXPECT_DOUBLE_EQ(origin.z, 80.0);
    // The tool reaches the table before the head does.
    ASSERT_EQ(vmlSetColCheck(0, 1), 0);
    // Brings the tool's end from 100 down to -10, below the table's top at 0, while the set point
    // it hangs from is still at 90.
    double down[kVmMainAxes] = {0, 0, -110};
    EXPECT_EQ(vmlCollisionCheck(0, down, nullptr, 0, 0, false), 1);
    tagVmColInterfaces pair{};
    ASSERT_EQ(vmlGetCollisionResult(0, &pair), 1);
    // Joining the names checks both and their order in one comparison.
    EXPECT_EQ(std::wstring(pair.name1) + L"/" + pair.name2, L"TOOL-1/table");
}

TEST_F(VmSpecial, ComponentsAtOneSlotFormAChainNewestFirst)
{
    ASSERT_EQ(Attach(Tool(0x08000001)), 0);
    ASSERT_EQ(Attach(Tool(0x08000002)), 0);
    // Index 0 is the newest component at the slot, so the second one attached, 1001, comes before
    // 1000.
    EXPECT_EQ(vmlGetSpecChildCompID(0, 5, 0, 0), 1001);
    EXPECT_EQ(vmlGetSpecChildCompID(0, 5, 0, 1), 1000);
    // A special component can't be deleted like an ordinary one; it leaves the machine by
    // detaching.
    EXPECT_EQ(vmlDeleteComponent(0, 1001), kVmlErrArgument);
    ASSERT_EQ(vmlDettachSpecComponet(0, 0x08000002), 0);
    EXPECT_EQ(vmlGetSpecChildCompID(0, 5, 0, 0), 1000);
    EXPECT_EQ(vmlGetSpecCompID(0, 0x08000002), kVmlErrNoComp);
    ASSERT_EQ(Attach(Tool(0x08000003)), 0);
    EXPECT_EQ(vmlGetSpecCompID(0, 0x08000003), 1001); // the freed identifier comes back
    ASSERT_EQ(vmlDettachAllSpecComponet(0, kVmTypeTool, 0), 0);
    // An empty chain answers 0 rather than an error code.
    EXPECT_EQ(vmlGetSpecChildCompID(0, 5, 0, 0), 0);
    EXPECT_EQ(vmlGetComponentCount(0, 4), 0);
}

TEST_F(VmSpecial, CarriersAndSlotsAreChecked)
{
    // The same missing carrier 12 gives a different error when attaching than when asking for its
    // component in the next check.
    EXPECT_EQ(Attach(Tool(0x08000001, kVmTypeTool, 12)), kVmlErrNoParent);
    EXPECT_EQ(vmlGetVmSetSpecCompID(0, kVmTypeTool, 12), kVmlErrArgument);
    EXPECT_EQ(vmlGetVmSetSpecCompID(0, kVmTypeTool, 0), 5);
    EXPECT_EQ(vmlGetVmSetSpecCompID(0, kVmTypeWork, 0), 3);
    // The head has a single slot, so slot 1 is the first one out of range.
    EXPECT_EQ(Attach(Tool(0x08000001, kVmTypeTool, 0, 1)), kVmlErrArgument);
    EXPECT_EQ(vmlAttachSpecComponet(0, nullptr), kVmlErrArgument);
    txpos point;
    EXPECT_EQ(vmlGetCompSetSpecPoint(0, 5, 1, &point, nullptr), kVmlErrArgument);
    ASSERT_EQ(vmlGetCompSetSpecPoint(0, 5, 0, &point, nullptr), 0);
    // This point is relative to the component itself, while the next call gives machine
    // coordinates.
    EXPECT_DOUBLE_EQ(point.z, -150.0);
    ASSERT_EQ(vmlGetSetSpecPointMchPos(0, kVmTypeWork, 0, 0, &point, nullptr), 0);
    EXPECT_DOUBLE_EQ(point.z, 0.0); // the table's top: the machine's origin
}

TEST_F(VmSpecial, AFailedAttachLeavesNothingBehind)
{
    tagSpecCompInterfaces rec = Tool(0x08000001);
    rec.specialAxis = 120; // no special axis 20
    EXPECT_EQ(vmlAttachSpecComponet(0, &rec), kVmlErrArgument);
    EXPECT_EQ(vmlGetComponentCount(0, 4), 0);
    EXPECT_EQ(vmlGetSpecChildCompID(0, 5, 0, 0), 0);
    EXPECT_EQ(Attach(Tool(0x08000001)), 0);
    // Getting 1000 shows that the failed attempt didn't use up an identifier.
    EXPECT_EQ(vmlGetSpecCompID(0, 0x08000001), 1000);
}

TEST_F(VmSpecial, TheActiveSlotMarksItsComponents)
{
    ASSERT_EQ(Attach(Tool(0x08000001)), 0);
    ASSERT_EQ(vmlSetActiveSetSpec(0, kVmTypeTool, 0, 0), 0);
    EXPECT_EQ(Comp(1000).activeSetup, 1);
    ASSERT_EQ(vmlSetActiveSetSpec(0, kVmTypeTool, 0, -1), 0);
    EXPECT_EQ(Comp(1000).activeSetup, 0);
    EXPECT_EQ(vmlSetActiveSetSpec(0, kVmTypeTool, 0, 3), kVmlErrArgument);
}

TEST_F(VmSpecial, TheHundredAndFirstSpecialComponentFindsNoIdentifier)
{
    // The hundred attached tools use up the identifiers 1000 to 1099, and the count afterwards
    // shows that the refused one added nothing.
    for (long i = 0; i < 100; ++i)
        ASSERT_EQ(Attach(Tool(0x08000100 + i)), 0);
    EXPECT_EQ(Attach(Tool(0x08000300)), kVmlErrNoId);
    EXPECT_EQ(vmlGetComponentCount(0, 4), 100);
}

TEST_F(VmSpecial, SetUpSlotsAreReadAndReplaced)
{
    const long group = vmlGetCompGroupNo(0, 5);
    tagSetSpecInterfaces info{};
    EXPECT_EQ(vmlGetSetSpecInfoGroup(0, group, &info), kVmTypeTool);
    EXPECT_EQ(info.slotCount, 1);
    EXPECT_EQ(info.slotPresent[0], 1);
    EXPECT_EQ(vmlSetSetSpecInfo(0, &info), kVmlErrArgument); // it has slots already
    // Slots are replaced in two steps, clearing and then setting, because a group that still has
    // slots refuses new ones.
    ASSERT_EQ(vmlClearSetSpecInfo(0, group), 0);
    info.slotCount = 4;
    info.typeWord = kVmTypeTool | kVmTypeRotStation | 1;
    info.stationDirection = 11;
    info.slotPresent[2] = 1;
    info.slots[0].point = {10, 0, 0};
    // Slot 2 is placed by turning slot 0's point by 180 degrees, so (10, 0, 0) becomes x = -10.
    // The check allows a tolerance for the rounding in that rotation.
    info.slots[2].difference = 180;
    ASSERT_EQ(vmlSetSetSpecInfo(0, &info), 0);
    txpos point;
    ASSERT_EQ(vmlGetCompSetSpecPoint(0, 5, 2, &point, nullptr), 0);
    EXPECT_NEAR(point.x, -10.0, 1e-9);
    EXPECT_EQ(vmlCheckModified(0), 1);
    info.slotCount = 65;
    // Cleared again so that the refusal is due to the count of 65 and not to slots already there.
    ASSERT_EQ(vmlClearSetSpecInfo(0, group), 0);
    EXPECT_EQ(vmlSetSetSpecInfo(0, &info), kVmlErrArgument);
}

} // namespace

namespace {

TEST_F(VmSpecial, ReZeroingPutsTheToolPointAtTheOriginWithEveryAxisAtZero)
{
    // The set point starts at 350 - 150 = 200 above the machine's origin, so the call really has
    // to move it to reach zero.
    txpos position = {0, 0, 0};
    ASSERT_EQ(vmlConvertInitPosition(0, &position), 0);
    txpos point;
    ASSERT_EQ(vmlGetCompSetSpecPointMchPos(0, 5, 0, &point, nullptr), 0);
    EXPECT_NEAR(point.x, 0.0, 1e-9);
    EXPECT_NEAR(point.y, 0.0, 1e-9);
    EXPECT_NEAR(point.z, 0.0, 1e-9);
    tagVmMchStructures vm{};
    ASSERT_EQ(vmlGetVmMch(0, &vm), 0);
    // The axis values must still read 0, so the shift has to lie in the machine's geometry and not
    // in a moved axis.
    for (const tagVmAxis& axis : vm.axes)
        EXPECT_DOUBLE_EQ(axis.value, 0.0);
    EXPECT_EQ(vmlConvertInitPosition(0, nullptr), kVmlErrArgument);
}

} // namespace
