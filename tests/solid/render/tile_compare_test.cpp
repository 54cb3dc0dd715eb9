#include "render/tile_compare.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_primitives.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_record.h"

#include <gtest/gtest.h>

namespace {

// A comparison sweeps only a target whose tiles stand where the stock's do: a grid formed at
// the stock's origin with its tile size (as a design is rasterised for comparison) does, a
// grid moved by part of a tile or on other tiles does not.
TEST(ComparisonGrid, OnlyATargetOnTheStocksOwnTilesIsSwept)
{
    const struct {
        const char* name;
        txpos stockAt; // where the stock's block is built
        txpos shift;   // the target's origin against the stock's
        double scale;  // the target's tile size against the stock's
        bool swept;
    } cases[] = {
        {"formed at the stock's origin", {0, 0, 0}, {0, 0, 0}, 1, true},
        {"the stock placed away from the origin", {15, -4, 2}, {0, 0, 0}, 1, true},
        {"moved by half a tile", {0, 0, 0}, {0.5, 0, 0}, 1, false},
        {"raised", {0, 0, 0}, {0, 0, 1}, 1, false},
        {"half the tile size", {0, 0, 0}, {0, 0, 0}, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock(slCreateBass());
        FacetsPtr box(slBoxFacets(100, 80, 30));
        ASSERT_EQ(slBuildBassFacets(stock.get(), box.get(), 1, c.stockAt), 0);
        tagBassView r{};
        r.bass = stock.get();
        EXPECT_TRUE(BassTargetOnStockGrid(&r, stock.get()));
        txpos origin = slGetBassOriginInWorld(stock.get());
        origin = {origin.x + c.shift.x * stock->dTileSize, origin.y + c.shift.y * stock->dTileSize,
                  origin.z + c.shift.z * stock->dTileSize};
        double size = stock->dTileSize * c.scale;
        txpos max{origin.x + 50, origin.y + 40, origin.z + 30};
        BassPtr target(slCreateBass());
        ASSERT_EQ(slSpecFormBass(target.get(), &origin, &max, &origin, &size), 0);
        EXPECT_EQ(BassTargetOnStockGrid(&r, target.get()), c.swept);
    }
    EXPECT_FALSE(BassTargetOnStockGrid(nullptr, nullptr));
}

} // namespace
