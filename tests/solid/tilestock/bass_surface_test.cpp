// The surface of a tile stock: one tile's local surface between two heights (caps, walls,
// corner cuts), the closed mesh of a whole stock (every edge shared by two triangles in
// opposite directions, volume equal to the stock's own measure, no bar standing off it) after
// pockets, holes and slots, and the STL files written from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include <unistd.h>

#include "plat_text.h"
#include "sl_bass_build.h"
#include "sl_bass_compare.h"
#include "sl_bass_subtract.h"
#include "sl_facet_io.h"
#include "sl_bass_surface.h"
#include "sl_box.h"
#include "sl_matrix.h"
#include "sl_stl.h"
#include "sl_vec.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_closed_surface.h"
#include "tilestock/bass_thread_pool.h"
#include "tx_math.h"

namespace {

// --- one tile's local surface ----------------------------------------------------------------

struct SurfaceTriangle {
    txpos p[3];
    txpos normal;
    int colour;
};

std::vector<SurfaceTriangle> TrianglesOf(const SLfacet* mesh)
{
    std::vector<SurfaceTriangle> out;
    for (const tagfacetlist* p = mesh->polygons; p; p = p->next) {
        EXPECT_EQ(p->count, 3);
        out.push_back({{p->vertices[0], p->vertices[1], p->vertices[2]}, slNrm8ToFPos3(p->records[0]),
                       p->records[0].spare});
    }
    return out;
}

double Area(const SurfaceTriangle& t)
{
    const txpos u{t.p[1].x - t.p[0].x, t.p[1].y - t.p[0].y, t.p[1].z - t.p[0].z};
    const txpos v{t.p[2].x - t.p[0].x, t.p[2].y - t.p[0].y, t.p[2].z - t.p[0].z};
    return 0.5 * std::sqrt(std::pow(u.y * v.z - u.z * v.y, 2) + std::pow(u.z * v.x - u.x * v.z, 2) +
                           std::pow(u.x * v.y - u.y * v.x, 2));
}

struct FacetDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
using FacetPtr = std::unique_ptr<SLfacet, FacetDeleter>;

// A 4 x 4 grid of unit tiles, 10 high, without bars; the tests fill the boards of tile (1, 1).
BassPtr EmptyGrid()
{
    BassPtr stock(slCreateBass());
    txpos corner{0, 0, 0}, max{3.5, 3.5, 10}, origin{0, 0, 0};
    double d = 1;
    EXPECT_EQ(slSpecFormBass(stock.get(), &corner, &max, &origin, &d), 0);
    return stock;
}

// One run from height 0 to 1000 at a constant position on a board; the outline between the
// bars is a wall facing `wall` (packed), below and above it lie the floor and the ceiling.
std::vector<BassBar> BarRun(int32_t position, bool xBoard, std::array<int8_t, 3> wall = {0, 0, 0})
{
    const uint8_t aux = (xBoard ? kBarXBoard : 0) | kBarSign;
    BassBar start = Bar(position, 0, aux | kBarUpperSolid), end = Bar(position, 1000, aux | kBarLowerSolid);
    if (position < kBassFullWidth) {
        std::copy(wall.begin(), wall.end(), start.U);
        std::copy(wall.begin(), wall.end(), end.L);
    }
    return {start, end};
}

// Fills the four boards around tile (1, 1): its own two, set 0 of (1, 2) and set 1 of (2, 1).
void FillTile(SLbass* stock, const std::vector<BassBar> (&boards)[4])
{
    const BassTiles& tiles = *stock->pTiles;
    Fill(*BassBoard(stock, 0, BassTileNumber(tiles, 1, 1)), boards[0]);
    Fill(*BassBoard(stock, 1, BassTileNumber(tiles, 1, 1)), boards[1]);
    Fill(*BassBoard(stock, 0, BassTileNumber(tiles, 1, 2)), boards[2]);
    Fill(*BassBoard(stock, 1, BassTileNumber(tiles, 2, 1)), boards[3]);
}

TEST(TileSurfaceTest, CapsAndWallsFollowTheBoards)
{
    struct Case {
        const char* name;
        std::vector<BassBar> boards[4]; // board 0, 1 of tile (1, 1), set 0 of (1, 2), set 1 of (2, 1)
        double capArea;                 // at each of the two levels, in tile areas
        double wallArea;                // over the run's height, in tile sides
        int walls;
        txpos wallNormal;
    };
    const std::array<int8_t, 3> towardsX{127, 0, 0}, diagonal{109, 65, 0};
    const Case cases[] = {
        {"full tile", {BarRun(1024, true), BarRun(1024, false), BarRun(1024, true), BarRun(1024, false)}, 1.0, 0, 0,
         {}},
        {"step parallel to the Y boards",
         {BarRun(410, true, towardsX), BarRun(1024, false), BarRun(410, true, towardsX), {}},
         410 / 1024.0,
         1.0,
         1,
         {1, 0, 0}},
        {"corner cut",
         {BarRun(300, true, diagonal), BarRun(500, false, diagonal), {}, {}},
         0.5 * 300 * 500 / 1024.0 / 1024,
         std::hypot(300, 500) / 1024,
         1,
         {0.857, 0.514, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock = EmptyGrid();
        FillTile(stock.get(), c.boards);
        FacetPtr mesh(slCreateFacet());
        EXPECT_EQ(slCreateSurfaceBass(stock.get(), mesh.get(), 1, 1, 0, 2000), 0);
        const double top = 1000 * stock->pTiles->dZStep;
        double bottomArea = 0, topArea = 0, wallArea = 0;
        int walls = 0;
        for (const SurfaceTriangle& t : TrianglesOf(mesh.get())) {
            for (const txpos& p : t.p) {
                EXPECT_GE(p.x, 1 - 1e-9);
                EXPECT_LE(p.x, 2 + 1e-9);
                EXPECT_GE(p.y, 1 - 1e-9);
                EXPECT_LE(p.y, 2 + 1e-9);
            }
            const bool flat = t.p[0].z == t.p[1].z && t.p[1].z == t.p[2].z;
            if (flat && t.p[0].z == 0) {
                EXPECT_LT(t.normal.z, -0.99);
                EXPECT_EQ(t.colour, 3);
                bottomArea += Area(t);
            } else if (flat && std::fabs(t.p[0].z - top) < 1e-9) {
                EXPECT_GT(t.normal.z, 0.99);
                EXPECT_EQ(t.colour, 4);
                topArea += Area(t);
            } else {
                EXPECT_GT(t.normal.x * c.wallNormal.x + t.normal.y * c.wallNormal.y, 0.99);
                wallArea += Area(t);
                ++walls;
            }
        }
        EXPECT_NEAR(bottomArea, c.capArea, 1e-9);
        EXPECT_NEAR(topArea, c.capArea, 1e-9);
        EXPECT_NEAR(wallArea, c.wallArea * top, 1e-9);
        EXPECT_EQ(walls, 2 * c.walls);

        // The heights may come in either order.
        FacetPtr swapped(slCreateFacet());
        EXPECT_EQ(slCreateSurfaceBass(stock.get(), swapped.get(), 1, 1, 2000, 0), 0);
        const auto a = TrianglesOf(mesh.get()), b = TrianglesOf(swapped.get());
        ASSERT_EQ(a.size(), b.size());
        for (size_t k = 0; k < a.size(); ++k)
            for (int v = 0; v < 3; ++v)
                EXPECT_EQ(std::memcmp(&a[k].p[v], &b[k].p[v], sizeof(txpos)), 0);
    }
}

TEST(TileSurfaceTest, HeightWindowSelectsTheRunsItCrosses)
{
    BassPtr stock = EmptyGrid();
    FillTile(stock.get(), {BarRun(1024, true), BarRun(1024, false), BarRun(1024, true), BarRun(1024, false)});
    FacetPtr above(slCreateFacet());
    EXPECT_EQ(slCreateSurfaceBass(stock.get(), above.get(), 1, 1, 1500, 2000), 0);
    EXPECT_TRUE(TrianglesOf(above.get()).empty());
    FacetPtr inside(slCreateFacet());
    EXPECT_EQ(slCreateSurfaceBass(stock.get(), inside.get(), 1, 1, 200, 2000), 0);
    // The run starts below the window: only its top is in it.
    const auto caps = TrianglesOf(inside.get());
    ASSERT_EQ(caps.size(), 2u);
    for (const SurfaceTriangle& t : caps)
        EXPECT_GT(t.normal.z, 0.99);
}

TEST(TileSurfaceTest, SingleBoardOrNoStockStopsWithAnError)
{
    BassPtr stock = EmptyGrid();
    Fill(*BassBoard(stock.get(), 0, BassTileNumber(*stock->pTiles, 1, 1)), BarRun(300, true));
    FacetPtr mesh(slCreateFacet());
    EXPECT_EQ(slCreateSurfaceBass(stock.get(), mesh.get(), 1, 1, 0, 2000), -1);
    EXPECT_TRUE(TrianglesOf(mesh.get()).empty());
    EXPECT_EQ(slCreateSurfaceBass(nullptr, mesh.get(), 1, 1, 0, 2000), -1);
    // An empty tile has nothing to sweep.
    EXPECT_EQ(slCreateSurfaceBass(stock.get(), mesh.get(), 2, 2, 0, 2000), 0);
    EXPECT_TRUE(TrianglesOf(mesh.get()).empty());
}

// --- the closed surface of a whole stock ------------------------------------------------------

constexpr double kTile = 0.4;
const txpos kPlace{5, -3, 2};

// A 20 x 16 x 10 box stock placed at kPlace, ready for cutting.
BassPtr BoxStock(double tile = kTile)
{
    BassPtr stock(slCreateBass());
    FacetsPtr box(slBoxFacets(20, 16, 10));
    EXPECT_EQ(slBuildSpecBassFacets(stock.get(), box.get(), 1, kPlace, txpos{-1.3, -1.1, 0}, tile), 0);
    slBassSubtractInit(stock.get());
    return stock;
}

// Edges that do not pair up: a directed edge used twice or one whose reverse is missing.
int UnpairedEdges(const BassClosedSurface& mesh)
{
    std::map<std::pair<uint32_t, uint32_t>, int> uses;
    for (const auto& t : mesh.triangles)
        for (int k = 0; k < 3; ++k)
            ++uses[{t[k], t[(k + 1) % 3]}];
    int bad = 0;
    for (const auto& [edge, count] : uses) {
        auto reverse = uses.find({edge.second, edge.first});
        bad += count != 1 || reverse == uses.end() || reverse->second != 1;
    }
    return bad;
}

// Sum of the signed tetrahedra from the origin: the enclosed volume of a closed mesh.
double EnclosedVolume(const BassClosedSurface& mesh)
{
    double six = 0;
    for (const auto& t : mesh.triangles) {
        const txpos& a = mesh.points[t[0]];
        const txpos& b = mesh.points[t[1]];
        const txpos& c = mesh.points[t[2]];
        six += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return six / 6;
}

class BassSurfaceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
};

// Tool volumes in the stock's body frame (its box runs from 0 to 20 x 16 x 10).
void CutPocket(SLbass* stock)
{
    FacetsPtr pocket(slBoxFacets(8, 6, 4));
    Translate(pocket.get(), 4, 5, 6.5);
    EXPECT_EQ(slBassSubtractSync(stock, pocket.get(), nullptr), 1);
}

void CutThroughHole(SLbass* stock)
{
    FacetsPtr drill = CylinderAt(2.5, 14, 14, 8, -2);
    EXPECT_EQ(slBassSubtractSync(stock, drill.get(), nullptr), 1);
}

// The volume a flat-end tool of radius r sweeps from a to b (same height): a box along the
// move closed by the tool at both ends, `height` tall.
FacetsPtr SlotVolume(double r, txpos a, txpos b, double height)
{
    const double angle = std::atan2(b.y - a.y, b.x - a.x);
    FacetsPtr slot(slBoxFacets(std::hypot(b.x - a.x, b.y - a.y), 2 * r, height));
    Translate(slot.get(), 0, -r, 0);
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = std::cos(angle);
    m.m[1] = std::sin(angle);
    m.m[4] = -std::sin(angle);
    m.m[10] = m.m[15] = 1;
    m.m[12] = a.x;
    m.m[13] = a.y;
    m.m[14] = a.z;
    slMultiM4x4Facets(slot.get(), &m);
    Absorb(slot, CylinderAt(r, height, a.x, a.y, a.z));
    Absorb(slot, CylinderAt(r, height, b.x, b.y, b.z));
    return slot;
}

void CutSlot(SLbass* stock)
{
    // A slanted slot, pushed like a machining move.
    FacetsPtr swept = SlotVolume(1.2, txpos{-2, 3, 7}, txpos{22, 12, 7}, 6);
    BassSubtractResult* result = slBassSubtractCreateResult();
    slBassSubtractPush(stock, swept.get(), nullptr, result);
    EXPECT_EQ(slBassSubtractGetResult(*result), 1);
    slBassSubtractDestroyResult(result);
}

// A ball-end plunge with its shank: the small round rim passes tile corners diagonally,
// where only two diagonal columns around a tile centre hold material.
void CutBallDimple(SLbass* stock)
{
    FacetsPtr ball = ToolAt(true, 1.2, 16.3, 3.9, 7.5);
    EXPECT_EQ(slBassSubtractSync(stock, ball.get(), nullptr), 1);
}

// A drill with a point: its cone meets the bore part way down a blind hole.
void CutPointedHole(SLbass* stock)
{
    const double r = 2, point = 1.2, x = 6.3, y = 11.7, z = 4;
    FacetsPtr drill(slConeFacets(0.02, 2 * r, point));
    Translate(drill.get(), x - 0.5 * (drill->boxMin.x + drill->boxMax.x),
              y - 0.5 * (drill->boxMin.y + drill->boxMax.y), z - drill->boxMin.z);
    Absorb(drill, CylinderAt(r, 8, x, y, z + point));
    EXPECT_EQ(slBassSubtractSync(stock, drill.get(), nullptr), 1);
}

TEST_F(BassSurfaceTest, StockSurfaceIsClosedAndHoldsTheStockVolume)
{
    struct Case {
        const char* name;
        std::vector<std::function<void(SLbass*)>> cuts;
    };
    const Case cases[] = {
        {"box", {}},
        {"pocket", {CutPocket}},
        {"through hole", {CutThroughHole}},
        {"slot", {CutSlot}},
        {"ball dimple", {CutBallDimple}},
        {"all together", {CutPocket, CutThroughHole, CutSlot, CutBallDimple}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock = BoxStock();
        for (const auto& cut : c.cuts)
            cut(stock.get());
        BassClosedSurface mesh;
        ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
        ASSERT_FALSE(mesh.triangles.empty());
        EXPECT_EQ(UnpairedEdges(mesh), 0);
        const double measured = slVolumeBass(stock.get());
        EXPECT_NEAR(EnclosedVolume(mesh), measured, 0.01 * measured);
    }
}

double SurfaceArea(const BassClosedSurface& mesh)
{
    double twice = 0;
    for (const auto& t : mesh.triangles) {
        const txpos& a = mesh.points[t[0]];
        twice += slvec::Length(slvec::Cross(slvec::Sub(mesh.points[t[1]], a), slvec::Sub(mesh.points[t[2]], a)));
    }
    return twice / 2;
}

// Merging flat faces keeps the surface where the tiles put it: closed, the same volume and
// area, every corner a corner of the tile surface; an uncut box keeps a handful of triangles.
TEST_F(BassSurfaceTest, MergedFlatFacesKeepTheTileSurface)
{
    struct Case {
        const char* name;
        std::vector<std::function<void(SLbass*)>> cuts;
        double mostTriangleShare; // merged triangles against the tile surface's
    };
    const Case cases[] = {
        {"box", {}, 0.01},
        {"pocket", {CutPocket}, 0.1},
        {"through hole", {CutThroughHole}, 0.5},
        {"ball dimple", {CutBallDimple}, 0.5},
        {"drill point", {CutPointedHole}, 0.5},
        {"all together", {CutPocket, CutThroughHole, CutSlot, CutBallDimple}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock = BoxStock();
        for (const auto& cut : c.cuts)
            cut(stock.get());
        BassClosedSurface tiles, merged;
        ASSERT_TRUE(BassBuildTileSurface(stock.get(), tiles));
        ASSERT_TRUE(BassBuildClosedSurface(stock.get(), merged));
        EXPECT_EQ(UnpairedEdges(merged), 0);
        EXPECT_LE(merged.triangles.size(), c.mostTriangleShare * tiles.triangles.size());
        EXPECT_NEAR(EnclosedVolume(merged), EnclosedVolume(tiles), 1e-9 * EnclosedVolume(tiles));
        EXPECT_NEAR(SurfaceArea(merged), SurfaceArea(tiles), 1e-9 * SurfaceArea(tiles));
        std::set<std::tuple<double, double, double>> corners;
        for (const txpos& p : tiles.points)
            corners.emplace(p.x, p.y, p.z);
        for (const txpos& p : merged.points)
            ASSERT_TRUE(corners.count({p.x, p.y, p.z})) << p.x << " " << p.y << " " << p.z;
    }
}

bool SameMesh(const BassClosedSurface& a, const BassClosedSurface& b)
{
    auto samePoint = [](const txpos& p, const txpos& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
    return a.triangles == b.triangles && a.points.size() == b.points.size() &&
           std::equal(a.points.begin(), a.points.end(), b.points.begin(), samePoint);
}

// A fine stock's surface is built in bands of rows and merged in runs of triangles on the
// pool: the same mesh on one worker as on several, and still closed, with the tile
// surface's volume and area.
TEST_F(BassSurfaceTest, FineSurfaceIsTheSameOnOneWorkerAsOnSeveral)
{
    BassPtr stock = BoxStock(0.08);
    for (auto* cut : {CutPocket, CutThroughHole, CutSlot, CutBallDimple})
        cut(stock.get());
    BassClosedSurface tiles[2], merged[2];
    const int workers[2] = {1, 4};
    for (int k = 0; k < 2; ++k) {
        slBassThreadPoolInit(workers[k]);
        ASSERT_TRUE(BassBuildTileSurface(stock.get(), tiles[k]));
        ASSERT_TRUE(BassBuildClosedSurface(stock.get(), merged[k]));
    }
    slBassThreadPoolInit(3);
    EXPECT_TRUE(SameMesh(tiles[0], tiles[1]));
    EXPECT_TRUE(SameMesh(merged[0], merged[1]));
    ASSERT_GT(tiles[0].triangles.size(), 100000u); // enough for several runs
    EXPECT_LE(merged[0].triangles.size(), 0.2 * tiles[0].triangles.size());
    EXPECT_EQ(UnpairedEdges(merged[0]), 0);
    EXPECT_NEAR(EnclosedVolume(merged[0]), EnclosedVolume(tiles[0]), 1e-9 * EnclosedVolume(tiles[0]));
    EXPECT_NEAR(SurfaceArea(merged[0]), SurfaceArea(tiles[0]), 1e-9 * SurfaceArea(tiles[0]));
}

FacetsPtr FacetsOf(const BassClosedSurface& mesh)
{
    FacetsPtr set(slCreateFacets(static_cast<long>(mesh.triangles.size())));
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        const txpos &a = mesh.points[mesh.triangles[t][0]], &b = mesh.points[mesh.triangles[t][1]],
                    &c = mesh.points[mesh.triangles[t][2]];
        const txpos n = slvec::Unit(slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a)));
        slInputFposFacets(set.get(), static_cast<long>(t), a, b, c, n, n, n, 5, 1);
    }
    return set;
}

// The comparison samples every bar's faces and walls; against the stock's own closed surface
// none of them may stand off it: not where a ball's sphere meets its shank or a hole's wall
// passes a tile corner.
TEST_F(BassSurfaceTest, StockComparedWithItsOwnSurfaceDoesNotDeviate)
{
    const struct {
        const char* name;
        std::function<void(SLbass*)> cut;
    } cases[] = {{"drill point", CutPointedHole}, {"through hole", CutThroughHole}, {"slot", CutSlot}};
    for (const auto& [name, cut] : cases) {
        SCOPED_TRACE(name);
        BassPtr stock = BoxStock(), target = BoxStock();
        cut(stock.get());
        cut(target.get());
        BassClosedSurface mesh;
        ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
        FacetsPtr design = FacetsOf(mesh);
        CBassModelComp comp;
        comp.SetParams(design.get(), target.get(), {0.1, 0.5}, {0.1, 0.5}, nullptr, nullptr);
        CBassModelCompInfo info;
        ASSERT_EQ(comp.BuildReport(stock.get(), &info), 0);
        EXPECT_EQ(info.GetCount(), 0);
        double value = 0;
        txpos from{}, to{};
        info.GetInit();
        for (int shown = 0; shown < 5 && info.GetNext(value, from, to); ++shown)
            ADD_FAILURE() << value << " at " << from.x << " " << from.y << " " << from.z;
    }
}

void BoundsOf(const BassClosedSurface& mesh, txpos& lo, txpos& hi)
{
    lo = hi = mesh.points.at(0);
    for (const txpos& p : mesh.points) {
        lo = txpos{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = txpos{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

TEST_F(BassSurfaceTest, SurfaceLiesWhereTheStockWasPlacedAndCut)
{
    BassPtr stock = BoxStock();
    CutThroughHole(stock.get());
    BassClosedSurface mesh;
    ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
    txpos lo, hi;
    BoundsOf(mesh, lo, hi);
    const double slack = 0.05;
    EXPECT_NEAR(lo.x, kPlace.x, slack);
    EXPECT_NEAR(lo.y, kPlace.y, slack);
    EXPECT_NEAR(lo.z, kPlace.z, slack);
    EXPECT_NEAR(hi.x, kPlace.x + 20, slack);
    EXPECT_NEAR(hi.y, kPlace.y + 16, slack);
    EXPECT_NEAR(hi.z, kPlace.z + 10, slack);
    // The hole's wall: no vertex within the drill's radius (less a tile) of its axis.
    const txpos axis{kPlace.x + 14, kPlace.y + 8, 0};
    double nearest = 1e9;
    for (const txpos& p : mesh.points)
        nearest = std::min(nearest, std::hypot(p.x - axis.x, p.y - axis.y));
    EXPECT_GT(nearest, 2.5 - kTile);
    EXPECT_LT(nearest, 2.5 + kTile);

    // A stock turned a quarter about Z by its posture lies across: 16 along X, 20 along Y.
    stock->dRotC = 90;
    slM4x4pRotZ(&stock->MatPosture, -kPi / 2);
    ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
    BoundsOf(mesh, lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 16, slack);
    EXPECT_NEAR(hi.y - lo.y, 20, slack);
    EXPECT_NEAR(hi.z - lo.z, 10, slack);
    EXPECT_EQ(UnpairedEdges(mesh), 0);
}

// Sweeps every tile over the whole height: each sweep ends and stays in its tile. Returns
// the area of the top caps at height `top`.
double SweepEveryTile(SLbass* stock, double top)
{
    const BassTiles& tiles = *stock->pTiles;
    double topArea = 0;
    for (int r = 0; r < tiles.nTileCntY; ++r) {
        for (int c = 0; c < tiles.nTileCntX; ++c) {
            FacetPtr mesh(slCreateFacet());
            const int result = slCreateSurfaceBass(stock, mesh.get(), c, r, 0, kBassZMax);
            EXPECT_TRUE(result == 0 || result == -1);
            for (const SurfaceTriangle& t : TrianglesOf(mesh.get())) {
                for (const txpos& p : t.p) {
                    EXPECT_GE(p.x, c * kTile - 1e-9);
                    EXPECT_LE(p.x, (c + 1) * kTile + 1e-9);
                    EXPECT_GE(p.y, r * kTile - 1e-9);
                    EXPECT_LE(p.y, (r + 1) * kTile + 1e-9);
                    EXPECT_GE(p.z, -1e-9);
                    EXPECT_LE(p.z, top + 1e-6);
                }
                if (t.normal.z > 0.99 && std::fabs(t.p[0].z - top) < 1e-6)
                    topArea += Area(t);
            }
        }
    }
    return topArea;
}

TEST_F(BassSurfaceTest, EveryTileOfAStockSweepsWithinItself)
{
    BassPtr box = BoxStock();
    // The caps of the flat top add up to the box's top face.
    EXPECT_NEAR(SweepEveryTile(box.get(), 10), 20 * 16, 20 * 16 * 0.01);
    BassPtr cut = BoxStock();
    for (auto* c : {CutPocket, CutThroughHole, CutSlot, CutBallDimple})
        c(cut.get());
    EXPECT_LT(SweepEveryTile(cut.get(), 10), 20 * 16 - 8 * 6);
}

void CutBlindHole(SLbass* stock)
{
    FacetsPtr drill = CylinderAt(2.5, 8, 14, 8, 4);
    EXPECT_EQ(slBassSubtractSync(stock, drill.get(), nullptr), 1);
}

// Every tile's local surface over the whole height, as one mesh whose points are merged where
// the tiles' triangles meet.
BassClosedSurface TileSurfacesJoined(SLbass* stock, std::vector<SurfaceTriangle>& triangles)
{
    const BassTiles& tiles = *stock->pTiles;
    triangles.clear();
    for (int r = 0; r < tiles.nTileCntY; ++r) {
        for (int c = 0; c < tiles.nTileCntX; ++c) {
            FacetPtr mesh(slCreateFacet());
            EXPECT_EQ(slCreateSurfaceBass(stock, mesh.get(), c, r, 0, kBassZMax), 0);
            for (const SurfaceTriangle& t : TrianglesOf(mesh.get()))
                triangles.push_back(t);
        }
    }
    BassClosedSurface joined;
    std::map<std::tuple<long, long, long>, uint32_t> index;
    for (const SurfaceTriangle& t : triangles) {
        std::array<uint32_t, 3> corners{};
        for (int k = 0; k < 3; ++k) {
            const auto key = std::make_tuple(std::lround(t.p[k].x * 1e6), std::lround(t.p[k].y * 1e6),
                                             std::lround(t.p[k].z * 1e6));
            auto [at, added] = index.emplace(key, static_cast<uint32_t>(joined.points.size()));
            if (added)
                joined.points.push_back(t.p[k]);
            corners[k] = at->second;
        }
        joined.triangles.push_back(corners);
    }
    return joined;
}

long AdmeshCount(const std::string& report, const std::string& label)
{
    const size_t at = report.find(label);
    if (at == std::string::npos)
        return -1;
    const size_t colon = report.find(':', at);
    return std::strtol(report.c_str() + colon + 1, nullptr, 10);
}

// The tiles' surfaces of a cut box close it: every edge met by two triangles running opposite
// ways, each triangle wound counter-clockwise about a normal that faces out, and the volume
// enclosed that of the box less its cut. admesh, where installed, finds no open edge and no
// triangle to turn.
TEST_F(BassSurfaceTest, TileSurfacesCloseTheCutStock)
{
    struct Case {
        const char* name;
        void (*cut)(SLbass*);
        double volume, tolerance;
    };
    // The pocket's corners and the box's fall inside tiles, where the outline runs straight
    // from board to board: the box's four corner tiles lose triangles of 0.015, 0.005, 0.045
    // and 0.015 (0.08 over the height of 10), the pocket's four give back 0.08 over its depth
    // of 3.5.
    const Case cases[] = {
        {"pocket", CutPocket, 20 * 16 * 10 - 8 * 6 * 3.5 - 0.08 * 10 + 0.08 * 3.5, 1e-3},
        {"through hole", CutThroughHole, 20 * 16 * 10 - kPi * 2.5 * 2.5 * 10, 2.0},
        {"blind hole", CutBlindHole, 20 * 16 * 10 - kPi * 2.5 * 2.5 * 6, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock = BoxStock();
        c.cut(stock.get());
        std::vector<SurfaceTriangle> triangles;
        const BassClosedSurface joined = TileSurfacesJoined(stock.get(), triangles);
        ASSERT_FALSE(triangles.empty());
        EXPECT_EQ(UnpairedEdges(joined), 0);
        EXPECT_NEAR(EnclosedVolume(joined), c.volume, c.tolerance);
        int inward = 0;
        for (const SurfaceTriangle& t : triangles)
            inward += slvec::Dot(slvec::Cross(slvec::Sub(t.p[1], t.p[0]), slvec::Sub(t.p[2], t.p[0])), t.normal) <= 0;
        EXPECT_EQ(inward, 0);

        if (std::system("command -v admesh > /dev/null 2>&1") != 0)
            continue;
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("tile_surface_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        FacetsPtr set = FacetsOf(joined);
        ASSERT_EQ(slOutputSTLFacets(platFromUtf8((folder / "tiles.stl").string()).c_str(), 0, set.get()), 0);
        const std::string command = "admesh --exact --normal-directions " + (folder / "tiles.stl").string() + " > " +
                                    (folder / "admesh.txt").string() + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(folder / "admesh.txt");
        const std::string report((std::istreambuf_iterator<char>(in)), {});
        for (const char* label : {"Total disconnected facets", "Facets reversed", "Backwards edges"})
            EXPECT_EQ(AdmeshCount(report, label), 0) << label << "\n" << report;
        std::filesystem::remove_all(folder);
    }
}

// The pocket's walls lie in the planes of its sides and face into the pocket; in the corner
// tiles the outline runs diagonally, so each side's straight part ends a tile short of them.
TEST_F(BassSurfaceTest, PocketWallsFaceIntoThePocket)
{
    BassPtr stock = BoxStock();
    CutPocket(stock.get());
    std::vector<SurfaceTriangle> triangles;
    TileSurfacesJoined(stock.get(), triangles);
    // The pocket of CutPocket in the tile grid's frame (the box starts at 1.3, 1.1): x 5.3 to
    // 13.3, y 6.1 to 12.1, its floor at 6.5 and open at the top at 10.
    const struct {
        const char* name;
        bool acrossX;
        double at;
        txpos facing;
        double area;
    } walls[] = {
        {"x = 5.3", true, 5.3, {1, 0, 0}, (12.0 - 6.4) * 3.5},
        {"x = 13.3", true, 13.3, {-1, 0, 0}, (12.0 - 6.4) * 3.5},
        {"y = 6.1", false, 6.1, {0, 1, 0}, (13.2 - 5.6) * 3.5},
        {"y = 12.1", false, 12.1, {0, -1, 0}, (13.2 - 5.6) * 3.5},
    };
    for (const auto& wall : walls) {
        SCOPED_TRACE(wall.name);
        double area = 0;
        for (const SurfaceTriangle& t : triangles) {
            const auto on = [&](const txpos& p) { return std::fabs((wall.acrossX ? p.x : p.y) - wall.at) < 1e-9; };
            if (!on(t.p[0]) || !on(t.p[1]) || !on(t.p[2]))
                continue;
            EXPECT_GT(slvec::Dot(t.normal, wall.facing), 0.99); // packed: 1 may read 126/127
            area += Area(t);
        }
        EXPECT_NEAR(area, wall.area, 1e-4);
    }
}

class StlFileTest : public BassSurfaceTest {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("bass_surface_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::wstring PathOf(const char* name) const { return platFromUtf8((folder_ / name).string()); }
    std::string Read(const char* name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder_;
};

TEST_F(StlFileTest, BinaryAndTextFilesHoldEveryTriangle)
{
    BassPtr stock = BoxStock();
    CutPocket(stock.get());
    // Still queued when the save starts: the file shows the stock after it.
    FacetsPtr slot = SlotVolume(1.2, txpos{-2, 3, 7}, txpos{22, 12, 7}, 6);
    slBassSubtractPush(stock.get(), slot.get(), nullptr, nullptr);
    ASSERT_EQ(slSaveBassToStl(stock.get(), PathOf("cut.stl").c_str(), 1), 0);
    BassClosedSurface mesh;
    ASSERT_TRUE(BassBuildClosedSurface(stock.get(), mesh));
    const int triangles = static_cast<int>(mesh.triangles.size());
    EXPECT_EQ(Read("cut.stl").size(), static_cast<size_t>(kSlStlHeaderBytes + kSlStlRecordBytes * triangles));
    EXPECT_EQ(slCountSTL(PathOf("cut.stl").c_str()), triangles);

    ASSERT_EQ(slSaveBassToStl(stock.get(), PathOf("cut_text.stl").c_str(), 0), 0);
    EXPECT_EQ(Read("cut_text.stl").rfind("solid", 0), 0u);
    EXPECT_EQ(slCountSTL(PathOf("cut_text.stl").c_str()), triangles);
}

TEST_F(StlFileTest, FailedSavesReportAnErrorAndKeepTheOldFile)
{
    BassPtr stock = BoxStock();
    BassPtr empty(slCreateBass());
    txpos min{0, 0, 0}, max{5, 5, 5};
    ASSERT_EQ(slFormBass(empty.get(), &min, &max), 0);
    {
        std::ofstream old(folder_ / "old.stl");
        old << "previous";
    }
    struct Case {
        SLbass* stock;
        std::wstring path;
        long expected;
    };
    const Case cases[] = {
        {nullptr, PathOf("old.stl"), kSlBassErrNoStock},
        {empty.get(), PathOf("old.stl"), kSlBassErrNoStock},
        {stock.get(), L"", kSlErrOpenRead},
        {stock.get(), PathOf("missing/folder.stl"), kSlErrOpenFile},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(slSaveBassToStl(c.stock, c.path.c_str(), 1), c.expected);
    }
    EXPECT_EQ(slSaveBassToStl(stock.get(), nullptr, 1), kSlErrOpenRead);
    EXPECT_EQ(Read("old.stl"), "previous");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

} // namespace
