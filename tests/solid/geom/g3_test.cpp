#include "sl_g3.h"
#include "solid/geom/geom_test_util.h"

#include <cmath>

namespace {

SLg3lseg seg(double x1, double y1, double z1, double x2, double y2, double z2)
{
    SLg3lseg s;
    slG3BuildLSeg2Vrtx(&s, x1, y1, z1, x2, y2, z2);
    return s;
}

SLg3plane planeZ0()
{
    SLg3plane p;
    slG3BuildPlane3Vrtx(&p, 0, 0, 0, 1, 0, 0, 0, 1, 0);
    return p;
}

TEST(G3Plane, ThreePointPlaneAndLocation)
{
    const SLg3plane p = planeZ0();
    EXPECT_EQ(p.nx, 0);
    EXPECT_EQ(p.nz, 1);
    EXPECT_EQ(p.d, 0);
    EXPECT_EQ(slG3LocVrtxOnPlane(0, 0, 1, &p), 2);
    EXPECT_EQ(slG3LocVrtxOnPlane(0, 0, -1, &p), 1);
    EXPECT_EQ(slG3LocVrtxOnPlane(5, 5, 0.00005, &p), 4);
    EXPECT_EQ(slG3LocVrtxOnPlane(0, 0, 0, nullptr), -1);
}

TEST(G3Plane, SegmentCrossingCodes)
{
    const SLg3plane p = planeZ0();
    struct Case {
        SLg3lseg s;
        int32_t code;
    } cases[] = {
        {seg(0, 0, -1, 0, 0, 1), 17}, {seg(0, 0, 1, 0, 0, -1), 10}, {seg(0, 0, 0, 0, 0, 1), 20},
        {seg(0, 0, 0, 0, 0, -1), 12}, {seg(0, 0, 1, 0, 0, 2), 0},   {seg(0, 0, 0, 1, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SLg3sol sol;
        ASSERT_EQ(slG3SolLSegXPlane(&c.s, &p, &sol), 0);
        EXPECT_EQ(sol.code, c.code);
        if (c.code)
            EXPECT_POS_NEAR((txpos{sol.x, sol.y, sol.z}), 0, 0, 0, 1e-12);
    }
}

TEST(G3Triangle, LocationAndSegmentCrossing)
{
    SLg3tri t;
    slG3BuildTri3Vrtx(&t, 0, 0, 0, 1, 0, 0, 0, 1, 0);
    EXPECT_EQ(slG3LocVrtxOnTri(0.2, 0.2, 100, &t), 1); // projection only
    EXPECT_EQ(slG3LocVrtxOnTri(0.5, 0, 0, &t), 4);
    EXPECT_EQ(slG3LocVrtxOnTri(1, 1, 0, &t), 2);
    SLg3sol sol;
    const SLg3lseg through = seg(0.2, 0.2, -1, 0.2, 0.2, 1), justOutside = seg(-0.001, 0.5, -1, -0.001, 0.5, 1);
    slG3SolLSegXTri(&through, &t, &sol);
    EXPECT_EQ(sol.code, 17);
    EXPECT_POS_NEAR((txpos{sol.x, sol.y, sol.z}), 0.2, 0.2, 0, 1e-12);
    slG3SolLSegXTri(&justOutside, &t, &sol);
    EXPECT_EQ(sol.code, 0);
    SLg3line l;
    slG3BuildLine2Vrtx(&l, 5, 5, 1, 5, 5, 2);
    slG3SolLineXTri(&l, &t, &sol);
    EXPECT_EQ(sol.code, 0);
}

TEST(G3Quad, KeepsCornersAndClassifies)
{
    SLg3quad q;
    slG3BuildQuad4Vrtx(&q, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
    EXPECT_EQ(q.x[3], 0);
    EXPECT_EQ(q.y[3], 1);
    EXPECT_EQ(slG3LocVrtxOnQuad(0.5, 0.5, 0, &q), 1);
    EXPECT_EQ(slG3LocVrtxOnQuad(1, 0.5, 0, &q), 4);
    SLg3sol sol;
    const SLg3lseg s = seg(0.9, 0.9, 1, 0.9, 0.9, -1);
    slG3SolLSegXQuad(&s, &q, &sol);
    EXPECT_EQ(sol.code, 10);
}

TEST(G3Convex, PushBuildsPlaneAndEdges)
{
    SLg3cnvx* c = slG3CreateCnvx();
    EXPECT_EQ(slG3InitCnvx(c, 2), -1);
    ASSERT_EQ(slG3InitCnvx(c, 4), 0);
    slG3PushCnvxVrtx(c, 0, 0, 1);
    slG3PushCnvxVrtx(c, 2, 0, 1);
    slG3PushCnvxVrtx(c, 2, 2, 1);
    EXPECT_EQ(slG3LocVrtxOnCnvx(1, 1, 1, c), 1); // not yet built: no edge planes checked
    ASSERT_EQ(slG3PushCnvxVrtx(c, 0, 2, 1), 0);
    EXPECT_EQ(slG3PushCnvxVrtx(c, 1, 1, 1), -1);
    EXPECT_EQ(slG3LocVrtxOnCnvx(3, 1, 1, c), 2);
    SLg3sol sol;
    const SLg3lseg s = seg(1, 1, 0, 1, 1, 2);
    slG3SolLSegXCnvx(&s, c, &sol);
    EXPECT_EQ(sol.code, 17);
    EXPECT_DOUBLE_EQ(sol.z, 1);
    EXPECT_EQ(slG3DestroyCnvx(c), nullptr);
}

TEST(G3Segment, OnSegmentAndClosestPoints)
{
    const SLg3lseg s = seg(0, 0, 0, 2, 0, 0);
    EXPECT_EQ(slG3IsVrtxOnLSeg(2, 0, 0, &s), 1);
    EXPECT_EQ(slG3IsVrtxOnLSeg(2.01, 0, 0, &s), 0);
    EXPECT_EQ(slG3PosIsVrtxOnLSeg({1, 0, 0}, &s), 1);

    SLg3lseg a = seg(0, 0, 0, 4, 0, 0), parallel = seg(1, 1, 0, 3, 1, 0);
    txpos c1, c2;
    slG3ClosestSegToSeg(&a, &parallel, &c1, &c2);
    EXPECT_POS_NEAR(c1, 1, 0, 0, 1e-12); // s = 0 would be the start; it is projected
    EXPECT_POS_NEAR(c2, 1, 1, 0, 1e-12);
    SLg3lseg crossing = seg(2, -1, 0, 2, 1, 0);
    slG3ClosestSegToSeg(&a, &crossing, &c1, &c2);
    EXPECT_POS_NEAR(c1, 2, 0, 0, 1e-12);
    EXPECT_POS_NEAR(c2, 2, 0, 0, 1e-12);
    double d = 0;
    SLg3lseg above = seg(0, 0, 3, 4, 0, 3);
    slG3DistSegToSeg(&a, &above, 0, &d);
    EXPECT_DOUBLE_EQ(d, 3);
    slG3DistVrtxToSeg(6, 0, 0, &a, 1, &d);
    EXPECT_DOUBLE_EQ(d, 4);
}

TEST(G3Measure, ProductsAndDegenerateVectors)
{
    double v = 5;
    EXPECT_EQ(slG3CosAngle2Vector(0, 0, 0, 1, 0, 0, &v), -1);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(slG3SetTolerance(1e-10), -1);
    EXPECT_POS_NEAR(slG3PosOuterProduct({1, 0, 0}, {0, 1, 0}), 0, 0, 1, 0);
    double x, y, z;
    slG3Vector3Product(1, 0, 0, 0, 1, 0, 1, 0, 0, &x, &y, &z);
    EXPECT_POS_NEAR((txpos{x, y, z}), 0, 1, 0, 0);
    const SLg3plane p = planeZ0();
    slG3PerpPointPlane(&p, 3, 4, 5, &x, &y, &z);
    EXPECT_POS_NEAR((txpos{x, y, z}), 3, 4, 0, 1e-12);
    SLg3plane a, b;
    slG3BuildPlane1Nrm1Vrtx(&a, 0, 0, 1, 0, 0, 2);
    slG3BuildPlane1Nrm1Vrtx(&b, 1, 0, 0, 3, 0, 0);
    SLg3line l;
    ASSERT_EQ(slG3BuildLine2Plane(&l, &a, &b), 0);
    EXPECT_EQ(slG3IsVrtxOnLine(3, 7, 2, &l), 1);
    EXPECT_EQ(slG3BuildLine2Plane(&l, &a, &a), -1);
}

TEST(G3Collision, SpheresAndCapsules)
{
    txpos o{0, 0, 0}, two{2, 0, 0}, far{5, 0, 0};
    SLg3sphere s1, s2, s3;
    slG3BuildSphere(&s1, &o, 1);
    slG3BuildSphere(&s2, &two, 1);
    slG3BuildSphere(&s3, &far, 1);
    EXPECT_EQ(slG3ColSphereXSphere(&s1, &s2), 1); // touching collides
    EXPECT_EQ(slG3ColSphereXSphere(&s1, &s3), 0);
    txpos a{0, 3, 0}, b{10, 3, 0};
    SLg3capsule c;
    slG3BuildCapsule(&c, &a, &b, 1.5f);
    EXPECT_EQ(slG3ColSphereXCapsule(&s3, &c), 0);
    c.r = 2.0f;
    EXPECT_EQ(slG3ColSphereXCapsule(&s3, &c), 1);
}

} // namespace
