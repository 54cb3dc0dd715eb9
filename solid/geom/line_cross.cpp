// Line cross lists: a probe segment long enough to pass through the whole solid is
// crossed with each of its polygons or B-rep faces, and the crossings are kept sorted
// along the line.
#include "geom/record_alloc.h"
#include "sl_box.h"
#include "sl_brep.h"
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

// Where the probe meets the face's triangle, when it does. The triangle's plane takes the
// face's stored normal, as the face is shaded and collided with.
bool hitFace(const Probe& probe, const tagBreps& solid, long face, txpos* point)
{
    const SLg3tri tri = brGetGeomFacet(&solid, face);
    SLg3sol sol{};
    slG3SolLSegXPlane(&probe.segment, &tri.plane, &sol);
    *point = {sol.x, sol.y, sol.z};
    return sol.code != 0 && slG3LocVrtxOnTri(sol.x, sol.y, sol.z, &tri) != 2;
}

long addCrossing(SLlinecross* lc, const Probe& probe, txpos origin, txpos point, txpos normal)
{
    auto* c = createZeroed<SLcrossing>();
    if (!c)
        return kSlErrNoMemory;
    c->point = point;
    c->normal = normal;
    c->key = Dot(Sub(point, origin), probe.unit);
    insertSorted(lc, c);
    return 0;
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
        if (addCrossing(lc, probe, origin, point, unitNormal(p->vertices)) != 0)
            return kSlErrNoMemory;
    }
    return 0;
}

// Faces taken out of the solid (life bit 0 clear) are no part of its surface.
long slBuildLineCrossBrep(SLlinecross* lc, txpos origin, txpos direction, const tagBreps* solid)
{
    if (!lc || !solid || Dot(direction, direction) == 0)
        return kSlErrGeneral;
    lc->origin = origin;
    lc->direction = direction;
    const tagMinMax3& m = solid->minmax;
    const Probe probe = makeProbe(origin, direction, {m.minx, m.miny, m.minz}, {m.maxx, m.maxy, m.maxz});
    for (int32_t f = 0; f < solid->fcnt; ++f) {
        const tagBrepFacets& face = solid->ftbl[f];
        txpos point;
        if (!(face.life & 1) || !slIsCross3DMinMaxD(&face.minmax, &probe.box) || !hitFace(probe, *solid, f, &point))
            continue;
        const txpos q[3] = {solid->vtbl[face.vid[0]].pos, solid->vtbl[face.vid[1]].pos, solid->vtbl[face.vid[2]].pos};
        if (addCrossing(lc, probe, origin, point, unitNormal(q)) != 0)
            return kSlErrNoMemory;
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
