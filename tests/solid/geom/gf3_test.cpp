#include "sl_gf3.h"

#include <gtest/gtest.h>

namespace {

const gF3entity kPatch = gF3patch_p1p2p3(0, 0, 0, 1, 0, 0, 0, 1, 0);

TEST(GF3Build, SegmentBoxAndDirection)
{
    const gF3entity s = gF3lseg_p1p2(0, 0, 0, 2, 0, 0);
    EXPECT_EQ(s.type, kGF3Segment);
    EXPECT_EQ(s.direction[0], 1);
    EXPECT_DOUBLE_EQ(s.box[0], -1e-8);
    EXPECT_DOUBLE_EQ(s.box[1], 2 + 1e-8);
    EXPECT_DOUBLE_EQ(s.box[3], 1e-8);
    EXPECT_EQ(gF3line_p1p2(1, 1, 1, 1, 1, 1).direction[0], 0); // zero direction stays zero
    EXPECT_EQ(kPatch.type, kGF3Patch);
    EXPECT_EQ(kPatch.normal[2], 1);
}

TEST(GF3Test, PlaneSidesAndPatchContainment)
{
    const gF3entity plane = gF3plane_nrm1p1(0, 0, 2, 0, 0, 0);
    EXPECT_EQ(gF3_exist_check_plxpxp(plane, 0, 0, 1, 0, 0, -1), 2003);
    EXPECT_EQ(gF3_exist_check_plxpxp(plane, 0, 0, 0, 0, 0, 1), 2001);
    EXPECT_EQ(gF3_exist_check_plxpxp(plane, 0, 0, 1, 0, 0, 0), 2002);
    EXPECT_EQ(gF3_exist_check_plxpxp(plane, 1, 0, 0, 0, 1, 0), -1);
    EXPECT_EQ(gF3_exist_check_plxpxp(plane, 0, 0, 1, 0, 0, 2), 0);
    struct Case {
        double x, y;
        long onEdge, expected;
    } cases[] = {{0.2, 0.2, 0, 1}, {0.5, 0, 1, 1}, {0.5, 0, 0, 0}, {1, 1, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(gF3_patch_exist_check(kPatch, c.x, c.y, 0, c.onEdge), c.expected) << c.x << "," << c.y;
    const gF3entity degenerate = gF3patch_p1p2p3(0, 0, 0, 1, 0, 0, 2, 0, 0);
    EXPECT_EQ(gF3_patch_exist_check(degenerate, 0.5, 0, 0, 1), -10000);
    EXPECT_EQ(gF3_exist_check_plxp(plane, 0, 0, 0, 0, 0, 1), 9000);
    EXPECT_EQ(gF3_exist_check_plxp(plane, 0, 0, 1, 0, 0, 1), 9001);
    EXPECT_EQ(gF3_exist_check_plxp(plane, 0, 0, 1, 0, 0, -1), 9002);
}

TEST(GF3Solve, PatchWithSegment)
{
    struct Case {
        gF3entity seg;
        long count, status;
    } cases[] = {
        {gF3lseg_p1p2(0.2, 0.2, -1, 0.2, 0.2, 1), 1, 0},
        {gF3lseg_p1p2(0.2, 0.2, 0, 0.2, 0.2, 1), 1, 2012},
        {gF3lseg_p1p2(0.1, 0.1, 0, 0.3, 0.2, 0), 2, 2011},
        {gF3lseg_p1p2(0.1, 0.1, 0, 3, 3, 0), 1, 2011},
        {gF3lseg_p1p2(2, 2, -1, 2, 2, 1), 0, 1003},
        {gF3lseg_p1p2(0.2, 0.2, 1, 0.2, 0.2, 2), 0, 1003},
    };
    for (const auto& c : cases) {
        const gF3solution s = gF3sol_patxlseg(kPatch, c.seg);
        EXPECT_EQ(s.count, c.count);
        EXPECT_EQ(s.status, c.status);
    }
    const gF3solution s = gF3sol_patxlseg(kPatch, cases[0].seg);
    EXPECT_DOUBLE_EQ(s.x[0], 0.2);
    EXPECT_DOUBLE_EQ(s.z[0], 0);
}

TEST(GF3Solve, PatchWithPatchAndPlaneWithLine)
{
    const gF3entity crossing = gF3patch_p1p2p3(0.2, 0.2, -1, 0.2, 0.2, 1, 0.4, -0.5, 0);
    EXPECT_EQ(gF3sol_patxpat(kPatch, crossing).type, kGF3Segment);
    const gF3entity parallel = gF3patch_p1p2p3(0, 0, 1, 1, 0, 1, 0, 1, 1);
    EXPECT_EQ(gF3sol_patxpat(kPatch, parallel).type, 0);
    const gF3solution s = gF3sol_plxl(gF3plane_nrm1p1(0, 0, 1, 0, 0, 0), gF3line_vec1p1(1, 0, 0, 0, 0, 5));
    EXPECT_EQ(s.status, 5000);
    EXPECT_EQ(s.count, 0);
}

TEST(GF3Test, DirectionsAndCoplanarSegments)
{
    EXPECT_EQ(gF3direction_vec1vec2(1, 0, 0, 0, 1, 0), -10000);
    EXPECT_EQ(gF3direction_vec1vec2(1, 0, 0, -2, 0, 0), 2);
    EXPECT_EQ(gF3direction_vec1vec2(1, 0, 0, 3, 1, 0), 1);
    EXPECT_EQ(gF3_cross_check_lsegxlseg(gF3lseg_p1p2(0, 0, 0, 2, 0, 0), gF3lseg_p1p2(1, -1, 0, 1, 1, 0)), 1);
    EXPECT_EQ(gF3_cross_check_lsegxlseg(gF3lseg_p1p2(0, 0, 0, 1, 0, 0), gF3lseg_p1p2(2, 0, 0, 3, 0, 0)), 2);
    EXPECT_EQ(gF3_cross_check_lsegxlseg(gF3lseg_p1p2(0, 0, 0, 1, 0, 0), gF3lseg_p1p2(2, -1, 0, 2, 1, 0)), 0);
    EXPECT_EQ(gF3_check_v_on_lseg(1, 0, 0, gF3lseg_p1p2(0, 0, 0, 2, 0, 0)), 1);
    EXPECT_EQ(gF3_check_v_on_lseg(3, 0, 0, gF3lseg_p1p2(0, 0, 0, 2, 0, 0)), 0);
    EXPECT_DOUBLE_EQ(gF3_area_p1p2p3(0, 0, 0, 2, 0, 0, 0, 2, 0), 2);
    EXPECT_DOUBLE_EQ(tri_angle_area(0, 0, 2, 0, 0, 2), 4);
    double v[3] = {3, 1, 2};
    sort_vertex(v);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[2], 3);
    const gF3solution foot = gF3_point_lxp(gF3line_p1p2(0, 0, 0, 4, 0, 0), 2, 3, 0);
    EXPECT_EQ(foot.count, 1);
    EXPECT_DOUBLE_EQ(foot.x[0], 2);
    EXPECT_DOUBLE_EQ(foot.y[0], 0);
}

} // namespace
