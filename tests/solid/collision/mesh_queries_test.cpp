// Queries between two placed meshes: contact within a margin against hand-computed gaps and
// against all pairs of triangles, moving root boxes, the distance search and its bound,
// the debug counters, and refused arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "collision/aabb_collider.h"
#include "collision/tri_tests.h"
#include "sl_collision_query.h"
#include "solid/collision/query_test_util.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class MeshQueryTest : public testing::Test {
protected:
    MeshPtr cube1 = TreeMesh(slBoxFacets(1, 1, 1));
    MeshPtr cube2 = TreeMesh(slBoxFacets(1, 1, 1));
    SetPtr set1 = TreeSet(slBoxFacets(1, 1, 1));
    SetPtr set2 = TreeSet(slBoxFacets(1, 1, 1));
    const tagSLm4x4s origin = Shift(0, 0, 0);
};

TEST_F(MeshQueryTest, CubesMeetAsTheirGapAndMarginSay)
{
    struct Case {
        tagSLm4x4s place1, place2;
        double margin;
        long expected;
    };
    const Case cases[] = {
        {Shift(0, 0, 0), Shift(0.5, 0, 0), 0, kAabbContact},
        {Shift(0, 0, 0), Shift(1.005, 0, 0), 0.01, kAabbContact},
        {Shift(0, 0, 0), Shift(1.005, 0, 0), 0, 0},
        {Shift(0, 0, 0), Shift(1.005, 0, 0), 0.001, kAabbContact},  // raised to 0.01
        {Shift(0, 0, 0), Shift(1.02, 0, 0), 0, 0},
        {Shift(0, 0, 0), Shift(1.02, 0, 0), 0.05, kAabbContact},
        {Shift(0, 0, 0), Shift(0, 0, -1.03), 0.05, kAabbContact},
        {Shift(0, 0, 0), Shift(0, 0, -1.06), 0.05, 0},
        // Both turned by 90 degrees about Z: the second lies at -x of the first.
        {TurnZ(90, 5, 5, 0), TurnZ(90, 5, 6.005, 0), 0.01, kAabbContact},
        {TurnZ(90, 5, 5, 0), TurnZ(90, 5, 6.005, 0), 0, 0},
        // Turned by 45 degrees, the second's vertical edge at (-0.7071, 0.7071) faces x = 1.
        {Shift(0, 0, 0), TurnZ(45, 1.7271, -0.2071, 0), 0, 0},
        {Shift(0, 0, 0), TurnZ(45, 1.7121, -0.2071, 0), 0.01, kAabbContact},
        {Shift(0, 0, 0), TurnZ(45, 1.7121, -0.2071, 0), 0, 0},
    };
    for (const Case& k : cases) {
        const long meshes = slCollisionFacetXFacet(cube1.get(), cube2.get(), &k.place1, &k.place2, k.margin);
        const long sets = slCollisionFacetsXFacets(set1.get(), set2.get(), &k.place1, &k.place2, k.margin);
        EXPECT_EQ(meshes, k.expected) << k.place2.m[12] << "," << k.place2.m[13] << " margin " << k.margin;
        EXPECT_EQ(sets, k.expected) << k.place2.m[12] << "," << k.place2.m[13] << " margin " << k.margin;
    }
}

TEST_F(MeshQueryTest, MissingModelsTreesAndUnusableNumbersAreRefused)
{
    MeshPtr bare(slConvFacetsToFacet(set1.get()));
    SetPtr bareSet(slBoxFacets(1, 1, 1));
    tagSLm4x4s nanPlace = Shift(kNaN, 0, 0);
    const tagSLm4x4s* o = &origin;
    EXPECT_EQ(slCollisionFacetXFacet(nullptr, cube2.get(), o, o, 0), kAabbErrMissingArgument);
    EXPECT_EQ(slCollisionFacetXFacet(cube1.get(), bare.get(), o, o, 0), kAabbErrMissingArgument);
    EXPECT_EQ(slCollisionFacetXFacet(cube1.get(), cube2.get(), nullptr, o, 0), kAabbErrMissingArgument);
    EXPECT_EQ(slCollisionFacetXFacet(cube1.get(), cube2.get(), o, &nanPlace, 0), kAabbErrMissingArgument);
    EXPECT_EQ(slCollisionFacetXFacet(cube1.get(), cube2.get(), o, o, kNaN), kAabbErrMissingArgument);
    EXPECT_EQ(slCollisionFacetsXFacets(set1.get(), bareSet.get(), o, o, 0), kAabbErrMissingArgument);
    EXPECT_EQ(slCollisionFacetsXFacets(set1.get(), set2.get(), o, nullptr, 0), kAabbErrMissingArgument);
    double entry = 7, exit = 7;
    const txpos still{0, 0, 0}, nanMove{kNaN, 0, 0};
    EXPECT_EQ(slColMovingAABBXAABB(cube1.get(), cube2.get(), o, o, &still, &still, nullptr, &exit, 0),
              kAabbErrMissingArgument);
    EXPECT_EQ(slColMovingAABBXAABB(cube1.get(), cube2.get(), o, o, &still, &nanMove, &entry, &exit, 0),
              kAabbErrMissingArgument);
    EXPECT_EQ(slColMovingAABBXAABBs(set1.get(), bareSet.get(), o, o, &still, &still, &entry, &exit, 0),
              kAabbErrMissingArgument);
    EXPECT_EQ(entry, 7);
    EXPECT_EQ(exit, 7);
}

// Degenerate triangles (a point, a line) in both models: a status or an answer, no crash.
TEST_F(MeshQueryTest, DegenerateTrianglesGiveAnAnswer)
{
    const std::vector<txpos> flat = {{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5},
                                     {0, 0, 0},       {1, 1, 1},       {2, 2, 2},
                                     {0, 0, 0.5},     {1, 0, 0.5},     {0, 1, 0.5}};
    SetPtr odd = TreeSet(SetOf(flat));
    const long r = slCollisionFacetsXFacets(set1.get(), odd.get(), &origin, &origin, 0);
    EXPECT_TRUE(r == kAabbContact || r == 0 || r < 0) << r;
}

// The traversal must find contact exactly when some pair of triangles meets: the same
// triangle test run over all pairs, on seeded random soups at many relative placements.
TEST_F(MeshQueryTest, AgreesWithAllPairsOfTriangles)
{
    int contacts = 0, clear = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const std::vector<txpos> a = RandomSoup(seed, 12, 2), b = RandomSoup(1000 + seed, 12, 2);
        SetPtr setA = TreeSet(SetOf(a)), setB = TreeSet(SetOf(b));
        MeshPtr meshA = TreeMesh(SetOf(a)), meshB = TreeMesh(SetOf(b));
        for (const double margin : {0.0, 0.05}) {
            const tagSLm4x4s place = TurnZ(seed * 37.0, 0.6 + 0.05 * (seed % 9), 0.3 * (seed % 3), 0);
            tagaabbtreecollider scratch{};
            bool anyPair = false;
            for (size_t i = 0; i < a.size() && !anyPair; i += 3)
                for (size_t j = 0; j < b.size() && !anyPair; j += 3) {
                    const txpos u0 = Carry(b[j], place), u1 = Carry(b[j + 1], place), u2 = Carry(b[j + 2], place);
                    anyPair = TriTriIntersectMargin(&a[i + 1], &a[i + 2], &u0, &u1, &u2, margin == 0 ? 0 : 0.05,
                                                    &scratch, &a[i]) > 0;
                }
            const long expected = anyPair ? kAabbContact : 0;
            EXPECT_EQ(slCollisionFacetsXFacets(setA.get(), setB.get(), &origin, &place, margin), expected)
                << "seed " << seed << " margin " << margin;
            EXPECT_EQ(slCollisionFacetXFacet(meshA.get(), meshB.get(), &origin, &place, margin), expected)
                << "seed " << seed << " margin " << margin;
            (anyPair ? contacts : clear) += 1;
        }
    }
    EXPECT_GT(contacts, 10);
    EXPECT_GT(clear, 10);
}

TEST_F(MeshQueryTest, MovingRootBoxesGiveTheFractionsOfTheirOverlap)
{
    struct Case {
        double startX, startY;
        txpos move1, move2;
        long expected;
        double entry, exit;
    };
    const Case cases[] = {
        {0.5, 0, {2, 1, 0}, {2, 1, 0}, kAabbContact, 0, 1},  // together, overlapping at rest
        {3, 0, {2, 1, 0}, {2, 1, 0}, 0, 0, 0},               // together, apart at rest
        {3, 0, {0, 0, 0}, {-6, 0, 0}, kAabbContact, 1.0 / 3, 2.0 / 3},  // straight through
        {3, 0, {3, 0, 0}, {-3, 0, 0}, kAabbContact, 1.0 / 3, 2.0 / 3},  // the same, both moving
        {3, 2, {0, 0, 0}, {-6, 0, 0}, 0, 0, 0},              // passes beside it
        {3, 0, {0, 0, 0}, {-1, 0, 0}, 0, 0, 0},              // stops short
    };
    // Moves are world displacements, also when mesh 1 is turned: turned by 90 degrees about
    // Z it spans x -1..0, so the second cube, from x 3..4, meets it from 1/2 to 5/6.
    const tagSLm4x4s turned = TurnZ(90), start = Shift(3, 0, 0);
    const txpos still{0, 0, 0}, left{-6, 0, 0};
    double entry = -1, exit = -1;
    EXPECT_EQ(slColMovingAABBXAABB(cube1.get(), cube2.get(), &turned, &start, &still, &left, &entry, &exit, 0),
              kAabbContact);
    EXPECT_NEAR(entry, 0.5, 1e-9);
    EXPECT_NEAR(exit, 5.0 / 6, 1e-9);
    for (const Case& k : cases) {
        const tagSLm4x4s place2 = Shift(k.startX, k.startY, 0);
        double entry = -1, exit = -1, entrySets = -1, exitSets = -1;
        EXPECT_EQ(slColMovingAABBXAABB(cube1.get(), cube2.get(), &origin, &place2, &k.move1, &k.move2, &entry,
                                       &exit, 0),
                  k.expected)
            << k.startX << "," << k.startY << " move " << k.move2.x;
        EXPECT_EQ(slColMovingAABBXAABBs(set1.get(), set2.get(), &origin, &place2, &k.move1, &k.move2, &entrySets,
                                        &exitSets, 0),
                  k.expected);
        if (k.expected) {
            EXPECT_NEAR(entry, k.entry, 1e-9);
            EXPECT_NEAR(exit, k.exit, 1e-9);
            EXPECT_NEAR(entrySets, k.entry, 1e-9);
        }
    }
}

TEST_F(MeshQueryTest, DistanceSearchStepsToTheLastFreePlacement)
{
    struct Case {
        txpos start, direction;
        double step;
        long expected;  // sign of the result
        double outX;
    };
    const Case cases[] = {
        // Overlapping at 0.55: free at gap 1.55 > 1 (coarse), back in 0.1 steps until the
        // gap 0.05 meets the fine margin; the last free placement is 1.15.
        {{0.55, 0, 0}, {1, 0, 0}, 0.01, 1, 0.6},
        {{0.55, 0, 0}, {2, 0, 0}, 0, 1, 0.6},  // the direction's length does not count
        // Apart by 2.05: comes 19 steps towards the first cube.
        {{3.05, 0, 0}, {1, 0, 0}, 0.1, 1, -1.9},
        // Steps of 0.25: coarse 2.5 takes it from 0.55 to 5.55 (gap 4.55), then back to
        // 1.30 (gap 0.30) before 1.05 meets the margin.
        {{0.55, 0, 0}, {1, 0, 0}, 0.25, 1, 0.75},
    };
    for (const Case& k : cases) {
        const tagSLm4x4s place2 = Shift(k.start.x, k.start.y, k.start.z);
        txpos d = k.direction, out{9, 9, 9};
        const long r = slColDistFacetXFacet(cube1.get(), cube2.get(), &origin, &place2, &d, k.step, &out);
        EXPECT_GT(r, 0) << k.start.x << " step " << k.step;
        EXPECT_NEAR(out.x, k.outX, 1e-9) << k.start.x << " step " << k.step;
        EXPECT_EQ(out.y, 0);
    }
}

TEST_F(MeshQueryTest, DistanceSearchGivesUpWhereTheMeshesNeverMeet)
{
    const tagSLm4x4s beside = Shift(0, 3, 0);
    txpos d{1, 0, 0}, out{};
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(slColDistFacetXFacet(cube1.get(), cube2.get(), &origin, &beside, &d, 0.1, &out),
              kColErrSearchUnbounded);
    EXPECT_LT(out.x, -3);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));

    struct Bad {
        txpos direction;
        const SLfacet* mesh1;
    };
    const Bad bad[] = {{{0, 0, 0}, cube1.get()}, {{kNaN, 0, 0}, cube1.get()}, {{1, 0, 0}, nullptr}};
    for (const Bad& k : bad) {
        txpos dir = k.direction, o{9, 9, 9};
        EXPECT_EQ(slColDistFacetXFacet(k.mesh1, cube2.get(), &origin, &beside, &dir, 0.1, &o),
                  kAabbErrMissingArgument);
    }
    txpos o{9, 9, 9};
    EXPECT_EQ(slColDistFacetXFacet(cube1.get(), cube2.get(), &origin, &beside, nullptr, 0.1, &o),
              kAabbErrMissingArgument);
    EXPECT_EQ(slColDistFacetXFacet(cube1.get(), cube2.get(), &origin, &beside, &d, 0.1, nullptr),
              kAabbErrMissingArgument);
    // A NaN step works as the smallest step.
    const tagSLm4x4s apart = Shift(3.05, 0, 0);
    EXPECT_GT(slColDistFacetXFacet(cube1.get(), cube2.get(), &origin, &apart, &d, kNaN, &o), 0);
    EXPECT_NEAR(o.x, -1.9, 1e-9);
}

TEST_F(MeshQueryTest, DebugCountersAddUpAcrossCalls)
{
    const tagSLm4x4s touching = Shift(0.5, 0.25, 0.25);
    tagdbgcolcounter once{}, twice{};
    for (int k = 0; k < 6; ++k)
        once.pairs[k] = twice.pairs[k] = -7;
    EXPECT_EQ(slCollisionFacetsXFacets_DbgCounter(set1.get(), set2.get(), &origin, &touching, 0, &once),
              kAabbContact);
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(slCollisionFacetXFacet_DbgCounter(cube1.get(), cube2.get(), &origin, &touching, 0, &twice),
                  kAabbContact);
    EXPECT_EQ(once.contacts, 1);
    EXPECT_GT(once.boxTests, 0);
    EXPECT_GT(once.triangleTests, 0);
    EXPECT_EQ(twice.contacts, 2);
    EXPECT_EQ(twice.boxTests, 2 * once.boxTests);
    EXPECT_NE(once.pairs[0], -7);  // the one contact pair
    EXPECT_EQ(once.pairs[2], -7);
    EXPECT_EQ(slCollisionFacetXFacet_DbgCounter(cube1.get(), cube2.get(), &origin, &touching, 0, nullptr),
              kAabbContact);
    const tagSLm4x4s apart = Shift(1.005, 0, 0);
    EXPECT_EQ(slCollisionFacetXFacet_DbgCounter(cube1.get(), cube2.get(), &origin, &apart, 0.01, &twice),
              kAabbContact);
    EXPECT_EQ(twice.contacts, 3);
}

} // namespace
