// The closed-form swept volumes of straight moves: heights over single points against figures
// worked out by hand, removed volumes of slots against their analytic volumes and against
// the mesh path, and the same stock for any worker count.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_line_sweep.h"
#include "tx_math.h"

namespace {

tagBassSweepTool Tool(BassSweepEnd end, double radius, double corner = 0, double rise = 0)
{
    tagBassSweepTool t;
    t.end = end;
    t.radius = radius;
    t.cornerRadius = corner;
    t.coneRise = rise;
    t.height = 4 * radius;
    t.colour = 5;
    return t;
}

struct HeightCase {
    const char* name;
    tagBassSweepTool tool;
    txpos from, to;
    double x, y;
    bool inside;
    double z;  // worked out by hand
};

TEST(BassLineSweep, LowestPointsMatchHandFigures)
{
    const double sqrt5 = std::sqrt(5.0);
    const HeightCase cases[] = {
        // Level ball: the sphere's height at the distance from the move's line.
        {"level ball beside", Tool(BassSweepEnd::Ball, 2), {0, 0, 0}, {10, 0, 0}, 5, 1, true, 2 - std::sqrt(3.0)},
        {"level ball past its end", Tool(BassSweepEnd::Ball, 2), {0, 0, 0}, {10, 0, 0}, 11, 0, true, 2 - std::sqrt(3.0)},
        {"level ball outside", Tool(BassSweepEnd::Ball, 2), {0, 0, 0}, {10, 0, 0}, 5, 2.5, false, 0},
        // Rising ball: the capsule's lower side, |5 - 2 (z - 2)| = 2 sqrt 5.
        {"rising ball", Tool(BassSweepEnd::Ball, 2), {0, 0, 0}, {10, 0, 5}, 5, 0, true, 2 + (5 - 2 * sqrt5) / 2},
        // Rising flat end: the disc's leading rim reaches x = 5 with the tip at x = 2.
        {"rising flat", Tool(BassSweepEnd::Flat, 3), {0, 0, 0}, {10, 0, 5}, 5, 0, true, 1},
        {"falling flat", Tool(BassSweepEnd::Flat, 3), {10, 0, 5}, {0, 0, 0}, 5, 0, true, 1},
        {"level flat", Tool(BassSweepEnd::Flat, 3), {0, 0, 2}, {10, 0, 2}, 12.5, 1, true, 2},
        // 90-degree point: 2.5 + min over w of (sqrt(w^2 + 1) - w / 2) = 2.5 + sqrt(3) / 2.
        {"rising cone beside", Tool(BassSweepEnd::Cone, 2, 0, 1), {0, 0, 0}, {10, 0, 5}, 5, 1, true, 2.5 + std::sqrt(3.0) / 2},
        {"level cone", Tool(BassSweepEnd::Cone, 2, 0, 1), {0, 0, 0}, {10, 0, 0}, 5, 1.5, true, 1.5},
        // Steeper than the point: the lowest place is the move's start.
        {"steep cone", Tool(BassSweepEnd::Cone, 2, 0, 1), {0, 0, 0}, {1, 0, 5}, 0.5, 0, true, 0.5},
        // Bull-nose R3 c1: on the flat, on the corner (1 - sqrt(1 - 0.25)), and rising, where
        // the corner gives 2.5 - sqrt(1.25) below the flat's 1.5.
        {"level bull on its flat", Tool(BassSweepEnd::Bull, 3, 1), {0, 0, 0}, {10, 0, 0}, 5, 1.5, true, 0},
        {"level bull on its corner", Tool(BassSweepEnd::Bull, 3, 1), {0, 0, 0}, {10, 0, 0}, 5, 2.5, true, 1 - std::sqrt(0.75)},
        {"rising bull", Tool(BassSweepEnd::Bull, 3, 1), {0, 0, 0}, {10, 0, 5}, 5, 0, true, 2.5 - std::sqrt(1.25)},
        // Straight down: the tool at its lower end.
        {"plunging ball", Tool(BassSweepEnd::Ball, 2), {1, 1, 5}, {1, 1, 0}, 2, 1, true, 2 - std::sqrt(3.0)},
    };
    for (const HeightCase& c : cases) {
        BassLineSweep sweep;
        ASSERT_TRUE(sweep.Set(c.tool, c.from, c.to)) << c.name;
        double z = 0, gradient[2];
        EXPECT_EQ(sweep.Bottom(c.x, c.y, z, gradient), c.inside) << c.name;
        if (c.inside) {
            EXPECT_NEAR(z, c.z, 1e-9) << c.name;
        }
    }
}

TEST(BassLineSweep, FootprintOnABoardLineIsTheStadium)
{
    BassLineSweep sweep;
    ASSERT_TRUE(sweep.Set(Tool(BassSweepEnd::Ball, 2), {0, 0, 0}, {6, 8, 0}));
    double lo = 0, hi = 0;
    // The line y = 4 passes the move's middle (3, 4): the band |v| <= 2 across it, v changing
    // by 0.8 per unit of x, is 2 / 0.8 each side.
    ASSERT_TRUE(sweep.Footprint(0, 4, lo, hi));
    EXPECT_NEAR(lo, 3 - 2 / 0.8, 1e-7);
    EXPECT_NEAR(hi, 3 + 2 / 0.8, 1e-7);
    // x = 7 enters the band at y = 6 (v = 0.6 y - 5.6 = -2) and leaves through the end disc
    // around (6, 8).
    ASSERT_TRUE(sweep.Footprint(1, 7, lo, hi));
    EXPECT_NEAR(lo, 6, 1e-7);
    EXPECT_NEAR(hi, 8 + std::sqrt(3.0), 1e-7);
    EXPECT_FALSE(sweep.Footprint(1, -2.5, lo, hi));
    // A board line along the band's rim meets the footprint on the band's lower side only.
    ASSERT_TRUE(sweep.Set(Tool(BassSweepEnd::Flat, 2), {0, 0, 0}, {10, 0, 0}));
    EXPECT_FALSE(sweep.Footprint(0, sweep.SampledLine(2), lo, hi));
    EXPECT_TRUE(sweep.Footprint(0, sweep.SampledLine(-2), lo, hi));
    EXPECT_TRUE(sweep.Footprint(0, sweep.SampledLine(1.999), lo, hi));
}

// The volume is sampled at the footprint's ends on the line the footprint is taken on. Where
// the rim runs nearly along the boards (the end disc of a contour's short chord) a hair
// across moves its crossing far along: the ends must still lie on the volume, or a board
// loses its wall and the piece before it.
TEST(BassLineSweep, FootprintEndsLieOnTheVolume)
{
    struct Move {
        txpos from, to;
    };
    const Move moves[] = {
        {{36.366082895, 30.483988296, 24}, {36.366082895 + 0.0441590, 30.483988296 - 0.0281326, 24}},
        {{0, 0, 0}, {10, 0, 2}},
        {{0, 0, 0}, {3, 4, -1}},
        {{0, 0, 0}, {0, 0, -3}},
    };
    const BassSweepEnd ends[] = {BassSweepEnd::Flat, BassSweepEnd::Ball, BassSweepEnd::Bull, BassSweepEnd::Cone};
    for (const Move& m : moves) {
        for (BassSweepEnd end : ends) {
            BassLineSweep sweep;
            ASSERT_TRUE(sweep.Set(Tool(end, 5, 2, 0.6), m.from, m.to));
            for (int axis = 0; axis < 2; ++axis) {
                const double low = axis == 0 ? sweep.boxMin.y : sweep.boxMin.x;
                for (int k = 0; k <= 4000; ++k) {
                    // Lines near the rim's extremes, where it runs along them, and across.
                    const double c = sweep.SampledLine(low + (k < 2000 ? k * 1e-6 : (k - 2000) * 5e-3));
                    double lo, hi, z, gradient[2];
                    if (!sweep.Footprint(axis, c, lo, hi))
                        continue;
                    for (double t : {lo, hi}) {
                        const double x = axis == 0 ? t : c, y = axis == 0 ? c : t;
                        EXPECT_TRUE(sweep.Bottom(x, y, z, gradient)) << "line " << c << " axis " << axis << " at " << t;
                    }
                }
            }
        }
    }
}

TEST(BassLineSweep, UnusableToolsAndMovesAreRefused)
{
    BassLineSweep sweep;
    const double nan = std::nan("");
    EXPECT_FALSE(sweep.Set(Tool(BassSweepEnd::Ball, 0), {0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(sweep.Set(Tool(BassSweepEnd::Bull, 2, 3), {0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(sweep.Set(Tool(BassSweepEnd::Cone, 2, 0, 0), {0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(sweep.Set(Tool(BassSweepEnd::Flat, 2), {0, nan, 0}, {1, 0, 0}));
}

class BassLineSweepCutTest : public ::testing::Test {
protected:
    void SetUp() override { slBassThreadPoolInit(4); }
    void TearDown() override { slBassThreadPoolInit(4); }

    static BassPtr NewStock(double d)
    {
        BassPtr stock = MakeBlockStock(20, 20, 10, d, 10);
        slBassSubtractInit(stock.get());
        return stock;
    }
    // The volume the moves remove, as the cut-volume count gives it.
    static double Cut(SLbass* stock, const tagBassSweepTool& tool, const std::vector<std::pair<txpos, txpos>>& moves)
    {
        slBassSubtractCutVolumeInit(stock);
        BassSubtractResult* result = slBassSubtractCreateResult();
        for (const auto& [a, b] : moves)
            slBassSubtractPushSweep(stock, slBassThreadPoolPushSerialTarget(), tool, a, b, result);
        EXPECT_EQ(slBassSubtractGetResult(*result), 1);
        slBassSubtractDestroyResult(result);
        return slBassSubtractCutVolumeTerm(stock);
    }
};

struct SlotCase {
    const char* name;
    tagBassSweepTool tool;
    txpos from, to;
    double area;    // of the slot's section, worked out by hand
    double length;  // along the move; 0: across the whole grid
    double ends;    // the volume of its round ends
};

TEST_F(BassLineSweepCutTest, SlotVolumesMatchTheirAnalyticVolumes)
{
    const double pi = kPi;
    // A ball R2 one deep: the circle segment's area 4 acos(1/2) - sqrt(3).
    const double segment = 4 * std::acos(0.5) - std::sqrt(3.0);
    // A cutting part 1 high ends inside the stock (its top at 10): the stock above it stays.
    tagBassSweepTool shortFlat = Tool(BassSweepEnd::Flat, 3);
    shortFlat.height = 1;
    // Rising 6 over 30, a flat end's top leads its bottom by the reach 2w across the move:
    // the section is 6 x 1 plus the rise over the reach, pi R^2 a.
    const double ramp = 6 * 1 + 0.2 * pi * 9;
    const SlotCase cases[] = {
        // The sides at y = 7 and 13 lie on tile borders: the cut is 24 tiles wide.
        {"flat slot across", Tool(BassSweepEnd::Flat, 3), {-5, 10, 8}, {25, 10, 8}, 6 * 2, 0, 0},
        {"flat slot off the borders", Tool(BassSweepEnd::Flat, 3), {-5, 10.1, 8}, {25, 10.1, 8}, 6 * 2, 0, 0},
        {"flat slot inside", Tool(BassSweepEnd::Flat, 3), {5, 10, 8}, {15, 10, 8}, 6 * 2, 10, pi * 9 * 2},
        {"ball slot across", Tool(BassSweepEnd::Ball, 2), {-5, 10.3, 9}, {25, 10.3, 9}, segment, 0, 0},
        {"flat slot along Y", Tool(BassSweepEnd::Flat, 2.5), {7.1, -5, 9}, {7.1, 25, 9}, 5, 0, 0},
        {"short flat slot under the top", shortFlat, {-5, 10.1, 6}, {25, 10.1, 6}, 6 * 1, 0, 0},
        {"short flat ramp under the top", shortFlat, {-5, 10.1, 2}, {25, 10.1, 8}, ramp, 0, 0},
    };
    for (const SlotCase& c : cases) {
        BassPtr stock = NewStock(0.25);
        const double length = c.length > 0 ? c.length : stock->pTiles->nTileCntX * stock->dTileSize;
        const double expected = c.area * length + c.ends;
        const double volume = Cut(stock.get(), c.tool, {{c.from, c.to}});
        // Straight sides come out exact to a few parts in ten thousand; round ends, drawn
        // through the tiles' edges, within a percent.
        EXPECT_NEAR(volume, expected, expected * (c.ends > 0 ? 0.01 : 0.002)) << c.name;
    }
}

// Slots 2 deep of a 6 mm flat end along X in a 50 x 50 x 10 box at the default fineness,
// measured by the stock's volume before and after. The boards along X lie 0.1155 apart, so
// 52 of them fall inside the slot at Y10 (6.006 wide) and 51 at Y10.1 (5.890): the slot's
// sides must be measured by the boards that cross them, not by those along them.
TEST_F(BassLineSweepCutTest, SlotsAlongTheBoardsMeasureTheirHandVolumes)
{
    const double pi = kPi;
    const double straight = 6 * 2, end = pi * 9 / 2 * 2; // per mm of length; one half-disc end
    struct Case {
        const char* name;
        double y, fromX, toX;
        double removed; // by hand
    };
    const Case cases[] = {
        {"through both end faces", 10, -10, 60, 50 * straight},
        {"through both end faces off the boards", 10.1, -10, 60, 50 * straight},
        {"through one end face", 10, -10, 25, 25 * straight + end},
        {"through one end face off the boards", 10.1, -10, 25, 25 * straight + end},
        {"inside", 10, 10, 40, 30 * straight + 2 * end},
        {"inside off the boards", 10.1, 10, 40, 30 * straight + 2 * end},
    };
    for (const Case& c : cases) {
        BassPtr stock(slCreateBass());
        tagBassItems items{0, -1, 5};
        slSetBassAllItems(stock.get(), &items);
        ASSERT_EQ(slBuildBassBox(stock.get(), 50, 50, 10, 3, txpos{0, 0, 0}), 0);
        slBassSubtractInit(stock.get());
        const double before = slVolumeBass(stock.get());
        Cut(stock.get(), Tool(BassSweepEnd::Flat, 3), {{{c.fromX, c.y, 8}, {c.toX, c.y, 8}}});
        // The straight sides to a few parts in a hundred thousand; a round end, drawn through
        // the tiles' edges, to a few tenths of a cubic millimetre.
        const bool ends = c.fromX > 0 || c.toX < 50;
        EXPECT_NEAR(before - slVolumeBass(stock.get()), c.removed, ends ? 0.3 : 0.06) << c.name;
    }
}

TEST_F(BassLineSweepCutTest, ManySweepsGiveTheSameStockWithAnyWorkerCount)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> xy(-2, 22), z(4, 12);
    const BassSweepEnd ends[] = {BassSweepEnd::Flat, BassSweepEnd::Ball, BassSweepEnd::Bull, BassSweepEnd::Cone};
    struct Sweep {
        tagBassSweepTool tool;
        txpos a, b;
    };
    std::vector<Sweep> sweeps;
    for (int k = 0; k < 300; ++k) {
        const txpos a{xy(gen), xy(gen), z(gen)};
        const txpos b{a.x + xy(gen) / 4 - 2.5, a.y + xy(gen) / 4 - 2.5, z(gen)};
        sweeps.push_back({Tool(ends[k % 4], 1.2, 0.4, 0.6), a, b});
    }
    std::vector<uint8_t> expected;
    for (int workers : {1, 2, 4, 8}) {
        slBassThreadPoolInit(workers);
        BassPtr stock = NewStock(0.5);
        BassSubtractResult* result = slBassSubtractCreateResult();
        for (const Sweep& s : sweeps)
            slBassSubtractPushSweep(stock.get(), slBassThreadPoolPushSerialTarget(), s.tool, s.a, s.b, result);
        EXPECT_EQ(slBassSubtractGetResult(*result), 1) << workers;
        slBassSubtractDestroyResult(result);
        if (expected.empty())
            expected = StockImage(stock.get());
        else
            EXPECT_EQ(StockImage(stock.get()), expected) << workers << " workers";
    }
}

// A finishing raster: each short move overlaps the one before and reaches across several
// lanes of tile rows, so lanes run side by side many moves apart and hand normal fixes to
// each other; the stock must still come out as it does move after move.
TEST_F(BassLineSweepCutTest, AFinishingRasterGivesTheSameStockWithAnyWorkerCount)
{
    std::vector<std::pair<txpos, txpos>> moves;
    txpos at{-4, 0, 8};
    for (int row = 0; row < 12; ++row) {
        const double y = 1.5 * row;
        for (int i = 1; i <= 100; ++i) {
            const double x = row % 2 ? 24 - 0.28 * i : -4 + 0.28 * i;
            const txpos next{x, y, 8.5 - 0.6 * std::sin(x / 3) * std::cos(y / 4)};
            moves.emplace_back(at, next);
            at = next;
        }
    }
    std::vector<uint8_t> expected;
    for (int workers : {1, 8}) {
        slBassThreadPoolInit(workers);
        BassPtr stock = NewStock(0.1);
        BassSubtractResult* result = slBassSubtractCreateResult();
        for (const auto& [a, b] : moves)
            slBassSubtractPushSweep(stock.get(), slBassThreadPoolPushSerialTarget(), Tool(BassSweepEnd::Flat, 2.5),
                                    a, b, result);
        EXPECT_EQ(slBassSubtractGetResult(*result), 1) << workers;
        slBassSubtractDestroyResult(result);
        if (expected.empty())
            expected = StockImage(stock.get());
        else
            EXPECT_EQ(StockImage(stock.get()), expected) << workers << " workers";
    }
}

TEST_F(BassLineSweepCutTest, AToolWithoutRadiusIsReportedAndLaterMovesStillCut)
{
    BassPtr stock = NewStock(0.5);
    BassSubtractResult* result = slBassSubtractCreateResult();
    slBassSubtractPushSweep(stock.get(), slBassThreadPoolPushSerialTarget(), Tool(BassSweepEnd::Flat, 0), {5, 5, 5},
                            {15, 5, 5}, result);
    EXPECT_EQ(slBassSubtractGetResult(*result), kSlBassErrBadArgument);
    slBassSubtractDestroyResult(result);
    result = slBassSubtractCreateResult();
    slBassSubtractPushSweep(stock.get(), slBassThreadPoolPushSerialTarget(), Tool(BassSweepEnd::Flat, 2), {5, 5, 5},
                            {15, 5, 5}, result);
    EXPECT_EQ(slBassSubtractGetResult(*result), 1);
    slBassSubtractDestroyResult(result);
    slBassSubtractResetResult(stock.get());
}

} // namespace
