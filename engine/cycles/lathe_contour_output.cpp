// The contour walks of the lathe cycles: a whole contour area (or an offset copy of it),
// and the stretch of a contour between two points on it, emitted in the canonical frame
// through the mirrored output; and the drawing of the cycle's contour.
#include "cycles/lathe_cycles.h"

namespace {

constexpr int kPickModeBits = 0x3FF0000; // bits 16 to 25 of the view's draw flags

bool samePoint(tagfposuv a, tagfposuv b) { return slPositionCompare(a, b) != 0; }

bool movingKind(long kind)
{
    return kind == kSlPrimFeed || kind == kSlPrimRapid || kind == kSlPrimClockwiseArc ||
           kind == kSlPrimCounterClockwiseArc;
}

// Emits element e up to `end` (its own end unless cut short), moved by (du, dv); a feed
// element asRapid goes at rapid.
void emitElement(const tagLatheCycle* r, const tagPrimList* e, tagfposuv end, double du, double dv, bool asRapid)
{
    const double y = r->slots[kSlotStartY];
    const tagfposuv to{end.u + du, end.v + dv}, centre{e->centre.u + du, e->centre.v + dv};
    switch (e->kind) {
    case kSlPrimClockwiseArc:
    case kSlPrimCounterClockwiseArc:
        lcOutputMirroredSegment(r, e->kind == kSlPrimClockwiseArc ? kLatheArcCw : kLatheArcCcw, to.v, y, to.u,
                                centre.v, 0, centre.u);
        break;
    case kSlPrimRapid:
        lcRapidTo(r, to);
        break;
    default:
        lcMoveTo(r, to, !asRapid);
        break;
    }
}

} // namespace

tagPrimList* lcEndPrimitive(const tagArea* area)
{
    return !area ? nullptr : area->endMark ? area->endMark : area->last;
}

tagfposuv lcEndPrimitivePoint(const tagArea* area)
{
    const tagPrimList* e = lcEndPrimitive(area);
    return e ? e->end : tagfposuv{0, 0};
}

txpos lcOutputAreaContour(const tagLatheCycle* r, const tagArea* area, bool feedFirst, double du, double dv)
{
    txpos out{0, 0, 0};
    if (!area || !area->first)
        return out;
    for (const tagPrimList* e = area->first; e; e = e->next) {
        if (movingKind(e->kind)) {
            out = {e->end.v + dv, 0, e->end.u + du};
            const bool rapidStart = e == area->first && e->kind == kSlPrimFeed && !feedFirst;
            emitElement(r, e, e->end, du, dv, rapidStart);
        }
        if (e == area->endMark)
            break;
    }
    return out;
}

void lcOutputContour(const tagLatheCycle* r, tagPrimList* first, tagfposuv a, tagPrimList* last, tagfposuv b)
{
    if (samePoint(a, b))
        return;
    tagPrimList* e = first;
    for (; e && e != last; e = e->next)
        if (!samePoint(e->end, a))
            emitElement(r, e, e->end, 0, 0, false);
    if (e == last && last && !samePoint(last->start, b))
        emitElement(r, last, b, 0, 0, false);
}

void lcOutputTrailingMoves(const tagLatheCycle* r, const tagArea* area)
{
    if (!area || !area->endMark || !area->endMark->next)
        return;
    tagPrimList* after = area->endMark->next;
    lcOutputContour(r, after, after->start, area->last, area->last->end);
}

void lcDrawCycleArea(int flags)
{
    const tagLatheCycle* r = lcSlot().record();
    if (!r)
        r = lcLastCycle();
    if (r && r->contour)
        slDrawArea(r->contour, (flags & kPickModeBits) != 0);
}
