/*
 * Turns lists of triangles into grid cells and checks the resulting columns, volumes and shades.
 * The 5-axis grid gets spans between facets that look down and facets that look up, so the winding
 * of the test solids matters; the 3-axis grid keeps one height per cell. The small builders at the
 * top make closed boxes as corner triples, and the volume tests compare the grid with exact
 * figures. The last two tests leave the facets aside and feed wall segments straight into the
 * functions that sort, join and merge them into spans. These still need a built grid, because
 * their tolerance comes from its height range.
 */
#include "gridstock/facet_to_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "engine/gridstock/grid_fixture.h"
#include "engine/gridstock/grid_shapes.h"

namespace {

void addQuad(std::vector<txpos>& t, txpos a, txpos b, txpos c, txpos d)
{
    // Both triangles keep the order a, b, c, d, so the corners must go round the quad in the sense
    // that gives the wanted facing.
    t.insert(t.end(), {a, b, c, a, c, d});
}

// A closed box, facets wound outwards.
std::vector<txpos> boxFacets(txpos lo, txpos hi)
{
    std::vector<txpos> t;
    // Each argument picks the low or the high corner on its axis with 0 or 1.
    const auto p = [&](int x, int y, int z) { return txpos{x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z}; };
    addQuad(t, p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)); // bottom, looking down
    addQuad(t, p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)); // top
    addQuad(t, p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)); // y min
    addQuad(t, p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)); // y max
    addQuad(t, p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)); // x min
    addQuad(t, p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)); // x max
    return t;
}

using FacetToGrid = GridFixture;

TEST_F(FacetToGrid, ClosedBoxGivesOneSpanPerCoveredCell)
{
    build(kGridMode5Axis, 1.0);
    GridStock& g = grid();
    ASSERT_EQ(wrkRasterFacets(boxFacets({10, 10, 10}, {60, 60, 40})), 0);
    // The shades are worked out from the face normals, so a swapped top and bottom would show even
    // where the heights are right.
    const int up = shadeFromNormal(0, 0, 1), down = shadeFromNormal(0, 0, -1);
    for (int32_t iy = 11; iy <= 59; iy += 4)
        for (int32_t ix = 11; ix <= 59; ix += 4) {
            const std::vector<CellSpan> s = cellStack(ix, iy);
            ASSERT_EQ(s.size(), 1u) << ix << "," << iy;
            EXPECT_EQ(s[0].bottom, grdHeight(g, 10));
            EXPECT_EQ(s[0].top, grdHeight(g, 40));
            EXPECT_EQ(s[0].topAttr & kAttrShade, up);
            EXPECT_EQ(s[0].bottomAttr & kAttrShade, down);
        }
    EXPECT_TRUE(cellStack(5, 30).empty());
    EXPECT_TRUE(cellStack(30, 70).empty());
    // No cell may be left in the touched state once the rastering has finished.
    EXPECT_EQ(g.touchedCount, 0);
}

// A solid inside the grid takes the columns from its low wall up to, not including, its high
// one: as many as it is wide, also where another solid stands against its high wall.
TEST_F(FacetToGrid, SolidsInsideTheGridAreAsWideAsTheyAre)
{
    struct Column {
        int32_t ix, iy;
        size_t spans;
        double bottom; // of the lowest span
    };
    const struct {
        const char* name;
        std::vector<std::pair<txpos, txpos>> boxes;
        double volume;
        std::vector<Column> columns;
    } cases[] = {
        {"one box", {{{10, 10, 10}, {60, 60, 40}}}, 50.0 * 50 * 30, {{10, 30, 1, 10}, {59, 30, 1, 10}, {60, 30, 0, 0}, {30, 60, 0, 0}}},
        {"two boxes side by side",
         {{{10, 10, 10}, {30, 60, 40}}, {{30, 10, 10}, {60, 60, 40}}},
         50.0 * 50 * 30,
         {{29, 30, 1, 10}, {30, 30, 1, 10}, {31, 30, 1, 10}, {60, 30, 0, 0}}},
        {"a box under a wider one",
         {{{10, 10, 10}, {30, 60, 40}}, {{5, 5, 40}, {85, 85, 50}}},
         20.0 * 50 * 30 + 80.0 * 80 * 10,
         {{29, 30, 1, 10}, {30, 30, 1, 40}, {29, 59, 1, 10}, {29, 60, 1, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(kGridMode5Axis, 1.0);
        std::vector<txpos> t;
        for (const auto& [lo, hi] : c.boxes) {
            const std::vector<txpos> b = boxFacets(lo, hi);
            t.insert(t.end(), b.begin(), b.end());
        }
        ASSERT_EQ(wrkRasterFacets(t), 0);
        // The margin is tight enough to catch one column too many: a 50 x 50 x 30 box holds 75000
        // with 75 allowed, while 51 columns each way would give 78030.
        EXPECT_NEAR(gridVolume(), c.volume, c.volume * 0.001);
        for (const Column& col : c.columns) {
            // Where the lower box meets the wider one at height 40, the column at (29, 30) has to
            // come out as one span from 10. At (30, 30), on the lower box's high wall, it starts
            // at 40.
            const std::vector<CellSpan> stack = cellStack(col.ix, col.iy);
            ASSERT_EQ(stack.size(), col.spans) << col.ix << "," << col.iy;
            if (!stack.empty())
                EXPECT_EQ(stack[0].bottom & kGridHeightBits, grdHeight(grid(), col.bottom)) << col.ix << "," << col.iy;
        }
        grdFreeModel();
    }
}

TEST_F(FacetToGrid, FaceLookingUpAloneOpensNoSpan)
{
    build(kGridMode5Axis, 1.0);
    std::vector<txpos> t;
    addQuad(t, {10, 10, 30}, {40, 10, 30}, {40, 40, 30}, {10, 40, 30});
    // A span is opened by a face looking down, and here there is none beneath the sheet.
    ASSERT_EQ(wrkRasterFacets(t), 0);
    EXPECT_TRUE(cellStack(20, 20).empty());
}

TEST_F(FacetToGrid, SphereVolumesInBothGrids)
{
    const std::vector<txpos> sphere = sphereFacets(20, 100, 100);
    // The mesh must be fine enough for its own volume to lie close to the exact sphere, or the
    // comparison would measure the facets instead of the grid.
    ASSERT_GT(sphere.size() / 3, 19000u);
    const double exact = 4.0 / 3.0 * std::acos(-1.0) * 8000;
    const double box[6] = {-20, -20, -20, 20, 20, 20};
    ASSERT_EQ(grdBuildGrid(kGridMode5Axis, box, 0.2, 64 << 20), 0);
    ASSERT_EQ(wrkRasterFacets(sphere), 0);
    RecordProperty("volume5", std::to_string(gridVolume()));
    RecordProperty("meshVolume", std::to_string(meshVolume(sphere)));
    EXPECT_NEAR(gridVolume(), exact, exact * 0.005);
    EXPECT_NEAR(gridVolume(), meshVolume(sphere), exact * 0.005);
    // The height at the centre column is the sphere's full height.
    const std::vector<CellSpan> centre = cellStack(100, 100);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_NEAR(centre[0].bottom, 0, 2);
    EXPECT_NEAR(centre[0].top, 16382, 2);

    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 0.2, 64 << 20), 0);
    ASSERT_EQ(wrkRasterFacets(sphere), 0);
    // One height per cell fills everything down to the floor of the box. That is a cylinder of
    // volume pi r^3 below the equator and a half sphere of 2/3 pi r^3 above it, together 5/3 pi
    // r^3.
    const double underTop = 5.0 / 3.0 * std::acos(-1.0) * 8000;
    RecordProperty("volume3", std::to_string(gridVolume()));
    EXPECT_NEAR(gridVolume(), underTop, underTop * 0.005);
}

TEST_F(FacetToGrid, CancelStopsTheBuildWithoutTheWallPass)
{
    build(kGridMode5Axis, 1.0);
    // The request is set before the build starts. The build answers -1 and takes the request back,
    // so the next build is not stopped by it.
    stkCancelRequest() = 1;
    EXPECT_EQ(wrkRasterFacets(boxFacets({10, 10, 10}, {60, 60, 40})), -1);
    EXPECT_EQ(grid().abort, 1);
    EXPECT_EQ(stkCancelRequest().load(), 0);
}

TEST_F(FacetToGrid, NonFiniteAndFarCornersAreSkippedOrClipped)
{
    build(kGridMode5Axis, 1.0);
    std::vector<txpos> t = boxFacets({10, 10, 10}, {60, 60, 40});
    t.insert(t.end(), {{NAN, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    t.insert(t.end(), {{-1e30, 50, 50}, {1e30, 50, 50}, {0, 1e30, 50}});
    ASSERT_EQ(wrkRasterFacets(t), 0);
    // The far facet begins at y = 50, clear of this cell, so the single span shows that the box
    // was still rastered with the odd facets in the list.
    EXPECT_EQ(cellStack(30, 30).size(), 1u);
}

// The 3-axis grid keeps the highest surface whichever way a facet faces; a facet standing all
// but upright only colours the cells of its foot.
TEST_F(FacetToGrid, ThreeAxisFacetsFaceUpAndUprightOnesOnlyColour)
{
    struct Case {
        const char* name;
        std::vector<txpos> quad; // two triangles
        int32_t height;          // of cell (30, 30)
    };
    const Case cases[] = {
        {"a sheet looking up", {{20, 20, 50}, {40, 20, 50}, {40, 40, 50}, {20, 20, 50}, {40, 40, 50}, {20, 40, 50}}, 50},
        {"a sheet looking down", {{20, 20, 50}, {40, 40, 50}, {40, 20, 50}, {20, 20, 50}, {20, 40, 50}, {40, 40, 50}}, 50},
        // leaning 0.0005 from upright over a foot 0.02 wide: no height, a colour
        {"all but upright", {{30, 20, 0}, {30, 40, 0}, {30.02, 40, 40}, {30, 20, 0}, {30.02, 40, 40}, {30.02, 20, 40}}, 0},
    };
    for (const Case& c : cases) {
        build(kGridMode3Axis, 1.0);
        ASSERT_EQ(wrkRasterFacets(c.quad), 0) << c.name;
        // The cells lie row after row, so a step in y is a whole row length.
        const GridCell3& cell = grid().cells[static_cast<size_t>(30 + 30 * grid().rowLength)];
        EXPECT_NEAR(cell.height & kGridHeightBits, grdHeight(grid(), c.height), 1) << c.name;
        // A cell that got a height carries its shade in top; one that was merely coloured carries
        // it in mark.
        EXPECT_NE(c.height == 0 ? cell.mark : cell.top, 0) << c.name << ": its shade";
    }
}

struct WallCase {
    const char* label;
    std::vector<CellSpan> spans;
    WallSegment segment;
    std::vector<std::array<int, 3>> result; // bottom, top, side
};

CellSpan span(int bottom, int top) { return {uint16_t(top), uint16_t(bottom), 2, 1, 0, 0}; }
WallSegment seg(int lo, int hi, double run = 0)
{
    WallSegment s;
    s.lower = lo;
    s.length = hi - lo;
    // The side attribute expected in the results is 5, so the high bit of this value does not
    // reach the span.
    s.attr = 0x8005;
    // The run limits how far a wall may rise over the span it stands on; 0 sets no limit.
    s.pos[1] = run;
    return s;
}

TEST_F(FacetToGrid, WallSegmentsMergeIntoSpans)
{
    build(kGridMode5Axis, 10.0); // height range 16382: T05 = 81
    ASSERT_EQ(zmapWallTolerance(), 81);
    // A wall that starts in a span splits it there and may rise over its top: 450..650 on 0..500
    // gives 0..450 and 450..650. With a run of 2 the rise ends 100 over the top, at 600, and with
    // a run of 4 nothing is added. A wall starting 100 over the top is beyond the tolerance of 81
    // and is dropped. One that ends at 340 under a span at 360 is stretched up to it, but the gap
    // of 10 beneath it stays.
    const WallCase cases[] = {
        {"wall over the top", {span(0, 500)}, seg(450, 650), {{0, 450, 0}, {450, 650, 5}}},
        {"rise limit 100", {span(0, 500)}, seg(450, 650, 2), {{0, 450, 0}, {450, 600, 5}}},
        {"on the top", {span(0, 500)}, seg(500, 700), {{0, 500, 0}, {500, 700, 5}}},
        {"on the top, limited", {span(0, 500)}, seg(500, 700, 4), {{0, 500, 0}}},
        {"in the air", {span(0, 500)}, seg(600, 800), {{0, 500, 0}}},
        {"fills a gap", {span(0, 300), span(400, 1000)}, seg(300, 400), {{0, 300, 0}, {300, 400, 5}, {400, 1000, 0}}},
        {"bridges", {span(0, 300), span(400, 1000)}, seg(250, 450), {{0, 250, 0}, {250, 450, 5}, {450, 1000, 0}}},
        {"inside", {span(0, 300), span(400, 1000)}, seg(100, 200),
         {{0, 100, 0}, {100, 200, 5}, {200, 300, 0}, {400, 1000, 0}}},
        {"under a close span", {span(0, 300), span(360, 1000)}, seg(310, 340),
         {{0, 300, 0}, {310, 360, 5}, {360, 1000, 0}}},
        {"under a far span", {span(0, 300), span(800, 1000)}, seg(310, 340), {{0, 300, 0}, {800, 1000, 0}}},
    };
    for (const WallCase& c : cases) {
        std::vector<CellSpan> spans = c.spans;
        zmapMergeWallSegments(spans, {c.segment});
        // Spans without height hold no material, so they are taken out before the counts are
        // compared.
        std::erase_if(spans, [](const CellSpan& s) { return s.top == s.bottom; });
        ASSERT_EQ(spans.size(), c.result.size()) << c.label;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].bottom, c.result[i][0]) << c.label << " " << i;
            EXPECT_EQ(spans[i].top, c.result[i][1]) << c.label << " " << i;
            EXPECT_EQ(spans[i].sideAttr, c.result[i][2]) << c.label << " " << i;
        }
    }
}

TEST_F(FacetToGrid, WallSegmentsSortJoinAndClamp)
{
    build(kGridMode5Axis, 10.0);
    std::vector<WallSegment> list;
    zmapAddWallSegment(list, seg(500, 600));
    zmapAddWallSegment(list, seg(100, 200));
    zmapAddWallSegment(list, seg(100, 200)); // equal: dropped
    // This segment ends at 16400, past the height range of 16382. It stays in the list with its
    // length set to 0 instead of being shortened, and is removed below before the joining is
    // tried.
    zmapAddWallSegment(list, seg(16300, 16400));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].lower, 100);
    EXPECT_EQ(list[2].length, 0);
    list.pop_back();
    zmapAddWallSegment(list, seg(250, 300)); // 50 above 200: within T05
    // The list is in order of the lower ends, so 100..200 and 250..300 are neighbours and become
    // 100..300. The next gap, from 300 to 500, is wider than 81 and stays.
    zmapJoinWallSegments(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].lower + list[0].length, 300);
    EXPECT_EQ(list[1].lower, 500);
}

} // namespace
