// The multi-step hole cycles in programs run by the run driver: the intermediate levels
// of two-stage drilling and multi-boring, the last feed of back boring, the straight
// return to machine zero and the accounted pecks.
#include "cycles/hole_cycles.h"
#include "handlers/axis_paths.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "motion/motion_state.h"

namespace {

constexpr int kRapid = kMotionTypeRapid, kFeed = kMotionTypeCutting, kCycle = kLineKindCycle1;

class TosnucCycleRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("NC_PARAM  N0301  0.5\nNC_PARAM  N0302  0.25\nADD_AXIS_1 W 5 Z_AXIS\n",
                    {{"MODAL_GROUP   9  G80", "MODAL_GROUP   9  G80 G77 G78 G186"},
                     {"MC_CYCLE80          G80", "MC_CYCLE77 G77 tosnuc\nMC_CYCLE78 G78 tosnuc\n"
                                                "MC_CYCLE_MULTIBORING G186 tosnuc\nMC_CYCLE80 G80"},
                     {"MC_CYCLE87          G87", "MC_CYCLE87 G87 tosnuc"},
                     {"MC_CYCLE_RETURN_TO_INITIAL", "MC_CYCLE_RETURN_TO_MCHZERO G197\nMC_CYCLE_RETURN_TO_INITIAL"},
                     {"L4F5.3", "L4W5.3F5.3"}});
    }
    // The drilling-axis levels of the moves after the marker.
    static std::vector<std::pair<int, double>> levelsAfterMarker(int marker)
    {
        std::vector<std::pair<int, double>> out;
        bool seen = false;
        for (const CycleMove& m : cycleMoves()) {
            if (seen)
                out.emplace_back(m.type, m.z);
            seen = seen || m.type == marker;
        }
        return out;
    }
};

// A quill W (axis 5) parallel to Z drills the two stages of G77 when the block names it: W
// goes from 10 to R 2, feeds to the K level -5 and the bottom -20 and comes back to 2, while
// every move leaves Z at 50.
TEST_F(TosnucCycleRun, TheBlocksParallelWordDrillsTheStagesWithThatAxis)
{
    run("G90 G00 X0 Y0 Z50. W10.\n", "G99 G77 X10. R2. K-5. W-20. Q3. F100.\n");
    for (const CycleMove& m : cycleMoves())
        EXPECT_NEAR(m.z, 50.0, 1e-9);
    EXPECT_EQ(cycleMoves().size(), 6u) << "positioning, marker, approach, two feeds, retract";
    EXPECT_NEAR(ncAxisValues().program[4], 2.0, 1e-9);
    EXPECT_NEAR(ncHoleCycleState().kLevel, -5.0, 1e-9);
    EXPECT_NEAR(ncHoleCycleState().bottomLevel, -20.0, 1e-9);
}

TEST_F(TosnucCycleRun, MultiBoringPassesTheWallsLevelByLevel)
{
    run("G90 G00 X0 Y0 Z10.\n", "G91 G99 G186 R-1. I-4. K-6. J-4. Q-3. Z-5.\n");
    const std::vector<std::pair<int, double>> expected = {{kRapid, 9}, {kFeed, 5},   {kRapid, -1}, {kFeed, -5},
                                                          {kRapid, -8}, {kFeed, -13}, {kRapid, 9}};
    EXPECT_EQ(levelsAfterMarker(94), expected);
    run("G90 G00 X0 Y0 Z10.\n", "G91 G99 G186 R-1. Z-5.\n");
    EXPECT_TRUE(cycleMoves().empty()) << "no level, no hole";
}

TEST_F(TosnucCycleRun, TwoStageDrillingFeedsThroughTheKLevel)
{
    run("G90 G00 X0 Y0 Z50.\n", "G99 G77 X0 R2. K-5. Z-20. Q3. F100.\n");
    const std::vector<std::pair<int, double>> expected = {{kRapid, 2}, {kFeed, -5}, {kFeed, -20}, {kRapid, 2}};
    EXPECT_EQ(levelsAfterMarker(48), expected);
}

TEST_F(TosnucCycleRun, DecreasingPecksStopAtTheDepth)
{
    open("G90 G00 X0 Y0 Z50.\nG99 G78 X0 R0 Z-12. Q5. K1. F100.\nM30\n");
    step();
    const RunTotals before = motRunTotals();
    step();
    // pecks 5, 4, 3: back out twice, (2*5 - N0301) + (2*9 - N0301), and feed 2 * N0301
    EXPECT_NEAR(motRunTotals().rapidLength - before.rapidLength, 62.0 + 27.0, 1e-9);
    EXPECT_NEAR(motRunTotals().cutLength - before.cutLength, 12.0 + 1.0, 1e-9);
}

TEST_F(TosnucCycleRun, BackBoringFeedsOnByQAndStillRetracts)
{
    run("G90 G00 X0 Y0 Z50.\n", "G99 G87 X0 R-10. Z2. Q2. F100.\n");
    const std::vector<std::pair<int, double>> expected = {{kRapid, -10}, {kFeed, 2}, {kFeed, 4}, {kRapid, -10}};
    EXPECT_EQ(levelsAfterMarker(35), expected);
}

TEST_F(TosnucCycleRun, MachineZeroIsReachedStraightFromTheBottom)
{
    run("G90 G00 X0 Y0 Z50.\n", "G197 G77 X0 R2. K-5. Z-20. F100.\n");
    const std::vector<std::pair<int, double>> levels = levelsAfterMarker(48);
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels[2], (std::pair<int, double>{kFeed, -20}));
    // one rapid, not by the R level, to the fixture's reference point at the machine origin
    EXPECT_EQ(levels[3], (std::pair<int, double>{kRapid, 0.0}));
}

} // namespace
