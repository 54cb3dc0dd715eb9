// Conversions between a revolved solid's profile and a wireframe (axial
// position in the wireframe's x, radius in its y), and the removal of
// degenerate elements.
#include <cmath>

#include "rvl/rvl_internal.h"
#include "sl_g2.h"
#include "sl_wireframe.h"
#include "tx_math.h"

namespace {

bool IsArcKind(int32_t kind)
{
    return kind == kRvlArcCw || kind == kRvlArcCcw;
}

// The angle is measured in the wireframe's plane, where solid z runs along x and solid x along y,
// so x is atan2's first argument. A point straight out in x from the centre gives 90.
double DegreesOf(const txpos& p, const txpos& center)
{
    return std::atan2(p.x - center.x, p.z - center.z) * 180.0 / kPi;
}

// The element for f (and, for an arc, the following pieces of its circle);
// advances f past what it took in. Null when no record can be had.
tagWireframe* ElementFor(const tagRvlForms*& f)
{
    tagWireframe* w = slCreateWireFrame();
    if (!w)
        return nullptr;
    if (f->kind == kRvlLine) {
        w->kind = kWfLine;
        w->start = txpos{f->start.z, f->start.x, f->start.y};
        w->end = txpos{f->end.z, f->end.x, f->end.y};
    } else if (IsArcKind(f->kind)) {
        // Following pieces are taken in while kind and centre agree, so pieces from 0 to 30 and 30
        // to 60 degrees become one arc from 0 to 60, with the first piece's radius. Moving f to
        // the last piece lets the shared step below pass them all.
        const tagRvlForms* last = f;
        const double t = slG2GetTolerance();
        while (last->next && last->next->kind == f->kind && rvl::Near(last->next->center, f->center, t))
            last = last->next;
        w->kind = kWfArc;
        w->center = txpos{f->center.z, f->center.x, f->center.y};
        w->radius = f->radius;
        w->startAngle = DegreesOf(f->start, f->center);
        w->endAngle = DegreesOf(last->end, f->center);
        w->dir = f->kind == kRvlArcCw ? kWfCw : kWfCcw;
        f = last;
    }
    f = f->next;
    return w;
}

// For kWfClipAxisY this undoes the mapping in ElementFor: wireframe (20, 5, 0) becomes solid x 5,
// y 0, z 20. In the other plane the wireframe's x is the radius, so (5, 20, 0) gives the same
// point.
txpos MapToSolid(const txpos& w, long plane)
{
    return plane == kWfClipAxisY ? txpos{w.y, w.z, w.x} : txpos{w.x, w.z, w.y};
}

txpos ArcPoint(const tagWireframe& w, double degrees)
{
    const double a = degrees * kPi / 180.0;
    txpos p{w.center.x + w.radius * std::cos(a), w.center.y + w.radius * std::sin(a), 0};
    slRoundPointGrid(&p);
    return p;
}

long PutWireframe(tagRvls* solid, const tagWireframe* list, long plane)
{
    const tagRvlAux noAux{};
    rvl::Appender out(&solid->forms);
    for (const tagWireframe* w = list; w; w = w->next) {
        if (w->kind == kWfLine) {
            out.Put(kRvlLine, MapToSolid(w->start, plane), MapToSolid(w->end, plane), txpos{}, 0, 0, noAux, 1);
        } else if (w->kind == kWfArc) {
            const long kind = w->dir == kWfCw ? kRvlArcCw : kRvlArcCcw;
            out.Put(kind, MapToSolid(ArcPoint(*w, w->startAngle), plane), MapToSolid(ArcPoint(*w, w->endAngle), plane),
                    MapToSolid(w->center, plane), 0, 0, noAux, 30);
        }
    }
    return out.status();
}

} // namespace

SL_API long slCnvRvlToWireFrame(const tagRvls* solid, tagWireframe* wireframe)
{
    if (!solid || !wireframe)
        return kSlErrGeneral;
    if (wireframe->next)
        slDestroyWireFrame(wireframe->next);
    *wireframe = tagWireframe{};
    tagWireframe* tail = nullptr;
    for (const tagRvlForms* f = solid->forms; f;) {
        tagWireframe* w = ElementFor(f);
        if (!w)
            return kSlErrNoMemory;
        // The caller owns the first record, so the first element is copied into it and its own
        // record is freed. Later elements are linked as they are.
        if (!tail) {
            *wireframe = *w;
            wireframe->next = nullptr;
            w->next = nullptr;
            slDestroyWireFrame(w);
            tail = wireframe;
        } else {
            tail->next = w;
            tail = w;
        }
    }
    return kSlOk;
}

SL_API long slCnvWireFrameToRvl(tagRvls* solid, tagWireframe* wireframe, long plane, int16_t shift)
{
    if (!solid || !wireframe)
        return kSlErrGeneral;
    // The sub-grid is the tolerance for chaining and clipping and must be above zero, or chaining
    // refuses it. From here on the caller's wireframe is rewritten in place.
    const double g = solid->subGrid;
    long status = slMakeWireframeOnLineList(wireframe, 0, g);
    if (status < 0)
        return status;
    status = slClipWirframe(wireframe, plane, 1, g);
    if (status < 0)
        return status;
    txpos max{}, min{};
    // The shift runs along the axial direction only and moves the lowest position to 0, so radii
    // stay as clipped. The extents are taken again afterwards because min supplies the begin
    // point.
    if (shift) {
        slGetMinMaxWireFrame(&max, &min, wireframe);
        slTransWireFrame(wireframe, plane == kWfClipAxisY ? txpos{-min.x, 0, 0} : txpos{0, -min.y, 0});
    }
    slGetMinMaxWireFrame(&max, &min, wireframe);
    // The two plane mappings mirror each other, so opposite turns in the wireframe give the same
    // travel round the solid's profile.
    const long wanted = plane == kWfClipAxisY ? kWfCw : kWfCcw;
    const long turn = slCheckRotOneLineWireFrame(wireframe);
    if (turn < 0)
        return kSlErrGeneral;
    if (turn != wanted && slReverseWireFrame(wireframe) < 0)
        return kSlErrGeneral;
    // The old profile is freed only after chaining, clipping and the turn check have succeeded, so
    // a failure up to here leaves the solid's forms alone.
    if (solid->forms)
        slFreeRvlForm(solid->forms);
    solid->forms = nullptr;
    status = PutWireframe(solid, wireframe, plane);
    if (status != kSlOk)
        return status;
    const txpos lowest = MapToSolid(min, plane);
    slSetRvlBegin(solid, kRvlBeginAxialMinZ, lowest, nullptr);
    return kSlOk;
}

SL_API tagRvls* slDeleteZeroRvlForm(tagRvls* solid, double tolerance)
{
    if (!solid)
        return nullptr;
    // Holding the address of the pointer that leads to f lets the head be removed like any other
    // form. The form's own next is cleared before freeing so that its successors survive.
    tagRvlForms** link = &solid->forms;
    while (*link) {
        tagRvlForms* f = *link;
        if (std::fabs(f->end.z - f->start.z) < tolerance && std::fabs(f->end.x - f->start.x) < tolerance) {
            *link = f->next;
            f->next = nullptr;
            slFreeRvlForm(f);
        } else {
            link = &f->next;
        }
    }
    return solid;
}
