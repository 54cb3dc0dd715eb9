/*
 * Checks how the height grid is laid out, numbered, reset and rebuilt in its 3-axis and 5-axis
 * modes. Each test builds a grid through the fixture or grdBuildGrid, then reads the GridStock
 * behind grid() directly, or reaches its cells by record number through gridCellPtr. That grid
 * outlives a build, so tests that build twice also check what the second build keeps, empties or
 * leaves alone.
 */
#include "gridstock/grid_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gridstock/grid_fixture.h"

namespace {

using GridModel = GridFixture;

TEST_F(GridModel, FiveAxisRecordsAreNumberedRowByRowAndPoolsFollow)
{
    build();
    GridStock& g = grid();
    EXPECT_STREQ(g.kind, "SOLID5");
    EXPECT_EQ(g.nx, 10);
    EXPECT_EQ(g.ny, 10);
    EXPECT_DOUBLE_EQ(g.hs, 163.82);
    // Record 0 and record 1 are both the first cell of row 0; row 1 follows row 0.
    EXPECT_EQ(gridCellPtr(0), gridCellPtr(1));
    // Each row has nx + 1 = 11 cells, so records 1 to 11 are row 0 and 12 opens row 1. The 121
    // cells end at record 121, which puts the first pool record at 122.
    EXPECT_EQ(gridCellPtr(11) + 1, gridCellPtr(12));
    EXPECT_EQ(gridCellPtr(grdHeadRecord(g, 3, 4)), g.rows[4] + 3);
    EXPECT_EQ(g.firstPoolRecord, 122);
    EXPECT_EQ(gridCellPtr(g.firstPoolRecord), g.pool1.data());
    EXPECT_EQ(gridCellPtr(g.firstPool2Record), g.pool2.data());
    EXPECT_EQ(g.freshLeft, 2 * (g.poolBytes / 16) - 1);
    // The pools hold every record the layout numbers, zero until written.
    ASSERT_EQ(g.pool2.size(), static_cast<size_t>(g.poolBytes / 16));
    CellRecord* last = gridCellPtr(g.firstPool2Record + static_cast<int32_t>(g.pool2.size()) - 1);
    EXPECT_EQ(last->link, 0u);
    EXPECT_EQ(last->span.top, 0);
    // Writing to the very last numbered record needs storage behind it, not just a valid number.
    last->link = 7;
}

TEST_F(GridModel, WideRowsGetOneRowPerBlock)
{
    // At pitch 1 this gives three rows of 40001 cells, hence three blocks of one row, with row 2
    // starting blocks[2].
    const double box[6] = {0, 0, 0, 40000, 2, 10};
    ASSERT_EQ(grdBuildGrid(kGridMode5Axis, box, 1.0, 64 << 20), 0);
    GridStock& g = grid();
    EXPECT_EQ(g.rowsPerBlock, 1);
    EXPECT_EQ(g.blocks.size(), 3u);
    EXPECT_EQ(gridCellPtr(grdHeadRecord(g, 5, 2)), g.blocks[2].data() + 5);
}

TEST_F(GridModel, PositionsMapToCellsRoundingHalfAwayFromZero)
{
    build(kGridMode3Axis);
    GridStock& g = grid();
    EXPECT_STREQ(g.kind, "SOLID3");
    // Cells are 10 apart, so 15.0 lies at 1.5 and goes out to 2, while 14.9 at 1.49 stays at 1.
    EXPECT_EQ(grdCellX(g, 15.0), 2);
    EXPECT_EQ(grdCellX(g, -15.0), -2);
    EXPECT_EQ(grdCellY(g, 14.9), 1);
    EXPECT_EQ(grdHeight(g, 100.0), 16383);
    // Far-off and non-finite input stays in int32 range.
    EXPECT_LT(grdCellX(g, -1e300), -1000000);
    EXPECT_GT(grdCellX(g, 1e300), 1000000);
}

TEST_F(GridModel, ResetStripsMarksOrEmptiesCells)
{
    build(kGridMode3Axis);
    GridStock& g = grid();
    // Each field carries high bits above its value: 16383 strips them and keeps the height, 0
    // empties the height too.
    g.cells[5] = {0x620, 0x105, static_cast<uint16_t>(0x8000 | 1234)};
    grid5AxisResetCells(16383);
    EXPECT_EQ(g.cells[5].mark, 0);
    EXPECT_EQ(g.cells[5].top, 5);
    EXPECT_EQ(g.cells[5].height, 1234);
    grid5AxisResetCells(0);
    EXPECT_EQ(g.cells[5].height, 0);
    // A second 3-axis build keeps the cell array.
    const GridCell3* before = g.cells.data();
    build(kGridMode3Axis);
    EXPECT_EQ(grid().cells.data(), before);
}

TEST_F(GridModel, ThreeAxisCellsFollowTheCellCountOfEachLayout)
{
    // a budget far above the grids: each build's array holds its own cells, emptied
    const struct {
        double x, y;
    } boxes[] = {{100, 100}, {300, 200}, {40, 30}, {40, 30}}; // the last keeps its array
    for (const auto& b : boxes) {
        const double box[6] = {0, 0, 0, b.x, b.y, 10};
        ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 1.0, 256 << 20), 0) << b.x;
        const GridStock& g = grid();
        ASSERT_EQ(g.cells.size(), static_cast<size_t>(g.cellCount)) << b.x;
        EXPECT_EQ(g.cellCount, (b.x + 1) * (b.y + 1)) << b.x;
        EXPECT_EQ(g.cells.back().height, 0) << b.x;
        // Dirties the last cell so that the next build must empty it, even when the same 41 x 31
        // layout reuses the array.
        grid().cells.back().height = 99;
    }
}

TEST_F(GridModel, FiveAxisResetFreesThePoolAndStripsColours)
{
    build();
    GridStock& g = grid();
    CellRecord* r = gridCellPtr(7);
    r->span = {static_cast<uint16_t>(0x4000 | 900), 100, 0x605, 0x203, 9, 0};
    // Stands for five pool records in use; emptying the grid must hand them back.
    g.nextFresh += 5;
    grid5AxisResetCells(16383);
    EXPECT_EQ(r->span.top, 900);
    EXPECT_EQ(r->span.topAttr, 5);
    EXPECT_EQ(r->span.bottomAttr, 3);
    EXPECT_EQ(r->span.sideAttr, 9);
    grid5AxisResetCells(0);
    EXPECT_EQ(r->span.top, 0);
    EXPECT_EQ(g.nextFresh, g.firstPoolRecord);
    grdFreeSolid5();
    grdFreeSolid5(); // twice does nothing
}

TEST_F(GridModel, BadSetupIsRefused)
{
    const double box[6] = {0, 0, 0, 100, 100, 100};
    EXPECT_EQ(grdBuildGrid(3, box, 1.0, 1 << 20), -1);
    EXPECT_EQ(grdBuildGrid(kGridMode5Axis, box, 0.0, 1 << 20), -1);
    EXPECT_EQ(grdBuildGrid(kGridMode5Axis, box, -1.0, 1 << 20), -1);
    const double nanBox[6] = {0, 0, 0, 100, std::nan(""), 100};
    EXPECT_EQ(grdBuildGrid(kGridMode5Axis, nanBox, 1.0, 1 << 20), -1);
    // a budget of nothing is refused before the grid in place is touched
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 1.0, 1 << 20), 0);
    for (const int32_t mode : {kGridMode3Axis, kGridMode5Axis})
        for (const int64_t budget : {int64_t{0}, int64_t{-1}}) {
            // Pitch 2 would give nx = 50, so finding 100 afterwards shows the earlier grid
            // survived the refusal.
            EXPECT_EQ(grdBuildGrid(mode, box, 2.0, budget), -1) << mode << " " << budget;
            EXPECT_EQ(grid().mode, kGridMode3Axis);
            EXPECT_EQ(grid().nx, 100);
        }
    // A budget too small for the pitch coarsens the grid instead.
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 0.01, 60000), 0);
    // At 6 bytes a cell the budget holds 10000 cells, far fewer than the 10001 x 10001 that pitch
    // 0.01 asks for.
    EXPECT_LE(int64_t(grid().cellCount) * 6, 60000);
}

} // namespace
