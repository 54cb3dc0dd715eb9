// The polygon mesh SLfacet: creating, emptying and freeing it, making polygons and adding
// them (with the spare list of recycle mode), copying, combining, filtering, numbering and
// the flat arrays and triangle index that display and collision read.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "facets/facet_internal.h"

using namespace slfacet;

namespace {

// Frees both polygon lists, the tree and the three arrays, then zeroes the struct. The struct's
// own memory stays allocated, so slResetFacet can leave the mesh ready for use while
// slDestroyFacet frees it afterwards.
void ReleaseMeshContents(SLfacet* mesh)
{
    FreePolygonList(mesh->polygons);
    FreePolygonList(mesh->spare);
    ReleaseTree(&mesh->aabbTree);
    std::free(mesh->triangleIndex);
    std::free(mesh->flatVertices);
    std::free(mesh->flatNormals);
    // Zeroing also clears recycle and triangleCount, so a reset mesh leaves recycle mode and needs
    // slSetAttrFacet3 again.
    std::memset(mesh, 0, sizeof(*mesh));
}

// Pops the head of the spare list, or makes a new three-corner polygon when the list is empty. A
// popped polygon still carries its old vertices, records and next link, which slBeginFacetList3
// has to clean up.
tagfacetlist* TakeSparePolygon(SLfacet* mesh)
{
    tagfacetlist* polygon = mesh->spare;
    if (polygon != nullptr) {
        mesh->spare = polygon->next;
        return polygon;
    }
    return slBeginFacetList(3, 0);
}

// Writes at most polygon->count records, so a larger count cannot run past the array. The byte is
// signed: colour 200 is stored as -56, and readers cast it to uint8_t to get 200 back.
void SetPolygonColour(tagfacetlist* polygon, long count, long attribute)
{
    long n = count < polygon->count ? count : polygon->count;
    for (long i = 0; i < n; ++i)
        polygon->records[i].spare = static_cast<int8_t>(attribute);
}

} // namespace

SLfacet* slCreateFacet()
{
    return static_cast<SLfacet*>(std::calloc(1, sizeof(SLfacet)));
}

// The result is null on every path, so a caller can assign it to its own pointer and not keep a
// dangling one.
SLfacet* slDestroyFacet(SLfacet* mesh)
{
    if (mesh != nullptr) {
        ReleaseMeshContents(mesh);
        std::free(mesh);
    }
    return nullptr;
}

long slResetFacet(SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    ReleaseMeshContents(mesh);
    return 0;
}

long slSetAttrFacet3(SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    mesh->recycle = 1;
    return 0;
}

// Empties the polygon list. In recycle mode the polygons move to the spare list for
// slBeginFacetList3 to hand out again, otherwise they are freed. The result is null on both paths
// and tells nothing about success.
SLfacet* slMoveSpaceFacetList3(SLfacet* mesh)
{
    if (mesh == nullptr || mesh->polygons == nullptr)
        return nullptr;
    if (mesh->recycle) {
        tagfacetlist* last = mesh->polygons;
        // The older spares are hung behind the last moved polygon. Overwriting mesh->spare without
        // this link would leak them.
        while (last->next != nullptr)
            last = last->next;
        last->next = mesh->spare;
        mesh->spare = mesh->polygons;
    } else {
        FreePolygonList(mesh->polygons);
    }
    mesh->polygons = nullptr;
    return nullptr;
}

long slCountFacet(const SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    long count = 0;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        ++count;
    return count;
}

// Stops at the first polygon that does not have exactly three corners. An empty mesh gives 0, and
// slBuildFacetArray tells errors from counts by their negative sign.
long slGetTriangleCnt(const SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    long count = 0;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next, ++count)
        if (p->count != 3)
            return kSlFacetNotTriangle;
    return count;
}

// Looser than slGetTriangleCnt: only a polygon with more than three corners gives 0, and an empty
// mesh gives 1.
long slIsTriangleFacet(const SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlErrGeneral;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        if (p->count > 3)
            return 0;
    return 1;
}

tagfacetlist* slBeginFacetList(long count, long attribute)
{
    // The count is stored in 16 bits. Without this limit 70000 would be cut to 4464 while the
    // caller still believed in 70000 corners.
    if (count < 0 || count > UINT16_MAX)
        return nullptr;
    auto* polygon = static_cast<tagfacetlist*>(std::calloc(1, sizeof(tagfacetlist)));
    if (polygon == nullptr)
        return nullptr;
    // At least one slot is allocated even for count 0, so record 0, where the colour is read,
    // exists in every polygon made here.
    size_t slots = count > 0 ? static_cast<size_t>(count) : 1;
    polygon->vertices = static_cast<txpos*>(std::calloc(slots, sizeof(txpos)));
    polygon->records = static_cast<tagNrm8s*>(std::calloc(slots, sizeof(tagNrm8s)));
    if (polygon->vertices == nullptr || polygon->records == nullptr) {
        FreePolygon(polygon);
        return nullptr;
    }
    polygon->count = static_cast<uint16_t>(count);
    SetPolygonColour(polygon, count, attribute);
    return polygon;
}

long slAddVertexFacetList(tagfacetlist* polygon, txpos vertex, txpos normal, long index)
{
    if (polygon == nullptr)
        return kSlFacetNull;
    if (index < 0 || index >= polygon->count)
        return kSlFacetIndexRange;
    polygon->vertices[index] = vertex;
    PackNormal(normal, &polygon->records[index]);
    return 0;
}

// Puts the polygon at the head of the list, so the list runs from newest to oldest. On success the
// mesh owns the polygon; on failure it still belongs to the caller, who must free it.
long slEndFacetList(SLfacet* mesh, tagfacetlist* polygon)
{
    if (mesh == nullptr || polygon == nullptr || polygon->count < 3)
        return kSlErrGeneral;
    polygon->next = mesh->polygons;
    mesh->polygons = polygon;
    return 0;
}

// Outside recycle mode this is slBeginFacetList. In recycle mode the polygon keeps the corner
// count it was made with, three for a fresh one, and the count argument only limits how many
// records are coloured.
tagfacetlist* slBeginFacetList3(SLfacet* mesh, long count, long attribute)
{
    if (mesh == nullptr)
        return nullptr;
    if (!mesh->recycle)
        return slBeginFacetList(count, attribute);
    tagfacetlist* polygon = TakeSparePolygon(mesh);
    if (polygon == nullptr)
        return nullptr;
    // A polygon taken from the spare list still points at the next spare, so the link is cut
    // before the polygon is handed out.
    polygon->next = nullptr;
    long cleared = polygon->count < 3 ? polygon->count : 3;
    std::memset(polygon->vertices, 0, cleared * sizeof(txpos));
    std::memset(polygon->records, 0, cleared * sizeof(tagNrm8s));
    // The colour must come after the clearing, because it lives in the records that were just
    // zeroed.
    SetPolygonColour(polygon, count, attribute);
    return polygon;
}

long slAddFacet(SLfacet* mesh, const txpos* vertices, const txpos* normals, long count, long attribute,
                long perVertexNormals)
{
    if (mesh == nullptr || vertices == nullptr || normals == nullptr)
        return kSlErrGeneral;
    tagfacetlist* polygon = slBeginFacetList3(mesh, count, attribute);
    if (polygon == nullptr)
        return kSlErrGeneral;
    for (long i = 0; i < count; ++i) {
        // With perVertexNormals zero, normals needs only one entry, which is used for all corners.
        long status = slAddVertexFacetList(polygon, vertices[i], normals[perVertexNormals ? i : 0], i);
        if (status != 0) {
            FreePolygon(polygon);
            return status;
        }
    }
    // Polygons with fewer than three corners are refused here, after their vertices were filled
    // in. The polygon is not in the list then, so it is freed here.
    if (slEndFacetList(mesh, polygon) != 0) {
        FreePolygon(polygon);
        return kSlErrGeneral;
    }
    return 0;
}

// Adds the source polygons one by one through slAddFacet, which puts each at the head, so the copy
// lists them in reverse order. A failure part way leaves the destination with the polygons copied
// so far.
long slCopyFacet(SLfacet* destination, const SLfacet* source)
{
    if (destination == nullptr || source == nullptr)
        return kSlFacetNull;
    if (destination == source)
        return 0; // resetting the destination would destroy the source
    slResetFacet(destination);
    std::vector<txpos> vertices, normals;
    for (const tagfacetlist* p = source->polygons; p != nullptr; p = p->next) {
        try {
            // The buffers only grow, so one pair serves all polygons and is reallocated only when
            // a larger one turns up.
            if (vertices.size() < p->count) {
                vertices.resize(p->count);
                normals.resize(p->count);
            }
        } catch (const std::bad_alloc&) {
            return kSlErrNoMemory;
        }
        for (int i = 0; i < p->count; ++i) {
            vertices[i] = p->vertices[i];
            normals[i] = UnpackNormal(p->records[i]);
        }
        long status = slAddFacet(destination, vertices.data(), normals.data(), p->count,
                                 static_cast<uint8_t>(p->records[0].spare), 1);
        if (status != 0)
            return status;
    }
    return slSetMinMaxFacet(destination);
}

// Moves the polygons without copying them: the source list is appended to the destination and the
// source is left with none. Destroying the source later therefore does not free polygons the
// destination now owns.
long slCombineFacet(SLfacet* destination, SLfacet* source)
{
    if (destination == nullptr || source == nullptr)
        return kSlFacetNull;
    if (destination == source)
        return slSetMinMaxFacet(destination); // attaching a list to itself would make a cycle
    // Tail is the address of the link to fill, so an empty destination needs no special case: the
    // loop ends at once and the list head itself is set.
    tagfacetlist** tail = &destination->polygons;
    while (*tail != nullptr)
        tail = &(*tail)->next;
    *tail = source->polygons;
    source->polygons = nullptr;
    return slSetMinMaxFacet(destination);
}

namespace {

// Rebuilds one kept polygon for slDeleteFacet: same vertices, normals packed again and the
// colour of record 0 in every record.
tagfacetlist* RebuildPolygon(const tagfacetlist* p)
{
    tagfacetlist* copy = slBeginFacetList(p->count, static_cast<uint8_t>(p->records[0].spare));
    if (copy == nullptr || copy->count < 3) {
        FreePolygon(copy);
        return nullptr;
    }
    for (int i = 0; i < p->count; ++i)
        slAddVertexFacetList(copy, p->vertices[i], UnpackNormal(p->records[i]), i);
    return copy;
}

} // namespace

// Builds a new list of the polygons for which the callback returns 0 and swaps it in at the end.
// If a rebuild fails, the mesh is still as it was.
long slDeleteFacet(SLfacet* mesh, int (*removePolygon)(const tagfacetlist* polygon))
{
    if (mesh == nullptr || removePolygon == nullptr)
        return kSlErrGeneral;
    tagfacetlist* kept = nullptr;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        if (removePolygon(p))
            continue;
        tagfacetlist* copy = RebuildPolygon(p);
        if (copy == nullptr) {
            FreePolygonList(kept);
            return kSlErrGeneral;
        }
        // Adding at the head reverses the order: polygons A, B, C with B removed come out as C, A.
        copy->next = kept;
        kept = copy;
    }
    // The old polygons may be freed only now, since RebuildPolygon read from them. The reset also
    // drops the tree, the arrays and the triangle index, which described the old list.
    slResetFacet(mesh);
    mesh->polygons = kept;
    return slSetMinMaxFacet(mesh);
}

// Numbers follow the list order at the time of the call, so the head gets 1. They are not updated
// when polygons are added or removed later.
long slNumberingFacetList(SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    int32_t number = 1;
    for (tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        p->polygonNumber = number++;
    return 0;
}

tagfacetlist* slGetFacetListFromID(const SLfacet* mesh, int32_t number)
{
    if (mesh == nullptr)
        return nullptr;
    for (tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        if (p->polygonNumber == number)
            return p;
    return nullptr;
}

long slBuildFacetArray(SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    // A count that is already set is reused without walking the list again; only 0 leads to a new
    // count and the check that each polygon is a triangle.
    if (mesh->triangleCount == 0) {
        long polygons = slGetTriangleCnt(mesh);
        if (polygons < 0)
            return polygons;
        mesh->triangleCount = static_cast<int32_t>(polygons);
    }
    if (mesh->triangleCount < 0)
        return kSlErrGeneral;
    // A stale count from an earlier build must not make the fill run past the list.
    size_t triangles = static_cast<size_t>(mesh->triangleCount);
    // The extra element keeps the size above zero, since calloc of zero bytes may return null and
    // an empty mesh would then look like a failed allocation.
    float* flatVertices = static_cast<float*>(std::calloc(9 * triangles + 1, sizeof(float)));
    float* flatNormals = static_cast<float*>(std::calloc(9 * triangles + 1, sizeof(float)));
    if (flatVertices == nullptr || flatNormals == nullptr) {
        std::free(flatVertices);
        std::free(flatNormals);
        return kSlErrNoMemory;
    }
    // The old arrays are freed only once both new ones exist, so running out of memory leaves the
    // earlier arrays usable.
    std::free(mesh->flatVertices);
    std::free(mesh->flatNormals);
    mesh->flatVertices = flatVertices;
    mesh->flatNormals = flatNormals;
    size_t t = 0;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr && t < triangles; p = p->next, ++t) {
        for (int k = 0; k < 3; ++k) {
            txpos n = UnpackNormal(p->records[k]);
            // Nine floats per triangle, three per corner: corner 1 of triangle 2 starts at 9 * 2 +
            // 3 * 1 = 21.
            float* v = flatVertices + 9 * t + 3 * k;
            float* nv = flatNormals + 9 * t + 3 * k;
            v[0] = static_cast<float>(p->vertices[k].x);
            v[1] = static_cast<float>(p->vertices[k].y);
            v[2] = static_cast<float>(p->vertices[k].z);
            nv[0] = static_cast<float>(n.x);
            nv[1] = static_cast<float>(n.y);
            nv[2] = static_cast<float>(n.z);
        }
    }
    return 0;
}

long slDestroyFacetArray(SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    std::free(mesh->flatVertices);
    std::free(mesh->flatNormals);
    mesh->flatVertices = nullptr;
    mesh->flatNormals = nullptr;
    return 0;
}

// Builds a table from triangle number to polygon for the first triangleCount polygons, in the same
// order as the flat arrays. It uses the stored count, so slBuildFacetArray must have set it; with
// 0 the table is empty.
long slIndexedTriangle(SLfacet* mesh)
{
    if (mesh == nullptr || mesh->triangleCount < 0)
        return kSlErrGeneral;
    size_t count = static_cast<size_t>(mesh->triangleCount);
    // One entry more than the count is allocated and never filled, so the table ends with a null
    // pointer.
    auto* index = static_cast<tagfacetlist**>(std::calloc(count + 1, sizeof(tagfacetlist*)));
    if (index == nullptr)
        return kSlErrNoMemory;
    size_t i = 0;
    for (tagfacetlist* p = mesh->polygons; p != nullptr && i < count; p = p->next)
        index[i++] = p;
    // Only the table is freed. Its entries point at polygons that the mesh's list owns.
    std::free(mesh->triangleIndex);
    mesh->triangleIndex = index;
    return 0;
}

long slTriangleCheckTopology(const SLfacet* mesh)
{
    if (mesh == nullptr || mesh->triangleCount <= 0)
        return kSlErrGeneral;
    return 0;
}
