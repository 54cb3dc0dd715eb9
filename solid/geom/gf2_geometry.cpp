// The older value-based plane geometry: builders, solvers and tests.
#include "geom/circle_line_roots.h"
#include "sl_angle.h"
#include "sl_gf2.h"

#include <algorithm>
#include <cmath>

namespace {

// One tolerance for coordinates, angles, determinants and discriminants alike; on unnormalised
// line coefficients its meaning scales with their size.
constexpr double kEps = 1e-8;

gF2entity circleBox(gF2entity e)
{
    gF2cir_rect(&e);
    return e;
}

bool isSegment(const gF2entity& e) { return e.type == kGF2Segment; }

// The point lies on a segment along its dominant axis.
bool withinSegment(const gF2entity& s, double u, double v)
{
    // Infinite lines accept every point. For a segment only the axis it extends along most is
    // tested: |a| is its height and |b| its width, so a steep segment is checked by v and a flat
    // one by u.
    if (!isSegment(s))
        return true;
    if (std::fabs(s.a) > std::fabs(s.b))
        return v >= s.ymin && v <= s.ymax;
    return u >= s.xmin && u <= s.xmax;
}

bool sharesEndPoint(const gF2entity& e1, const gF2entity& e2)
{
    const double p[2][2] = {{e1.x1, e1.y1}, {e1.x2, e1.y2}};
    const double q[2][2] = {{e2.x1, e2.y1}, {e2.x2, e2.y2}};
    for (const auto& a : p)
        for (const auto& b : q)
            if (std::fabs(a[0] - b[0]) < kEps && std::fabs(a[1] - b[1]) < kEps)
                return true;
    return false;
}

double coincidence(const gF2entity& e1, const gF2entity& e2)
{
    const bool aBoth = std::fabs(e1.a) > kEps && std::fabs(e2.a) > kEps;
    const bool bBoth = std::fabs(e1.b) > kEps && std::fabs(e2.b) > kEps;
    if (aBoth)
        return bBoth ? e1.c / (e1.a * e1.b) - e2.c / (e2.a * e2.b) : e1.c / e1.a - e2.c / e2.a;
    // The fallback 1e-5 lies above the 1e-6 limit used by gF2sol_lxl, so lines with no coefficient
    // to compare count as different.
    return bBoth ? e1.c / e1.b - e2.c / e2.b : 1e-5;
}

// Angle of a point about an arc's centre, measured from the window start in [0, 2pi).
double windowOffset(const gF2entity& arc, double u, double v)
{
    // The added turn handles windows that cross the jump of atan2 at pi. With start 3 and a point
    // at angle -3, the difference -6 becomes about 0.283, a short way into the window.
    double rho = std::atan2(v - arc.cy, u - arc.cx) - arc.start;
    if (rho < 0)
        rho += 2 * kPi;
    return rho;
}

// Carries the near miss beside the solution so that gF2sol_cxc can pass it on when no point is
// left.
struct CircleLineOutcome {
    gF2solution sol;
    bool nearMiss;
};

// Grades the discriminant: within 1e-8 of zero is one tangent point, above that two points, and
// from there down to -1e-6 a near miss without points. The points found are then cut to the
// segment's box and the arc's window, so a positive discriminant can still end with no point.
CircleLineOutcome circleLine(const gF2entity& circle, const gF2entity& line)
{
    CircleLineOutcome out{};
    gF2solution& sol = out.sol;
    long status = kSlG2Found;
    const CircleLineRoots roots = circleLineRoots(circle.cx, circle.cy, circle.r, line.a, line.b, line.c);
    int found = 0;
    if (std::fabs(roots.disc) < kEps) {
        found = 1;
        status = kSlG2Tangent;
    } else if (roots.disc > 0) {
        found = 2;
    } else if (roots.disc > -1e-6 || roots.vertical) {
        sol.status = roots.disc > -1e-6 ? kSlG2NearMiss : kSlG2NoPoint;
        out.nearMiss = sol.status == kSlG2NearMiss;
        return out;
    }
    for (int i = 0; i < found; ++i) {
        const double u = roots.x[i], v = roots.y[i];
        // Both axes are tested here, unlike withinSegment. The box margin of 0.0001 keeps points
        // on horizontal and vertical segments from being lost to rounding.
        if (isSegment(line) && (u < line.xmin || u > line.xmax || v < line.ymin || v > line.ymax))
            continue;
        if (circle.type == kGF2Arc) {
            const double rho = windowOffset(circle, u, v);
            // An offset near 0 or near a full turn is the start of the window itself, which
            // rounding may place on either side, so it is accepted without looking at the sweep.
            if (std::fabs(rho) > kEps && std::fabs(rho - 2 * kPi) > kEps && rho > circle.sweep)
                continue;
        }
        sol.x[sol.count] = u;
        sol.y[sol.count++] = v;
    }
    // The roots were dropped by the segment or arc limits although the line all but touches the
    // circle; this is reported as a near miss.
    if (sol.count == 0 && !roots.vertical && std::fabs(roots.disc) < 1e-6) {
        sol.status = kSlG2NearMiss;
        out.nearMiss = true;
        return out;
    }
    sol.status = sol.count == 0 ? kSlG2NoPoint : status;
    return out;
}

} // namespace

// Builds a*u + b*v + c = 0 from a direction. Direction (1,0) through (0,2) gives a = 0, b = -1, c
// = 2, which is v = 2. A direction with almost no u part becomes u = px with a fixed to 1. The
// point fields stay zero.
gF2entity gF2line_vec1p1(double vx, double vy, double px, double py)
{
    gF2entity e{};
    e.type = kGF2Line;
    if (std::fabs(vx) > kEps) {
        e.a = vy;
        e.b = -vx;
        e.c = vx * py - vy * px;
    } else {
        e.a = 1;
        e.b = 0;
        e.c = -px;
    }
    return e;
}

// The coefficients are not normalised and grow with the distance between the points. The left side
// of p1 to p2 is positive: (0,0)-(1,0) gives a = 0, b = 1, so points above are positive.
// gF2line_vec1p1 gives the opposite sign for direction (1,0), which matters to gF2_relation_check.
gF2entity gF2line_p1p2(double x1, double y1, double x2, double y2)
{
    gF2entity e{};
    e.type = kGF2Line;
    e.a = y1 - y2;
    e.b = x2 - x1;
    e.c = x1 * y2 - x2 * y1;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    return e;
}

gF2entity gF2lseg_p1p2(double x1, double y1, double x2, double y2)
{
    gF2entity e = gF2line_p1p2(x1, y1, x2, y2);
    e.type = kGF2Segment;
    // The margin gives horizontal and vertical segments a box with some thickness, so that
    // computed crossings on them pass the range tests.
    e.xmin = std::min(x1, x2) - 0.0001;
    e.xmax = std::max(x1, x2) + 0.0001;
    e.ymin = std::min(y1, y2) - 0.0001;
    e.ymax = std::max(y1, y2) + 0.0001;
    return e;
}

gF2entity gF2cir_c0p1p2(double cx, double cy, double px, double py, double, double)
{
    gF2entity e{};
    e.type = kGF2Circle;
    e.cx = cx;
    e.cy = cy;
    e.r = std::hypot(px - cx, py - cy);
    return circleBox(e);
}

gF2entity gF2arc_c0p1p2(double cx, double cy, double x1, double y1, double x2, double y2, unsigned short direction)
{
    // Kept counter-clockwise: a clockwise arc from p1 to p2 is the window from p2 to p1.
    const double sx = direction == 0 ? x1 : x2, sy = direction == 0 ? y1 : y2;
    const double ex = direction == 0 ? x2 : x1, ey = direction == 0 ? y2 : y1;
    gF2entity e{};
    e.type = kGF2Arc;
    e.cx = cx;
    e.cy = cy;
    // The radius is taken from the window's first point; the other point contributes only its
    // angle.
    e.r = std::hypot(sx - cx, sy - cy);
    double alpha = std::atan2(sy - cy, sx - cx);
    // Angles just above -pi and just below pi are the same direction; using pi for both keeps the
    // start from depending on rounding.
    if (std::fabs(std::fabs(alpha) - kPi) < kEps)
        alpha = kPi;
    double lambda = std::atan2(ey - cy, ex - cx) - alpha;
    if (lambda < 0)
        lambda += 2 * kPi;
    if (lambda > 2 * kPi)
        lambda -= 2 * kPi;
    // The window is widened by a ten-thousandth of the sweep at both ends, so that the arc's own
    // end points test as inside. A quarter turn of 1.5708 starts about 0.000157 earlier and sweeps
    // about 1.57111.
    const double mu = lambda / 10000;
    e.start = alpha - mu;
    if (e.start < -2 * kPi)
        e.start += 2 * kPi;
    e.sweep = lambda + 2 * mu;
    // The box is that of the whole circle, not just of the part the arc covers.
    gF2cir_rect(&e);
    return e;
}

gF2entity gF2cir_p1p2p3(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Twice the signed area of the triangle. Points on one line have no circle and return a zeroed
    // entity, so callers should look at the type before using the result.
    const double det = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    if (std::fabs(det) <= kEps)
        return gF2entity{};
    // Centre from the two perpendicular bisector equations.
    const double b1 = (x2 * x2 - x1 * x1 + y2 * y2 - y1 * y1) / 2;
    const double b2 = (x3 * x3 - x1 * x1 + y3 * y3 - y1 * y1) / 2;
    // Cramer's rule on the two equations. For (0,0), (2,0), (0,2): det = 4 and b1 = b2 = 2, so the
    // centre is (1,1).
    const double cx = (b1 * (y3 - y1) - b2 * (y2 - y1)) / det;
    const double cy = ((x2 - x1) * b2 - (x3 - x1) * b1) / det;
    return gF2cir_c0p1p2(cx, cy, x1, y1, 0, 0);
}

// The sign of r chooses both the side of the chord for the centre and the direction of travel.
// From (2,0) to (0,0), r = sqrt(2) puts the centre at (1,-1) and runs counter-clockwise; r =
// -sqrt(2) puts it at (1,1) and runs clockwise. Both sweep a quarter turn.
gF2entity gF2arc_p1p2r(double x1, double y1, double x2, double y2, double r)
{
    const double h = std::hypot(x1 - x2, y1 - y2) / 2;
    // Distance from the middle of the chord to the centre; fabs keeps the root real when |r| is
    // less than half the chord.
    double l = std::sqrt(std::fabs(r * r - h * h));
    const double theta = std::atan2(y1 - y2, x1 - x2);
    if (r >= 0)
        l = -l;
    const double cx = x2 + h * std::cos(theta) - l * std::sin(theta);
    const double cy = y2 + h * std::sin(theta) + l * std::cos(theta);
    return gF2arc_c0p1p2(cx, cy, x1, y1, x2, y2, r < 0 ? 1 : 0);
}

// Changes only the type. Start and sweep stay in the copy but are ignored, since circleLine tests
// the window for arcs only.
gF2entity gF2arctocir(gF2entity e)
{
    e.type = kGF2Circle;
    return e;
}

void gF2cir_rect(gF2entity* e)
{
    if (!e)
        return;
    // The margin grows with the radius but never falls below 1e-8; a radius of 10 gives 0.000002.
    // The box must be rebuilt whenever the centre or radius changes.
    const double m = std::max(2 * e->r / 1e7, 1e-8);
    e->xmin = e->cx - (e->r + m);
    e->xmax = e->cx + (e->r + m);
    e->ymin = e->cy - (e->r + m);
    e->ymax = e->cy + (e->r + m);
}

void gF2arc_rect(gF2entity* e)
{
    if (!e)
        return;
    // Here the margin grows with the square of the radius: a radius of 10 gives 20 * 10 / 1e7 =
    // 0.00002, ten times that of gF2cir_rect.
    auto margin = [&](double c) { return std::max(((c + e->r) - (c - e->r)) * e->r / 1e7, 1e-8); };
    const double mx = margin(e->cx), my = margin(e->cy);
    e->xmin = e->cx - (e->r + mx);
    e->xmax = e->cx + (e->r + mx);
    e->ymin = e->cy - (e->r + my);
    e->ymax = e->cy + (e->r + my);
}

gF2solution gF2sol_lxl(gF2entity e1, gF2entity e2)
{
    gF2solution sol{};
    const double det = e1.b * e2.a - e2.b * e1.a;
    if (std::fabs(det) > kEps) {
        const double v = (e2.c * e1.a - e1.c * e2.a) / det;
        // Solves for u on the line with the larger |a|, which is the more accurate divisor; it
        // cannot be zero, because det would then be zero too. For u + v - 3 = 0 and u - v - 1 = 0,
        // det is 2, v is 1 and u is 2.
        const double u = std::fabs(e2.a) > std::fabs(e1.a) ? -(e2.b * v + e2.c) / e2.a : -(e1.b * v + e1.c) / e1.a;
        if (!withinSegment(e1, u, v) || !withinSegment(e2, u, v)) {
            sol.status = kSlG2NoPoint;
            return sol;
        }
        sol.count = 1;
        sol.x[0] = u;
        sol.y[0] = v;
        return sol;
    }
    // Only segments carry end points; a line's point fields may be unset.
    if (isSegment(e1) && isSegment(e2) && sharesEndPoint(e1, e2))
        sol.status = kSlG2SameLine;
    else
        sol.status = std::fabs(coincidence(e1, e2)) < 1e-6 ? kSlG2SameLine : kSlG2NoPoint;
    return sol;
}

gF2solution gF2sol_cxl(gF2entity circle, gF2entity line) { return circleLine(circle, line).sol; }

gF2solution gF2sol_cxc(gF2entity e1, gF2entity e2)
{
    gF2solution sol{};
    const bool concentric = std::fabs(e1.cx - e2.cx) < kEps && std::fabs(e1.cy - e2.cy) < kEps;
    const double dr = std::fabs(e1.r - e2.r);
    // Must come first: with equal centres the radical line below would have a = b = 0 and describe
    // no line.
    if (concentric) {
        sol.status = dr < kEps ? kSlG2SameCircle : dr < 1e-6 ? kSlG2NearConcentric : kSlG2NoPoint;
        return sol;
    }
    gF2entity radical{};
    radical.type = kGF2Line;
    // Subtracting the two circle equations leaves the line through their common points, which
    // turns the problem into circle with line. Centres (0,0) and (6,0) with radius 5 give 12u - 36
    // = 0, so u = 3 and v is 4 or -4.
    radical.a = -2 * (e1.cx - e2.cx);
    radical.b = -2 * (e1.cy - e2.cy);
    radical.c = e1.cx * e1.cx - e2.cx * e2.cx + e1.cy * e1.cy - e2.cy * e2.cy - e1.r * e1.r + e2.r * e2.r;
    // The first arc is solved as a full circle so that both windows are applied in one place, in
    // the loop below.
    const CircleLineOutcome line = circleLine(gF2arctocir(e1), radical);
    const bool arc1 = e1.type == kGF2Arc, arc2 = e2.type == kGF2Arc;
    for (int i = 0; i < line.sol.count; ++i) {
        const double u = line.sol.x[i], v = line.sol.y[i];
        // 1000 stands for no window and exceeds a sweep of one turn; the arc flags then decide. A
        // point is kept when it lies inside the window of each entity that is an arc.
        const double rho1 = arc1 ? windowOffset(e1, u, v) : 1000;
        const double rho2 = arc2 ? windowOffset(e2, u, v) : 1000;
        const bool keep = arc2 ? (rho1 <= e1.sweep && rho2 <= e2.sweep) || (!arc1 && rho2 <= e2.sweep)
                               : rho1 <= e1.sweep || !arc1;
        if (!keep)
            continue;
        sol.x[sol.count] = u;
        sol.y[sol.count++] = v;
    }
    if (sol.count > 0)
        sol.status = sol.count == 1 && line.sol.status == kSlG2Tangent ? kSlG2Tangent : kSlG2Found;
    else
        sol.status = line.nearMiss ? kSlG2NearMiss : kSlG2NoPoint;
    return sol;
}

long gF2_cross_check(gF2entity e1, gF2entity e2)
{
    constexpr double m = 0.0001;
    // Separated only if a gap wider than 0.0001 exists on some axis, so touching boxes count as
    // crossing. Both entities need a filled box, which the plain line builders leave at zero.
    const bool apart = e1.xmin - e2.xmax > m || e2.xmin - e1.xmax > m || e1.ymin - e2.ymax > m ||
                       e2.ymin - e1.ymax > m;
    return apart ? 0 : 1;
}

double gF2_distance_pline(gF2entity line, double px, double py)
{
    return std::fabs(line.a * px + line.b * py + line.c) / std::sqrt(line.a * line.a + line.b * line.b);
}

double gF2_distance_plseg(double px, double py, double x1, double y1, double x2, double y2)
{
    if (std::fabs(x1 - x2) < kEps && std::fabs(y1 - y2) < kEps)
        return std::hypot(px - x1, py - y1);
    const double theta = std::atan2(y2 - y1, x2 - x1);
    const double c = std::cos(theta), s = std::sin(theta);
    // Signed positions of the two ends along the segment, seen from the point. Equal signs put the
    // point beyond an end, and the nearer end gives the distance. For (0,0)-(10,0), point (4,3)
    // has -4 and 6 and uses the perpendicular 3; point (13,4) has -13 and -3 and gives 5.
    const double s1 = (x1 - px) * c + (y1 - py) * s, s2 = (x2 - px) * c + (y2 - py) * s;
    if ((s1 < 0 && s2 < 0) || (s1 > 0 && s2 > 0))
        return std::min(std::hypot(px - x1, py - y1), std::hypot(px - x2, py - y2));
    return std::fabs(-(x1 - px) * s + (y1 - py) * c);
}

long gF2_relation_check(gF2entity line, double px, double py)
{
    const double s = line.a * px + line.b * py + line.c;
    if (std::fabs(s) < kEps)
        return 1008;
    return s > 0 ? 1006 : 1007;
}

long gF2_clipping(gF2fposuv min, gF2fposuv max, gF2fposuv p1, gF2fposuv p2)
{
    auto outCode = [&](gF2fposuv p) {
        // One bit per side: 1 above, 2 below, 4 right, 8 left. A point inside or on the border has
        // code 0.
        int code = p.v > max.v ? 1 : (p.v < min.v ? 2 : 0);
        code |= p.u > max.u ? 4 : (p.u < min.u ? 8 : 0);
        return code;
    };
    const int c1 = outCode(p1), c2 = outCode(p2);
    if (c1 == 0 && c2 == 0)
        return 1;
    // A shared bit puts both ends beyond the same side, so nothing of the segment can reach the
    // window.
    if (c1 & c2)
        return 0;
    const gF2entity segment = gF2lseg_p1p2(p1.u, p1.v, p2.u, p2.v);
    // The order must match the bits of outCode, because side i is tried only if bit 1 << i is set.
    // In a window from 0 to 10, (-1,5)-(5,11) has codes 8 and 1 and crosses the top at u = 4.
    const gF2entity sides[4] = {
        gF2lseg_p1p2(min.u, max.v, max.u, max.v), // top
        gF2lseg_p1p2(min.u, min.v, max.u, min.v), // bottom
        gF2lseg_p1p2(max.u, min.v, max.u, max.v), // right
        gF2lseg_p1p2(min.u, min.v, min.u, max.v), // left
    };
    for (int i = 0; i < 4; ++i)
        if (((c1 | c2) & (1 << i)) && gF2sol_lxl(segment, sides[i]).count > 0)
            return 1;
    return 0;
}

double gF2_length_vec(double x, double y) { return std::sqrt(x * x + y * y); }

double gF2_cosangle_vec1vec2(double x1, double y1, double x2, double y2)
{
    return (x1 * x2 + y1 * y2) / (std::sqrt(x1 * x1 + y1 * y1) * std::sqrt(x2 * x2 + y2 * y2));
}
