// The collision and stroke check of a move: pairs found and reported once, the sample and
// sub-step counts that bound the tested poses, and the start pose after every return.
#include <gtest/gtest.h>

#include <string>

#include "plat_text.h"
#include "support/scratch_folder.h"
#include "vm_internal.h"

namespace {

// Offset and size go into the text unparsed, each as three numbers separated by blanks. Every box
// hangs under ROOT with its collision check on, so boxes move apart or together only through the
// axes that name them.
std::string Box(int id, const char* offset, const char* size = "10 10 10")
{
    return "COMP_START\r\nCOMP_ID " + std::to_string(id) + "\r\nCOMP_NAME part" + std::to_string(id) +
           "\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX " + size + "\r\nCOMP_OFFSET " + offset +
           "\r\nCOLLISION_CHECK YES\r\nCOMP_END\r\n";
}

// comps holds whole AXIS_COMP lines, each with its own line end, since AXIS_END follows it
// directly. Several lines make one axis carry several parts.
std::string Axis(int number, const char* direction, const std::string& comps)
{
    return "AXIS_START " + std::to_string(number) + "\r\nAXIS_MOVE " + direction + "\r\n" + comps + "AXIS_END\r\n";
}

class VmCollision : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so no test leaves its model or the general setting to the
    // next one.
    void TearDown() override
    {
        vmlSetGeneralSetting(0);
        vmlUnloadVM(-1);
    }
    tagVmMchStructures* Load(const std::string& body)
    {
        const std::wstring path = writeTempFile(folder_.folder(), L"c", "MSFVER 2.0\r\n" + body);
        // EXPECT rather than ASSERT: an ASSERT returns without a value and cannot stand in a
        // function that returns a pointer.
        EXPECT_EQ(vmlLoadVM(path.c_str(), 0, 0), 0);
        EXPECT_EQ(vmlSetColCheck(0, 1), 0);
        long status = 0;
        return vmInstance(0, &status);
    }
    static txpos Origin(long id)
    {
        txpos origin{};
        EXPECT_EQ(vmlGetVmCompGravPos(0, id, &origin, nullptr), 0);
        return origin;
    }
    // Slots 0 to 3 take X, Y, Z and C in that order, and the remaining main axes are zero. The
    // tests read 0 as no collision, 1 as a collision and a negative value as an error.
    static long Check(double x, double y = 0, double z = 0, double c = 0)
    {
        double main[kVmMainAxes] = {x, y, z, c};
        return vmlCollisionCheck(0, main, nullptr, 0, 0x0E000000, false);
    }
    TempFolder folder_;
};

TEST_F(VmCollision, BoxesDrivenTogetherCollideOnceAndTheStartPoseHolds)
{
    Load(Box(1, "0 0 0") + Box(2, "30 0 0") + Axis(1, "+X_AXIS", "AXIS_COMP 1\r\n"));
    EXPECT_EQ(Check(10), 0);
    // The parts are 10 wide with origins 30 apart: a travel of 10 leaves a gap of 10, one of 25
    // makes them overlap by 5.
    EXPECT_EQ(Check(25), 1);
    EXPECT_DOUBLE_EQ(Origin(1).x, 0.0);
    tagVmColInterfaces pair{};
    ASSERT_EQ(vmlGetCollisionResult(0, &pair), 1);
    // Either part may come first in the pair, so the ids are checked by their sum and the names
    // must follow the order of the ids.
    EXPECT_EQ(pair.id1 + pair.id2, 3);
    EXPECT_EQ(std::wstring(pair.name1) + pair.name2, pair.id1 == 1 ? L"part1part2" : L"part2part1");
    // Reading a pair takes it off the list, while the collision bit on the component stays set.
    EXPECT_EQ(vmlGetCollisionResult(0, &pair), 0);
    tagVmComponents comp{};
    ASSERT_EQ(vmlGetVmComp(0, 2, &comp), 0);
    EXPECT_EQ(comp.statusBits & kVmStatusCollision, kVmStatusCollision);
    // A pair already reported is not tested again until the status is reset.
    EXPECT_EQ(Check(25), 0);
    ASSERT_EQ(vmlInitErrorStatus(0), 0);
    EXPECT_EQ(Check(25), 1);
    // With the check off nothing is tested.
    ASSERT_EQ(vmlSetColCheck(0, 0), 0);
    // Without this reset the 0 below could also come from the pair having been reported already.
    ASSERT_EQ(vmlInitErrorStatus(0), 0);
    EXPECT_EQ(Check(25), 0);
}

TEST_F(VmCollision, RotaryTravelSetsTheSamplesAndTheSubSteps)
{
    Load(Box(1, "0 0 0") + Box(2, "12 0 0") + Axis(4, "+C_AXIS", "AXIS_COMP 1\r\nAXIS_COMP 2\r\n"));
    EXPECT_GE(Check(0, 0, 0, 10.5), 0);
    // One sample per started degree: 10.5 gives 11, and exactly 10 gives 10.
    EXPECT_EQ(vmLastCheckSampleCount(), 11);
    ASSERT_EQ(vmlInitErrorStatus(0), 0);
    EXPECT_GE(Check(0, 0, 0, 10), 0);
    EXPECT_EQ(vmLastCheckSampleCount(), 10);
    // The two turn about their own origins: their relative position stays, so the angle
    // alone sets the sub-steps, one per 0.05 degree.
    EXPECT_EQ(vmlGetColCheckDivideCount(0), 201);
    tagSLm4x4s world{};
    ASSERT_EQ(vmlGetVmCompWmc(0, 1, &world), 0);
    // The cosine of the part's rotation: 1 at the start pose, about 0.985 had it stayed at 10
    // degrees.
    EXPECT_DOUBLE_EQ(world.m[0], 1.0);
}

TEST_F(VmCollision, LinearTravelIsCutIntoThirdsOfTheMargin)
{
    tagVmMchStructures* vm =
        Load(Box(1, "0 0 0", "1 1 1") + Box(2, "6 0 0", "1 1 1") + Axis(1, "+X_AXIS", "AXIS_COMP 1\r\n") +
             Axis(2, "+Y_AXIS", "AXIS_COMP 1\r\n"));
    ASSERT_NE(vm, nullptr);
    vm->options.firstMargin = 0.5;
    vm->options.secondMargin = 0.1;
    // Along the diagonal the first part passes far from the second, inside its swept box.
    EXPECT_EQ(Check(6, 8), 0);
    // The travel is hypot(6, 8) = 10 and a step 0.5 / 3, which makes 60 steps and a count of 61.
    // The first margin sets the step here; thirds of 0.1 would give 300.
    EXPECT_EQ(vmlGetColCheckDivideCount(0), 61);
    txpos origin = Origin(1);
    EXPECT_DOUBLE_EQ(origin.x, 0.0);
    EXPECT_DOUBLE_EQ(origin.y, 0.0);
}

TEST_F(VmCollision, ZeroMarginsTestTheTargetPoseOnce)
{
    tagVmMchStructures* vm = Load(Box(1, "0 0 0") + Box(2, "30 0 0") + Axis(1, "+X_AXIS", "AXIS_COMP 1\r\n"));
    // Zero margins give no step length to divide the travel by, so the count must fall back to 1.
    vm->options.firstMargin = vm->options.secondMargin = 0.0;
    EXPECT_EQ(Check(25), 1);
    EXPECT_EQ(vmlGetColCheckDivideCount(0), 1);
}

TEST_F(VmCollision, AFailedPairTestStillRestoresTheStartPose)
{
    tagVmMchStructures* vm = Load(Box(1, "0 0 0") + Box(2, "30 0 0") + Axis(1, "+X_AXIS", "AXIS_COMP 1\r\n"));
    // Changed after the load, so that the error arises inside the pair test, when the axes may
    // already have moved.
    vmFindComp(vm->compList, 1)->comp->shapeKind = 0;
    EXPECT_EQ(Check(25), kVmlErrShapeKind);
    EXPECT_DOUBLE_EQ(Origin(1).x, 0.0);
    // The axis value and the component poses are checked separately, as the next move starts from
    // both.
    EXPECT_DOUBLE_EQ(vm->axes[0].value, 0.0);
}

TEST_F(VmCollision, ExcludedNeighboursAndUncheckedPartsAreNotTested)
{
    Load(Box(1, "0 0 0") + "COMP_START\r\nCOMP_ID 2\r\nPARENT_ID ROOT\r\nCOMP_OFFSET 30 0 0\r\n"
                           "COMP_PRIMTYPE BOX 10 10 10\r\nCOLLISION_CHECK YES\r\nCOMP_NOT_COLLISION_ID 1\r\n"
                           "COMP_END\r\n" +
         Box(3, "0 30 0") + "COMP_START\r\nCOMP_ID 4\r\nPARENT_ID ROOT\r\nCOMP_OFFSET 0 -30 0\r\nCOMP_END\r\n" +
         Axis(1, "+X_AXIS", "AXIS_COMP 1\r\n") + Axis(2, "+Y_AXIS", "AXIS_COMP 1\r\n"));
    EXPECT_EQ(Check(25), 0);  // 2 excludes 1
    EXPECT_EQ(Check(0, -25), 0); // 4 takes no part
    // The one pair left to test. Its hit shows that the check was on, so the zeros above come from
    // the exclusion and from the part without a check.
    EXPECT_EQ(Check(0, 25), 1);
}

TEST_F(VmCollision, TheExampleMillReportsTheHeadInTheTableAndTheLimits)
{
    ASSERT_EQ(vmlLoadVM(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/mill3.msf").c_str(), 0, 0), 0);
    ASSERT_EQ(vmlSetColCheck(0, 1), 0);
    // Travel over the whole table without touching it.
    EXPECT_EQ(Check(-300, -150, -150), 0);
    EXPECT_EQ(Check(300, 40, -150), 0);
    // Z-150 passed above the table; 60 further down the head is in it.
    EXPECT_EQ(Check(0, 0, -210), 1);
    tagVmColInterfaces pair{};
    ASSERT_EQ(vmlGetCollisionResult(0, &pair), 1);
    EXPECT_EQ(std::wstring(pair.name1) + L"/" + pair.name2, L"head/table");
    EXPECT_EQ(vmlGetCollisionResult(0, &pair), 0);
    EXPECT_DOUBLE_EQ(Origin(5).z, 350.0);

    double past[kVmMainAxes] = {320, 0, 0};
    EXPECT_EQ(vmlTranslate(0, past, nullptr, 0), 1);
    long axis = -1;
    ASSERT_EQ(vmlGetStrokeResult(0, -1, &axis), 0);
    EXPECT_EQ(axis, 0);
    // The search starts from -1 and goes on from the axis found last; -1 coming back means no
    // further axis is past its limit. Axes count from 0, so X is 0.
    ASSERT_EQ(vmlGetStrokeResult(0, axis, &axis), 0);
    EXPECT_EQ(axis, -1);
}

} // namespace
