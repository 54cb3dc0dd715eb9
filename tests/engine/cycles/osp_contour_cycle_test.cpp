// The OSP contour cycles run by the run driver on the OSP lathe fixture (tests/data/
// osp_l.mch): a cycle block jumps to its contour definition, G80 runs the passes and the run
// goes on after the cycle block, passing over the definition it meets again.
#include <string>
#include <vector>

#include "engine/cycles/lathe_cycle_fixture.h"

namespace {

constexpr long kMsgWordValue = -2059;
constexpr long kMsgEmptyContour = -2055;
constexpr long kMsgNoCycleEnd = -2053;
constexpr long kMsgWordMissing = -2058;

// A shouldered outside contour: X20 to Z-10, X30 to Z-20, up to X50.
const std::string kContour = "N200 G81\nG01 X20. Z2.\nZ-10.\nX30.\nZ-20.\nX50.\nG80\n";

class OspContourRun : public LatheRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadLathe({}, {}, "osp_l.mch");
    }
};

TEST_F(OspContourRun, FinishingMovesTheContourByTheAllowances)
{
    runLathe("G00 X50. Z5.\nG87 N200 U0.4 W0.2\n" + kContour + "G00 X60.\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> expected{{kRapid, 50, 5},    {kCut, 20.4, 2.2},   {kCut, 20.4, -9.8},
                                          {kCut, 30.4, -9.8}, {kCut, 30.4, -19.8}, {kCut, 50.4, -19.8},
                                          {kRapid, 60, -19.8}};
    EXPECT_EQ(moves(), expected);
}

TEST_F(OspContourRun, CopiesApproachAlongTheLineFromTheStart)
{
    // D10. (5 of radius): copies at X 20 and 15 moved onto the approach line, then the contour
    runLathe("G00 X50. Z5.\nG86 N200 D10.\n" + kContour);
    EXPECT_TRUE(reported().empty());
    std::vector<LatheMove> firstCuts;
    const std::vector<LatheMove> all = moves();
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i].type == kCut && all[i - 1] == LatheMove{kRapid, 50, 5})
            firstCuts.push_back(all[i]);
    EXPECT_EQ(firstCuts, (std::vector<LatheMove>{{kCut, 40, 4}, {kCut, 30, 3}, {kCut, 20, 2}}));
    EXPECT_EQ(all.back(), (LatheMove{kRapid, 50, 5}));
}

TEST_F(OspContourRun, LevelRoughingCutsFromTheBarDownToTheContour)
{
    // D10. (5 of radius): each level from the approach along the level to the far wall and up
    // it, a retract 0.5 off the wall (option 1 of G85), back over the cut to the level's start.
    // The level at X30 runs along the contour's step; at X20 the contour rises between the
    // crossings, and the level follows the contour instead. Then the 45-degree return.
    runLathe("G00 X50. Z5.\nG85 N200 D10.\n" + kContour);
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> expected{
        {kRapid, 50, 5},      {kCut, 40, 4},        {kCut, 40, -20},      {kCut, 50, -20},   {kCut, 51, -19.5},
        {kRapid, 51, 4},      {kRapid, 40, 4},      {kCut, 30, 3},        {kCut, 30, -20},   {kCut, 40, -20},
        {kCut, 41, -19.5},    {kRapid, 41, 3},      {kRapid, 30, 3},      {kCut, 20, 2},     {kCut, 20, -10},
        {kCut, 30, -10},      {kCut, 30, -20},      {kCut, 31, -19.5},    {kRapid, 31, 2},   {kRapid, 20, 2},
        {kRapid, 50, 5},      {kRapid, 50, 5}};
    EXPECT_EQ(moves(), expected);
}

TEST_F(OspContourRun, FaultyBlocksAndContoursMoveNothingAndLeaveNoRecord)
{
    struct Case {
        const char* name;
        std::string program;
        long expected;
    };
    const std::vector<Case> cases{
        {"thread angle at the limit", "G88 N200 D1. H2. B2.\n" + kContour, kMsgWordValue},
        {"XB above XA", "XA=40.\nXB=50.\nDA=2.\nDB=1.\nG84\nG85 N200 D4.\n" + kContour, kMsgWordValue},
        {"empty contour", "G87 N200\nN200 G81\nG80\n", kMsgEmptyContour},
        {"D missing", "G85 N200\n" + kContour, kMsgWordMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runLathe("G00 X50. Z5.\n" + c.program);
        EXPECT_EQ(timesReported(c.expected), 1);
        EXPECT_EQ(moves().size(), 1u);
    }
    // a refused G85 keeps no record: the finishing cycle after it runs
    runLathe("G00 X50. Z5.\nG85 N200\nG87 N200\n" + kContour);
    EXPECT_EQ(timesReported(kMsgWordMissing), 1);
    EXPECT_EQ(movesOfType(kCut).size(), 5u);
}

TEST_F(OspContourRun, ContourWithoutItsEndIsDroppedAndItsMovesRun)
{
    for (const char* program : {"G87 N200\nN200 G81\nG01 X20. Z2.\nZ-10.\n",
                                // a cycle block inside the definition ends it, and starts
                                // nothing that could jump back into it
                                "G87 N200\nN200 G81\nG01 X20. Z2.\nG87 N200\nZ-10.\nG80\n"}) {
        SCOPED_TRACE(program);
        runLathe(std::string("G00 X50. Z5.\n") + program);
        EXPECT_EQ(timesReported(kMsgNoCycleEnd), 1);
        EXPECT_EQ(moves().back(), (LatheMove{kCut, 20, -10}));
    }
}

TEST_F(OspContourRun, DefinitionMetWithoutACycleIsPassedOver)
{
    runLathe("G00 X50. Z5.\n" + kContour + "G00 X60.\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(moves(), (std::vector<LatheMove>{{kRapid, 50, 5}, {kRapid, 60, 5}}));
}

} // namespace
