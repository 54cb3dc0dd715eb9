// Offset profiles for tool-nose compensation: every element moved sideways on its own,
// neighbours joined at their crossing or round the source corner, degenerate pieces
// deleted and the loops cut away where an offset crosses itself; and the crossing test
// of two elements that the offsets and their callers use.
#include "rvl/wire_internal.h"
#include "sl_vec.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace wire;

namespace {

constexpr double kCrossTolerance = 1e-7;
constexpr double kSamePoint = 1e-10;

// Side 0 (left) offsets outwards of a clockwise arc's circle, side 1 of a
// counter-clockwise one; other sides leave the element where it is.
double offsetRadius(const tagWireframe* arc, long side, double d)
{
    const bool ccw = arc->dir == kWfCcw;
    if (side == kWfSideLeft)
        return ccw ? arc->radius - d : arc->radius + d;
    if (side == kWfSideRight)
        return ccw ? arc->radius + d : arc->radius - d;
    return 0;
}

tagWireframe* offsetElement(const tagWireframe* w, long side, double d)
{
    if (isLine(w)) {
        const double dx = w->end.x - w->start.x, dy = w->end.y - w->start.y, dz = w->end.z - w->start.z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        double ox = 0, oy = 0;
        if (length > 0 && (side == kWfSideLeft || side == kWfSideRight)) {
            const double sign = side == kWfSideLeft ? 1 : -1;
            ox = -dy * d / length * sign;
            oy = dx * d / length * sign;
        }
        return slBuildWireFrameLine1(w->start.x + ox, w->start.y + oy, w->start.z, w->end.x + ox, w->end.y + oy,
                                     w->end.z);
    }
    if (!isArc(w))
        return nullptr;
    const double r = offsetRadius(w, side, d);
    if (r < 0)
        return nullptr;
    tagWireframe moved = *w;
    moved.radius = r;
    const txpos s = arcPoint(&moved, w->startAngle), e = arcPoint(&moved, w->endAngle);
    return slBuildWireFrameArcFrom3P(w->center.x, w->center.y, s.x, s.y, e.x, e.y, w->dir);
}

// Moves one end of an arc to the point, keeping its other end, centre and direction; the
// radius follows the point only when both ends stay at one distance from the centre.
void moveArcEnd(tagWireframe* arc, const txpos& point, bool atStart)
{
    const txpos kept = atStart ? arcEndPoint(arc) : arcStartPoint(arc);
    const txpos& from = atStart ? point : kept;
    const txpos& to = atStart ? kept : point;
    const double r = std::hypot(from.x - arc->center.x, from.y - arc->center.y);
    if (std::fabs(std::hypot(to.x - arc->center.x, to.y - arc->center.y) - r) <= 1e-11) {
        arc->radius = r;
        arc->center.z = 0;
    }
    arc->startAngle = angleAround(arc->center.x, arc->center.y, from.x, from.y);
    arc->endAngle = angleAround(arc->center.x, arc->center.y, to.x, to.y);
}

void setEnd(tagWireframe* w, const txpos& p)
{
    if (isArc(w))
        moveArcEnd(w, p, false);
    else
        w->end = p;
}

void setStart(tagWireframe* w, const txpos& p)
{
    if (isArc(w))
        moveArcEnd(w, p, true);
    else
        w->start = p;
}

// Of two crossings, the one that moves N's start least: nearest for a line, smallest turn
// about the centre for an arc.
txpos chooseCrossing(const SLg2sol& sol, const tagWireframe* n)
{
    const txpos start = startPoint(n);
    auto cost = [&](int k) {
        if (!isArc(n))
            return std::hypot(sol.x[k] - start.x, sol.y[k] - start.y);
        const double a = std::atan2(sol.y[k] - n->center.y, sol.x[k] - n->center.x);
        const double b = std::atan2(start.y - n->center.y, start.x - n->center.x);
        return std::fabs(std::remainder(a - b, 2 * kPi));
    };
    const int k = sol.count == 2 && cost(1) < cost(0) ? 1 : 0;
    return {sol.x[k], sol.y[k], 0};
}

class OffsetBuilder {
public:
    OffsetBuilder(long side, double distance)
        : m_side(side), m_distance(distance), m_roundDir(side == kWfSideRight ? kWfCcw : kWfCw)
    {
    }
    ~OffsetBuilder()
    {
        for (tagWireframe* w : m_out)
            std::free(w);
    }

    bool build(const tagWireframe* profile)
    {
        for (const tagWireframe* s = profile; s; s = s->next) {
            tagWireframe* n = offsetElement(s, m_side, m_distance);
            if (!n)
                return false;
            if (!m_out.empty() && !join(n, startPoint(s))) {
                std::free(n);
                return false;
            }
            m_out.push_back(n);
        }
        return !m_out.empty() && join(m_out.front(), startPoint(profile));
    }

    tagWireframe* take()
    {
        for (size_t i = 0; i + 1 < m_out.size(); ++i)
            m_out[i]->next = m_out[i + 1];
        m_out.back()->next = nullptr;
        tagWireframe* first = m_out.front();
        m_out.clear();
        return first;
    }

private:
    // Joins the last output element to n round the source corner k.
    bool join(tagWireframe* n, const txpos& k)
    {
        tagWireframe* p = m_out.back();
        const SLg2sol* sol = slJudgeCross(p, n);
        if (!sol)
            return false;
        if (sol->count == 0)
            return bridge(p, n, k);
        if (!isArc(p) && !isArc(n)) {
            const txpos x{sol->x[0], sol->y[0], 0};
            p->end = x;
            n->start = x;
            return true;
        }
        if (slvec::Distance(endPoint(p), startPoint(n)) <= kSamePoint)
            return true;
        const txpos x = chooseCrossing(*sol, n);
        setEnd(p, x);
        setStart(n, x);
        return true;
    }

    // Neighbours that do not cross: a rounding arc about the corner on the convex side, a
    // chord between their ends on the concave side.
    bool bridge(tagWireframe* p, tagWireframe* n, const txpos& k)
    {
        const txpos pe = endPoint(p), ns = startPoint(n);
        if (slvec::Distance(pe, ns) <= kCrossTolerance)
            return true;
        const double r = angleAround(k.x, k.y, pe.x, pe.y), w = angleAround(k.x, k.y, ns.x, ns.y);
        double turn = m_roundDir == kWfCcw ? w - r : r - w;
        if (turn < 0)
            turn += 360.0;
        tagWireframe* inserted = nullptr;
        if (turn > 180.0) {
            // Neither end moves: a neighbour shorter than the distance would be bent across
            // the corner. The chord lies nearer the corner than the distance and falls away
            // with the loop it closes.
            inserted = slBuildWireFrameLine(&pe, &ns);
        } else {
            inserted = slBuildWireFrameArc(&k, m_distance, r, w);
            if (inserted)
                inserted->dir = m_roundDir;
        }
        if (!inserted)
            return false;
        m_out.push_back(inserted);
        return true;
    }

    long m_side;
    double m_distance;
    int32_t m_roundDir;
    std::vector<tagWireframe*> m_out;
};

struct Cut {
    size_t from, to; // the elements that start and end the cut (0-based)
    txpos at;
};

bool samePoint(const txpos& a, double x, double y)
{
    return std::fabs(a.x - x) <= kCrossTolerance && std::fabs(a.y - y) <= kCrossTolerance;
}

// Finds the loops an offset makes where it crosses itself; false when the crossings do
// not describe cuts that can be removed.
bool findCuts(const std::vector<tagWireframe*>& e, std::vector<Cut>* cuts)
{
    const size_t n = e.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue; // they meet at the closing corner
            const SLg2sol* sol = slJudgeCross(e[i], e[j]);
            if (!sol)
                return false;
            if (sol->count == 0)
                continue;
            Cut* c = cuts->empty() ? nullptr : &cuts->back();
            const bool inside = c && c->from < i && i < c->to;
            if (sol->count == 2) {
                if (inside && j > c->to)
                    continue;
                return false;
            }
            const double x = sol->x[0], y = sol->y[0];
            if (!c || i >= c->to) {
                cuts->push_back({i, j, {x, y, 0}});
            } else if (i == c->from && j > c->to) {
                if (!samePoint(c->at, x, y))
                    return false;
                c->to = j;
            } else if (inside && j <= c->to && !samePoint(c->at, x, y)) {
                return false;
            }
        }
    return true;
}

// The offset list without its cut loops, every element rebuilt between its new ends.
tagWireframe* withoutCuts(const std::vector<tagWireframe*>& e, const std::vector<Cut>& cuts)
{
    tagWireframe* first = nullptr;
    tagWireframe** link = &first;
    for (size_t k = 0; k < e.size(); ++k) {
        txpos start = startPoint(e[k]), end = endPoint(e[k]);
        bool dropped = false;
        for (const Cut& c : cuts) {
            dropped = dropped || (c.from < k && k < c.to);
            if (c.to == k)
                start = c.at;
            if (c.from == k)
                end = c.at;
        }
        if (dropped)
            continue;
        *link = slBuildChangeEdgeWireFrame(e[k], &start, &end);
        if (!*link)
            return slDestroyWireFrame(first);
        link = &(*link)->next;
    }
    return first;
}

// The start of the loop's element nearest to the point when it lies within the tolerance
// (chaining may have closed a gap there), else the point itself.
txpos nearestStart(const tagWireframe* loop, const txpos& point, double tolerance)
{
    txpos best = point;
    double bestDistance = tolerance;
    for (const tagWireframe* w = loop; w; w = w->next) {
        const txpos s = startPoint(w);
        const double d = planeDistance(s, point);
        if (d <= bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

// Copies an offset into the output as a closed clockwise loop beginning where the offset
// began; the output changes only on success.
long installOffset(const tagWireframe* offset, tagWireframe* output, double tolerance)
{
    const txpos begin = startPoint(offset);
    tagWireframe* loop = slCreateWireFrame();
    long rc = loop ? slCopyWireFrame(offset, loop) : kSlErrNoMemory;
    if (rc == kSlOk)
        rc = slMakeWireframeOnLineList(loop, 0, tolerance);
    if (rc == kSlOk)
        rc = slChangRotOneLineWireFrame(loop, kWfCw);
    if (rc == kSlOk)
        rc = slSetWirefarmeBegin(loop, nearestStart(loop, begin, tolerance));
    if (rc != kSlOk) {
        slDestroyWireFrame(loop);
        return kSlErrGeneral;
    }
    installChain(output, loop);
    return kSlOk;
}

} // namespace

SLg2sol* slJudgeCross(const tagWireframe* a, const tagWireframe* b)
{
    thread_local SLg2sol result;
    if (!a || !b)
        return nullptr;
    const double saved = slG2GetTolerance();
    slG2SetTolerance(kCrossTolerance);
    result = SLg2sol{kSlG2NoPoint, 0, {0, 0}, {0, 0}};
    SLg2lseg segA{}, segB{};
    SLg2arc arcA{}, arcB{};
    auto build = [](const tagWireframe* w, SLg2lseg* seg, SLg2arc* arc) {
        if (isStraight(w))
            return slG2BuildLSeg2Vrtx(seg, w->start.x, w->start.y, w->end.x, w->end.y) == 0;
        const txpos s = arcStartPoint(w), e = arcEndPoint(w);
        return slG2BuildArc1Cntr2Vrtx(arc, w->center.x, w->center.y, s.x, s.y, e.x, e.y, w->dir == kWfCw) == 0;
    };
    bool built = true;
    const bool known = (isStraight(a) || isArc(a)) && (isStraight(b) || isArc(b));
    if (known) {
        built = build(a, &segA, &arcA) && build(b, &segB, &arcB);
        if (built && isStraight(a) && isStraight(b))
            slG2SolLSegXLSeg(&segA, &segB, &result, kSlG2BoundBox2);
        else if (built && isArc(a) && isArc(b))
            slG2SolArcXArc(&arcA, &arcB, &result);
        else if (built)
            slG2SolArcXLSeg(isArc(a) ? &arcA : &arcB, isArc(a) ? &segB : &segA, &result, kSlG2BoundBox2);
    }
    if (slG2SetTolerance(saved) != 0 || !built)
        return nullptr;
    return &result;
}

tagWireframe* slMakeEasyOffsetList(long side, double distance, const tagWireframe* profile)
{
    if (!profile)
        return nullptr;
    OffsetBuilder builder(side, distance);
    return builder.build(profile) ? builder.take() : nullptr;
}

tagWireframe* slMakeOneSideOffsetLine(const tagWireframe* profile, long side, double distance, double tolerance)
{
    tagWireframe* easy = slDeleteZeroWireFrame(slMakeEasyOffsetList(side, distance, profile), tolerance);
    if (!easy)
        return nullptr;
    std::vector<tagWireframe*> elements;
    for (tagWireframe* w = easy; w; w = w->next)
        elements.push_back(w);
    std::vector<Cut> cuts;
    tagWireframe* out = findCuts(elements, &cuts) ? withoutCuts(elements, cuts) : nullptr;
    slDestroyWireFrame(easy);
    return out;
}

long slMakeOffsetLine(const tagWireframe* profile, tagWireframe* left, double leftDistance, tagWireframe* right,
                      double rightDistance, double tolerance)
{
    if (!profile || !left || !right)
        return kSlErrGeneral;
    struct Side {
        long side;
        double distance;
        tagWireframe* output;
        long failure;
    } sides[] = {{kWfSideLeft, leftDistance, left, kWfErrOffsetLeft},
                 {kWfSideRight, rightDistance, right, kWfErrOffsetRight}};
    for (const Side& s : sides) {
        tagWireframe* offset = slMakeOneSideOffsetLine(profile, s.side, s.distance, tolerance);
        if (!offset)
            return s.failure;
        const long rc = installOffset(offset, s.output, tolerance);
        slDestroyWireFrame(offset);
        if (rc != kSlOk)
            return rc;
    }
    return kSlOk;
}

tagWireframe* slBuildChangeEdgeWireFrame(const tagWireframe* w, const txpos* start, const txpos* end)
{
    if (!w || !start || !end)
        return nullptr;
    tagWireframe* out = nullptr;
    if (isStraight(w)) {
        out = slBuildWireFrameLine(start, end);
        if (out)
            out->kind = w->kind; // a spline piece stays one
    } else if (isArc(w)) {
        out = slBuildWireFrameArcFrom3P(w->center.x, w->center.y, start->x, start->y, end->x, end->y, w->dir);
        if (!out) {
            out = slBuildWireFrameArc(&w->center, w->radius, angleAround(w->center.x, w->center.y, start->x, start->y),
                                      angleAround(w->center.x, w->center.y, end->x, end->y));
            if (out)
                out->dir = w->dir;
        }
    }
    return out;
}
