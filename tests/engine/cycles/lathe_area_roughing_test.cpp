// Area roughing of the stock removal cycles, through a run on the lathe fixture: the
// growing level step, the return through the area's first point, and pocket roughing of a
// contour whose recess lies beyond a hump.
#include <algorithm>

#include "engine/cycles/lathe_cycle_fixture.h"

namespace {

class LatheAreaRun : public LatheRun {};

constexpr const char* kShoulder = "N10 G00 X20.\nN20 G01 Z-20.\nN30 X40.\nN40 Z-40.\n";

// The X of the roughing strokes: the cuts that end at the shoulder.
std::vector<double> strokesAtShoulder(const std::vector<LatheMove>& moves, double z)
{
    std::vector<double> out;
    for (const LatheMove& m : moves)
        if (m.type == 3 && m.z == z)
            out.push_back(m.x);
    return out;
}

TEST_F(LatheAreaRun, GrowthMakesEachStepLonger)
{
    loadLathe({{"L_CYCLE71_16T       G71", "L_CYCLE71  G71  0.5  0  0  1  10"}});
    runLathe(std::string("G99 S500 M03\nG00 X42. Z2.\nG71 P10 Q40 U0 W0 D1. F0.2\n") + kShoulder);
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(strokesAtShoulder(moves(), -40).front(), 40) << "the first level runs to the contour's end";
    const std::vector<double> strokes = strokesAtShoulder(moves(), -20);
    ASSERT_GE(strokes.size(), 3u);
    // radius 21: the first level (20) at step 1, then steps 1.1, 1.21, 1.331
    EXPECT_DOUBLE_EQ(strokes[0], 37.8);
    EXPECT_DOUBLE_EQ(strokes[1], 35.38);
    EXPECT_DOUBLE_EQ(strokes[2], 32.718);
}

// A contour that ends below the start's X without a move back out still has its stock
// taken level by level, up to the contour's end, in either form of the cycle and whichever
// way block P moves; only a machine set to skip the levels above the contour's end leaves
// them to the contour pass.
TEST_F(LatheAreaRun, AContourEndingBelowTheStartIsRoughedLevelByLevel)
{
    constexpr const char* kTwoBlocks = "G71 U1.5 R0.5\nG71 P10 Q20 U0 W0 F0.2\n";
    constexpr const char* kOpen = "N10 G00 X30.\nN20 G01 Z-30.\n";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> machine;
        const char* param;
        const char* cycle;
        const char* contour;
        std::vector<double> atEnd; // X of the cuts that end at the contour's end, Z-30
    };
    const Case cases[] = {
        {"two blocks", {}, "", kTwoBlocks, kOpen, {39, 36, 33, 30}},
        {"closed by a move out", {}, "", "G71 U1.5 R0.5\nG71 P10 Q30 U0 W0 F0.2\n",
         "N10 G00 X30.\nN20 G01 Z-30.\nN30 X42.\n", {39, 36, 33, 30, 42}},
        {"one block", {{"L_CYCLE71_16T       G71", "L_CYCLE71  G71  0.5"}}, "", "G71 P10 Q20 U0 W0 D1.5 F0.2\n", kOpen,
         {39, 36, 33, 30}},
        // pocket roughing: each stroke climbs the end's wall to the level above and lifts by R
        {"block P along both axes", {}, "", kTwoBlocks, "N10 G00 X30. Z2.\nN20 G01 Z-30.\n",
         {39, 42, 43, 36, 39, 40, 33, 36, 37, 30, 33, 34, 30}},
        {"levels above the end skipped", {}, "NC_PARAM  TC_ROUGH_SKIPTOEND  1\n", kTwoBlocks, kOpen, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadLathe(c.machine, c.param);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z2.\n") + c.cycle + c.contour + "G00 X60.\n");
        EXPECT_EQ(reported(), std::vector<long>{});
        EXPECT_EQ(strokesAtShoulder(moves(), -30), c.atEnd);
        EXPECT_EQ(moves().back(), (LatheMove{kRapid, 60, 2}));
    }
}

TEST_F(LatheAreaRun, ReturnThroughTheAreasFirstPoint)
{
    struct Case {
        const char* param;
        std::vector<LatheMove> tail;
    };
    const Case cases[] = {{"", {{3, 41, -39.5}, {5, 42, 2}}},
                          {"NC_PARAM  TCRP  1\n", {{3, 41, -39.5}, {5, 43, 2.5}, {5, 42, 2}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        loadLathe({}, c.param);
        runLathe(std::string("G99 S500 M03\nG00 X42. Z2.\nG71 U1.5 R0.5\nG71 P10 Q40 U1. W0.5 F0.2\n") + kShoulder);
        const std::vector<LatheMove> all = moves();
        ASSERT_GE(all.size(), c.tail.size());
        EXPECT_EQ(std::vector<LatheMove>(all.end() - static_cast<long>(c.tail.size()), all.end()), c.tail);
    }
}

// The contour's X (diameter) at z: a hump to X50 between Z-15 and Z-20, the recess at X30.
double recessContourX(double z)
{
    struct Point {
        double z, x;
    };
    static const Point p[] = {{1, 40}, {-10, 40}, {-15, 50}, {-20, 50}, {-25, 30}, {-35, 30}, {-40, 56}, {-50, 58}};
    for (size_t i = 1; i < std::size(p); ++i)
        if (z <= p[i - 1].z + 1e-9 && z >= p[i].z - 1e-9) {
            if (p[i - 1].z == p[i].z)
                return std::min(p[i - 1].x, p[i].x);
            return p[i - 1].x + (p[i].x - p[i - 1].x) * (z - p[i - 1].z) / (p[i].z - p[i - 1].z);
        }
    return 0;
}

TEST_F(LatheAreaRun, RecessBeyondAHumpIsClearedAfterTheHumpsTop)
{
    runLathe("G99 S500 M03\nG00 X60. Z2.\nG71 U2. R0.5\nG71 P10 Q80 U0 W0 F0.2\n"
             "N10 G00 X40. Z1.\nN20 G01 Z-10.\nN30 X50. Z-15.\nN40 Z-20.\nN50 X30. Z-25.\nN60 Z-35.\n"
             "N70 X56. Z-40.\nN80 X58. Z-50.\n");
    EXPECT_TRUE(reported().empty());
    const std::vector<LatheMove> all = moves();
    for (const LatheMove& m : all) {
        if (m.type == kCut && m.z < 1) {
            EXPECT_GE(m.x, recessContourX(m.z) - 1e-3) << "a cut into the part at Z" << m.z;
        }
    }
    // levels below the hump's top stop at its near wall
    EXPECT_NE(std::find(all.begin(), all.end(), LatheMove{kCut, 48, -14}), all.end());
    const auto top = std::find(all.begin(), all.end(), LatheMove{kCut, 50, -20});
    ASSERT_NE(top, all.end()) << "the contour followed over the hump's top";
    std::vector<double> recessLevels;
    for (auto m = top; m != all.end() && m->x < 60; ++m) // up to the retract before the contour pass
        if (m->type == kCut && m->z < -20 && m->z > -25.01 && m->x < 50)
            recessLevels.push_back(m->x);
    EXPECT_EQ(recessLevels, (std::vector<double>{46, 42, 38, 34, 30})) << "the recess level by level";
    EXPECT_EQ(all.back(), (LatheMove{kRapid, 60, 2}));
}
} // namespace
