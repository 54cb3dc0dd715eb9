/*
 * Measures how far a tool travels along a straight line before it meets stock, as a fraction from
 * 0 (contact at the start) to 1 (none). The 3-axis tests write cell heights straight into the grid
 * and build a tool mask; the mask is shared state, so it must exist before a query and be freed
 * afterwards. The last test needs no mask and queries the spans of a single 5-axis cell.
 */
#include "gridstock/first_contact.h"

#include <gtest/gtest.h>

#include "engine/gridstock/grid_fixture.h"
#include "gridstock/cell_spans.h"
#include "gridstock/tool_mask.h"
#include "stockengine/stock_readings.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

class FirstContact : public GridFixture {
protected:
    void SetUp() override
    {
        build(kGridMode3Axis, 1.0, 16 << 20);
        // D10 flat mill.
        const GridToolProfile mill{kToolKindMill, 10, 20,
                                   {{0, 0, kHalfPi, kHalfPi}, {5, 0, 0, kHalfPi}, {5, 20, 0, 0}, {5, 30, 0, 0}}};
        ASSERT_EQ(zmapBuildToolMask(mill), 0);
        // A wall from x = 70 on, 60 high; a floor 30 high around (20, 20).
        GridStock& g = grid();
        for (int32_t y = 0; y <= g.ny; ++y)
            for (int32_t x = 0; x <= g.nx; ++x) {
                uint16_t h = 0;
                if (x >= 70)
                    h = static_cast<uint16_t>(grdHeight(g, 60));
                else if (x <= 30 && y <= 30)
                    h = static_cast<uint16_t>(grdHeight(g, 30));
                g.cells[static_cast<size_t>(x + y * g.rowLength)].height = h;
            }
    }
    void TearDown() override
    {
        gridFreeToolMask();
        GridFixture::TearDown();
    }
};

// A tolerance of 0.01 on a 100 long move allows 1 unit; a tolerance of 0 demands the exact
// fraction.
struct ContactCase {
    const char* label;
    txpos from, to;
    double fraction, tolerance;
};

TEST_F(FirstContact, FractionOfTheMoveInAir)
{
    // The mill's radius is 5, so from x = 50 it meets the wall with its centre at 65: 15 / 100 =
    // 0.15. The plunge from 50 meets the floor at 30: 20 / 40 = 0.5. The rising one starts below
    // the floor's top and still counts as free.
    const ContactCase cases[] = {
        {"towards the wall", {50, 60, 10}, {150, 60, 10}, 0.15, 0.01},
        {"starting in the wall", {80, 60, 10}, {150, 60, 10}, 0.0, 0.0},
        {"over the wall", {50, 60, 70}, {150, 60, 70}, 1.0, 0.0},
        {"away from the wall", {60, 60, 10}, {40, 60, 10}, 1.0, 0.0},
        {"inclined towards the wall", {50, 60, 10}, {150, 60, 20}, 0.15, 0.01},
        {"plunge onto the floor", {20, 15, 50}, {20, 15, 10}, 0.5, 0.01},
        {"plunge rising", {20, 15, 10}, {20, 15, 50}, 1.0, 0.0},
        {"plunge in the air", {50, 60, 50}, {50, 60, 10}, 1.0, 0.0},
        {"standing still", {50, 60, 10}, {50, 60, 10}, 1.0, 0.0},
    };
    for (const ContactCase& c : cases)
        EXPECT_NEAR(zmapFirstContactAlongLine(c.from.x, c.from.y, c.from.z, c.to.x, c.to.y, c.to.z), c.fraction,
                    c.tolerance)
            << c.label;
}

TEST_F(FirstContact, TouchPointAndProtectedCells)
{
    EXPECT_DOUBLE_EQ(zmapFirstContactAlongLine(50, 60, 70, 150, 60, 70), 1.0);
    // Without a contact the touch point's x is that of the move's start, not its end.
    EXPECT_NEAR(stkTouchPoint().x, 50, 1e-9);
    // A jig wall does not count as stock.
    GridStock& g = grid();
    for (int32_t y = 0; y <= g.ny; ++y)
        for (int32_t x = 70; x <= g.nx; ++x)
            g.cells[static_cast<size_t>(x + y * g.rowLength)].height |= kGridProtectedBit;
    EXPECT_DOUBLE_EQ(zmapFirstContactAlongLine(50, 60, 10, 150, 60, 10), 1.0);
    // Without a tool mask the query answers 0.
    gridFreeToolMask();
    EXPECT_DOUBLE_EQ(zmapFirstContactAlongLine(50, 60, 10, 150, 60, 10), 0.0);
}

// A pointed tool whose cone reaches more than 1,279 cells out: every edge of its ruled quads
// is longer than that, and the plunge still finds the floor under its tip.
TEST_F(GridFixture, APlungeFindsTheFloorThroughQuadEdgesOfManyCells)
{
    const double box[6] = {0, 0, 0, 4, 4, 40};
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 0.01, 64 << 20), 0);
    GridStock& g = grid();
    for (GridCell3& c : g.cells)
        c.height = static_cast<uint16_t>(grdHeight(g, 10));
    const double reach = 12.9; // 1,290 cells: at every azimuth the edge walks at least that many
    const GridToolProfile cone{kToolKindMill, 2 * reach, 30,
                               {{0, 0, -kHalfPi / 2, -kHalfPi / 2},
                                {reach, reach, 0, -kHalfPi / 2},
                                {reach, 20, 0, 0},
                                {reach, 30, 0, 0}}};
    ASSERT_EQ(zmapBuildToolMask(cone), 0);
    // The tip goes 20 of 30 down to the floor at 10. EXPECT, not ASSERT, so a mismatch still
    // reaches the call that frees the mask.
    EXPECT_NEAR(zmapFirstContactAlongLine(2, 2, 30, 2, 2, 0), 20.0 / 30, 0.01);
    gridFreeToolMask();
}

TEST_F(GridFixture, StackHitAndCrossingOnFiveAxisCells)
{
    build();
    // Spans from 100 to 300 and 600 to 900, top given first. A span's top lies outside it, so 300
    // answers 0. A crossing is the first span end met in the direction of travel: 600 going up
    // from 400, 900 coming down from 1000, -1 within the gap.
    const CellSpan spans[] = {{300, 100, 1, 1, 0, 0}, {900, 600, 1, 1, 0, 0}};
    ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grid(), 3, 3), 2, spans), 0);
    EXPECT_EQ(zmapStackHit(3, 3, 200), 1.0);
    EXPECT_EQ(zmapStackHit(3, 3, 300), 0.0);
    EXPECT_EQ(zmapStackHit(3, 3, 450), 0.0);
    EXPECT_EQ(zmapStackCrossing(3, 3, 400, 1000), 600);
    EXPECT_EQ(zmapStackCrossing(3, 3, 1000, 0), 900);
    EXPECT_EQ(zmapStackCrossing(3, 3, 350, 500), -1);
}

} // namespace
