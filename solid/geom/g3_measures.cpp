// Space measures, vector products, crossings of lines and segments with planes and
// polygons, and the sphere and capsule collision tests.
#include "sl_g3.h"
#include "geom/g3_internal.h"

#include <algorithm>
#include <cmath>

namespace {

V3 toV3(txpos p) { return {p.x, p.y, p.z}; }
txpos toPos(V3 v) { return {v.x, v.y, v.z}; }
double squaredOr(double d, long squared) { return squared ? d * d : d; }
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

V3 segStart(const SLg3lseg& s) { return {s.x1, s.y1, s.z1}; }
V3 segEnd(const SLg3lseg& s) { return {s.x2, s.y2, s.z2}; }

bool write3(V3 v, double* x, double* y, double* z)
{
    if (!x || !y || !z)
        return false;
    *x = v.x;
    *y = v.y;
    *z = v.z;
    return true;
}

void closestPoints(const SLg3lseg& s1, const SLg3lseg& s2, V3* c1, V3* c2)
{
    constexpr double eps = 1e-6;
    const V3 p1 = segStart(s1), p2 = segStart(s2);
    const V3 d1 = sub(segEnd(s1), p1), d2 = sub(segEnd(s2), p2), r = sub(p1, p2);
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0, t = 0;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        t = clamp01(f / e);
    } else {
        const double c = dot(d1, r);
        if (e <= eps) {
            s = clamp01(-c / a);
        } else {
            const double b = dot(d1, d2), den = a * e - b * b;
            s = den != 0 ? clamp01((b * f - c * e) / den) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = clamp01((b - c) / a);
            }
        }
    }
    *c1 = add(p1, scale(d1, s));
    *c2 = add(p2, scale(d2, t));
}

// Segment with a plane; `inside` then rejects points outside a polygon.
template <typename Inside>
long segmentCrossing(const SLg3lseg* s, const SLg3plane* p, SLg3sol* sol, Inside inside)
{
    if (!s || !p || !sol)
        return -1;
    *sol = {};
    const double t = g3Tolerance();
    auto classify = [&](V3 q) {
        const double d = planeDistance(*p, q);
        return std::fabs(d) <= t ? 4 : (d >= 0 ? 2 : 1);
    };
    const V3 a = segStart(*s), b = segEnd(*s);
    const int ca = classify(a), cb = classify(b);
    if (ca == cb)
        return 0;
    const V3 n = planeNormal(*p), dir = lineDirection(s->line);
    const double nd = dot(n, dir);
    if (nd == 0)
        return 0;
    const V3 q = add(a, scale(dir, -(dot(n, a) + p->d) / nd));
    if ((a.x - q.x) * (b.x - q.x) > t || (a.y - q.y) * (b.y - q.y) > t || (a.z - q.z) * (b.z - q.z) > t)
        return 0;
    if (!inside(q))
        return 0;
    *sol = {ca + 8 * cb, 0, q.x, q.y, q.z};
    return 0;
}

} // namespace

long slG3DistVrtxToVrtx(double x1, double y1, double z1, double x2, double y2, double z2, long squared, double* out)
{
    if (!out)
        return -1;
    const V3 d = sub({x2, y2, z2}, {x1, y1, z1});
    *out = squared ? dot(d, d) : length(d);
    return 0;
}

long slG3DistVrtxToLine(double x, double y, double z, const SLg3line* l, wchar_t squared, double* out)
{
    if (!l || !out)
        return -1;
    *out = squaredOr(lineDistance(*l, {x, y, z}), squared);
    return 0;
}

long slG3PosDistVrtxToLine(txpos p, const SLg3line* l, wchar_t squared, double* out)
{
    return slG3DistVrtxToLine(p.x, p.y, p.z, l, squared, out);
}

long slG3DistVrtxToPlane(double x, double y, double z, const SLg3plane* p, long squared, long isSigned, double* out)
{
    if (!p || !out)
        return -1;
    const double s = dot(planeNormal(*p), {x, y, z}) + p->d;
    if (squared)
        *out = s * s / p->normsq;
    else
        *out = isSigned ? s / p->norm : std::fabs(s / p->norm);
    return 0;
}

long slG3DistVrtxToSeg(double x, double y, double z, const SLg3lseg* s, long squared, double* out)
{
    if (!s || !out)
        return -1;
    const V3 a = segStart(*s), d = sub(segEnd(*s), a), q{x, y, z};
    const double len2 = dot(d, d);
    const double t = len2 > 0 ? clamp01(dot(sub(q, a), d) / len2) : 0;
    const V3 diff = sub(q, add(a, scale(d, t)));
    *out = squared ? dot(diff, diff) : length(diff);
    return 0;
}

long slG3ClosestSegToSeg(SLg3lseg* s1, SLg3lseg* s2, txpos* c1, txpos* c2)
{
    if (!s1 || !s2 || !c1 || !c2)
        return -1;
    V3 a, b;
    closestPoints(*s1, *s2, &a, &b);
    *c1 = toPos(a);
    *c2 = toPos(b);
    return 0;
}

long slG3DistSegToSeg(SLg3lseg* s1, SLg3lseg* s2, long squared, double* out)
{
    if (!s1 || !s2 || !out)
        return -1;
    V3 a, b;
    closestPoints(*s1, *s2, &a, &b);
    const V3 d = sub(a, b);
    *out = squared ? dot(d, d) : length(d);
    return 0;
}

long slG3LengthLSeg(const SLg3lseg* s, long squared, double* out)
{
    if (!s || !out)
        return -1;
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
        return -1;
    *out = dot({ax, ay, az}, {bx, by, bz});
    return 0;
}

double slG3PosInnerProduct(txpos a, txpos b) { return dot(toV3(a), toV3(b)); }

long slG3OuterProduct(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                      double* z)
{
    return write3(cross({ax, ay, az}, {bx, by, bz}), x, y, z) ? 0 : -1;
}

txpos slG3PosOuterProduct(txpos a, txpos b) { return toPos(cross(toV3(a), toV3(b))); }

long slG3Scalar3Product(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                        double cz, double* out)
{
    if (!out)
        return -1;
    *out = dot(cross({ax, ay, az}, {bx, by, bz}), {cx, cy, cz});
    return 0;
}

long slG3Vector3Product(double ax, double ay, double az, double bx, double by, double bz, double cx, double cy,
                        double cz, double* x, double* y, double* z)
{
    return write3(cross(cross({ax, ay, az}, {bx, by, bz}), {cx, cy, cz}), x, y, z) ? 0 : -1;
}

long slG3Bisector2Vector(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                         double* z)
{
    const V3 a{ax, ay, az}, b{bx, by, bz};
    return write3(add(scale(a, length(b) / length(a)), b), x, y, z) ? 0 : -1;
}

long slG3UnitVector(double* x, double* y, double* z)
{
    if (!x || !y || !z)
        return -1;
    const double len = length({*x, *y, *z});
    if (len > 0) // a zero vector stays zero rather than turning into NaN
        write3(scale({*x, *y, *z}, 1 / len), x, y, z);
    return 0;
}

long slG3CosAngle2Vector(double ax, double ay, double az, double bx, double by, double bz, double* out)
{
    if (!out)
        return -1;
    const V3 a{ax, ay, az}, b{bx, by, bz};
    const double la = length(a), lb = length(b);
    if (la < 1e-10 || lb < 1e-10)
        return -1;
    *out = dot(a, b) / (la * lb);
    return 0;
}

long slG3Vector2Point(double ax, double ay, double az, double bx, double by, double bz, double* x, double* y,
                      double* z)
{
    return write3(sub({bx, by, bz}, {ax, ay, az}), x, y, z) ? 0 : -1;
}

txpos slG3PosVector2Point(txpos a, txpos b) { return toPos(sub(toV3(b), toV3(a))); }

long slG3PerpPointPlane(const SLg3plane* p, double x, double y, double z, double* ox, double* oy, double* oz)
{
    if (!p)
        return -1;
    const V3 n = planeNormal(*p), q{x, y, z};
    const double s = -(dot(n, q) + p->d) / p->normsq;
    return write3(add(q, scale(n, s)), ox, oy, oz) ? 0 : -1;
}

long slG3PerpPointLine(const SLg3line* l, double x, double y, double z, double* ox, double* oy, double* oz)
{
    if (!l)
        return -1;
    return write3(lineFoot(*l, {x, y, z}), ox, oy, oz) ? 0 : -1;
}

long slG3PosPerpPointLine(const SLg3line* l, txpos p, txpos* out)
{
    if (!l || !out)
        return -1;
    *out = toPos(lineFoot(*l, toV3(p)));
    return 0;
}

long slG3LinearInterporlate(const SLg3lseg* s, double x, double y, double z, const double* a, const double* b,
                            double* out, long n)
{
    if (!s || !a || !b || !out)
        return -1;
    if (n <= 0)
        return 0;
    const V3 q{x, y, z};
    const double w1 = length(sub(q, segStart(*s))) / s->line.len;
    const double w2 = length(sub(q, segEnd(*s))) / s->line.len;
    for (long i = 0; i < n; ++i)
        out[i] = a[i] * w2 + b[i] * w1;
    return 0;
}

long slG3SolLineXPlane(const SLg3line* l, const SLg3plane* p, SLg3sol* sol)
{
    if (!l || !p || !sol)
        return -1;
    *sol = {};
    const V3 n = planeNormal(*p), d = lineDirection(*l), o = linePoint(*l);
    const double nd = dot(n, d);
    if (std::fabs(nd) <= 1e-10)
        return 0;
    const V3 q = add(o, scale(d, -(dot(n, o) + p->d) / nd));
    *sol = {1, 0, q.x, q.y, q.z};
    return 0;
}

long slG3SolLSegXPlane(const SLg3lseg* s, const SLg3plane* p, SLg3sol* sol)
{
    return segmentCrossing(s, p, sol, [](V3) { return true; });
}

long slG3SolLineXTri(const SLg3line* l, const SLg3tri* t, SLg3sol* sol)
{
    if (!l || !t || !sol)
        return -1;
    slG3SolLineXPlane(l, &t->plane, sol);
    if (sol->code != 0 && slG3LocVrtxOnTri(sol->x, sol->y, sol->z, t) == 2)
        *sol = {};
    return 0;
}

long slG3SolLSegXTri(const SLg3lseg* s, const SLg3tri* t, SLg3sol* sol)
{
    if (!t)
        return -1;
    return segmentCrossing(s, &t->plane, sol, [&](V3 q) { return slG3LocVrtxOnTri(q.x, q.y, q.z, t) != 2; });
}

long slG3SolLSegXQuad(const SLg3lseg* s, const SLg3quad* q, SLg3sol* sol)
{
    if (!q)
        return -1;
    return segmentCrossing(s, &q->plane, sol, [&](V3 p) { return slG3LocVrtxOnQuad(p.x, p.y, p.z, q) != 2; });
}

long slG3SolLSegXCnvx(const SLg3lseg* s, const SLg3cnvx* c, SLg3sol* sol)
{
    if (!c)
        return -1;
    return segmentCrossing(s, &c->plane, sol, [&](V3 p) { return g3LocateInCnvx(p, c) != 2; });
}

long slG3ColSphereXSphere(const SLg3sphere* a, const SLg3sphere* b)
{
    if (!a || !b)
        return -1;
    const float sum = a->r + b->r;
    const V3 d = sub({a->cx, a->cy, a->cz}, {b->cx, b->cy, b->cz});
    return static_cast<double>(sum * sum) >= dot(d, d) ? 1 : 0;
}

long slG3ColSphereXCapsule(const SLg3sphere* s, const SLg3capsule* c)
{
    if (!s || !c)
        return -1;
    const V3 S{s->cx, s->cy, s->cz}, A = toV3(c->p1), B = toV3(c->p2);
    const V3 ab = sub(B, A), as = sub(S, A);
    const double e = dot(as, ab), f = dot(ab, ab);
    double d2;
    if (e <= 0)
        d2 = dot(as, as);
    else if (e >= f)
        d2 = dot(sub(S, B), sub(S, B));
    else
        d2 = dot(as, as) - e * e / f;
    const float sum = c->r + s->r;
    return d2 <= static_cast<double>(sum * sum) ? 1 : 0;
}
