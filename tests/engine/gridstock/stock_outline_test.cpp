#include "gridstock/stock_outline.h"

#include <gtest/gtest.h>

#include "engine/gridstock/grid_fixture.h"
#include "gridstock/cell_spans.h"

namespace {

using StockOutline = GridFixture;

size_t countWalls(const GridPolygonSet& set)
{
    size_t n = 0;
    for (const GridPolygon4& p : set.polygons)
        n += p.normal[0] != 0 || p.normal[1] != 0;
    return n;
}

TEST_F(StockOutline, SmallGridGetsAQuadPerCellAndBorderWalls)
{
    const double box[6] = {0, 0, 0, 49, 49, 10};
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 1.0, 1 << 20), 0);
    GridStock& g = grid();
    ASSERT_EQ(g.cellCount, 2500);
    GridPolygonSet set;
    ASSERT_EQ(zmapBuildStockPolygonA(set), 0);
    EXPECT_TRUE(set.polygons.empty());
    for (GridCell3& c : g.cells)
        c.height = 1000;
    ASSERT_EQ(zmapBuildStockPolygonA(set), 0);
    EXPECT_EQ(set.polygons.size() - countWalls(set), 2500u);
    EXPECT_EQ(countWalls(set), 4u * 50u);
    EXPECT_LE(set.polygons.size(), set.capacity);
    // A wall runs from the top down to the grid's floor.
    for (const GridPolygon4& p : set.polygons)
        if (p.normal[0] == -1) {
            EXPECT_FLOAT_EQ(p.corners[0][0], 0.0f);
            EXPECT_FLOAT_EQ(p.corners[2][2], 0.0f);
            EXPECT_NEAR(p.corners[0][2], 1000 / g.hs, 1e-4);
        }
}

TEST_F(StockOutline, LargeGridsStayWithinTheLimit)
{
    for (double pitch : {1.0, 0.25, 0.1}) {
        const double box[6] = {0, 0, 0, 300, 120, 10};
        ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, pitch, 64 << 20), 0);
        for (GridCell3& c : grid().cells)
            c.height = 5;
        GridPolygonSet set;
        ASSERT_EQ(zmapBuildStockPolygonA(set), 0);
        EXPECT_LE(set.polygons.size(), 3010u) << pitch;
        EXPECT_LE(set.polygons.size(), set.capacity) << pitch;
        EXPECT_GT(set.polygons.size(), 1000u) << pitch;
    }
}

TEST_F(StockOutline, FiveAxisOutlineTakesTheHighestSpan)
{
    build();
    const CellSpan spans[] = {{300, 100, 0x105, 1, 0, 0}, {900, 600, 0x207, 1, 0, 0}};
    ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grid(), 0, 0), 2, spans), 0);
    EXPECT_EQ(zmapTopSpanRecord(0, 0)->span.top, 900);
    GridPolygonSet set;
    ASSERT_EQ(zmapBuildStockPolygonB(set), 0);
    ASSERT_FALSE(set.polygons.empty());
    EXPECT_EQ(set.polygons[0].colour, 2);
    EXPECT_NEAR(set.polygons[0].corners[0][2], 900 / grid().hs, 1e-4);
}

TEST_F(StockOutline, CellColourMarks)
{
    build(kGridMode3Axis);
    GridStock& g = grid();
    GridCell3& shaded = g.cells[1];
    shaded = {7, 0, 500};
    gridMarkCellColor(0x412, 20, 1, 0, 0);
    EXPECT_EQ(shaded.mark, 7);
    GridCell3& plain = g.cells[2];
    plain = {0, 0, 500};
    gridMarkCellColor(0x412, 20, 2, 0, 123);
    EXPECT_EQ(plain.mark, 0x412);
    GridCell3& contact = g.cells[3];
    contact = {0, 0x605, 500};
    gridMarkCellColor(0x412, 0, 3, 0, 500);
    EXPECT_EQ(contact.mark, 0x612);
    GridCell3& empty = g.cells[4];
    gridMarkCellColor(0x412, 0, 4, 0, 0);
    EXPECT_EQ(empty.mark, 0x412);
    gridMarkCellColor(0x412, 20, -1, 0, 0);
    gridMarkCellColor(0x412, 20, 0, g.ny + 1, 0);
}

} // namespace
