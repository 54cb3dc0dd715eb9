#include "gridstock/grid_thicken.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gridstock/grid_fixture.h"

namespace {

class GridThicken : public GridFixture {
protected:
    void fillBox(int32_t lo, int32_t hi, uint16_t height)
    {
        GridStock& g = grid();
        for (int32_t y = lo; y <= hi; ++y)
            for (int32_t x = lo; x <= hi; ++x)
                g.cells[static_cast<size_t>(x + y * g.rowLength)].height = height;
    }
    double heightAt(int32_t x, int32_t y)
    {
        const GridStock& g = grid();
        return (g.cells[static_cast<size_t>(x + y * g.rowLength)].height & kGridHeightBits) / g.hs + g.minz;
    }
};

TEST_F(GridThicken, BoxGrowsByTheThicknessOnEverySide)
{
    build(kGridMode3Axis, 1.0, 16 << 20);
    fillBox(0, 100, 16383);
    ASSERT_EQ(grdThickenGrid(2.0), 0);
    const GridStock& g = grid();
    EXPECT_DOUBLE_EQ(g.maxx - g.minx, 104);
    EXPECT_DOUBLE_EQ(g.maxz - g.minz, 102);
    EXPECT_DOUBLE_EQ(g.maxy - g.miny, 104);
    EXPECT_EQ(g.rowLength, 105);
    EXPECT_DOUBLE_EQ(g.sx, 1.0);
    // Inside: the top rises by T; at the old edge the ball's side falls away.
    EXPECT_NEAR(heightAt(52, 52), 102, 0.05);
    EXPECT_NEAR(heightAt(1, 52), 102 - 2 + std::sqrt(4.0 - 1.0), 0.05);
    EXPECT_NEAR(heightAt(0, 52), 100, 0.05);
    // The margin is C = 2 cells: the grown box fills the grid to its edges, its corner cell
    // (2.83 cells off the old corner) included, as the whole-cell ring of radius 2 reaches it.
    EXPECT_NEAR(heightAt(0, 0), 100, 0.05);
}

TEST_F(GridThicken, LoneColumnGrowsIntoABallOfTheThickness)
{
    build(kGridMode3Axis, 1.0, 16 << 20);
    GridStock& g = grid();
    const uint16_t v = static_cast<uint16_t>(grdHeight(g, 50));
    g.cells[static_cast<size_t>(50 + 50 * g.rowLength)] = {0, 4, static_cast<uint16_t>(0x8000 | v)};
    const double t = 5.0;
    ASSERT_EQ(grdThickenGrid(t), 0);
    const int32_t cx = 55, cy = 55;
    EXPECT_NEAR(heightAt(cx, cy), 50 + t, 0.1);
    for (int32_t y = 0; y <= g.ny; ++y)
        for (int32_t x = 0; x <= g.nx; ++x) {
            const double r = std::hypot(x - cx, y - cy);
            const uint16_t h = g.cells[static_cast<size_t>(x + y * g.rowLength)].height & kGridHeightBits;
            // Rings are whole cells: a cell's height lies between the ball's at r +- 0.75.
            const auto ballAt = [&](double d) { return 50 + std::sqrt(t * t - std::min(d * d, t * t)); };
            if (r > t + 1) {
                EXPECT_EQ(h, 0) << x << "," << y;
            } else if (r <= t) {
                EXPECT_GE(heightAt(x, y), ballAt(r + 0.75) - 0.05) << x << "," << y;
                EXPECT_LE(heightAt(x, y), ballAt(std::max(r - 0.75, 0.0)) + 0.05) << x << "," << y;
            }
        }
    // The protected bit of the source survives.
    EXPECT_TRUE(g.cells[static_cast<size_t>(cx + cy * g.rowLength)].height & kGridProtectedBit);
}

TEST_F(GridThicken, BadThicknessAndShortMemoryAreRefused)
{
    build(kGridMode3Axis, 1.0, 16 << 20);
    EXPECT_EQ(grdThickenGrid(0.0), -1);
    EXPECT_EQ(grdThickenGrid(-1.0), -1);
    EXPECT_EQ(grdThickenGrid(NAN), -1);
    EXPECT_EQ(grdThickenGrid(1e9), -1);
    const int32_t before = grid().rowLength;
    EXPECT_EQ(grdThickenGrid(900.0), kThickenNoMemory);
    EXPECT_EQ(grid().rowLength, before);
    // Under one cell: cells are raised by T without a ball.
    fillBox(10, 20, static_cast<uint16_t>(grdHeight(grid(), 30)));
    ASSERT_EQ(grdThickenGrid(0.5), 0);
    EXPECT_NEAR(heightAt(15, 15), 30.5, 0.05);
    EXPECT_EQ(grid().cells[static_cast<size_t>(9 + 15 * grid().rowLength)].height, 0);
    build(kGridMode5Axis);
    EXPECT_EQ(grdThickenGrid(1.0), -1);
}

} // namespace
