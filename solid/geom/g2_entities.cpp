// Plane entities: records, family settings, builders and point location.
#include "geom/g2_settings.h"
#include "geom/record_alloc.h"
#include "sl_angle.h"
#include "sl_g2.h"
#include "sl_geom_status.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Builds plane lines, segments, circles, arcs and polygons, and locates points against them.
// Nearly everything rests on the line record: its normal points to the left of its direction, so a
// signed distance tells both side and nearness. Triangles and convex polygons compare a point with
// every edge line, while concave ones use a boundary test and then a winding sum. The tolerance,
// the unit-vector mode and the expected vertex counts live in settings held per thread. Polygons
// are filled by an init call followed by one push for each vertex.
constexpr double kCollinear = 1e-8;

// Clearing the pointers makes a repeated call harmless and lets the location calls notice that the
// arrays are gone.
template <typename P>
void freeArrays(P* p)
{
    if (!p)
        return;
    std::free(p->x);
    std::free(p->y);
    std::free(p->edge);
    p->x = p->y = nullptr;
    p->edge = nullptr;
}

// Line through p with normal (a, b), normalised in unit-vector mode.
void setLine(SLg2line* l, double a, double b, double px, double py)
{
    const double normsq = a * a + b * b;
    if (g2Settings().unitVector) {
        const double n = std::sqrt(normsq);
        // A zero normal is left as it is instead of being divided by zero.
        if (n > 0) {
            a /= n;
            b /= n;
        }
        // The stored length matches the stored normal in either mode, so signedDistance can divide
        // by it without knowing the mode. For (0, 0) to (3, 4) the normal is (-4, 3) with length
        // 5, or (-0.8, 0.6) with length 1.
        l->norm = l->normsq = 1;
    } else {
        l->norm = std::sqrt(normsq);
        l->normsq = normsq;
    }
    l->a = a;
    l->b = b;
    l->c = -(a * px + b * py);
}

// Positive on the side the normal points to. For the line from (0, 0) to (2, 0) the point (1, 1)
// gives 2 / 2 = 1.
double signedDistance(double x, double y, const SLg2line& l) { return (l.a * x + l.b * y + l.c) / l.norm; }

bool inBox(double x, double y, const tagMinMax2& b)
{
    return x >= b.minx && x <= b.maxx && y >= b.miny && y <= b.maxy;
}

// Shared edge walk of the triangle and convex tests: a point more than t outside any edge
// is outside; one within t of an edge is on the boundary.
long locateByEdges(double x, double y, const SLg2line* edges, int n)
{
    // The interior has to lie to the left of each edge, so the vertices must run
    // counter-clockwise.
    const double t = g2Settings().tolerance;
    bool onEdge = false;
    for (int i = 0; i < n; ++i) {
        const double d = signedDistance(x, y, edges[i]);
        if (d < -t)
            return kSlG2Outside;
        // Being near one edge line does not settle the matter: the point may lie on the edge's
        // extension, and a later edge can still put it outside.
        if (std::fabs(d) <= t)
            onEdge = true;
    }
    return onEdge ? kSlG2OnBoundary : kSlG2Inside;
}

void buildEdge(SLg2line* e, const double* x, const double* y, int i, int n)
{
    // The last edge wraps round to vertex 0 and closes the outline.
    const int j = (i + 1) % n;
    slG2BuildLine2Vrtx(e, x[i], y[i], x[j], y[j]);
}

void buildEdge(SLg2lseg* e, const double* x, const double* y, int i, int n)
{
    const int j = (i + 1) % n;
    slG2BuildLSeg2Vrtx(e, x[i], y[i], x[j], y[j]);
}

// Starts a polygon of n vertices; the count is kept per kind, not in the record.
template <typename P>
long initPolygon(P* p, long n, long* expected)
{
    // The arrays of an earlier filling are kept until the first push. As the expected count is
    // shared by all polygons of one kind on the thread, finish one before starting the next.
    if (!p || n < 3)
        return kSlErrGeneral;
    p->count = 0;
    *expected = n;
    return 0;
}

// Appends a vertex; the last one builds every edge.
template <typename P>
long pushVertex(P* p, long expected, double x, double y)
{
    if (!p || p->count >= expected)
        return kSlErrGeneral;
    // The first push frees any earlier arrays, so their pointers must be null or valid heap blocks
    // by then.
    if (p->count == 0 || !p->x) {
        freeArrays(p);
        p->x = static_cast<double*>(std::calloc(expected, sizeof(double)));
        p->y = static_cast<double*>(std::calloc(expected, sizeof(double)));
        p->edge = static_cast<decltype(p->edge)>(std::calloc(expected, sizeof(*p->edge)));
        if (!p->x || !p->y || !p->edge) {
            freeArrays(p);
            return kSlErrNoMemory;
        }
    }
    p->x[p->count] = x;
    p->y[p->count] = y;
    // Edges wait for the last vertex because the closing edge needs both the final count and
    // vertex 0. Until then the edge records stay zeroed and the polygon is not ready for location
    // calls.
    if (++p->count == expected)
        for (int i = 0; i < p->count; ++i)
            buildEdge(&p->edge[i], p->x, p->y, i, p->count);
    return 0;
}

} // namespace

// Each thread has its own settings, so a tolerance or mode set on one thread does not reach
// another.
G2Settings& g2Settings()
{
    thread_local G2Settings settings;
    return settings;
}

SLg2line* slG2CreateLine() { return createZeroed<SLg2line>(); }
SLg2lseg* slG2CreateLSeg() { return createZeroed<SLg2lseg>(); }
SLg2cir* slG2CreateCir() { return createZeroed<SLg2cir>(); }
SLg2arc* slG2CreateArc() { return createZeroed<SLg2arc>(); }
SLg2tri* slG2CreateTri() { return createZeroed<SLg2tri>(); }
SLg2rect* slG2CreateRect() { return createZeroed<SLg2rect>(); }
SLg2cnvx* slG2CreateCnvx() { return createZeroed<SLg2cnvx>(); }
SLg2cncv* slG2CreateCncv() { return createZeroed<SLg2cncv>(); }
SLg2line* slG2DestroyLine(SLg2line* p) { return destroyRecord(p); }
SLg2lseg* slG2DestroyLSeg(SLg2lseg* p) { return destroyRecord(p); }
SLg2cir* slG2DestroyCir(SLg2cir* p) { return destroyRecord(p); }
SLg2arc* slG2DestroyArc(SLg2arc* p) { return destroyRecord(p); }
SLg2tri* slG2DestroyTri(SLg2tri* p) { return destroyRecord(p); }
SLg2rect* slG2DestroyRect(SLg2rect* p) { return destroyRecord(p); }

SLg2cnvx* slG2DestroyCnvx(SLg2cnvx* p)
{
    freeArrays(p);
    return destroyRecord(p);
}

SLg2cncv* slG2DestroyCncv(SLg2cncv* p)
{
    freeArrays(p);
    return destroyRecord(p);
}

// The count is not reset, so slG2LocVrtxOnCnvx answers a non-empty polygon with an error code
// afterwards. Refilling starts with slG2InitCnvx.
void slG2DestroyCnvxElm(SLg2cnvx* p) { freeArrays(p); }
void slG2DestroyCncvElm(SLg2cncv* p) { freeArrays(p); }

void slG2SetUnitVec(wchar_t on) { g2Settings().unitVector = on != 0; }
wchar_t slG2GetUnitVec() { return g2Settings().unitVector ? 1 : 0; }

long slG2SetTolerance(double t)
{
    // Zero and anything below 1e-10 are refused along with negative values, and the old tolerance
    // then stays in force.
    if (t < 0 || std::fabs(t) < 1e-10)
        return kSlErrGeneral;
    g2Settings().tolerance = t;
    return 0;
}

double slG2GetTolerance() { return g2Settings().tolerance; }

// The normal is the direction turned a quarter turn to the left, so swapping the two points flips
// the sign of every distance.
long slG2BuildLine2Vrtx(SLg2line* l, double x1, double y1, double x2, double y2)
{
    if (!l)
        return kSlErrGeneral;
    setLine(l, y1 - y2, x2 - x1, x1, y1);
    return 0;
}

long slG2BuildLine1Vec1Vrtx(SLg2line* l, double vx, double vy, double px, double py)
{
    if (!l)
        return kSlErrGeneral;
    setLine(l, -vy, vx, px, py);
    return 0;
}

// A positive d shifts the line to the right of its direction. With direction (1, 0), point (0, 0)
// and d = 2 it passes through (0, -2).
long slG2BuildLine1Vec1Vrtx1Dist(SLg2line* l, double vx, double vy, double px, double py, double d)
{
    if (!l)
        return kSlErrGeneral;
    const double len = std::sqrt(vx * vx + vy * vy);
    setLine(l, -vy, vx, px + d * vy / len, py - d * vx / len);
    return 0;
}

long slG2BuildLine1Nrm1Vrtx(SLg2line* l, double nx, double ny, double px, double py)
{
    if (!l)
        return kSlErrGeneral;
    setLine(l, nx, ny, px, py);
    return 0;
}

long slG2BuildLSeg2Vrtx(SLg2lseg* s, double x1, double y1, double x2, double y2)
{
    if (!s)
        return kSlErrGeneral;
    const double t = g2Settings().tolerance;
    s->x1 = x1;
    s->x2 = x2;
    s->y1 = y1;
    s->y2 = y2;
    slG2BuildLine2Vrtx(&s->line, x1, y1, x2, y2);
    // The margin gives a horizontal or vertical segment a box with some thickness. It is fixed at
    // build time, so a later tolerance change does not reach existing segments.
    s->box = {std::fmin(x1, x2) - t, std::fmin(y1, y2) - t, std::fmax(x1, x2) + t, std::fmax(y1, y2) + t};
    // The same limits again, listed in the other record's field order.
    s->box2 = {s->box.minx, s->box.maxx, s->box.miny, s->box.maxy};
    return 0;
}

long slG2BuildCir1Cntr1Radius(SLg2cir* c, double cx, double cy, double r)
{
    if (!c)
        return kSlErrGeneral;
    *c = {cx, cy, r};
    return 0;
}

long slG2BuildCir1Cntr1Vrtx(SLg2cir* c, double cx, double cy, double px, double py)
{
    return slG2BuildCir1Cntr1Radius(c, cx, cy, std::hypot(px - cx, py - cy));
}

// Solves x^2 + y^2 + l x + m y + n = 0 by subtracting the equations of the points in pairs, which
// removes n. D is zero for collinear points, which have no circle; the record is then left
// untouched.
long slG2BuildCir3Vrtx(SLg2cir* c, double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!c)
        return kSlErrGeneral;
    const double D = (y1 - y3) * (x1 - x2) - (x1 - x3) * (y1 - y2);
    if (std::fabs(D) <= kCollinear)
        return kSlErrGeneral;
    if (std::fabs(y1 - y2) <= kCollinear && std::fabs(y1 - y3) <= kCollinear)
        return kSlErrGeneral;
    const double P = x1 * x1 - x2 * x2 + y1 * y1 - y2 * y2;
    const double Q = x1 * x1 - x3 * x3 + y1 * y1 - y3 * y3;
    const double l = -(P * (y1 - y3) - Q * (y1 - y2)) / D;
    // Either pair of points gives m; the one with the larger y difference is used, which avoids
    // dividing by a value near zero.
    const double m = std::fabs(y1 - y2) > std::fabs(y1 - y3) ? -((x1 - x2) * l + P) / (y1 - y2)
                                                              : -((x1 - x3) * l + Q) / (y1 - y3);
    const double cx = -l / 2, cy = -m / 2;
    *c = {cx, cy, std::sqrt(l * l / 4 + m * m / 4 + x1 * x1 + y1 * y1 + l * x1 + m * y1)};
    return 0;
}

long slG2BuildArc1Cntr2Vrtx(SLg2arc* a, double cx, double cy, double xs, double ys, double xe, double ye,
                            wchar_t clockwise)
{
    if (!a)
        return kSlErrGeneral;
    // Arcs are stored counter-clockwise. A clockwise one has its ends swapped, so x1, y1 may hold
    // the caller's end point.
    if (clockwise) {
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    a->x1 = xs;
    a->x2 = xe;
    a->y1 = ys;
    a->y2 = ye;
    a->cir = {cx, cy, std::hypot(xs - cx, ys - cy)};
    double start = std::atan2(ys - cy, xs - cx);
    // -pi and pi are the same direction; settling on pi keeps rounding noise from choosing between
    // them.
    if (std::fabs(std::fabs(start) - kPi) < 1e-8)
        start = kPi;
    double span = std::atan2(ye - cy, xe - cx) - start;
    // From pi/2 to -pi/2 the difference is -pi, which becomes a counter-clockwise span of pi.
    // Equal ends give a span of 0, not a full circle.
    if (span < 0)
        span += 2 * kPi;
    if (span > 2 * kPi)
        span -= 2 * kPi;
    a->start = start;
    a->span = span;
    // The window is the arc widened by a ten-thousandth of its span at both ends: a span of 1
    // starts 0.0001 earlier and measures 1.0002.
    a->winStart = start - span / 10000;
    if (a->winStart < -2 * kPi)
        a->winStart += 2 * kPi;
    a->winSpan = span + 2 * span / 10000;
    return 0;
}

// The sign of r gives the turning direction, negative for clockwise, and the centre is placed so
// that the shorter arc results. From (1, 0) to (0, 1), r = 1 puts the centre at (0, 0) and r = -1
// at (1, 1).
long slG2BuildArc2Vrtx1Radius(SLg2arc* a, double x1, double y1, double x2, double y2, double r)
{
    if (!a)
        return kSlErrGeneral;
    const double dist = std::hypot(x1 - x2, y1 - y2);
    double h = dist / 2;
    // For a near half circle this makes the root below exactly zero, so the centre falls on the
    // chord.
    if (std::fabs(h - std::fabs(r)) < 1e-6)
        h = std::fabs(r);
    // No centre exists for a radius shorter than half the chord; the chord's midpoint is
    // the nearest sensible answer and keeps NaN out of the record.
    const double q = std::sqrt(std::fmax(0.0, r * r - h * h));
    const double ux = dist > 0 ? (x1 - x2) / dist : 0, uy = dist > 0 ? (y1 - y2) / dist : 0;
    const double wx = -uy, wy = ux;
    const double side = r >= 0 ? -q : q;
    const double cx = x2 + h * ux + side * wx, cy = y2 + h * uy + side * wy;
    slG2BuildArc1Cntr2Vrtx(a, cx, cy, x1, y1, x2, y2, r < 0 ? 1 : 0);
    return 0;
}

long slG2BuildArc3Vrtx(SLg2arc* a, double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!a)
        return kSlErrGeneral;
    SLg2cir c;
    if (slG2BuildCir3Vrtx(&c, x1, y1, x2, y2, x3, y3) != 0)
        return kSlErrGeneral;
    // The middle point fixes the circle and the turning direction but is not stored; the arc runs
    // between the first and third points.
    const long clockwise = slG2IsCLWArc3Vrtx(x1, y1, x2, y2, x3, y3);
    return slG2BuildArc1Cntr2Vrtx(a, c.cx, c.cy, x1, y1, x3, y3, clockwise == 1 ? 1 : 0);
}

long slG2BuildTri3Vrtx(SLg2tri* t, double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!t)
        return kSlErrGeneral;
    t->x[0] = x1;
    t->x[1] = x2;
    t->x[2] = x3;
    t->y[0] = y1;
    t->y[1] = y2;
    t->y[2] = y3;
    for (int i = 0; i < 3; ++i)
        buildEdge(&t->edge[i], t->x, t->y, i, 3);
    return 0;
}

long slG2InitCnvx(SLg2cnvx* p, long n) { return initPolygon(p, n, &g2Settings().expectedCnvx); }
long slG2InitCncv(SLg2cncv* p, long n) { return initPolygon(p, n, &g2Settings().expectedCncv); }

long slG2PushCnvxVrtx(SLg2cnvx* p, double x, double y) { return pushVertex(p, g2Settings().expectedCnvx, x, y); }
long slG2PushCncvVrtx(SLg2cncv* p, double x, double y) { return pushVertex(p, g2Settings().expectedCncv, x, y); }

long slG2IsSameVrtx(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2) <= g2Settings().tolerance ? 1 : 0;
}

long slG2LocVrtxOnLine(double x, double y, const SLg2line* l)
{
    if (!l)
        return kSlErrGeneral;
    const double d = signedDistance(x, y, *l);
    if (std::fabs(d) <= g2Settings().tolerance)
        return kSlG2OnBoundary;
    // The side the normal points to, left of the line's direction, reads as outside. For the line
    // from (0, 0) to (1, 0) the point (0, 1) is outside.
    return d > 0 ? kSlG2Outside : kSlG2Inside;
}

long slG2IsVrtxOnLSeg(double x, double y, const SLg2lseg* s)
{
    if (!s)
        return kSlErrGeneral;
    // The distance alone would accept points on the line beyond the ends. For (0, 0) to (10, 0),
    // the point (12, 0) has distance 0 but fails the box.
    return std::fabs(signedDistance(x, y, s->line)) <= g2Settings().tolerance && inBox(x, y, s->box) ? 1 : 0;
}

long slG2LocVrtxOnTri(double x, double y, const SLg2tri* t)
{
    if (!t)
        return kSlErrGeneral;
    return locateByEdges(x, y, t->edge, 3);
}

long slG2LocVrtxOnCnvx(double x, double y, const SLg2cnvx* p)
{
    if (!p)
        return kSlErrGeneral;
    // A polygon without vertices reads as inside here, whereas slG2LocVrtxOnCncv answers outside.
    if (p->count <= 0)
        return kSlG2Inside;
    if (!p->edge)
        return kSlErrGeneral;
    return locateByEdges(x, y, p->edge, p->count);
}

long slG2LocVrtxOnCncv(double x, double y, const SLg2cncv* p)
{
    if (!p)
        return kSlErrGeneral;
    if (p->count < 1)
        return kSlG2Outside;
    if (!p->edge || !p->x || !p->y)
        return kSlErrGeneral;
    const double t = g2Settings().tolerance;
    // The boundary goes first because the direction to a vertex is meaningless for a point lying
    // on it.
    for (int i = 0; i < p->count; ++i)
        if (std::fabs(signedDistance(x, y, p->edge[i].line)) <= t && inBox(x, y, p->edge[i].box))
            return kSlG2OnBoundary;
    // Winding: the turning of the direction to the vertices, each step in (-pi, pi).
    double sum = 0;
    for (int i = 0; i < p->count; ++i) {
        const int j = (i + 1) % p->count;
        double d = std::atan2(p->y[j] - y, p->x[j] - x) - std::atan2(p->y[i] - y, p->x[i] - x);
        // A step from 170 to -170 degrees comes out as -340 and is corrected to the true 20.
        if (d >= kPi)
            d -= 2 * kPi;
        else if (d <= -kPi)
            d += 2 * kPi;
        sum += d;
    }
    // The steps add up to about 0 outside and to a full turn of either sign inside, so the
    // vertices may run in either direction. The 0.01 absorbs rounding.
    return std::fabs(sum) < 0.01 ? kSlG2Outside : kSlG2Inside;
}
