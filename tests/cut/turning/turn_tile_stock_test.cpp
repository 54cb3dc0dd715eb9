// Turning on the stock object: the division setting, the outside pass cut from a bar's
// tile stock by revolution against the closed form, the gate on the profile cut, threads
// and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "cut/fixtures/feature_pick.h"
#include "cut/turning/turning_fixtures.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "txl_stock.h"
#include "txl_turning.h"
#include "tx_math.h"

namespace {

using turning_test::Bar;
using turning_test::OuterTool;
using turning_test::ShoulderWedge;

constexpr long kCutLine = kTurnCutting | kTurnLinear;
constexpr long kProfileAndTile = 3;

TEST(TurnStockDivision, CountsBecomeWholeDegreeStepsAndChunks)
{
    struct Case {
        long count;
        long step, perChunk;
    };
    const Case cases[] = {{7, 45, 3}, {36, 10, 10}, {180, 2, 46}, {16, 20, 5}, {1000, 1, 91}, {1, 360, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(txlSetDivCntTurnCutStock(c.count), 0);
        long step = 0, perChunk = 0;
        txlGetDivTurnCutStock(&step, &perChunk);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(perChunk, c.perChunk);
    }
    // A count below 1 is refused and the setting kept.
    EXPECT_EQ(txlSetDivCntTurnCutStock(0), kTxlErrArgument);
    EXPECT_EQ(txlSetDivCntTurnCutStock(-5), kTxlErrArgument);
    long step = 0;
    txlGetDivTurnCutStock(&step, nullptr);
    EXPECT_EQ(step, 360);
    txlSetDivCntTurnCutStock(36);
}

// A bar of radius 25 and length 100 as profile and tile stock, its axis on the machine's
// Z axis from z 0 to 100.
struct BarStock {
    explicit BarStock(double fineness = -1) : stock(txlCreateStock())
    {
        stock->profile = Bar(25, 100);
        stock->bass = slCreateBass();
        double step = fineness;
        if (step < 0)
            slGetBassItems(nullptr, 5, &step);
        tagBassItems items{0, -1, step};
        slSetBassAllItems(stock->bass, &items);
        built = slBuildBassRvlCore(stock->bass, stock->profile, 3, txpos{0, 0, 0});
        slBassSubtractInit(stock->bass);
    }
    ~BarStock() { txlDestroyStock(stock); }
    BarStock(const BarStock&) = delete;
    BarStock& operator=(const BarStock&) = delete;
    double TileVolume() const
    {
        slBassSubtractGetResult(stock->bass);
        return slVolumeBass(stock->bass);
    }
    TXLstock* stock;
    long built = -1;
};

TEST(TurnStock, OutsidePassCutsTheTileStockByRevolution)
{
    txlSetDivCntTurnCutStock(36);
    OuterTool t;
    BarStock bar;
    ASSERT_EQ(bar.built, 0);
    const double before = bar.TileVolume();
    const long r = txlLinTurnStock(bar.stock, &t.tool, kCutLine, {20.8, 0, 102}, {20.8, 0, 40.8}, {}, 3, 0.2, 0,
                                   nullptr, nullptr, kProfileAndTile, kRvlLine);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(slBassSubtractGetLastError(bar.stock->bass), 0);
    const double expected = kPi * (25 * 25 - 20 * 20) * 60 - ShoulderWedge(20, 25);
    const double removed = before - bar.TileVolume();
    EXPECT_NEAR(removed / expected, 1, 0.01) << removed << " of " << expected;
}

TEST(TurnStock, RefusalsAndMovesThatCutNothing)
{
    OuterTool t;
    BarStock bar(1);
    ASSERT_EQ(bar.built, 0);
    const double tile = bar.TileVolume(), profile = slVolumeRvl(bar.stock->profile);
    tagToolList bare = turning_test::OuterCnmg120408(); // never built: no insert shape
    struct Case {
        const char* name;
        TXLstock* stock;
        tagToolList* tool;
        long flags;
        txpos start, end;
        double lead;
        long expected;
    };
    const Case cases[] = {
        {"no stock", nullptr, &t.tool, kCutLine, {20.8, 0, 102}, {20.8, 0, 60}, 0, -1},
        {"no insert shape", bar.stock, &bare, kCutLine, {20.8, 0, 102}, {20.8, 0, 60}, 0, -1},
        {"off the turning plane", bar.stock, &t.tool, kCutLine, {20.8, 0.5, 102}, {20.8, 0, 60}, 0, -1031},
        {"shorter than 0.001", bar.stock, &t.tool, kCutLine, {20.8, 0, 100.5}, {20.8, 0, 100.5009}, 0, 0},
        {"in the air: the profile cut gates the tile cut", bar.stock, &t.tool, kCutLine, {40, 0, 102}, {40, 0, 60},
         0, 0},
        {"thread lead 0", bar.stock, &t.tool, kCutLine | kTurnThread, {24.8, 0, 102}, {24.8, 0, 60}, 0, -1001},
        {"thread lead below 0", bar.stock, &t.tool, kCutLine | kTurnThread, {24.8, 0, 102}, {24.8, 0, 60}, -2,
         -1001},
        {"more than 100,000 thread turns", bar.stock, &t.tool, kCutLine | kTurnThread, {24.8, 0, 102},
         {24.8, 0, 60}, 1e-4, -1001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Thread moves go to the tile stock alone: the profile cut would remove the groove.
        const long mode = (c.flags & kTurnThread) ? 2 : kProfileAndTile;
        EXPECT_EQ(txlLinTurnStock(c.stock, c.tool, c.flags, c.start, c.end, {}, 0, c.lead, 0, nullptr, nullptr, mode,
                                  kRvlLine),
                  c.expected);
    }
    EXPECT_EQ(txlArcTurnStock(nullptr, &t.tool, kTurnCutting | kTurnArcCw, {}, {}, {}, 0, 0, 0, nullptr, nullptr, 1),
              -1);
    EXPECT_EQ(bar.TileVolume(), tile);
    EXPECT_EQ(slVolumeRvl(bar.stock->profile), profile);
}

TEST(TurnStock, AThreadIsRevolvedHelicallyOneLeadPerTurn)
{
    // A thread pass of lead 2 over 20 along a bar of radius 25, the nose 0.05 deep (about
    // 1 wide there): a helical groove, where a plain pass takes a full ring as deep.
    txlSetDivCntTurnCutStock(36);
    OuterTool t;
    BarStock bar(1);
    const double before = bar.TileVolume();
    EXPECT_EQ(txlLinTurnStock(bar.stock, &t.tool, kCutLine | kTurnThread, {25.75, 0, 102}, {25.75, 0, 82}, {}, 0, 2, 0,
                              nullptr, nullptr, 2, kRvlLine),
              0);
    EXPECT_EQ(slBassSubtractGetLastError(bar.stock->bass), 0);
    const double thread = before - bar.TileVolume();
    BarStock plain(1);
    const double plainBefore = plain.TileVolume();
    EXPECT_EQ(txlLinTurnStock(plain.stock, &t.tool, kCutLine, {25.75, 0, 102}, {25.75, 0, 82}, {}, 0, 0.2, 0, nullptr,
                              nullptr, 2, kRvlLine),
              0);
    const double ring = plainBefore - plain.TileVolume();
    EXPECT_GT(thread, 0.2 * ring);
    EXPECT_LT(thread, 0.75 * ring);
}

TEST(TurnStock, AnArcMoveCutsTheProfileAlone)
{
    OuterTool t;
    BarStock bar(1);
    const double tile = bar.TileVolume(), profile = slVolumeRvl(bar.stock->profile);
    // A quarter circle of the nose centre from above the bar's end down into it.
    const long r = txlArcTurnStock(bar.stock, &t.tool, kTurnCutting | kTurnArcCw, {26.8, 0, 102}, {23.8, 0, 99},
                                   {23.8, 0, 102}, 0, 0.1, 800, nullptr, nullptr, 1);
    EXPECT_GT(r, 0);
    EXPECT_LT(slVolumeRvl(bar.stock->profile), profile);
    EXPECT_EQ(bar.stock->facetsCurrent, 0);
    EXPECT_EQ(bar.TileVolume(), tile);
}

TEST(TurnStock, FeatureModeFindsTheMovesThatTurnedThePickedPointsAndRemovesNothing)
{
    txlSetDivCntTurnCutStock(36);
    OuterTool t;
    BarStock bar(1);
    ASSERT_EQ(bar.built, 0);
    struct Move {
        txpos from, to;
    };
    // Facing the end to z 99, then the outer ring from radius 12 on to z 98.
    const Move moves[] = {{{27, 0, 99.8}, {0.8, 0, 99.8}}, {{27, 0, 98.8}, {12.8, 0, 98.8}}};
    for (const Move& m : moves)
        ASSERT_GE(txlLinTurnStock(bar.stock, &t.tool, kCutLine, m.from, m.to, {}, 0, 0.2, 0, nullptr, nullptr,
                                  kProfileAndTile, kRvlLine),
                  0);
    const double tile = bar.TileVolume(), profile = slVolumeRvl(bar.stock->profile);
    PickTopAt(bar.stock->bass, 10.2, 0.4, 1); // on the faced end
    PickTopAt(bar.stock->bass, 20.2, 0.4, 2); // on the ring faced deeper
    slSetFeatureTargetBass(bar.stock->bass, kBassFeatureTargetPicks);
    std::vector<std::pair<size_t, long>> found;
    for (size_t k = 0; k < std::size(moves); ++k) {
        EXPECT_EQ(txlLinTurnStock(bar.stock, &t.tool, kCutLine | kTxlCutFeature, moves[k].from, moves[k].to, {}, 0,
                                  0.2, 0, nullptr, nullptr, kProfileAndTile, kRvlLine),
                  0);
        long number = 0;
        while (slGetDataFeaturePickBass(bar.stock->bass, &number, nullptr, nullptr, nullptr))
            found.emplace_back(k, number);
    }
    const std::vector<std::pair<size_t, long>> expected{{0, 1}, {1, 2}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(bar.TileVolume(), tile);
    EXPECT_EQ(slVolumeRvl(bar.stock->profile), profile);
    slBassFeatureFree(bar.stock->bass);
    // Without a feature search on, a feature-mode move does nothing at all.
    EXPECT_EQ(txlLinTurnStock(bar.stock, &t.tool, kCutLine | kTxlCutFeature, {18.8, 0, 101}, {18.8, 0, 60}, {}, 0,
                              0.2, 0, nullptr, nullptr, kProfileAndTile, kRvlLine),
              0);
    EXPECT_EQ(bar.TileVolume(), tile);
}

} // namespace
