#include "sl_angle.h"
#include "sl_gf2.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GF2Build, SegmentArcAndCircleRecords)
{
    const gF2entity s = gF2lseg_p1p2(0, 0, 1, 0);
    EXPECT_EQ(s.type, kGF2Segment);
    EXPECT_EQ(s.a, 0);
    EXPECT_EQ(s.b, 1);
    EXPECT_EQ(s.c, 0);
    EXPECT_DOUBLE_EQ(s.xmin, -0.0001);
    EXPECT_DOUBLE_EQ(s.xmax, 1.0001);
    EXPECT_DOUBLE_EQ(s.ymax, 0.0001);

    const gF2entity ccw = gF2arc_c0p1p2(0, 0, 1, 0, 0, 1, 0);
    EXPECT_NEAR(ccw.start, -kPi / 20000, 1e-15);
    EXPECT_NEAR(ccw.sweep, kPi / 2 * 1.0002, 1e-15);
    const gF2entity cw = gF2arc_c0p1p2(0, 0, 1, 0, 0, 1, 1);
    EXPECT_NEAR(cw.sweep, 1.5 * kPi * 1.0002, 1e-12);
    EXPECT_NEAR(cw.start, kPi / 2 - 1.5 * kPi / 10000, 1e-12);

    const gF2entity c = gF2cir_p1p2p3(3, 1, 2, 2, 1, 1);
    EXPECT_EQ(c.type, kGF2Circle);
    EXPECT_NEAR(c.cx, 2, 1e-12);
    EXPECT_NEAR(c.cy, 1, 1e-12);
    EXPECT_NEAR(c.r, 1, 1e-12);
    EXPECT_EQ(gF2cir_p1p2p3(0, 0, 1, 1, 2, 2).type, 0);

    const gF2entity q = gF2arc_p1p2r(1, 0, 0, 1, 1);
    EXPECT_NEAR(q.cx, 0, 1e-12);
    EXPECT_NEAR(q.cy, 0, 1e-12);
    EXPECT_NEAR(q.sweep, kPi / 2 * 1.0002, 1e-12);
    const gF2entity qc = gF2arc_p1p2r(1, 0, 0, 1, -1);
    EXPECT_NEAR(qc.cx, 1, 1e-12);
    EXPECT_NEAR(qc.cy, 1, 1e-12);
    EXPECT_NEAR(qc.sweep, kPi / 2 * 1.0002, 1e-12);
}

TEST(GF2Solve, LineWithLine)
{
    struct Case {
        gF2entity a, b;
        long count, status;
    } cases[] = {
        {gF2lseg_p1p2(0, 0, 1, 0), gF2lseg_p1p2(2, 0, 3, 0), 0, 1001}, // coincidence measure
        {gF2lseg_p1p2(0, 0, 1, 0), gF2lseg_p1p2(1, 0, 2, 0), 0, 1001}, // shared end point
        {gF2lseg_p1p2(0, 0, 1, 0), gF2lseg_p1p2(0, 1, 1, 1), 0, 1003},
        {gF2lseg_p1p2(0, 0, 2, 0), gF2lseg_p1p2(1, -1, 1, 1), 1, 0},
        {gF2lseg_p1p2(0, 0, 2, 0), gF2lseg_p1p2(3, -1, 3, 1), 0, 1003},
        {gF2line_p1p2(0, 0, 2, 0), gF2lseg_p1p2(3, -1, 3, 1), 1, 0},
        // Lines from a direction carry no end points: parallel distinct lines stay apart.
        {gF2line_vec1p1(1, 0, 0, 0), gF2line_vec1p1(1, 0, 0, 1), 0, 1003},
    };
    for (const auto& c : cases) {
        const gF2solution s = gF2sol_lxl(c.a, c.b);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.status, c.status);
    }
}

TEST(GF2Solve, CircleWithLineAndCirclePairs)
{
    const gF2entity unit = gF2cir_c0p1p2(0, 0, 1, 0, 0, 0);
    gF2solution s = gF2sol_cxl(unit, gF2lseg_p1p2(2, -1, 2, 1));
    EXPECT_EQ(s.status, 1003);
    s = gF2sol_cxl(unit, gF2line_p1p2(0, 1, 1, 1));
    EXPECT_EQ(s.status, 1000);
    ASSERT_EQ(s.count, 1);
    EXPECT_NEAR(s.x[0], 0, 1e-12);
    EXPECT_NEAR(s.y[0], 1, 1e-12);
    s = gF2sol_cxl(gF2arc_c0p1p2(0, 0, 1, 0, 0, 1, 0), gF2lseg_p1p2(-2, 0.5, 2, 0.5));
    ASSERT_EQ(s.count, 1);
    EXPECT_GT(s.x[0], 0);

    s = gF2sol_cxc(unit, gF2cir_c0p1p2(1, 0, 2, 0, 0, 0));
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(gF2sol_cxc(unit, unit).status, 1002);
    s = gF2sol_cxc(unit, gF2arc_c0p1p2(1, 0, 2, 0, 0, 0, 0)); // upper half of the second circle
    ASSERT_EQ(s.count, 1);
    EXPECT_GT(s.y[0], 0);
}

TEST(GF2Test, ClippingRelationAndDistance)
{
    const gF2fposuv lo{0, 0}, hi{1, 1};
    EXPECT_EQ(gF2_clipping(lo, hi, {-1, 0.5}, {2, 0.5}), 1);
    EXPECT_EQ(gF2_clipping(lo, hi, {-1, 2}, {2, 2}), 0);
    EXPECT_EQ(gF2_clipping(lo, hi, {0.2, 0.2}, {0.3, 0.3}), 1);
    EXPECT_EQ(gF2_clipping(lo, hi, {-1, 0.5}, {0.5, 3}), 0); // passes the corner outside
    const gF2entity l = gF2line_p1p2(0, 0, 1, 0);
    EXPECT_EQ(gF2_relation_check(l, 5, 0), 1008);
    EXPECT_EQ(gF2_relation_check(l, 0, 1), 1006);
    EXPECT_EQ(gF2_relation_check(l, 0, -1), 1007);
    EXPECT_DOUBLE_EQ(gF2_distance_plseg(5, 3, 0, 0, 10, 0), 3);
    EXPECT_DOUBLE_EQ(gF2_distance_plseg(-3, 4, 0, 0, 10, 0), 5);
    EXPECT_DOUBLE_EQ(gF2_distance_plseg(3, 4, 0, 0, 0, 0), 5);
    EXPECT_EQ(gF2_cross_check(gF2lseg_p1p2(0, 0, 1, 1), gF2lseg_p1p2(1.00015, 0, 2, 1)), 1);
    EXPECT_EQ(gF2_cross_check(gF2lseg_p1p2(0, 0, 1, 1), gF2lseg_p1p2(1.001, 0, 2, 1)), 0);
}

TEST(GF2Polygon, GrowsByStepAndTracksBox)
{
    gF2polygon p;
    ASSERT_EQ(gF2InitPolygon(&p), 0);
    ASSERT_EQ(gF2SetPolygonAlloc(2), 0);
    EXPECT_EQ(gF2SetPolygonAlloc(0), -1);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(gF2PushPolygon2Point(&p, i, 0, i + 1, 10), 0);
    EXPECT_EQ(p.count, 5);
    EXPECT_EQ(p.capacity, 6);
    EXPECT_DOUBLE_EQ(p.xmin, -0.1);
    EXPECT_DOUBLE_EQ(p.ymax, 11);
    EXPECT_EQ(gF2IsPointInPolygon(&p, 1, 1), 0);
    long step = 0;
    gF2GetPolygonAlloc(&step);
    EXPECT_EQ(step, 2);
    gF2SetPolygonAlloc(100);
    EXPECT_EQ(gF2TermPolygon(&p), 0);
    EXPECT_EQ(p.edges, nullptr);
    EXPECT_EQ(gF2PushPolygon2Point(nullptr, 0, 0, 1, 1), -1);
}

} // namespace
