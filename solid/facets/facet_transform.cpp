// Moving, transforming and scaling meshes and triangle sets in place, and setting or
// replacing their colour bytes.
#include "facets/facet_internal.h"

using namespace slfacet;

namespace {

// Calls fn(vertex values, normal values) for every vertex of every chunk of a set.
template <typename Fn>
void ForEachSetVertex(tagfacets* set, Fn fn)
{
    // chunkValues counts single numbers, three to a vertex: a chunk of 9 values is visited at 0, 3
    // and 6. Normals are laid out like the vertices, so one offset serves both.
    for (int32_t c = 0; c < set->chunkCount; ++c)
        for (int32_t i = 0; i + 2 < set->chunkValues[c]; i += 3)
            fn(set->vertexChunks[c] + i, set->normalChunks[c] + i);
}

void StorePoint(txpos p, double* v)
{
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
}

long ReplacedColour(long colour, const long* from, const long* to, long count)
{
    // The first match wins and its result is not looked up again: with from {1, 2} and to {2, 3},
    // colour 1 becomes 2 and not 3. Only low bytes are compared, so 257 in the table matches
    // colour 1.
    for (long i = 0; i < count; ++i)
        if ((from[i] & 0xFF) == (colour & 0xFF))
            return to[i];
    return colour;
}

} // namespace

long slTransFacet(SLfacet* mesh, txpos offset)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    for (tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        for (int i = 0; i < p->count; ++i)
            p->vertices[i] = slAddPoint(p->vertices[i], offset);
    // The sphere's centre moves along with the vertices; its radius does not change under a
    // translation.
    mesh->sphereCenter = slAddPoint(mesh->sphereCenter, offset);
    return slSetMinMaxFacet(mesh);
}

long slMultiM4x4Facet(SLfacet* mesh, const tagSLm4x4s* matrix)
{
    if (mesh == nullptr || matrix == nullptr)
        return kSlErrGeneral;
    for (tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        for (int i = 0; i < p->count; ++i) {
            p->vertices[i] = slMultiM4x4(p->vertices[i], matrix);
            // Normals go through the 3x3 part, as a translation must not affect a direction. They
            // are stored as small integers, so each unpack and repack rounds them, and repeated
            // transforms add up that error.
            PackNormal(slMultiM3x3(UnpackNormal(p->records[i]), matrix), &p->records[i]);
        }
    }
    mesh->sphereCenter = slMultiM4x4(mesh->sphereCenter, matrix);
    return slSetMinMaxFacet(mesh);
}

long slTransFacets(tagfacets* set, txpos offset)
{
    if (set == nullptr)
        return kSlFacetNull;
    // Normals are left alone, since moving the set does not turn them.
    ForEachSetVertex(set, [&](double* v, float*) { StorePoint(slAddPoint(txpos{v[0], v[1], v[2]}, offset), v); });
    set->sphereCenter = slAddPoint(set->sphereCenter, offset);
    return slSetMinMaxFacets(set);
}

long slMultiM4x4Facets(tagfacets* set, const tagSLm4x4s* matrix)
{
    if (set == nullptr || matrix == nullptr)
        return kSlErrGeneral;
    ForEachSetVertex(set, [&](double* v, float* n) {
        StorePoint(slMultiM4x4(txpos{v[0], v[1], v[2]}, matrix), v);
        // Set normals are kept as floats, so they need no packing as in the mesh version.
        txpos turned = slMultiM3x3(txpos{n[0], n[1], n[2]}, matrix);
        n[0] = static_cast<float>(turned.x);
        n[1] = static_cast<float>(turned.y);
        n[2] = static_cast<float>(turned.z);
    });
    set->sphereCenter = slMultiM4x4(set->sphereCenter, matrix);
    return slSetMinMaxFacets(set);
}

long slScaleFacets(tagfacets* set, double factor)
{
    // Zero and negative factors are refused too: they would collapse the set or turn it inside
    // out.
    if (set == nullptr || factor < 1e-10)
        return kSlErrGeneral;
    // Scaling is about the origin, so a set away from it also moves. An equal positive factor on
    // all axes keeps directions, so the normals stay as they are.
    ForEachSetVertex(set, [&](double* v, float*) { StorePoint(Scale(txpos{v[0], v[1], v[2]}, factor), v); });
    return slSetMinMaxFacets(set);
}

long slChangeColorFacet(SLfacet* mesh, long colour)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    for (tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        slChangeColorFacetList(p, colour);
    return 0;
}

long slChangeColorFacetList(tagfacetlist* polygon, long colour)
{
    if (polygon == nullptr)
        return kSlFacetNull;
    // A polygon's colour sits in the spare byte of its first record. Only the low byte survives:
    // 200 is stored as -56 and gives 200 again when read as unsigned.
    polygon->records[0].spare = static_cast<int8_t>(colour);
    return 0;
}

long slReplaceColorFacet(SLfacet* mesh, const long* from, const long* to, long count)
{
    if (mesh == nullptr || from == nullptr || to == nullptr)
        return kSlFacetNull;
    for (tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        p->records[0].spare = static_cast<int8_t>(
            ReplacedColour(static_cast<uint8_t>(p->records[0].spare), from, to, count));
    return 0;
}

long slChangeColorFacets(tagfacets* set, long colour)
{
    if (set == nullptr)
        return kSlFacetNull;
    // A triangle's attribute is found through triangleIndex, because its slot need not equal its
    // position in the set.
    for (int32_t t = 0; t < set->triangleCount; ++t)
        set->attributes[set->triangleIndex[t]] = static_cast<uint8_t>(colour);
    return 0;
}

long slChangeColorSpecifyFacets(tagfacets* set, long colour, long slot)
{
    if (set == nullptr || slot < 0 || slot >= set->triangleCount)
        return kSlFacetNull;
    // The argument is already a slot, so it is used directly and not passed through triangleIndex.
    set->attributes[slot] = static_cast<uint8_t>(colour);
    return 0;
}

long slReplaceColorFacets(tagfacets* set, const long* from, const long* to, long count)
{
    if (set == nullptr || from == nullptr || to == nullptr)
        return kSlFacetNull;
    for (int32_t t = 0; t < set->triangleCount; ++t) {
        // Taken by reference, so the assignment below writes straight back into the set.
        uint8_t& colour = set->attributes[set->triangleIndex[t]];
        colour = static_cast<uint8_t>(ReplacedColour(colour, from, to, count));
    }
    return 0;
}
