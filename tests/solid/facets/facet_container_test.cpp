// Polygon meshes and triangle sets: chunk layout, copy and combine order, polygon rules,
// recycle mode, conversions.
#include <cstdlib>

#include "solid/facets/facet_test_util.h"

namespace {

TEST(FacetsChunks, FollowTheChunkRule)
{
    struct Case {
        long triangles;
        int chunks;
        int lastChunkValues;
    };
    // A chunk holds 10000 triangles of 9 values, so 90000 in all. 25000 triangles give two full
    // chunks and 5000 * 9 = 45000 values in the third; 10001 is the smallest count that opens a
    // second chunk.
    for (Case c : {Case{1, 1, 9}, Case{10000, 1, 90000}, Case{10001, 2, 9}, Case{25000, 3, 45000}}) {
        SetPtr set(slCreateFacets(c.triangles));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->chunkCount, c.chunks) << c.triangles;
        EXPECT_EQ(set->chunkValues[c.chunks - 1], c.lastChunkValues) << c.triangles;
        // Only the last chunk may be partly filled; finding a triangle by dividing its index by
        // 10000 depends on that.
        for (int k = 0; k + 1 < c.chunks; ++k)
            EXPECT_EQ(set->chunkValues[k], 90000);
        EXPECT_EQ(slGetFacetsCount(set.get()), c.triangles);
        EXPECT_EQ(slGetFacetsVertexCount(set.get()), 3 * c.triangles);
        EXPECT_EQ(set->valueCount, 9 * c.triangles);
    }
}

TEST(FacetsChunks, TriangleTenThousandLivesAtStartOfSecondChunk)
{
    SetPtr set = MakeTaggedSet(10001);
    // Each tagged triangle carries its own index as the x of its first corner, so a wrong chunk or
    // offset shows up as a wrong number. Index 10000 maps to chunk 1, offset 0.
    EXPECT_EQ(set->vertexChunks[1][0], 10000.0);
    EXPECT_EQ(FirstX(set.get(), 10000), 10000.0);
}

TEST(FacetsChunks, EmptySetHasNoArrays)
{
    SetPtr set(slCreateFacets(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->chunkCount, 0);
    // With no chunks there is no pointer array either, so code must go by chunkCount before it
    // reads vertexChunks.
    EXPECT_EQ(set->vertexChunks, nullptr);
    EXPECT_EQ(slGetFacetsCount(set.get()), 0);
    EXPECT_EQ(slGetFacetsVertexCount(set.get()), 0);
}

TEST(FacetsAccess, RejectsNullAndOutOfRange)
{
    SetPtr set = MakeTaggedSet(2);
    txpos v;
    // Indices count from 0, so 2 is the first one past a set of two. The null second and third
    // outputs are allowed, which leaves the index as the reason for the refusal.
    EXPECT_EQ(slGetFposVertexFacets(&v, nullptr, nullptr, set.get(), 2), kSlFacetNull);
    EXPECT_EQ(slGetFposVertexFacets(&v, nullptr, nullptr, set.get(), -1), kSlFacetNull);
    EXPECT_EQ(slGetFposNormalFacets(&v, nullptr, nullptr, nullptr, 0), kSlFacetNull);
    const double values[9] = {};
    const float normals[3] = {0, 0, 1};
    EXPECT_EQ(slInputArrayFacets(set.get(), -1, values, normals, 0, 0), kSlFacetNull);
    EXPECT_EQ(slInputArrayFacets(set.get(), 0, nullptr, normals, 0, 0), kSlFacetNull);
    EXPECT_EQ(slGetFacetsCount(nullptr), kSlFacetNull);
    EXPECT_EQ(slResetFacets(nullptr, 3), kSlFacetNull);
}

TEST(FacetsAccess, OneNormalFormRepeatsTheNormal)
{
    SetPtr set(slCreateFacets(1));
    const double values[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // There is room for one normal only, and it has to serve all three corners. The checks read
    // the third corner, which would show a normal stored just once.
    const float normal[3] = {0.6f, 0.8f, 0};
    ASSERT_EQ(slInputArrayFacets(set.get(), 0, values, normal, 9, 0), 0);
    txpos n0, n1, n2;
    slGetFposNormalFacets(&n0, &n1, &n2, set.get(), 0);
    EXPECT_FLOAT_EQ(n2.x, 0.6f);
    EXPECT_FLOAT_EQ(n2.y, 0.8f);
    EXPECT_EQ(ColourOf(set.get(), 0), 9);
}

TEST(FacetsCombine, AppendsSecondSetWithItsColours)
{
    struct Case {
        long na, nb;
    };
    // The first case appends into a second chunk that is partly full, the second grows from 5 to
    // 10005 and so crosses a chunk boundary, and the third appends to a set that has no arrays.
    for (Case c : {Case{10001, 5}, Case{5, 10000}, Case{0, 3}}) {
        SetPtr a = MakeTaggedSet(c.na);
        SetPtr b = MakeTaggedSet(c.nb);
        // The call receives the address of the pointer and may put another set there, so the smart
        // pointer gives up ownership first and a new one takes whatever comes back.
        tagfacets* combined = a.release();
        ASSERT_EQ(slCombineFacets(&combined, b.get()), 0);
        SetPtr result(combined);
        ASSERT_EQ(slGetFacetsCount(result.get()), c.na + c.nb);
        EXPECT_EQ(FirstX(result.get(), c.na), 0.0);
        // Colours repeat every 256 triangles in a tagged set: with 10000 appended, the last has
        // colour 9999 % 256 = 15.
        EXPECT_EQ(ColourOf(result.get(), c.na + c.nb - 1), (c.nb - 1) % 256);
        EXPECT_EQ(FirstX(result.get(), c.na + c.nb - 1), double(c.nb - 1));
        if (c.na > 0) {
            EXPECT_EQ(FirstX(result.get(), c.na - 1), double(c.na - 1));
        }
        // The joined set carries no tree, so a caller that queries it has to build one first.
        EXPECT_EQ(result->aabbTree, nullptr);
    }
}

TEST(FacetsCombine, RejectsNullWithoutTouchingTheFirstSet)
{
    SetPtr a = MakeTaggedSet(3);
    // This pointer is only borrowed and the smart pointer still owns the set, so a refused call
    // must leave both the pointer and the contents as they were.
    tagfacets* raw = a.get();
    EXPECT_EQ(slCombineFacets(&raw, nullptr), kSlFacetNull);
    EXPECT_EQ(raw, a.get());
    EXPECT_EQ(slGetFacetsCount(raw), 3);
    EXPECT_EQ(slCombineFacets(nullptr, a.get()), kSlFacetNull);
}

TEST(FacetsCopy, CopiesTrianglesAndBoxButNotSphere)
{
    SetPtr set = MakeTaggedSet(10003);
    // The radius is set by hand so that the zero in the copy proves the sphere was not carried
    // over.
    set->sphereRadius = 5;
    SetPtr copy(slCopyFacets(set.get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(FirstX(copy.get(), 10002), 10002.0);
    EXPECT_EQ(ColourOf(copy.get(), 300), 300 % 256);
    EXPECT_EQ(copy->sphereRadius, 0.0f);
    // The last triangle starts at x = 10002 and is one unit wide, which gives 10003. Unlike the
    // mesh box, this one has no margin.
    EXPECT_POS_NEAR(copy->boxMax, 10003, 1, 0, 0);
}

TEST(MeshPolygons, RefuseShortPolygonsAndOutOfRangeVertices)
{
    MeshPtr mesh(slCreateFacet());
    tagfacetlist* two = slBeginFacetList(2, 0);
    // Two vertices do not make a polygon. The mesh stays empty and does not take the list over.
    EXPECT_EQ(slEndFacetList(mesh.get(), two), kSlErrGeneral);
    EXPECT_EQ(mesh->polygons, nullptr);
    EXPECT_EQ(slAddVertexFacetList(two, {0, 0, 0}, {0, 0, 1}, 2), kSlFacetIndexRange);
    tagfacetlist* stray = slBeginFacetList(0, 0);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(slEndFacetList(mesh.get(), stray), kSlErrGeneral);
    // Both lists were refused and still belong to the test. The arrays go before the struct that
    // holds their pointers.
    free(stray->vertices), free(stray->records), free(stray);
    free(two->vertices), free(two->records), free(two);
}

TEST(MeshPolygons, NormalsPackTruncatedTowardZero)
{
    struct Case {
        double component;
        int packed;
    };
    // Components are scaled by 127 and cut toward zero: 0.999 gives 126.87 and packs as 126, where
    // rounding would give 127, and -0.5 gives -63.5 and packs as -63, where rounding down would
    // give -64.
    for (Case c : {Case{0.999, 126}, Case{-0.999, -126}, Case{1.0, 127}, Case{-0.5, -63}}) {
        tagfacetlist* p = slBeginFacetList(3, 7);
        ASSERT_EQ(slAddVertexFacetList(p, {0, 0, 0}, {c.component, 0, 0}, 1), 0);
        EXPECT_EQ(p->records[1].x, c.packed) << c.component;
        // The colour given when the polygon was begun ends up in the spare field of the vertex
        // record.
        EXPECT_EQ(p->records[1].spare, 7);
        free(p->vertices), free(p->records), free(p);
    }
}

TEST(MeshPolygons, CountsAndTriangleChecks)
{
    MeshPtr mesh(slCreateFacet());
    AddTaggedTriangle(mesh.get(), 0);
    EXPECT_EQ(slGetTriangleCnt(mesh.get()), 1);
    EXPECT_EQ(slIsTriangleFacet(mesh.get()), 1);
    const txpos quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const txpos n = {0, 0, 1};
    ASSERT_EQ(slAddFacet(mesh.get(), quad, &n, 4, 0, 0), 0);
    EXPECT_EQ(slCountFacet(mesh.get()), 2);
    // One quadrilateral turns the whole triangle count into an error code instead of a partial
    // count, while slCountFacet still counts polygons of either kind.
    EXPECT_EQ(slGetTriangleCnt(mesh.get()), kSlFacetNotTriangle);
    EXPECT_EQ(slIsTriangleFacet(mesh.get()), 0);
    EXPECT_EQ(slCountFacet(nullptr), kSlFacetNull);
    // Null gives an error code here, distinct from the 0 that means some polygon is not a
    // triangle. A plain truth test on the result would mix up yes and error.
    EXPECT_EQ(slIsTriangleFacet(nullptr), kSlErrGeneral);
}

TEST(MeshCopy, ReversesPolygonOrderAndKeepsColours)
{
    MeshPtr mesh(slCreateFacet());
    for (int tag = 1; tag <= 3; ++tag)
        AddTaggedTriangle(mesh.get(), tag, tag * 10);
    // List order is now 3, 2, 1.
    MeshPtr copy(slCreateFacet());
    // The copy walks 3, 2, 1 and adds each polygon at the front, which leaves 1, 2, 3. Copying
    // twice would restore the source order.
    ASSERT_EQ(slCopyFacet(copy.get(), mesh.get()), 0);
    const tagfacetlist* p = copy->polygons;
    for (int tag = 1; tag <= 3; ++tag, p = p->next) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->vertices[0].x, tag);
        EXPECT_EQ(p->records[0].spare, tag * 10);
    }
    // Copying a mesh onto itself succeeds and changes nothing; clearing the destination first
    // would lose the polygons.
    EXPECT_EQ(slCopyFacet(copy.get(), copy.get()), 0);
    EXPECT_EQ(slCountFacet(copy.get()), 3);
}

TEST(MeshCombine, AttachesSourceAfterDestination)
{
    MeshPtr a(slCreateFacet()), b(slCreateFacet());
    AddTaggedTriangle(a.get(), 1);
    AddTaggedTriangle(b.get(), 2);
    AddTaggedTriangle(b.get(), 3);
    ASSERT_EQ(slCombineFacet(a.get(), b.get()), 0);
    // The polygons move instead of being copied, so the source must end up empty or two meshes
    // would own the same nodes.
    EXPECT_EQ(b->polygons, nullptr);
    // The destination's own polygon stays in front, followed by the source in its list order,
    // which is 3, 2 because additions go to the front.
    const double expected[3] = {1, 3, 2};
    const tagfacetlist* p = a->polygons;
    for (double x : expected) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->vertices[0].x, x);
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);
    // Triangle 3 reaches x = 4 and a mesh box has a margin of 0.01, so the destination's box has
    // grown over the attached polygons.
    EXPECT_DOUBLE_EQ(a->boxMax.x, 4.01);
}

TEST(MeshDelete, KeepsUnmatchedPolygonsReversed)
{
    MeshPtr mesh(slCreateFacet());
    for (int tag = 1; tag <= 4; ++tag)
        AddTaggedTriangle(mesh.get(), tag, tag);
    // A nonzero answer deletes the polygon, so the odd tags go. The walk meets 4 and then 2 and
    // puts each survivor at the front, which leaves 2, 4.
    ASSERT_EQ(slDeleteFacet(mesh.get(), [](const tagfacetlist* p) { return int(p->vertices[0].x) % 2; }), 0);
    ASSERT_EQ(slCountFacet(mesh.get()), 2);
    EXPECT_EQ(mesh->polygons->vertices[0].x, 2);
    EXPECT_EQ(mesh->polygons->next->vertices[0].x, 4);
    EXPECT_EQ(slDeleteFacet(mesh.get(), nullptr), kSlErrGeneral);
}

TEST(MeshRecycle, ReusesSparePolygons)
{
    MeshPtr mesh(slCreateFacet());
    // This switches on recycle mode, in which cleared polygons wait on the spare list for the next
    // addition.
    slSetAttrFacet3(mesh.get());
    AddTaggedTriangle(mesh.get(), 1);
    tagfacetlist* first = mesh->polygons;
    slMoveSpaceFacetList3(mesh.get());
    EXPECT_EQ(mesh->polygons, nullptr);
    EXPECT_EQ(mesh->spare, first);
    AddTaggedTriangle(mesh.get(), 2, 5);
    // The same node comes back, so a pointer kept across the clearing now sees another polygon's
    // data. The checks below make sure that vertices and colours are both overwritten.
    EXPECT_EQ(mesh->polygons, first);
    EXPECT_EQ(mesh->spare, nullptr);
    EXPECT_EQ(first->vertices[0].x, 2);
    EXPECT_EQ(first->records[2].spare, 5);
    ASSERT_EQ(slResetFacet(mesh.get()), 0);
    // A reset also ends recycle mode, so it has to be switched on again if the mesh is to keep
    // reusing polygons.
    EXPECT_EQ(mesh->recycle, 0);
}

TEST(MeshNumbering, FindsPolygonsByNumber)
{
    MeshPtr mesh(slCreateFacet());
    for (int tag = 1; tag <= 3; ++tag)
        AddTaggedTriangle(mesh.get(), tag);
    slNumberingFacetList(mesh.get());
    // Numbers start at 1 and follow the list, which runs 3, 2, 1 after front insertion, so number
    // 1 is the triangle added last. A number past the end gives null.
    EXPECT_EQ(slGetFacetListFromID(mesh.get(), 1)->vertices[0].x, 3);
    EXPECT_EQ(slGetFacetListFromID(mesh.get(), 3)->vertices[0].x, 1);
    EXPECT_EQ(slGetFacetListFromID(mesh.get(), 4), nullptr);
}

TEST(MeshArrays, FlatArraysFollowListOrder)
{
    MeshPtr mesh(slCreateFacet());
    AddTaggedTriangle(mesh.get(), 1);
    AddTaggedTriangle(mesh.get(), 2);
    ASSERT_EQ(slBuildFacetArray(mesh.get()), 0);
    EXPECT_EQ(mesh->triangleCount, 2);
    EXPECT_EQ(mesh->flatVertices[0], 2.0f);
    // Each triangle takes nine values, so index 9 is the first x of the second triangle in the
    // list, the one added first.
    EXPECT_EQ(mesh->flatVertices[9], 1.0f);
    EXPECT_NEAR(mesh->flatNormals[2], 1.0, 1e-9);
    ASSERT_EQ(slIndexedTriangle(mesh.get()), 0);
    // The index table counts from 0, unlike the polygon numbers, so entry 1 is the second polygon.
    EXPECT_EQ(mesh->triangleIndex[1], mesh->polygons->next);
    EXPECT_EQ(slTriangleCheckTopology(mesh.get()), 0);
    EXPECT_EQ(slDestroyFacetArray(mesh.get()), 0);
    EXPECT_EQ(mesh->flatVertices, nullptr);

    MeshPtr quad(slCreateFacet());
    const txpos v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const txpos n = {0, 0, 1};
    slAddFacet(quad.get(), v, &n, 4, 0, 0);
    // The flat layout has a fixed nine values per triangle, so a mesh holding a quadrilateral is
    // refused.
    EXPECT_EQ(slBuildFacetArray(quad.get()), kSlFacetNotTriangle);
    EXPECT_EQ(slTriangleCheckTopology(quad.get()), kSlErrGeneral);
}

TEST(Conversions, RoundTripKeepsTrianglesAndColours)
{
    SetPtr set = MakeTaggedSet(3);
    MeshPtr mesh(slConvFacetsToFacet(set.get()));
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(slCountFacet(mesh.get()), 3);
    EXPECT_EQ(mesh->polygons->vertices[0].x, 2); // the mesh starts with the last triangle
    EXPECT_EQ(mesh->polygons->records[0].spare, 2);
    SetPtr back(slConvFacetToFacets(mesh.get()));
    ASSERT_EQ(slGetFacetsCount(back.get()), 3);
    // Only the first conversion reverses the order, by adding at the front of the mesh; the way
    // back follows the list. A round trip therefore gives 2, 1, 0, and indices into the old set do
    // not carry over.
    EXPECT_EQ(FirstX(back.get(), 0), 2);
    EXPECT_EQ(ColourOf(back.get(), 0), 2);
    txpos n;
    slGetFposNormalFacets(nullptr, nullptr, &n, back.get(), 1);
    EXPECT_NEAR(n.z, 1.0, 1e-9);
}

TEST(Conversions, QuadrilateralGivesItsFirstThreeVertices)
{
    MeshPtr mesh(slCreateFacet());
    const txpos v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const txpos n = {0, 0, 1};
    slAddFacet(mesh.get(), v, &n, 4, 0, 0);
    SetPtr set(slConvFacetToFacets(mesh.get()));
    ASSERT_EQ(slGetFacetsCount(set.get()), 1);
    txpos p2;
    slGetFposVertexFacets(nullptr, nullptr, &p2, set.get(), 0);
    // The triangle is made of (0, 0), (1, 0) and (1, 1); the fourth corner is dropped and half the
    // area with it. Split such meshes into triangles first where the full surface matters.
    EXPECT_POS_NEAR(p2, 1, 1, 0, 0);
    EXPECT_EQ(slConvFacetsToFacet(nullptr), nullptr);
    EXPECT_EQ(slConvFacetToFacets(nullptr), nullptr);
}

} // namespace
