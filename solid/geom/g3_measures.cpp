// Space measures, vector products, crossings of lines and segments with planes and
// polygons, and the sphere and capsule collision tests.
#include "geom/g3_internal.h"
#include "sl_g3.h"
#include "sl_geom_status.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace slvec;

// Distances are computed first and squared afterwards on request, so the caller picks the form
// with a single flag.
double squaredOr(double d, long squared) { return squared ? d * d : d; }
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

txpos segStart(const SLg3lseg& s) { return {s.x1, s.y1, s.z1}; }
txpos segEnd(const SLg3lseg& s) { return {s.x2, s.y2, s.z2}; }

// Writes all three coordinates or none: if one output pointer is null, nothing is stored and the
// callers turn the false result into kSlErrGeneral. The vector arrives by value, so the outputs
// may be the same variables the inputs were read from, as in slG3UnitVector.
bool write3(txpos v, double* x, double* y, double* z)
{
    if (!x || !y || !z)
        return false;
    *x = v.x;
    *y = v.y;
    *z = v.z;
    return true;
}

// Finds the nearest pair of points by solving for s along the first segment and t along the
// second, each kept within 0 to 1. For (0,0,0)-(10,0,0) and (4,3,0)-(4,8,0) the free solution is s
// = 0.4, t = -0.6; t is pinned to 0 and s worked out again as 0.4, which gives (4,0,0) and
// (4,3,0).
void closestPoints(const SLg3lseg& s1, const SLg3lseg& s2, txpos* c1, txpos* c2)
{
    // Compared with squared lengths, so a segment shorter than about 0.001 is treated as a point
    // and its length is not used as a divisor.
    constexpr double eps = 1e-6;
    const txpos p1 = segStart(s1), p2 = segStart(s2);
    const txpos d1 = Sub(segEnd(s1), p1), d2 = Sub(segEnd(s2), p2), r = Sub(p1, p2);
    const double a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    double s = 0, t = 0;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        t = clamp01(f / e);
    } else {
        const double c = Dot(d1, r);
        if (e <= eps) {
            s = clamp01(-c / a);
        } else {
            // den drops to zero for parallel segments, where many pairs are equally near; s = 0
            // then picks one and t follows from it.
            const double b = Dot(d1, d2), den = a * e - b * b;
            s = den != 0 ? clamp01((b * f - c * e) / den) : 0;
            t = (b * s + f) / e;
            // Clamping t alone would leave s belonging to a point that is no longer used, so s is
            // solved again for the end of the second segment that t was pinned to.
            if (t < 0) {
                t = 0;
                s = clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = clamp01((b - c) / a);
            }
        }
    }
    *c1 = Add(p1, Scale(d1, s));
    *c2 = Add(p2, Scale(d2, t));
}

// Segment with a plane; `inside` then rejects points outside a polygon.
template <typename Inside>
long segmentCrossing(const SLg3lseg* s, const SLg3plane* p, SLg3sol* sol, Inside inside)
{
    // Tests the pointers the callers have not tested themselves. The return value reports only bad
    // arguments; whether a crossing was found is read from the code in *sol, which stays zero when
    // there is none.
    if (!s || !p || !sol)
        return kSlErrGeneral;
    *sol = {};
    const double t = g3Tolerance();
    // Gives 4 for a point on the plane within the tolerance, 2 for the side the normal points to
    // and 1 for the other side. The values are packed into the result code below.
    auto classify = [&](txpos q) {
        const double d = planeDistance(*p, q);
        return std::fabs(d) <= t ? 4 : (d >= 0 ? 2 : 1);
    };
    const txpos a = segStart(*s), b = segEnd(*s);
    const int ca = classify(a), cb = classify(b);
    // Equal classes mean both ends are on one side, or both lie in the plane; neither case has a
    // single crossing point.
    if (ca == cb)
        return 0;
    const txpos n = planeNormal(*p), dir = lineDirection(s->line);
    // The direction comes from the stored line, not from the end points, so the two must agree.
    // Its length cancels out in the next step and need not be 1.
    const double nd = Dot(n, dir);
    if (nd == 0)
        return 0;
    const txpos q = Add(a, Scale(dir, -(Dot(n, a) + p->d) / nd));
    // On each axis the product is negative while q lies between the ends and positive once it is
    // past one of them. With ends at 0 and 10, q = 4 gives -24 and q = 12 gives 24. This matters
    // when an end was classed as on the plane but the exact crossing falls beyond it.
    if ((a.x - q.x) * (b.x - q.x) > t || (a.y - q.y) * (b.y - q.y) > t || (a.z - q.z) * (b.z - q.z) > t)
        return 0;
    // Runs last, so the polygon test sees only points that already lie on the plane and on the
    // segment. The code stored afterwards is start class plus 8 times end class: a segment from
    // side 2 to side 1 gives 2 + 8 = 10.
    if (!inside(q))
        return 0;
    *sol = {ca + 8 * cb, 0, q.x, q.y, q.z};
    return 0;
}

} // namespace

long slG3DistVrtxToVrtx(double x1, double y1, double z1, double x2, double y2, double z2, long squared, double* out)
{
    if (!out)
        return kSlErrGeneral;
    const txpos d = Sub({x2, y2, z2}, {x1, y1, z1});
    *out = squared ? Dot(d, d) : Length(d);
    return 0;
}

long slG3DistVrtxToLine(double x, double y, double z, const SLg3line* l, wchar_t squared, double* out)
{
    if (!l || !out)
        return kSlErrGeneral;
    *out = squaredOr(lineDistance(*l, {x, y, z}), squared);
    return 0;
}

long slG3PosDistVrtxToLine(txpos p, const SLg3line* l, wchar_t squared, double* out)
{
    return slG3DistVrtxToLine(p.x, p.y, p.z, l, squared, out);
}

// The raw value n.q + d is scaled by the normal's length, so norm and normsq must match the stored
// normal. For normal (0,0,2), d = -4 and point (0,0,5) it is 6, giving distance 6 / 2 = 3 or
// squared 36 / 4 = 9. With squared set, isSigned has no effect.
long slG3DistVrtxToPlane(double x, double y, double z, const SLg3plane* p, long squared, long isSigned, double* out)
{
    if (!p || !out)
        return kSlErrGeneral;
    const double s = Dot(planeNormal(*p), {x, y, z}) + p->d;
    if (squared)
        *out = s * s / p->normsq;
    else
        *out = isSigned ? s / p->norm : std::fabs(s / p->norm);
    return 0;
}

long slG3DistVrtxToSeg(double x, double y, double z, const SLg3lseg* s, long squared, double* out)
{
    if (!s || !out)
        return kSlErrGeneral;
    const txpos a = segStart(*s), d = Sub(segEnd(*s), a), q{x, y, z};
    const double len2 = Dot(d, d);
    // Clamping moves a foot beyond either end back to that end. A segment of zero length uses its
    // start point, which avoids a division by zero.
    const double t = len2 > 0 ? clamp01(Dot(Sub(q, a), d) / len2) : 0;
    const txpos diff = Sub(q, Add(a, Scale(d, t)));
    *out = squared ? Dot(diff, diff) : Length(diff);
    return 0;
}

long slG3ClosestSegToSeg(SLg3lseg* s1, SLg3lseg* s2, txpos* c1, txpos* c2)
{
    if (!s1 || !s2 || !c1 || !c2)
        return kSlErrGeneral;
    closestPoints(*s1, *s2, c1, c2);
    return 0;
}

// Shares closestPoints with slG3ClosestSegToSeg, so the distance always belongs to the pair of
// points that function reports.
long slG3DistSegToSeg(SLg3lseg* s1, SLg3lseg* s2, long squared, double* out)
{
    if (!s1 || !s2 || !out)
        return kSlErrGeneral;
    txpos a, b;
    closestPoints(*s1, *s2, &a, &b);
    const txpos d = Sub(a, b);
    *out = squared ? Dot(d, d) : Length(d);
    return 0;
}

// Reads the lengths stored with the line and does not measure the end points, so code that moves
// an end must also refresh the line.
long slG3LengthLSeg(const SLg3lseg* s, long squared, double* out)
{
    if (!s || !out)
        return kSlErrGeneral;
    *out = squared ? s->line.lensq : s->line.len;
    return 0;
}

long slG3LengthVector(double x, double y, double z, long squared, double* out)
{
    return slG3DistVrtxToVrtx(0, 0, 0, x, y, z, squared, out);
}

long slG3InnerProduct(double ax, double ay, double az, double bx, double by, double bz, double* out)
{
    if (!out)
        return kSlErrGeneral;
    *out = Dot({ax, ay, az}, {bx, by, bz});
    return 0;
}

double slG3PosInnerProduct(txpos a, txpos b) { return Dot(a, b); }

long slG3OuterProduct(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                      double* z)
{
    return write3(Cross({ax, ay, az}, {bx, by, bz}), x, y, z) ? 0 : kSlErrGeneral;
}

txpos slG3PosOuterProduct(txpos a, txpos b) { return Cross(a, b); }

long slG3Scalar3Product(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                        double cz, double* out)
{
    if (!out)
        return kSlErrGeneral;
    *out = Dot(Cross({ax, ay, az}, {bx, by, bz}), {cx, cy, cz});
    return 0;
}

// Grouped as (a x b) x c. The cross product is not associative, so a x (b x c) would in general be
// a different vector.
long slG3Vector3Product(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                        double cz, double* x, double* y, double* z)
{
    return write3(Cross(Cross({ax, ay, az}, {bx, by, bz}), {cx, cy, cz}), x, y, z) ? 0 : kSlErrGeneral;
}

// Stretches a to the length of b so that the sum halves the angle: (2,0,0) and (0,6,0) become
// (6,0,0) + (0,6,0) = (6,6,0). The result is not a unit vector, and a needs a nonzero length
// because it is divided by it.
long slG3Bisector2Vector(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                         double* z)
{
    const txpos a{ax, ay, az}, b{bx, by, bz};
    return write3(Add(Scale(a, Length(b) / Length(a)), b), x, y, z) ? 0 : kSlErrGeneral;
}

long slG3UnitVector(double* x, double* y, double* z)
{
    if (!x || !y || !z)
        return kSlErrGeneral;
    const double len = Length({*x, *y, *z});
    if (len > 0) // a zero vector stays zero rather than turning into NaN
        write3(Scale({*x, *y, *z}, 1 / len), x, y, z);
    return 0;
}

long slG3CosAngle2Vector(double ax, double ay, double az, double bx, double by, double bz, double* out)
{
    if (!out)
        return kSlErrGeneral;
    const txpos a{ax, ay, az}, b{bx, by, bz};
    const double la = Length(a), lb = Length(b);
    // A vector this short has no usable direction; the call fails and leaves *out untouched.
    if (la < 1e-10 || lb < 1e-10)
        return kSlErrGeneral;
    *out = Dot(a, b) / (la * lb);
    return 0;
}

long slG3Vector2Point(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                      double* z)
{
    return write3(Sub({bx, by, bz}, {ax, ay, az}), x, y, z) ? 0 : kSlErrGeneral;
}

txpos slG3PosVector2Point(txpos a, txpos b) { return Sub(b, a); }

long slG3PerpPointPlane(const SLg3plane* p, double x, double y, double z, double* ox, double* oy, double* oz)
{
    if (!p)
        return kSlErrGeneral;
    const txpos n = planeNormal(*p), q{x, y, z};
    // Dividing by normsq lets the normal have a length other than 1. For normal (0,0,2), d = -4
    // and q = (1,1,5), s is -6 / 4 = -1.5 and the foot is (1,1,2).
    const double s = -(Dot(n, q) + p->d) / p->normsq;
    return write3(Add(q, Scale(n, s)), ox, oy, oz) ? 0 : kSlErrGeneral;
}

long slG3PerpPointLine(const SLg3line* l, double x, double y, double z, double* ox, double* oy, double* oz)
{
    if (!l)
        return kSlErrGeneral;
    return write3(lineFoot(*l, {x, y, z}), ox, oy, oz) ? 0 : kSlErrGeneral;
}

long slG3PosPerpPointLine(const SLg3line* l, txpos p, txpos* out)
{
    if (!l || !out)
        return kSlErrGeneral;
    *out = lineFoot(*l, p);
    return 0;
}

long slG3LinearInterporlate(const SLg3lseg* s, double x, double y, double z, const double* a, const double* b,
                            double* out, long n)
{
    if (!s || !a || !b || !out)
        return kSlErrGeneral;
    if (n <= 0)
        return 0;
    const txpos q{x, y, z};
    // The weights are crossed over: the distance from the start weighs the end value b, and the
    // distance from the end weighs a. At 3 along a length of 10, a = 0 and b = 100 give 0 * 0.7 +
    // 100 * 0.3 = 30. They add up to 1 only while the point lies on the segment.
    const double w1 = Length(Sub(q, segStart(*s))) / s->line.len;
    const double w2 = Length(Sub(q, segEnd(*s))) / s->line.len;
    for (long i = 0; i < n; ++i)
        out[i] = a[i] * w2 + b[i] * w1;
    return 0;
}

long slG3SolLineXPlane(const SLg3line* l, const SLg3plane* p, SLg3sol* sol)
{
    if (!l || !p || !sol)
        return kSlErrGeneral;
    *sol = {};
    const txpos n = planeNormal(*p), d = lineDirection(*l), o = linePoint(*l);
    const double nd = Dot(n, d);
    // A line parallel to the plane, including one lying in it, returns 0 with a cleared solution.
    // A real hit has code 1, unlike the packed classes of the segment version.
    if (std::fabs(nd) <= 1e-10)
        return 0;
    const txpos q = Add(o, Scale(d, -(Dot(n, o) + p->d) / nd));
    *sol = {1, 0, q.x, q.y, q.z};
    return 0;
}

long slG3SolLSegXPlane(const SLg3lseg* s, const SLg3plane* p, SLg3sol* sol)
{
    return segmentCrossing(s, p, sol, [](txpos) { return true; });
}

long slG3SolLineXTri(const SLg3line* l, const SLg3tri* t, SLg3sol* sol)
{
    if (!l || !t || !sol)
        return kSlErrGeneral;
    slG3SolLineXPlane(l, &t->plane, sol);
    // Location 2 discards the hit on the plane; every other location keeps it. The code is tested
    // first because a cleared solution holds no point to locate.
    if (sol->code != 0 && slG3LocVrtxOnTri(sol->x, sol->y, sol->z, t) == 2)
        *sol = {};
    return 0;
}

long slG3SolLSegXTri(const SLg3lseg* s, const SLg3tri* t, SLg3sol* sol)
{
    // Tested here because the plane's address is taken from t before segmentCrossing can look at
    // it; s and sol are left to that function.
    if (!t)
        return kSlErrGeneral;
    return segmentCrossing(s, &t->plane, sol, [&](txpos q) { return slG3LocVrtxOnTri(q.x, q.y, q.z, t) != 2; });
}

long slG3SolLSegXQuad(const SLg3lseg* s, const SLg3quad* q, SLg3sol* sol)
{
    if (!q)
        return kSlErrGeneral;
    return segmentCrossing(s, &q->plane, sol, [&](txpos p) { return slG3LocVrtxOnQuad(p.x, p.y, p.z, q) != 2; });
}

long slG3SolLSegXCnvx(const SLg3lseg* s, const SLg3cnvx* c, SLg3sol* sol)
{
    if (!c)
        return kSlErrGeneral;
    return segmentCrossing(s, &c->plane, sol, [&](txpos p) { return g3LocateInCnvx(p, c) != 2; });
}

long slG3ColSphereXSphere(const SLg3sphere* a, const SLg3sphere* b)
{
    if (!a || !b)
        return kSlErrGeneral;
    // The sum and its square are formed in float and widened only for the comparison. Spheres that
    // just touch collide: radii 1 and 2 with centres 3 apart compare 9 with 9 and give 1.
    const float sum = a->r + b->r;
    const txpos d = Sub({a->cx, a->cy, a->cz}, {b->cx, b->cy, b->cz});
    return static_cast<double>(sum * sum) >= Dot(d, d) ? 1 : 0;
}

long slG3ColSphereXCapsule(const SLg3sphere* s, const SLg3capsule* c)
{
    if (!s || !c)
        return kSlErrGeneral;
    const txpos S{s->cx, s->cy, s->cz}, A = c->p1, B = c->p2;
    const txpos ab = Sub(B, A), as = Sub(S, A);
    // e / f is the position of the sphere's centre along the axis, so comparing e with 0 and f
    // picks the near end without dividing. If both ends coincide, e and f are 0 and the first
    // branch is taken, so the division by f is not reached. For axis (0,0,0)-(10,0,0) and centre
    // (4,3,0), e = 40 and f = 100, so the squared distance is 25 - 1600 / 100 = 9.
    const double e = Dot(as, ab), f = Dot(ab, ab);
    double d2;
    if (e <= 0)
        d2 = Dot(as, as);
    else if (e >= f)
        d2 = Dot(Sub(S, B), Sub(S, B));
    else
        d2 = Dot(as, as) - e * e / f;
    const float sum = c->r + s->r;
    return d2 <= static_cast<double>(sum * sum) ? 1 : 0;
}
