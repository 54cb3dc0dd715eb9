// Triangle tests in double precision: Moeller's interval test in its division-free form
// with a coplanar branch, the margin test through edge capsules, the triangle-box
// separating-axis test, the segment-triangle determinant test and the capsule test.
#include "collision/tri_tests.h"

#include <algorithm>
#include <cmath>

#include "collision/aabb_collider.h"
#include "sl_geom_status.h"
#include "sl_vec.h"

namespace {

// Decides whether triangles, segments, capsules and boxes meet, mostly by comparing products so
// that few divisions are needed. The two spatial triangle tests first look for a triangle wholly
// on one side of the other's plane, then compare the stretches both cut from the planes' common
// line, and turn to a projected 2D test when the planes coincide. The margin test does this with
// one triangle shifted along its normal, and then tries that triangle's unshifted edges as
// capsules. The only state kept between calls is in the caller's collider, which receives a
// counter, an outcome and debug points.
constexpr double kPlaneEps = 1e-7;
constexpr double kCoplanarEps = 1e-10;
constexpr double kBoxFaceEps = 1e-10;
// Taken relative to the determinant for u and v, but as an absolute bound on t and on the limit.
constexpr double kSegEps = 1e-10;
// A segment meets a triangle only when the triangle is not seen edge-on: the determinant
// (twice the area times the cosine to the direction) is compared relative to the edges.
constexpr double kSegRelativeDet = 1e-9;

using namespace slvec;
double At(const txpos& p, int i) { return i == 0 ? p.x : (i == 1 ? p.y : p.z); }
// Values this close to a plane become exactly 0, so the sign products below treat the vertex as
// lying on the plane: 5e-8 turns into 0, 2e-7 stays.
double Snap(double d) { return std::fabs(d) < kPlaneEps ? 0 : d; }

// The two axes other than the normal's largest component.
void ProjectionAxes(const txpos& n, int& i0, int& i1)
{
    // Dropping the largest component keeps the projected triangle from collapsing to a line. A
    // normal of (1,2,8) leaves x and y; when all three are equal, y is dropped.
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax > ay) {
        if (ax > az) {
            i0 = 1;
            i1 = 2;
        } else {
            i0 = 0;
            i1 = 1;
        }
    } else if (az > ay) {
        i0 = 0;
        i1 = 1;
    } else {
        i0 = 0;
        i1 = 2;
    }
}

// Both shapes in one test must be read through the same pair of axes, or their projected
// coordinates do not compare.
struct Projection {
    int i0, i1;
};

// Does edge P + s(A) cross edge (a, b)? ax, ay are the first edge's projected components.
long EdgeEdge(double ax, double ay, const txpos& p, const txpos& a, const txpos& b, Projection pr)
{
    const double bx = At(a, pr.i0) - At(b, pr.i0), by = At(a, pr.i1) - At(b, pr.i1);
    const double cx = At(p, pr.i0) - At(a, pr.i0), cy = At(p, pr.i1) - At(a, pr.i1);
    // The crossing parameters are d / f on the first edge and e / f on the second; comparing d and
    // e with f by its sign avoids the division. From (0,0) to (2,0) against (1,-1) to (1,1), f is
    // 4 and d and e are 2, so they cross halfway. Ends that just touch count, while parallel edges
    // have f = 0 and give 0.
    const double f = ay * bx - ax * by;
    const double d = by * cx - bx * cy;
    if ((f > 0 && d >= 0 && d <= f) || (f < 0 && d <= 0 && d >= f)) {
        const double e = ax * cy - ay * cx;
        if (f > 0 ? (e >= 0 && e <= f) : (e <= 0 && e >= f))
            return 1;
    }
    return 0;
}

long EdgeAgainstEdges(const txpos& p, const txpos& q, const txpos& t0, const txpos& t1, const txpos& t2,
                      Projection pr)
{
    const double ax = At(q, pr.i0) - At(p, pr.i0), ay = At(q, pr.i1) - At(p, pr.i1);
    if (EdgeEdge(ax, ay, p, t0, t1, pr) || EdgeEdge(ax, ay, p, t1, t2, pr) || EdgeEdge(ax, ay, p, t2, t0, pr))
        return 1;
    return 0;
}

long PointInTri(const txpos& p, const txpos& t0, const txpos& t1, const txpos& t2, Projection pr)
{
    // Each s is the side of p against one edge line, and equal signs mean inside for either
    // winding. For (0,0), (4,0), (0,4) and p (1,1) they are -4, -8 and -4. A point on an edge has
    // a 0 among them and is not inside.
    const txpos* t[3] = {&t0, &t1, &t2};
    double s[3];
    for (int k = 0; k < 3; ++k) {
        const txpos& a = *t[k];
        const txpos& b = *t[(k + 1) % 3];
        const double ca = At(b, pr.i1) - At(a, pr.i1);
        const double cb = -(At(b, pr.i0) - At(a, pr.i0));
        const double cc = -ca * At(a, pr.i0) - cb * At(a, pr.i1);
        s[k] = ca * At(p, pr.i0) + cb * At(p, pr.i1) + cc;
    }
    return (s[0] * s[1] > 0 && s[0] * s[2] > 0) ? 1 : 0;
}

// Interval ends of one triangle on the line of the two planes, without division.
struct Interval {
    // The ends stand for a + b / x0 and a + c / x1; the divisions are put off until both intervals
    // can be brought to a common factor.
    double a, b, c, x0, x1;
};

bool ComputeInterval(const double vp[3], const double d[3], Interval& out)
{
    // Looks for the vertex alone on its side of the other plane, because the two edges leaving it
    // are the ones that cut that plane. With vp {0,4,2} and d {1,1,-1} vertex 2 is alone: a is 2,
    // b is 2, c is -2, x0 and x1 are -2, and the ends are 1 and 3. The later branches handle
    // vertices lying on the plane, and false means all three do.
    const double d0d1 = d[0] * d[1], d0d2 = d[0] * d[2];
    auto make = [&](int lone, int o1, int o2) {
        out = Interval{vp[lone], (vp[o1] - vp[lone]) * d[lone], (vp[o2] - vp[lone]) * d[lone], d[lone] - d[o1],
                       d[lone] - d[o2]};
    };
    if (d0d1 > 0)
        make(2, 0, 1);
    else if (d0d2 > 0)
        make(1, 0, 2);
    else if (d[1] * d[2] > 0 || d[0] != 0)
        make(0, 1, 2);
    else if (d[1] != 0)
        make(1, 0, 2);
    else if (d[2] != 0)
        make(2, 0, 1);
    else
        return false;
    return true;
}

bool AllClose(const double d[3])
{
    return std::fabs(d[0] - d[1]) <= kCoplanarEps && std::fabs(d[0] - d[2]) <= kCoplanarEps &&
           std::fabs(d[1] - d[2]) <= kCoplanarEps;
}

int LargestAxis(const txpos& d)
{
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (az > ax && az > ay)
        return 2;
    return ay > ax ? 1 : 0;
}

// 1 when the two intervals on the planes' common line overlap, 0 when apart, -2 when one
// triangle turned out to lie in the other's plane.
long IntervalsOverlap(const txpos* v[3], const txpos* u[3], const double dv[3], const double du[3], const txpos& dir,
                      double tolerance)
{
    // Positions along the common line are compared by one coordinate, the one that changes most
    // along it, which spares a true projection onto dir.
    const int axis = LargestAxis(dir);
    const double vp[3] = {At(*v[0], axis), At(*v[1], axis), At(*v[2], axis)};
    const double up[3] = {At(*u[0], axis), At(*u[1], axis), At(*u[2], axis)};
    // After Snap a distance is 0 or at least 1e-7 in size, so three that agree within 1e-10
    // without lying on one side are all 0. The callers compare this result with a literal -2.
    if (AllClose(dv) || AllClose(du))
        return kTriCoplanar;
    Interval p, q;
    if (!ComputeInterval(vp, dv, p) || !ComputeInterval(up, du, q))
        return kTriCoplanar;
    // Multiplying both intervals by the same xxyy clears the denominators; p.b / p.x0, for
    // instance, becomes p.b * p.x1 * yy.
    const double xx = p.x0 * p.x1, yy = q.x0 * q.x1, xxyy = xx * yy;
    double i1[2] = {p.a * xxyy + p.b * p.x1 * yy, p.a * xxyy + p.c * p.x0 * yy};
    double i2[2] = {q.a * xxyy + q.b * xx * q.x1, q.a * xxyy + q.c * xx * q.x0};
    if (i1[0] > i1[1])
        std::swap(i1[0], i1[1]);
    if (i2[0] > i2[1])
        std::swap(i2[0], i2[1]);
    // The tolerance gets the same factor as the interval ends. At tolerance 0, intervals 1 to 3
    // and 3 to 5 still overlap, as only a gap above the slack separates.
    const double slack = std::fabs(xxyy * tolerance);
    return (i2[0] - i1[1] > slack || i1[0] - i2[1] > slack) ? 0 : 1;
}

// The results are true lengths only for a unit normal; otherwise they, and the cut in Snap, are
// scaled by the length of n.
void PlaneDistances(const txpos& n, const txpos& origin, const txpos* p[3], double out[3])
{
    const double c = Dot(n, origin);
    for (int k = 0; k < 3; ++k)
        out[k] = Snap(Dot(n, *p[k]) - c);
}

bool OneSide(const double d[3])
{
    // Strict on purpose of the zero case: a vertex on the plane makes a product 0, so a touching
    // triangle is not rejected.
    return d[0] * d[1] > 0 && d[0] * d[2] > 0;
}

long PointInTriangle3(const txpos& a, const txpos& b, const txpos& c, const txpos& x)
{
    // Expects x in the triangle's plane, which is why the capsule test projects first. The three
    // cross products then point the same way exactly when x is inside, and unlike in PointInTri a
    // point on an edge counts.
    const txpos u = Sub(a, x), v = Sub(b, x), w = Sub(c, x);
    const txpos uv = Cross(u, v), vw = Cross(v, w), wu = Cross(w, u);
    return (Dot(uv, vw) >= 0 && Dot(uv, wu) >= 0 && Dot(vw, wu) >= 0) ? 1 : 0;
}

txpos ProjectOnPlane(const txpos& x, const SLg3plane& pl)
{
    // Dividing by normsq lets the normal have any nonzero length, provided normsq matches it. For
    // normal (0,0,2), d -4 and normsq 4, a point at z = 5 moves by 1.5 normals, down to z = 2.
    const txpos n{pl.nx, pl.ny, pl.nz};
    return Sub(x, Scale(n, (Dot(n, x) + pl.d) / pl.normsq));
}

double PlaneDistanceSq(const txpos& x, const SLg3plane& pl)
{
    const double s = pl.nx * x.x + pl.ny * x.y + pl.nz * x.z + pl.d;
    return s * s / pl.normsq;
}

long CapsuleXTriangle(SLg3capsule* capsule, txpos* a, txpos* b, txpos* c, SLg3plane* plane, txpos* closest,
                      double* squaredDistance)
{
    if (!a || !b || !c || !plane || !capsule)
        return kAabbErrMissingArgument;
    // The radius is squared as a float before widening, so the limit carries single precision;
    // squaring it in double would shift verdicts right at the boundary.
    const float rf = capsule->r;
    const double r2 = static_cast<double>(rf * rf);
    const txpos& p = capsule->p1;
    const txpos& q = capsule->p2;
    const txpos pp = ProjectOnPlane(p, *plane), qq = ProjectOnPlane(q, *plane);
    const bool inP = PointInTriangle3(*a, *b, *c, pp), inQ = PointInTriangle3(*a, *b, *c, qq);
    SLg3lseg axis{};
    long status = slG3BuildLSeg2Vrtx(&axis, q.x, q.y, q.z, p.x, p.y, p.z);
    if (status < 0)
        return status;
    // An axis end projecting outside the triangle can be nearest to an edge, so the edges are
    // tried unless both ends project inside.
    if (!(inP && inQ)) {
        const txpos* edges[3][2] = {{b, a}, {c, b}, {a, c}};
        for (auto& e : edges) {
            SLg3lseg edge{};
            if ((status = slG3BuildLSeg2Vrtx(&edge, e[0]->x, e[0]->y, e[0]->z, e[1]->x, e[1]->y, e[1]->z)) < 0)
                return status;
            txpos c1{}, c2{};
            if ((status = slG3ClosestSegToSeg(&axis, &edge, &c1, &c2)) < 0)
                return status;
            const txpos gap = Sub(c1, c2);
            const double d2 = Dot(gap, gap);
            // The first edge within the radius ends the test, so the reported points and distance
            // belong to that edge and need not be the smallest. A gap equal to the radius counts.
            if (r2 >= d2) {
                if (closest) {
                    closest[0] = c1;
                    closest[1] = c2;
                }
                if (squaredDistance)
                    *squaredDistance = d2;
                return 1;
            }
        }
    }
    struct End {
        bool inside;
        const txpos* point;
        txpos projected;
    };
    // Ends that project inside are measured straight to the plane; the others were already left to
    // the edge tests above.
    for (const End& e : {End{inP, &p, pp}, End{inQ, &q, qq}}) {
        if (!e.inside)
            continue;
        const double d2 = PlaneDistanceSq(*e.point, *plane);
        if (r2 >= d2) {
            if (closest) {
                closest[0] = *e.point;
                closest[1] = e.projected;
            }
            if (squaredDistance)
                *squaredDistance = d2;
            return 1;
        }
    }
    return 0;
}

// The edges of triangle 1 as capsules of radius `margin` against triangle 2.
long EdgesCapsuleXTri(const txpos& u1, const txpos& u2, const txpos& v0, const txpos& v1, const txpos& v2,
                      const txpos& n2, double n2u0, double margin, tagaabbtreecollider* collider, const txpos& u0)
{
    // n2 arrives with unit length, so 1 is the right normsq and the plane passes through u0.
    SLg3plane plane{n2.x, n2.y, n2.z, -n2u0, 1, 1};
    // Copies, because the capsule test takes pointers to non-const points.
    txpos a = u0, b = u1, c = u2;
    const bool debug = collider && (collider->mode & kAabbModeDebug);
    const txpos* ends[3][2] = {{&v0, &v1}, {&v1, &v2}, {&v2, &v0}};
    for (auto& e : ends) {
        SLg3capsule capsule{*e[0], *e[1], static_cast<float>(margin)};
        txpos closest[2];
        double d2 = 0;
        const long r = debug ? CapsuleXTriangle(&capsule, &a, &b, &c, &plane, closest, &d2)
                             : CapsuleXTriangle(&capsule, &a, &b, &c, &plane, nullptr, nullptr);
        if (r == 0)
            continue;
        if (debug && r > 0) {
            // This is the squared distance, as the capsule test delivers it.
            collider->debugDistance = d2;
            collider->debugPoints[0] = closest[0];
            collider->debugPoints[1] = closest[1];
            collider->debugPoints[2] = u0;
            collider->debugPoints[3] = u1;
            collider->debugPoints[4] = u2;
            collider->debugPoints[5] = capsule.p1;
            collider->debugPoints[6] = capsule.p2;
        }
        // Errors leave the loop here just like hits, so a negative code means the remaining edges
        // were not tried.
        return r;
    }
    return 0;
}

} // namespace

long TriTriCoplanar(const txpos& n, const txpos& v0, const txpos& v1, const txpos& v2, const txpos& u0,
                    const txpos& u1, const txpos& u2)
{
    Projection pr{};
    // The normal serves only to choose the projection, so neither its length nor its direction
    // along the line matters.
    ProjectionAxes(n, pr.i0, pr.i1);
    if (EdgeAgainstEdges(v0, v1, u0, u1, u2, pr) || EdgeAgainstEdges(v1, v2, u0, u1, u2, pr) ||
        EdgeAgainstEdges(v2, v0, u0, u1, u2, pr))
        return 1;
    // With no edges crossing, the triangles are either apart or one holds the other, so one vertex
    // of each is enough. Identical triangles were already caught above, through edges meeting at
    // shared corners.
    if (PointInTri(v0, u0, u1, u2, pr) || PointInTri(u0, v0, v1, v2, pr))
        return 1;
    return 0;
}

long TriTriIntersectMargin(const txpos* v1, const txpos* v2, const txpos* u0, const txpos* u1, const txpos* u2,
                           double margin, tagaabbtreecollider* collider, const txpos* v0)
{
    // The collider must not be null, since it is used before any check. A result of 0 leaves
    // debugOutcome as it was.
    long& outcome = collider->debugOutcome;
    if (!v0 || !v1 || !v2 || !u0 || !u1 || !u2) {
        outcome = kTriOutcomeError;
        return kAabbErrMissingVertex;
    }
    ++collider->triangleTests;
    txpos n1 = Cross(Sub(*v1, *v0), Sub(*v2, *v0));
    txpos n2 = Cross(Sub(*u1, *u0), Sub(*u2, *u0));
    // Unit normals make the plane values real lengths, which the comparison with margin further
    // down depends on.
    n1 = Scale(n1, 1 / Length(n1));
    n2 = Scale(n2, 1 / Length(n2));
    const txpos shift = Scale(n1, margin);
    const txpos s0 = Add(*v0, shift), s1 = Add(*v1, shift), s2 = Add(*v2, shift);
    const txpos* sv[3] = {&s0, &s1, &s2};
    const txpos* uv[3] = {u0, u1, u2};
    double du[3], dv[3];
    PlaneDistances(n1, s0, uv, du);
    bool tryCrossing = !OneSide(du);
    if (tryCrossing) {
        PlaneDistances(n2, *u0, sv, dv);
        tryCrossing = !OneSide(dv);
    }
    if (tryCrossing) {
        const txpos dir = Cross(n1, n2);
        if (dir.x == 0 && dir.y == 0 && dir.z == 0) {
            const long r = TriTriCoplanar(n1, *v0, *v1, *v2, *u0, *u1, *u2);
            if (r != 0) {
                outcome = kTriOutcomeError;
                return r;
            }
        } else {
            const long r = IntervalsOverlap(sv, uv, dv, du, dir, 0);
            if (r == -2) {
                const long c = TriTriCoplanar(n1, s0, s1, s2, *u0, *u1, *u2);
                if (c != 0) {
                    outcome = c > 0 ? kTriOutcomeCoplanar : kTriOutcomeError;
                    return c;
                }
            } else if (r == 1) {
                outcome = kTriOutcomeCrossing;
                return 1;
            }
        }
    }
    const txpos* v[3] = {v0, v1, v2};
    double d[3];
    PlaneDistances(n2, *u0, v, d);
    const double nearest = std::min({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
    // With v on one side of u's plane and no vertex nearer than margin, no edge capsule needs
    // trying. Distances 0.6, 0.8 and 0.7 with margin 0.5 end here.
    if (OneSide(d) && nearest >= margin)
        return 0;
    const long r = EdgesCapsuleXTri(*u1, *u2, *v0, *v1, *v2, n2, Dot(n2, *u0), margin, collider, *u0);
    if (r > 0)
        outcome = kTriOutcomeWithinMargin;
    return r;
}

// v0 comes last in the argument list, after the tolerance, so calls must not pass the vertices in
// plain order.
long TriTriIntersect(const txpos* v1, const txpos* v2, const txpos* u0, const txpos* u1, const txpos* u2,
                     double tolerance, const txpos* v0)
{
    if (!v0 || !v1 || !v2 || !u0 || !u1 || !u2)
        return kAabbErrMissingArgument;
    const txpos n1 = Cross(Sub(*v1, *v0), Sub(*v2, *v0));
    const txpos n2 = Cross(Sub(*u1, *u0), Sub(*u2, *u0));
    const txpos* v[3] = {v0, v1, v2};
    const txpos* u[3] = {u0, u1, u2};
    double du[3], dv[3];
    PlaneDistances(n1, *v0, u, du);
    const double t = tolerance;
    // For a nonzero du[0] this asks whether the other two lie on its side by more than t.
    // Distances 0.5, 0.2 and 0.3 are apart at t = 0.1, since 0.1 and 0.15 exceed 0.05, but go on
    // at t = 0.25. The normal is not normalised, so t is in units scaled by its length.
    if (du[0] * du[1] > std::fabs(du[0] * t) && du[0] * du[2] > std::fabs(du[0] * t))
        return 0;
    PlaneDistances(n2, *u0, v, dv);
    if (dv[0] * dv[1] > std::fabs(dv[0] * t) && dv[0] * dv[2] > std::fabs(dv[0] * t))
        return 0;
    const txpos dir = Cross(n1, n2);
    if (dir.x == 0 && dir.y == 0 && dir.z == 0)
        return TriTriCoplanar(n1, *v0, *v1, *v2, *u0, *u1, *u2);
    const long r = IntervalsOverlap(v, u, dv, du, dir, t);
    if (r == -2)
        return TriTriCoplanar(n1, *v0, *v1, *v2, *u0, *u1, *u2);
    return r;
}

long TriBoxOverlap(const tagaabbnodebox& box, const txpos& a, const txpos& b, const txpos& c, double margin)
{
    // Widening the half sizes and moving the box centre to the origin turns each later test into a
    // comparison with plus or minus a radius. Any axis that separates settles the answer as 0.
    const double h[3] = {box.hx + margin, box.hy + margin, box.hz + margin};
    const txpos centre{box.cx, box.cy, box.cz};
    const txpos v[3] = {Sub(a, centre), Sub(b, centre), Sub(c, centre)};
    const txpos e[3] = {Sub(v[1], v[0]), Sub(v[2], v[1]), Sub(v[0], v[2])};
    // Edge x box-axis separating axes.
    for (const txpos& edge : e)
        for (int axis = 0; axis < 3; ++axis) {
            txpos unit{axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
            const txpos l = Cross(unit, edge);
            const double p0 = Dot(l, v[0]), p1 = Dot(l, v[1]), p2 = Dot(l, v[2]);
            // r is the box's half extent along l. An edge parallel to the box axis gives a zero l
            // and all values 0, which separates nothing.
            const double r = h[0] * std::fabs(l.x) + h[1] * std::fabs(l.y) + h[2] * std::fabs(l.z);
            if (std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r)
                return 0;
        }
    for (int axis = 0; axis < 3; ++axis) {
        const double p0 = At(v[0], axis), p1 = At(v[1], axis), p2 = At(v[2], axis);
        if (std::min({p0, p1, p2}) - h[axis] > kBoxFaceEps || -h[axis] - std::max({p0, p1, p2}) > kBoxFaceEps)
            return 0;
    }
    const txpos n = Cross(e[0], e[1]);
    txpos vmin{}, vmax{};
    for (int axis = 0; axis < 3; ++axis) {
        // Picks the box corners furthest against and furthest along the normal, relative to v[0].
        // For half sizes of 1 and the triangle (4,0,0), (0,4,0), (0,0,4), n is (16,16,16) and vmax
        // is (-3,1,1); their product is -16, so the box lies wholly behind the plane.
        const double vv = At(v[0], axis), nn = At(n, axis);
        const double lo = nn > 0 ? -h[axis] - vv : h[axis] - vv;
        const double hi = nn > 0 ? h[axis] - vv : -h[axis] - vv;
        (axis == 0 ? vmin.x : axis == 1 ? vmin.y : vmin.z) = lo;
        (axis == 0 ? vmax.x : axis == 1 ? vmax.y : vmax.z) = hi;
    }
    if (Dot(n, vmin) > 0)
        return 0;
    return Dot(n, vmax) >= 0 ? 1 : 0;
}

long ColSegXTri(const txpos& p, const txpos& d, double limit, const txpos& v0, const txpos& v1, const txpos& v2,
                double* tOut, double* uOut, double* vOut)
{
    const txpos e1 = Sub(v1, v0), e2 = Sub(v2, v0);
    const txpos pv = Cross(d, e2);
    const double det = Dot(pv, e1);
    const double scale = Length(e1) * Length(e2);
    // The negated comparison also turns away NaN and triangles with a zero-length edge at v0.
    if (!(std::fabs(det) > kSegRelativeDet * scale))
        return 0;
    const double tol = kSegEps * std::fabs(det);
    const txpos s = Sub(p, v0);
    // u and v stay multiplied by det until the end, so the range test needs one form for each sign
    // of det. For v0 (0,0,0), v1 (2,0,0), v2 (0,2,0), p (0.5,0.5,3) and d (0,0,-1), det is 4, u
    // and v are 1 and t is 3; the outputs are 0.25, 0.25 and 3.
    double u = Dot(pv, s);
    const txpos q = Cross(s, e1);
    double v = Dot(q, d);
    if (std::fabs(u) < tol)
        u = 0;
    if (std::fabs(v) < tol)
        v = 0;
    if (det > 0 ? (u < 0 || u - det > tol || v < 0 || u + v - det > tol)
                : (u > 0 || u - det < -tol || v > 0 || u + v - det < -tol))
        return 0;
    double t = Dot(q, e2) / det;
    if (std::fabs(t) < kSegEps)
        t = 0;
    // t counts multiples of d, so limit does too. A limit of 1e-10 or less switches the check off
    // and accepts hits on the whole line, even behind p.
    if (limit > kSegEps && (t - limit >= kSegEps || t < 0))
        return 0;
    if (tOut)
        *tOut = t;
    if (uOut)
        *uOut = u / det;
    if (vOut)
        *vOut = v / det;
    return 1;
}

SL_API long slCollisionTriXTri(txpos* v0, txpos* v1, txpos* v2, txpos* u0, txpos* u1, txpos* u2, long spatial)
{
    if (spatial)
        return TriTriIntersect(v1, v2, u0, u1, u2, 0, v0);
    // The coplanar test dereferences its arguments, while the spatial one above checks them
    // itself. Nothing here verifies that the triangles share a plane: the second is simply
    // projected along an axis chosen from the first one's normal.
    if (!v0 || !v1 || !v2 || !u0 || !u1 || !u2)
        return kAabbErrMissingArgument;
    return TriTriCoplanar(Cross(Sub(*v1, *v0), Sub(*v2, *v0)), *v0, *v1, *v2, *u0, *u1, *u2);
}

SL_API long slCollision2DTriXSeg(const txpos* p, const txpos* q, const txpos* t0, const txpos* t1, const txpos* t2)
{
    if (!p || !q || !t0 || !t1 || !t2)
        return kAabbErrMissingArgument;
    Projection pr{};
    ProjectionAxes(Cross(Sub(*t1, *t0), Sub(*t2, *t0)), pr.i0, pr.i1);
    // A segment wholly inside crosses no edge, so its ends are tested too. Any offset from the
    // triangle's plane along the dropped axis is ignored.
    if (EdgeAgainstEdges(*p, *q, *t0, *t1, *t2, pr) || PointInTri(*p, *t0, *t1, *t2, pr) ||
        PointInTri(*q, *t0, *t1, *t2, pr))
        return 1;
    return 0;
}

SL_API long slColCapsuleXTriangle(SLg3capsule* capsule, txpos* a, txpos* b, txpos* c, SLg3plane* plane)
{
    // Null outputs are allowed and skip only the reporting, so the verdict equals that of the
    // debug variant.
    return CapsuleXTriangle(capsule, a, b, c, plane, nullptr, nullptr);
}

SL_API long slColCapsuleXTriangle_Debug(SLg3capsule* capsule, txpos* a, txpos* b, txpos* c, SLg3plane* plane,
                                        txpos* closest, double* squaredDistance)
{
    return CapsuleXTriangle(capsule, a, b, c, plane, closest, squaredDistance);
}
