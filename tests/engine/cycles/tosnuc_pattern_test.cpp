// The hole patterns: a pattern block of a program run by the run driver defines the
// points, the runner (which the controller's end of block calls) drills them with the
// modal cycle; the holes' order, the E list, the return to the start and refused words.
#include <numbers>

#include "cycles/tosnuc_patterns.h"
#include "ncdata/block_words.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "tx_math.h"

namespace {

constexpr long kDrillMarker = 29;
const std::string kDrillModal = "G90 G00 X0 Y0 Z50.\nG99 G81 R2. Z-10. L0 F100.\n";

class TosnucPatternRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("TOSNUC_PATTERN_GRID    G501  1\n"
                    "TOSNUC_PATTERN_BHC     G502\n"
                    "TOSNUC_PATTERN_LAA     G503\n"
                    "TOSNUC_PATTERN_SQUARE  G504  1\n"
                    "TOSNUC_PATTERN_ZIGZAG  G505\n"
                    "TOSNUC_PATTERN_NORETURN G506\n"
                    "TOSNUC_PATTERN_LAA2    G507\n",
                    {{"L4F5.3", "L5E5.3F5.3"}});
        tosnucPatternReset();
        tosnucNoReturn() = 0;
    }
    // Defines the pattern with the last of the blocks; the runner drills it all unless the
    // test steps it.
    void drill(const std::string& blocks, bool allAtOnce = true)
    {
        run(kDrillModal, blocks, static_cast<int>(std::count(blocks.begin(), blocks.end(), '\n')));
        mofClearRecordedMotions();
        if (allAtOnce)
            tosnucPatternPoints(0);
    }
    static std::vector<std::pair<double, double>> holes()
    {
        std::vector<std::pair<double, double>> out;
        for (const CycleMove& m : markers(kDrillMarker))
            out.emplace_back(m.x, m.y);
        return out;
    }
};

using Points = std::vector<std::pair<double, double>>;

TEST_F(TosnucPatternRun, GridAndSquareWalkInTheirOrder)
{
    drill("G501 X0 Y0 P3 K2 I20. J10.\n");
    EXPECT_EQ(holes(), (Points{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}}));
    drill("G504 X0 Y0 K2 P1 I10. J5.\n");
    EXPECT_EQ(holes(), (Points{{0, 0}, {10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}));
    EXPECT_TRUE(reported().empty());
}

TEST_F(TosnucPatternRun, BoltHoleCircleRunsClockwiseForANegativeCountWithoutACentreHole)
{
    drill("G502 X0 Y0 I50. K-6 J90.\n");
    Points expected;
    for (double angle : {90.0, 30.0, -30.0, -90.0, -150.0, -210.0}) {
        const double a = angle * kPi / 180.0;
        expected.emplace_back(round6(50.0 * std::cos(a)), round6(50.0 * std::sin(a)));
    }
    EXPECT_EQ(holes(), expected);
}

TEST_F(TosnucPatternRun, TheEListLeavesPointsOutAndAGivenBaseNeedsNoReturn)
{
    drill("G503 X10. Y10. I5. J0 K3 E0\n");
    EXPECT_EQ(holes(), (Points{{15, 10}, {20, 10}, {25, 10}}));
    EXPECT_NEAR(ncModal().programPos.x, 25.0, 1e-9) << "no return to the base point";
    EXPECT_EQ(ncBlockWords().at(L'X').value, 10.0) << "the holes leave the pattern block's own words as written";
}

TEST_F(TosnucPatternRun, APatternFromWhereTheToolStandsReturnsThereUnlessTold)
{
    drill("G503 I5. J90. K2\n");
    EXPECT_EQ(holes(), (Points{{0, 5}, {0, 10}}));
    ASSERT_FALSE(cycleMoves().empty());
    EXPECT_EQ(cycleMoves().back(), (CycleMove{kMotionTypeRapid, kLineKindRapid, 0, 0, 50}));
    drill("G506\nG503 I5. J90. K2\n");
    EXPECT_EQ(holes(), (Points{{0, 5}, {0, 10}}));
    EXPECT_NEAR(ncModal().programPos.y, 10.0, 1e-9);
}

TEST_F(TosnucPatternRun, StepModeMakesOneHolePerCall)
{
    drill("G503 I5. J0 K3\n", false);
    std::vector<long> results;
    for (int call = 0; call < 4; ++call)
        results.push_back(tosnucPatternPoints(1));
    EXPECT_EQ(holes(), (Points{{5, 0}, {10, 0}, {15, 0}}));
    EXPECT_EQ(results, (std::vector<long>{kPatternHoleMade, kPatternHoleMade, kPatternHoleMade | kPatternLastPassed, 1}));
    EXPECT_EQ(tosnucPatternCode(), 0) << "the pattern ended";
}

TEST_F(TosnucPatternRun, RefusedWordsDefineNothing)
{
    for (const char* block : {"G505 X0 Y0 I5. J5. K2 P2\n", "G503 I5. K3 E1000\n", "G507 I5. I6. K2\n",
                              "G502 I0 K6\n"}) {
        drill(block);
        EXPECT_EQ(timesReported(kMsgCycleWordRefused), 1) << block;
        EXPECT_EQ(tosnucPatternCode(), 0) << block;
        EXPECT_TRUE(holes().empty()) << block;
    }
}

TEST_F(TosnucPatternRun, PatternsStopAtTheirPointLimit)
{
    drill("G503 I1. J0 K99999\n", false);
    EXPECT_EQ(tosnucPatternCount(), kMaxPatternPoints);
}

} // namespace
