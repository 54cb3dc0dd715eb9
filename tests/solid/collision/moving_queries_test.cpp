// A mesh moving along a straight translation past a fixed mesh or revolved solid: first
// contact and its point in the mover's coordinates, counts and lists of touching triangles,
// the first move fraction, bodies wholly inside one another, and refused input.
#include <gtest/gtest.h>

#include <limits>

#include "sl_collision_query.h"
#include "sl_rvl.h"
#include "solid/collision/query_test_util.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

MeshPtr Box(double size, double x, double y, double z)
{
    SetPtr set(slBoxFacets(size, size, size));
    MeshPtr mesh(slConvFacetsToFacet(set.get()));
    slTransFacet(mesh.get(), txpos{x, y, z});
    return mesh;
}

// A small triangle in the plane x = x0 around (y, z); facing +x, or -x when `away`.
std::vector<txpos> Flag(double x0, double y, double z, bool away = false)
{
    if (away)
        return {{x0, y - 0.1, z - 0.1}, {x0, y, z + 0.1}, {x0, y + 0.1, z - 0.1}};
    return {{x0, y - 0.1, z - 0.1}, {x0, y + 0.1, z - 0.1}, {x0, y, z + 0.1}};
}

bool OnFlag(const txpos& p, double x0)
{
    return std::fabs(p.x - x0) < 1e-9 && p.y > 0.39 && p.y < 0.61 && p.z > 0.39 && p.z < 0.61;
}

class MovingQueryTest : public testing::Test {
protected:
    MeshPtr cube = Box(1, 0, 0, 0);
    const tagSLm4x4s still = Shift(0, 0, 0);
};

TEST_F(MovingQueryTest, FirstContactAndItsPointOnTheMovingTriangle)
{
    MeshPtr flag = MeshOf({Flag(-2, 0.5, 0.5)});
    MeshPtr backwards = MeshOf({Flag(-2, 0.5, 0.5, true)});
    MeshPtr flagAtOrigin = MeshOf({Flag(0, 0.5, 0.5)});
    const tagSLm4x4s placed = Shift(-2, 0, 0);
    struct Case {
        const SLfacet* b;
        const tagSLm4x4s* mB;
        const txpos* p1;
        const txpos* p2;
        long expected;
        double pointX;  // the contact point's x in B's model coordinates
    };
    const txpos far{3, 0, 0}, short_{1, 0, 0}, back{-3, 0, 0}, from{1, 0, 0}, to{4, 0, 0};
    const Case cases[] = {
        {flag.get(), &still, nullptr, &far, 1, -2},      // d = p2
        {flag.get(), &still, nullptr, &short_, 0, 0},    // stops 1 short of the cube
        {flag.get(), &still, &back, nullptr, 1, -2},     // d = -p1
        {flag.get(), &still, &far, nullptr, 0, 0},       // d = -p1 leads away
        {flag.get(), &still, &from, &to, 1, -2},         // d = p2 - p1
        {backwards.get(), &still, nullptr, &far, 0, 0},  // turned away from the move: not swept
        {flagAtOrigin.get(), &placed, nullptr, &far, 1, 0},  // the point in the model's own frame
    };
    for (const Case& k : cases) {
        txpos out{9, 9, 9};
        EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), k.b, nullptr, k.mB, k.p1, k.p2, &out), k.expected);
        if (k.expected == 1) {
            EXPECT_TRUE(OnFlag(out, k.pointX)) << out.x << "," << out.y << "," << out.z;
        }
    }
}

TEST_F(MovingQueryTest, CountAndListFindTheSameTrianglesInPolygonOrder)
{
    // Added hit, beside, hit turned away: B's list runs away-hit, beside, hit.
    MeshPtr b = MeshOf({Flag(-2, 0.5, 0.5), Flag(-2, 3, 0.5), Flag(-1.5, 0.5, 0.5, true)});
    const txpos d{3, 0, 0};
    EXPECT_EQ(slCollCountMoveFXMoveF(cube.get(), b.get(), nullptr, nullptr, nullptr, &d), 2);
    EXPECT_EQ(slCollCountMoveFXMoveF(cube.get(), b.get(), nullptr, &still, nullptr, &d), 2);
    struct Case {
        long maxCount;
        std::vector<int> polygons;  // positions in B's list
        std::vector<double> pointX;
    };
    const Case cases[] = {{2, {0, 2}, {-1.5, -2}}, {5, {0, 2}, {-1.5, -2}}, {1, {0}, {-1.5}}};
    std::vector<tagfacetlist*> order;
    for (tagfacetlist* p = b->polygons; p; p = p->next)
        order.push_back(p);
    for (const Case& k : cases) {
        std::vector<tagfacetlist*> list(5, nullptr);
        std::vector<txpos> points(5, txpos{9, 9, 9});
        EXPECT_EQ(slCollListMoveFXMoveF(cube.get(), b.get(), nullptr, &still, nullptr, &d, k.maxCount, list.data(),
                                        points.data()),
                  0);
        for (size_t i = 0; i < k.polygons.size(); ++i) {
            EXPECT_EQ(list[i], order[k.polygons[i]]) << "max " << k.maxCount << " entry " << i;
            EXPECT_TRUE(OnFlag(points[i], k.pointX[i])) << points[i].x << "," << points[i].y << "," << points[i].z;
        }
        EXPECT_EQ(list[k.polygons.size()], nullptr);
    }
    // A quadrilateral makes B no triangle mesh.
    MeshPtr quad = MeshOf({{{-2, 0.4, 0.4}, {-2, 0.6, 0.4}, {-2, 0.6, 0.6}, {-2, 0.4, 0.6}}});
    tagfacetlist* entry = nullptr;
    txpos point{};
    EXPECT_EQ(slCollCountMoveFXMoveF(cube.get(), quad.get(), nullptr, &still, nullptr, &d), -1);
    EXPECT_EQ(slCollListMoveFXMoveF(cube.get(), quad.get(), nullptr, &still, nullptr, &d, 1, &entry, &point), -1);
    txpos out{};
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), quad.get(), nullptr, &still, nullptr, &d, &out), 1);
}

TEST_F(MovingQueryTest, FirstFractionByThePartOfTheSweepThatMeets)
{
    // A large horizontal triangle covering the cube's square, at height z0, moved by d.
    auto sheet = [](double z0) { return MeshOf({{{-5, -5, z0}, {10, -5, z0}, {-5, 10, z0}}}); };
    struct Case {
        double z0;
        txpos d;
        long expected;
        double fraction;
    };
    const Case cases[] = {
        {0.9, {0, 0, 2}, 1, 0},     // the start cap cuts the cube's sides
        {3, {0, 0, -2}, 1, 1},      // only the end cap reaches the cube, at its top
        {3, {0, 0, -2.1}, 1, 2 / 2.1},  // the top lies inside the prism: reached at 2 of 2.1
        {3, {0, 0, -4}, 1, 0.5},    // sweeps the whole cube: reaches its top at half the move
        {3, {0, 0, -1}, 0, -1},     // stops above it
        {0.5, {0.5, 0, 0}, 1, 0},   // moves within its own plane through the cube
    };
    for (const Case& k : cases) {
        MeshPtr b = sheet(k.z0);
        double fraction = 7;
        EXPECT_EQ(slIsCollisionStillFXMoveF(cube.get(), b.get(), nullptr, nullptr, k.d, &fraction), k.expected)
            << k.z0 << " " << k.d.z;
        EXPECT_NEAR(fraction, k.fraction, 1e-9) << k.z0 << " " << k.d.z;
        EXPECT_EQ(slIsCollisionStillFXMoveF(cube.get(), b.get(), nullptr, nullptr, k.d, nullptr), k.expected);
    }
    // A flag that crosses the cube's face x = 0 at a quarter of its move.
    MeshPtr flag = MeshOf({Flag(-1, 0.5, 0.5)});
    double fraction = 7;
    EXPECT_EQ(slIsCollisionStillFXMoveF(cube.get(), flag.get(), &still, &still, {4, 0, 0}, &fraction), 1);
    EXPECT_NEAR(fraction, 0.25, 1e-9);
    EXPECT_EQ(slIsCollisionStillFXMoveF(cube.get(), flag.get(), &still, &still, {0, 0, 4}, &fraction), 0);
    EXPECT_EQ(fraction, -1);
}

// The prism of a triangle moving wholly inside A crosses none of A's triangles; it is
// reported all the same, from the start of the move.
TEST_F(MovingQueryTest, MovingWhollyInsideTheFixedBodyIsContact)
{
    MeshPtr big = Box(10, 0, 0, 0);
    MeshPtr flag = MeshOf({Flag(5, 5, 5)});
    const txpos d{1, 0, 0};
    txpos out{};
    EXPECT_EQ(slCollisionMoveFXMoveF(big.get(), flag.get(), nullptr, &still, nullptr, &d, &out), 1);
    EXPECT_NEAR(out.x, 5, 1e-9);
    EXPECT_EQ(slCollCountMoveFXMoveF(big.get(), flag.get(), nullptr, &still, nullptr, &d), 1);
    double fraction = 7;
    EXPECT_EQ(slIsCollisionStillFXMoveF(big.get(), flag.get(), nullptr, nullptr, d, &fraction), 1);
    EXPECT_EQ(fraction, 0);
    // Moving inside a hollow: between two nested boxes' walls there is no material.
    MeshPtr shell = Box(10, 0, 0, 0);
    MeshPtr hole = Box(8, 1, 1, 1);
    slCombineFacet(shell.get(), hole.get());
    EXPECT_EQ(slCollisionMoveFXMoveF(shell.get(), flag.get(), nullptr, &still, nullptr, &d, &out), 0);
}

// A small cube of A lies wholly inside the prism of a large moving triangle: contact at
// its triangle's centre, carried back onto the moving triangle.
TEST_F(MovingQueryTest, FixedTriangleInsideThePrismIsContactAtItsCentre)
{
    MeshPtr small = Box(0.2, 0.4, 0.4, 0.4);
    MeshPtr sail = MeshOf({{{-1, -5, -5}, {-1, 10, -5}, {-1, -5, 10}}});
    const txpos d{3, 0, 0};
    txpos out{};
    ASSERT_EQ(slCollisionMoveFXMoveF(small.get(), sail.get(), nullptr, &still, nullptr, &d, &out), 1);
    EXPECT_NEAR(out.x, -1, 1e-9);
    EXPECT_GT(out.y, 0.39);
    EXPECT_LT(out.y, 0.61);
}

TEST_F(MovingQueryTest, RefusedInputGivesMinusOne)
{
    MeshPtr flag = MeshOf({Flag(-2, 0.5, 0.5)});
    MeshPtr nanFlag = MeshOf({{{-2, kNaN, 0.4}, {-2, 0.6, 0.4}, {-2, 0.5, 0.6}}});
    const txpos d{3, 0, 0}, nanMove{kNaN, 0, 0};
    const tagSLm4x4s nanPlace = Shift(kNaN, 0, 0);
    txpos out{};
    tagfacetlist* entry = nullptr;
    double fraction = 7;
    EXPECT_EQ(slCollisionMoveFXMoveF(nullptr, flag.get(), nullptr, &still, nullptr, &d, &out), -1);
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), nullptr, nullptr, &still, nullptr, &d, &out), -1);
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), flag.get(), nullptr, &still, nullptr, nullptr, &out), -1);
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), flag.get(), nullptr, nullptr, nullptr, &d, &out), -1);
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), flag.get(), nullptr, &still, nullptr, &d, nullptr), -1);
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), flag.get(), nullptr, &still, nullptr, &nanMove, &out), -1);
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), flag.get(), &nanPlace, &still, nullptr, &d, &out), -1);
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), nanFlag.get(), nullptr, &still, nullptr, &d, &out), -1);
    EXPECT_EQ(slCollListMoveFXMoveF(cube.get(), flag.get(), nullptr, &still, nullptr, &d, 0, &entry, &out), -1);
    EXPECT_EQ(slCollListMoveFXMoveF(cube.get(), flag.get(), nullptr, &still, nullptr, &d, 1, nullptr, &out), -1);
    EXPECT_EQ(slCollListMoveFXMoveF(cube.get(), flag.get(), nullptr, nullptr, nullptr, &d, 1, &entry, &out), -1);
    EXPECT_EQ(slIsCollisionStillFXMoveF(cube.get(), flag.get(), nullptr, nullptr, nanMove, &fraction), -1);
    EXPECT_EQ(fraction, -1);
    // A degenerate moving triangle and a move of zero length are answers, not failures.
    MeshPtr point = MeshOf({{{0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}}});
    EXPECT_GE(slCollisionMoveFXMoveF(cube.get(), point.get(), nullptr, &still, nullptr, &d, &out), 0);
    const txpos none{0, 0, 0};
    MeshPtr crossing = MeshOf({{{-0.5, 0.5, 0.5}, {0.5, 0.4, 0.5}, {0.5, 0.6, 0.5}}});
    EXPECT_EQ(slCollisionMoveFXMoveF(cube.get(), crossing.get(), nullptr, &still, nullptr, &none, &out), 1);
}

MeshPtr MeshOfSoup(const std::vector<txpos>& v, double dx, double dy, double dz)
{
    std::vector<std::vector<txpos>> triangles;
    for (size_t i = 0; i < v.size(); i += 3)
        triangles.push_back({{v[i].x + dx, v[i].y + dy, v[i].z + dz},
                             {v[i + 1].x + dx, v[i + 1].y + dy, v[i + 1].z + dz},
                             {v[i + 2].x + dx, v[i + 2].y + dy, v[i + 2].z + dz}});
    return MeshOf(triangles);
}

// Sampled along the move, any placement at which some pair of triangles intersects must be
// reported, and the first move fraction can come no later than the first such sample.
TEST(MovingSoupQuery, SampledContactsAreNeverMissed)
{
    const tagSLm4x4s still = Shift(0, 0, 0);
    int sampledContacts = 0;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        const std::vector<txpos> a = RandomSoup(seed, 15, 2), b = RandomSoup(300 + seed, 4, 0.6);
        MeshPtr fixed = MeshOfSoup(a, 0, 0, 0), moving = MeshOfSoup(b, -1.5, 0.2 * (seed % 7), 0.25 * (seed % 5));
        const txpos d{4, 0.1 * (seed % 3), -0.05 * (seed % 4)};
        double firstSample = -1;
        for (int step = 0; step <= 200 && firstSample < 0; ++step) {
            const double f = step / 200.0;
            for (size_t i = 0; i < a.size() && firstSample < 0; i += 3)
                for (size_t j = 0; j < b.size() && firstSample < 0; j += 3) {
                    txpos u[3];
                    for (int k = 0; k < 3; ++k)
                        u[k] = txpos{b[j + k].x - 1.5 + f * d.x, b[j + k].y + 0.2 * (seed % 7) + f * d.y,
                                     b[j + k].z + 0.25 * (seed % 5) + f * d.z};
                    txpos v[3] = {a[i], a[i + 1], a[i + 2]};
                    if (slCollisionTriXTri(&v[0], &v[1], &v[2], &u[0], &u[1], &u[2], 1) > 0)
                        firstSample = f;
                }
        }
        double fraction = -7;
        const long still_ = slIsCollisionStillFXMoveF(fixed.get(), moving.get(), nullptr, nullptr, d, &fraction);
        const long count = slCollCountMoveFXMoveF(fixed.get(), moving.get(), nullptr, &still, nullptr, &d);
        if (firstSample < 0)
            continue;
        ++sampledContacts;
        EXPECT_EQ(still_, 1) << "seed " << seed;
        EXPECT_LE(fraction, firstSample + 1e-9) << "seed " << seed;
        EXPECT_GE(count, 1) << "seed " << seed;
    }
    EXPECT_GT(sampledContacts, 5);
}

struct RvlDeleter {
    void operator()(tagRvls* s) const { slDestroyRvl(s); }
};
using RvlPtr = std::unique_ptr<tagRvls, RvlDeleter>;

// A closed profile through the given (radius, z) points.
RvlPtr Profile(const std::vector<std::pair<double, double>>& points)
{
    RvlPtr solid(slCreateRvl());
    tagRvlForms** tail = &solid->forms;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [r0, z0] = points[i];
        const auto [r1, z1] = points[(i + 1) % points.size()];
        tagRvlForms* f = slGetRvlFormHeap();
        f->next = nullptr;
        f->start = txpos{r0, 0, z0};
        f->end = txpos{r1, 0, z1};
        f->kind = kRvlLine;
        *tail = f;
        tail = &f->next;
    }
    return solid;
}

TEST(MovingRevolvedQuery, CylinderMeetsTheFlagsThatReachIt)
{
    RvlPtr cylinder = Profile({{0, 0}, {0, 2}, {1, 2}, {1, 0}});
    const tagSLm4x4s still = Shift(0, 0, 0), aside = Shift(10, 0, 0);
    MeshPtr flag = MeshOf({{{-3, -0.1, 0.9}, {-3, 0.1, 0.9}, {-3, 0, 1.1}}});
    struct Case {
        const tagSLm4x4s* mA;
        const tagSLm4x4s* mB;
        double dx;
        long expected;
    };
    const tagSLm4x4s near = Shift(10, 0, 0), above = Shift(0, 0, 3);
    const Case cases[] = {
        {nullptr, &still, 2.5, 1},   // reaches x = -0.5, past the wall at -1
        {nullptr, &still, 1.5, 0},   // stops at -1.5
        {&aside, &still, 2.5, 0},    // the cylinder stands at x = 10
        {&aside, &near, 2.5, 1},     // and the flag starts at 7
        {nullptr, &above, 5, 0},     // passes over it
    };
    for (const Case& k : cases) {
        const txpos d{k.dx, 0, 0};
        txpos out{9, 9, 9};
        EXPECT_EQ(slCollisionMoveRXMoveF(cylinder.get(), flag.get(), k.mA, k.mB, nullptr, &d, &out), k.expected)
            << k.dx;
        EXPECT_EQ(slCollCountMoveRXMoveF(cylinder.get(), flag.get(), k.mA, k.mB, nullptr, &d), k.expected);
        if (k.expected) {
            EXPECT_NEAR(out.x, -3, 1e-9);
            tagfacetlist* entry = nullptr;
            txpos point{};
            EXPECT_EQ(slCollListMoveRXMoveF(cylinder.get(), flag.get(), k.mA, k.mB, nullptr, &d, 1, &entry, &point),
                      0);
            EXPECT_EQ(entry, flag->polygons);
            EXPECT_NEAR(point.x, -3, 1e-9);
        }
    }
}

TEST(MovingRevolvedQuery, InsideEmptyAndMalformedProfiles)
{
    const tagSLm4x4s still = Shift(0, 0, 0);
    const txpos d{0.2, 0, 0};
    txpos out{};
    MeshPtr inside = MeshOf({{{-0.1, -0.1, 0.9}, {0.1, -0.1, 0.9}, {0, 0.1, 1.1}}});
    RvlPtr cylinder = Profile({{0, 0}, {0, 2}, {1, 2}, {1, 0}});
    EXPECT_EQ(slCollisionMoveRXMoveF(cylinder.get(), inside.get(), nullptr, &still, nullptr, &d, &out), 1);
    RvlPtr empty(slCreateRvl());
    EXPECT_EQ(slCollisionMoveRXMoveF(empty.get(), inside.get(), nullptr, &still, nullptr, &d, &out), 0);
    RvlPtr broken = Profile({{0, 0}, {0, 2}, {kNaN, 2}, {1, 0}});
    EXPECT_EQ(slCollisionMoveRXMoveF(broken.get(), inside.get(), nullptr, &still, nullptr, &d, &out), -1);
    EXPECT_EQ(slCollCountMoveRXMoveF(broken.get(), inside.get(), nullptr, &still, nullptr, &d), -1);
    EXPECT_EQ(slCollisionMoveRXMoveF(nullptr, inside.get(), nullptr, &still, nullptr, &d, &out), -1);
}

} // namespace
