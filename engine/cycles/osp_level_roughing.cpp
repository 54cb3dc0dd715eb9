// The OSP level roughing G85: straight passes parallel to Z, one X level after the other from
// the top of the stock towards the contour, the depth of cut and the feed changing by X level
// as G84 set them. From the bar, a level that meets the contour twice is cut from the contour's
// near side along the level to the far wall and up the wall to the level above, then the tool
// retracts off the wall and returns over the cut. A level that meets a recess, and every level
// of the roughing bounded by a blank, is cut in pieces: the stretches of the level that lie in
// the stock, found as pairs of crossings of the level with the stock's boundary (the contour
// closed up to the start level, or the contour and the blank); every piece is reached from
// above the start level, fed down from the level above, cut along, and left by a retract away
// from its far wall. The run ends with a 45-degree return to the contour's first point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/modal_state.h"
#include "cycles/hole_cycles.h"
#include "cycles/lathe_cycles.h"
#include "cycles/osp_contour.h"
#include "handlers/position_transforms.h"

namespace {

constexpr long kLocationRough = 208;
constexpr double kReach = 1000.0; // how far along -Z a level is searched for crossings
constexpr double kSameCrossing = 1e-6;
constexpr double kRetryStep = 0.003; // beyond the crossing search's tolerance
constexpr double kMaxLevels = 1e5;
constexpr double kTolerance = 0.001;
// Elements of a roughing boundary that come from the blank.
constexpr uint16_t kOspBlankElement = 32;

struct Region {
    bool given = false;
    double level = 0, depth = 0, feed = 0;
    bool feedGiven = false;
};

// The depth changes by X level, in the canonical frame and radii.
struct LevelRules {
    double depth = 0, feed = 0;
    Region a, b;
    // The region of level L: B below XB, else A below XA, else the base.
    void of(double level, double& d, double& f, bool& feedGiven) const
    {
        const Region* r = b.given && level < b.level ? &b : a.given && level < a.level ? &a : nullptr;
        d = r ? r->depth : depth;
        f = r ? r->feed : feed;
        feedGiven = r ? r->feedGiven : true;
    }
};

// The regions G84 gave, checked: XB needs XA below it, each region its depth above 0.
bool readRules(const tagLatheCycle* r, double k, LevelRules& rules)
{
    rules.depth = k * r->slots[kOspSlotDepth];
    rules.feed = r->slots[kOspSlotFeed];
    const bool xa = lcGiven(r, kOspSlotXA), xb = lcGiven(r, kOspSlotXB);
    const bool da = lcGiven(r, kOspSlotDA), db = lcGiven(r, kOspSlotDB);
    if ((xb && !xa) || (xa && !da) || (xb && !db))
        return false;
    rules.a = {xa, k * lcValue(r, kOspSlotXA), k * lcValue(r, kOspSlotDA), lcValue(r, kOspSlotFA),
               lcGiven(r, kOspSlotFA)};
    rules.b = {xb, k * lcValue(r, kOspSlotXB), k * lcValue(r, kOspSlotDB), lcValue(r, kOspSlotFB),
               lcGiven(r, kOspSlotFB)};
    if (xa && xb && rules.b.level > rules.a.level)
        return false;
    return !(xa && !(rules.a.depth > 0)) && !(xb && !(rules.b.depth > 0)) && rules.depth > 0;
}

// A point of the boundary with the element it lies on.
struct ContourPoint {
    tagfposuv at;
    tagPrimList* element;
};

// The point of element e at level v: on a line by its slope, on an arc where it crosses the
// level; else the end.
tagfposuv levelPointOn(const tagPrimList* e, double v)
{
    if (e->kind == kSlPrimFeed || e->kind == kSlPrimRapid) {
        if (e->end.v == e->start.v)
            return e->end;
        return {e->start.u + (v - e->start.v) * (e->end.u - e->start.u) / (e->end.v - e->start.v), v};
    }
    tagArea* one = slCreateArea();
    tagfposuv point = e->end;
    if (one) {
        one->plane = 7;
        slPutAreaPrim(one, e->kind, e->start, e->end, e->centre, 0);
        const double reach = std::fabs(e->start.u) + std::fabs(e->end.u) + std::fabs(e->centre.u) + kReach;
        tagfposuv found[kSlAreaMaxCrossings];
        if (slGetCrossPos(one, {reach, v}, {-reach, v}, found, nullptr) > 0)
            point = found[0];
        slDestroyArea(one);
    }
    return point;
}

// The crossings of the line at height v with the boundary, sorted from the start side; false
// when one is found twice (a vertex on the line, or a line along an element).
bool sortedCrossings(tagArea* boundary, double u0, double v, std::vector<ContourPoint>* out)
{
    tagfposuv points[kSlAreaMaxCrossings];
    tagPrimList* prims[kSlAreaMaxCrossings];
    const long n =
        std::min<long>(slGetCrossPos(boundary, {u0, v}, {u0 - kReach, v}, points, prims), kSlAreaMaxCrossings);
    out->clear();
    for (long i = 0; i < n; ++i)
        out->push_back({points[i], prims[i]});
    std::sort(out->begin(), out->end(), [](const ContourPoint& a, const ContourPoint& b) { return a.at.u > b.at.u; });
    for (size_t i = 1; i < out->size(); ++i)
        if (std::fabs((*out)[i].at.u - (*out)[i - 1].at.u) < kSameCrossing)
            return false;
    return true;
}

// A stretch of the level that runs along the boundary has no stock to cut.
bool onBoundary(tagArea* boundary, tagfposuv middle)
{
    constexpr double kHalf = 0.0005;
    return slGetCrossPos(boundary, {middle.u, middle.v - kHalf}, {middle.u, middle.v + kHalf}, nullptr, nullptr) > 0;
}

bool runsAlong(tagArea* boundary, const std::vector<ContourPoint>& crossings)
{
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        if (onBoundary(boundary, slGetCenterPos(crossings[i].at, crossings[i + 1].at)))
            return true;
    return false;
}

// The stretches of level v inside the boundary: crossings sorted from the start side, in
// pairs. A level through a vertex, or one with a stretch along the boundary (a level that
// lies on the contour), is searched a little above, in the stock over the contour, and those
// crossings are taken back onto the level; failing that, the level's own stretches less the
// ones along the boundary.
std::vector<ContourPoint> levelCrossings(tagArea* boundary, double u0, double v)
{
    std::vector<ContourPoint> own, out;
    const bool clean = sortedCrossings(boundary, u0, v, &own);
    if (clean && !runsAlong(boundary, own))
        return own;
    for (int lift = 1; lift <= 2; ++lift) {
        if (!sortedCrossings(boundary, u0, v + lift * kRetryStep, &out))
            continue;
        for (ContourPoint& p : out)
            p.at = levelPointOn(p.element, v);
        return out;
    }
    out.clear();
    for (size_t i = 0; clean && i + 1 < own.size(); i += 2)
        if (!onBoundary(boundary, slGetCenterPos(own[i].at, own[i + 1].at)))
            out.insert(out.end(), {own[i], own[i + 1]});
    return out;
}

struct Roughing {
    const tagLatheCycle* r;
    double safe;      // the start level: above all the stock
    double clearance; // of the retracts
    tagfposuv at;     // where the tool is

    void rapid(tagfposuv p)
    {
        lcOspRapid(r, p.v, p.u);
        at = p;
    }
    void cut(tagfposuv p)
    {
        lcOspOutputSegment(r, kLatheCut, p.v, 0, p.u, 0, 0, 0);
        at = p;
    }
    // Up the contour from the far end of a piece to the level above, so that no ring of stock
    // stays over a step of the contour: every element that does not descend, up to where it
    // meets that level. The blank's elements and the closing ones are no wall to follow.
    void followWall(ContourPoint p, double above)
    {
        for (const tagPrimList* e = p.element; e && !(e->flags & (kOspClosingElement | kOspBlankElement));
             e = e->next) {
            const tagfposuv from = e == p.element ? p.at : e->start;
            if (at.v >= above - kTolerance || e->end.v < from.v - kTolerance)
                return;
            const tagfposuv to = e->end.v > above + kTolerance ? levelPointOn(e, above) : e->end;
            lcOspOutputElement(r, e, to, 0, 0);
            at = to;
        }
    }
    // One piece of level v from a to b (a nearer the start); the level above was `above`.
    void piece(tagfposuv a, ContourPoint b, double above)
    {
        if (at.v < safe)
            rapid({at.u, safe});
        rapid({a.u, safe});
        rapid({a.u, std::min(safe, above)});
        cut(a);
        cut(b.at);
        followWall(b, above);
        const double back = std::min(clearance, a.u - at.u);
        cut({at.u + back, std::min(at.v + clearance, above)});
    }
};

void outputFeed(const tagLatheCycle* r, double feed) { lcOspOutputSegment(r, kLatheFeed, feed, 0, 0, 0, 0, 0); }

// From the last retract to the contour's first point: a 45-degree leg, then straight.
void returnToFirstPoint(Roughing& g, tagfposuv from, tagfposuv p0)
{
    const double dx = p0.v - from.v, dz = p0.u - from.u;
    if (std::fabs(dz) > std::fabs(dx))
        g.rapid({from.u + std::copysign(std::fabs(dx), dz), p0.v});
    else
        g.rapid({p0.u, from.v + std::copysign(std::fabs(dz), dx)});
    g.rapid(p0);
}

// Applies the region of the level before it is cut: a changed depth, with the region's feed.
void applyRegion(const tagLatheCycle* r, const LevelRules& rules, double level, double& current)
{
    double depth = 0, feed = 0;
    bool feedGiven = false;
    rules.of(level, depth, feed, feedGiven);
    if (depth != current) {
        current = depth;
        if (feedGiven)
            outputFeed(r, feed);
    }
}

// The levels from `level` down to where the boundary leaves fewer than two crossings, each cut
// in pieces; false when no level was cut.
bool roughPieces(Roughing& g, tagArea* boundary, const LevelRules& rules, double level, double current, double u0)
{
    long levels = 0;
    for (;;) {
        applyRegion(g.r, rules, level, current);
        const double above = level;
        level -= current;
        const std::vector<ContourPoint> crossings = levelCrossings(boundary, u0, level);
        if (crossings.size() < 2 || ++levels > kMaxLevels)
            break;
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            g.piece(crossings[i].at, crossings[i + 1], above);
    }
    return levels > 0;
}

long roughLevels(const tagLatheCycle* r, tagArea* boundary, const LevelRules& rules, double top, tagfposuv p0)
{
    Roughing g{r, r->slots[kSlotStartX], lcValue(r, kOspSlotClearance), {r->slots[kSlotStartZ], r->slots[kSlotStartX]}};
    if (roughPieces(g, boundary, rules, top, rules.depth, p0.u + 1))
        returnToFirstPoint(g, g.at, p0);
    return 0;
}

// The crossings of level v between u1 and u2 with the area, in element order. A level that
// runs along an element of the area finds its joints as well; just above it the two walls
// remain, and their crossings are taken back onto the level.
long crossingsOfLevel(tagArea* area, double u1, double u2, double v, ContourPoint out[2])
{
    tagfposuv points[kSlAreaMaxCrossings];
    tagPrimList* prims[kSlAreaMaxCrossings];
    long n = slGetCrossPos(area, {u1, v}, {u2, v}, points, prims);
    if (n > 2 && slGetCrossPos(area, {u1, v + kRetryStep}, {u2, v + kRetryStep}, points, prims) == 2) {
        n = 2;
        for (int i = 0; i < 2; ++i)
            points[i] = levelPointOn(prims[i], v);
    }
    for (long i = 0; i < std::min<long>(n, 2); ++i)
        out[i] = {points[i], prims[i]};
    return n;
}

// The first pass start: where the level of the contour's first point leaves the contour,
// the last crossing of the line along -Z from it; without two crossings, the contour's end.
ContourPoint firstPassStart(tagArea* area)
{
    const tagfposuv p0 = area->first->start;
    tagfposuv points[kSlAreaMaxCrossings];
    tagPrimList* prims[kSlAreaMaxCrossings];
    const long n = slGetCrossPos(area, p0, {p0.u - kReach, p0.v}, points, prims);
    return n >= 2 ? ContourPoint{points[n - 1], prims[n - 1]} : ContourPoint{area->last->end, area->last};
}

// From the bar: every level is cut from the contour's near side (N, on the approach) along
// the level to its far wall and back up the wall to the level above (Fp), then the tool
// retracts off the wall and returns over the cut to the level's start. A level that meets a
// recess of the contour (more than two crossings) and the levels below it are cut in pieces.
long lcOspRoughFromBar(const tagLatheCycle* r, tagArea* area, const LevelRules& rules)
{
    const tagfposuv p0 = area->first->start;
    const double c = lcValue(r, kOspSlotClearance);
    Roughing g{r, r->slots[kSlotStartX], c, {r->slots[kSlotStartZ], r->slots[kSlotStartX]}};
    const bool firstAtFeed = lcValue(r, kOspSlotFirstMove) != 0;
    ContourPoint fp = firstPassStart(area);
    ContourPoint np{p0, area->first};
    double level = fp.at.v, current = rules.depth;
    tagfposuv retract = g.at;
    bool cut = false;
    for (long levels = 0; levels <= kMaxLevels; ++levels) {
        applyRegion(r, rules, level, current);
        retract = {r->uDirection == 1 ? fp.at.u - c : fp.at.u + c, fp.at.v + c};
        ContourPoint cross[2];
        const long count = crossingsOfLevel(area, np.at.u, fp.at.u, level - current, cross);
        if (count > 2) {
            // a recess: this level and the ones below in pieces, from above the stock
            if (roughPieces(g, area, rules, level, current, p0.u + 1))
                retract = g.at;
            cut = true;
            break;
        }
        if (count < 2)
            break;
        level -= current;
        const tagfposuv middle = slGetCenterPos(cross[0].at, cross[1].at);
        if (slGetCrossPos(area, middle, {middle.u, middle.v + current}, nullptr, nullptr) > 0) {
            lcOspOutputContourRange(r, np.element, fp.element, np.at, fp.at); // the contour rises between
        } else {
            if (cross[0].element == area->first) {
                if (firstAtFeed)
                    g.cut(cross[0].at);
                else
                    g.rapid(cross[0].at);
            } else {
                lcOspOutputContourRange(r, np.element, cross[0].element, np.at, cross[0].at);
            }
            g.cut(cross[1].at);
            lcOspOutputContourRange(r, cross[1].element, fp.element, cross[1].at, fp.at);
        }
        g.cut(retract);
        g.rapid({cross[0].at.u, retract.v});
        g.rapid(cross[0].at);
        np = cross[0];
        fp = cross[1];
        cut = true;
    }
    if (cut)
        returnToFirstPoint(g, retract, p0);
    return 0;
}

// The highest point of the area's elements.
double topOf(const tagArea* area)
{
    double top = area->first->start.v;
    for (const tagPrimList* e = area->first; e; e = e->next)
        top = std::max({top, e->start.v, e->end.v});
    return top;
}

// Too many levels for one block: a depth far below the stock's height.
bool tooManyLevels(double height, const LevelRules& rules)
{
    double least = rules.depth;
    if (rules.a.given)
        least = std::min(least, rules.a.depth);
    if (rules.b.given)
        least = std::min(least, rules.b.depth);
    return height / least > kMaxLevels;
}

// The stock between the blank and the contour: one boundary of the contour's own elements (not
// the approach from the start, nor the closing ones) and the blank's.
long lcOspRoughFromBlank(const tagLatheCycle* r, tagArea* blank, tagArea* area, const LevelRules& rules)
{
    tagArea* boundary = slCreateArea();
    if (!boundary) {
        cycReportBlock(kEngNoMemory, kLocationRough);
        return kEngNoMemory;
    }
    for (const tagPrimList* e = area->first ? area->first->next : nullptr; e; e = e->next)
        if (!(e->flags & kOspClosingElement))
            slPutAreaPrim(boundary, e->kind, e->start, e->end, e->centre, 0);
    for (const tagPrimList* e = blank->first; e; e = e->next)
        slPutAreaPrim(boundary, e->kind, e->start, e->end, e->centre, kOspBlankElement);
    // the levels fall where they fall from the bar, so that the blank leaves no more stock
    // over the contour than the bar would
    const long result = roughLevels(r, boundary, rules, firstPassStart(area).at.v, area->first->start);
    slDestroyArea(boundary);
    return result;
}

} // namespace

long lcOspRoughExec(tagLatheCycle* r)
{
    ncSetPositionFromProgram(r->slots[kSlotStartX], r->slots[kSlotStartY], r->slots[kSlotStartZ]);
    const double k = (r->mirrorFlags & kLatheMirror45) ? 1.0 : 0.5;
    LevelRules rules;
    if (!readRules(r, k, rules)) {
        cycReportBlock(kMsgCycleValue, kLocationRough);
        return kMsgCycleValue;
    }
    r->slots[kOspSlotDepth] = rules.depth;
    const tagArea* a1 = r->allowance1;
    if (tooManyLevels(std::fabs(r->slots[kSlotStartX] - a1->first->end.v) + topOf(a1) - a1->first->end.v, rules)) {
        cycReportBlock(kMsgCycleValue, kLocationRough);
        return kMsgCycleValue;
    }
    if (r->allowance2 && r->allowance2->first)
        return lcOspRoughFromBlank(r, r->allowance2, r->allowance1, rules);
    return lcOspRoughFromBar(r, r->allowance1, rules);
}
