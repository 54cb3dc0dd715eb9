// The milling patterns in programs run by the run driver: the contour around and inside
// the rectangle, the pocket rings, the depth levels and the refused words.
#include "cycles/tosnuc_patterns.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "tools/offset_memory.h"

namespace {

constexpr int kRapid = kMotionTypeRapid, kFeed = kMotionTypeCutting;
constexpr int kR = kLineKindRapid, kC = kLineKindCutting;

class TosnucMillRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("TOSNUC_PATTERN_ROUND   G511\n"
                    "TOSNUC_PATTERN_ROUND2  G512\n"
                    "TOSNUC_PATTERN_POCKET  G513\n"
                    "TOSNUC_PATTERN_POCKET2 G514\n"
                    "TOSNUC_PATTERN_FACE1   G515\n");
    }
    // Runs the pattern block from (0, 0, 10) with a tool of diameter 10 on D1.
    void mill(const std::string& block)
    {
        open("G90 G00 X0 Y0 Z10.\n" + block + "M30\n");
        ASSERT_TRUE(toolSetOffset(OffsetTable::Radius, 1, false, 10.0));
        step();
        mofClearRecordedMotions();
        msgResetList(0);
        step();
    }
};

TEST_F(TosnucMillRun, ContoursRunAroundAndInsideTheRectangle)
{
    mill("G91 G511 X40. Y20. D1 R-2. K-1. Z-1. F100.\n");
    const std::vector<CycleMove> around = {{kRapid, kR, -5, -5, 10}, {kRapid, kR, -5, -5, 8}, {kFeed, kC, -5, -5, 7},
                                           {kFeed, kC, 45, -5, 7},  {kFeed, kC, 45, 25, 7},   {kFeed, kC, -5, 25, 7},
                                           {kFeed, kC, -5, -5, 7},  {kRapid, kR, -5, -5, 10}, {kRapid, kR, 0, 0, 10}};
    EXPECT_EQ(cycleMoves(), around);
    EXPECT_TRUE(reported().empty());
    mill("G91 G512 X40. Y20. D1 R-2. K-1. Z-1. F100.\n");
    const std::vector<CycleMove> moves = cycleMoves();
    ASSERT_EQ(moves.size(), around.size());
    EXPECT_EQ(moves[0], (CycleMove{kRapid, kR, 5, 5, 10}));
    EXPECT_EQ(moves[3], (CycleMove{kFeed, kC, 35, 5, 7})) << "30 by 10 inside";
    EXPECT_EQ(moves[4], (CycleMove{kFeed, kC, 35, 15, 7}));
}

TEST_F(TosnucMillRun, DepthLevelsStepByQAndTheRemainder)
{
    mill("G91 G511 X40. Y20. D1 R-2. K-2. Z-10. Q3. F100.\n");
    std::vector<double> levels;
    for (const CycleMove& m : cycleMoves())
        if (m.type == kFeed && (levels.empty() || levels.back() != m.z))
            levels.push_back(m.z);
    EXPECT_EQ(levels, (std::vector<double>{6, 3, 0, -2}));
    EXPECT_NEAR(ncModal().programPos.z, 10.0, 1e-9);
}

TEST_F(TosnucMillRun, APocketJustTheToolWideIsOneRingAtTheToolRadius)
{
    // smaller extent 30 less the step-over 10 is 20: rings from inset 10 out to the radius 5
    mill("G91 G513 X40. Y30. D1 R-2. K-1. Z-1. P100. F100.\n");
    const std::vector<CycleMove> moves = cycleMoves();
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0], (CycleMove{kRapid, kR, 10, 10, 10}));
    EXPECT_EQ(moves[3], (CycleMove{kFeed, kC, 30, 10, 7}));
    EXPECT_EQ(moves[7], (CycleMove{kFeed, kC, 5, 5, 7})) << "the next ring one step-over out";
    EXPECT_EQ(moves.back(), (CycleMove{kRapid, kR, 0, 0, 10}));
}

TEST_F(TosnucMillRun, RefusedWordsMakeNoMove)
{
    for (const char* block : {"G91 G511 X40. Y20. D1 R2. K-1. Z-1.\n", "G91 G511 X40. Y20. D1 R-2. K1. Z-1.\n",
                              "G91 G511 X40. Y20. D1 R-2. K-3. Z-1.\n", "G91 G511 X40. Y20. D0 R-2. K-1. Z-1.\n",
                              "G91 G511 X40. Y20. D2 R-2. K-1. Z-1.\n", "G91 G513 X40. Y30. D1 R-2. K-1. Z-1. P150.\n",
                              "G91 G514 X14. Y14. D1 R-2. K-1. Z-1. P50.\n"}) {
        mill(block);
        EXPECT_EQ(timesReported(kMsgPatternWord), 1) << block;
        EXPECT_TRUE(cycleMoves().empty()) << block;
    }
}

TEST_F(TosnucMillRun, FaceMillingCoversTheFaceInStrokes)
{
    mill("G91 G515 X40. Y20. D1 R-2. K-1. Z-1. P50. F100.\n");
    double maxY = -1e9;
    int strokes = 0;
    for (const CycleMove& m : cycleMoves()) {
        maxY = std::max(maxY, m.y);
        strokes += m.type == kFeed && std::fabs(m.x - 46.0) < 1e-9;
    }
    EXPECT_NEAR(maxY, 18.0, 1e-9) << "0.2 D inside the far side";
    EXPECT_GE(strokes, 1);
    EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-9);
    EXPECT_TRUE(reported().empty());
}

} // namespace
