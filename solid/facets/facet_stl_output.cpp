// Polygon meshes and triangle sets written as STL through the STL writer. The normal of
// each triangle comes from its winding; the stored vertex normal decides which side faces
// out, so a triangle wound against its stored normal is written with the normal negated.
#include <cmath>

#include "facets/facet_internal.h"
#include "sl_facet_io.h"
#include "sl_stl.h"

using namespace slfacet;

namespace {

constexpr double kShortestVector = 1e-10;
// A stored normal this far against the winding (cosine) turns the written normal.
constexpr double kFlipCosine = -0.05;

double CosineBetween(txpos a, txpos b)
{
    return Dot(a, b) / (Length(a) * Length(b));
}

txpos UnitOrAsIs(txpos v)
{
    const double length = Length(v);
    const txpos unit = length >= kShortestVector ? Scale(v, 1.0 / length) : v;
    return {unit.x + 0.0, unit.y + 0.0, unit.z + 0.0}; // no "-0" components in text files
}

txpos WindingNormal(const txpos* v)
{
    return Cross(slSubtractPoint(v[1], v[0]), slSubtractPoint(v[2], v[0]));
}

long Begin(const wchar_t* path, int16_t form, long count)
{
    slSetWriteTypeSTL(form);
    slSetFacetCntSTL(static_cast<int>(count));
    return slOpenFileSTL(path);
}

// Ends the file after a failed write: the writer then drops its copy and the target keeps
// what it held before.
long Abandon(long status)
{
    slCloseFileSTL();
    return status;
}

} // namespace

long slOutputSTLFacet(const wchar_t* path, int16_t form, const SLfacet* mesh)
{
    if (path == nullptr || mesh == nullptr)
        return kSlFacetNull;
    long count = 0;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next, ++count)
        if (p->count > 3)
            return kSlFacetNotTriangle;
    if (long opened = Begin(path, form, count); opened != 0)
        return opened;
    // The first polygon without a usable normal keeps its winding; later ones follow the
    // decision of the polygon before them (neighbours in a list usually share a side).
    double cosine = 1.0;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        if (p->count < 3)
            continue;
        txpos n = WindingNormal(p->vertices);
        const txpos stored = UnpackNormal(p->records[0]);
        if (Length(n) >= kShortestVector && Length(stored) >= kShortestVector)
            cosine = CosineBetween(stored, n);
        if (cosine <= kFlipCosine)
            n = Scale(n, -1.0);
        if (long written = slWriteTriangleSTL(UnitOrAsIs(n), p->vertices[0], p->vertices[1], p->vertices[2]))
            return Abandon(written);
    }
    return slCloseFileSTL();
}

long slOutputSTLFacets(const wchar_t* path, int16_t form, const tagfacets* set)
{
    if (path == nullptr || set == nullptr)
        return kSlFacetNull;
    if (long opened = Begin(path, form, set->triangleCount); opened != 0)
        return opened;
    for (int32_t t = 0; t < set->triangleCount; ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
        if (slCheckTriangleDegenerate(v[0], v[1], v[2]))
            continue;
        const float* s = slFacetsNormalSlot(set, set->triangleIndex[t]);
        const txpos stored{s[0], s[1], s[2]};
        if (std::fabs(stored.x) < kShortestVector && std::fabs(stored.y) < kShortestVector &&
            std::fabs(stored.z) < kShortestVector)
            continue;
        txpos n = WindingNormal(v);
        if (Length(n) < kShortestVector)
            continue; // too small to orient: nothing sensible can be written for it
        if (CosineBetween(stored, n) <= kFlipCosine)
            n = Scale(n, -1.0);
        if (long written = slWriteTriangleSTL(UnitOrAsIs(n), v[0], v[1], v[2]))
            return Abandon(written);
    }
    return slCloseFileSTL();
}
