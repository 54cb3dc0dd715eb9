// Surface containers of txsolid: the polygon mesh SLfacet (a linked list of polygons with
// packed vertex normals) and the chunked triangle set tagfacets, with their builders,
// measures, transforms and colours. Other libraries read the fields of tagfacets directly,
// so the field order of every record here is part of the interface.
#pragma once
#include <cstdint>

#include "sl_geom_status.h"
#include "sl_types.h"

struct tagaabbtreemodel; // collision tree owned by a mesh or set; built by the collision queries

// Triangles per chunk of a triangle set, and values (nine per triangle) per chunk.
constexpr int32_t kSlFacetsChunkTriangles = 10000;
constexpr int32_t kSlFacetsChunkValues = 9 * kSlFacetsChunkTriangles;
// Margin by which mesh and polygon boxes are widened.
constexpr double kSlFacetBoxMargin = 0.01;

// One polygon of a mesh. records[i] packs vertex i's normal (x, y, z bytes) and, in the
// spare byte, the attribute; the polygon's colour is records[0].spare.
struct tagfacetlist {
    tagfacetlist* next;
    uint16_t count;
    txpos* vertices;
    tagNrm8s* records;
    txpos boxMin, boxMax;
    int32_t polygonNumber;
};

// Polygon mesh. Polygons are added at the front of the list.
struct SLfacet {
    tagfacetlist* polygons;
    txpos boxMin, boxMax;
    tagfacetlist* spare;
    int32_t recycle;
    txpos sphereCenter;
    float sphereRadius;
    tagaabbtreemodel* aabbTree;
    tagfacetlist** triangleIndex;
    int32_t triangleCount;
    int32_t vertexCount;
    float* flatVertices;
    float* flatNormals;
};

// Triangle set in chunks of 10000 triangles. Triangle t lives in slot s = triangleIndex[t],
// in chunk s / 10000 at place s % 10000 (nine values per place).
struct tagfacets {
    int32_t chunkCount;
    double** vertexChunks;
    float** normalChunks;
    int32_t* chunkValues;
    int32_t* triangleIndex;
    uint8_t* attributes;
    int32_t triangleCount;
    int32_t vertexCount;
    int32_t valueCount;
    tagaabbtreemodel* aabbTree;
    txpos sphereCenter;
    float sphereRadius;
    txpos boxMin, boxMax;
    // The texture of the machine-model component the mesh was built for: its mode and its
    // number (1-4; 0 for none). Copies keep them.
    long textureMode;
    uint8_t textureNumber;
};

// Element buffer: a fixed block of triangles that callers chain through nextBlock.
constexpr int32_t kSlFacetElmCapacity = 10000;
struct tagfacetelm {
    double vertices[9];
    float normals[9];
};
struct tagfacetelmlists {
    tagfacetelm elements[kSlFacetElmCapacity];
    int32_t elementCount;
    tagfacetelmlists* nextBlock;
};

// --- meshes -------------------------------------------------------------------------------
SL_API SLfacet* slCreateFacet();
SL_API SLfacet* slDestroyFacet(SLfacet* mesh);
SL_API long slResetFacet(SLfacet* mesh);
SL_API long slSetAttrFacet3(SLfacet* mesh);
SL_API SLfacet* slMoveSpaceFacetList3(SLfacet* mesh);
SL_API long slCountFacet(const SLfacet* mesh);
SL_API long slGetTriangleCnt(const SLfacet* mesh);
SL_API long slIsTriangleFacet(const SLfacet* mesh);
SL_API long slCopyFacet(SLfacet* destination, const SLfacet* source);
SL_API long slCombineFacet(SLfacet* destination, SLfacet* source);
SL_API long slDeleteFacet(SLfacet* mesh, int (*removePolygon)(const tagfacetlist* polygon));
SL_API long slNumberingFacetList(SLfacet* mesh);
SL_API tagfacetlist* slGetFacetListFromID(const SLfacet* mesh, int32_t number);
SL_API long slBuildFacetArray(SLfacet* mesh);
SL_API long slDestroyFacetArray(SLfacet* mesh);
SL_API long slIndexedTriangle(SLfacet* mesh);
SL_API long slTriangleCheckTopology(const SLfacet* mesh);

// --- polygons -----------------------------------------------------------------------------
SL_API tagfacetlist* slBeginFacetList(long count, long attribute);
SL_API long slAddVertexFacetList(tagfacetlist* polygon, txpos vertex, txpos normal, long index);
SL_API long slEndFacetList(SLfacet* mesh, tagfacetlist* polygon);
SL_API tagfacetlist* slBeginFacetList3(SLfacet* mesh, long count, long attribute);
SL_API long slAddFacet(SLfacet* mesh, const txpos* vertices, const txpos* normals, long count,
                       long attribute, long perVertexNormals);

// --- triangle sets ------------------------------------------------------------------------
SL_API tagfacets* slCreateFacets(long count);
SL_API tagfacets* slDestroyFacets(tagfacets* set);
SL_API long slResetFacets(tagfacets* set, long count);
SL_API long slGetFacetsCount(const tagfacets* set);
SL_API long slGetFacetsVertexCount(const tagfacets* set);
SL_API tagfacets* slCopyFacets(const tagfacets* set);
SL_API long slCombineFacets(tagfacets** first, const tagfacets* second);
SL_API long slInputArrayFacets(tagfacets* set, long t, const double* vertices, const float* normals,
                               long attribute, long perVertexNormals);
SL_API long slInputFposFacets(tagfacets* set, long t, txpos v0, txpos v1, txpos v2, txpos n0,
                              txpos n1, txpos n2, long attribute, long perVertexNormals);
SL_API long slInputFposAryFacets(tagfacets* set, long t, const txpos* vertices, const txpos* normals,
                                 long attribute, long perVertexNormals);
SL_API long slGetFposVertexFacets(txpos* v0, txpos* v1, txpos* v2, const tagfacets* set, long t);
SL_API long slGetFposNormalFacets(txpos* n0, txpos* n1, txpos* n2, const tagfacets* set, long t);
SL_API long slAllocFacetsArrays(tagfacets* set, long count);
SL_API long slReleaseFacets(tagfacets* set);

// Where slot s of a set keeps its nine vertex values and nine normal values.
inline double* slFacetsVertexSlot(const tagfacets* set, int32_t slot)
{
    return set->vertexChunks[slot / kSlFacetsChunkTriangles] + 9 * (slot % kSlFacetsChunkTriangles);
}
inline float* slFacetsNormalSlot(const tagfacets* set, int32_t slot)
{
    return set->normalChunks[slot / kSlFacetsChunkTriangles] + 9 * (slot % kSlFacetsChunkTriangles);
}

// --- conversions and the facet error state -------------------------------------------------
SL_API SLfacet* slConvFacetsToFacet(const tagfacets* set);
SL_API tagfacets* slConvFacetToFacets(const SLfacet* mesh);
SL_API void slResetFacetError();
SL_API long slGetFacetLastError();

// --- measures and checks ------------------------------------------------------------------
SL_API long slMinMaxFacet(txpos* min, txpos* max, const SLfacet* mesh);
SL_API long slSetMinMaxFacet(SLfacet* mesh);
SL_API long slGetMinMaxFacets(txpos* min, txpos* max, const tagfacets* set);
SL_API long slSetMinMaxFacets(tagfacets* set);
SL_API long slMakeSphere4Facet(SLfacet* mesh);
SL_API long slMakeSphere4Facets(tagfacets* set);
SL_API long slMakeSphere4FacetList(tagfacetlist* polygon);
SL_API double slVolumeFacet(const SLfacet* mesh);
SL_API txpos slGravityFacet(const SLfacet* mesh);
SL_API txpos slGetNrmFacet(const tagfacetlist* polygon, int16_t normalise);
SL_API long slGetNrmFacets(txpos* normal, const tagfacets* set, long t, int16_t normalise);
SL_API long slCheckFacetsDegenerate(const tagfacets* set);
SL_API long slCheckTriangleDegenerate(txpos p0, txpos p1, txpos p2);
SL_API long IsSamePos(txpos a, txpos b);
SL_API bool slIsInsideFacetsSphereProjection(const tagfacets* set, txpos point);

// --- transforms and colours ---------------------------------------------------------------
SL_API long slTransFacet(SLfacet* mesh, txpos offset);
SL_API long slMultiM4x4Facet(SLfacet* mesh, const tagSLm4x4s* matrix);
SL_API long slTransFacets(tagfacets* set, txpos offset);
SL_API long slMultiM4x4Facets(tagfacets* set, const tagSLm4x4s* matrix);
SL_API long slScaleFacets(tagfacets* set, double factor);
SL_API long slChangeColorFacet(SLfacet* mesh, long colour);
SL_API long slChangeColorFacetList(tagfacetlist* polygon, long colour);
SL_API long slReplaceColorFacet(SLfacet* mesh, const long* from, const long* to, long count);
SL_API long slChangeColorFacets(tagfacets* set, long colour);
SL_API long slChangeColorSpecifyFacets(tagfacets* set, long colour, long slot);
SL_API long slReplaceColorFacets(tagfacets* set, const long* from, const long* to, long count);

// --- mesh builders ------------------------------------------------------------------------
SL_API long slBuildFacetBox(SLfacet* mesh, double sizeX, double sizeY, double sizeZ, long colour,
                            txpos position);
SL_API long slBuildFacetDividedBox(SLfacet* mesh, double sizeX, double sizeY, double sizeZ, long cellsX,
                                   long cellsY, long cellsZ, long colour, txpos position);
SL_API long slBuildFacetCylinder(SLfacet* mesh, double topDiameter, double bottomDiameter, double height,
                                 long colour, long segments, txpos position);
SL_API long slBuildFacetCylinderEx(SLfacet* mesh, double outerDiameter, double innerDiameter,
                                   double height, long colour, long segments, txpos position);
SL_API long slConvertSpheretoFacet(SLfacet* destination, const SLfacet* source,
                                   const tagSLm4x4s* matrix);
SL_API long slTessFacet(SLfacet* mesh);
SL_API tagfacetelmlists* slCreateFacetElmList();
// Frees one block, not the blocks chained behind it; always returns null.
SL_API tagfacetelmlists* slDestroyFacetElmList(tagfacetelmlists* block);
SL_API long slAddFacetElmList(tagfacetelmlists* block, txpos v0, txpos v1, txpos v2, txpos n0,
                              txpos n1, txpos n2);
SL_API tagfacets* slBuildFacetFromElm(const tagfacetelmlists* block, long colour);
