// Turning on the stock object: the division setting, the outside pass cut from a bar's
// tile stock by revolution against the closed form, the gate on the profile cut, threads
// and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "cut/turning/turning_fixtures.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "txl_stock.h"
#include "txl_turning.h"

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
    EXPECT_EQ(txlSetDivCntTurnCutStock(0), kTurnErrArgument);
    EXPECT_EQ(txlSetDivCntTurnCutStock(-5), kTurnErrArgument);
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
    const double expected = M_PI * (25 * 25 - 20 * 20) * 60 - ShoulderWedge(20, 25);
    const double removed = before - bar.TileVolume();
    EXPECT_NEAR(removed / expected, 1, 0.01) << removed << " of " << expected;
}

} // namespace
