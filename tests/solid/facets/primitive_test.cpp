// Primitive solids as meshes and triangle sets: triangle counts, refusals, placement,
// turns, normals and the emission order of the set builders.
#include <cmath>
#include <vector>

#include "sl_primitives.h"
#include "solid/facets/facet_test_util.h"
#include "tx_math.h"

namespace {

// Restores the process-wide primitive settings after each test.
class Primitives : public ::testing::Test {
protected:
    // Tests here set splits such as 0 and a turn of 90, which would change the meshes of whichever
    // test runs next. TearDown also runs after a failed ASSERT has left the test body early, where
    // a reset at the end of the body would be skipped.
    void TearDown() override
    {
        slResetPrimitiveCircleSplit();
        slSetPrimitiveAttr(0, 0, 0, 0);
    }
};

// Meshes keep the newest triangle at the head, so the list is turned round to index triangles in
// the order the builder wrote them. The pointers belong to the mesh and must be fetched again
// after it is rebuilt.
std::vector<const tagfacetlist*> InOrderWritten(const SLfacet* mesh)
{
    std::vector<const tagfacetlist*> list;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        list.insert(list.begin(), p);
    return list;
}

TEST_F(Primitives, MeshTriangleCountsAndRefusals)
{
    struct Case {
        const char* name;
        long split;
        long (*build)(SLfacet*);
        long status;
        long triangles;
    };
    // A closed solid of n sides takes n triangles for each cap and 2n for its walls, so 4 sides
    // give 16 and 96 give 384. A hole repeats this with its own split: 4 * (96 + 8). The fillet
    // that reaches the axis lacks the 96 triangles of a top cap. A hexagon of diameter 10 is 10 *
    // cos(30 degrees) = 8.66 across its flats, so a round hole of 8.6 fits and one of 8.7 does
    // not.
    const Case cases[] = {
        {"prism 4", 96, [](SLfacet* m) { return slPrism(m, 10, 5, 4, 0); }, 0, 16},
        {"cylinder", 96, [](SLfacet* m) { return slCylinder(m, 20, 50); }, 0, 384},
        {"cone apex", 96, [](SLfacet* m) { return slCone(m, 20, 0, 50); }, 0, 288},
        {"cylinder hole 8", 96, [](SLfacet* m) { return slCylinderEx(m, 10, 4, 5, 8, 0); }, 0, 4 * (96 + 8)},
        {"fillet", 96, [](SLfacet* m) { return slFillet(m, 10, 2); }, 0, 96 + 96 + 1536},
        {"fillet to axis", 96, [](SLfacet* m) { return slFillet(m, 10, 5); }, 0, 96 + 1536},
        {"fillet too wide", 96, [](SLfacet* m) { return slFillet(m, 10, 6); }, -1, 0},
        {"fillet radius 0", 96, [](SLfacet* m) { return slFillet(m, 10, 0); }, -1, 0},
        {"sides 2", 96, [](SLfacet* m) { return slPrism(m, 10, 5, 2, 0); }, kSlPrimBadSplit, 0},
        {"sides -4", 96, [](SLfacet* m) { return slPrism(m, 10, 5, -4, 0); }, kSlPrimBadSplit, 0},
        {"split 2", 2, [](SLfacet* m) { return slCylinder(m, 10, 5); }, kSlPrimBadSplit, 0},
        {"split 0", 0, [](SLfacet* m) { return slCylinder(m, 10, 5); }, kSlPrimBadSplit, 0},
        {"hole split 1", 96, [](SLfacet* m) { return slCylinderEx(m, 10, 0, 5, 1, 0); }, kSlPrimBadSplit, 0},
        {"no diameter", 96, [](SLfacet* m) { return slCone(m, 0, 1e-11, 5); }, kSlPrimNoDiameter, 0},
        {"height 1e-10", 96, [](SLfacet* m) { return slCylinder(m, 10, 1e-10); }, kSlPrimNoHeight, 0},
        {"height 1.1e-10", 96, [](SLfacet* m) { return slCylinder(m, 10, 1.1e-10); }, 0, 384},
        {"hex hole 8.7", 96, [](SLfacet* m) { return slPrismEx(m, 10, 8.7, 5, 6, 0, 0, 0); }, kSlPrimHoleDoesNotFit, 0},
        {"hex hole 8.6", 96, [](SLfacet* m) { return slPrismEx(m, 10, 8.6, 5, 6, 0, 0, 0); }, 0, 2 * (6 + 96) + 2 * 96 + 2 * 6},
        {"angle not a number", 96, [](SLfacet* m) { return slPrismEx(m, 10, 4, 5, 6, NAN, 8, 0); }, -1, 0},
        {"negative diameter", 96, [](SLfacet* m) { return slPyramid(m, -10, 10, 5, 4, 0); }, kSlPrimHoleTooWide, 0},
        {"sphere 96", 96, [](SLfacet* m) { return slSphere(m, 3); }, 0, 9024},
        {"sphere 10", 10, [](SLfacet* m) { return slSphere(m, 3); }, 0, 2 * 10 * 2 * 2},
        {"sphere 3", 3, [](SLfacet* m) { return slSphere(m, 3); }, 0, 0},
        {"sphere 0", 0, [](SLfacet* m) { return slSphere(m, 3); }, 0, 0},
    };
    for (const Case& c : cases) {
        // Has to come before the build, since the builders take the circle split from this setting
        // and not from an argument.
        slSetPrimitiveCircleSplit(c.split);
        MeshPtr mesh(slCreateFacet());
        EXPECT_EQ(c.build(mesh.get()), c.status) << c.name;
        EXPECT_EQ(slCountFacet(mesh.get()), c.triangles) << c.name;
        // Holds for refused cases too: a mesh with no polygons also counts as triangles only.
        EXPECT_EQ(slIsTriangleFacet(mesh.get()), 1) << c.name;
    }
}

TEST_F(Primitives, ClosedMeshesHaveTheirVolume)
{
    struct Case {
        const char* name;
        long (*build)(SLfacet*);
        double volume;
        double tolerance;
    };
    // Round shapes are polygons and fall short of the exact volume, hence the tolerances. The
    // cylinder's 96 sides give 48 * sin(3.75 degrees) = 3.1394 against pi, 0.0022 too little. The
    // square prism's 2 is the size across corners, so its base area is 2, not 4.
    const Case cases[] = {
        {"box", [](SLfacet* m) { return slBox(m, 2, 3, 4); }, 24, 1e-9},
        {"square prism", [](SLfacet* m) { return slPrism(m, 2, 3, 4, 0); }, 2 * 3, 1e-9},
        {"cylinder", [](SLfacet* m) { return slCylinder(m, 2, 1); }, kPi, 3e-3},
        {"tube", [](SLfacet* m) { return slCylinderEx(m, 4, 2, 1, 0, 0); }, kPi * 3, 1e-2},
        {"sphere", [](SLfacet* m) { return slSphere(m, 1); }, 4 * kPi / 3, 1e-2},
        {"fillet ring", [](SLfacet* m) { return slFillet(m, 10, -1); }, 0, -1},
    };
    for (const Case& c : cases) {
        MeshPtr mesh(slCreateFacet());
        ASSERT_EQ(c.build(mesh.get()), 0) << c.name;
        // A negative tolerance marks a case with no expected volume; there the sign is checked,
        // which shows that the faces point outwards.
        if (c.tolerance > 0)
            EXPECT_NEAR(slVolumeFacet(mesh.get()), c.volume, c.tolerance) << c.name;
        else
            EXPECT_GT(slVolumeFacet(mesh.get()), 0) << c.name;
    }
}

TEST_F(Primitives, BoxFollowsItsTableAndPlacement)
{
    MeshPtr mesh(slCreateFacet());
    ASSERT_EQ(slBox(mesh.get(), 10, 20, 30), 0);
    auto triangles = InOrderWritten(mesh.get());
    ASSERT_EQ(triangles.size(), 12u);
    EXPECT_POS_NEAR(triangles[0]->vertices[2], 0, 20, 30, 0);
    EXPECT_EQ(triangles[0]->records[0].x, -127);
    EXPECT_POS_NEAR(triangles[11]->vertices[0], 10, 20, 30, 0);
    EXPECT_POS_NEAR(mesh->boxMax, 0, 0, 0, 0);
    // The radius is the length of the whole diagonal: 10 * 10 + 20 * 20 + 30 * 30 = 1400.
    EXPECT_NEAR(mesh->sphereRadius, std::sqrt(1400.0), 1e-4);

    MeshPtr untouched(slCreateFacet());
    AddTaggedTriangle(untouched.get(), 1);
    // A side this thin is not an error for the mesh builder. It returns 0 and leaves the mesh as
    // it was, which the triangle added beforehand makes visible.
    EXPECT_EQ(slBox(untouched.get(), 10, 1e-11, 5), 0);
    EXPECT_EQ(slCountFacet(untouched.get()), 1);

    // The turn comes first and the shift second, and a positive angle turns clockwise seen from
    // above: (10, 0, 0) goes to (0, -10, 0) and then to (1, -8, 3). The +X normal turns with it to
    // -Y.
    slSetPrimitiveAttr(1, 2, 3, 90);
    ASSERT_EQ(slBox(mesh.get(), 10, 20, 30), 0);
    const tagfacetlist* plusX = InOrderWritten(mesh.get())[2]; // (a,0,c) (a,0,0) (a,b,0)
    EXPECT_POS_NEAR(plusX->vertices[1], 1, 2 - 10, 3, 1e-12);
    EXPECT_EQ(plusX->records[1].x, 0);
    EXPECT_EQ(plusX->records[1].y, -127);
}

TEST_F(Primitives, PrismVerticesNormalsAndTurns)
{
    MeshPtr mesh(slCreateFacet());
    ASSERT_EQ(slPrism(mesh.get(), 10, 5, 4, 0), 0);
    auto triangles = InOrderWritten(mesh.get());
    EXPECT_POS_NEAR(triangles[0]->vertices[1], 5, 0, 5, 0); // top cap: centre, T[0], T[1]
    // The four triangles of each cap come first, so index 8 is the first wall triangle. The
    // square's corners lie on the axes, its walls face the diagonals, and 127 * sqrt(0.5) = 89.8
    // is cut to 89.
    const tagfacetlist* side = triangles[8];
    EXPECT_EQ(std::abs(side->records[0].x), 89);
    EXPECT_EQ(std::abs(side->records[0].y), 89);
    EXPECT_EQ(side->records[0].z, 0);

    struct Case {
        double turn;
        txpos first;
    };
    const double h = 5 * std::sqrt(0.5);
    // The prism's own turn runs counterclockwise, unlike the placement angle. Negative angles and
    // full turns are covered too: 270 ends where -90 does, and 720 where 0 does. Each build
    // replaces the mesh, so index 0 belongs to the current turn.
    for (Case c : {Case{45, {h, h, 5}}, Case{-90, {0, -5, 5}}, Case{720, {5, 0, 5}}, Case{270, {0, -5, 5}}}) {
        ASSERT_EQ(slPrism(mesh.get(), 10, 5, 4, c.turn), 0);
        SCOPED_TRACE(c.turn);
        EXPECT_POS_NEAR(InOrderWritten(mesh.get())[0]->vertices[1], c.first.x, c.first.y, c.first.z, 1e-9);
    }
}

// A negative diameter maps (x, y, z) to (-x, y, 2 - z), with 2 the fillet's radius and so its
// height. Two axes change sign, which is a half turn about Y and not a reflection, so the corners
// keep their order and the two meshes can be compared corner by corner.
TEST_F(Primitives, NegativeFilletIsMirroredUpsideDown)
{
    MeshPtr up(slCreateFacet()), down(slCreateFacet());
    ASSERT_EQ(slFillet(up.get(), 10, 2), 0);
    ASSERT_EQ(slFillet(down.get(), -10, 2), 0);
    // The loop below ends on the first list alone, so unequal lengths would run it off the end of
    // the second.
    ASSERT_EQ(slCountFacet(up.get()), slCountFacet(down.get()));
    for (const tagfacetlist *a = up->polygons, *b = down->polygons; a != nullptr; a = a->next, b = b->next) {
        for (int k = 0; k < 3; ++k)
            EXPECT_POS_NEAR(b->vertices[k], -a->vertices[k].x, a->vertices[k].y, 2 - a->vertices[k].z, 1e-9);
    }
}

TEST_F(Primitives, SweepOfSquare)
{
    // The first point is repeated to close the outline. Four edges give two triangles each and the
    // two caps two each, 12 in all.
    const tagfposuv square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    MeshPtr mesh(slCreateFacet());
    ASSERT_EQ(slSweep(mesh.get(), square, 5, 2), 0);
    EXPECT_EQ(slCountFacet(mesh.get()), 12);
    EXPECT_NEAR(slVolumeFacet(mesh.get()), 2, 1e-12);
    // No height, or fewer than three points, returns 0 and keeps the mesh from the build before,
    // hence 12 again.
    EXPECT_EQ(slSweep(mesh.get(), square, 5, 0), 0);
    EXPECT_EQ(slCountFacet(mesh.get()), 12);
    EXPECT_EQ(slSweep(mesh.get(), square, 2, 2), 0);
    EXPECT_EQ(slCountFacet(mesh.get()), 12);
}

TEST_F(Primitives, SetTwinsMatchCountsAndOrder)
{
    SetPtr cylinder(slCylinderFacets(20, 50));
    ASSERT_EQ(slGetFacetsCount(cylinder.get()), 384);
    txpos v0, v1;
    slGetFposVertexFacets(&v0, &v1, nullptr, cylinder.get(), 0);
    EXPECT_POS_NEAR(v0, 0, 0, 50, 0);
    EXPECT_POS_NEAR(v1, 10, 0, 50, 0);

    SetPtr box(slBoxFacets(10, 20, 30));
    ASSERT_EQ(slGetFacetsCount(box.get()), 12);
    txpos n;
    slGetFposNormalFacets(&n, nullptr, nullptr, box.get(), 0);
    EXPECT_POS_NEAR(n, -1, 0, 0, 0);
    // Where slBox returns 0 and leaves its mesh alone, the set builder has nothing to hand back
    // and returns null.
    EXPECT_EQ(slBoxFacets(10, 1e-11, 1), nullptr);

    // Zero sides takes the circle split, 4 * 96 = 384 triangles, while 1, 2 and negative counts
    // are refused.
    SetPtr prism(slPrismFacets(10, 5, 0, 0));
    EXPECT_EQ(slGetFacetsCount(prism.get()), 384);
    for (int sides : {1, 2, -3})
        EXPECT_EQ(slPrismFacets(10, 5, sides, 0), nullptr) << sides;
    SetPtr turned(slPrismFacets(10, 5, 4, 360)), plain(slPrismFacets(10, 5, 4, 0));
    // Compared exactly, so a full turn must not leave even a rounding error from sine and cosine.
    EXPECT_EQ(FirstX(turned.get(), 0), FirstX(plain.get(), 0));

    EXPECT_EQ(slFilletFacets(10, 6), nullptr);
    SetPtr up(slFilletFacets(10, 2)), down(slFilletFacets(-10, 2));
    txpos a, b;
    slGetFposVertexFacets(nullptr, &a, nullptr, up.get(), 100);
    slGetFposVertexFacets(nullptr, &b, nullptr, down.get(), 100);
    EXPECT_POS_NEAR(b, -a.x, a.y, 2 - a.z, 1e-9);
}

TEST_F(Primitives, SetSpheresNeverWritePastTheirTriangles)
{
    struct Case {
        long split;
        long triangles;
    };
    // The counts fit split / 4 rows per half, rounded down, at two triangles per cell, less one
    // ring per half when the last row ends at the pole. For 96 that is 2 * 96 * (2 * 24 - 1) =
    // 9024. For 10 the two rows stop short of the pole, so 2 * 10 * 2 * 2 = 80.
    for (Case c : {Case{96, 9024}, Case{4, 8}, Case{10, 80}, Case{6, 24}, Case{3, 0}, Case{0, 0}}) {
        slSetPrimitiveCircleSplit(c.split);
        SetPtr sphere(slSphereFacets(2));
        // Splits too small for a single row give an empty set, not null.
        ASSERT_NE(sphere, nullptr) << c.split;
        EXPECT_EQ(slGetFacetsCount(sphere.get()), c.triangles) << c.split;
        EXPECT_EQ(slCheckFacetsDegenerate(sphere.get()), 0) << c.split;
    }
}

// Volume and area of a closed triangle set, from its triangles' corners.
struct SetMeasures {
    double volume = 0, area = 0;
};

// Sums the signed volumes of the tetrahedra from the origin to the triangles, so parts outside the
// solid cancel only if the set is closed, and the total is positive only if it is wound outwards.
// For corners (1,0,0), (0,1,0), (0,0,1) the cross product is (1,1,1), adding 1/6 to the volume and
// sqrt(3) / 2 to the area.
SetMeasures Measure(const tagfacets* set)
{
    SetMeasures m;
    for (long t = 0; t < slGetFacetsCount(set); ++t) {
        txpos a, b, c;
        slGetFposVertexFacets(&a, &b, &c, set, t);
        const txpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        const txpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        m.volume += (a.x * n.x + a.y * n.y + a.z * n.z) / 6;
        m.area += std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2;
    }
    return m;
}

// The whole sphere is closed and wound outward: its corners lie on the sphere, so its volume
// and area are a little below the sphere's (4/3 pi R^3, 4 pi R^2), the closer the finer the
// circle split.
TEST_F(Primitives, SetSphereHasTheSpheresVolumeAndArea)
{
    const double r = 2, volume = 4 * kPi * r * r * r / 3, area = 4 * kPi * r * r;
    struct Case {
        long split;
        double within; // relative
    };
    // The bounds are one-sided. With radius 2 the volume is 33.51, so split 96 must land between
    // 33.44 and 33.51; a missing or doubled row would fall outside.
    for (Case c : {Case{96, 0.002}, Case{24, 0.03}}) {
        slSetPrimitiveCircleSplit(c.split);
        SetPtr sphere(slSphereFacets(r));
        ASSERT_NE(sphere, nullptr);
        const SetMeasures m = Measure(sphere.get());
        EXPECT_LT(m.volume, volume) << c.split;
        EXPECT_GT(m.volume, volume * (1 - c.within)) << c.split;
        EXPECT_LT(m.area, area) << c.split;
        EXPECT_GT(m.area, area * (1 - c.within)) << c.split;
    }
}

TEST_F(Primitives, SpherePartRows)
{
    SetPtr quarter(slSpherePartFacets(1, 90, 180)), swapped(slSpherePartFacets(1, 180, 90));
    // One row holds 94 triangles. A span of 90 degrees in steps of 360 / 96 = 3.75 is 24 steps,
    // and with both ends counted 25 rows: 25 * 94 = 2350.
    ASSERT_EQ(slGetFacetsCount(quarter.get()), 2350);
    EXPECT_EQ(slGetFacetsCount(swapped.get()), 2350);
    EXPECT_EQ(FirstX(quarter.get(), 2000), FirstX(swapped.get(), 2000));
    // Equal angles still give one row, with both of its sides on the same meridian, so all 94
    // triangles are degenerate.
    SetPtr sliver(slSpherePartFacets(1, 30, 30));
    EXPECT_EQ(slGetFacetsCount(sliver.get()), 94);
    EXPECT_EQ(slCheckFacetsDegenerate(sliver.get()), 94);
    SetPtr half(slSpherePartFacets(1, -90, 90));
    EXPECT_GE(half->boxMin.x, -1e-9);
}

TEST_F(Primitives, SetSweepAndPlacement)
{
    const tagfposuv square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    SetPtr sweep(slSweepFacets(square, 5, 10));
    ASSERT_EQ(slGetFacetsCount(sweep.get()), 12);
    txpos n;
    // The first edge runs from (0, 0) to (1, 0) with the square on its left, so the outward side
    // is -Y.
    slGetFposNormalFacets(&n, nullptr, nullptr, sweep.get(), 0);
    EXPECT_POS_NEAR(n, 0, -1, 0, 0);
    EXPECT_EQ(slSweepFacets(square, 5, 0), nullptr);
    EXPECT_EQ(slSweepFacets(square, 2, 1), nullptr);
    // An outline that does not repeat its first point and a negative height are both accepted.
    SetPtr negative(slSweepFacets(square, 4, -1));
    EXPECT_NE(negative, nullptr);

    slSetPrimitiveAttr(1, 2, 3, 90);
    SetPtr moved(slSweepFacets(square, 5, 10));
    txpos v;
    slGetFposVertexFacets(&v, nullptr, nullptr, moved.get(), 0);
    EXPECT_POS_NEAR(v, 1, 2, 3, 0);
    SetPtr box(slBoxFacets(10, 20, 30));
    slGetFposVertexFacets(nullptr, &v, nullptr, box.get(), 2); // (a,0,0) of the +X face
    EXPECT_POS_NEAR(v, 1, -8, 3, 1e-12);
    SetPtr sphere(slSphereFacets(1));
    // The sphere stays centred on x = 0 although the placement shifts X by 1.
    EXPECT_NEAR(sphere->sphereCenter.x, 0, 1e-9);

    const tagfposuv slanted[3] = {{0, 0}, {3, 4}, {-4, 3}};
    // The turn of 90 set above would rotate the normal checked next. The first edge (3, 4) has
    // length 5, so its outward normal is (4/5, -3/5).
    slSetPrimitiveAttr(0, 0, 0, 0);
    SetPtr tri(slSweepFacets(slanted, 3, 1));
    slGetFposNormalFacets(&n, nullptr, nullptr, tri.get(), 0);
    // Compared as floats, since 0.8 and -0.6 are exact only to the precision they are rounded to.
    EXPECT_EQ(float(n.x), 0.8f);
    EXPECT_EQ(float(n.y), -0.6f);
}

TEST(PrimitiveNodes, FreeWalksBlocksAndSingles)
{
    tagprimitivenode* block = slNewPrimitiveNodes(3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0].blockCount, 3);
    EXPECT_EQ(block[1].kind, kSlPrimitiveFresh);
    tagprimitivenode* single = slNewPrimitiveNodes(1);
    // Joins three allocations of 3, 1 and 2 nodes into one chain. The single free call on the head
    // must release each allocation once, as a whole, and not node by node.
    block[2].next = single;
    single->next = slNewPrimitiveNodes(2);
    slFreePrimitiveNodes(block); // ASan reports any block freed twice or left behind
    EXPECT_EQ(slPlacePrimitiveList(nullptr), kSlErrGeneral);
    EXPECT_EQ(slNewPrimitiveNodes(0), nullptr);
}

TEST(PrimitiveNodes, IncompleteTriangleNeverReachesTheMesh)
{
    // Four vertices make one triangle with one left over. No links are set here, so the nodes of a
    // block must come already joined in order.
    tagprimitivenode* list = slNewPrimitiveNodes(4);
    for (int i = 0; i < 4; ++i) {
        list[i].kind = kSlPrimitiveVertex;
        list[i].x = i;
    }
    MeshPtr mesh(slCreateFacet());
    EXPECT_EQ(slWriteTriangleList(mesh.get(), list, 0, 0, 1), 0);
    EXPECT_EQ(slCountFacet(mesh.get()), 1);
    // The nodes' z was not set, so the 1 comes from the offset passed to slWriteTriangleList.
    EXPECT_EQ(mesh->polygons->vertices[0].z, 1);
    SetPtr set(slBuildFacetsFromNodes(list, 0, 0, 0));
    EXPECT_EQ(slGetFacetsCount(set.get()), 1);
    // Neither builder takes over the nodes: the list serves both in turn and is freed here by its
    // owner.
    slFreePrimitiveNodes(list);
}

} // namespace
