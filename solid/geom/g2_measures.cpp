// Plane measures (distances, lengths, angles, products), orientation and convexity tests,
// and the division of arcs and circles into segments.
#include "geom/g2_settings.h"
#include "sl_angle.h"
#include "sl_g2.h"
#include "sl_geom_status.h"

#include <cmath>

namespace {


double squaredOr(double d, long squared) { return squared ? d * d : d; }

// The angle at each vertex between the directions to its neighbours, in [0, 2pi].
double vertexAngle(const SLg2cncv* p, int i)
{
    const int n = p->count;
    const int next = (i + 1) % n, prev = (i + n - 1) % n;
    double a = std::atan2(p->y[next] - p->y[i], p->x[next] - p->x[i]) -
               std::atan2(p->y[prev] - p->y[i], p->x[prev] - p->x[i]);
    if (a < 0)
        a += 2 * kPi;
    if (a > 2 * kPi)
        a -= 2 * kPi;
    return a;
}

// Angle from the arc's window start to its end point, in [0, 360] degrees: the span
// plus the window's lead.
double arcTotalDegrees(const SLg2arc& a)
{
    double total = std::atan2(a.y2 - a.cir.cy, a.x2 - a.cir.cx) - a.winStart;
    while (total < 0)
        total += 2 * kPi;
    while (total > 2 * kPi)
        total -= 2 * kPi;
    return total / kDegree;
}

void pointAt(double cx, double cy, double r, double angle, double* x, double* y)
{
    *x = cx + r * std::cos(angle);
    *y = cy + r * std::sin(angle);
}

} // namespace

long slG2DistVrtxToVrtx(double x1, double y1, double x2, double y2, long squared, double* out)
{
    if (!out)
        return kSlErrGeneral;
    const double dx = x2 - x1, dy = y2 - y1;
    *out = squared ? dx * dx + dy * dy : std::sqrt(dx * dx + dy * dy);
    return 0;
}

long slG2DistVrtxToLine(double x, double y, const SLg2line* l, long squared, long isSigned, double* out)
{
    if (!l || !out)
        return kSlErrGeneral;
    const double s = l->a * x + l->b * y + l->c;
    if (squared)
        *out = s * s / l->normsq;
    else
        *out = isSigned ? s / l->norm : std::fabs(s / l->norm);
    return 0;
}

long slG2DistVrtxToLSeg(double x, double y, const SLg2lseg* s, long squared, double* out)
{
    if (!s || !out)
        return kSlErrGeneral;
    const double theta = std::atan2(s->y2 - s->y1, s->x2 - s->x1);
    const double c = std::cos(theta), sn = std::sin(theta);
    // Along-segment coordinates of both end points relative to the point.
    const double a1 = (s->x1 - x) * c + (s->y1 - y) * sn;
    const double a2 = (s->x2 - x) * c + (s->y2 - y) * sn;
    double d;
    if ((a1 > 0 && a2 > 0) || (a1 < 0 && a2 < 0))
        d = std::fmin(std::hypot(s->x1 - x, s->y1 - y), std::hypot(s->x2 - x, s->y2 - y));
    else
        d = std::fabs(-(s->x1 - x) * sn + (s->y1 - y) * c);
    *out = squaredOr(d, squared);
    return 0;
}

long slG2ClosestVrtxToLSeg(double x, double y, const SLg2lseg* s, double& ox, double& oy)
{
    if (!s)
        return kSlErrGeneral;
    SLg2line perp;
    slG2BuildLine1Nrm1Vrtx(&perp, s->x2 - s->x1, s->y2 - s->y1, x, y);
    const SLg2line& l = s->line;
    const double det = perp.a * l.b - l.a * perp.b;
    if (std::fabs(det) > 1e-8) {
        SLg2sol sol;
        slG2SolLineXLine(&l, &perp, &sol);
        const bool alongY = std::fabs(l.a) > std::fabs(l.b);
        const bool inside = alongY ? sol.y[0] >= s->box2.miny && sol.y[0] <= s->box2.maxy
                                   : sol.x[0] >= s->box2.minx && sol.x[0] <= s->box2.maxx;
        if (sol.count == 1 && inside) {
            ox = sol.x[0];
            oy = sol.y[0];
            return 0;
        }
    }
    const bool startNearer = std::hypot(s->x1 - x, s->y1 - y) < std::hypot(s->x2 - x, s->y2 - y);
    ox = startNearer ? s->x1 : s->x2;
    oy = startNearer ? s->y1 : s->y2;
    return 0;
}

long slG2LengthLSeg(const SLg2lseg* s, long squared, double* out)
{
    if (!s)
        return kSlErrGeneral;
    return slG2DistVrtxToVrtx(s->x1, s->y1, s->x2, s->y2, squared, out);
}

long slG2LengthVector(double vx, double vy, long squared, double* out)
{
    return slG2DistVrtxToVrtx(0, 0, vx, vy, squared, out);
}

long slG2InnerProduct(double ax, double ay, double bx, double by, double* out)
{
    if (!out)
        return kSlErrGeneral;
    *out = ax * bx + ay * by;
    return 0;
}

long slG2Bisector2Vector(double ax, double ay, double bx, double by, double* ox, double* oy)
{
    if (!ox || !oy)
        return kSlErrGeneral;
    const double scale = std::hypot(bx, by) / std::hypot(ax, ay);
    *ox = ax * scale + bx;
    *oy = ay * scale + by;
    return 0;
}

long slG2UnitVector(double* x, double* y)
{
    if (!x || !y)
        return kSlErrGeneral;
    const double len = std::hypot(*x, *y);
    if (len > 0) { // a zero vector stays zero rather than turning into NaN
        *x /= len;
        *y /= len;
    }
    return 0;
}

long slG2CosAngle2Vector(double ax, double ay, double bx, double by, double* out)
{
    if (!out)
        return kSlErrGeneral;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    *out = (la < 1e-10 || lb < 1e-10) ? 1 : (ax * bx + ay * by) / (la * lb);
    return 0;
}

long slG2Vector2Point(double x1, double y1, double x2, double y2, double* vx, double* vy)
{
    if (!vx || !vy)
        return kSlErrGeneral;
    *vx = x2 - x1;
    *vy = y2 - y1;
    return 0;
}

long slG2PerpPointLine(const SLg2line* l, double x, double y, double* ox, double* oy)
{
    if (!l || !ox || !oy)
        return kSlErrGeneral;
    SLg2line perp;
    slG2BuildLine1Nrm1Vrtx(&perp, -l->b, l->a, x, y);
    SLg2sol sol;
    slG2SolLineXLine(&perp, l, &sol);
    if (sol.count != 1)
        return kSlErrGeneral;
    *ox = sol.x[0];
    *oy = sol.y[0];
    return 0;
}

long slG2PerpVector(long clockwise, double vx, double vy, double* ox, double* oy)
{
    if (!ox || !oy)
        return kSlErrGeneral;
    *ox = clockwise ? vy : -vy;
    *oy = clockwise ? -vx : vx;
    return 0;
}

double slG2LeftRight(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

long slG2AngleVrtxToVrtx(double x1, double y1, double x2, double y2, double* out)
{
    if (!out)
        return kSlErrGeneral;
    double a = std::atan2(y1 - y2, x1 - x2) / kDegree;
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    *out = a;
    return 0;
}

long slG2LinearInterporlate(const SLg2lseg* s, double x, double y, const double* a, const double* b, double* out,
                            long n)
{
    if (!s || !a || !b || !out)
        return kSlErrGeneral;
    if (n <= 0)
        return 0;
    const double L = std::hypot(s->x2 - s->x1, s->y2 - s->y1);
    const double d1 = std::hypot(x - s->x1, y - s->y1), d2 = std::hypot(x - s->x2, y - s->y2);
    for (long i = 0; i < n; ++i)
        out[i] = a[i] * d2 / L + b[i] * d1 / L;
    return 0;
}

long slG2IsCLWArc3Vrtx(double x1, double y1, double x2, double y2, double x3, double y3)
{
    SLg2cir c;
    if (slG2BuildCir3Vrtx(&c, x1, y1, x2, y2, x3, y3) != 0)
        return kSlErrGeneral;
    const double a1 = std::atan2(y1 - c.cy, x1 - c.cx);
    auto offset = [&](double x, double y) {
        double d = std::atan2(y - c.cy, x - c.cx) - a1;
        if (d < 0)
            d += 2 * kPi;
        if (d > 2 * kPi)
            d -= 2 * kPi;
        return d;
    };
    return offset(x2, y2) > offset(x3, y3) ? 1 : 0;
}

long slG2IsCLWCncv(const SLg2cncv* p)
{
    if (!p)
        return kSlErrGeneral;
    if (p->count <= 0 || !p->x || !p->y)
        return 0;
    double sum = 0;
    for (int i = 0; i < p->count; ++i)
        sum += vertexAngle(p, i);
    return std::fabs(sum - (p->count - 2) * kPi) < 0.01 ? 1 : 0;
}

long slG2IsCnvx(const SLg2cncv* p)
{
    if (!p)
        return kSlErrGeneral;
    if (p->count <= 0)
        return 1;
    if (!p->x || !p->y)
        return kSlErrGeneral;
    int below = 0, above = 0;
    for (int i = 0; i < p->count; ++i) {
        const double a = vertexAngle(p, i);
        if (std::fabs(a - kPi) < 1e-4)
            return 0; // a straight vertex is not convex
        (a <= kPi ? below : above)++;
    }
    return (below == 0 || above == 0) ? 1 : 0;
}

long slG2DivideArcToLSegAngle(const SLg2arc* a, double step, wchar_t clockwise, SLg2SegmentCallback cb)
{
    if (!a || !cb || !(step > 0 && step < 180))
        return kSlErrGeneral;
    const double cx = a->cir.cx, cy = a->cir.cy, r = a->cir.r;
    const double total = arcTotalDegrees(*a);
    const double signedStep = clockwise ? -step : step;
    const double fromX = clockwise ? a->x2 : a->x1, fromY = clockwise ? a->y2 : a->y1;
    const double farX = clockwise ? a->x1 : a->x2, farY = clockwise ? a->y1 : a->y2;
    const double fromAngle = std::atan2(fromY - cy, fromX - cx);
    double x = fromX, y = fromY, acc = 0;
    while (total > std::fabs(acc)) {
        acc += signedStep;
        double nx, ny;
        if (std::fabs(acc + signedStep) >= total) {
            nx = farX;
            ny = farY;
            acc = clockwise ? -total : total;
        } else {
            pointAt(cx, cy, r, fromAngle + acc * kDegree, &nx, &ny);
        }
        cb(x, y, nx, ny);
        x = nx;
        y = ny;
    }
    return 0;
}

long slG2DivideArcToLSeg(const SLg2arc* a, long n, wchar_t clockwise, SLg2SegmentCallback cb)
{
    if (!a || n <= 0)
        return kSlErrGeneral;
    return slG2DivideArcToLSegAngle(a, arcTotalDegrees(*a) / n, clockwise, cb);
}

long slG2DivideCirToLSegAngle(const SLg2cir* c, double step, wchar_t clockwise, SLg2SegmentCallback cb)
{
    if (!c || !cb || !(step > 0 && step < 180))
        return kSlErrGeneral;
    const double signedStep = clockwise ? -step : step;
    const double sx = c->cx + c->r, sy = c->cy;
    double x = sx, y = sy, acc = 0;
    while (std::fabs(acc) < 360) {
        acc += signedStep;
        double nx = sx, ny = sy;
        if (std::fabs(acc) < 360)
            pointAt(c->cx, c->cy, c->r, acc * kDegree, &nx, &ny);
        cb(x, y, nx, ny);
        x = nx;
        y = ny;
    }
    return 0;
}

long slG2DivideCirToLSeg(const SLg2cir* c, long n, wchar_t clockwise, SLg2SegmentCallback cb)
{
    if (!c || n <= 0)
        return kSlErrGeneral;
    return slG2DivideCirToLSegAngle(c, 360.0 / n, clockwise, cb);
}
