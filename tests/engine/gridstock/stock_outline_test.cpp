/*
 * Fills grid cells or spans by hand, turns them into a polygon set and checks the number, position
 * and colour of the quads. The grid has to be built before its cells are written, and the builder
 * has to match the grid's mode. Walls are told from tops by whether a corner touches the grid's
 * floor. The last test builds no polygons and checks how a colour mark combines with what a cell
 * already holds.
 */
#include "gridstock/stock_outline.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/gridstock/grid_fixture.h"
#include "gridstock/cell_spans.h"
#include "sl_surface_solid.h"

namespace {

using StockOutline = GridFixture;

using PolygonSet = std::unique_ptr<tagSLpolygon4, tagSLpolygon4* (*)(tagSLpolygon4*)>;
// The set carries its own destroy function, so it is released even when a failed ASSERT leaves the
// test early.
PolygonSet newSet() { return {slCreatePolygon4(), slDestroyPolygon4}; }

// Walls reach down to the grid's floor (the tests' tops stand above it).
size_t countWalls(const tagSLpolygon4* set)
{
    // Corner 2 is at a wall's lower end. The floor is cast to float so that the exact comparison
    // matches the stored corner.
    size_t n = 0;
    for (int32_t i = 0; i < set->count; ++i)
        n += set->quads[i].corners[2][2] == static_cast<float>(grdModel().originZ);
    return n;
}

TEST_F(StockOutline, SmallGridGetsAQuadPerCellAndBorderWalls)
{
    const double box[6] = {0, 0, 0, 49, 49, 10};
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 1.0, 1 << 20), 0);
    GridStock& g = grid();
    ASSERT_EQ(g.cellCount, 2500);
    const PolygonSet set = newSet();
    ASSERT_EQ(zmapBuildStockPolygonA(set.get()), 0);
    // A grid without material is a success with no quads, not an error.
    EXPECT_EQ(set->count, 0);
    for (GridCell3& c : g.cells)
        c.height = 1000;
    ASSERT_EQ(zmapBuildStockPolygonA(set.get()), 0);
    EXPECT_EQ(set->count - countWalls(set.get()), 2500u);
    // Each of the four sides has 50 border cells, one wall apiece.
    EXPECT_EQ(countWalls(set.get()), 4u * 50u);
    // A wall runs from the top down to the grid's floor.
    for (int32_t i = 0; i < set->count; ++i)
        if (const tagSLpoly4& p = set->quads[i]; p.normal[0] == -1) {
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
        const PolygonSet set = newSet();
        ASSERT_EQ(zmapBuildStockPolygonA(set.get()), 0);
        // Pitch 1.0 already gives 301 x 121 = 36421 cells, so a quad per cell would break the
        // limit; the lower bound rejects an outline that is too coarse.
        EXPECT_LE(set->count, 3010) << pitch;
        EXPECT_GT(set->count, 1000) << pitch;
    }
}

TEST_F(StockOutline, FiveAxisOutlineTakesTheHighestSpan)
{
    build();
    const CellSpan spans[] = {{300, 100, 0x105, 1, 0, 0}, {900, 600, 0x207, 1, 0, 0}};
    ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grid(), 0, 0), 2, spans), 0);
    EXPECT_EQ(zmapTopSpanRecord(0, 0)->span.top, 900);
    const PolygonSet set = newSet();
    ASSERT_EQ(zmapBuildStockPolygonB(set.get()), 0);
    ASSERT_GT(set->count, 0);
    // The high byte of 0x207, the upper span's top attribute; the lower span's 0x105 would give 1.
    EXPECT_EQ(set->quads[0].colour, 2);
    EXPECT_NEAR(set->quads[0].corners[0][2], 900 / grid().hs, 1e-4);
    EXPECT_EQ(zmapBuildStockPolygonA(set.get()), -1) << "the other mode's builder";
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
    // The 6 in the high byte of 0x605 stays, and the low byte 0x12 comes from the new mark.
    EXPECT_EQ(contact.mark, 0x612);
    GridCell3& empty = g.cells[4];
    gridMarkCellColor(0x412, 0, 4, 0, 0);
    EXPECT_EQ(empty.mark, 0x412);
    // Column -1 and a row past the grid: nothing is read back, the calls only have to return.
    gridMarkCellColor(0x412, 20, -1, 0, 0);
    gridMarkCellColor(0x412, 20, 0, g.ny + 1, 0);
}

} // namespace
