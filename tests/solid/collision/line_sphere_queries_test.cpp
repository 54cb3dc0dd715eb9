// Rays against boxes and the tile stock's root chain, segments and spheres against triangle
// sets: hand-computed entries, distances and normals, cross-checks against every triangle
// of seeded random soups, and refused arguments.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "collision/tri_tests.h"
#include "sl_collision_query.h"
#include "solid/collision/query_test_util.h"
#include "solid/collision/stock_runs.h"
#include "solid/tilestock/subtract_test_util.h"

namespace {

// Fed in as a coordinate, a radius and a matrix entry that must be refused. NaN makes every
// ordered comparison false, so a check written as "radius < 0" lets it pass; the queries have to
// reject it on purpose.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A ray, whether it enters, and where.
struct RayCase {
    txpos start, dir;
    long expected;
    // In multiples of dir, not a length; t and hit are compared only when expected is nonzero.
    double t;
    txpos hit;
};

TEST(RayQuery, EntersTheBoxWhereTheSlabsSay)
{
    const txpos lo{0, 0, 0}, hi{1, 1, 1};
    // The entry is the largest of the per-axis entry values. From x = -2 along (2, 0, 0) the face
    // x = 0 is reached at (0 + 2) / 2 = 1. On the diagonal ray the x and y slabs are both entered
    // at t = 1, so the hit is on the edge. Where a direction component is zero, that axis has no
    // entry value, and the start itself must lie within the slab.
    const RayCase cases[] = {
        {{0.5, 0.5, 0.5}, {1, 0, 0}, 1, 0, {0.5, 0.5, 0.5}},    // starts inside
        {{-2, 0.5, 0.5}, {1, 0, 0}, 1, 2, {0, 0.5, 0.5}},
        {{-2, 0.5, 0.5}, {2, 0, 0}, 1, 1, {0, 0.5, 0.5}},       // t in units of the direction
        {{-1, -1, 0.5}, {1, 1, 0}, 1, 1, {0, 0, 0.5}},          // through the edge
        {{-2, 2, 0.5}, {1, 0, 0}, 0, 0, {}},                    // parallel, outside the y slab
        {{-2, 0.5, 0.5}, {-1, 0, 0}, 0, 0, {}},                 // points away
        {{0.5, 0.5, 3}, {0, 0, 0}, 0, 0, {}},                   // no direction, outside
    };
    for (const RayCase& k : cases) {
        double t = -1;
        // Values that no case expects, so an answer the query failed to write cannot pass for a
        // hit.
        txpos hit{9, 9, 9};
        EXPECT_EQ(slColLineXMinMax(&lo, &hi, &k.start, &k.dir, &t, &hit), k.expected) << k.start.x << "," << k.start.y;
        if (k.expected) {
            EXPECT_NEAR(t, k.t, 1e-12);
            EXPECT_POS_NEAR(hit, k.hit.x, k.hit.y, k.hit.z, 1e-12);
        }
    }
    double t;
    txpos hit, start{0, 0, 0}, nanDir{kNaN, 0, 0};
    // Each of these calls has one unusable argument and must give the error code, which differs
    // from the 0 of a plain miss. The zero vector start doubles as the direction where the
    // direction is not what is being tested.
    EXPECT_EQ(slColLineXMinMax(nullptr, &hi, &start, &start, &t, &hit), kAabbErrMissingArgument);
    EXPECT_EQ(slColLineXMinMax(&lo, &hi, &start, &nanDir, &t, &hit), kAabbErrMissingArgument);
    EXPECT_EQ(slColLineXMinMax(&lo, &hi, &start, &start, nullptr, &hit), kAabbErrMissingArgument);
}

TEST(RayQuery, ModelsAnswerWithTheirRootBoxAndNeedATree)
{
    MeshPtr mesh = TreeMesh(slBoxFacets(2, 2, 2));
    SetPtr set = TreeSet(slBoxFacets(2, 2, 2));
    // Comes straight from slBoxFacets with no tree built, so the refusal below is about the
    // missing tree and not about the geometry, which equals that of the other two models.
    SetPtr bare(slBoxFacets(2, 2, 2));
    // The box spans 0 to 2 on each axis, so the ray from z = 5 enters at z = 2, with t = 3.
    const txpos start{1, 1, 5}, down{0, 0, -1};
    double t = 0;
    txpos hit{};
    EXPECT_EQ(slColLineXFacetMinMax(mesh.get(), &start, &down, &t, &hit), 1);
    EXPECT_NEAR(t, 3, 1e-12);
    EXPECT_EQ(slColLineXFacetsMinMax(set.get(), &start, &down, &t, &hit), 1);
    EXPECT_POS_NEAR(hit, 1, 1, 2, 1e-12);
    EXPECT_EQ(slColLineXFacetsMinMax(bare.get(), &start, &down, &t, &hit), kAabbErrMissingArgument);
    EXPECT_EQ(slColLineXFacetMinMax(nullptr, &start, &down, &t, &hit), kAabbErrMissingArgument);
}

// Material from 0 to 2 and from 4 to 8: the root chain holds two boxes, and a ray that
// passes over the lower one enters the upper one.
TEST(RayQuery, TileStockRayTestsEveryBoxOfTheRootChain)
{
    BassPtr stock = MakeBlockStock(20, 20, 10, 1, 8);
    FillRuns(stock.get(), {{0, 2}, {4, 8}});
    double t = -1;
    txpos hit{};
    // The same ray is answered with a hit at t = 5 once the tree exists. This call must therefore
    // stay ahead of slBuildAABBTreeModelBass, or it no longer tests the refusal.
    EXPECT_EQ(slColLineXBassMinMax(stock.get(), {-5, 10, 6}, {1, 0, 0}, &t, &hit), kAabbErrMissingArgument);
    ASSERT_EQ(slBuildAABBTreeModelBass(stock.get()), 0);
    // t again counts multiples of the direction: from z = 20 along (0, 0, -2) the top at 8 is
    // reached after (20 - 8) / 2 = 6. The ray in the gap starts outside both boxes, and only the
    // lower one lies ahead of it.
    const RayCase cases[] = {
        {{-5, 10, 6}, {1, 0, 0}, 1, 5, {0, 10, 6}},     // meets only the upper box
        {{-5, 10, 1}, {1, 0, 0}, 1, 5, {0, 10, 1}},     // the lower one
        {{-5, 10, 3}, {1, 0, 0}, 0, 0, {}},             // through the gap
        {{10, 10, 20}, {0, 0, -2}, 1, 6, {10, 10, 8}},  // from above: the upper box first
        {{10, 10, 3}, {0, 0, -1}, 1, 1, {10, 10, 2}},   // from the gap down
    };
    for (const RayCase& k : cases) {
        t = -1;
        EXPECT_EQ(slColLineXBassMinMax(stock.get(), k.start, k.dir, &t, &hit), k.expected) << k.start.z;
        if (k.expected) {
            // Board heights are whole Z steps of the stock, not exact decimals.
            EXPECT_NEAR(t, k.t, 1e-5) << k.start.z;
            EXPECT_POS_NEAR(hit, k.hit.x, k.hit.y, k.hit.z, 1e-5);
        }
    }
    EXPECT_EQ(slColLineXBassMinMax(nullptr, {0, 0, 0}, {1, 0, 0}, &t, &hit), kAabbErrMissingArgument);
    EXPECT_EQ(slColLineXBassMinMax(stock.get(), {0, 0, 0}, {1, 0, 0}, &t, nullptr), kAabbErrMissingArgument);
    EXPECT_EQ(slColLineXBassMinMax(stock.get(), {kNaN, 0, 0}, {1, 0, 0}, &t, &hit), kAabbErrMissingArgument);
}

// Two unit squares facing +z at heights 1 and 2, the upper one's stored normals reversed
// when `reversed`.
SetPtr TwoFloors(bool reversed)
{
    // Two triangles for each of the two squares; t runs on across both heights and fills indices 0
    // to 3.
    SetPtr set(slCreateFacets(4));
    const txpos up{0, 0, 1}, stored = reversed ? txpos{0, 0, -1} : up;
    long t = 0;
    for (const double z : {1.0, 2.0}) {
        // The exact comparison holds because z is taken from the literal 2.0. Only the stored
        // normals change: the vertex order is the same on both floors, so a reversed upper floor
        // has a winding that disagrees with its normals.
        const txpos n = z == 2 ? stored : up;
        slInputFposFacets(set.get(), t++, {0, 0, z}, {1, 0, z}, {1, 1, z}, n, n, n, 0, 1);
        slInputFposFacets(set.get(), t++, {0, 0, z}, {1, 1, z}, {0, 1, z}, n, n, n, 0, 1);
    }
    // Built last, when all four triangles are in place, because the tree has to enclose their
    // final positions.
    EXPECT_EQ(slBuildAABBTreeModelFacets(set.get()), 0);
    return set;
}

TEST(SegmentQuery, ReportsTheNearerCrossingInWorldUnits)
{
    SetPtr floors = TwoFloors(false);
    const tagSLm4x4s turned = TurnZ(90, 10, 0, 0);
    struct Case {
        txpos p0, p1;
        const tagSLm4x4s* place;
        long expected;
        double t;
    };
    // t is the distance from p0, not a fraction of the segment: from z = 5 to the upper floor at 2
    // it is 3, though the segment is 10 long. The point (0.25, 0.75) lies off the squares' shared
    // diagonal, so one triangle per floor is crossed. Under the turned placement (9.25, 0.25) is
    // that same point of the set, since 10 - 0.75 = 9.25.
    const Case cases[] = {
        {{0.25, 0.75, 5}, {0.25, 0.75, -5}, nullptr, 1, 3},
        {{0.25, 0.75, -5}, {0.25, 0.75, 5}, nullptr, 1, 6},
        {{0.25, 0.75, 5}, {0.25, 0.75, 2.5}, nullptr, 0, 0},   // stops short
        {{0.25, 0.75, 1.5}, {0.25, 0.75, 0}, nullptr, 1, 0.5},  // between the floors
        {{2, 2, 5}, {2, 2, -5}, nullptr, 0, 0},                 // beside them
        // The set turned by 90 degrees about Z and shifted: (x, y) lands at (10 - y, x).
        {{9.25, 0.25, 5}, {9.25, 0.25, -5}, &turned, 1, 3},
        {{0.25, 0.75, 5}, {0.25, 0.75, -5}, &turned, 0, 0},
    };
    for (const Case& k : cases) {
        double t = -1;
        EXPECT_EQ(slCollisionSegXFacets(floors.get(), &k.p0, &k.p1, k.place, &t), k.expected) << k.p0.x << " " << k.p0.z;
        if (k.expected) {
            EXPECT_NEAR(t, k.t, 1e-9);
        }
    }
}

TEST(SegmentQuery, HitPointAndNormalAgreeWithTheStoredNormal)
{
    const tagSLm4x4s turned = TurnZ(90, 10, 0, 0);
    struct Case {
        bool reversed;
        const tagSLm4x4s* place;
        txpos p0, hit, normal;
    };
    // The normal follows the stored one and is not turned to face p0. The upper floor with
    // reversed normals answers -z to a segment coming from above, and the segment rising from -5
    // still gets +z from the lower floor.
    const Case cases[] = {
        {false, nullptr, {0.25, 0.75, 5}, {0.25, 0.75, 2}, {0, 0, 1}},
        {true, nullptr, {0.25, 0.75, 5}, {0.25, 0.75, 2}, {0, 0, -1}},
        {false, nullptr, {0.25, 0.75, -5}, {0.25, 0.75, 1}, {0, 0, 1}},
        {false, &turned, {9.25, 0.25, 5}, {9.25, 0.25, 2}, {0, 0, 1}},
    };
    for (const Case& k : cases) {
        SetPtr floors = TwoFloors(k.reversed);
        // Mirrored in z = 0, so the segment passes through both floors whichever side it starts
        // from.
        const txpos p1{k.p0.x, k.p0.y, -k.p0.z};
        txpos hit{}, normal{};
        ASSERT_EQ(slCollisionSegXFacetsEx(floors.get(), &k.p0, &p1, k.place, &hit, &normal), 1);
        EXPECT_POS_NEAR(hit, k.hit.x, k.hit.y, k.hit.z, 1e-9);
        EXPECT_POS_NEAR(normal, k.normal.x, k.normal.y, k.normal.z, 1e-9);
        // Both outputs are optional; the hit is still reported without them.
        EXPECT_EQ(slCollisionSegXFacetsEx(floors.get(), &k.p0, &p1, k.place, nullptr, nullptr), 1);
    }
}

TEST(SegmentQuery, UnusableSegmentsAndSetsAreRefused)
{
    SetPtr floors = TwoFloors(false);
    SetPtr bare(slBoxFacets(1, 1, 1));
    // The segment from a to b would cross both floors, so each refusal below comes from the one
    // bad argument in its call.
    const txpos a{0.5, 0.5, 5}, b{0.5, 0.5, -5}, nan{kNaN, 0.5, 0};
    const tagSLm4x4s nanPlace = Shift(kNaN, 0, 0);
    double t = -7;
    EXPECT_EQ(slCollisionSegXFacets(floors.get(), &a, &a, nullptr, &t), -1);  // zero length
    EXPECT_EQ(slCollisionSegXFacets(floors.get(), &a, &nan, nullptr, &t), -1);
    EXPECT_EQ(slCollisionSegXFacets(floors.get(), &a, &b, &nanPlace, &t), -1);
    EXPECT_EQ(slCollisionSegXFacets(floors.get(), nullptr, &b, nullptr, &t), -1);
    EXPECT_EQ(slCollisionSegXFacets(bare.get(), &a, &b, nullptr, &t), -1);
    EXPECT_EQ(slCollisionSegXFacetsEx(nullptr, &a, &b, nullptr, nullptr, nullptr), -1);
    // The refused calls that were given t have left it as it was.
    EXPECT_EQ(t, -7);
}

// A degenerate triangle that the segment crosses has no normal: its error is the result.
TEST(SegmentQuery, DegenerateHitTriangleGivesTheNormalError)
{
    SetPtr set(slCreateFacets(2));
    const txpos n{0, 0, 1};
    // The three corners lie on one line along X, so the cross product of the edges is zero and
    // yields no direction. The segment crosses that line at (0.5, 0, 0); the second triangle is
    // far from it.
    slInputFposFacets(set.get(), 0, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, n, n, n, 0, 1);
    slInputFposFacets(set.get(), 1, {5, 5, 0}, {6, 5, 0}, {5, 6, 0}, n, n, n, 0, 1);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set.get()), 0);
    const txpos a{0.5, -1, 0}, b{0.5, 1, 0};
    txpos normal{};
    const long r = slCollisionSegXFacetsEx(set.get(), &a, &b, nullptr, nullptr, &normal);
    // Either outcome passes: 0 if the flat triangle does not count as crossed, or the error if it
    // does and its normal fails. A result of 1 with a meaningless normal does not.
    EXPECT_TRUE(r == 0 || r == kSlErrGeneral) << r;
}

TEST(SegmentQuery, AgreesWithEveryTriangleOfRandomSoups)
{
    int hits = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const std::vector<txpos> soup = RandomSoup(seed, 20, 4);
        SetPtr set = TreeSet(SetOf(soup));
        // Seeds 501 to 530 do not overlap the soups' 1 to 30, so the segment's ends are drawn
        // separately from the triangles.
        const std::vector<txpos> ends = RandomSoup(500 + seed, 1, 4);
        const txpos p0 = ends[0], p1{4 - ends[1].x, 4 - ends[1].y, 4 - ends[1].z};
        const txpos d{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
        const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // ColSegXTri gets a unit direction and a length, so its t is a distance and can be
        // compared directly with the one from slCollisionSegXFacets.
        const txpos unit{d.x / length, d.y / length, d.z / length};
        // Stays at DBL_MAX when no triangle is crossed, which is how the expected result 0 is
        // recognised below.
        double nearest = DBL_MAX;
        for (size_t i = 0; i < soup.size(); i += 3) {
            double t = 0;
            if (ColSegXTri(p0, unit, length, soup[i], soup[i + 1], soup[i + 2], &t, nullptr, nullptr) && t < nearest)
                nearest = t;
        }
        double t = -1;
        const long r = slCollisionSegXFacets(set.get(), &p0, &p1, nullptr, &t);
        EXPECT_EQ(r, nearest < DBL_MAX ? 1 : 0) << "seed " << seed;
        if (r == 1) {
            EXPECT_NEAR(t, nearest, 1e-9) << "seed " << seed;
            ++hits;
        }
    }
    // Without this the test would also pass if every segment missed; at least 6 of the 30 must
    // hit.
    EXPECT_GT(hits, 5);
}

TEST(SphereQuery, ReachesTheNearestTriangleWithinItsRadius)
{
    SetPtr cube = TreeSet(slBoxFacets(1, 1, 1));
    const tagSLm4x4s shifted = Shift(10, 0, 0);
    struct Case {
        txpos centre;
        double radius;
        const tagSLm4x4s* place;
        long expected;
        double distance;
    };
    // The set is a surface, not a solid: a sphere at the cube's centre with radius 0.2 is 0.5 from
    // the faces and misses. Touching counts as reaching, so distance 1 with radius 1 is a hit.
    // From (2, 2) the nearest edge stands at (1, 1), sqrt(2) = 1.414 away and within 1.5.
    const Case cases[] = {
        {{0.5, 0.5, 2}, 1, nullptr, 1, 1},        // touches the top exactly
        {{0.5, 0.5, 2}, 0.99, nullptr, 0, 0},
        {{2, 2, 0.5}, 1.5, nullptr, 1, std::sqrt(2.0)},  // nearest is the vertical edge
        {{0.5, 0.5, 0.5}, 0.2, nullptr, 0, 0},    // inside, short of every face
        {{0.5, 0.5, 0.7}, 0.4, nullptr, 1, 0.3},
        {{0.5, 0.5, 1}, 0, nullptr, 1, 0},        // zero radius on the top face
        {{10.5, 0.5, 2}, 1, &shifted, 1, 1},
        {{0.5, 0.5, 2}, 1, &shifted, 0, 0},
    };
    for (const Case& k : cases) {
        double distance = -1;
        EXPECT_EQ(slCollisionSphereXFacets(cube.get(), &k.centre, k.radius, k.place, &distance), k.expected)
            << k.centre.x << "," << k.centre.z << " r " << k.radius;
        if (k.expected) {
            EXPECT_NEAR(distance, k.distance, 1e-9);
        }
    }
    SetPtr bare(slBoxFacets(1, 1, 1));
    const txpos c{0.5, 0.5, 2}, nan{kNaN, 0, 0};
    EXPECT_EQ(slCollisionSphereXFacets(cube.get(), &c, -1, nullptr, nullptr), -1);
    EXPECT_EQ(slCollisionSphereXFacets(cube.get(), &c, kNaN, nullptr, nullptr), -1);
    EXPECT_EQ(slCollisionSphereXFacets(cube.get(), &nan, 1, nullptr, nullptr), -1);
    EXPECT_EQ(slCollisionSphereXFacets(cube.get(), nullptr, 1, nullptr, nullptr), -1);
    EXPECT_EQ(slCollisionSphereXFacets(bare.get(), &c, 1, nullptr, nullptr), -1);
}

TEST(SphereQuery, TreeWalkFindsWhatEveryTriangleSays)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        const std::vector<txpos> soup = RandomSoup(seed, 25, 4);
        SetPtr set = TreeSet(SetOf(soup));
        // Converted from the set itself, so the plain walk over the polygons and the tree walk see
        // the same triangles.
        MeshPtr mesh(slConvFacetsToFacet(set.get()));
        const txpos centre = RandomSoup(900 + seed, 1, 4)[0];
        // Runs from 0.1 to 0.55 as seed % 10 goes from 0 to 9.
        const double radius = 0.1 + 0.05 * (seed % 10);
        const SLg3sphere sphere{centre.x, centre.y, centre.z, static_cast<float>(radius)};
        long any = 0;
        for (const tagfacetlist* p = mesh->polygons; p; p = p->next)
            any |= slColSphereXFacetList(&sphere, p);
        // The radius is narrowed to float just as in the sphere above; otherwise a triangle right
        // at the radius could be judged differently by the two sides.
        EXPECT_EQ(slCollisionSphereXFacets(set.get(), &centre, static_cast<float>(radius), nullptr, nullptr), any)
            << "seed " << seed;
    }
}

// The closest point of one triangle by region: vertices, edges and the face.
TEST(SphereQuery, PolygonTestUsesTheClosestPointOfEachRegion)
{
    MeshPtr mesh(slCreateFacet());
    const txpos v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, n{0, 0, 1};
    slAddFacet(mesh.get(), v, &n, 3, 0, 0);
    struct Case {
        txpos centre;
        float r;
        long expected;
    };
    // Each pair brackets the distance to the closest point, or meets it exactly and then falls
    // short. From (1, 1) the closest point of edge 1-2 is (0.5, 0.5), at 0.7071, between 0.70 and
    // 0.71. The face case has its foot at (0.2, 0.2), inside because 0.2 + 0.2 < 1.
    const Case cases[] = {
        {{-1, -1, 0}, 1.415f, 1}, {{-1, -1, 0}, 1.414f, 0},    // vertex 0 at sqrt(2)
        {{0.5, -1, 0}, 1, 1},     {{0.5, -1, 0}, 0.99f, 0},    // edge 0-1
        {{1, 1, 0}, 0.71f, 1},    {{1, 1, 0}, 0.70f, 0},       // edge 1-2 at sqrt(0.5)
        {{0, 2, 0}, 1, 1},        {{0, 2, 0}, 0.99f, 0},       // vertex 2
        {{0.2, 0.2, 0.5}, 0.5f, 1}, {{0.2, 0.2, 0.5}, 0.49f, 0},  // the face
    };
    for (const Case& k : cases) {
        const SLg3sphere s{k.centre.x, k.centre.y, k.centre.z, k.r};
        EXPECT_EQ(slColSphereXFacetList(&s, mesh->polygons), k.expected) << k.centre.x << "," << k.centre.y << " " << k.r;
    }
    const SLg3sphere s{0, 0, 0, 1};
    // A null argument counts as no contact here, unlike slCollisionSphereXFacets, which answers
    // -1. The sphere is centred on vertex 0, so with both arguments present it would touch.
    EXPECT_EQ(slColSphereXFacetList(nullptr, mesh->polygons), 0);
    EXPECT_EQ(slColSphereXFacetList(&s, nullptr), 0);
}

} // namespace
