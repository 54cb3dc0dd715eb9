// Intersection solvers of plane lines, segments, circles and arcs. Every call keeps its
// candidate points in its own frame, so the solvers may run on several threads at once.
#include "geom/circle_line_roots.h"
#include "sl_angle.h"
#include "sl_g2.h"
#include "sl_geom_status.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kParallel = 1e-8;
constexpr double kCoincident = 1e-6;
constexpr double kZeroDisc = 1e-8;
constexpr double kNearMissDisc = 1e-6;

void clear(SLg2sol* sol) { std::memset(sol, 0, sizeof *sol); }

bool bounded(long mode) { return mode == kSlG2BoundBox1 || mode == kSlG2BoundBox2; }

// Distinguishes two parallel lines: near zero when they coincide.
double coincidenceMeasure(const SLg2line& l1, const SLg2line& l2)
{
    const bool aBoth = std::fabs(l1.a) > kParallel && std::fabs(l2.a) > kParallel;
    const bool bBoth = std::fabs(l1.b) > kParallel && std::fabs(l2.b) > kParallel;
    if (aBoth)
        return bBoth ? l1.c / (l1.a * l1.b) - l2.c / (l2.a * l2.b) : l1.c / l1.a - l2.c / l2.a;
    if (bBoth)
        return l1.c / l1.b - l2.c / l2.b;
    return 1e-5;
}

// Crossing of two infinite lines; false with the parallel verdict in sol otherwise.
bool crossLines(const SLg2line& l1, const SLg2line& l2, SLg2sol* sol)
{
    clear(sol);
    const double det = l2.a * l1.b - l1.a * l2.b;
    if (std::fabs(det) > kParallel) {
        const double y = (l2.c * l1.a - l1.c * l2.a) / det;
        const double x = std::fabs(l1.a) < kParallel ? -(l2.b * y + l2.c) / l2.a : -(l1.b * y + l1.c) / l1.a;
        sol->code = kSlG2Found;
        sol->count = 1;
        sol->x[0] = x;
        sol->y[0] = y;
        return true;
    }
    sol->code = std::fabs(coincidenceMeasure(l1, l2)) < kCoincident ? kSlG2SameLine : kSlG2NoPoint;
    return false;
}

const SL2dminmaxDbl boxOf(const SLg2lseg& s, long mode)
{
    if (mode == kSlG2BoundBox1)
        return {s.box.minx, s.box.maxx, s.box.miny, s.box.maxy};
    return s.box2;
}

// The point lies on the segment along its dominant axis.
bool withinDominantAxis(const SLg2lseg& s, long mode, double x, double y)
{
    const SL2dminmaxDbl b = boxOf(s, mode);
    if (std::fabs(s.line.a) > std::fabs(s.line.b))
        return y >= b.miny && y <= b.maxy;
    return x >= b.minx && x <= b.maxx;
}

bool withinBox(const SLg2lseg& s, long mode, double x, double y)
{
    const SL2dminmaxDbl b = boxOf(s, mode);
    return x >= b.minx && x <= b.maxx && y >= b.miny && y <= b.maxy;
}

void noPoint(SLg2sol* sol)
{
    sol->count = 0;
    sol->code = kSlG2NoPoint;
}

double windowOffset(const SLg2arc& a, double x, double y)
{
    double d = std::atan2(y - a.cir.cy, x - a.cir.cx) - a.winStart;
    if (d < 0)
        d += 2 * kPi;
    return d;
}

// The line solvers allow 1e-8 around the window's ends; the circle pairs do not.
bool onArcLoose(const SLg2arc& a, double x, double y)
{
    const double d = windowOffset(a, x, y);
    return std::fabs(d) <= 1e-8 || std::fabs(d - 2 * kPi) <= 1e-8 || d <= a.winSpan;
}

bool onArcStrict(const SLg2arc& a, double x, double y) { return windowOffset(a, x, y) <= a.winSpan; }

struct CircleLineResult {
    SLg2sol sol;
    bool nearMiss; // the discriminant fell just below zero
};

// Circle with an infinite line; candidate points that `keep` rejects are dropped.
template <typename Keep>
CircleLineResult slG2SolCirXLineCore(const SLg2cir& c, const SLg2line& l, Keep keep)
{
    CircleLineResult res{};
    SLg2sol& sol = res.sol;
    int32_t code = -1;
    const CircleLineRoots roots = circleLineRoots(c.cx, c.cy, c.r, l.a, l.b, l.c);
    const bool vertical = roots.vertical;
    const double disc = roots.disc;
    int found = 0;
    if (std::fabs(disc) < kZeroDisc) {
        found = 1;
        code = kSlG2Tangent;
    } else if (disc > 0) {
        found = 2;
    } else if (disc > -kNearMissDisc) {
        sol.code = kSlG2NearMiss;
        res.nearMiss = true;
        return res;
    }
    const double* px = roots.x;
    const double* py = roots.y;
    for (int i = 0; i < found; ++i)
        if (keep(px[i], py[i])) {
            sol.x[sol.count] = px[i];
            sol.y[sol.count++] = py[i];
        }
    if (sol.count == 0 && !vertical && std::fabs(disc) < kNearMissDisc) {
        sol.code = kSlG2NearMiss;
        res.nearMiss = true;
        return res;
    }
    sol.code = sol.count == 0 ? kSlG2NoPoint : (code == -1 ? kSlG2Found : code);
    return res;
}

constexpr auto keepAll = [](double, double) { return true; };

// The arc solvers' filter: in the bounded modes a candidate stays when it lies in the
// segment's chosen box (when there is a segment) and in the arc's widened window.
auto slG2FilterArcLSegSol(const SLg2arc& a, const SLg2lseg* s, long mode)
{
    return [&a, s, mode](double x, double y) {
        return !bounded(mode) || ((!s || withinBox(*s, mode, x, y)) && onArcLoose(a, x, y));
    };
}

// Circle with circle; returns 1 for concentric circles. `res` receives the radical-line
// result before any arc filtering.
long circlePair(const SLg2cir& c1, const SLg2cir& c2, SLg2sol* sol, CircleLineResult* res)
{
    clear(sol);
    if (std::fabs(c1.cx - c2.cx) < 1e-8 && std::fabs(c1.cy - c2.cy) < 1e-8) {
        const double dr = std::fabs(c1.r - c2.r);
        sol->code = dr < 1e-8 ? kSlG2SameCircle : dr < 1e-6 ? kSlG2NearConcentric : kSlG2NoPoint;
        return 1;
    }
    double P = -2 * (c1.cx - c2.cx), Q = -2 * (c1.cy - c2.cy);
    double R = c1.cx * c1.cx - c2.cx * c2.cx + c1.cy * c1.cy - c2.cy * c2.cy - c1.r * c1.r + c2.r * c2.r;
    const double n = std::sqrt(P * P + Q * Q);
    const SLg2line radical{P / n, Q / n, R / n, 1, 1};
    *res = slG2SolCirXLineCore(c1, radical, keepAll);
    *sol = res->sol;
    return 0;
}

int32_t pairCode(const CircleLineResult& res)
{
    if (res.sol.count >= 1)
        return res.sol.count == 1 && res.sol.code == kSlG2Tangent ? kSlG2Tangent : kSlG2Found;
    return res.nearMiss ? kSlG2NearMiss : kSlG2NoPoint;
}

// Circle pair followed by keeping the points that lie on the given arcs.
long circlePairOnArcs(const SLg2cir& c1, const SLg2cir& c2, const SLg2arc* a1, const SLg2arc* a2, SLg2sol* sol)
{
    CircleLineResult res{};
    if (circlePair(c1, c2, sol, &res) == 1)
        return 1;
    SLg2sol kept{};
    for (int i = 0; i < res.sol.count; ++i) {
        const double x = res.sol.x[i], y = res.sol.y[i];
        if ((a1 && !onArcStrict(*a1, x, y)) || (a2 && !onArcStrict(*a2, x, y)))
            continue;
        kept.x[kept.count] = x;
        kept.y[kept.count++] = y;
    }
    kept.code = pairCode(res);
    *sol = kept;
    return 0;
}

} // namespace

long slG2SolLineXLine(const SLg2line* l1, const SLg2line* l2, SLg2sol* sol)
{
    if (!l1 || !l2 || !sol)
        return kSlErrGeneral;
    crossLines(*l1, *l2, sol);
    return 0;
}

long slG2SolLineXLSeg(const SLg2line* l, const SLg2lseg* s, SLg2sol* sol, long mode)
{
    if (!l || !s || !sol)
        return kSlErrGeneral;
    if (crossLines(*l, s->line, sol) && bounded(mode) && !withinDominantAxis(*s, mode, sol->x[0], sol->y[0]))
        noPoint(sol);
    return 0;
}

long slG2SolLSegXLSeg(const SLg2lseg* s1, const SLg2lseg* s2, SLg2sol* sol, long mode)
{
    if (!s1 || !s2 || !sol)
        return kSlErrGeneral;
    if (crossLines(s1->line, s2->line, sol)) {
        if (bounded(mode) && (!withinDominantAxis(*s1, mode, sol->x[0], sol->y[0]) ||
                              !withinDominantAxis(*s2, mode, sol->x[0], sol->y[0])))
            noPoint(sol);
        return 0;
    }
    const double e1[2][2] = {{s1->x1, s1->y1}, {s1->x2, s1->y2}};
    const double e2[2][2] = {{s2->x1, s2->y1}, {s2->x2, s2->y2}};
    for (const auto& p : e1)
        for (const auto& q : e2)
            if (std::fabs(p[0] - q[0]) < 1e-8 && std::fabs(p[1] - q[1]) < 1e-8)
                sol->code = kSlG2SameLine;
    return 0;
}

long slG2SolCirXLine(const SLg2cir* c, const SLg2line* l, SLg2sol* sol, long)
{
    if (!c || !l || !sol)
        return kSlErrGeneral;
    *sol = slG2SolCirXLineCore(*c, *l, keepAll).sol;
    return 0;
}

long slG2SolCirXLSeg(const SLg2cir* c, const SLg2lseg* s, SLg2sol* sol, long mode)
{
    if (!c || !s || !sol)
        return kSlErrGeneral;
    const auto keep = [&](double x, double y) { return !bounded(mode) || withinBox(*s, mode, x, y); };
    *sol = slG2SolCirXLineCore(*c, s->line, keep).sol;
    return 0;
}

long slG2SolArcXLine(const SLg2arc* a, const SLg2line* l, SLg2sol* sol, long mode)
{
    if (!a || !l || !sol)
        return kSlErrGeneral;
    *sol = slG2SolCirXLineCore(a->cir, *l, slG2FilterArcLSegSol(*a, nullptr, mode)).sol;
    return 0;
}

long slG2SolArcXLSeg(const SLg2arc* a, const SLg2lseg* s, SLg2sol* sol, long mode)
{
    if (!a || !s || !sol)
        return kSlErrGeneral;
    *sol = slG2SolCirXLineCore(a->cir, s->line, slG2FilterArcLSegSol(*a, s, mode)).sol;
    return 0;
}

long slG2SolCirXCir(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol)
{
    if (!c1 || !c2 || !sol)
        return kSlErrGeneral;
    return circlePairOnArcs(*c1, *c2, nullptr, nullptr, sol);
}

long slG2SolCirXArc(const SLg2cir* c, const SLg2arc* a, SLg2sol* sol)
{
    if (!c || !a || !sol)
        return kSlErrGeneral;
    return circlePairOnArcs(*c, a->cir, nullptr, a, sol);
}

long slG2SolArcXArc(const SLg2arc* a1, const SLg2arc* a2, SLg2sol* sol)
{
    if (!a1 || !a2 || !sol)
        return kSlErrGeneral;
    return circlePairOnArcs(a1->cir, a2->cir, a1, a2, sol);
}
