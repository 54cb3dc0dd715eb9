// The hole cycles of the second dialect in programs run by the run driver: the second R
// level and its feed, the shift at the bottom, the rapid return, pecks from I and J.
#include "cycles/hole_cycles.h"
#include "handlers/axis_paths.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "motion/motion_state.h"

namespace {

constexpr int kRapid = kMotionTypeRapid, kFeed = kMotionTypeCutting, kCycle = kLineKindCycle1;
const std::string kAtFifty = "G90 G00 X0 Y0 Z50.\n";

// The fixture's cycle keywords replaced in place, so that the return-mode keywords of a
// block still run before them.
class SeicosCycleRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        std::vector<std::pair<std::string, std::string>> replaced;
        for (const char* g : {"80", "81", "83", "85", "87"})
            replaced.emplace_back(std::string("MC_CYCLE") + g + "          G" + g,
                                  std::string("MC_CYCLE") + g + "_SEICOS G" + g);
        replaced.emplace_back("MC_CYCLE82          G82", "MC_CYCLE82_SEICOS G82 1");
        replaced.emplace_back("L4F5.3", "L4W5.3F5.3");
        loadMachine("MC_CYCLE73_RETURN_VAL  0.5\nADD_AXIS_1 W 5 Z_AXIS\n", replaced);
    }
};

// A quill W (axis 5) runs parallel to Z: the block's W word drills with W from where W stands
// (10) to the R level 2 and the bottom -20, and G98 brings W back to 10, Z staying at 50.
TEST_F(SeicosCycleRun, TheBlocksParallelWordDrillsWithThatAxis)
{
    run("G90 G00 X0 Y0 Z50. W10.\n", "G98 G81 X10. W-20. R2. F100.\n");
    const std::vector<CycleMove> expected = {{kRapid, kCycle, 10, 0, 50}, {29, kLineKindCycle2, 10, 0, 50},
                                             {kRapid, kCycle, 10, 0, 50}, {kFeed, kCycle, 10, 0, 50},
                                             {kRapid, kCycle, 10, 0, 50}, {kRapid, kCycle, 10, 0, 50}};
    EXPECT_EQ(cycleMoves(), expected);
    EXPECT_NEAR(ncAxisValues().program[4], 10.0, 1e-9);
    EXPECT_NEAR(ncHoleCycleState().bottomLevel, -20.0, 1e-9);
    EXPECT_NEAR(programZ(), 50.0, 1e-9);
}

TEST_F(SeicosCycleRun, PeckDepthFromIAndJIsAccounted)
{
    open(kAtFifty + "G99 G83 X0 Y0 R0 Z-10. I5. J1. F100.\nM30\n");
    step();
    const RunTotals before = motRunTotals();
    step();
    EXPECT_NEAR(ncHoleCycleState().seicosPeckDepth, 4.0, 1e-12);
    // depth 10, peck 4: two further pecks, a feed 2d and rapids (2*4 - d) + (2*8 - d)
    EXPECT_NEAR(motRunTotals().cutLength - before.cutLength, 10.0 + 1.0, 1e-9);
    EXPECT_NEAR(motRunTotals().rapidLength - before.rapidLength, 60.0 + 23.0, 1e-9);
}

TEST_F(SeicosCycleRun, ReturnsToRAtRapidWhateverTheRetractType)
{
    run(kAtFifty, "G99 G85 X10. R2. Z-10. F100.\n");
    const std::vector<CycleMove> moves = cycleMoves();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves[1].type, 33);
    EXPECT_EQ(moves.back(), (CycleMove{kRapid, kCycle, 10, 0, 2}));
    EXPECT_NEAR(programZ(), 2.0, 1e-9);
}

TEST_F(SeicosCycleRun, TheShiftLeavesTheWallAtTheBottomAndComesBackAtTheReturnLevel)
{
    run(kAtFifty, "G98 G87 X10. R2. Z-10. Q0.5 F100.\n");
    const std::vector<CycleMove> expected = {{kRapid, kCycle, 10, 0, 50}, {35, kLineKindCycle2, 10, 0, 50},
                                             {kRapid, kCycle, 10, 0, 2},  {kFeed, kCycle, 10, 0, -10},
                                             {kRapid, kCycle, 10.5, 0, -10}, {kRapid, kCycle, 10.5, 0, 2},
                                             {kRapid, kCycle, 10.5, 0, 50}, {kRapid, kCycle, 10, 0, 50}};
    EXPECT_EQ(cycleMoves(), expected);
}

TEST_F(SeicosCycleRun, TheSecondRLevelIsFedToEvenAtZero)
{
    struct Case {
        const char* block;
        double r2;
    };
    // the second level is D on a keyword whose first option is not 0
    for (const Case& c : {Case{"G99 G82 X10. R5. D-3. Z-10. F100.\n", 2.0}, Case{"G99 G82 X10. R2. D-2. Z-10. F100.\n", 0.0}}) {
        run(kAtFifty, c.block);
        const std::vector<CycleMove> moves = cycleMoves();
        ASSERT_EQ(moves.size(), 6u) << c.block;
        EXPECT_EQ(moves[3], (CycleMove{kFeed, kCycle, 10, 0, c.r2})) << c.block;
        EXPECT_EQ(moves[4], (CycleMove{kFeed, kCycle, 10, 0, -10})) << c.block;
    }
}

TEST_F(SeicosCycleRun, LZeroOnlyPositionsAndTheCancelKeepsTheModalMove)
{
    run(kAtFifty, "G99 G81 X10. R2. Z-10. L0 F100.\nG80 X20.\n", 2);
    const std::vector<CycleMove> expected = {{kRapid, kCycle, 10, 0, 50}, {kRapid, kLineKindRapid, 20, 0, 50}};
    EXPECT_EQ(cycleMoves(), expected);
    EXPECT_NEAR(programZ(), 50.0, 1e-9);
    EXPECT_TRUE(reported().empty());
}

} // namespace
