// Measures, transforms, colours and the simple mesh builders.
#include <cmath>

#include "solid/facets/facet_test_util.h"
#include "tx_math.h"

namespace {

// The position is the centre of the cube, so by default it spans -0.5 to 0.5 on each axis. The
// colour 3 is checked again by the test of the outward faces.
MeshPtr UnitCube(txpos position = {0, 0, 0})
{
    MeshPtr mesh(slCreateFacet());
    EXPECT_EQ(slBuildFacetBox(mesh.get(), 1, 1, 1, 3, position), 0);
    return mesh;
}

TEST(MeshMeasures, UnitCubeVolumeAndGravity)
{
    MeshPtr cube = UnitCube();
    EXPECT_NEAR(slVolumeFacet(cube.get()), 1.0, 1e-12);
    txpos g = slGravityFacet(cube.get());
    EXPECT_EQ(g.x, 0.0);
    EXPECT_EQ(g.y, 0.0);
    EXPECT_EQ(g.z, 0.0);
    MeshPtr moved = UnitCube({5, 0, 0});
    EXPECT_POS_NEAR(slGravityFacet(moved.get()), 5, 0, 0, 1e-12);
}

TEST(MeshMeasures, BoxWithMarginAndBoundingSphere)
{
    MeshPtr mesh(slCreateFacet());
    ASSERT_EQ(slBuildFacetBox(mesh.get(), 2, 4, 6, 1, {10, 0, 0}), 0);
    EXPECT_EQ(slCountFacet(mesh.get()), 12);
    // Half sizes 1, 2 and 3 around (10, 0, 0) put the lowest corner at (9, -2, -3), and the stored
    // box lies 0.01 further out. The sphere has no such margin: its radius is the half diagonal,
    // the root of 1 + 4 + 9.
    EXPECT_POS_NEAR(mesh->boxMin, 8.99, -2.01, -3.01, 1e-12);
    EXPECT_POS_NEAR(mesh->boxMax, 11.01, 2.01, 3.01, 1e-12);
    EXPECT_POS_NEAR(mesh->sphereCenter, 10, 0, 0, 1e-12);
    EXPECT_NEAR(mesh->sphereRadius, std::sqrt(14.0), 1e-6);
    txpos min, max;
    slMinMaxFacet(&min, &max, mesh.get());
    // This measures the vertices themselves, so the result is the exact corner without the margin
    // of the stored box.
    EXPECT_POS_NEAR(min, 9, -2, -3, 0);
    MeshPtr empty(slCreateFacet());
    slMinMaxFacet(&min, &max, empty.get());
    // A mesh without vertices leaves the starting values, with min above max. Callers have to
    // recognise this inverted box before they take a size from it.
    EXPECT_EQ(min.x, 1.7976931348623157e308);
    EXPECT_EQ(max.z, -1.7976931348623157e308);
}

TEST(MeshMeasures, BoxFacesPointOutward)
{
    MeshPtr cube = UnitCube();
    for (const tagfacetlist* p = cube->polygons; p != nullptr; p = p->next) {
        txpos n = slGetNrmFacet(p, 1);
        txpos centre = {(p->vertices[0].x + p->vertices[1].x + p->vertices[2].x) / 3,
                        (p->vertices[0].y + p->vertices[1].y + p->vertices[2].y) / 3,
                        (p->vertices[0].z + p->vertices[1].z + p->vertices[2].z) / 3};
        // The cube is centred on the origin, so the vector to a triangle's centre already points
        // outward and a positive dot product means an outward normal. This would not hold for a
        // cube placed elsewhere.
        EXPECT_GT(n.x * centre.x + n.y * centre.y + n.z * centre.z, 0);
        EXPECT_EQ(p->records[2].spare, 3);
    }
}

TEST(FacetsMeasures, InsideTestOnClosedCube)
{
    MeshPtr cube = UnitCube();
    SetPtr set(slConvFacetToFacets(cube.get()));
    struct Case {
        txpos point;
        bool inside;
    };
    // Points on the surface count as inside, here a corner and the middle of an edge, where
    // several triangles meet and could each be counted. The last point is only 0.01 above the top
    // face.
    for (Case c : {Case{{0, 0, 0}, true}, Case{{2, 0, 0}, false}, Case{{0.5, 0.5, 0.5}, true},
                   Case{{0.5, 0, 0.5}, true}, Case{{0.4, 0.1, -0.2}, true}, Case{{0, 0, 0.51}, false}})
        EXPECT_EQ(slIsInsideFacetsSphereProjection(set.get(), c.point), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    SetPtr empty(slCreateFacets(0));
    EXPECT_FALSE(slIsInsideFacetsSphereProjection(empty.get(), {0, 0, 0}));
}

TEST(FacetsMeasures, DegenerateTrianglesAndSamePositions)
{
    EXPECT_EQ(slCheckTriangleDegenerate({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), 1);
    EXPECT_EQ(slCheckTriangleDegenerate({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0);
    // The tolerance includes 1e-10 itself.
    EXPECT_EQ(IsSamePos({0, 0, 0}, {1e-10, 0, 0}), 1);
    EXPECT_EQ(IsSamePos({0, 0, 0}, {2e-10, 0, 0}), 0);
    SetPtr set(slCreateFacets(2));
    // Only slot 1 is filled. Slot 0 stays as created and serves as the degenerate triangle for the
    // checks below.
    slInputFposFacets(set.get(), 1, {0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 1}, {}, {}, 0, 0);
    txpos n;
    for (int16_t flag : {0, 1})
        EXPECT_EQ(slGetNrmFacets(&n, set.get(), 0, flag), kSlErrGeneral);
    ASSERT_EQ(slGetNrmFacets(&n, set.get(), 1, 0), 0);
    // Flag 0 returns the raw cross product of (1, 0, 0) and (0, 2, 0), whose length 2 is twice the
    // area; flag 1 scales it to unit length.
    EXPECT_POS_NEAR(n, 0, 0, 2, 0);
    ASSERT_EQ(slGetNrmFacets(&n, set.get(), 1, 1), 0);
    EXPECT_POS_NEAR(n, 0, 0, 1, 0);
    EXPECT_EQ(slCheckFacetsDegenerate(set.get()), 1);
    // An index past the end has a different code from a degenerate triangle, so callers can tell
    // the two apart.
    EXPECT_EQ(slGetNrmFacets(&n, set.get(), 2, 0), kSlFacetNull);
}

TEST(FacetsMeasures, SphereCoversEveryChunk)
{
    SetPtr set = MakeTaggedSet(20000);
    ASSERT_EQ(slMakeSphere4Facets(set.get()), 0);
    // The triangles run from x = 0 to 20000 over two chunks. A loop that stopped after the first
    // chunk would put the centre at 5000.
    EXPECT_NEAR(set->sphereCenter.x, 10000, 1e-9);
    EXPECT_GE(set->sphereRadius, 10000.0f);
}

TEST(MeshTransforms, MoveRotateAndScale)
{
    MeshPtr mesh(slCreateFacet());
    // Sides of 0.98 around 0.5 span 0.01 to 0.99, and the margin of 0.01 makes the stored box
    // exactly 0 to 1, so the moved box has whole numbers.
    ASSERT_EQ(slBuildFacetBox(mesh.get(), 0.98, 0.98, 0.98, 0, {0.5, 0.5, 0.5}), 0);
    txpos centre = mesh->sphereCenter;
    ASSERT_EQ(slTransFacet(mesh.get(), {1, 2, 3}), 0);
    EXPECT_POS_NEAR(mesh->boxMin, 1, 2, 3, 1e-12);
    EXPECT_POS_NEAR(mesh->boxMax, 2, 3, 4, 1e-12);
    EXPECT_POS_NEAR(mesh->sphereCenter, centre.x + 1, centre.y + 2, centre.z + 3, 1e-12);

    MeshPtr one(slCreateFacet());
    AddTaggedTriangle(one.get(), 0);
    one->polygons->records[0] = {127, 0, 0, 4};
    tagSLm4x4s rot{};
    // Points are row vectors, so m[1] = 1 sends x to +y and m[4] = -1 sends y to -x. The packed
    // normal turns with the points, from (127, 0, 0) to (0, 127, 0), and its colour stays.
    rot.m[1] = 1, rot.m[4] = -1, rot.m[10] = 1, rot.m[15] = 1; // 90 degrees about Z
    ASSERT_EQ(slMultiM4x4Facet(one.get(), &rot), 0);
    EXPECT_EQ(one->polygons->records[0].x, 0);
    EXPECT_EQ(one->polygons->records[0].y, 127);
    EXPECT_EQ(one->polygons->records[0].spare, 4);
    EXPECT_EQ(slMultiM4x4Facet(nullptr, &rot), kSlErrGeneral);

    SetPtr set = MakeTaggedSet(2);
    // A factor of 0 would collapse the set for good, so it is refused before any vertex changes.
    EXPECT_EQ(slScaleFacets(set.get(), 0), kSlErrGeneral);
    EXPECT_EQ(FirstX(set.get(), 1), 1.0);
    ASSERT_EQ(slScaleFacets(set.get(), 2), 0);
    EXPECT_EQ(FirstX(set.get(), 1), 2.0);
    ASSERT_EQ(slMultiM4x4Facets(set.get(), &rot), 0);
    txpos v, n;
    slGetFposVertexFacets(&v, nullptr, nullptr, set.get(), 1);
    slGetFposNormalFacets(&n, nullptr, nullptr, set.get(), 1);
    // The corner was scaled from x = 1 to 2 before the turn, so it lands on y = 2.
    EXPECT_POS_NEAR(v, 0, 2, 0, 1e-12);
    EXPECT_POS_NEAR(n, 0, 0, 1, 1e-12);
    ASSERT_EQ(slTransFacets(set.get(), {0, 0, 5}), 0);
    EXPECT_EQ(set->boxMin.z, 5.0);
}

TEST(Colours, ChangeAndReplace)
{
    MeshPtr mesh(slCreateFacet());
    AddTaggedTriangle(mesh.get(), 0, 3);
    AddTaggedTriangle(mesh.get(), 1, 4);
    // Colour 3 is listed twice on purpose: the first match wins, so it becomes 5 and not 7.
    const long from[2] = {3, 3}, to[2] = {5, 7};
    ASSERT_EQ(slReplaceColorFacet(mesh.get(), from, to, 2), 0);
    // The triangle added first is second in the list, hence the step through next.
    EXPECT_EQ(mesh->polygons->next->records[0].spare, 5);
    EXPECT_EQ(mesh->polygons->records[0].spare, 4);
    slChangeColorFacet(mesh.get(), 9);
    EXPECT_EQ(mesh->polygons->records[0].spare, 9);

    SetPtr set = MakeTaggedSet(4);
    ASSERT_EQ(slReplaceColorFacets(set.get(), from, to, 2), 0);
    EXPECT_EQ(ColourOf(set.get(), 3), 5);
    ASSERT_EQ(slChangeColorSpecifyFacets(set.get(), 200, 1), 0);
    EXPECT_EQ(ColourOf(set.get(), 1), 200);
    EXPECT_EQ(slChangeColorSpecifyFacets(set.get(), 1, 4), kSlFacetNull);
    ASSERT_EQ(slChangeColorFacets(set.get(), 8), 0);
    EXPECT_EQ(ColourOf(set.get(), 2), 8);
    SetPtr empty(slCreateFacets(0));
    EXPECT_EQ(slChangeColorFacets(empty.get(), 8), 0);
}

TEST(MeshBuilders, TriangleCounts)
{
    struct Case {
        const char* name;
        long (*build)(SLfacet*);
        long status;
        long triangles;
    };
    // A divided box has two triangles per cell on six sides: for 2x3x4 that is 4 * (6 + 12 + 8) =
    // 104. The 8-sided cylinder has 16 on the wall and 6 in each cap, and the tube has 16 on each
    // wall and 16 on each end ring.
    const Case cases[] = {
        {"divided 1x1x1", [](SLfacet* m) { return slBuildFacetDividedBox(m, 1, 1, 1, 1, 1, 1, 0, {}); }, 0, 12},
        {"divided 2x3x4", [](SLfacet* m) { return slBuildFacetDividedBox(m, 1, 1, 1, 2, 3, 4, 0, {}); }, 0, 104},
        {"divided 0 cells", [](SLfacet* m) { return slBuildFacetDividedBox(m, 1, 1, 1, 0, 3, 4, 0, {}); },
         kSlFacetNull, 0},
        {"cylinder 8", [](SLfacet* m) { return slBuildFacetCylinder(m, 2, 2, 1, 0, 8, {}); }, 0, 28},
        {"cylinder 2", [](SLfacet* m) { return slBuildFacetCylinder(m, 2, 2, 1, 0, 2, {}); }, -1, 0},
        {"tube 8", [](SLfacet* m) { return slBuildFacetCylinderEx(m, 4, 2, 1, 0, 8, {}); }, 0, 64},
        {"tube 0", [](SLfacet* m) { return slBuildFacetCylinderEx(m, 4, 2, 1, 0, 0, {}); }, -1, 0},
    };
    for (const Case& c : cases) {
        MeshPtr mesh(slCreateFacet());
        EXPECT_EQ(c.build(mesh.get()), c.status) << c.name;
        EXPECT_EQ(slCountFacet(mesh.get()), c.triangles) << c.name;
        // This holds for the refused builds too, since a mesh without polygons counts as all
        // triangles.
        EXPECT_EQ(slIsTriangleFacet(mesh.get()), 1) << c.name;
    }
}

TEST(MeshBuilders, ClosedBuildersHaveTheirVolume)
{
    MeshPtr divided(slCreateFacet());
    slBuildFacetDividedBox(divided.get(), 2, 3, 4, 2, 3, 4, 0, {1, 1, 1});
    EXPECT_NEAR(slVolumeFacet(divided.get()), 24, 1e-9);
    // The inner wall faces the axis, so the tube's volume is the ring between the walls.
    MeshPtr tube(slCreateFacet());
    slBuildFacetCylinderEx(tube.get(), 4, 2, 1, 0, 8, {});
    const double octagon = 2 * std::sqrt(2.0); // area of a unit-circumradius octagon
    // The diameters 4 and 2 give radii 2 and 1, so the ring is the unit octagon's area times 4 -
    // 1, at height 1. An inner wall wound the other way would add its volume instead of taking it
    // off.
    EXPECT_NEAR(slVolumeFacet(tube.get()), octagon * (4 - 1), 1e-9);
}

TEST(MeshBuilders, FanSplitOfPentagon)
{
    MeshPtr mesh(slCreateFacet());
    txpos v[5];
    // Each x is the vertex's own index, so the triangles can be read off as labels. The points lie
    // on one line, which does not matter because the split goes by order and not by shape.
    for (int i = 0; i < 5; ++i)
        v[i] = {double(i), 0, 0};
    const txpos n = {0, 0, 1};
    slAddFacet(mesh.get(), v, &n, 5, 6, 0);
    ASSERT_EQ(slTessFacet(mesh.get()), 0);
    ASSERT_EQ(slCountFacet(mesh.get()), 3);
    // Fan triangles are added at the front: (P0, P3, P4) comes first.
    const tagfacetlist* p = mesh->polygons;
    for (int last = 4; last >= 2; --last, p = p->next) {
        EXPECT_EQ(p->vertices[0].x, 0);
        EXPECT_EQ(p->vertices[2].x, last);
        EXPECT_EQ(p->records[0].spare, 6);
    }
    MeshPtr empty(slCreateFacet());
    EXPECT_EQ(slTessFacet(empty.get()), kSlErrGeneral);
}

TEST(MeshBuilders, SphereFromBoundingSphere)
{
    MeshPtr source(slCreateFacet());
    // The source gets a sphere but no polygons, so the result can come only from its centre and
    // radius.
    source->sphereRadius = 2;
    source->sphereCenter = {1, 0, 0};
    MeshPtr sphere(slCreateFacet());
    // The conversion adds to what the mesh already holds, so this triangle must survive. It sits
    // at x = 100, well away from the sphere.
    AddTaggedTriangle(sphere.get(), 100);
    tagSLm4x4s identity{};
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1;
    ASSERT_EQ(slConvertSpheretoFacet(sphere.get(), source.get(), &identity), 0);
    // 24 slices by 18 bands give 2 * 24 * 17 = 816 triangles, because the cells at the poles are
    // single triangles, and the one added above makes 817.
    EXPECT_EQ(slCountFacet(sphere.get()), 817);
    bool equatorFound = false;
    for (const tagfacetlist* p = sphere->polygons; p != nullptr; p = p->next)
        for (int k = 0; k < p->count; ++k)
            if (IsSamePos(p->vertices[k], {3, 0, 0})) {
                equatorFound = true;
                EXPECT_EQ(p->records[k].x, 127);
                EXPECT_EQ(p->records[k].z, 0);
            }
    EXPECT_TRUE(equatorFound);

    // Alone it is a closed sphere wound outward, inscribed in the bounding sphere: 10 by
    // 15 degree cells keep its volume within 3 % of 4/3 pi r^3.
    MeshPtr alone(slCreateFacet());
    ASSERT_EQ(slConvertSpheretoFacet(alone.get(), source.get(), &identity), 0);
    const double ball = 4 * kPi * 8 / 3;
    EXPECT_LT(slVolumeFacet(alone.get()), ball);
    EXPECT_GT(slVolumeFacet(alone.get()), ball * 0.97);
}

TEST(ElementBuffer, FillsAndConvertsBlocks)
{
    tagfacetelmlists* block = slCreateFacetElmList();
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < kSlFacetElmCapacity; ++i)
        ASSERT_EQ(slAddFacetElmList(block, {double(i), 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}),
                  0);
    // A full block refuses the element and keeps its count; it does not chain a new block by
    // itself, so the caller has to do that.
    EXPECT_EQ(slAddFacetElmList(block, {}, {}, {}, {}, {}, {}), kSlErrGeneral);
    EXPECT_EQ(block->elementCount, kSlFacetElmCapacity);
    tagfacetelmlists* front = slCreateFacetElmList();
    front->nextBlock = block;
    slAddFacetElmList(front, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1});
    SetPtr set(slBuildFacetFromElm(front, 7));
    ASSERT_EQ(slGetFacetsCount(set.get()), kSlFacetElmCapacity + 1);
    EXPECT_EQ(FirstX(set.get(), 0), -1);
    // The chain is read from the front block, whose single element takes index 0. Everything in
    // the second block moves up by one, so index 10000 is its element 9999.
    EXPECT_EQ(FirstX(set.get(), 10000), 9999);
    EXPECT_EQ(ColourOf(set.get(), 10000), 7);
    // one block at a time: the block chained behind stays its owner's to free
    EXPECT_EQ(slDestroyFacetElmList(front), nullptr);
    EXPECT_EQ(slDestroyFacetElmList(block), nullptr);
    EXPECT_EQ(slDestroyFacetElmList(nullptr), nullptr);
    EXPECT_EQ(slBuildFacetFromElm(nullptr, 0), nullptr);
}

} // namespace
