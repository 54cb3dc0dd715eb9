// The OSP threading and grooving cycles run by the run driver on the OSP lathe fixture
// (tests/data/osp_l.mch): the passes of a thread along Z and along X, the depth tables the M
// words choose, the pecks and full retracts of the grooves, and the blocks refused.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cycles/osp_cycles.h"
#include "engine/cycles/lathe_cycle_fixture.h"

namespace {

constexpr long kMsgWordMissing = -2058;
constexpr long kMsgWordValue = -2059;

class OspLatheRun : public LatheRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadLathe({}, {}, "osp_l.mch");
    }
    struct Refusal {
        const char* block;
        long expected;
    };
    // Each block after the start moves: reported once, nothing moved beyond the start.
    void expectRefused(const std::string& start, const std::vector<Refusal>& cases)
    {
        for (const Refusal& c : cases) {
            SCOPED_TRACE(c.block);
            runLathe(start + c.block + "\n");
            EXPECT_EQ(timesReported(c.expected), 1);
            EXPECT_EQ(moves().size(), 1u);
        }
    }
    // The X (as a radius) of each move's end and its Z.
    static std::vector<LatheMove> radiusMoves()
    {
        std::vector<LatheMove> out = moves();
        for (LatheMove& m : out)
            m.x = round4(m.x / 2);
        return out;
    }
};

std::vector<LatheMove> threadPass(double x0, double z0, double v, double ze)
{
    constexpr int kRapid = 5, kCut = 3;
    return {{kRapid, x0, z0}, {kRapid, v, z0}, {kCut, v, ze}, {kCut, v, ze}, {kRapid, x0, ze}, {kRapid, x0, z0}};
}

TEST_F(OspLatheRun, ThreadAlongZCutsSevenPassesWithoutMWords)
{
    runLathe("G00 X50. Z5.\nM24\nG71 X40. Z-30. D0.5 H2.\n");
    EXPECT_TRUE(reported().empty());
    std::vector<LatheMove> expected{{kRapid, 25, 5}};
    for (double v : {20.75, 20.5, 20.25, 20.125, 20.0625, 20.03125, 20.0})
        for (const LatheMove& m : threadPass(25, 5, round4(v), -30))
            expected.push_back(m);
    EXPECT_EQ(radiusMoves(), expected);
}

TEST_F(OspLatheRun, ThreadBeyondTheStartIsReflectedAndFinishedAtTheRoot)
{
    // end above the start in X and beyond it in Z: cut on the reflected side; U adds the
    // finishing pass at the root
    runLathe("G00 X40. Z-40.\nM24\nG71 X50. Z-10. D1. H1. U0.2\n");
    EXPECT_TRUE(reported().empty());
    std::vector<double> levels;
    for (const LatheMove& m : radiusMoves())
        if (m.type == kCut)
            levels.push_back(m.x);
    // reflected frame: root 15, height 0.5, first cut 0.5, allowance 0.1 (f = 15.1): the
    // levels 15.35, 15.225, 15.1625, 15.1, then the root pass pulled out to the crest 15.5
    const std::vector<double> expected{24.65, 24.65, 24.775, 24.775, 24.8375, 24.8375, 24.9, 24.9, 25, 24.5};
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(radiusMoves().back(), (LatheMove{kRapid, 20, -40}));
    EXPECT_EQ(radiusMoves()[3], (LatheMove{kCut, 24.65, -10}));
}

TEST_F(OspLatheRun, FaceThreadRunsAlongXWithLevelsInZ)
{
    runLathe("G00 X100. Z5.\nM24\nG72 X20. Z0 D0.5 H1. M74\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> pass{{kRapid, 50, 5}, {kRapid, 50, 0.5}, {kCut, 10, 0.5},
                                      {kCut, 10, 0.5}, {kRapid, 10, 5},   {kRapid, 50, 5}};
    std::vector<LatheMove> moves = radiusMoves();
    ASSERT_EQ(moves.size(), 13u); // the start and two passes: levels 0.5 and 0
    EXPECT_EQ(std::vector<LatheMove>(moves.begin() + 1, moves.begin() + 7), pass);
    EXPECT_EQ(moves[8], (LatheMove{kRapid, 50, 0}));
}

TEST_F(OspLatheRun, ChamferedThreadEndsWithTheRunOut)
{
    // chamfering on, L1.: the one level (the root, height 0.25) stops 1 before the end and
    // runs out to the crest
    runLathe("G00 X50. Z5.\nG71 X40. Z-30. D1. H0.5 L1. M74\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> moves = radiusMoves();
    ASSERT_EQ(moves.size(), 7u);
    EXPECT_EQ(moves[3], (LatheMove{kCut, 20, -29}));
    EXPECT_EQ(moves[4], (LatheMove{kCut, 20.25, -30}));
}

TEST_F(OspLatheRun, RefusedThreadBlocksMoveNothing)
{
    expectRefused("G00 X50. Z5.\nM24\n", {{"G71 X40. D0.5 H2.", kMsgWordMissing},
                                          {"G71 X40. Z-30. H2.", kMsgWordMissing},
                                          {"G71 X40. Z-30. D0.5", kMsgWordMissing},
                                          {"G71 X40. Z-30. D0.5 H2. A10. I1.", kMsgWordValue},
                                          {"G71 X40. Z-30. D0.5 H2. A450.", kMsgWordValue},
                                          {"G71 X40. Z-30. D0.5 H2. B180.", kMsgWordValue},
                                          {"G71 X40. Z-30. D-0.5 H2.", kMsgWordValue},
                                          {"G71 X40. Z-30. D0.5 H2. U3.", kMsgWordValue},
                                          {"G71 X40. Z5. D0.5 H2.", kMsgWordValue},
                                          {"G71 X48. Z-30. D0.5 H2.", kMsgWordValue},
                                          {"G71 X40. Z-30. D0.5 H2. U1. M75", kMsgWordValue},
                                          {"G72 X20. Z0 D0.5 H1. A180.", kMsgWordValue},
                                          {"G72 X20. Z4.5 D0.5 H1.", kMsgWordValue},
                                          // a first cut of nothing asks for levels without end
                                          {"G71 X40. Z-30. D0 H2. M75 B60.", kMsgWordValue},
                                          {"G71 X40. Z-30. D0.001 H2.", kMsgWordValue}});
}

struct DepthCase {
    const char* name;
    int infeed, pattern;
    double angle, b, c, d;
    std::vector<double> levels; // above the root 0
};

TEST(OspThreadDepths, TablesOfEachInfeedAndPattern)
{
    const std::vector<DepthCase> cases{
        {"straight steps, n = 0", kOspInfeedStraight, kOspPatternSteps, 0, 1, 0, 0.3, {0.25, 0.125, 0}},
        {"straight even, exact multiple", kOspInfeedStraight, kOspPatternEven, 0, 0.5, 0, 1, {0.5, 0}},
        {"straight even with rest", kOspInfeedFlank, kOspPatternEven, 0, 0.4, 0, 1, {0.6, 0.2, 0}},
        {"straight area",
         kOspInfeedStraight,
         kOspPatternArea,
         0,
         0.5,
         0,
         1,
         {0.5, 1 - 0.5 * std::sqrt(2.0), 1 - 0.5 * std::sqrt(3.0), 0}},
        {"zigzag even with rest", kOspInfeedZigzag, kOspPatternEven, 0, 0.4, 0, 1, {0.6, 0.2, 0.1, 0}},
        {"zigzag steps", kOspInfeedZigzag, kOspPatternSteps, 0, 0.4, 0, 1, {0.7, 0.4, 0.25, 0.1, 0.05, 0}},
        {"zigzag area",
         kOspInfeedZigzag,
         kOspPatternArea,
         0,
         0.5,
         0,
         1,
         {1 - 0.5 * std::sqrt(2.0) / 2, 1 - 0.5 * std::sqrt(2.0), (1 - 0.5 * std::sqrt(2.0)) / 2, 0}},
        {"zigzag angle, shallow", kOspInfeedZigzag, kOspPatternAreaAngle, 60, 0.5, 0, 0.9, {0.45, 0}},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> levels;
        ASSERT_EQ(lcOspThreadDepths(levels, c.angle, 0, c.b, c.c, c.d, c.infeed, c.pattern), kOspLevelsOk);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], c.levels[i], 1e-9) << i;
    }
    std::vector<double> levels;
    EXPECT_EQ(lcOspThreadDepths(levels, 0, 0, 0.5, 0, 1, 31, kOspPatternSteps), kOspLevelsUnknownCombination);
    EXPECT_EQ(lcOspThreadDepths(levels, 0, 0, 0.5, 0, 1, kOspInfeedZigzag, kOspPatternAreaAngle), kOspLevelsNoAngle);
    EXPECT_EQ(lcOspThreadDepths(levels, 0, 0, 0, 0, 1, kOspInfeedZigzag, kOspPatternArea), kOspLevelsTooMany);
    EXPECT_EQ(lcOspThreadDepths(levels, 0, 0, 0, 0, 1, kOspInfeedStraight, kOspPatternEven), kOspLevelsTooMany);
}

TEST_F(OspLatheRun, GroovesPeckWithReturnsAndFullRetracts)
{
    runLathe("DA=0.2\nG00 X60. Z-10.\nG73 X20. Z-20. K5. D1. L4.\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> moves = radiusMoves();
    std::vector<LatheMove> groove;
    for (double z : {-10.0, -15.0, -20.0}) {
        for (double depth : {0.5, 1.0, 1.5})
            for (LatheMove m :
                 {LatheMove{kCut, 30 - depth, z}, {kRapid, round4(30 - depth + 0.1), z}, {kCut, 30 - depth, z}})
                groove.push_back(m);
        groove.insert(groove.end(), {{kCut, 28, z}, {kRapid, 30, z}, {kRapid, 28.1, z}, {kCut, 28, z}});
        // ... and so on to X10 with a full retract at every 2 of depth
        const auto first = std::find(moves.begin(), moves.end(), LatheMove{kCut, 29.5, z});
        ASSERT_NE(first, moves.end());
        EXPECT_TRUE(std::equal(groove.begin(), groove.end(), first));
        groove.clear();
    }
    int fullRetracts = 0, bottoms = 0;
    for (size_t i = 1; i < moves.size(); ++i) {
        fullRetracts += moves[i].type == kRapid && moves[i].x == 30 && moves[i - 1].type == kCut;
        bottoms += moves[i] == LatheMove{kCut, 10, moves[i].z};
    }
    EXPECT_EQ(bottoms, 3);
    EXPECT_EQ(fullRetracts,
              3 * 10); // after 2, 4, ... 18 of depth and from the bottom
    EXPECT_EQ(moves.back(), (LatheMove{kRapid, 30, -20}));
}

TEST_F(OspLatheRun, FaceGrooveApproachesAndTakesTheReturnFromTheDefinition)
{
    // K: a rapid approach of 1 along Z; no L: peck returns only; no DA: option 1 (0.2)
    runLathe("G00 X20. Z2.\nG74 X0 Z-3. K1. D1.5\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> expected{{kRapid, 10, 2},  {kRapid, 10, 1}, {kCut, 10, -0.5},   {kRapid, 10, -0.3},
                                          {kCut, 10, -0.5}, {kCut, 10, -2},  {kRapid, 10, -1.8}, {kCut, 10, -2},
                                          {kCut, 10, -3},   {kRapid, 10, 2}};
    EXPECT_EQ(radiusMoves(), expected);
}

TEST_F(OspLatheRun, RefusedGrooveBlocksMoveNothing)
{
    expectRefused("G00 X60. Z-10.\n", {{"G73 X20. K5. D1.", kMsgWordMissing},
                                       {"G73 X20. Z-20. K5.", kMsgWordMissing},
                                       {"G73 X20. Z-20. K-5. D1.", kMsgWordValue},
                                       {"G73 X20. Z-20. D1. L-2.", kMsgWordValue},
                                       {"G73 X20. Z-20. D0", kMsgWordValue},
                                       {"G73 X20. Z-20000. K0.001 D0.002", kMsgWordValue}});
}

} // namespace
