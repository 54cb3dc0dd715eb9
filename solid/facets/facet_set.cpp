// The chunked triangle set tagfacets: allocation by the chunk rule, filling and reading
// triangles, copying and combining sets, conversion to and from polygon meshes, and the
// process-wide facet error state of the STL set builder.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "facets/facet_internal.h"

using namespace slfacet;

namespace {

long g_facetError = 0;

// Accepts t from 0 to triangleCount - 1. An empty set has no valid triangle, so callers need no
// separate check for missing arrays.
bool ValidTriangle(const tagfacets* set, long t)
{
    return set != nullptr && t >= 0 && t < set->triangleCount;
}

// Splits the values into chunks that are all full except perhaps the last. On failure it leaves
// what it has allocated in the set, and the caller must run slReleaseFacets.
bool AllocChunks(tagfacets* set, int32_t values)
{
    // Rounds up for values of at least 1. Subtracting before dividing, instead of adding the chunk
    // size first, cannot overflow when values is near INT32_MAX.
    int32_t chunks = (values - 1) / kSlFacetsChunkValues + 1;
    // Stored before anything is allocated, so slReleaseFacets knows how many entries to free after
    // a failure part way.
    set->chunkCount = chunks;
    set->vertexChunks = static_cast<double**>(std::calloc(chunks, sizeof(double*)));
    set->normalChunks = static_cast<float**>(std::calloc(chunks, sizeof(float*)));
    set->chunkValues = static_cast<int32_t*>(std::calloc(chunks, sizeof(int32_t)));
    if (set->vertexChunks == nullptr || set->normalChunks == nullptr || set->chunkValues == nullptr)
        return false;
    for (int32_t c = 0; c < chunks; ++c) {
        int32_t held = std::min(values - kSlFacetsChunkValues * c, kSlFacetsChunkValues);
        set->chunkValues[c] = held;
        set->vertexChunks[c] = static_cast<double*>(std::calloc(held, sizeof(double)));
        set->normalChunks[c] = static_cast<float*>(std::calloc(held, sizeof(float)));
        if (set->vertexChunks[c] == nullptr || set->normalChunks[c] == nullptr)
            return false;
    }
    return true;
}

// Fills one triangle through its slot. The nine vertex and nine normal values are written in a row
// from the slot's address, so a triangle must lie wholly within one chunk.
void WriteTriangle(tagfacets* set, long t, const txpos* v, const txpos* n, bool perVertex, long attribute)
{
    int32_t slot = set->triangleIndex[t];
    double* vs = slFacetsVertexSlot(set, slot);
    float* ns = slFacetsNormalSlot(set, slot);
    for (int k = 0; k < 3; ++k) {
        // Without per-vertex normals only n[0] is read, so the caller may pass a single normal.
        const txpos& nk = n[perVertex ? k : 0];
        vs[3 * k] = v[k].x;
        vs[3 * k + 1] = v[k].y;
        vs[3 * k + 2] = v[k].z;
        ns[3 * k] = static_cast<float>(nk.x);
        ns[3 * k + 1] = static_cast<float>(nk.y);
        ns[3 * k + 2] = static_cast<float>(nk.z);
    }
    set->attributes[slot] = static_cast<uint8_t>(attribute);
}

// Copies triangle t of one set into triangle u of another, colour included.
void CopyTriangle(tagfacets* to, long u, const tagfacets* from, long t)
{
    // Each set maps triangle numbers to slots through its own triangleIndex, so the source and
    // destination slots can differ even when t equals u.
    int32_t src = from->triangleIndex[t];
    int32_t dst = to->triangleIndex[u];
    std::memcpy(slFacetsVertexSlot(to, dst), slFacetsVertexSlot(from, src), 9 * sizeof(double));
    std::memcpy(slFacetsNormalSlot(to, dst), slFacetsNormalSlot(from, src), 9 * sizeof(float));
    to->attributes[dst] = from->attributes[src];
}

} // namespace

// Expects a set without arrays, because existing pointers are overwritten and not freed. The
// largest count is 238609294, which gives 2147483646 values. After a failure the caller has to
// release the set.
long slAllocFacetsArrays(tagfacets* set, long count)
{
    // 9 values per triangle must fit the 32-bit value count.
    if (set == nullptr || count <= 0 || count > INT32_MAX / 9)
        return kSlErrGeneral;
    int32_t n = static_cast<int32_t>(count);
    set->triangleIndex = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
    set->attributes = static_cast<uint8_t*>(std::calloc(n, 1));
    if (set->triangleIndex == nullptr || set->attributes == nullptr || !AllocChunks(set, 9 * n))
        return kSlErrGeneral;
    // Triangles start out in slot order, so triangle t uses slot t.
    for (int32_t t = 0; t < n; ++t)
        set->triangleIndex[t] = t;
    // The counts are set last, so after a failed allocation triangleCount does not claim triangles
    // whose storage is missing.
    set->triangleCount = n;
    set->vertexCount = 3 * n;
    set->valueCount = 9 * n;
    return 0;
}

// Also cleans up a set whose allocation stopped half way: the tables may be null, and chunks not
// reached are null because the tables were zeroed. The set itself stays allocated and can be
// filled again.
long slReleaseFacets(tagfacets* set)
{
    if (set == nullptr)
        return kSlFacetNull;
    for (int32_t c = 0; c < set->chunkCount; ++c) {
        if (set->vertexChunks != nullptr)
            std::free(set->vertexChunks[c]);
        if (set->normalChunks != nullptr)
            std::free(set->normalChunks[c]);
    }
    std::free(set->vertexChunks);
    std::free(set->normalChunks);
    std::free(set->chunkValues);
    std::free(set->attributes);
    std::free(set->triangleIndex);
    ReleaseTree(&set->aabbTree);
    std::memset(set, 0, sizeof(*set));
    return 0;
}

// A count of zero or less gives an empty set and not an error, which lets callers convert or copy
// empty data. Null means that the set could not be allocated.
tagfacets* slCreateFacets(long count)
{
    auto* set = static_cast<tagfacets*>(std::calloc(1, sizeof(tagfacets)));
    if (set == nullptr || count <= 0)
        return set;
    if (slAllocFacetsArrays(set, count) != 0) {
        slReleaseFacets(set);
        std::free(set);
        return nullptr;
    }
    return set;
}

tagfacets* slDestroyFacets(tagfacets* set)
{
    if (set != nullptr) {
        slReleaseFacets(set);
        std::free(set);
    }
    return nullptr;
}

// Drops the old content before making the new arrays, so a failure leaves an empty set and not the
// earlier triangles.
long slResetFacets(tagfacets* set, long count)
{
    if (set == nullptr)
        return kSlFacetNull;
    slReleaseFacets(set);
    if (count > 0 && slAllocFacetsArrays(set, count) != 0) {
        slReleaseFacets(set);
        return kSlErrGeneral;
    }
    return 0;
}

long slGetFacetsCount(const tagfacets* set)
{
    return set == nullptr ? kSlFacetNull : set->triangleCount;
}

long slGetFacetsVertexCount(const tagfacets* set)
{
    return set == nullptr ? kSlFacetNull : set->vertexCount;
}

// Copies triangle by triangle, not chunk by chunk, so the copy has its slots in triangle order
// even when the source's triangleIndex is shuffled.
tagfacets* slCopyFacets(const tagfacets* set)
{
    if (set == nullptr)
        return nullptr;
    tagfacets* copy = slCreateFacets(set->triangleCount);
    if (copy == nullptr)
        return nullptr;
    for (int32_t t = 0; t < set->triangleCount; ++t)
        CopyTriangle(copy, t, set, t);
    slSetMinMaxFacets(copy);
    copy->textureMode = set->textureMode;
    copy->textureNumber = set->textureNumber;
    return copy;
}

// Puts the triangles of the second set after those of the first: with 10 and 5 triangles, triangle
// 2 of the second becomes triangle 12. On success the old first set is destroyed and *first points
// at a new one, so other pointers to the old set become invalid.
long slCombineFacets(tagfacets** first, const tagfacets* second)
{
    if (first == nullptr || *first == nullptr || second == nullptr)
        return kSlFacetNull;
    tagfacets* a = *first;
    long na = a->triangleCount;
    long nb = second->triangleCount;
    // The combined set is made before the first one is touched, so a failure leaves the
    // caller's set as it was.
    tagfacets* combined = slCreateFacets(na + nb);
    if (combined == nullptr && na + nb > 0)
        return kSlErrNoMemory;
    for (long t = 0; t < na; ++t)
        CopyTriangle(combined, t, a, t);
    for (long t = 0; t < nb; ++t)
        CopyTriangle(combined, na + t, second, t);
    long status = slSetMinMaxFacets(combined);
    if (status != 0) {
        slDestroyFacets(combined);
        return status;
    }
    // The old set goes only after both copy loops, so passing the same set as second doubles it,
    // though second then points at freed memory.
    slDestroyFacets(a);
    *first = combined;
    return 0;
}

long slInputArrayFacets(tagfacets* set, long t, const double* vertices, const float* normals,
                        long attribute, long perVertexNormals)
{
    if (!ValidTriangle(set, t) || vertices == nullptr || normals == nullptr)
        return kSlFacetNull;
    int32_t slot = set->triangleIndex[t];
    std::memcpy(slFacetsVertexSlot(set, slot), vertices, 9 * sizeof(double));
    float* ns = slFacetsNormalSlot(set, slot);
    // With one normal for the face its three components repeat for each corner, so value 4, the y
    // of corner 1, comes from normals[1]. With per-vertex normals all nine values are read.
    for (int k = 0; k < 9; ++k)
        ns[k] = normals[perVertexNormals ? k : k % 3];
    set->attributes[slot] = static_cast<uint8_t>(attribute);
    return 0;
}

// All three normals are always passed, but n1 and n2 are ignored when perVertexNormals is 0.
long slInputFposFacets(tagfacets* set, long t, txpos v0, txpos v1, txpos v2, txpos n0, txpos n1,
                       txpos n2, long attribute, long perVertexNormals)
{
    const txpos vertices[3] = {v0, v1, v2};
    const txpos normals[3] = {n0, n1, n2};
    return slInputFposAryFacets(set, t, vertices, normals, attribute, perVertexNormals);
}

long slInputFposAryFacets(tagfacets* set, long t, const txpos* vertices, const txpos* normals,
                          long attribute, long perVertexNormals)
{
    if (!ValidTriangle(set, t) || vertices == nullptr || normals == nullptr)
        return kSlFacetNull;
    WriteTriangle(set, t, vertices, normals, perVertexNormals != 0, attribute);
    return 0;
}

// Each output pointer may be null, so a caller can ask for just one corner. On a bad set or index
// the outputs are left untouched.
long slGetFposVertexFacets(txpos* v0, txpos* v1, txpos* v2, const tagfacets* set, long t)
{
    if (!ValidTriangle(set, t))
        return kSlFacetNull;
    const double* vs = slFacetsVertexSlot(set, set->triangleIndex[t]);
    txpos* out[3] = {v0, v1, v2};
    for (int k = 0; k < 3; ++k)
        if (out[k] != nullptr)
            *out[k] = {vs[3 * k], vs[3 * k + 1], vs[3 * k + 2]};
    return 0;
}

long slGetFposNormalFacets(txpos* n0, txpos* n1, txpos* n2, const tagfacets* set, long t)
{
    if (!ValidTriangle(set, t))
        return kSlFacetNull;
    const float* ns = slFacetsNormalSlot(set, set->triangleIndex[t]);
    txpos* out[3] = {n0, n1, n2};
    for (int k = 0; k < 3; ++k)
        if (out[k] != nullptr)
            *out[k] = {ns[3 * k], ns[3 * k + 1], ns[3 * k + 2]};
    return 0;
}

// Triangles go through slAddFacet, so the mesh lists them in reverse: triangle 0 ends up last.
// Normals are packed into the small records and lose precision, and any failure destroys the
// partly built mesh.
SLfacet* slConvFacetsToFacet(const tagfacets* set)
{
    if (set == nullptr || set->triangleCount < 0)
        return nullptr;
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr)
        return nullptr;
    for (int32_t t = 0; t < set->triangleCount; ++t) {
        txpos v[3], n[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
        slGetFposNormalFacets(&n[0], &n[1], &n[2], set, t);
        if (slAddFacet(mesh, v, n, 3, set->attributes[set->triangleIndex[t]], 1) != 0)
            return slDestroyFacet(mesh);
    }
    // An empty set gives an empty mesh, and the bounds are skipped because there are no vertices
    // to take them from.
    if (mesh->polygons != nullptr && slSetMinMaxFacet(mesh) != 0)
        return slDestroyFacet(mesh);
    return mesh;
}

tagfacets* slConvFacetToFacets(const SLfacet* mesh)
{
    if (mesh == nullptr)
        return nullptr;
    // The set is sized from the same list that the loop below walks, so t stays below the triangle
    // count. An empty mesh gives an empty set.
    tagfacets* set = slCreateFacets(slCountFacet(mesh));
    if (set == nullptr)
        return nullptr;
    long t = 0;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next, ++t) {
        txpos n[3];
        for (int k = 0; k < 3; ++k)
            n[k] = UnpackNormal(p->records[k]);
        // The stored colour byte is signed. The cast turns -56 back into 200 before it is widened
        // to long.
        WriteTriangle(set, t, p->vertices, n, true, static_cast<uint8_t>(p->records[0].spare));
    }
    slSetMinMaxFacets(set);
    return set;
}

void slResetFacetError()
{
    g_facetError = 0;
}

long slGetFacetLastError()
{
    return g_facetError;
}

// Replaces any earlier code, so slGetFacetLastError gives the latest one set. Reading does not
// clear it; slResetFacetError does.
void slSetFacetError(long code)
{
    g_facetError = code;
}
