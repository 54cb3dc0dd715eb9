// Triangle tests: crossings, coplanar overlap, the margin through edge capsules, the box
// test's tolerances, segment hits on small triangles, and the capsule test.
#include <gtest/gtest.h>

#include "collision/aabb_collider.h"
#include "collision/tri_tests.h"

namespace {

struct Tri {
    txpos a, b, c;
};

// The call takes v's second and third corners first and its first corner last, after the collider,
// so v.a must stay at the end. The collider starts zeroed for each call, so no case inherits state
// from the one before, and the callers read a positive result as contact.
long Margin(const Tri& v, const Tri& u, double margin)
{
    tagaabbtreecollider c{};
    return TriTriIntersectMargin(&v.b, &v.c, &u.a, &u.b, &u.c, margin, &c, &v.a);
}

TEST(TriTests, TriangleAgainstTriangle)
{
    const Tri flat{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    struct Case {
        const char* name;
        Tri u;
        double margin;
        bool contact;
    };
    // The piercing triangle has an edge from z = -1 to z = 1 that meets z = 0 at (0.5, 0.5),
    // inside flat because 0.5 + 0.5 < 2. The parallel ones are wider than flat, reaching x + y =
    // 3, so only the distance decides: 0.005 is within the margin of 0.01 and 0.02 is not.
    const Case cases[] = {
        {"shares an edge, other plane", {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}}, 0, true},
        {"pierces", {{0.5, 0.5, -1}, {0.5, 0.5, 1}, {1.5, 0.5, 1}}, 0, true},
        {"above", {{0.5, 0.5, 1}, {1.5, 0.5, 1}, {0.5, 1.5, 2}}, 0, false},
        {"parallel 0.005 apart", {{-1, -1, 0.005}, {4, -1, 0.005}, {-1, 4, 0.005}}, 0.01, true},
        {"parallel 0.02 apart", {{-1, -1, 0.02}, {4, -1, 0.02}, {-1, 4, 0.02}}, 0.01, false},
        {"coplanar inside", {{0.2, 0.2, 0}, {0.6, 0.2, 0}, {0.2, 0.6, 0}}, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Margin(flat, c.u, c.margin) > 0, c.contact) << c.name;
    // A null corner must come back as its own error code, not as a miss.
    tagaabbtreecollider collider{};
    EXPECT_EQ(TriTriIntersectMargin(nullptr, &flat.c, &flat.a, &flat.b, &flat.c, 0, &collider, &flat.a),
              kAabbErrMissingVertex);
}

TEST(TriTests, CoplanarTrianglesOverlapWithEitherEntryPoint)
{
    txpos v0{0, 0, 0}, v1{2, 0, 0}, v2{0, 2, 0};
    // The first corner lies on v's long edge, since 1 + 1 = 2, and the rest of u is beyond it, so
    // the two share a single point and that must count as overlap. The w triangle below crosses no
    // edge of v and can only be found by a containment check.
    txpos u0{1, 1, 0}, u1{3, 1, 0}, u2{1, 3, 0};
    txpos w0{0.2, 0.2, 0}, w1{0.6, 0.2, 0}, w2{0.2, 0.6, 0};  // strictly inside v
    for (long spatial : {0L, 1L}) {
        EXPECT_EQ(slCollisionTriXTri(&v0, &v1, &v2, &u0, &u1, &u2, spatial), 1) << spatial;
        EXPECT_EQ(slCollisionTriXTri(&v0, &v1, &v2, &w0, &w1, &w2, spatial), 1) << spatial;
    }
    txpos far0{5, 5, 0}, far1{6, 5, 0}, far2{5, 6, 0};
    EXPECT_EQ(slCollisionTriXTri(&v0, &v1, &v2, &far0, &far1, &far2, 0), 0);
}

TEST(TriTests, BoxFaceToleranceIsTight)
{
    const tagaabbnodebox box{0, 0, 0, 1, 1, 1, nullptr};
    struct Case {
        double z;
        long expected;
    };
    // A triangle lying exactly in the face z = 1 touches the box, while one 2e-10 beyond it is
    // already apart, so the slack of the test has to stay below that.
    for (const Case& c : {Case{1, 1}, Case{1 + 2e-10, 0}, Case{0.5, 1}, Case{-1 - 2e-10, 0}})
        EXPECT_EQ(TriBoxOverlap(box, {-0.5, -0.5, c.z}, {0.5, -0.5, c.z}, {0, 0.5, c.z}, 0), c.expected) << c.z;
    // A triangle beside the box's corner, apart only along an edge axis.
    EXPECT_EQ(TriBoxOverlap(box, {2.1, 0, 0}, {0, 2.1, 0}, {2.1, 2.1, 0}, 0), 0);
    // The triangle's slanted edge runs along x + y = 2.1 and the box corner reaches x + y = 2, a
    // gap of about 0.07 on the diagonal. The ranges on x, y and z all overlap, so face axes alone
    // would report a hit; a margin of 0.3 closes the gap.
    EXPECT_EQ(TriBoxOverlap(box, {2.1, 0, 0}, {0, 2.1, 0}, {2.1, 2.1, 0}, 0.3), 1);
}

TEST(TriTests, SegmentHitsSmallTrianglesToo)
{
    struct Case {
        double leg;
        txpos start;
        bool hit;
    };
    // For this direction the determinant is leg squared, so the third case has 1e-8 and must still
    // hit. A cutoff for parallel segments has to stay below that.
    const Case cases[] = {
        {1, {0.2, 0.2, 1}, true},
        {0.03, {0.005, 0.005, 1}, true},  // |det| = 0.0009: still a triangle worth hitting
        {1e-4, {2e-5, 2e-5, 1}, true},
        {1, {1.2, 0.2, 1}, false},
    };
    for (const Case& c : cases) {
        double t = 0;
        EXPECT_EQ(ColSegXTri(c.start, {0, 0, -1}, 5, {0, 0, 0}, {c.leg, 0, 0}, {0, c.leg, 0}, &t, nullptr, nullptr),
                  c.hit ? 1 : 0)
            << c.leg;
        if (c.hit) {
            // The start is one unit above the plane and the direction has unit length, so t is the
            // distance travelled.
            EXPECT_DOUBLE_EQ(t, 1);
        }
    }
    // Edge-on and beyond the limit.
    EXPECT_EQ(ColSegXTri({0.2, -1, 0}, {0, 1, 0}, 5, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, nullptr, nullptr, nullptr), 0);
    // The triangle is 1 away and the limit is 0.5. The null outputs show that a caller may ask for
    // the verdict alone.
    EXPECT_EQ(ColSegXTri({0.2, 0.2, 1}, {0, 0, -1}, 0.5, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, nullptr, nullptr, nullptr), 0);
}

TEST(TriTests, SegmentTouchingAnEdgeCountsInTheProjectedTest)
{
    const txpos t0{0, 0, 0}, t1{2, 0, 0}, t2{0, 2, 0};
    const txpos p{1, -1, 0}, q{1, 0, 0};  // ends on the edge t0-t1
    EXPECT_EQ(slCollision2DTriXSeg(&p, &q, &t0, &t1, &t2), 1);
    const txpos far{5, 5, 0}, far2{6, 5, 0};
    EXPECT_EQ(slCollision2DTriXSeg(&far, &far2, &t0, &t1, &t2), 0);
}

TEST(TriTests, CapsuleLyingFlatIsFoundPiercingOneIsLeftToTheTriangleTests)
{
    txpos a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
    SLg3plane plane{0, 0, 1, 0, 1, 1};
    // The flat axis is 0.05 above the triangle, within the radius of 0.1, and the one called away
    // is 0.5 above it. The piercing axis passes through the interior at (1, 1, 0) and still gives
    // 0, so a caller that needs such contacts must run a triangle test as well.
    SLg3capsule flat{{1, 1, 0.05}, {1.5, 1, 0.05}, 0.1f};
    SLg3capsule piercing{{1, 1, -2}, {1, 1, 2}, 0.1f};
    SLg3capsule away{{1, 1, 0.5}, {1.5, 1, 0.5}, 0.1f};
    EXPECT_EQ(slColCapsuleXTriangle(&flat, &a, &b, &c, &plane), 1);
    EXPECT_EQ(slColCapsuleXTriangle(&piercing, &a, &b, &c, &plane), 0);
    EXPECT_EQ(slColCapsuleXTriangle(&away, &a, &b, &c, &plane), 0);
    EXPECT_EQ(slColCapsuleXTriangle(&flat, nullptr, &b, &c, &plane), kAabbErrMissingArgument);
    txpos closest[2];
    double d2 = -1;
    EXPECT_EQ(slColCapsuleXTriangle_Debug(&flat, &a, &b, &c, &plane, closest, &d2), 1);
    // The output is the squared distance, 0.05 * 0.05. Starting it at -1 makes a value that was
    // never written fail here.
    EXPECT_NEAR(d2, 0.0025, 1e-12);
    EXPECT_DOUBLE_EQ(closest[1].z, 0);
}

} // namespace
