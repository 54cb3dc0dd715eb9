// The 3-axis grid's sweep against volumes known exactly: slots of flat and bull-nose tools,
// a ball-end groove and dimple, ramps against a dense sampling of the tool, and the moves
// that must leave the grid alone.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/gridstock/grid_fixture.h"
#include "engine/gridstock/grid_shapes.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_measures.h"
#include "sl_angle.h"
#include "sl_bass_pool.h"
#include "tools/cut_profile.h"

namespace {

class GridCut3 : public GridFixture {
protected:
    // A 100 x 100 x 50 box at pitch p, full to the top.
    void buildFull(double pitch)
    {
        const double box[6] = {0, 0, 0, 100, 100, 50};
        ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, pitch, 64 << 20), 0);
        for (GridCell3& c : grid().cells)
            c.height = kGridMaxHeight3;
    }
    double heightAt(double x, double y)
    {
        const GridStock& g = grid();
        return (g.cells[static_cast<size_t>(grdCellY(g, y)) * g.rowLength + grdCellX(g, x)].height & kGridHeightBits) /
               g.hs;
    }
    // At pitch 0.2, a top waved between about 31 and 49 mm with jig posts to the full height
    // in pairs mirrored about the line y = 50, as is the wave.
    void buildWavedWithPosts()
    {
        buildFull(0.2);
        GridStock& g = grid();
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix) {
                GridCell3& c = g.cells[static_cast<size_t>(iy) * g.rowLength + ix];
                c.height = static_cast<uint16_t>(kGridMaxHeight3 - 2000 - 1500 * std::sin(ix * 0.05) * std::cos((iy - 250) * 0.03));
                if (ix % 37 == 0 && (iy == 205 || iy == 295))
                    c.height = kGridMaxHeight3 | kGridProtectedBit;
            }
    }
    void expectRampCut(const GridCutter& tool);
    static GridCutter cutter(double radius, double corner)
    {
        GridCutter c;
        c.radius = radius;
        c.corner = corner;
        return c;
    }
};

TEST_F(GridCut3, SlotsAndGroovesRemoveTheirExactVolumes)
{
    struct Case {
        const char* name;
        double radius, corner, depth;
        double crossSection; // of the groove, mm2
    };
    const double r = 3, k = 1;
    const Case cases[] = {
        {"flat 6 slot, depth 2", r, 0, 2, 2 * r * 2},
        {"ball 6 groove, depth r", r, r, r, kPi * r * r / 2},
        {"ball 6 groove, depth 5", r, r, 5, kPi * r * r / 2 + 2 * r * (5 - r)},
        // bull nose: the full slot less the two corner fillets
        {"bull nose 6 k1, depth 4", r, k, 4, 2 * r * 4 - 2 * (k * k - kPi * k * k / 4)},
    };
    for (double pitch : {0.2, 0.1}) {
        for (const Case& c : cases) {
            buildFull(pitch);
            const double before = gridVolume();
            // straight through the box along X, centred between two lattice rows so that the
            // rows under the tool span its width exactly
            const double y = 50 + pitch / 2;
            const GridSweepResult s = grdSweepTool3Axis(cutter(c.radius, c.corner), {-10, y, 50 - c.depth},
                                                      {110, y, 50 - c.depth}, true, 7);
            EXPECT_GT(s.lowered, 0) << c.name;
            const double removed = before - gridVolume();
            const double exact = c.crossSection * (100 + pitch); // the grid's cells span 100 + pitch
            EXPECT_NEAR(removed, exact, exact * 0.003) << c.name << " pitch " << pitch;
        }
    }
}

// A move along the axis leaves the tool's imprint at its lower end, whichever way it runs.
TEST_F(GridCut3, PlungesAndRetractsLeaveTheToolsImprintAtTheirLowerEnd)
{
    const struct {
        const char* name;
        GridCutter tool;
        txpos from, to;
        double volume; // removed below the top, 0 when not checked
    } cases[] = {
        {"ball plunge", cutter(5, 5), {50, 50, 60}, {50, 50, 45}, 2.0 / 3.0 * kPi * 125},
        {"ball retract", cutter(5, 5), {50, 50, 45}, {50, 50, 60}, 2.0 / 3.0 * kPi * 125},
        {"bull-nose plunge", cutter(5, 2), {50, 50, 60}, {50, 50, 45}, 0},
        {"bull-nose retract", cutter(5, 2), {50, 50, 45}, {50, 50, 60}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildFull(0.1);
        const double before = gridVolume();
        grdSweepTool3Axis(c.tool, c.from, c.to, true, 7);
        if (c.volume > 0)
            EXPECT_NEAR(before - gridVolume(), c.volume, c.volume * 0.01);
        for (double r : {0.0, 2.0, 3.5, 4.5})
            EXPECT_NEAR(heightAt(50 + r, 50), 45 + c.tool.heightAt(r), 1 / grid().hs) << "r " << r;
    }
}

// A ramp of the tool through the full box: every probe cell against dense samples of the
// tool along the move.
void GridCut3::expectRampCut(const GridCutter& tool)
{
    buildFull(0.5);
    const txpos a{20, 30, 49}, b{70, 60, 30};
    grdSweepTool3Axis(tool, a, b, true, 7);
    for (double x = 20; x <= 75; x += 3.5)
        for (double y = 25; y <= 65; y += 2.5) {
            double lowest = 50;
            for (int i = 0; i <= 20000; ++i) {
                const double t = i / 20000.0;
                const double dx = a.x + t * (b.x - a.x) - x, dy = a.y + t * (b.y - a.y) - y;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (d <= tool.radius)
                    lowest = std::min(lowest, a.z + t * (b.z - a.z) + tool.heightAt(d));
            }
            EXPECT_NEAR(heightAt(x, y), std::max(lowest, 0.0), 0.01) << x << "," << y;
        }
}

TEST_F(GridCut3, RampCellsAreTheLowestPointOfTheSweptTool)
{
    buildFull(0.5);
    const GridCutter tools[] = {cutter(4, 4), cutter(4, 1.5), cutter(4, 0)};
    for (const GridCutter& tool : tools)
        expectRampCut(tool);
}

// A profile of the given levels (radius, height, normal angle above and below in degrees).
struct ProfileLevel {
    double r, z, above, below;
};

std::unique_ptr<CutToolProfile> ProfileOf(const std::vector<ProfileLevel>& levels)
{
    auto p = std::make_unique<CutToolProfile>();
    for (size_t i = 0; i < levels.size(); ++i) {
        const ProfileLevel& l = levels[i];
        for (int k = 0; k < kProfileRing; ++k) {
            const double c = std::cos(kPi * k / 12), s = std::sin(kPi * k / 12);
            p->ring[i][k] = l.r * c, p->ring[i][kProfileRing + k] = l.r * s;
            p->ringNormalAbove[i][k] = c * std::cos(l.above * kPi / 180);
            p->ringNormalBelow[i][k] = c * std::cos(l.below * kPi / 180);
        }
        p->z[i] = l.z;
        p->sinAbove[i] = std::sin(l.above * kPi / 180);
        p->sinBelow[i] = std::sin(l.below * kPi / 180);
    }
    p->levelCount = p->holderStart = static_cast<int>(levels.size());
    return p;
}

TEST_F(GridCut3, ProfileCuttersKeepArcsAndSearchSurfacesThatAreNotConvex)
{
    // a ball of radius 4 in 10-degree arc steps: the steps' normals give back the sphere
    std::vector<ProfileLevel> ball{{0, 0, -90, -90}};
    for (int j = 1; j <= 9; ++j)
        ball.push_back({4 * std::sin(j * kPi / 18), 4 - 4 * std::cos(j * kPi / 18), 10.0 * j - 90, 10.0 * j - 90});
    ball.push_back({4, 20, -90, 0});
    GridCutter round;
    ASSERT_TRUE(gridCutterOfProfile(*ProfileOf(ball), &round));
    EXPECT_TRUE(round.convex);
    for (double r = 0; r <= 4; r += 0.37)
        EXPECT_NEAR(round.heightAt(r), 4 - std::sqrt(16 - r * r), 1e-12) << r;
    // a steep ring between a flat tip and a shallow cone: not convex, ramps still find the
    // lowest point of the sweep over every cell
    GridCutter stepped;
    ASSERT_TRUE(gridCutterOfProfile(*ProfileOf({{0, 0, 0, 0}, {2, 0, 0, 0}, {2.2, 3, 0, 0}, {4, 3.5, 0, 0}, {4, 20, 0, 0}}),
                                    &stepped));
    EXPECT_FALSE(stepped.convex);
    EXPECT_NEAR(stepped.heightAt(2.1), 1.5, 1e-12);
    EXPECT_NEAR(stepped.heightAt(3.1), 3.25, 1e-12);
    expectRampCut(stepped);
}

TEST_F(GridCut3, MovesThatMustLeaveTheGridAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        txpos a, b;
    };
    const Case cases[] = {
        {"wholly above", {-10, 50, 50}, {110, 50, 60}},
        {"beside the box", {-10, -20, 10}, {110, -20, 10}},
        {"non-finite end", {50, 50, 10}, {nan, 50, 10}},
        {"infinite end", {50, 50, 10}, {inf, inf, -inf}},
    };
    for (const Case& c : cases) {
        buildFull(1);
        const double before = gridVolume();
        const GridSweepResult s = grdSweepTool3Axis(cutter(3, 0), c.a, c.b, true, 7);
        EXPECT_EQ(s.lowered, 0) << c.name;
        EXPECT_EQ(gridVolume(), before) << c.name;
    }
    // huge but finite: clamped to the grid, cut through it
    buildFull(1);
    const GridSweepResult s = grdSweepTool3Axis(cutter(3, 0), {-1e300, 50, 10}, {1e300, 50, 10}, true, 7);
    EXPECT_GT(s.lowered, 0);
    EXPECT_NEAR(heightAt(50, 50), 10, 1 / grid().hs);
}

TEST_F(GridCut3, ProtectedCellsAreCountedNotCut)
{
    buildFull(1);
    GridStock& g = grid();
    g.cells[static_cast<size_t>(50) * g.rowLength + 50].height |= kGridProtectedBit;
    const GridSweepResult s = grdSweepTool3Axis(cutter(3, 0), {-10, 50, 10}, {110, 50, 10}, true, 7);
    EXPECT_EQ(s.protectedHits, 1);
    EXPECT_NEAR(heightAt(50, 50), 50, 1 / grid().hs);
    EXPECT_NEAR(heightAt(51, 50), 10, 1 / grid().hs);
}

// A move is near the stock when the tool widened by the distance and lowered by it meets a
// stock cell: a pass exactly the distance above the top is near, as is one whose widened rim
// reaches the wall (the box's side at y = 0) or one that only ends near; the tool's own shape
// under the rim does not matter.
TEST_F(GridCut3, MovesWithinTheDistanceOfTheStockAreNotClear)
{
    buildFull(1);
    struct Case {
        const char* name;
        GridCutter tool;
        txpos a, b;
        bool clear;
    };
    const Case cases[] = {
        {"the distance above the top", cutter(5, 0), {-10, 50, 52}, {110, 50, 52}, false},
        {"a little more above it", cutter(5, 0), {-10, 50, 52.1}, {110, 50, 52.1}, true},
        {"a ball the distance above", cutter(5, 5), {20, 50, 52}, {80, 50, 52}, false},
        {"the rim 1.9 from the wall", cutter(5, 0), {10, -6.9, 40}, {90, -6.9, 40}, false},
        {"the rim 2.2 from the wall", cutter(5, 0), {10, -7.2, 40}, {90, -7.2, 40}, true},
        {"ends near the wall", cutter(5, 0), {50, -40, 40}, {50, -6, 40}, false},
        {"far beside the box", cutter(5, 0), {-30, -30, 10}, {-30, 130, 10}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grdMoveIsClear(c.tool, c.a, c.b, 2.0), c.clear) << c.name;
}

TEST_F(GridCut3, TestOnlySweepsFindContactWithoutCutting)
{
    buildFull(1);
    const double before = gridVolume();
    const GridSweepResult s = grdSweepTool3Axis(cutter(3, 3), {-10, 50, 10}, {110, 50, 10}, false, 7);
    EXPECT_GT(s.lowered, 0);
    EXPECT_EQ(gridVolume(), before);
}

// The grid points lie on the box's faces: a point on an edge counts half its pitch square, a
// corner point a quarter, so the box measures 100 x 100 x 50 and not one pitch more each way.
TEST_F(GridCut3, MeasuresAreTheBoxsOwnSize)
{
    buildFull(1);
    GridMeasures m;
    ASSERT_TRUE(wrkGridVolume3(&m));
    EXPECT_NEAR(m.volume, 100 * 100 * 50, 1e-6);
    EXPECT_NEAR(m.extent.x, 100, 1e-9);
    EXPECT_NEAR(m.extent.y, 100, 1e-9);
    EXPECT_NEAR(m.extent.z, 50, 1e-9);
    EXPECT_NEAR(m.centre.x, 50, 1e-9);
    EXPECT_NEAR(m.centre.z, 25, 1e-9);
    // a lone point in the last column and row counts, as the quarter of its square in the box
    GridStock& g = grid();
    for (GridCell3& c : g.cells)
        c.height = 0;
    g.cells[static_cast<size_t>(g.cellCount) - 1].height = kGridMaxHeight3;
    ASSERT_TRUE(wrkGridVolume3(&m));
    EXPECT_NEAR(m.volume, 50 / 4.0, 1e-9);
    EXPECT_NEAR(m.extent.x, 0.5, 1e-9);
    EXPECT_NEAR(m.centre.x, 99.75, 1e-9); // the middle of that quarter
    EXPECT_NEAR(m.centre.y, 99.75, 1e-9);
    // after a slot across the whole box: the loss is the slot's volume within the box, and
    // the cut's own count of what it removed says the same
    buildFull(0.5);
    ASSERT_TRUE(wrkGridVolume3(&m));
    const double before = m.volume;
    const GridSweepResult s = grdSweepTool3Axis(cutter(3, 0), {-10, 50.25, 40}, {110, 50.25, 40}, true, 7);
    ASSERT_TRUE(wrkGridVolume3(&m));
    EXPECT_NEAR(before - m.volume, 6 * 10 * 100, 6000 * 0.001); // heights in whole units
    EXPECT_NEAR(grdSweptVolume(grid(), s), before - m.volume, 1e-6);
    EXPECT_FALSE(wrkGridVolume5(&m));
}

// A depth of 50.5 at pitch 1 puts the box's far face half a pitch before the last row (51):
// a slot along that face removes the material of the box only, and the cut's count agrees.
TEST_F(GridCut3, SlotOnTheFarFaceBetweenRowsRemovesTheBoxsMaterialOnly)
{
    const double box[6] = {0, 0, 0, 100, 50.5, 50};
    ASSERT_EQ(grdBuildGrid(kGridMode3Axis, box, 1, 64 << 20), 0);
    ASSERT_EQ(grid().ny, 51);
    for (GridCell3& c : grid().cells)
        c.height = kGridMaxHeight3;
    GridMeasures m;
    ASSERT_TRUE(wrkGridVolume3(&m));
    const double before = m.volume;
    EXPECT_NEAR(before, 100 * 50.5 * 50, 1e-6);
    const GridSweepResult s = grdSweepTool3Axis(cutter(3, 0), {-10, 50.5, 48}, {110, 50.5, 48}, true, 7);
    ASSERT_TRUE(wrkGridVolume3(&m));
    EXPECT_NEAR(before - m.volume, 100 * 3 * 2, 600 * 0.001); // Y 47.5 .. 50.5, 2 deep
    EXPECT_NEAR(grdSweptVolume(grid(), s), before - m.volume, 1e-6);
}

// A wide sweep runs in bands of rows on the pool: cells, counts and the nearest protected
// contact (ties between rows on both sides of the move included) are those of one thread.
TEST_F(GridCut3, SweepsSplitOverThePoolMatchOneThread)
{
    buildWavedWithPosts();
    GridStock& g = grid();
    const std::vector<GridCell3> start = g.cells;
    GridCutter holder = cutter(20, 0), ball = cutter(12, 12);
    const struct {
        const GridCutter& tool;
        txpos a, b;
        bool write;
    } cases[] = {
        {holder, {10, 50, 44}, {90, 50, 44}, false},
        {ball, {5, 50, 40}, {95, 50, 46}, true},
        {ball, {20, 20, 41}, {80, 85, 43}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        GridSweepResult results[2];
        std::vector<GridCell3> cells[2];
        for (int run = 0; run < 2; ++run) {
            slBassThreadPoolInit(run == 0 ? 1 : 4);
            g.cells = start;
            results[run] = grdSweepTool3Axis(c.tool, c.a, c.b, c.write, 7, 5.0);
            cells[run] = g.cells;
        }
        const GridSweepResult &one = results[0], &split = results[1];
        EXPECT_GT(one.lowered, 0);
        EXPECT_GT(one.protectedHits, 0);
        EXPECT_EQ(split.lowered, one.lowered);
        EXPECT_EQ(split.shankHits, one.shankHits);
        EXPECT_EQ(split.protectedHits, one.protectedHits);
        EXPECT_EQ(split.removedUnits, one.removedUnits);
        EXPECT_EQ(split.nearest, one.nearest);
        EXPECT_EQ(split.deepest, one.deepest);
        EXPECT_EQ(split.engaged, one.engaged);
        EXPECT_EQ(split.contactX, one.contactX);
        EXPECT_EQ(split.contactY, one.contactY);
        EXPECT_EQ(std::memcmp(cells[0].data(), cells[1].data(), cells[0].size() * sizeof(GridCell3)), 0);
    }
    slBassThreadPoolTerm();
}

// The probe stops solving free stock at its first cell but still solves every protected cell:
// whether it met free stock and every figure of the protected contact are the full sweep's,
// on one thread and in bands on the pool, and the grid is left alone.
TEST_F(GridCut3, AProbeFindsWhatTheFullSweepFindsOfEachKindOfStock)
{
    buildWavedWithPosts();
    GridStock& g = grid();
    const std::vector<GridCell3> start = g.cells;
    const GridCutter holder = cutter(20, 0), narrow = cutter(2, 0);
    const struct {
        const char* name;
        const GridCutter& tool;
        txpos a, b;
    } cases[] = {
        {"holder through the crests and the posts", holder, {10, 50, 44}, {90, 50, 44}},
        {"narrow disc through the crests only", narrow, {10, 50, 44}, {90, 50, 44}},
        {"narrow disc onto a post only", narrow, {37 * 0.2, 41, 50}, {37 * 0.2, 41, 49.5}},
        {"holder above everything", holder, {10, 50, 52}, {90, 50, 52}},
        {"holder below the lowest troughs, diagonal", holder, {5, 5, 20}, {95, 90, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slBassThreadPoolInit(1);
        const GridSweepResult full = grdSweepTool3Axis(c.tool, c.a, c.b, false, 0);
        for (int32_t workers : {1, 4}) {
            SCOPED_TRACE(workers);
            slBassThreadPoolInit(workers);
            const GridSweepResult probe = grdProbeTool3Axis(c.tool, c.a, c.b);
            EXPECT_EQ(probe.lowered > 0, full.lowered > 0);
            EXPECT_LE(probe.lowered, full.lowered);
            EXPECT_EQ(probe.protectedHits, full.protectedHits);
            EXPECT_EQ(probe.nearest, full.nearest);
            EXPECT_EQ(probe.deepest, full.deepest);
            EXPECT_EQ(probe.contactX, full.contactX);
            EXPECT_EQ(probe.contactY, full.contactY);
        }
        EXPECT_EQ(std::memcmp(g.cells.data(), start.data(), start.size() * sizeof(GridCell3)), 0);
    }
    slBassThreadPoolTerm();
}

} // namespace
