// A revolved solid as a polygon mesh: every element, taken as the straight piece from
// its start to its end, swept about the Z axis in the solid's step count, two triangles
// per step, wound so that their normals point out of the material.
#include <cmath>

#include "rvl/rvl_internal.h"
#include "sl_facets.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

constexpr double kTinyArea = 1e-24;

bool UsablePoint(const txpos& p)
{
    return std::isfinite(p.x) && std::isfinite(p.z) && p.x >= 0;
}

txpos Turned(double radius, double z, double c, double s)
{
    return txpos{radius * c, radius * s, z};
}

// Adds a, b, c when not degenerate, swapped so that the face normal agrees with outward.
long AddTriangle(SLfacet* mesh, txpos a, txpos b, txpos c, const txpos& outward)
{
    using namespace slvec;
    txpos n = Cross(Sub(b, a), Sub(c, a));
    const double area2 = Dot(n, n);
    if (area2 < kTinyArea)
        return kSlOk;
    if (Dot(n, outward) < 0) {
        std::swap(b, c);
        n = txpos{-n.x, -n.y, -n.z};
    }
    const double length = std::sqrt(area2);
    const txpos unit{n.x / length, n.y / length, n.z / length};
    const txpos v[3] = {a, b, c};
    return slAddFacet(mesh, v, &unit, 3, 0, 0);
}

} // namespace

SL_API long slCnvRvlToFacet(SLfacet* mesh, const tagRvls* solid, double zOffset)
{
    if (!mesh || !solid)
        return kSlErrGeneral;
    const int32_t n = solid->stepCount >= 3 ? solid->stepCount : kRvlDefaultStepCount;
    const double step = 2 * kPi / n;
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        if (!UsablePoint(f->start) || !UsablePoint(f->end))
            return kSlErrOpenRead; // a malformed element
    for (const tagRvlForms* f = solid->forms; f; f = f->next) {
        // Outward in the profile plane: the segment's direction turned to the material's outside.
        const double dz = f->end.z - f->start.z;
        const double dx = f->end.x - f->start.x;
        const double zs = f->start.z + zOffset, ze = f->end.z + zOffset;
        for (int32_t k = 0; k < n; ++k) {
            const double c0 = std::cos(k * step), s0 = std::sin(k * step);
            // the last step ends on the first one's angle exactly: the seam's points agree
            const int32_t next = (k + 1) % n;
            const double c1 = std::cos(next * step), s1 = std::sin(next * step);
            const double cm = std::cos((k + 0.5) * step), sm = std::sin((k + 0.5) * step);
            const txpos outward{dz * cm, dz * sm, -dx};
            const txpos a = Turned(f->start.x, zs, c0, s0), b = Turned(f->start.x, zs, c1, s1);
            const txpos c = Turned(f->end.x, ze, c1, s1), d = Turned(f->end.x, ze, c0, s0);
            long status = AddTriangle(mesh, a, b, c, outward);
            if (status == kSlOk)
                status = AddTriangle(mesh, a, c, d, outward);
            if (status != kSlOk)
                return status;
        }
    }
    return kSlOk;
}

namespace {

// Sectors of an open band of `span` degrees in steps of `step`; a remainder below 1e-10
// degrees adds none.
int32_t DuctSectors(double span, double step)
{
    auto m = static_cast<int32_t>(span / step);
    if (m * step < span - 1e-10)
        ++m;
    return m;
}

// One polygon of the band, its normals turned inward.
long AddDuctTriangle(SLfacet* mesh, const txpos* v, const txpos* n, long attribute)
{
    tagfacetlist* polygon = slBeginFacetList(3, attribute);
    if (!polygon)
        return kSlErrGeneral;
    for (int k = 0; k < 3; ++k)
        slAddVertexFacetList(polygon, v[k], txpos{-n[k].x, -n[k].y, -n[k].z}, k);
    return slEndFacetList(mesh, polygon);
}

// Two triangles per element between two turned copies of the profile, walked in step.
long AddDuctBand(SLfacet* mesh, const tagRvlForms* before, const tagRvlForms* after)
{
    for (; before && after; before = before->next, after = after->next) {
        const txpos a = before->start, b = before->end, a1 = after->start, b1 = after->end;
        const txpos first[3] = {a, a1, b}, firstN[3] = {before->startNormal, after->startNormal, before->endNormal};
        const txpos second[3] = {a1, b1, b}, secondN[3] = {after->startNormal, after->endNormal, before->endNormal};
        if (AddDuctTriangle(mesh, first, firstN, before->color) != kSlOk ||
            AddDuctTriangle(mesh, second, secondN, before->color) != kSlOk)
            return kSlErrGeneral;
    }
    return kSlOk;
}

} // namespace

// The band runs from `from` to `to` degrees about Z in the solid's step, the last sector as
// wide as what remains; seen from the axis, as the inside of a duct or a bore.
SL_API long slCnvRvlToDuctFacet(SLfacet* mesh, const tagRvls* solid, double from, double to)
{
    if (!mesh || !solid || !solid->forms || !(from >= 0 && from <= 360 && to >= 0 && to <= 360 && to > from))
        return kSlErrGeneral;
    const int32_t steps = solid->stepCount >= 3 ? solid->stepCount : kRvlDefaultStepCount;
    const double step = 360.0 / steps;
    const int32_t sectors = DuctSectors(to - from, step);
    tagRvlForms* previous = from > 0 ? slRotateRvlForm(solid->forms, from) : nullptr;
    const tagRvlForms* before = previous ? previous : solid->forms;
    long status = kSlOk;
    for (int32_t k = 1; k <= sectors && status == kSlOk; ++k) {
        tagRvlForms* turned = slRotateRvlForm(solid->forms, k < sectors ? from + k * step : to);
        if (!turned) {
            status = kSlErrGeneral;
            break;
        }
        status = AddDuctBand(mesh, before, turned);
        slFreeRvlForm(previous);
        previous = turned;
        before = turned;
    }
    slFreeRvlForm(previous);
    return status == kSlOk ? slSetMinMaxFacet(mesh) : status;
}
