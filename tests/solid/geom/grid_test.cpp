#include "sl_geom_status.h"
#include "sl_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<void*> visited;
long stopWith = 0;

void* record(void* content, long* result)
{
    visited.push_back(content);
    *result = stopWith;
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(content) + 1);
}

int released = 0;
void countRelease(void*) { ++released; }

TEST(Grid1D, CellAndNeighbourWithinMargin)
{
    taggrid1d* g = slCreateGrid1D();
    ASSERT_EQ(slBuildGrid1D(g, 10, 0, 10, 0.1), 0);
    struct Case {
        double v;
        long rc, first, second;
    } cases[] = {
        {3.05, 0, 3, 2}, {3.5, 0, 3, -1}, {3.95, 0, 3, 4}, {0.05, 0, 0, -1},
        {9.95, 0, 9, -1}, {0, kSlErrOutsideGrid, -1, -1}, {10, kSlErrOutsideGrid, -1, -1},
    };
    for (const auto& c : cases) {
        long cells[2] = {7, 7};
        EXPECT_EQ(slFindGrid1DPoint(g, c.v, cells), c.rc) << c.v;
        EXPECT_EQ(cells[0], c.first) << c.v;
        EXPECT_EQ(cells[1], c.second) << c.v;
    }
    slDestroyGrid1D(g, nullptr);
}

TEST(Grid1D, MarginMustBeBelowHalfACell)
{
    taggrid1d* g = slCreateGrid1D();
    EXPECT_EQ(slBuildGrid1D(g, 10, 0, 10, 0.5), -1);
    EXPECT_EQ(g->cells, nullptr);
    EXPECT_EQ(g->size, 1);
    EXPECT_EQ(slBuildGrid1D(g, 0, 0, 10, 0.1), -1);
    slDestroyGrid1D(g, countRelease);
}

TEST(Grid1D, OperationStopsAtFirstNonZeroResult)
{
    taggrid1d* g = slCreateGrid1D();
    ASSERT_EQ(slBuildGrid1D(g, 10, 0, 10, 0.1), 0);
    visited.clear();
    stopWith = 7;
    EXPECT_EQ(slOperateGrid1DPoint(g, 3.05, record), 7);
    EXPECT_EQ(visited.size(), 1u);
    stopWith = 0;
    EXPECT_EQ(slOperateGrid1DPoint(g, 3.05, record), 0);
    EXPECT_EQ(visited.size(), 3u);
    EXPECT_EQ(g->cells[3], reinterpret_cast<void*>(2));
    EXPECT_EQ(slOperateGrid1DElm(g, 10, record), -1);
    released = 0;
    slDestroyGrid1D(g, countRelease);
    EXPECT_EQ(released, 10);
}

TEST(Grid2D, VisitsCellPairsAndChecksIndices)
{
    taggrid2d* g = slCreateGrid2D();
    ASSERT_EQ(slBuildGrid2D(g, 4, 3, 0, 4, 0, 3, 0.1, 0.1), 0);
    visited.clear();
    stopWith = 0;
    EXPECT_EQ(slOperateGrid2DPoint(g, 1.05, 2.5, record), 0);
    EXPECT_EQ(visited.size(), 2u);
    EXPECT_EQ(g->cells[1 + 2 * 4], reinterpret_cast<void*>(1));
    EXPECT_EQ(g->cells[0 + 2 * 4], reinterpret_cast<void*>(1));
    visited.clear();
    EXPECT_EQ(slOperateGrid2DElm(g, 4, 0, record), -1);
    EXPECT_EQ(slOperateGrid2DElm(g, 0, 3, record), -1);
    EXPECT_TRUE(visited.empty());
    long xs[2], ys[2];
    EXPECT_EQ(slFindGrid2DPoint(g, 5, 1, xs, ys), kSlErrOutsideGrid);
    slDestroyGrid2D(g, nullptr);

    taggrid2d* unbuilt = slCreateGrid2D();
    released = 0;
    EXPECT_EQ(slDestroyGrid2D(unbuilt, countRelease), nullptr);
    EXPECT_EQ(released, 0);
}

TEST(Grid3D, BuildsCells)
{
    taggrid3d* g = slCreateGrid3D();
    ASSERT_EQ(slBuildGrid3D(g, 2, 3, 4, 0, 2, 0, 3, 0, 4, 0.1, 0.1, 0.1), 0);
    released = 0;
    slDestroyGrid3D(g, countRelease);
    EXPECT_EQ(released, 24);
}

// Each axis has its own cell size: a margin of half a cell on any one of them refuses the
// grid and leaves no cells to release.
TEST(Grid3D, EveryAxisMarginMustBeBelowHalfItsCell)
{
    struct Case {
        double mx, my, mz;
    } cases[] = {{1.0, 0.1, 0.1}, {0.1, 1.5, 0.1}, {0.1, 0.1, 2.0}};
    for (const Case& c : cases) {
        taggrid3d* g = slCreateGrid3D();
        // cells of 2 by 3 by 4 over a box of 4 by 9 by 16
        EXPECT_EQ(slBuildGrid3D(g, 2, 3, 4, 0, 4, 0, 9, 0, 16, c.mx, c.my, c.mz), -1) << c.mx << c.my << c.mz;
        EXPECT_EQ(g->cells, nullptr);
        released = 0;
        slDestroyGrid3D(g, countRelease);
        EXPECT_EQ(released, 0);
    }
    EXPECT_EQ(slBuildGrid3D(nullptr, 2, 3, 4, 0, 4, 0, 9, 0, 16, 0.1, 0.1, 0.1), -1);
}

} // namespace
