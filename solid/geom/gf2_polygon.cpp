// Edge collection of the older plane geometry, with its growth step.
#include "sl_geom_status.h"
#include "sl_gf2.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

// Shared by every polygon and atomic, so it can be changed while others grow; a new value applies
// from the next growth on.
std::atomic<long> growthStep{100};

} // namespace

// Must run before the first push: the null pointer lets realloc act as a first allocation.
long gF2InitPolygon(gF2polygon* p)
{
    if (!p)
        return kSlErrGeneral;
    p->count = p->capacity = 0;
    p->edges = nullptr;
    return 0;
}

// Keeps the buffer and its capacity, so refilling needs no new allocation.
long gF2ResetPolygon(gF2polygon* p)
{
    if (!p)
        return kSlErrGeneral;
    p->count = 0;
    return 0;
}

long gF2TermPolygon(gF2polygon* p)
{
    if (!p)
        return kSlErrGeneral;
    std::free(p->edges);
    // Clearing the pointer makes a second call harmless and lets the polygon be filled again.
    p->edges = nullptr;
    p->count = p->capacity = 0;
    return 0;
}

long gF2PushPolygon2Point(gF2polygon* p, double x1, double y1, double x2, double y2)
{
    if (!p)
        return kSlErrGeneral;
    if (p->count >= p->capacity) {
        const long capacity = p->capacity + growthStep.load();
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // valid; the polygon is then unchanged.
        auto* grown = static_cast<gF2edge*>(std::realloc(p->edges, capacity * sizeof(gF2edge)));
        if (!grown)
            return kSlErrGeneral;
        p->edges = grown;
        p->capacity = capacity;
    }
    gF2edge& e = p->edges[p->count];
    // The margin is a tenth of the extent: x from 0 to 10 gives -1 to 11.
    const double dx = std::abs(x2 - x1) / 10, dy = std::abs(y2 - y1) / 10;
    e = {x1, x2, y1, y2, std::min(x1, x2) - dx, std::min(y1, y2) - dy, std::max(x1, x2) + dx,
         std::max(y1, y2) + dy};
    // The first edge replaces the box, which holds nothing meaningful before.
    if (p->count == 0) {
        p->xmin = e.xmin;
        p->ymin = e.ymin;
        p->xmax = e.xmax;
        p->ymax = e.ymax;
    } else {
        p->xmin = std::min(p->xmin, e.xmin);
        p->ymin = std::min(p->ymin, e.ymin);
        p->xmax = std::max(p->xmax, e.xmax);
        p->ymax = std::max(p->ymax, e.ymax);
    }
    ++p->count;
    return 0;
}

long gF2IsPointInPolygon(const gF2polygon*, double, double) { return 0; }

long gF2SetPolygonAlloc(long step)
{
    if (step <= 0)
        return kSlErrGeneral;
    growthStep.store(step);
    return 0;
}

long gF2GetPolygonAlloc(long* step)
{
    if (!step)
        return kSlErrGeneral;
    *step = growthStep.load();
    return 0;
}
