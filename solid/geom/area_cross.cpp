// Crossings of a straight cutting line with a 2D area, as the lathe roughing passes need.
#include "sl_area.h"
#include "sl_gf2.h"

#include <cmath>

namespace {

// Intersects a cutting segment with the chain of an area and returns the crossings in chain order.
// Each line or arc goes to the plane solver as its own entity, and the hits are gathered in a
// fixed local array. A second pass merges neighbouring duplicates and writes to the caller's
// arrays.
struct Crossing {
    tagfposuv point;
    tagPrimList* prim;
};

gF2solution solvePrimitive(const tagPrimList* p, const gF2entity& query)
{
    const tagfposuv s = p->start, e = p->end, c = p->centre;
    if (p->kind == kSlPrimClockwiseArc || p->kind == kSlPrimCounterClockwiseArc) {
        const unsigned short clockwise = p->kind == kSlPrimClockwiseArc ? 1 : 0;
        return gF2sol_cxl(gF2arc_c0p1p2(c.u, c.v, s.u, s.v, e.u, e.v, clockwise), query);
    }
    return gF2sol_lxl(gF2lseg_p1p2(s.u, s.v, e.u, e.v), query);
}

// Primitives of other kinds are passed over, though the walk still stops at one that carries the
// end mark.
bool searched(long kind)
{
    return kind == kSlPrimFeed || kind == kSlPrimRapid || kind == kSlPrimClockwiseArc ||
           kind == kSlPrimCounterClockwiseArc;
}

double distanceSq(double u, double v, tagfposuv p) { return (u - p.u) * (u - p.u) + (v - p.v) * (v - p.v); }

} // namespace

long slGetCrossPos(tagArea* area, tagfposuv p1, tagfposuv p2, tagfposuv* points, tagPrimList** prims,
                   long capacity)
{
    if (!area || !area->first)
        return 0;
    const gF2entity query = gF2lseg_p1p2(p1.u, p1.v, p2.u, p2.v);
    Crossing found[kSlAreaMaxCrossings];
    long count = 0;
    auto add = [&](double u, double v, tagPrimList* p) {
        // Crossings beyond the array's size are dropped without an error.
        if (count < kSlAreaMaxCrossings)
            found[count++] = {{u, v}, p};
    };
    tagPrimList* p = (area->attribute & kSlAreaSkipFirst) ? area->first->next : area->first;
    for (; p; p = p->next) {
        if (searched(p->kind)) {
            const gF2solution sol = solvePrimitive(p, query);
            if (sol.count == 1) {
                add(sol.x[0], sol.y[0], p);
            } else if (sol.count == 2) {
                // The nearer to p1 first; on a tie the solver's second point first.
                const bool firstNearer = distanceSq(sol.x[0], sol.y[0], p1) < distanceSq(sol.x[1], sol.y[1], p1);
                const int a = firstNearer ? 0 : 1;
                add(sol.x[a], sol.y[a], p);
                add(sol.x[1 - a], sol.y[1 - a], p);
            }
        }
        // The test follows the search, so the marked primitive is itself included.
        if (p == area->endMark)
            break;
    }
    // Without an output array the answer is the count before merging, which can exceed the number
    // a later call writes.
    if (count == 0 || !points)
        return count;
    if (capacity <= 0)
        return 0;
    // Consecutive crossings within 0.001 (a joint of two primitives) become one entry,
    // tied to the later primitive.
    long written = 0;
    for (long i = 0; i < count; ++i) {
        // A full output does not stop merging at once: a crossing equal to the last entry still
        // replaces it, and the first different one ends the loop.
        const bool same = written > 0 && slPositionCompare(found[i].point, points[written - 1]);
        if (!same && written == capacity)
            break;
        const long at = same ? written - 1 : written++;
        points[at] = found[i].point;
        if (prims)
            prims[at] = found[i].prim;
    }
    return written;
}
