// The contour walks of the lathe cycles: a whole contour area (or an offset copy of it),
// and the stretch of a contour between two points on it, emitted in the canonical frame
// through the mirrored output; and the drawing and picking of the cycle's contour.
#include "cycles/lathe_cycles.h"

#include <GL/gl.h>

#include <cmath>

#include "drawing/pick_records.h"
#include "sl_view.h"

namespace {

constexpr int kPickModeBits = 0x3FF0000; // bits 16 to 25 of the view's draw flags
// A contour element in the pick list: a move of the program (the tool-path kind) drawn as a
// line or an arc.
constexpr uint32_t kPickKindCycleLine = 0x10202, kPickKindCycleArc = 0x20202;

bool isArc(long kind) { return kind == kSlPrimClockwiseArc || kind == kSlPrimCounterClockwiseArc; }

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

namespace {

// The cycle in progress, else the last one; null when neither has a contour.
const tagLatheCycle* drawnCycle()
{
    const tagLatheCycle* r = lcSlot().record();
    if (!r)
        r = lcLastCycle();
    return r && r->contour ? r : nullptr;
}

// The contour in a selection pass, all of it under the name 1: a hit tells that the contour
// is under the cursor, which the pass with the elements' names (from 0, as the empty pass
// gives 0 too) cannot.
void drawContourAsOne(void* cycle)
{
    glLoadName(1);
    slDrawArea(static_cast<const tagLatheCycle*>(cycle)->contour, false);
}

void drawContourNamed(void* cycle) { slDrawArea(static_cast<const tagLatheCycle*>(cycle)->contour, true); }

// A point of the canonical frame in the program's coordinates (X = v, Y = 0, Z = u), the
// record's mirrors undone as its moves' output undoes them.
txpos programPoint(const tagLatheCycle* r, tagfposuv p)
{
    double x = p.v, z = p.u;
    if (r->mirrorFlags & kLatheMirrorV)
        x = 2 * r->vRef - x;
    if (r->mirrorFlags & kLatheMirrorU)
        z = 2 * r->uRef - z;
    if (r->mirrorFlags & kLatheMirror45) {
        const double h2 = r->vRef - r->uRef;
        const double nx = z + h2;
        z = x - h2;
        x = nx;
    }
    return {x, 0, z};
}

double distance(const txpos& a, const txpos& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

} // namespace

void lcDrawCycleArea(int flags)
{
    if (const tagLatheCycle* r = drawnCycle())
        slDrawArea(r->contour, (flags & kPickModeBits) != 0);
}

long lcPickContourElement(SLview* view, int x, int y)
{
    const tagLatheCycle* r = drawnCycle();
    if (!view || !r)
        return kEngFailed;
    void* cycle = const_cast<tagLatheCycle*>(r);
    if (slPickView(view, x, y, drawContourAsOne, cycle) != 1)
        return 0;
    const int name = slPickView(view, x, y, drawContourNamed, cycle);
    const tagPrimList* e = r->contour->first;
    for (int k = 0; e && k < name; ++k)
        e = e->next;
    if (!e)
        return 0;
    PickElement picked;
    picked.kind = isArc(e->kind) ? kPickKindCycleArc : kPickKindCycleLine;
    picked.start = programPoint(r, e->start);
    picked.point = picked.end = programPoint(r, e->end);
    picked.centre = programPoint(r, e->centre);
    picked.values[1] = distance(picked.start, picked.centre);
    if (!isArc(e->kind))
        picked.values[0] = distance(picked.start, picked.end);
    // the block that moved along the element, as a picked move shows it
    picked.hasDetail = true;
    picked.detail.block = static_cast<int64_t>(reinterpret_cast<intptr_t>(e->userData)) + 1;
    picked.detail.point = picked.end;
    picked.detail.moveStart = picked.start;
    picked.detail.moveEnd = picked.end;
    picked.detail.arc = isArc(e->kind);
    picked.detail.arcRadius = picked.detail.arc ? picked.values[1] : 0.0;
    pickList().elements.push_back(std::move(picked));
    return 1;
}
