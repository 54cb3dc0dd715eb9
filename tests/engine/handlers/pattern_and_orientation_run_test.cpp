// The arc pattern (ARC_YASNAC) and the tool orientation keyword in programs run by the run
// driver: the points the modal move or cycle visits, refused pattern words, the head rotation time,
// the orientation record and the machine's tool-direction orientation it turns.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/machine_functions.h"
#include "handlers/tool_orientation.h"
#include "kinematics/kin_orientation.h"
#include "kinematics/kin_path_record.h"
#include "motion/motion_state.h"
#include "motion/mof_records.h"
#include "support/record_codes.h"

namespace {

constexpr long kMsgPatternValues = -2525;

class ArcPatternRun : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("ARC_YASNAC        G131\n"
                    "TOOL_ORIENTATION  M19  r\n"
                    "INDEXHEADROTATE_TIME  6\n");
    }
    // The end points of the line records put since the last clear.
    static std::vector<std::pair<double, double>> lineEnds()
    {
        std::vector<std::pair<double, double>> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kLineRecord && r.values.size() >= 3)
                out.emplace_back(std::round(r.values[0] * 1e6) / 1e6, std::round(r.values[1] * 1e6) / 1e6);
        return out;
    }
};

// The modal function in force runs at each point: the modal move, or a hole cycle, whose
// moves at a hole all end over it.
TEST_F(ArcPatternRun, VisitsTheArcPointsWithTheModalFunction)
{
    for (const char* modal : {"G90G01X0Y0Z0F100\n", "G90G00X0Y0Z50.\nG99G81R2.Z-10.F100\n"}) {
        const int setupBlocks = static_cast<int>(std::count(modal, modal + std::strlen(modal), '\n'));
        open(std::string(modal) + "G131I10.J0K90.L4\nG00X0\nM30\n");
        step(setupBlocks);
        mofClearRecordedMotions();
        step();
        std::vector<std::pair<double, double>> holes = lineEnds();
        holes.erase(std::unique(holes.begin(), holes.end()), holes.end());
        const std::vector<std::pair<double, double>> expected = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
        EXPECT_EQ(holes, expected) << modal;
        EXPECT_EQ(ncModal().incrementalMode, 0);
        EXPECT_EQ(timesReported(kMsgPatternValues), 0);
    }
}

TEST_F(ArcPatternRun, AGivenCentreIsReachedByARapidFirstAndLeavesTheModeAbsolute)
{
    open("G90G01X0Y0Z5.F100\nG91\nG131X50.Y20.I5.J90.K180.L2\nM30\n");
    step(2);
    mofClearRecordedMotions();
    step();
    const std::vector<std::pair<double, double>> expected = {{50, 20}, {50, 25}, {50, 15}};
    EXPECT_EQ(lineEnds(), expected);
    ASSERT_FALSE(mofRecordedMotions().empty());
    EXPECT_EQ(mofRecordedMotions().front().lineKind, kLineKindRapid);
    EXPECT_EQ(ncModal().incrementalMode, 0);
    EXPECT_NEAR(ncModal().programPos.z, 5.0, 1e-9);
}

TEST_F(ArcPatternRun, RefusedWordsMoveNothing)
{
    for (const char* block : {"G131I10.K90.L4", "G131I10.J0K90.L0", "G131I10.J0K0L4",
                              "G131I-1.J0K90.L4"}) {
        open(std::string("G90G01X0Y0Z0F100\n") + block + "\nM30\n");
        step();
        mofClearRecordedMotions();
        msgRebuildFilteredList(0);
        step();
        EXPECT_TRUE(lineEnds().empty()) << block;
        EXPECT_EQ(timesReported(kMsgPatternValues), 1) << block;
    }
}

TEST_F(ArcPatternRun, ToolOrientationCountsTheHeadRotation)
{
    open("M19R90.\nM19R0\nM30\n");
    const double before = ncMachineFunctions().ncActionTime;
    step(2);
    EXPECT_NEAR(ncMachineFunctions().ncActionTime - before, 2 * 6.0 / 60.0, 1e-12);
}

constexpr int kOrientationRecord = 1416;

// Each turn is one orientation record from the angles the last one left, stepped at 12
// degrees; the machine's orientation ends at the programmed angle and the composite turns
// the tool's own frame by it, its inverse undoing the turn.
TEST_F(ArcPatternRun, ToolOrientationTurnsTheMachinesToolDirectionInSteps)
{
    struct Case {
        const char* before;
        const char* block;
        double delta, start, total;
        int steps;
    };
    const Case cases[] = {
        {"G00X10.Y5.Z50.\n", "M19R90.", 90.0, 0.0, 90.0, 7},
        {"M19R90.\n", "M19R30.", -60.0, 90.0, 30.0, 5},
        {"M19R90.\n", "M19", -90.0, 90.0, 0.0, 7},
    };
    for (const Case& c : cases) {
        runLastBlock(c.before, c.block);
        const std::vector<MofRecord> records = recordsWithCode(kOrientationRecord);
        ASSERT_EQ(records.size(), 1u) << c.block;
        const std::vector<double>& v = records[0].values;
        EXPECT_DOUBLE_EQ(v[5], c.delta) << c.block;
        EXPECT_DOUBLE_EQ(v[8], c.start) << c.block;
        EXPECT_EQ(v[9], 12.0);
        EXPECT_EQ(v[14], 1.0) << "the orientation kind";
        EXPECT_EQ(v[15], 0.0) << "not put by a tool load";
        EXPECT_EQ(records[0].header.motionType, kMotionTypeRapid);
        EXPECT_EQ(motionExecState().stepCount, c.steps) << c.block;
        ASSERT_NE(kinOrientation(), nullptr);
        EXPECT_NEAR(kinOrientation()->total(), c.total, 1e-12) << c.block;
        EXPECT_NEAR(ncToolOrientationAngles()[2], c.total, 1e-12) << c.block;
    }
    runLastBlock("", "M19R90.");
    const KinM4 f = kinBuildForwardMatrix(nullptr, nullptr, nullptr);
    const txpos x = posMultiM4x4({1, 0, 0}, f);
    EXPECT_NEAR(x.x, 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(x.y), 1.0, 1e-12) << "the tool's own X turned a quarter about Z";
    const txpos back = posMultiM4x4(x, kinBuildInverseMatrix(nullptr, nullptr, nullptr));
    EXPECT_NEAR(back.x, 1.0, 1e-12);
    EXPECT_NEAR(back.y, 0.0, 1e-12);
}

// A tool change and a new run start the tool unturned; a machine without an orientation
// puts no record and still counts the rotation time.
TEST_F(ArcPatternRun, ToolOrientationStartsUnturnedAndNeedsTheMachinesOrientation)
{
    runLastBlock("", "M19R45.");
    ASSERT_EQ(kinOrientation()->total(), 45.0);
    open("M30\n");
    EXPECT_EQ(kinOrientation()->total(), 0.0) << "the reset";
    runLastBlock("M19R45.\n", "T1M06");
    EXPECT_EQ(kinOrientation()->total(), 0.0) << "the tool change";

    kinDestroyOrientation();
    open("M19R45.\nM30\n");
    mofClearRecordedMotions();
    const double before = ncMachineFunctions().ncActionTime;
    step();
    EXPECT_TRUE(recordsWithCode(kOrientationRecord).empty());
    EXPECT_NEAR(ncMachineFunctions().ncActionTime - before, 6.0 / 60.0, 1e-12);
}

} // namespace
