// Tile stock against placed meshes: the retraction out of the material in tenths of the
// tile size, and the touch distance of a probe along a direction, which leaves the stock's
// placement exactly as it was; the first material along a ray.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_collision.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_matrix.h"
#include "sl_collision_query.h"
#include "solid/collision/query_test_util.h"
#include "solid/tilestock/subtract_test_util.h"

namespace {

// A 20 x 20 block of tiles of size 1, material from 0 to 8.
class BassTouch : public ::testing::Test {
protected:
    void SetUp() override
    {
        stock_ = MakeBlockStock(20, 20, 10, 1, 8);
        ASSERT_EQ(slBuildAABBTreeModelBass(stock_.get()), 0);
    }
    // A 4 x 4 x 4 cube with its lower corner at (x, y, z).
    static SetPtr Cube(double x, double y, double z)
    {
        SetPtr cube = TreeSet(slBoxFacets(4, 4, 4));
        const txpos lo = cube->boxMin;
        Translate(cube.get(), x - lo.x, y - lo.y, z - lo.z);
        EXPECT_EQ(slBuildAABBTreeModelFacets(cube.get()), 0);
        return cube;
    }
    txpos placedOrigin() const { return slMultiM4x4(stock_->BodyOriginInWorld, &stock_->MatPlacement); }
    BassPtr stock_;
};

TEST_F(BassTouch, AProbeComesDownOntoTheTopAndTheStockStaysWhereItWas)
{
    const SetPtr probe = Cube(8, 8, 0);
    const tagSLm4x4s identity = Shift(0, 0, 0);
    const txpos down{0, 0, -1};
    const txpos origin = placedOrigin();
    SLbassPlacementState before{};
    ASSERT_EQ(slGetBassPlacementState(stock_.get(), &before), 0);
    struct Case {
        const char* what;
        txpos anchor;
        txpos shift;
        long result;
        double distance;
    };
    const tagSLm4x4s turned = TurnZ(90);
    const Case cases[] = {
        {"12.5 above the top", origin, {0, 0, 20.5}, 1, 12.5},
        {"the same again", origin, {0, 0, 20.5}, 1, 12.5},
        {"the stock raised by 10", {origin.x, origin.y, origin.z + 10}, {0, 0, 20.5}, 1, 2.5},
        {"beside the stock", origin, {30, 0, 20.5}, 0, -7},
    };
    for (const Case& c : cases) {
        double d = -7;
        EXPECT_EQ(slTouchBassXFacets(stock_.get(), probe.get(), c.anchor, nullptr, c.shift, &identity, down, &d),
                  c.result)
            << c.what;
        EXPECT_NEAR(d, c.distance, 1e-5) << c.what;
    }
    // Turned a quarter about Z about its corner, the block lies at negative X: missed.
    double d = -7;
    EXPECT_EQ(slTouchBassXFacets(stock_.get(), probe.get(), origin, &turned, {0, 0, 20.5}, &identity, down, &d), 0);
    SLbassPlacementState after{};
    ASSERT_EQ(slGetBassPlacementState(stock_.get(), &after), 0);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the stock's placement is untouched";

    EXPECT_EQ(slTouchBassXFacets(nullptr, probe.get(), origin, nullptr, {}, &identity, down, &d), -1);
    EXPECT_EQ(slTouchBassXFacets(stock_.get(), nullptr, origin, nullptr, {}, &identity, down, &d), -1);
    EXPECT_EQ(slTouchBassXFacets(stock_.get(), probe.get(), origin, nullptr, {}, &identity, {0, 0, 0}, &d), -1);
}

TEST_F(BassTouch, AMeshSunkIntoTheMaterialRetractsInWholeTenthsOfATile)
{
    const txpos down{0, 0, -1};
    txpos out{1, 1, 1};
    // 2.5 tiles deep: the bottom at 5.5 under the top at 8.
    const SetPtr sunk = Cube(8, 8, 5.5);
    const tagSLm4x4s identity = Shift(0, 0, 0);
    ASSERT_EQ(slColDistBassXFacets(stock_.get(), sunk.get(), nullptr, &identity, &down, &out), 0);
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_GT(out.z, 2.5);
    EXPECT_LE(out.z, 3.5);
    EXPECT_NEAR(out.z * 10, std::round(out.z * 10), 1e-9) << out.z;
    // Lifted by the answer the mesh is clear; a tenth less and it is not.
    const tagSLm4x4s lifted = Shift(0, 0, out.z), less = Shift(0, 0, out.z - 0.1 - 0.5);
    EXPECT_EQ(slColBassXFacets(stock_.get(), sunk.get(), &lifted, 0.0), 0);
    EXPECT_GT(slColBassXFacets(stock_.get(), sunk.get(), &less, 0.0), 0);

    // The stock placed 10 higher by mA: the same mesh must rise 10 more.
    const tagSLm4x4s raised = Shift(0, 0, 10);
    txpos outRaised{};
    ASSERT_EQ(slColDistBassXFacets(stock_.get(), sunk.get(), &raised, &identity, &down, &outRaised), 0);
    EXPECT_NEAR(outRaised.z, out.z + 10, 1e-9);

    // Clear already: no move. Refusals leave a zero answer.
    const SetPtr clear = Cube(8, 8, 12);
    EXPECT_EQ(slColDistBassXFacets(stock_.get(), clear.get(), nullptr, &identity, &down, &out), 0);
    EXPECT_EQ(out.z, 0.0);
    const txpos none{1e-11, 0, 0};
    EXPECT_EQ(slColDistBassXFacets(stock_.get(), sunk.get(), nullptr, &identity, &none, &out), -601);
    EXPECT_EQ(slColDistBassXFacets(stock_.get(), sunk.get(), nullptr, &identity, nullptr, &out), -601);
    EXPECT_EQ(slColDistBassXFacets(nullptr, sunk.get(), nullptr, &identity, &down, &out), -502);
    EXPECT_EQ(slColDistBassXFacets(stock_.get(), nullptr, nullptr, &identity, &down, &out), -503);
}

// A polygon mesh is asked as its triangle set: the same answers for contact, the margin and
// clearance, the counting form adds what it tested, and the retraction is the set's.
TEST_F(BassTouch, APolygonMeshMeetsTheStockAsItsTriangleSet)
{
    const SetPtr cube = Cube(8, 8, 0);
    const MeshPtr mesh = TreeMesh(Cube(8, 8, 0).release());
    ASSERT_TRUE(mesh);
    struct Case {
        const char* what;
        double lift, margin;
        bool meets;
    };
    const Case cases[] = {
        {"sunk 2.5 into the top", 5.5, 0.0, true},
        {"0.008 above the top, exact", 8.008, 0.0, false},
        {"0.008 above the top with margin 0.005 (works as 0.01)", 8.008, 0.005, true},
        {"far above", 20.0, 0.5, false},
    };
    for (const Case& c : cases) {
        const tagSLm4x4s m = Shift(0, 0, c.lift);
        const long set = slColBassXFacets(stock_.get(), cube.get(), &m, c.margin);
        EXPECT_EQ(set > 0, c.meets) << c.what;
        EXPECT_EQ(slColBassXFacet(stock_.get(), mesh.get(), &m, c.margin), set) << c.what;
        tagdbgcolcounter counter{};
        EXPECT_EQ(slColBassXFacet_DbgCounter(stock_.get(), mesh.get(), &m, c.margin, &counter), set) << c.what;
        EXPECT_EQ(counter.contacts, c.meets ? 1 : 0) << c.what;
        EXPECT_LE(counter.triangleTests, counter.boxTests) << c.what;
        if (c.meets)
            EXPECT_GT(counter.triangleTests, 0) << c.what;
    }
    const tagSLm4x4s identity = Shift(0, 0, 0);
    EXPECT_EQ(slColBassXFacet(nullptr, mesh.get(), &identity, 0), -502);
    EXPECT_EQ(slColBassXFacet(stock_.get(), nullptr, &identity, 0), -503);

    const txpos down{0, 0, -1};
    const tagSLm4x4s sunk = Shift(0, 0, 5.5);
    txpos fromSet{}, fromMesh{1, 1, 1};
    ASSERT_EQ(slColDistBassXFacets(stock_.get(), cube.get(), nullptr, &sunk, &down, &fromSet), 0);
    ASSERT_EQ(slColDistBassXFacet(stock_.get(), mesh.get(), nullptr, &sunk, &down, &fromMesh), 0);
    EXPECT_EQ(fromMesh.z, fromSet.z);
    EXPECT_GT(fromMesh.z, 2.5);
    EXPECT_EQ(slColDistBassXFacet(stock_.get(), nullptr, nullptr, &sunk, &down, &fromMesh), -503);
}

// The asynchronous job of a tool part against the stock: it removes what it touches, so a
// later job at the same place finds only the near surface, and a margin below 0.01 works
// as 0.01.
TEST_F(BassTouch, TheCollisionJobCutsWhatItTouchesAndALaterJobSeesTheRemoval)
{
    // A stock built to be cut: a 20 x 20 x 8 block.
    stock_.reset(slCreateBass());
    ASSERT_EQ(slBuildBassBox(stock_.get(), 20, 20, 8, 1, {0, 0, 0}), 0);
    ASSERT_EQ(slBuildAABBTreeModelBass(stock_.get()), 0);
    slBassSubtractInit(stock_.get());
    ASSERT_TRUE(slBassSubtractReady(stock_.get()));
    txpos lo{}, hi{};
    slMinMaxBassInWorld(&lo, &hi, stock_.get());
    ASSERT_NEAR(hi.z, 8.0, 1e-6);
    const tagSLm4x4s identity = Shift(0, 0, 0);
    const auto answer = [&](double bottom, double margin) {
        tagfacets* cube = Cube(lo.x + 8, lo.y + 8, bottom).release();
        BassCollision* job = slBassCollisionPush(stock_.get(), &cube, &identity, margin);
        EXPECT_EQ(cube, nullptr) << "the job takes the part";
        bool refit = false;
        const long r = slBassCollisionGet(job, refit);
        slBassCollisionDestroy(job);
        if (refit)
            slBuildAABBTreeModelBass(stock_.get());
        return r;
    };
    struct Case {
        const char* what;
        double bottom, margin;
        long expected;
    };
    const Case cases[] = {
        {"clear, 0.008 above the top, exact", 8.008, 0.0, kBassColClear},
        {"0.008 above the top with margin 0.005 (works as 0.01)", 8.008, 0.005, kBassColNear},
        {"sunk 1 into the top", 7.0, 0.0, kBassColCut},
        {"the same place again: it only touches the cut pocket", 7.0, 0.0, kBassColNear},
        {"just above the cut floor with a margin", 7.02, 0.05, kBassColNear},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.bottom, c.margin), c.expected) << c.what;
    bool refit = false;
    EXPECT_EQ(slBassCollisionGet(nullptr, refit), -1);
}

} // namespace

namespace {

// A pocket from x 4.25 to 12.5, y 5.5 to 11.5, down to 5 in a block of 20 x 20 tiles of
// size 1 holding material from 0 to 8.
BassPtr PocketedBlock()
{
    BassPtr stock = MakeBlockStock(20, 20, 10, 1, 8);
    slBassSubtractInit(stock.get());
    FacetsPtr pocket = BoxFacets({4.25, 5.5, 5}, {12.5, 11.5, 9});
    EXPECT_EQ(slBassSubtractSync(stock.get(), pocket.get(), nullptr), 1);
    return stock;
}

struct RayCase {
    const char* what;
    txpos start, dir;
    long result;
    double distance;
    txpos hit;
};

void ExpectRays(SLbass* stock, long mode, std::initializer_list<RayCase> cases)
{
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        double distance = -1;
        txpos hit{};
        ASSERT_EQ(slCalcThicknessBass(stock, c.start, c.dir, mode, &distance, &hit), c.result);
        if (c.result != 1)
            continue;
        EXPECT_NEAR(distance, c.distance, 1e-4);
        EXPECT_NEAR(hit.x, c.hit.x, 1e-4);
        EXPECT_NEAR(hit.y, c.hit.y, 1e-4);
        EXPECT_NEAR(hit.z, c.hit.z, 1e-4);
    }
}

const double kSlant = std::hypot(1.0, 0.2);

} // namespace

// The first material along a ray into the pocket's wall lies on the wall, wherever in its
// tile the wall runs, not at the tile's edge; the floor and the block's top stay where their
// levels are.
TEST(BassRay, TheFirstMaterialLiesOnAWallInsideItsTile)
{
    BassPtr stock = PocketedBlock();
    ExpectRays(stock.get(), kBassFirstSurface,
               {
                   {"to the wall at x 4.25", {8, 8, 6.5}, {-1, 0, 0}, 1, 3.75, {4.25, 8, 6.5}},
                   {"to the wall at x 12.5", {8, 8, 6.5}, {1, 0, 0}, 1, 4.5, {12.5, 8, 6.5}},
                   {"to the wall at y 11.5", {8, 8, 6.5}, {0, 1, 0}, 1, 3.5, {8, 11.5, 6.5}},
                   {"slanting to the wall at x 4.25", {8, 8, 6.5}, {-1, 0.2, 0}, 1, 3.75 * kSlant, {4.25, 8.75, 6.5}},
                   {"down to the floor", {8, 8, 20}, {0, 0, -1}, 1, 15, {8, 8, 5}},
                   {"down to the top beside the pocket", {15.5, 8, 20}, {0, 0, -1}, 1, 12, {15.5, 8, 8}},
               });
}

// From a point on or in a wall the ray leaves the material on the wall's far side, wherever
// in its tile that side runs; material that runs to the grid's edge ends there; a start
// outside the grid has no wall to measure.
TEST(BassRay, TheFarSideOfAWallIsWhereTheRayLeavesTheMaterial)
{
    BassPtr stock = PocketedBlock();
    ExpectRays(stock.get(), kBassLeaveMaterial,
               {
                   {"from inside the side wall to the pocket", {2, 8, 6.5}, {1, 0, 0}, 1, 2.25, {4.25, 8, 6.5}},
                   {"slanting to the pocket", {2, 8, 6.5}, {1, 0.2, 0}, 1, 2.25 * kSlant, {4.25, 8.45, 6.5}},
                   {"from the pocket's wall through to the block's side", {12.5, 8, 6.5}, {1, 0, 0}, 1, 7.5, {20, 8, 6.5}},
                   {"from the wall at y 5.5 out through y 0", {8, 5.5, 6.5}, {0, -1, 0}, 1, 5.5, {8, 0, 6.5}},
                   {"from the floor down through the bottom", {8, 8, 5}, {0, 0, -1}, 1, 5, {8, 8, 0}},
                   {"from the top beside the pocket down", {15.5, 8, 8}, {0, 0, -1}, 1, 8, {15.5, 8, 0}},
                   {"up from the bottom to the floor", {8, 8, 0}, {0, 0, 1}, 1, 5, {8, 8, 5}},
                   {"from above the stock", {8, 8, 20}, {0, 0, -1}, 0, -1, {}},
                   {"from beside the stock", {-5, 8, 6.5}, {1, 0, 0}, 0, -1, {}},
               });
}

namespace {

// A block of 20 x 20 tiles of size 1 holding material from 0 to 8, with a slot 4 wide from
// z 5 up through the top, its axis through (10, 10) at `degrees` to X.
BassPtr SlottedBlock(double degrees)
{
    BassPtr stock = MakeBlockStock(20, 20, 10, 1, 8);
    slBassSubtractInit(stock.get());
    FacetsPtr slot = BoxFacets({-12, -2, 5}, {12, 2, 9});
    const double a = degrees * M_PI / 180;
    tagSLm4x4s turn{};
    turn.m[0] = turn.m[5] = std::cos(a);
    turn.m[1] = std::sin(a);
    turn.m[4] = -std::sin(a);
    turn.m[10] = turn.m[15] = 1;
    turn.m[12] = turn.m[13] = 10;
    slMultiM4x4Facets(slot.get(), &turn);
    EXPECT_EQ(slBassSubtractSync(stock.get(), slot.get(), nullptr), 1);
    return stock;
}

} // namespace

// Along a slanted wall the cells its boards bound hold material in a corner only; a ray that
// passes such a corner goes on to the wall further in, at whatever offset it starts, so
// the distance grows evenly with the start; a wall on the tiles' edges is still found there.
TEST(BassRay, TheFirstMaterialLiesOnASlantedWallWhereverTheRayStarts)
{
    // The stock places outlines in 1024ths of a tile.
    constexpr double kResolution = 2.0 / 1024;
    struct Case {
        const char* what;
        double degrees;
        txpos dir;
        // where the ray from (10, 10 + s, 6.5) meets the wall, as a distance from the start
        double (*wall)(double s);
    };
    const Case cases[] = {
        {"45 degrees, along +X", 45, {1, 0, 0}, [](double s) { return s + 2 * std::sqrt(2.0); }},
        {"45 degrees, along -Y", 45, {0, -1, 0}, [](double s) { return s + 2 * std::sqrt(2.0); }},
        {"30 degrees, along -Y", 30, {0, -1, 0}, [](double s) { return s + 2 / std::cos(M_PI / 6); }},
        {"along X, the wall on the tiles' edge at y 8", 0, {0, -1, 0}, [](double s) { return s + 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BassPtr stock = SlottedBlock(c.degrees);
        double last = -1;
        for (int k = 0; k <= 20; ++k) {
            const double s = k * 0.05;
            SCOPED_TRACE(s);
            double distance = -1;
            txpos hit{};
            ASSERT_EQ(slCalcThicknessBass(stock.get(), {10, 10 + s, 6.5}, c.dir, kBassFirstSurface, &distance, &hit), 1);
            EXPECT_NEAR(distance, c.wall(s), kResolution);
            if (last >= 0) {
                EXPECT_GE(distance, last) << "the distance only grows as the start moves away from the wall";
            }
            last = distance;
        }
    }
}
