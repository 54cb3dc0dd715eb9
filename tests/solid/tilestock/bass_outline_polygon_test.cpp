// The outline polygon: the coarse grid of a large stock, every quad of a small one, no quad
// left unfilled, the heights of the bars' tops, and refused arguments.
#include <gtest/gtest.h>

#include <cmath>

#include "sl_bass_analysis.h"
#include "sl_surface_solid.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_outline_polygon.h"

namespace {

struct PolygonDeleter {
    void operator()(tagSLpolygon4* p) const { slDestroyPolygon4(p); }
};
using PolygonPtr = std::unique_ptr<tagSLpolygon4, PolygonDeleter>;

// n × n unit tiles, each a full chain from 0 to the height `top` (length units).
BassPtr SolidGrid(int n, double top)
{
    // A grid forms only over more than one tile: two tiles need a hair more than one.
    const double extent = n > 2 ? double(n - 1) : 1 + 1e-11;
    BassPtr stock = MakeUnitGridBass(txpos{extent, extent, 8});
    const uint32_t z = uint32_t(top * stock->pTiles->dZScale);
    for (int t = 1; t <= stock->pTiles->nTileCount; ++t) {
        Fill(*BassBoard(stock.get(), 0, t), SolidColumn(0, z, true));
        Fill(*BassBoard(stock.get(), 1, t), SolidColumn(0, z, false));
    }
    return stock;
}

TEST(BassOutlinePolygon, LargeStockIsSampledOnACoarseGrid)
{
    BassOutlinePlan plan{};
    ASSERT_TRUE(BassPlanOutline(100, 100, plan));
    EXPECT_EQ(plan.columns, 37);
    EXPECT_EQ(plan.rows, 37);
    EXPECT_EQ(plan.columnStep, 3);
    EXPECT_EQ(plan.rowStep, 3);
    EXPECT_EQ(plan.quadBound, 2896);

    BassPtr stock = SolidGrid(100, 5);
    ASSERT_EQ(stock->pTiles->nTileCntX, 100);
    PolygonPtr polygon(slCreatePolygon4());
    ASSERT_EQ(slCnvBassToPolygon4(polygon.get(), stock.get(), 0), 0);
    EXPECT_LE(polygon->count, 2886);
    EXPECT_GT(polygon->count, 34 * 34 * 2);
}

TEST(BassOutlinePolygon, SmallStockKeepsEveryQuad)
{
    BassPtr stock = SolidGrid(10, 5);
    PolygonPtr polygon(slCreatePolygon4());
    ASSERT_EQ(slCnvBassToPolygon4(polygon.get(), stock.get(), 0), 0);
    // 100 cells with a top and a bottom, walls of 10 + 20 + 10 + 20 cells on the border.
    ASSERT_EQ(polygon->count, 260);
    int tops = 0;
    for (int i = 0; i < polygon->count; ++i) {
        const tagSLpoly4& q = polygon->quads[i];
        const float length = std::hypot(q.normal[0], q.normal[1], q.normal[2]);
        EXPECT_GT(length, 0.5f) << i;  // no unfilled quad
        tops += q.corners[0][2] > 4.99f && q.corners[1][2] > 4.99f && q.corners[2][2] > 4.99f;
    }
    EXPECT_EQ(tops, 100);
}

// Up to 3000 tiles the walk goes tile by tile; one tile row more and it samples coarser.
TEST(BassOutlinePolygon, TheTileByTileWalkEndsAtThreeThousandTiles)
{
    struct Case {
        int32_t nx, ny;
        bool tileByTile;
    };
    for (const Case c : {Case{60, 50, true}, Case{54, 54, true}, Case{59, 51, false}, Case{55, 55, false}}) {
        BassOutlinePlan plan{};
        ASSERT_TRUE(BassPlanOutline(c.nx, c.ny, plan)) << c.nx << " x " << c.ny;
        EXPECT_EQ(plan.columnStep == 1 && plan.rowStep == 1, c.tileByTile) << c.nx << " x " << c.ny;
    }
    // 54 × 54 = 2916 tiles: every cell's top and bottom and every border wall, as for 10 × 10.
    constexpr int n = 54;
    BassPtr stock = SolidGrid(n, 5);
    ASSERT_EQ(stock->pTiles->nTileCount, n * n);
    PolygonPtr polygon(slCreatePolygon4());
    ASSERT_EQ(slCnvBassToPolygon4(polygon.get(), stock.get(), 0), 0);
    EXPECT_EQ(polygon->count, 2 * n * n + 6 * n);
}

TEST(BassOutlinePolygon, EmptyStockAndRefusedArguments)
{
    BassPtr stock = MakeUnitGridBass(txpos{9, 9, 8});
    PolygonPtr polygon(slCreatePolygon4());
    ASSERT_EQ(slCnvBassToPolygon4(polygon.get(), stock.get(), 0), 0);
    EXPECT_EQ(polygon->count, 0);
    // The smallest grid, 2 × 2 tiles, walked tile by tile as above: 4 cells with a top and a
    // bottom, walls of 2 + 4 + 2 + 4 cells.
    BassPtr small = SolidGrid(2, 5);
    ASSERT_EQ(small->pTiles->nTileCount, 4);
    ASSERT_EQ(slCnvBassToPolygon4(polygon.get(), small.get(), 0), 0);
    EXPECT_EQ(polygon->count, 20);
    EXPECT_EQ(slCnvBassToPolygon4(nullptr, stock.get(), 0), -1);
    EXPECT_EQ(slCnvBassToPolygon4(polygon.get(), nullptr, 0), -1);
}

} // namespace
