// The tool-axis and five-axis length compensation starts and the OSP face form in programs
// run by the run driver on the three-axis fixture (no multi-axis kinematics: the vector
// along the tool is the machine vector).
#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/length_comp.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "motion/mof_records.h"
#include "tools/offset_memory.h"

namespace {

// Index into the machine's integer settings of the length offset number used when a block has no H
// word.
constexpr int kIntLc5Num = 17;

// The machine gets one keyword line for each start tested, and H1 and H2 get the lengths 50 and 20
// that the expected vectors build on.
class FiveAxisLength : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // The first G156 parameter is an extra length and the second names the axis to take it;
        // G157 has neither, so its block decides the axis.
        loadMachine("LENGTH_COMP2_ON    G43.1\n"
                    "LENGTH_COMP5_ON    G43.4  cdoff\n"
                    "LENGTH_COMP6_ON    G43.5  cp\n"
                    "LCOMPOSP_FACE5_ON  G156   5.  z\n"
                    "LCOMPOSP_FACE5_ON  G157\n");
        toolSetOffsetGeometry(1, 50.0);
        toolSetOffsetGeometry(2, 20.0);
    }
    void TearDown() override
    {
        // Lengths in the offset memory would otherwise reach later tests.
        toolSetOffsetGeometry(1, 0.0);
        toolSetOffsetGeometry(2, 0.0);
        ProgramRun::TearDown();
    }
    static void expectVector(const txpos& v, double x, double y, double z)
    {
        EXPECT_NEAR(v.x, x, 1e-9);
        EXPECT_NEAR(v.y, y, 1e-9);
        EXPECT_NEAR(v.z, z, 1e-9);
    }
};

// Starting the compensation changes only the frame: the machine stays while the program position
// drops by the tool length, 100 - 50 = 50, and G49 brings it back to 100.
TEST_F(FiveAxisLength, TheStartsPutTheirModeVectorAndRecords)
{
    struct Case {
        const char* block;
        int32_t mode;
        bool fiveAxisData;
        bool forceMultiAxis;
    };
    const Case cases[] = {
        {"G43.1H1", kLengthCompToolAxis, false, true},
        {"G43.4H1", kLengthComp5, true, false},
        {"G43.5H1", kLengthComp6, true, false},
    };
    for (const Case& c : cases) {
        open(std::string("G90G00X0Y0Z100.\n") + c.block + "\nG49\nM30\n");
        step();
        // Taken by value before the start block, since the modal state changes in place with the
        // next step.
        const double machineZ = ncModal().machinePos.z;
        mofClearRecordedMotions();
        step();
        const ModalState& m = ncModal();
        EXPECT_EQ(m.lengthCompMode, c.mode) << c.block;
        expectVector(m.toolLengthCompValue, 0, 0, 50);
        EXPECT_DOUBLE_EQ(m.machinePos.z, machineZ) << "the machine does not move";
        EXPECT_DOUBLE_EQ(m.programPos.z, 50.0) << c.block;
        // The tool-axis start forces multi-axis records and sends no 4907 record; the two
        // five-axis starts do the reverse.
        EXPECT_EQ(m.forceMultiAxisRecord != 0, c.forceMultiAxis) << c.block;
        const auto start = recordsWithCode(4703);
        ASSERT_EQ(start.size(), 1u) << c.block;
        EXPECT_DOUBLE_EQ(start[0].values[2], 50.0);
        EXPECT_EQ(recordsWithCode(4907).size(), c.fiveAxisData ? 1u : 0u) << c.block;
        EXPECT_EQ(recordsWithCode(4010).size(), 1u) << "the current position follows the new offset";
        step();
        EXPECT_EQ(ncModal().lengthCompMode, kLengthCancelled) << c.block;
        EXPECT_DOUBLE_EQ(ncModal().programPos.z, 100.0) << c.block;
    }
    EXPECT_TRUE(reported().empty());
}

// G43.4 without H takes number 2, whose length 20 and the pivot length 30 add up to the 50
// expected in Z.
TEST_F(FiveAxisLength, WithoutHWordTheDefaultNumberAndThePivotLengthCount)
{
    mchDef().params.integers[kIntLc5Num] = 2;
    mchDef().params.flags[kFlagLc5Pivot] = 1;
    mchDef().machine.pivotLengths[0] = 30.0;
    open("G90G00X0Y0Z100.\nG43.4\nM30\n");
    step(2);
    EXPECT_EQ(ncLengthComp().lengthOffsetNumber, 2);
    expectVector(ncModal().toolLengthCompValue, 0, 0, 50);
    EXPECT_DOUBLE_EQ(ncModal().programPos.z, 50.0);
    // The machine settings are shared, so they are put back by hand. The checks above are EXPECTs,
    // which do not return early; an ASSERT there could skip these lines.
    mchDef().params.integers[kIntLc5Num] = 0;
    mchDef().params.flags[kFlagLc5Pivot] = 0;
    mchDef().machine.pivotLengths[0] = 0.0;
}

// G156 puts 5 + 50 = 55 on its named Z axis. G157 names none, so the length 20 of H2 goes on Y,
// the first axis word in the block, and X gets nothing.
TEST_F(FiveAxisLength, TheFaceFormPutsTheLengthOnTheNamedOrFirstAxis)
{
    open("G90G00X0Y0Z100.\nG156H1\nG49\nG157H2Y5.X10.\nM30\n");
    step(2);
    expectVector(ncModal().toolLengthCompValue, 0, 0, 55); // the extra length 5 and H1
    EXPECT_EQ(ncModal().lengthCompMode, kLengthCompAxis);
    // Runs G49 first, so the second vector starts from a cancelled compensation and its zero Z
    // shows that nothing of the 55 remains.
    step(2);
    expectVector(ncModal().toolLengthCompValue, 0, 20, 0); // Y is written first
}

} // namespace
