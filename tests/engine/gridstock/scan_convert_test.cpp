/*
 * Feeds single triangles to the grid scan converter and checks which cells it reports and with
 * what heights. The raster helper derives a unit normal from the corners and passes a callback
 * that appends each report to one static list, which the tests then read. That list outlives a
 * test, so it is cleared before each one and again wherever a test rasters a second shape to be
 * judged alone. The last two tests bypass the list: one calls the shading function directly, the
 * other reads the cells of a three-axis grid.
 */
#include "gridstock/scan_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/gridstock/grid_fixture.h"

namespace {

struct Hit {
    int32_t upper, lower;
    uint16_t s1, s2;
};

// Static because the callback is a free function that gets no pointer to the running test.
std::vector<std::pair<std::pair<int, int>, Hit>>& hits()
{
    static std::vector<std::pair<std::pair<int, int>, Hit>> list;
    return list;
}

// Repeated reports of a cell are kept as separate entries, which the once-per-cell check relies
// on.
void collect(int32_t ix, int32_t iy, const int32_t* h, const uint16_t* s, uint16_t, uint16_t)
{
    hits().push_back({{ix, iy}, {h[0], h[1], s[0], s[1]}});
}

class ScanConvert : public GridFixture {
protected:
    void SetUp() override
    {
        hits().clear();
        build(kGridMode5Axis, 1.0); // cells 0..100
    }
    void raster(std::vector<GridCorner> c, std::vector<uint16_t> s = {5, 5, 5})
    {
        // Differences are taken in double: corners at -2000000000 and 2000000000 lie 4000000000
        // apart, too much for 32-bit integers.
        const double nx = (double(c[1].iy) - c[0].iy) * (double(c[2].iz) - c[0].iz) - (double(c[1].iz) - c[0].iz) * (double(c[2].iy) - c[0].iy);
        const double ny = (double(c[1].iz) - c[0].iz) * (double(c[2].ix) - c[0].ix) - (double(c[1].ix) - c[0].ix) * (double(c[2].iz) - c[0].iz);
        const double nz = (double(c[1].ix) - c[0].ix) * (double(c[2].iy) - c[0].iy) - (double(c[1].iy) - c[0].iy) * (double(c[2].ix) - c[0].ix);
        // The floor keeps the division defined when the corners coincide or lie on one line; the
        // normal then comes out as zero.
        const double len = std::max(std::sqrt(nx * nx + ny * ny + nz * nz), 1e-10);
        const double n[3] = {nx / len, ny / len, nz / len};
        gridRasterTriangleCb(c.data(), s.data(), collect, kFacetUp, n, 0);
    }
};

TEST_F(ScanConvert, UprightTriangleReportsItsFootLineWithTheHeightRange)
{
    // All corners share row 5, so the footprint is one line of cells. The sloping edge climbs from
    // 100 to 300 over four columns, 50 per column, while the bottom edge stays at 100.
    raster({{5, 5, 100}, {9, 5, 100}, {9, 5, 300}});
    ASSERT_EQ(hits().size(), 5u);
    EXPECT_EQ(hits()[0].first, std::make_pair(5, 5));
    EXPECT_EQ(hits()[0].second.upper, 100);
    EXPECT_EQ(hits()[0].second.lower, 100);
    int previous = 100;
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(hits()[i].first, std::make_pair(int(5 + i), 5));
        EXPECT_GT(hits()[i].second.upper, previous);
        EXPECT_EQ(hits()[i].second.lower, 100);
        previous = hits()[i].second.upper;
    }
    EXPECT_EQ(previous, 300);
}

TEST_F(ScanConvert, FlatTriangleCoversItsCellsOnceWithOneHeight)
{
    raster({{10, 10, 700}, {30, 10, 700}, {10, 30, 700}}, {3, 3, 3});
    std::map<std::pair<int, int>, int> count;
    for (const auto& [cell, h] : hits()) {
        ++count[cell];
        EXPECT_EQ(h.upper, 700);
        EXPECT_EQ(h.lower, 700);
        EXPECT_EQ(h.s1, 3);
    }
    // The right triangle with legs of 20 cells: rows 10..30, row j holds columns 10..40-j.
    size_t expected = 0;
    // Row 10 holds 21 columns and row 30 a single one, 231 cells in total.
    for (int j = 10; j <= 30; ++j)
        expected += 40 - j - 10 + 1;
    EXPECT_EQ(count.size(), expected);
    for (const auto& [cell, n] : count)
        EXPECT_EQ(n, 1) << cell.first << "," << cell.second;
}

TEST_F(ScanConvert, TiltedPlaneGetsItsExactHeightsAndClipsAtTheGrid)
{
    // z = 1000 + 10 x over a triangle reaching outside the grid on both sides.
    raster({{-50, 20, 500}, {150, 20, 2500}, {50, 60, 1500}});
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(hits().empty());
    for (const auto& [cell, h] : hits()) {
        EXPECT_GE(cell.first, 0);
        EXPECT_LE(cell.first, 100);
        const int exact = 1000 + 10 * cell.first;
        EXPECT_LE(h.lower, exact) << cell.first;
        EXPECT_GE(h.upper, exact) << cell.first;
        // The height changes by 10 from one column to the next, so a cell may span no more than
        // that; column 10 must contain 1100.
        EXPECT_LE(h.upper - h.lower, 10);
    }
}

TEST_F(ScanConvert, TrianglesOffTheGridOrOnOneCell)
{
    // These two miss the grid by one cell: the first ends at column -1, the second starts at row
    // 101.
    raster({{-30, 10, 0}, {-1, 10, 0}, {-5, 40, 0}});
    raster({{10, 101, 0}, {40, 130, 0}, {5, 140, 0}});
    EXPECT_TRUE(hits().empty());
    // With all corners in one cell the normal is zero, yet the cell must still be reported once.
    raster({{7, 8, 10}, {7, 8, 50}, {7, 8, 90}});
    ASSERT_EQ(hits().size(), 1u);
    EXPECT_EQ(hits()[0].first, std::make_pair(7, 8));
    // Huge coordinates are walked over the grid's rows only.
    hits().clear();
    raster({{-2000000000, 50, 0}, {2000000000, 50, 0}, {0, 52, 0}});
    EXPECT_LE(hits().size(), 3u * 101u);
    EXPECT_FALSE(hits().empty());
    // An upright facet reaching far beyond the grid still reports its cells inside it.
    hits().clear();
    raster({{-2000000000, -2000000000, 10}, {2000000000, 2000000000, 10}, {2000000000, 2000000000, 90}});
    // The facet stands on the diagonal, which has 101 cells in the grid; the upper bound leaves
    // room for two reports per cell.
    EXPECT_GE(hits().size(), 100u);
    EXPECT_LE(hits().size(), 202u);
    for (const auto& [cell, h] : hits())
        EXPECT_EQ(cell.first, cell.second);
}

TEST_F(ScanConvert, SteepFacetLeavesNoHeightGapBetweenRows)
{
    // z rises 400 units per row: every covered cell's range must touch its row neighbours'.
    raster({{10, 10, 0}, {40, 10, 0}, {25, 30, 8000}});
    std::map<std::pair<int, int>, std::pair<int, int>> range;
    for (const auto& [cell, h] : hits()) {
        auto it = range.find(cell);
        if (it == range.end())
            range[cell] = {h.lower, h.upper};
        else
            it->second = {std::min(it->second.first, h.lower), std::max(it->second.second, h.upper)};
    }
    for (const auto& [cell, r] : range) {
        const auto below = range.find({cell.first, cell.second - 1});
        if (below != range.end()) {
            // Height grows with the row, so only the step up from the row below can open a gap.
            // With centre heights alone, row 11 would start at 400 while row 10 ended at 0, and
            // this would fail.
            EXPECT_LE(r.first, below->second.second) << cell.first << "," << cell.second;
        }
    }
}

TEST(ShadeFromNormal, FixedLightingShades)
{
    EXPECT_EQ(shadeFromNormal(0, 0, 1), 4);
    EXPECT_EQ(shadeFromNormal(0, 1, 0), 1);
    for (double a = 0; a < 6.3; a += 0.1)
        for (double z : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
            // Keeps the normal at unit length for each z; at z = 1 or -1 the horizontal part
            // vanishes.
            const double r = std::sqrt(1 - z * z);
            const int s = shadeFromNormal(r * std::cos(a), r * std::sin(a), z);
            EXPECT_GE(s, 1);
            EXPECT_LE(s, 31);
        }
    EXPECT_GE(shadeFromNormal(NAN, 0, 0), 1);
}

TEST_F(GridFixture, ThreeAxisTopKeepsTheHighestSurface)
{
    build(kGridMode3Axis, 1.0);
    GridStock& g = grid();
    const txpos high[3] = {{10, 10, 50}, {30, 10, 50}, {10, 30, 50}};
    const txpos low[3] = {{10, 10, 20}, {30, 10, 20}, {10, 30, 20}};
    const double shades[3] = {6, 6, 6}, other[3] = {9, 9, 9};
    gridRasterFacet(kFacetUp, high, shades);
    // Drawn second on purpose: the later but lower facet must change neither the height nor the
    // shade, or 9 would show up below.
    gridRasterFacet(kFacetUp, low, other);
    const GridCell3& c = g.cells[12 + 12 * g.rowLength];
    EXPECT_EQ(c.height, grdHeight(g, 50));
    EXPECT_EQ(c.top, 6);
    // A facet looking down writes nothing; the jig flag marks protected jig cells.
    const txpos top[3] = {{50, 50, 90}, {70, 50, 90}, {50, 70, 90}};
    gridRasterFacet(kFacetDown, top, shades);
    EXPECT_EQ(g.cells[52 + 52 * g.rowLength].height, 0);
    g.jigFlag = 1;
    gridRasterFacet(kFacetUp, top, shades);
    EXPECT_EQ(g.cells[52 + 52 * g.rowLength].height, grdHeight(g, 90) | kGridProtectedBit);
    // The low byte is the shade 6; the 0x100 appears only with the jig flag set, as the first
    // facet left a plain 6.
    EXPECT_EQ(g.cells[52 + 52 * g.rowLength].top, 0x106);
    int32_t d[3];
    // Halves round away from zero on both sides, and the z delta is scaled by hs before rounding.
    gridDeltaToIndex(d, 2.5, -2.5, 1.0);
    EXPECT_EQ(d[0], 3);
    EXPECT_EQ(d[1], -3);
    EXPECT_EQ(d[2], grdRound(g.hs));
}

} // namespace
