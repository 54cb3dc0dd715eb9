// Line cross lists: a probe segment long enough to pass through the whole solid is
// crossed with each of its polygons, and the crossings are kept sorted along the line.
#include "geom/record_alloc.h"
#include "sl_box.h"
#include "sl_g3.h"
#include "sl_geom_status.h"
#include "sl_linecross.h"
#include "sl_vec.h"

#include <cmath>

namespace {

struct Probe {
    SLg3lseg segment;
    tagMinMax3 box;
    txpos unit; // the probe's direction, for the keys
};

using namespace slvec;

txpos unitNormal(const txpos* v) { return Unit(Cross(Sub(v[1], v[0]), Sub(v[2], v[0]))); }

// The segment runs twice the diagonal of the box of origin and solid on both sides of
// the origin; its box (with the accumulator's margin) filters the polygons.
Probe makeProbe(txpos origin, txpos direction, txpos solidMin, txpos solidMax)
{
    slInitMinMaxPoint();
    slCompMinMaxPoint(origin);
    slCompMinMaxPoint(solidMin);
    slCompMinMaxPoint(solidMax);
    const txpos diagonal = Sub(slGetMaxPoint(), slGetMinPoint());
    const double L = 2 * Length(diagonal);
    const double len = Length(direction);
    const txpos u{direction.x / len, direction.y / len, direction.z / len};
    const txpos a{origin.x - L * u.x, origin.y - L * u.y, origin.z - L * u.z};
    const txpos b{origin.x + L * u.x, origin.y + L * u.y, origin.z + L * u.z};
    Probe probe;
    slG3BuildLSeg2Vrtx(&probe.segment, a.x, a.y, a.z, b.x, b.y, b.z);
    slInitMinMaxD();
    slCompPoint3DMinMaxD(a);
    slCompPoint3DMinMaxD(b);
    slGet3DMinMaxD(&probe.box);
    const SLg3line& l = probe.segment.line;
    probe.unit = {l.dx, l.dy, l.dz};
    return probe;
}

// Sorted in before the first crossing whose key is not smaller.
void insertSorted(SLlinecross* lc, SLcrossing* c)
{
    SLcrossing** at = &lc->first;
    while (*at && (*at)->key < c->key)
        at = &(*at)->next;
    c->next = *at;
    *at = c;
}

// Where the probe meets the polygon, when it does.
bool hitPolygon(const Probe& probe, const tagfacetlist& polygon, txpos* point)
{
    SLg3cnvx shape{};
    slG3InitCnvx(&shape, polygon.count);
    for (int i = 0; i < polygon.count; ++i) {
        const txpos& v = polygon.vertices[i];
        if (slG3PushCnvxVrtx(&shape, v.x, v.y, v.z) != 0) {
            slG3DestroyCnvxElm(&shape);
            return false;
        }
    }
    SLg3sol sol{};
    slG3SolLSegXPlane(&probe.segment, &shape.plane, &sol);
    const bool hit = sol.code != 0 && slG3LocVrtxOnCnvx(sol.x, sol.y, sol.z, &shape) != 2;
    slG3DestroyCnvxElm(&shape);
    *point = {sol.x, sol.y, sol.z};
    return hit;
}

} // namespace

SLlinecross* slCreateLineCross() { return createZeroed<SLlinecross>(); }

long slBuildLineCrossFacet(SLlinecross* lc, txpos origin, txpos direction, const SLfacet* solid)
{
    if (!lc || !solid || Dot(direction, direction) == 0)
        return kSlErrGeneral;
    lc->origin = origin;
    lc->direction = direction;
    const Probe probe = makeProbe(origin, direction, solid->boxMin, solid->boxMax);
    for (const tagfacetlist* p = solid->polygons; p; p = p->next) {
        if (p->count < 3 || !p->vertices)
            continue;
        const tagMinMax3 box{p->boxMin.x, p->boxMin.y, p->boxMin.z, p->boxMax.x, p->boxMax.y, p->boxMax.z};
        txpos point;
        if (!slIsCross3DMinMaxD(&box, &probe.box) || !hitPolygon(probe, *p, &point))
            continue;
        auto* c = createZeroed<SLcrossing>();
        if (!c)
            return kSlErrNoMemory;
        c->point = point;
        c->normal = unitNormal(p->vertices);
        c->key = Dot(Sub(point, origin), probe.unit);
        insertSorted(lc, c);
    }
    return 0;
}

SLlinecross* slDestroyLineCross(SLlinecross* lc)
{
    if (!lc)
        return nullptr;
    for (SLcrossing* c = lc->first; c;) {
        SLcrossing* next = c->next;
        std::free(c);
        c = next;
    }
    return destroyRecord(lc);
}
