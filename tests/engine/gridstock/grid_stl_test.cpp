// The 3-axis grid's STL export: the faces of lone cells and steps, and a cut stock whose
// surface is closed and encloses exactly the grid's volume, in memory and through the file.
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/gridstock/grid_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_measures.h"
#include "gridstock/grid_stl.h"
#include "integration/stl_mesh_check.h"
#include "support/scratch_folder.h"

namespace {

using Point = std::tuple<double, double, double>;

// The emitted triangles: count, signed volume, directed edges without their reverse or used
// twice, and the lowest and highest z of the walls facing +X.
struct Collected {
    int64_t triangles = 0;
    double volume = 0;
    std::map<std::pair<Point, Point>, int> edges;
    double plusXLow = 1e300, plusXHigh = -1e300;
    double maxY = -1e300;

    int64_t badEdges() const
    {
        int64_t bad = 0;
        for (const auto& [edge, uses] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            bad += uses != 1 || reverse == edges.end() || reverse->second != 1;
        }
        return bad;
    }
};

void collect(void* context, const double n[3], const double c[9])
{
    auto* out = static_cast<Collected*>(context);
    ++out->triangles;
    const double *a = c, *b = c + 3, *d = c + 6;
    out->volume += (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                    a[2] * (b[0] * d[1] - b[1] * d[0])) / 6;
    for (int k = 0; k < 3; ++k) {
        const double* p = c + 3 * k;
        const double* q = c + 3 * ((k + 1) % 3);
        ++out->edges[{{p[0], p[1], p[2]}, {q[0], q[1], q[2]}}];
        out->maxY = std::max(out->maxY, p[1]);
    }
    if (n[0] > 0.5)
        for (int k = 0; k < 3; ++k) {
            out->plusXLow = std::min(out->plusXLow, c[3 * k + 2]);
            out->plusXHigh = std::max(out->plusXHigh, c[3 * k + 2]);
        }
}

class GridStl : public GridFixture {
protected:
    void buildEmpty(double pitch = 1)
    {
        const double box[6] = {0, 0, 0, 20, 20, 16.383};
        ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, pitch, 16 << 20), 0);
    }
    void setHeight(int32_t j, int32_t i, uint16_t h) { grid().cells[static_cast<size_t>(i) * grid().rowLength + j].height = h; }
    Collected emit()
    {
        Collected c;
        grdEmitStl(collect, &c);
        return c;
    }
};

TEST_F(GridStl, LoneCellAndStep)
{
    buildEmpty();
    setHeight(5, 5, 1000);
    Collected lone = emit();
    EXPECT_EQ(lone.triangles, 12);
    EXPECT_EQ(lone.badEdges(), 0);
    EXPECT_NEAR(lone.volume, 1000 / grid().hs, 1e-9);
    // a cell on the box's corner is the quarter of its square that lies in the box
    buildEmpty();
    setHeight(0, 0, 1000);
    Collected corner = emit();
    EXPECT_EQ(corner.badEdges(), 0);
    EXPECT_NEAR(corner.volume, 1000 / grid().hs / 4, 1e-9);

    // heights 10 and 4 side by side along X: the high cell's wall towards the low one spans 4..10
    buildEmpty();
    setHeight(5, 5, 4000);
    setHeight(4, 5, 10000);
    Collected step = emit();
    EXPECT_EQ(step.badEdges(), 0);
    // +X walls: the low cell's full wall from 0 to 4 and the high cell's from 4 to 10
    EXPECT_NEAR(step.plusXLow, 0, 1e-12);
    EXPECT_NEAR(step.plusXHigh, 10, 1e-9);
    // the low cell has no wall towards the high one. Tops and bottoms 8; the high cell's -X
    // and +X (4..10) walls 2 each, its +Y and -Y walls 3 each (a vertex at 4 where the low
    // cell's walls meet them); the low cell's +X, +Y, -Y walls 2 each
    EXPECT_EQ(step.triangles, 8 + 2 + 2 + 3 + 3 + 6);
}

TEST_F(GridStl, CutStockIsClosedAndHoldsTheGridVolume)
{
    const double box[6] = {0, 0, -10, 50, 50, 0};
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 0.5, 16 << 20), 0);
    for (GridCell3& c : grid().cells)
        c.height = kGridMaxHeight3;
    GridCutter ball;
    ball.radius = ball.corner = 3;
    grdSweepTool3Axis(ball, {-5, 10, -4}, {60, 40, -1}, true, 7);
    GridCutter flat;
    flat.radius = 4;
    grdSweepTool3Axis(flat, {25, -5, -6}, {25, 60, -6}, true, 7);
    GridMeasures m;
    ASSERT_TRUE(wrkGridVolume3(&m));
    const Collected c = emit();
    EXPECT_EQ(c.badEdges(), 0);
    // the mesh sits in model coordinates: the box bottom at z = -10 shifts nothing in volume
    EXPECT_NEAR(c.volume, m.volume, m.volume * 1e-9);

    const TempFolder scratch("tx-grid-stl-");
    const std::wstring path = scratch.folder() + L"/cut.stl";
    ASSERT_EQ(grdExportStl(path.c_str()), 0);
    const StlMeshReport report = stlMeshCheck(path);
    EXPECT_EQ(report.triangles, c.triangles);
    EXPECT_EQ(report.openEdges, 0);
    EXPECT_EQ(report.overusedEdges, 0);
    EXPECT_NEAR(report.volume, m.volume, m.volume * 1e-3 * 0.1); // single-precision corners
}

// The 5-axis grid's cells hold stacks of runs: each run gets its bottom, its top and the
// walls its neighbours leave open; runs that touch are one run.
class GridStl5 : public GridStl {
protected:
    void buildEmpty5()
    {
        build(kGridMode5Axis, 10.0);
        for (int32_t i = 0; i <= grid().ny; ++i)
            for (int32_t j = 0; j <= grid().nx; ++j)
                setStack(j, i, {});
    }
    void setStack(int32_t j, int32_t i, std::vector<std::pair<uint16_t, uint16_t>> runs)
    {
        std::vector<CellSpan> spans;
        uint16_t side = 1;
        for (const auto& [bottom, top] : runs) // distinct sides: the store keeps touching spans apart
            spans.push_back({top, bottom, 0, 0, side++, 0});
        ASSERT_EQ(zmapStoreCellSpans(grdHeadRecord(grid(), j, i), static_cast<int32_t>(spans.size()), spans.data()), 0);
    }
};

TEST_F(GridStl5, SeparatedRunsTouchingRunsAndAPartialNeighbour)
{
    buildEmpty5();
    setStack(4, 4, {{0, 1000}, {3000, 4000}});
    const Collected two = emit();
    EXPECT_EQ(two.triangles, 24) << "two bottoms, two tops, walls for both runs";
    EXPECT_EQ(two.badEdges(), 0);
    EXPECT_NEAR(two.volume, 2000 * grid().cellVolume, 1e-6);

    // a neighbour along X whose run bridges the gap: both cells' walls towards each other
    // only where the other has no material, split where the other's runs end
    setStack(5, 4, {{500, 3500}});
    const Collected bridged = emit();
    EXPECT_EQ(bridged.badEdges(), 0);
    EXPECT_NEAR(bridged.volume, 5000 * grid().cellVolume, 1e-6);

    buildEmpty5();
    setStack(4, 4, {{0, 1000}, {1000, 2000}});
    const Collected touching = emit();
    EXPECT_EQ(touching.triangles, 12) << "one run";
    EXPECT_NEAR(touching.volume, 2000 * grid().cellVolume, 1e-6);
}

// Rows lie at the X pitch, so a box whose depth is no whole number of pitches has its far Y
// face between two rows: on the last row's near half (the row holds none of the box), or
// part of the way into its far half. The mesh ends at that face in both grids.
TEST_F(GridStl5, ABoxOfNoWholeNumberOfRowsEndsAtItsFarFace)
{
    const struct Case {
        int32_t mode;
        double depth;
    } cases[] = {
        {kGridMode3Axis, 50.5}, // the face half a pitch before the last row
        {kGridMode3Axis, 50.7}, // a fifth of a pitch into the last row's share
        {kGridMode3Axis, 50.3}, // four fifths
        {kGridMode5Axis, 50.5},
        {kGridMode5Axis, 50.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", depth " << c.depth);
        const double box[6] = {0, 0, 0, 20, c.depth, 10};
        ASSERT_EQ(grdBuildGrid(c.mode, box, 1, 64 << 20), 0);
        for (int32_t i = 0; i <= grid().ny; ++i)
            for (int32_t j = 0; j <= grid().nx; ++j)
                if (c.mode == kGridMode3Axis)
                    setHeight(j, i, kGridMaxHeight3);
                else
                    setStack(j, i, {{0, kGridMaxHeight5}});
        GridMeasures m;
        ASSERT_TRUE(c.mode == kGridMode3Axis ? wrkGridVolume3(&m) : wrkGridVolume5(&m));
        const Collected mesh = emit();
        EXPECT_EQ(mesh.badEdges(), 0);
        EXPECT_NEAR(mesh.maxY, c.depth, 1e-9);
        EXPECT_NEAR(mesh.volume, 20 * c.depth * 10, 1e-6);
        EXPECT_NEAR(mesh.volume, m.volume, 1e-6);
        grdFreeModel();
    }
}

TEST_F(GridStl, NoModelWritesNothing)
{
    const TempFolder scratch("tx-grid-stl-");
    const std::wstring path = scratch.folder() + L"/none.stl";
    EXPECT_EQ(grdExportStl(path.c_str()), -1);
}

} // namespace
