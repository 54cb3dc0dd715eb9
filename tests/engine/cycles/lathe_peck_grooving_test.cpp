// The peck grooving cycles run by the run driver on the lathe fixture: a deep hole
// pecked along Z, grooves pecked along X with the last one on the end point, a peck depth
// of nothing, and the blocks refused.
#include "engine/cycles/lathe_cycle_fixture.h"

namespace {

constexpr long kMsgWordMissing = -2058;
constexpr long kMsgWordValue = -2059;

class LathePeckRun : public LatheRun {};

TEST_F(LathePeckRun, FaceCycleWithoutGroovesDrillsOneHole)
{
    runLathe("G99 S500 M03\nG00 X0 Z2.\nG74 R0.5\nG74 Z-10. Q3000 F0.1\nG00 X20.\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> expected{
        {kRapid, 0, 2},  {kRapid, 0, 2},     {kCut, 0, -1},     {kRapid, 0, -0.5}, {kCut, 0, -1},
        {kCut, 0, -4},   {kRapid, 0, -3.5},  {kCut, 0, -4},     {kCut, 0, -7},     {kRapid, 0, -6.5},
        {kCut, 0, -7},   {kCut, 0, -10},     {kRapid, 0, -10},  {kRapid, 0, 2},    {kRapid, 0, 2},
        {kRapid, 20, 2}};
    EXPECT_EQ(moves(), expected);
}

TEST_F(LathePeckRun, GroovesStepAlongZAndTheLastLandsOnTheEnd)
{
    runLathe("G99 S500 M03\nG00 X42. Z-10.\nG75 R0.5\nG75 X30. Z-21. P2000 Q4000 F0.1\n");
    EXPECT_TRUE(reported().empty());
    std::vector<double> grooves;
    for (const LatheMove& m : movesOfType(kCut))
        if (m.x == 30)
            grooves.push_back(m.z);
    EXPECT_EQ(grooves, (std::vector<double>{-10, -14, -18, -21}));
    EXPECT_EQ(moves().back(), (LatheMove{kRapid, 42, -21}));
    // each groove pecks 1 (radius) deep and backs off 0.5
    const std::vector<LatheMove> all = moves();
    EXPECT_EQ(std::vector<LatheMove>(all.begin() + 2, all.begin() + 5),
              (std::vector<LatheMove>{{kCut, 40, -10}, {kRapid, 41, -10}, {kCut, 40, -10}}));
}

TEST_F(LathePeckRun, PeckOfNoDepthCutsStraightToTheBottom)
{
    runLathe("G99 S500 M03\nG00 X0 Z2.\nG74 Z-10. Q0 F0.1\n");
    EXPECT_EQ(moves(), (std::vector<LatheMove>{
                           {kRapid, 0, 2}, {kCut, 0, -10}, {kRapid, 0, -10}, {kRapid, 0, 2}, {kRapid, 0, 2}}));
}

TEST_F(LathePeckRun, RefusedBlocksMoveNothing)
{
    struct Case {
        const char* block;
        long expected;
    };
    for (const Case& c : {Case{"G75 Z-20. P2000 Q4000", kMsgWordMissing}, Case{"G74 Z-10. X20.", kMsgWordMissing},
                          Case{"G75 X30. Z-21. P-2000 Q4000", kMsgWordValue},
                          Case{"G75 X30. Z-21. P2000 Q4000 R-1.", kMsgWordValue}}) {
        SCOPED_TRACE(c.block);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z-10.\n") + c.block + "\n");
        EXPECT_EQ(timesReported(c.expected), 1);
        EXPECT_EQ(moves().size(), 1u);
    }
}
} // namespace
