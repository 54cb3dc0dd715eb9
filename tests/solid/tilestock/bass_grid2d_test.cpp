// The revolved raster of a milled stock: a bar's pieces cover the (z, r) cells up to its
// radius, the outline traced from the profile's start hugs the bar, a grid is traced once,
// a seed with no covered cell around it fails, and the task count follows the memory rule.
#include <gtest/gtest.h>

#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_grid2d.h"

namespace {

class BassGrid2D : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }

    void SetUp() override
    {
        tagBassItems coarse{0, -1, 1};
        slSetBassAllItems(bar_.get(), &coarse);
        ASSERT_EQ(slBuildBassCylinder(bar_.get(), 50, 50, 100, 4, txpos{0, 0, 0}), 0);
        slBassThreadPoolWait();
        txpos low{}, high{};
        ASSERT_EQ(slMinMaxBass(&low, &high, bar_.get()), 0);
        z0_ = low.z;
        ASSERT_EQ(grid_.Init(low.z, high.z, 40, kCell), 0);
        ASSERT_EQ(grid_.input_bass(bar_.get()), 0);
    }

    static constexpr double kCell = 1.0;
    BassPtr bar_{slCreateBass()};
    CGrid2DBTR grid_;
    double z0_ = 0;
};

TEST_F(BassGrid2D, BarCoversItsRadiusAndItsOutlineHugsIt)
{
    const int32_t middle = grid_.ColumnOf(z0_ + 50);
    int32_t top = -1;
    for (int32_t row = 0; row < grid_.Rows(); ++row)
        if (grid_.Flags(middle, row) & kGridCovered)
            top = row;
    EXPECT_NEAR(top, grid_.RowOf(25), 1);
    EXPECT_EQ(grid_.Colour(middle, top), 4);

    ASSERT_TRUE(grid_.Trace(z0_, 0));
    int32_t outlineTop = -1;
    for (int32_t row = 0; row < grid_.Rows(); ++row)
        if (grid_.Flags(middle, row) & kGridOutline)
            outlineTop = row;
    EXPECT_EQ(outlineTop, top);
    EXPECT_FALSE(grid_.Trace(z0_, 0));  // traced once
}

TEST_F(BassGrid2D, SeedWithoutCoveredCellsAroundFails)
{
    EXPECT_FALSE(grid_.Trace(z0_ + 50, 38));
}

TEST_F(BassGrid2D, CellWalkIsEdgeConnected)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    grid_.WalkCells(z0_ + 0.5, 0.5, z0_ + 10.5, 4.5, [&](int32_t c, int32_t r) { cells.emplace_back(c, r); });
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), std::make_pair(0, 0));
    EXPECT_EQ(cells.back(), std::make_pair(10, 4));
    for (size_t i = 1; i < cells.size(); ++i)
        EXPECT_EQ(std::abs(cells[i].first - cells[i - 1].first) + std::abs(cells[i].second - cells[i - 1].second), 1);
}

TEST(BassGridTaskCount, FollowsWorkersAndMemory)
{
    const size_t cells = size_t(100) << 20;
    EXPECT_EQ(BassGridTaskCount(cells, 8, 1e6), 8);
    EXPECT_EQ(BassGridTaskCount(cells, 8, 1000), 1);   // 8 copies need 3200 MB
    EXPECT_EQ(BassGridTaskCount(cells, 40, 1e6), 16);
    EXPECT_EQ(BassGridTaskCount(cells, 0, 1e6), 1);
    EXPECT_GT(sysGetPhysMemorySizeMB(), 0.0);
    CGrid2DBTR grid;
    EXPECT_EQ(grid.Init(0, 1e12, 1e12, 1e-3), -6);
    EXPECT_EQ(grid.Init(0, 10, 5, 0), -1);
}

} // namespace
