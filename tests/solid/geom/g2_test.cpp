/*
 * Checks a 2D geometry library: building lines, segments, arcs, circles and polygons, locating and
 * measuring points, dividing curves into chords, and solving intersections. Small helpers build
 * the records, which the tests then hand to the solvers; each solver fills a solution with a code,
 * a count and the points. Records depend on settings such as the tolerance and the unit-vector
 * switch, so a test that changes one puts it back before it ends. Return values report whether a
 * call could run, while the solution's code tells how the shapes meet.
 */
#include "sl_angle.h"
#include "sl_g2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <array>
#include <atomic>
#include <vector>

namespace {

// The order of the points matters: it gives the line its direction, and with it which side counts
// as inside.
SLg2line line(double x1, double y1, double x2, double y2)
{
    SLg2line l;
    slG2BuildLine2Vrtx(&l, x1, y1, x2, y2);
    return l;
}

SLg2lseg seg(double x1, double y1, double x2, double y2)
{
    SLg2lseg s;
    slG2BuildLSeg2Vrtx(&s, x1, y1, x2, y2);
    return s;
}

// The flag says how the given points are run through. The stored arc is counter-clockwise, so a
// clockwise one covers the other part of the circle.
SLg2arc arc(double cx, double cy, double xs, double ys, double xe, double ye, bool clockwise = false)
{
    SLg2arc a;
    slG2BuildArc1Cntr2Vrtx(&a, cx, cy, xs, ys, xe, ye, clockwise);
    return a;
}

const SLg2cir unitCircle{0, 0, 1};

TEST(G2Build, LineAndSegmentRecords)
{
    const SLg2line l = line(0, 0, 1, 0);
    EXPECT_EQ(l.a, 0);
    EXPECT_EQ(l.b, 1);
    EXPECT_EQ(l.c, 0);
    EXPECT_EQ(l.norm, 1);
    EXPECT_EQ(l.normsq, 1);
    // With a = 0, b = 1 and c = 0 the line's value at a point is simply y. Positive is outside,
    // negative is inside, and 0.00005 lies within the default tolerance of 0.0001.
    EXPECT_EQ(slG2LocVrtxOnLine(0, 1, &l), kSlG2Outside);
    EXPECT_EQ(slG2LocVrtxOnLine(0, -1, &l), kSlG2Inside);
    EXPECT_EQ(slG2LocVrtxOnLine(5, 0.00005, &l), kSlG2OnBoundary);

    const SLg2lseg s = seg(0, 0, 10, 0);
    // Segment boxes are widened by the tolerance, so a point at 10.00005 still lies on a segment
    // ending at 10, while 10.001 does not.
    EXPECT_DOUBLE_EQ(s.box.minx, -0.0001);
    EXPECT_DOUBLE_EQ(s.box.maxx, 10.0001);
    EXPECT_DOUBLE_EQ(s.box2.maxy, 0.0001);
    EXPECT_EQ(slG2IsVrtxOnLSeg(10.00005, 0, &s), 1);
    EXPECT_EQ(slG2IsVrtxOnLSeg(10.001, 0, &s), 0);

    // With unit vectors off the line keeps its raw length: (3, 4) gives norm 5 and normsq 25. The
    // switch goes back to 1 afterwards, because distance tests rely on normalised lines.
    slG2SetUnitVec(0);
    const SLg2line raw = line(0, 0, 3, 4);
    EXPECT_EQ(raw.norm, 5);
    EXPECT_EQ(raw.normsq, 25);
    slG2SetUnitVec(1);
}

TEST(G2Build, ArcsFromTwoPointsAndRadius)
{
    SLg2arc a;
    ASSERT_EQ(slG2BuildArc2Vrtx1Radius(&a, 1, 0, 0, 1, 1), 0);
    EXPECT_NEAR(a.cir.cx, 0, 1e-12);
    EXPECT_NEAR(a.cir.cy, 0, 1e-12);
    EXPECT_NEAR(a.span, kPi / 2, 1e-12);
    EXPECT_EQ(a.x1, 1);

    // A negative radius picks the centre on the other side of the chord, (1, 1) instead of (0, 0),
    // and runs the arc clockwise. To store it counter-clockwise, the end points are swapped.
    ASSERT_EQ(slG2BuildArc2Vrtx1Radius(&a, 1, 0, 0, 1, -1), 0);
    EXPECT_NEAR(a.cir.cx, 1, 1e-12);
    EXPECT_NEAR(a.cir.cy, 1, 1e-12);
    EXPECT_EQ(a.x1, 0); // stored counter-clockwise, from (0, 1) to (1, 0)
    EXPECT_EQ(a.y1, 1);
    EXPECT_NEAR(a.span, kPi / 2, 1e-12);

    // A radius too short for the chord stays finite.
    ASSERT_EQ(slG2BuildArc2Vrtx1Radius(&a, 0, 0, 4, 0, 1), 0);
    EXPECT_TRUE(std::isfinite(a.cir.cx) && std::isfinite(a.cir.r));
    EXPECT_EQ(slG2BuildArc2Vrtx1Radius(nullptr, 0, 0, 1, 1, 1), -1);
}

TEST(G2Build, ArcWindowAndStartAtMinusPi)
{
    // The start point lies just below the negative x axis, where atan2 gives almost -pi. The start
    // angle is moved to exactly +pi, so tiny noise in y does not shift it by a full turn.
    const SLg2arc a = arc(0, 0, -1, -1e-12, 0, -1);
    EXPECT_EQ(a.start, kPi);
    const SLg2arc q = arc(0, 0, 1, 0, 0, 1);
    // The window is the arc widened at both ends by 1/10000 of its span, which makes the window's
    // span 1 + 2/10000 = 1.0002 times as long.
    EXPECT_NEAR(q.winStart, -kPi / 2 / 10000, 1e-15);
    EXPECT_NEAR(q.winSpan, kPi / 2 * 1.0002, 1e-15);
}

TEST(G2Build, CircleThroughThreePoints)
{
    SLg2cir c{7, 7, 7};
    ASSERT_EQ(slG2BuildCir3Vrtx(&c, 3, 1, 2, 2, 1, 1), 0);
    EXPECT_NEAR(c.cx, 2, 1e-12);
    EXPECT_NEAR(c.cy, 1, 1e-12);
    EXPECT_NEAR(c.r, 1, 1e-12);
    SLg2cir untouched{7, 7, 7};
    // Three points on one line have no circle. The call fails and leaves the output record as it
    // was.
    EXPECT_EQ(slG2BuildCir3Vrtx(&untouched, 0, 0, 1, 1, 2, 2), -1);
    EXPECT_EQ(untouched.cx, 7);
    // 0 means counter-clockwise, 1 clockwise and -1 on one line, so the result cannot be used as a
    // plain boolean.
    EXPECT_EQ(slG2IsCLWArc3Vrtx(1, 0, 0, 1, -1, 0), 0);
    EXPECT_EQ(slG2IsCLWArc3Vrtx(-1, 0, 0, 1, 1, 0), 1);
    EXPECT_EQ(slG2IsCLWArc3Vrtx(0, 0, 1, 1, 2, 2), -1);
    SLg2arc a;
    ASSERT_EQ(slG2BuildArc3Vrtx(&a, -1, 0, 0, 1, 1, 0), 0); // clockwise over the top
    EXPECT_EQ(a.x1, 1);
    EXPECT_NEAR(a.span, kPi, 1e-12);
}

TEST(G2Build, CoincidentPointsWithinTolerance)
{
    struct Case {
        double x2, y2;
        long same;
    } cases[] = {{0, 0, 1}, {0.0001, 0, 1}, {0.00007, 0.00007, 1}, {0.0002, 0, 0}};
    // The limit itself still counts as the same point, and the diagonal offset of 0.00007 per axis
    // is 0.000099 long, just below it.
    for (const auto& c : cases)
        EXPECT_EQ(slG2IsSameVrtx(0, 0, c.x2, c.y2), c.same) << c.x2 << "," << c.y2;
    // Two segments meeting end to end on one line count as one line.
    const SLg2lseg a = seg(0, 0, 1, 0), b = seg(1, 0, 2, 0);
    SLg2sol s;
    slG2SolLSegXLSeg(&a, &b, &s, kSlG2BoundBox1);
    EXPECT_EQ(s.code, kSlG2SameLine);
    SLg2cir c{9, 9, 9};
    EXPECT_EQ(slG2BuildCir3Vrtx(&c, 1, 1, 1, 1, 2, 3), -1); // two points coincide
}

TEST(G2Settings, ToleranceLimitsAndPerThreadState)
{
    EXPECT_EQ(slG2SetTolerance(0), -1);
    EXPECT_EQ(slG2SetTolerance(-1), -1);
    EXPECT_EQ(slG2SetTolerance(1e-10), 0);
    EXPECT_EQ(slG2GetTolerance(), 1e-10);
    double other = 0;
    // The tolerance belongs to the thread that set it. Code that needs another value has to set it
    // in each worker thread.
    std::thread([&] { other = slG2GetTolerance(); }).join();
    EXPECT_EQ(other, 1e-4); // a worker thread keeps its own default
    slG2SetTolerance(1e-4);
}

struct PolygonFixture : ::testing::Test {
    void TearDown() override { slG2DestroyCncv(p); }
    // Reserves exactly as many vertices as it pushes, so one more push is refused. To build twice
    // in one test, the elements must be released in between.
    void build(std::vector<std::pair<double, double>> pts)
    {
        ASSERT_EQ(slG2InitCncv(p, static_cast<long>(pts.size())), 0);
        for (auto [x, y] : pts)
            ASSERT_EQ(slG2PushCncvVrtx(p, x, y), 0);
    }
    SLg2cncv* p = slG2CreateCncv();
};

TEST_F(PolygonFixture, UShapeLocatesNotchOutsideAndEdgesOn)
{
    // The notch is open at the top, between x = 1 and x = 2 above y = 1. The point (1.5, 2) is in
    // the bounding box but outside the shape, and (1.5, 1) is on the notch's floor.
    build({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    EXPECT_EQ(slG2LocVrtxOnCncv(1.5, 2, p), kSlG2Outside);
    EXPECT_EQ(slG2LocVrtxOnCncv(0.5, 2, p), kSlG2Inside);
    EXPECT_EQ(slG2LocVrtxOnCncv(1.5, 1, p), kSlG2OnBoundary);
    EXPECT_EQ(slG2IsCnvx(p), 0);
    EXPECT_EQ(slG2IsCLWCncv(p), 0);
    EXPECT_EQ(slG2PushCncvVrtx(p, 9, 9), -1); // already full
}

TEST_F(PolygonFixture, StraightVertexIsNotConvexAndOrientationIsFound)
{
    // The vertex (1, 0) lies straight between its neighbours. It makes no turn, and that alone
    // makes the polygon count as not convex.
    build({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
    EXPECT_EQ(slG2IsCnvx(p), 0);
    // Releases the vertices but keeps the polygon record, which the second build fills again and
    // TearDown frees.
    slG2DestroyCncvElm(p);
    build({{0, 0}, {0, 2}, {2, 2}, {2, 0}});
    EXPECT_EQ(slG2IsCnvx(p), 1);
    EXPECT_EQ(slG2IsCLWCncv(p), 1);
}

TEST(G2Polygon, InitAndPushLimits)
{
    SLg2cnvx* c = slG2CreateCnvx();
    // A polygon needs at least three vertices, so a size of 2 is refused.
    EXPECT_EQ(slG2InitCnvx(c, 2), -1);
    ASSERT_EQ(slG2InitCnvx(c, 3), 0);
    EXPECT_EQ(slG2PushCnvxVrtx(c, 0, 0), 0);
    EXPECT_EQ(slG2PushCnvxVrtx(c, 2, 0), 0);
    EXPECT_EQ(slG2PushCnvxVrtx(c, 0, 2), 0);
    EXPECT_EQ(slG2PushCnvxVrtx(c, 1, 1), -1);
    EXPECT_EQ(slG2LocVrtxOnCnvx(0.5, 0.5, c), kSlG2Inside);
    EXPECT_EQ(slG2LocVrtxOnCnvx(1, 1, c), kSlG2OnBoundary);
    EXPECT_EQ(slG2LocVrtxOnCnvx(2, 2, c), kSlG2Outside);
    EXPECT_EQ(slG2DestroyCnvx(c), nullptr);
    EXPECT_EQ(slG2DestroyCnvx(nullptr), nullptr);
}

TEST(G2Measure, DistancesAndClosestPoints)
{
    const SLg2lseg s = seg(0, 0, 10, 0);
    // The foot of the perpendicular is used only while it falls on the segment. For (-3, 4) it
    // would be at x = -3, so the nearest point is the end (0, 0) and the distance is 5.
    struct Case {
        double x, y, dist, cx, cy;
    } cases[] = {{5, 3, 3, 5, 0}, {-3, 4, 5, 0, 0}, {13, -4, 5, 10, 0}, {10, 2, 2, 10, 0}};
    for (const auto& c : cases) {
        double d = -1, ox = -1, oy = -1;
        ASSERT_EQ(slG2DistVrtxToLSeg(c.x, c.y, &s, 0, &d), 0);
        EXPECT_NEAR(d, c.dist, 1e-12);
        ASSERT_EQ(slG2ClosestVrtxToLSeg(c.x, c.y, &s, ox, oy), 0);
        EXPECT_NEAR(ox, c.cx, 1e-9);
        EXPECT_NEAR(oy, c.cy, 1e-9);
    }
    double v = 0;
    // A zero vector has no direction; the cosine is then given as 1 instead of dividing by zero.
    EXPECT_EQ(slG2CosAngle2Vector(0, 0, 1, 0, &v), 0);
    EXPECT_EQ(v, 1);
    const SLg2line l = line(0, 0, 1, 0);
    // The two switches select a squared and a signed distance. The point two below the line gives
    // -2 when signed and 4 when squared.
    EXPECT_EQ(slG2DistVrtxToLine(0, -2, &l, 0, 1, &v), 0);
    EXPECT_EQ(v, -2);
    EXPECT_EQ(slG2DistVrtxToLine(0, -2, &l, 1, 0, &v), 0);
    EXPECT_EQ(v, 4);
    double px, py;
    ASSERT_EQ(slG2PerpPointLine(&l, 3, 7, &px, &py), 0);
    EXPECT_NEAR(px, 3, 1e-12);
    EXPECT_NEAR(py, 0, 1e-12);
    // The angle is in degrees and seen from the second point: (0, -1) lies straight below (0, 0),
    // which gives 270 and not -90.
    EXPECT_EQ(slG2AngleVrtxToVrtx(0, -1, 0, 0, &v), 0);
    EXPECT_EQ(v, 270);
    const double a[2] = {0, 10}, b[2] = {10, 20};
    double out[2];
    // The point lies at a quarter of the segment, so each value goes a quarter of the way from a
    // to b: 0 to 10 gives 2.5 and 10 to 20 gives 12.5.
    ASSERT_EQ(slG2LinearInterporlate(&s, 2.5, 0, a, b, out, 2), 0);
    EXPECT_DOUBLE_EQ(out[0], 2.5);
    EXPECT_DOUBLE_EQ(out[1], 12.5);
}

// A plain function cannot capture anything, so the chords gather in this global. It has to be
// cleared before a division whose chords are counted.
std::vector<std::array<double, 4>> collected;
long collect(double x1, double y1, double x2, double y2)
{
    collected.push_back({x1, y1, x2, y2});
    return 0;
}

TEST(G2Divide, CircleAndArcSegmentsEndExactly)
{
    const SLg2cir c{1, 2, 3};
    collected.clear();
    ASSERT_EQ(slG2DivideCirToLSeg(&c, 4, 0, collect), 0);
    ASSERT_EQ(collected.size(), 4u);
    // The last chord ends exactly on the starting point (4, 2), not on a rounded sine and cosine,
    // so the outline closes without a gap.
    EXPECT_EQ(collected[3][2], 4);
    EXPECT_EQ(collected[3][3], 2);
    EXPECT_NEAR(collected[0][2], 1, 1e-12);
    EXPECT_NEAR(collected[0][3], 5, 1e-12);
    EXPECT_EQ(slG2DivideCirToLSeg(&c, 2, 0, collect), -1);

    const SLg2arc q = arc(0, 0, 1, 0, 0, 1);
    collected.clear();
    // 90 degrees in steps of 30 give three chords.
    ASSERT_EQ(slG2DivideArcToLSegAngle(&q, 30, 0, collect), 0);
    ASSERT_EQ(collected.size(), 3u);
    EXPECT_EQ(collected[2][2], 0);
    EXPECT_EQ(collected[2][3], 1);
    collected.clear();
    ASSERT_EQ(slG2DivideArcToLSegAngle(&q, 30, 1, collect), 0);
    ASSERT_EQ(collected.size(), 3u);
    EXPECT_EQ(collected[0][0], 0); // walks back from the end point
    EXPECT_EQ(collected[2][2], 1);
    EXPECT_EQ(slG2DivideArcToLSegAngle(&q, 180, 0, collect), -1);
    EXPECT_EQ(slG2DivideArcToLSegAngle(&q, 30, 0, nullptr), -1);
}

// Solver edge cases.
TEST(G2Solve, LinesAndSegments)
{
    SLg2sol s;
    const SLg2line x0 = line(0, 0, 0, 1), y0 = line(0, 0, 1, 0);
    ASSERT_EQ(slG2SolLineXLine(&y0, &x0, &s), 0);
    EXPECT_EQ(s.code, kSlG2Found);
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(s.x[0], 0);
    EXPECT_EQ(s.y[0], 0);

    struct Case {
        SLg2line a, b;
        int32_t code;
    } parallel[] = {
        {line(0, 0, 1, 0), line(0, 1, 1, 1), kSlG2NoPoint},
        {line(0, 0, 1, 0), line(0, 0, 1, 0), kSlG2SameLine},
        {line(0, 1, 1, 2), line(1, 2, 0, 1), kSlG2NoPoint}, // opposite normals
    };
    for (const auto& c : parallel) {
        slG2SolLineXLine(&c.a, &c.b, &s);
        EXPECT_EQ(s.code, c.code);
        EXPECT_EQ(s.count, 0);
    }

    const SLg2lseg a = seg(0, 0, 1, 0), far = seg(5, 0, 6, 0), touch = seg(1, 0, 1, 1), off = seg(2, -1, 2, 1);
    // Lying on one line is decided before the extents are looked at, so segments with a gap
    // between 1 and 5 still report the same line.
    slG2SolLSegXLSeg(&a, &far, &s, kSlG2BoundBox1);
    EXPECT_EQ(s.code, kSlG2SameLine);
    slG2SolLSegXLSeg(&a, &touch, &s, kSlG2BoundBox1);
    EXPECT_EQ(s.code, kSlG2Found);
    EXPECT_EQ(s.x[0], 1);
    // The full lines cross at (2, 0), beyond the first segment's end at 1. The box flag rejects
    // that point, while flag 0 treats both segments as endless lines.
    slG2SolLSegXLSeg(&a, &off, &s, kSlG2BoundBox1);
    EXPECT_EQ(s.code, kSlG2NoPoint);
    slG2SolLSegXLSeg(&a, &off, &s, 0);
    EXPECT_EQ(s.code, kSlG2Found);
    slG2SolLineXLSeg(&x0, &far, &s, kSlG2BoundBox2);
    EXPECT_EQ(s.code, kSlG2NoPoint);
    EXPECT_EQ(slG2SolLineXLine(nullptr, &x0, &s), -1);
}

TEST(G2Solve, CircleWithLinesAndSegments)
{
    struct Case {
        SLg2line l;
        int32_t code;
        int count;
        double x0, y0, x1, y1;
    } cases[] = {
        {line(0, 1, 1, 1), kSlG2Tangent, 1, 0, 1, 0, 0},
        {line(0, 0, 1, 0), kSlG2Found, 2, 1, 0, -1, 0},
        {line(0, 2, 1, 2), kSlG2NoPoint, 0, 0, 0, 0, 0},
        {line(0, 0, 0, 1), kSlG2Found, 2, 0, 1, 0, -1},
        {line(1, -1, 1, 1), kSlG2Tangent, 1, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SLg2sol s;
        ASSERT_EQ(slG2SolCirXLine(&unitCircle, &c.l, &s, 0), 0);
        EXPECT_EQ(s.code, c.code);
        ASSERT_EQ(s.count, c.count);
        if (c.count > 0) {
            EXPECT_NEAR(s.x[0], c.x0, 1e-9);
            EXPECT_NEAR(s.y[0], c.y0, 1e-9);
        }
        if (c.count > 1) {
            EXPECT_NEAR(s.x[1], c.x1, 1e-9);
            EXPECT_NEAR(s.y[1], c.y1, 1e-9);
        }
    }
    SLg2sol s;
    const SLg2lseg outside = seg(2, -1, 2, 1), half = seg(0, -2, 0, 0.5);
    slG2SolCirXLSeg(&unitCircle, &outside, &s, kSlG2BoundBox1);
    EXPECT_EQ(s.code, kSlG2NoPoint);
    // The line meets the circle at (0, 1) and (0, -1), but the segment stops at y = 0.5, so only
    // the lower point is kept.
    slG2SolCirXLSeg(&unitCircle, &half, &s, kSlG2BoundBox1);
    EXPECT_EQ(s.code, kSlG2Found);
    ASSERT_EQ(s.count, 1);
    EXPECT_NEAR(s.y[0], -1, 1e-12);
}

TEST(G2Solve, DiscriminantBandsAroundTangency)
{
    struct Case {
        double y;
        int32_t code;
        int count;
    } cases[] = {
        {1 + 1e-10, kSlG2Tangent, 1}, // within 1e-8 of a double root
        {1 + 1e-8, kSlG2NearMiss, 0}, // slightly negative discriminant
        {1.0001, kSlG2NoPoint, 0},
    };
    for (const auto& c : cases) {
        const SLg2line l = line(0, c.y, 1, c.y);
        SLg2sol s;
        slG2SolCirXLine(&unitCircle, &l, &s, 0);
        EXPECT_EQ(s.code, c.code) << c.y;
        EXPECT_EQ(s.count, c.count) << c.y;
    }
}

TEST(G2Solve, QuarterArcWithDiagonals)
{
    const SLg2arc q = arc(0, 0, 1, 0, 0, 1);
    const SLg2line diag = line(0, 0, 1, 1), anti = line(0, 0, 1, -1);
    SLg2sol s;
    slG2SolArcXLine(&q, &diag, &s, kSlG2BoundBox1);
    ASSERT_EQ(s.count, 1);
    EXPECT_NEAR(s.x[0], std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(s.y[0], std::sqrt(0.5), 1e-12);
    slG2SolArcXLine(&q, &anti, &s, kSlG2BoundBox1);
    EXPECT_EQ(s.code, kSlG2NoPoint);
    // Flag 0 skips the check against the arc, so both points of the full circle come back although
    // neither lies on the quarter.
    slG2SolArcXLine(&q, &anti, &s, 0);
    EXPECT_EQ(s.count, 2);
    // Through 180 degrees: a half arc over the top meets y = 0.5 twice.
    const SLg2arc top = arc(0, 0, 1, 0, -1, 0);
    const SLg2lseg chord = seg(-2, 0.5, 2, 0.5);
    slG2SolArcXLSeg(&top, &chord, &s, kSlG2BoundBox2);
    EXPECT_EQ(s.count, 2);
    // Run clockwise from (1, 0) to (-1, 0), the arc is the lower half and cannot reach y = 0.5.
    const SLg2arc bottom = arc(0, 0, 1, 0, -1, 0, true);
    slG2SolArcXLSeg(&bottom, &chord, &s, kSlG2BoundBox2);
    EXPECT_EQ(s.count, 0);
}

TEST(G2Solve, CirclePairs)
{
    const SLg2cir right{2, 0, 1}, same{0, 0, 1}, nearSame{0, 0, 1.0000005}, overlap{1, 0, 1};
    SLg2sol s;
    EXPECT_EQ(slG2SolCirXCir(&unitCircle, &right, &s), 0);
    EXPECT_EQ(s.code, kSlG2Tangent);
    ASSERT_EQ(s.count, 1);
    EXPECT_NEAR(s.x[0], 1, 1e-12);
    // Circles around the same centre return 1 instead of 0. A radius differing by 5e-7 gets a code
    // of its own, apart from equal circles.
    EXPECT_EQ(slG2SolCirXCir(&unitCircle, &nearSame, &s), 1);
    EXPECT_EQ(s.code, kSlG2NearConcentric);
    EXPECT_EQ(slG2SolCirXCir(&unitCircle, &same, &s), 1);
    EXPECT_EQ(s.code, kSlG2SameCircle);
    EXPECT_EQ(slG2SolCirXCir(&unitCircle, &overlap, &s), 0);
    EXPECT_EQ(s.count, 2);

    // The code tells how the circles meet; count tells what lies on the arc.
    const SLg2arc upper = arc(1, 0, 2, 0, 0, 0);
    // The circles meet at (0.5, 0.866) and (0.5, -0.866), and only the first lies on the upper
    // half arc.
    EXPECT_EQ(slG2SolCirXArc(&unitCircle, &upper, &s), 0);
    EXPECT_EQ(s.code, kSlG2Found);
    ASSERT_EQ(s.count, 1);
    EXPECT_GT(s.y[0], 0);
    const SLg2arc lowerLeft = arc(0, 0, -1, 0, 0, -1);
    // Neither point lies on both arcs, so the count is 0 while the code still says found. Callers
    // have to check the count before reading points.
    EXPECT_EQ(slG2SolArcXArc(&upper, &lowerLeft, &s), 0);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.code, kSlG2Found);
}

TEST(G2Solve, SolversAreReentrantAcrossThreads)
{
    const SLg2line l = line(0, 0, 1, 0);
    std::vector<std::thread> workers;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            // Each thread solves its own radius, so a result buffer shared between threads would
            // show up as another thread's x. The check relies on the point with the larger x
            // coming first.
            const SLg2cir c{0, 0, 1.0 + t};
            for (int i = 0; i < 2000; ++i) {
                SLg2sol s;
                slG2SolCirXLine(&c, &l, &s, 0);
                if (s.count != 2 || s.x[0] != 1.0 + t)
                    ++wrong;
            }
        });
    for (auto& w : workers)
        w.join();
    // The workers only count mismatches in an atomic, and the assertion runs once they have all
    // been joined.
    EXPECT_EQ(wrong.load(), 0);
}

TEST(G2TriOverlap, ContainedDisjointAndPartial)
{
    SLg2tri big, small, far, shifted;
    slG2BuildTri3Vrtx(&big, 0, 0, 10, 0, 0, 10);
    slG2BuildTri3Vrtx(&small, 1, 1, 2, 1, 1, 2);
    slG2BuildTri3Vrtx(&far, 20, 20, 21, 20, 20, 21);
    slG2BuildTri3Vrtx(&shifted, 5, -1, 5, 4, 0, 4); // clockwise on purpose
    SLg2solTriAxTriB r;
    // Swapping the triangles moves the remaining area from region2 to region3, so the argument
    // order decides which region to read.
    ASSERT_EQ(slG2TriXTri(&small, &big, &r), 0);
    EXPECT_EQ(r.commonCount, 3);
    EXPECT_EQ(r.region2Count[0], 3);
    ASSERT_EQ(slG2TriXTri(&big, &small, &r), 0);
    EXPECT_EQ(r.region3Count[0], 3);
    ASSERT_EQ(slG2TriXTri(&big, &far, &r), 0);
    EXPECT_EQ(r.commonCount, 0);
    EXPECT_EQ(r.region2Count[0], 0);
    ASSERT_EQ(slG2TriXTri(&big, &shifted, &r), 0);
    // Two triangles share a convex shape with at most six corners. Here the corner (5, -1) sticks
    // out below, and the common part has the corners (4, 0), (5, 0), (5, 4) and (0, 4).
    EXPECT_GE(r.commonCount, 3);
    EXPECT_LE(r.commonCount, 6);
    EXPECT_GE(r.region2Count[0], 3);
    EXPECT_GE(r.region3Count[0], 3);
}

} // namespace
