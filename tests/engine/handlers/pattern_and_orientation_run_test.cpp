// The arc pattern (ARC_YASNAC) and the tool orientation keyword in programs run by the run
// driver: the points the modal move visits, refused pattern words, the head rotation time.
#include <cmath>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/machine_functions.h"
#include "motion/mof_records.h"

namespace {

constexpr long kMsgArcPatternWords = -2525;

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
            if (r.code == 403 && r.values.size() >= 3)
                out.emplace_back(std::round(r.values[0] * 1e6) / 1e6, std::round(r.values[1] * 1e6) / 1e6);
        return out;
    }
};

TEST_F(ArcPatternRun, VisitsTheArcPointsWithTheModalMove)
{
    open("G90G01X0Y0Z0F100\nG131I10.J0K90.L4\nG00X0\nM30\n");
    step();
    mofClearRecordedMotions();
    step();
    const std::vector<std::pair<double, double>> expected = {{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    EXPECT_EQ(lineEnds(), expected);
    EXPECT_EQ(ncModal().incrementalMode, 0);
    EXPECT_EQ(timesReported(kMsgArcPatternWords), 0);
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
        msgResetList(0);
        step();
        EXPECT_TRUE(lineEnds().empty()) << block;
        EXPECT_EQ(timesReported(kMsgArcPatternWords), 1) << block;
    }
}

TEST_F(ArcPatternRun, ToolOrientationCountsTheHeadRotation)
{
    open("M19R90.\nM19R0\nM30\n");
    const double before = ncMachineFunctions().auxTimeTotal;
    step(2);
    EXPECT_NEAR(ncMachineFunctions().auxTimeTotal - before, 2 * 6.0 / 60.0, 1e-12);
}

} // namespace
