// The OSP contour cycles run by the run driver on the OSP lathe fixture (tests/data/
// osp_l.mch): a cycle block jumps to its contour definition, G80 runs the passes and the run
// goes on after the cycle block, passing over the definition it meets again.
#include <cmath>
#include <string>
#include <vector>

#include "core/modal_state.h"
#include "engine/cycles/lathe_cycle_fixture.h"
#include "tools/offset_memory.h"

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
    // The cut that starts each level or pass (the first after a rapid), or the rapid before it.
    static std::vector<LatheMove> levelStarts(const std::vector<LatheMove>& all, bool rapidBefore = false)
    {
        std::vector<LatheMove> out;
        for (size_t i = 1; i < all.size(); ++i)
            if (all[i].type == kCut && all[i - 1].type == kRapid)
                out.push_back(all[rapidBefore ? i - 1 : i]);
        return out;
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

TEST_F(OspContourRun, ACancelLeftPendingEndsTheContourAtItsLastProgrammedPoint)
{
    // nose radius 1: the compensated contour runs 2 outside in X (diameter) and 1 short in Z;
    // the G40 without a move leaves the cancel to G80, which moves back onto X50 Z-20
    loadLathe({}, "SET_CUTTER_DIAMETER_OFFSET  D  set_radius\n", "osp_l.mch");
    toolSetOffset(OffsetTable::Radius, 1, false, 1.0);
    runLathe("G00 X50. Z5.\nG87 N200\nG00 X70.\nM30\n"
             "N200 G81\nG42 D1 G01 X20. Z2. F0.2\nZ-10.\nX30.\nZ-20.\nX50.\nG40\nG80\n");
    const std::vector<LatheMove> expected{{kRapid, 50, 5},   {kCut, 22, 2},   {kCut, 22, -9},
                                          {kCut, 32, -9},    {kCut, 32, -19}, {kCut, 50, -19},
                                          {kCut, 50, -20},   {kRapid, 70, -20}};
    EXPECT_EQ(moves(), expected);
    EXPECT_EQ(ncModal().radiusCompMode, kRadiusCompCancelled);
}

TEST_F(OspContourRun, ACancelLeftPendingInIncrementalModeStillEndsOnTheLastPoint)
{
    // The G40 comes in G91: the move back onto X50 Z-20 is made to that point all the same,
    // by a cutting move or by a rapid in 45-degree pieces, whose pieces are measured from
    // where the tool stands; the program stays incremental after the cycle (X20 more).
    struct Case {
        const char* name;
        const char* rapidBinding;
        const char* lastMove;
        std::vector<LatheMove> expected;
    };
    const std::vector<Case> cases{
        {"cutting move", "RAPID_MOVE          G00", "X50.",
         {{kRapid, 50, 5}, {kCut, 22, 2}, {kCut, 22, -9}, {kCut, 32, -9}, {kCut, 32, -19}, {kCut, 50, -19},
          {kCut, 50, -20}, {kRapid, 70, -20}}},
        {"rapid in pieces", "RAPID_MOVE45        G00", "G00 X50.",
         {{kRapid, 10, 5}, {kRapid, 50, 5}, {kCut, 22, 2}, {kCut, 22, -9}, {kCut, 32, -9}, {kCut, 32, -19},
          {kRapid, 50, -19}, {kRapid, 50, -20}, {kRapid, 70, -20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadLathe({{"RAPID_MOVE          G00", c.rapidBinding},
                   {"MODAL_GROUP   5  G99 G98", "MODAL_GROUP   3  G90 G91\nMODAL_GROUP   5  G99 G98"}},
                  "SET_CUTTER_DIAMETER_OFFSET  D  set_radius\nSELECT_ABS  G90\nSELECT_INCR  G91\n", "osp_l.mch");
        toolSetOffset(OffsetTable::Radius, 1, false, 1.0);
        runLathe(std::string("G00 X50. Z5.\nG87 N200\nG00 X20.\nM30\n"
                             "N200 G81\nG42 D1 G01 X20. Z2. F0.2\nZ-10.\nX30.\nZ-20.\n") +
                 c.lastMove + "\nG91 G40\nG80\n");
        EXPECT_EQ(moves(), c.expected);
        EXPECT_EQ(ncModal().incrementalMode, 1);
    }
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

TEST_F(OspContourRun, DepthChangesBelowXATakeDAAndItsFeed)
{
    // levels at X 40 and 30 with D (5 of radius); from X30, below XA, steps of DA (1) at FA.
    // A G80 with no cycle open leaves the depth changes to the G85.
    runLathe("S500 M03\nG00 X50. Z5.\nXA=40.\nDA=2.\nFA=0.1\nG84\nG80\nG85 N200 D10. F0.3\n" + kContour);
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(levelStarts(moves()), (std::vector<LatheMove>{{kCut, 40, 4},
                                                            {kCut, 30, 3},
                                                            {kCut, 28, 2.8},
                                                            {kCut, 26, 2.6},
                                                            {kCut, 24, 2.4},
                                                            {kCut, 22, 2.2},
                                                            {kCut, 20, 2}}));
    std::vector<double> feeds;
    for (const MofRecord& r : mofRecordedMotions())
        if (motRecordKindOfCode(r.code) == MotionRecordKind::FeedChange)
            feeds.push_back(r.values[0]);
    // the block's own F0.3, then FA from the first level below XA (per revolution at S500)
    EXPECT_EQ(feeds, (std::vector<double>{0.3 * 500, 0.1 * 500}));
}

TEST_F(OspContourRun, LevelsMeetingARecessAreCutInPieces)
{
    // a collar of X40 from Z-5 to Z-10: the level at X42 runs whole; from X34 on every level
    // is cut on either side of the collar, each piece up the contour to the level above
    runLathe("G00 X50. Z5.\nG85 N200 D8.\nN200 G81\nG01 X20. Z2.\nZ-5.\nX40.\nZ-10.\nX20.\nZ-15.\nX30.\n"
             "Z-20.\nX50.\nG80\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(movesOfType(kCut),
              (std::vector<LatheMove>{{kCut, 42, 4.2},   {kCut, 42, -20},  {kCut, 50, -20},   {kCut, 51, -19.5},
                                      {kCut, 34, 3.4},   {kCut, 34, -5},   {kCut, 40, -5},    {kCut, 40, -10},
                                      {kCut, 41, -9.5},  {kCut, 34, -10},  {kCut, 34, -20},   {kCut, 42, -20},
                                      {kCut, 42, -19.5}, {kCut, 26, 2.6},  {kCut, 26, -5},    {kCut, 34, -5},
                                      {kCut, 34, -4.5},  {kCut, 26, -10},  {kCut, 26, -15},   {kCut, 30, -15},
                                      {kCut, 30, -20},   {kCut, 34, -20},  {kCut, 34, -19.5}}));
}

TEST_F(OspContourRun, BlankContourBoundsTheLevels)
{
    // a blank of X44 over the contour from Z2 to Z-20: the levels start inside it, each piece
    // fed down its face at Z2, cut along, up the contour to the level above (over the step at
    // X30 as well) and left 0.5 off the wall
    runLathe("G00 X50. Z5.\nG85 N200 D8.\nN200 G81\nG01 X20. Z2.\nZ-10.\nX30.\nZ-20.\nX50.\n"
             "G83\nG01 X44. Z2.\nZ-20.\nX50.\nG80\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(movesOfType(kCut), (std::vector<LatheMove>{{kCut, 42, 2},
                                                         {kCut, 42, -20},
                                                         {kCut, 50, -20},
                                                         {kCut, 50, -19.5},
                                                         {kCut, 34, 2},
                                                         {kCut, 34, -20},
                                                         {kCut, 42, -20},
                                                         {kCut, 42, -19.5},
                                                         {kCut, 26, 2},
                                                         {kCut, 26, -10},
                                                         {kCut, 30, -10},
                                                         {kCut, 30, -20},
                                                         {kCut, 34, -20},
                                                         {kCut, 34, -19.5}}));
    const std::vector<LatheMove> all = moves();
    EXPECT_EQ(std::vector<LatheMove>(all.end() - 2, all.end()),
              (std::vector<LatheMove>{{kRapid, 50, -11.5}, {kRapid, 50, 5}}));
}

TEST_F(OspContourRun, BlankLeavesNoMoreOverTheContourThanTheBar)
{
    // a blank along the bar's own outline: its levels fall where the bar's do, counted from the
    // contour's first pass start (X50.4 with the allowance), and the levels that lie on the
    // allowance contour (the step at X30.4, the diameter X20.4) are cut along it
    const std::string definition = "G00 X50. Z5.\nG85 N200 D10. U0.4 W0.2\nN200 G81\nG01 X20. Z2.\nZ-10.\nX30.\n"
                                   "Z-20.\nX50.\n";
    const auto levels = [this](const std::string& program) {
        runLathe(program);
        EXPECT_TRUE(reported().empty()) << program;
        std::vector<double> xs;
        for (const LatheMove& m : levelStarts(moves()))
            xs.push_back(round4(m.x));
        return xs;
    };
    EXPECT_EQ(levels(definition + "G80\n"), (std::vector<double>{40.4, 30.4, 20.4}));
    EXPECT_EQ(levels(definition + "G83\nG01 X50. Z2.\nZ-20.\nG80\n"), (std::vector<double>{40.4, 30.4, 20.4}));
    // the last level: fed down the blank's face, along the contour, up its step
    const std::vector<LatheMove> cuts = movesOfType(kCut);
    ASSERT_GE(cuts.size(), 4u);
    EXPECT_EQ(std::vector<LatheMove>(cuts.end() - 4, cuts.end()),
              (std::vector<LatheMove>{{kCut, 20.4, 2.2}, {kCut, 20.4, -9.8}, {kCut, 30.4, -9.8}, {kCut, 30.4, -9.3}}));
}

TEST_F(OspContourRun, InsideContourIsRoughedTowardsTheBore)
{
    // from X10 inside a bore contour: the levels grow in X, each retracts towards the axis
    runLathe("G00 X10. Z5.\nG85 N200 D4.\nN200 G81\nG01 X40. Z2.\nZ-10.\nX30.\nZ-20.\nX10.\nG80\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> all = moves();
    EXPECT_EQ(std::vector<LatheMove>(all.begin() + 1, all.begin() + 7),
              (std::vector<LatheMove>{
                  {kCut, 14, 4.6}, {kCut, 14, -20}, {kCut, 10, -20}, {kCut, 9, -19.5}, {kRapid, 9, 4.6}, {kRapid, 14, 4.6}}));
    std::vector<double> levels;
    for (const LatheMove& m : levelStarts(all))
        levels.push_back(m.x);
    EXPECT_EQ(levels, (std::vector<double>{14, 18, 22, 26, 30, 34, 38}));
    EXPECT_EQ(std::vector<LatheMove>(all.end() - 2, all.end()),
              (std::vector<LatheMove>{{kRapid, 10, 4}, {kRapid, 10, 5}}));
}

TEST_F(OspContourRun, FaceContourKeepsItsProgrammedShape)
{
    runLathe("G00 X50. Z5.\nG87 N200 U0.4 W0.2\nN200 G82\nG01 X40. Z0.\nX20.\nZ-5.\nX0.\nG80\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(moves(), (std::vector<LatheMove>{{kRapid, 50, 5},
                                               {kCut, 40.4, 0.2},
                                               {kCut, 20.4, 0.2},
                                               {kCut, 20.4, -4.8},
                                               {kCut, 0.4, -4.8}}));
}

TEST_F(OspContourRun, FaceContourIsRoughedInLevelsOfZWithTheWholeDepth)
{
    // G82: the passes run along X to the axis, D2. is a depth of 2 in Z (not halved), and
    // the pocket inside X20 is roughed down to Z-5
    runLathe("G00 X50. Z5.\nG85 N200 D2.\nN200 G82\nG01 X40. Z0.\nX20.\nZ-5.\nX0.\nG80\n");
    EXPECT_TRUE(reported().empty());
    std::vector<double> levels;
    const std::vector<LatheMove> cuts = movesOfType(kCut);
    for (size_t i = 1; i < cuts.size(); ++i)
        if (cuts[i].x == 0 && cuts[i - 1].x > 0 && cuts[i].z == cuts[i - 1].z)
            levels.push_back(cuts[i].z);
    EXPECT_EQ(levels, (std::vector<double>{3, 1, -1, -3, -5}));
    EXPECT_EQ(moves().back(), (LatheMove{kRapid, 50, 5}));
}

TEST_F(OspContourRun, ThreadPassesFollowTheContourDownTheFlank)
{
    // H4. D1. (2 and 0.5 of radius) at B60: levels X 23, 22, 21 and 20, each pass started
    // dX / tan 60 further along Z
    runLathe("G00 X50. Z5.\nG88 N200 D1. H4. B60.\nN200 G81\nG01 X20. Z2.\nZ-10.\nX30.\nG80\n");
    EXPECT_TRUE(reported().empty());
    const double t = std::tan(60 * 3.14159265358979323846 / 180);
    std::vector<LatheMove> expected;
    for (double dx : {1.5, 1.0, 0.5, 0.0})
        expected.push_back({kRapid, round4(2 * (10 + dx)), round4(2 + dx / t)});
    EXPECT_EQ(levelStarts(moves(), true), expected);
    EXPECT_EQ(movesOfType(kCut).size(), 12u);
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
    // a cycle block after the open definition, or inside one that holds another cycle block,
    // would jump back into it for ever: its blocks run once, and the cycle block goes on after
    // itself
    struct Case {
        const char* program;
        int reports;
        std::vector<LatheMove> moves;
    };
    for (const Case& c : {Case{"N200 G81\nG01 X20. Z2.\nZ-10.\nG87 N200\nG00 X60.\n", 2,
                               {{kRapid, 50, 5}, {kCut, 20, 2}, {kCut, 20, -10}, {kRapid, 60, -10}}},
                          Case{"G87 N200\nN200 G81\nG01 X20. Z2.\nG86 N200 D2.\nZ-10.\nG87 N200\nG80\nG00 X60.\n", 2,
                               {{kRapid, 50, 5}, {kCut, 20, -10}, {kRapid, 60, -10}}},
                          // another open definition met in between
                          Case{"N200 G81\nG83\nG01 X20. Z-10.\nG87 N200\nG00 X60.\n", 3,
                               {{kRapid, 50, 5}, {kCut, 20, -10}, {kRapid, 60, -10}}}}) {
        SCOPED_TRACE(c.program);
        runLathe(std::string("G00 X50. Z5.\n") + c.program);
        EXPECT_EQ(timesReported(kMsgNoCycleEnd), c.reports);
        EXPECT_EQ(moves(), c.moves);
    }
}

TEST_F(OspContourRun, DefinitionMetWithoutACycleIsPassedOver)
{
    runLathe("G00 X50. Z5.\n" + kContour + "G00 X60.\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(moves(), (std::vector<LatheMove>{{kRapid, 50, 5}, {kRapid, 60, 5}}));
}

} // namespace

