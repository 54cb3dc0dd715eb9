// Area roughing of the lathe contour cycles, in the cycle's canonical frame: levels of
// constant v descend from the start level, every stroke runs towards smaller u. Straight
// levels cut one stroke per level up to the contour; pocket roughing also clears the
// recesses a level meets more than once, keeping the tops of the humps it passes as
// pending pockets.
#include <algorithm>
#include <cmath>

#include "cycles/lathe_cycles.h"
#include "mchdef/mch_definition.h"
#include "mchdef/mch_settings.h"
#include "core/engine_status.h"

namespace {

constexpr long kCrossCapacity = 100;
constexpr int kPendingCapacity = 100;
constexpr double kFar = 100000.0;
constexpr double kPointTolerance = 0.001;
constexpr int kFlagReturnThroughFirst = 34; // TCRP
constexpr int kFlagStraightPeakFalling = 54; // R16
constexpr long kMaxLevels = 10000;

struct Crossings {
    tagfposuv points[kCrossCapacity];
    tagPrimList* prims[kCrossCapacity];
    long count = 0;
};

long search(tagArea* area, tagfposuv from, tagfposuv to, Crossings& c)
{
    c.count = slGetCrossPos(area, from, to, c.points, c.prims, kCrossCapacity);
    return c.count;
}

long levelSearch(tagArea* area, tagfposuv from, Crossings& c) { return search(area, from, {from.u - kFar, from.v}, c); }

long countCrossings(tagArea* area, tagfposuv from, tagfposuv to)
{
    Crossings c;
    return search(area, from, to, c);
}

bool samePoint(tagfposuv a, tagfposuv b) { return slPositionCompare(a, b) != 0; }

bool paramFlag(int n) { return mchDef().params.flags[n] != 0; }

double stepAfterLevel(double step, int growth) { return step * (growth * 0.01 + 1.0); }

void setFeed(const tagLatheCycle* r, double feed)
{
    if (feed > 0)
        lcOutputMirroredSegment(r, kLatheFeed, feed, 0, 0, 0, 0, 0);
}

void returnToStart(const tagLatheCycle* r, tagfposuv first, tagfposuv start)
{
    if (paramFlag(kFlagReturnThroughFirst))
        lcRapidTo(r, first);
    lcRapidTo(r, start);
}

void followWhole(const tagLatheCycle* r, const tagArea* area)
{
    tagPrimList* second = area->first ? area->first->next : nullptr;
    if (second)
        lcOutputContour(r, second, second->start, lcEndPrimitive(area), lcEndPrimitivePoint(area));
}

void lcRoughingStroke(const tagLatheCycle* r, bool atFeed, tagfposuv start, tagfposuv end, double retract)
{
    lcMoveTo(r, start, atFeed);
    lcFeedTo(r, end);
    lcFeedTo(r, {end.u + retract, end.v + retract});
    lcRapidTo(r, {start.u, end.v + retract});
    lcRapidTo(r, start);
}

struct LevelsOut {
    tagPrimList* prim = nullptr;
    tagfposuv point{0, 0};
};

// One stroke per level from p0's u to the contour; 1 when a level meets the area in a way
// the levels cannot use.
long lcRoughingLevels(const tagLatheCycle* r, tagArea* area, tagfposuv p0, tagfposuv pE, double step,
                    const AreaPassValues& v, LevelsOut& out)
{
    tagPrimList* endPrim = lcEndPrimitive(area);
    out = {endPrim, endPrim ? endPrim->end : tagfposuv{0, 0}};
    if (!endPrim || pE.v >= p0.v - step)
        return 0;
    double c = p0.v, farU = p0.u - kFar;
    Crossings x;
    for (long level = 0; level < kMaxLevels && step >= kPointTolerance; ++level) {
        c -= step;
        if (c >= endPrim->end.v)
            continue;
        if (c - pE.v < 1e-10)
            break;
        step = stepAfterLevel(step, v.growth);
        const long n = search(area, {p0.u, c}, {farU, c}, x);
        if (n != 2 && n != 3)
            return 1;
        lcRoughingStroke(r, v.approachAtFeed != 0, {p0.u, c}, x.points[n - 1], v.retract);
        out = {x.prims[1], x.points[1]};
        // a little beyond the last wall, so that a wall the next level ends on is met
        farU = x.points[1].u - 1.0;
    }
    return 0;
}

// The straight levels of an area: the feed, the rapid to its first point, the levels (on a
// copy closed up to the start level when the levels above the contour's end are to be cut
// too) and the move to the approach's end. The copy lives until release.
struct LevelsRun {
    tagArea* closed = nullptr;
    tagArea* ran = nullptr;
    LevelsOut out;
    long result = 0;

    LevelsRun(const tagLatheCycle* r, tagArea* area, const AreaPassValues& v) : ran(area)
    {
        setFeed(r, v.feed);
        const tagfposuv a = area->first->start, b = area->first->end;
        lcRapidTo(r, a);
        if (!paramFlag(kFlagTcRoughSkipToEnd))
            if (tagArea* copy = lcReplaceArea(&closed, a.v, area))
                ran = copy;
        result = lcRoughingLevels(r, ran, a, b, v.depth, v, out);
        lcMoveTo(r, b, v.approachAtFeed != 0);
    }
    LevelsRun(const LevelsRun&) = delete;
    LevelsRun& operator=(const LevelsRun&) = delete;
    ~LevelsRun() { release(); }
    void release() { lcFreeAreaSlot(&closed); }
};

// The contour from the second element of the area the levels ran on to where they ended,
// and the retract from there.
void contourToLevelsEnd(const tagLatheCycle* r, const tagArea* ran, const LevelsOut& out, const AreaPassValues& v)
{
    tagPrimList* second = ran->first->next;
    if (second && out.prim)
        lcOutputContour(r, second, second->start, out.prim, out.point);
    lcFeedTo(r, {out.point.u + v.retract, out.point.v + v.retract});
}

// Peaks: where the contour stops rising on its way from first towards last.
bool straightPeak(const tagPrimList* p)
{
    if (paramFlag(kFlagStraightPeakFalling))
        return p->start.v - p->end.v >= kPointTolerance;
    return p->end.v - p->start.v < kPointTolerance;
}

tagfposuv arcTop(const tagPrimList* p)
{
    const double radius = std::hypot(p->start.u - p->centre.u, p->start.v - p->centre.v);
    return {p->centre.u, p->centre.v + radius};
}

bool lastPeak(const tagPrimList* p, bool alsoFirst, tagfposuv k, tagfposuv& found)
{
    switch (p->kind) {
    case kSlPrimClockwiseArc:
        if (alsoFirst || p->start.u - p->centre.u < kPointTolerance)
            return false;
        found = p->start;
        return true;
    case kSlPrimCounterClockwiseArc:
        if (p->centre.u - k.u < kPointTolerance)
            return false;
        found = arcTop(p);
        return true;
    case kSlPrimFeed:
    case kSlPrimRapid:
        if (alsoFirst ? !straightPeak(p)
                      : !(k.v - p->start.v < kPointTolerance && std::fabs(k.u - p->start.u) >= kPointTolerance))
            return false;
        found = p->start;
        return true;
    default:
        return false;
    }
}

bool lcFindContourPeak(tagPrimList* first, tagPrimList* last, LevelsOut& out, tagfposuv p, tagfposuv k)
{
    tagPrimList* e = first;
    for (; e && e != last; e = e->next) {
        bool found = false;
        tagfposuv at = e->start;
        if (e->kind == kSlPrimClockwiseArc)
            found = e == first ? samePoint(p, e->start) : e->start.u - e->centre.u > kPointTolerance;
        else if (e->kind == kSlPrimCounterClockwiseArc) {
            found = e->centre.u - e->end.u > kPointTolerance;
            at = arcTop(e);
        }
        else if (e->kind == kSlPrimFeed || e->kind == kSlPrimRapid)
            found = straightPeak(e);
        if (found) {
            out = {e, at};
            return true;
        }
    }
    if (!e)
        return false;
    tagfposuv at;
    if (!lastPeak(e, e == first, k, at))
        return false;
    out = {e, at};
    return true;
}

// The end of a stroke at P's level raised by rise: the first crossing, or a peak before it
// (result 1); -1 without a crossing.
int lcFindStrokeLimit(tagArea* area, tagPrimList* startPrim, LevelsOut& out, tagfposuv p, double rise)
{
    Crossings x;
    if (levelSearch(area, {p.u, p.v + rise}, x) == 0)
        return kNoIndex;
    if (lcFindContourPeak(startPrim, x.prims[0], out, p, x.points[0]))
        return 1;
    out = {x.prims[0], x.points[0]};
    return 0;
}

struct PendingPocket {
    tagfposuv peak;
    double step;
    tagfposuv regionEnd;
};

struct Pocketing {
    const tagLatheCycle* r;
    tagArea* area;
    const AreaPassValues& v;
    PendingPocket stack[kPendingCapacity] = {};
    int count = 0;
    bool failed = false;

    // Keeps a peak to come back to, unless it is the one on top already.
    void push(tagfposuv peak, double step, tagfposuv regionEnd)
    {
        if (count > 0 && samePoint(stack[count - 1].peak, peak))
            return;
        if (count == kPendingCapacity) {
            failed = true;
            return;
        }
        stack[count++] = {peak, step, regionEnd};
    }
};

void lcPocketStroke(Pocketing& k, tagPrimList* current, tagfposuv previous, const Crossings& x, const LevelsOut& limit)
{
    const tagLatheCycle* r = k.r;
    if (k.v.approachAtFeed == 0 && x.prims[0] == k.area->first)
        lcRapidTo(r, x.points[0]);
    else
        lcOutputContour(r, current, previous, x.prims[0], x.points[0]);
    lcFeedTo(r, x.points[1]);
    lcOutputContour(r, x.prims[1], x.points[1], limit.prim, limit.point);
    lcFeedTo(r, {limit.point.u, previous.v + k.v.retract});
    lcRapidTo(r, {x.points[0].u, previous.v + k.v.retract});
    lcRapidTo(r, x.points[0]);
}

struct Region {
    tagPrimList* current;
    tagfposuv start;
    tagPrimList* endPrim;
    tagfposuv end;
};

// Clears the region level by level from the level line l1-l2; where the tool stands after.
tagfposuv lcPocketLevels(Pocketing& k, Region g, tagfposuv l1, tagfposuv l2, double step)
{
    const tagLatheCycle* r = k.r;
    for (long level = 0; level < kMaxLevels && !k.failed; ++level) {
        Crossings x;
        if (search(k.area, l1, l2, x) < 2)
            break;
        const tagfposuv m = slGetCenterPos(x.points[0], x.points[1]);
        const long above = countCrossings(k.area, m, {m.u, m.v + kFar});
        const long below = countCrossings(k.area, m, {m.u, m.v - kFar});
        LevelsOut peak;
        if (above >= 1 && below >= 1) {
            lcOutputContour(r, g.current, g.start, x.prims[1], x.points[1]);
            if (lcFindContourPeak(x.prims[1], g.endPrim, peak, x.points[1], g.end)) {
                k.push(peak.point, step, g.end);
                lcOutputContour(r, x.prims[1], x.points[1], peak.prim, peak.point);
                return peak.point;
            }
            lcOutputContour(r, x.prims[1], x.points[1], g.endPrim, g.end);
            return g.end;
        }
        if (above >= 1) {
            if (lcFindContourPeak(x.prims[0], g.endPrim, peak, x.points[0], g.end)) {
                k.push(peak.point, step, g.end);
                lcOutputContour(r, g.current, g.start, peak.prim, peak.point);
                return peak.point;
            }
            break;
        }
        LevelsOut limit{g.endPrim, g.end};
        if (lcFindContourPeak(x.prims[1], g.endPrim, peak, x.points[1], g.end)) {
            k.push(peak.point, step, g.end);
            limit = peak;
        }
        lcPocketStroke(k, g.current, g.start, x, limit);
        const double previousLevel = l1.v;
        g = {x.prims[0], x.points[0], x.prims[1], x.points[1]};
        step = stepAfterLevel(step, k.v.growth);
        if (step < kPointTolerance)
            break;
        l1 = {g.start.u, previousLevel - step};
        l2 = {g.end.u, previousLevel - step};
    }
    lcOutputContour(r, g.current, g.start, g.endPrim, g.end);
    return g.end;
}

// Goes from where the tool stands to the pending peak a.
void goToPeak(const Pocketing& k, tagfposuv t, tagfposuv a)
{
    if (samePoint(t, a))
        return;
    const tagLatheCycle* r = k.r;
    if (a.v > t.v + k.v.retract) {
        lcFeedTo(r, {t.u, t.v + k.v.retract});
        lcRapidTo(r, {t.u, a.v});
    } else {
        lcFeedTo(r, {t.u, a.v});
    }
    if (t.u > a.u + k.v.clearance)
        lcRapidTo(r, {a.u + k.v.clearance, a.v});
    lcFeedTo(r, a);
}

// A recess beyond the peak: the stroke across it at the peak's level, then its levels.
bool clearRecess(Pocketing& k, const Crossings& x, const PendingPocket& e, tagfposuv& t)
{
    const tagLatheCycle* r = k.r;
    lcFeedTo(r, x.points[1]);
    const double retractLevel = e.regionEnd.v + k.v.retract;
    Crossings y;
    const long further = levelSearch(k.area, x.points[1], y);
    LevelsOut limit;
    bool belowOpen = false;
    if (further >= 2) {
        const tagfposuv m = slGetCenterPos(y.points[0], y.points[1]);
        belowOpen = countCrossings(k.area, m, {m.u, m.v - kFar}) != 0;
    }
    if (belowOpen) {
        k.push(x.points[1], e.step, e.regionEnd);
        limit = {x.prims[1], x.points[1]};
    } else {
        if (further < 1)
            return false;
        const int found = lcFindStrokeLimit(k.area, y.prims[0], limit, y.points[0], std::fabs(e.regionEnd.v - y.points[0].v));
        if (found < 0)
            return false;
        if (found == 1)
            k.push(limit.point, e.step, e.regionEnd);
        lcOutputContour(r, y.prims[0], y.points[0], limit.prim, limit.point);
    }
    lcFeedTo(r, {limit.point.u, retractLevel});
    lcRapidTo(r, {x.points[0].u, retractLevel});
    lcRapidTo(r, x.points[0]);
    const double level = e.peak.v - e.step;
    t = lcPocketLevels(k, {x.prims[0], x.points[0], x.prims[1], x.points[1]}, {x.points[0].u, level},
                     {x.points[1].u, level}, e.step);
    return true;
}

// One pending pocket; false when the planning cannot go on.
bool pendingPocket(Pocketing& k, const PendingPocket& e, tagfposuv& t)
{
    Crossings x;
    const long n = levelSearch(k.area, e.peak, x);
    if (n == 0)
        return false;
    if (n == 1) {
        if (samePoint(t, e.regionEnd))
            return true;
        LevelsOut limit;
        const int found =
            lcFindStrokeLimit(k.area, x.prims[0], limit, x.points[0], std::fabs(e.regionEnd.v - x.points[0].v));
        if (found < 0)
            return false;
        if (found == 1)
            k.push(limit.point, e.step, e.regionEnd);
        lcOutputContour(k.r, x.prims[0], x.points[0], limit.prim, limit.point);
        t = {limit.point.u, e.regionEnd.v};
        return true;
    }
    goToPeak(k, t, e.peak);
    const tagfposuv m = slGetCenterPos(x.points[0], x.points[1]);
    const long above = countCrossings(k.area, m, {m.u, m.v + kFar});
    const long below = countCrossings(k.area, m, {m.u, m.v - kFar});
    if (above >= 1 && below >= 1) {
        lcFeedTo(k.r, x.points[1]);
        k.push(x.points[1], e.step, e.regionEnd);
        t = x.points[1];
        return true;
    }
    if (above >= 1) {
        LevelsOut peak;
        if (!lcFindContourPeak(x.prims[0], x.prims[1], peak, x.points[0], x.points[1]))
            return false;
        lcOutputContour(k.r, x.prims[0], x.points[0], peak.prim, peak.point);
        k.push(peak.point, e.step, e.regionEnd);
        t = peak.point;
        return true;
    }
    if (below >= 1)
        return clearRecess(k, x, e, t);
    return false;
}

} // namespace

void lcFreeAreaSlot(tagArea** slot)
{
    if (slot && *slot)
        *slot = slDestroyArea(*slot);
}

tagArea* lcReplaceArea(tagArea** slot, double level, tagArea* source)
{
    lcFreeAreaSlot(slot);
    const tagPrimList* end = lcEndPrimitive(source);
    if (!end || end->end.v >= level)
        return nullptr;
    tagArea* copy = slCreateArea();
    if (!copy)
        return nullptr;
    *slot = copy;
    if (slCopyArea(copy, source) != 0) {
        lcFreeAreaSlot(slot);
        return nullptr;
    }
    tagPrimList* copyEnd = lcEndPrimitive(copy);
    slInsertAreaPrim(copy, copyEnd, kSlPrimFeed, copyEnd->end, {copyEnd->end.u, level}, {0, 0},
                     copy->endMark ? kSlPrimEndMark : 0);
    return copy;
}

long lcAreaContourPass(const tagLatheCycle* r, tagArea* area, const AreaPassValues& v)
{
    if (!area || !area->first)
        return 1;
    LevelsRun run(r, area, v);
    if (v.contourMode == 0) {
        followWhole(r, area);
    } else if (v.contourMode == 1) {
        contourToLevelsEnd(r, run.ran, run.out, v);
        lcRapidTo(r, {run.out.point.u + v.retract, v.start.v});
    }
    returnToStart(r, area->first->start, v.start);
    lcOutputTrailingMoves(r, area);
    return run.result;
}

long lcAreaFinishContour(const tagLatheCycle* r, tagArea* finish, tagArea* rough, const AreaPassValues& v)
{
    if (!finish || !finish->first || !rough || !rough->first)
        return 1;
    const tagfposuv g0 = rough->first->start;
    const tagfposuv a0 = finish->first->start, a1 = finish->first->end;
    LevelsRun run(r, rough, v);
    contourToLevelsEnd(r, run.ran, run.out, v);
    const LevelsOut out = run.out;
    const long result = run.result;
    run.release();
    const bool throughFirst = paramFlag(kFlagReturnThroughFirst);
    lcRapidTo(r, {out.point.u + v.retract, throughFirst ? g0.v : v.start.v});
    lcRapidTo(r, throughFirst ? g0 : v.start);
    lcRapidTo(r, a0);
    lcRapidTo(r, a1);
    followWhole(r, finish);
    if (throughFirst)
        lcRapidTo(r, a0);
    lcRapidTo(r, v.start);
    lcOutputTrailingMoves(r, finish);
    return result;
}

long lcAreaRoughingPasses(const tagLatheCycle* r, tagArea* finish, tagArea* rough, const AreaPassValues& v)
{
    if (!finish || !finish->first || !rough || !rough->first || !(v.depth > 0))
        return 1;
    setFeed(r, v.feed);
    const tagfposuv g0 = rough->first->start;
    const double ve = lcEndPrimitivePoint(rough).v;
    Crossings x;
    if (levelSearch(rough, {g0.u, std::min(ve, g0.v)}, x) < 2)
        return 1;
    const double c0 = g0.v < ve ? g0.v : g0.v - (std::floor((g0.v - ve) / v.depth) + 1.0) * v.depth;
    lcRapidTo(r, g0);
    lcRapidTo(r, x.points[0]);
    Pocketing k{r, rough, v, {}, 0, false};
    tagfposuv t = lcPocketLevels(k, {x.prims[0], x.points[0], x.prims[1], x.points[1]}, {x.points[0].u, c0},
                               {x.points[1].u, c0}, v.depth);
    while (k.count > 0 && !k.failed) {
        const PendingPocket e = k.stack[--k.count];
        if (!pendingPocket(k, e, t))
            return 1;
    }
    if (k.failed)
        return 1;
    lcFeedTo(r, {t.u, t.v + v.retract});
    lcRapidTo(r, {t.u, g0.v});
    const tagfposuv a0 = finish->first->start, a1 = finish->first->end;
    returnToStart(r, a0, v.start);
    if (v.contourMode == 0) {
        lcRapidTo(r, a0);
        lcMoveTo(r, a1, v.approachAtFeed != 0);
        followWhole(r, finish);
        returnToStart(r, a0, v.start);
        lcOutputTrailingMoves(r, finish);
    }
    return 0;
}
