// Turning profiles of B-reps, meshes and STL files: the outline's radial and axial extent.
#include <cmath>

#include <gtest/gtest.h>

#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "solid/brep/brep_fixture.h"
#include "support/scratch_folder.h"

namespace {

// Converts solids, meshes and an STL file into turning profiles and compares the extent of each
// outline with values worked out by hand. The tests go through ExpectExtent or ProfileExtent,
// which read the extent back from the finished profile. One profile object is often converted into
// repeatedly, to show that a success replaces its content and a refusal leaves it alone.
struct Extent {
    // Brace lists rely on this order: {0, 30, 0, 10} is z from 0 to 30 along the axis and x, the
    // distance from the axis, from 0 to 10.
    double zmin, zmax, xmin, xmax;
};

Extent ProfileExtent(const tagRvls* rvl)
{
    Extent e{};
    slGetRvlMinMax(rvl, &e.zmin, &e.zmax, &e.xmin, &e.xmax);
    return e;
}

void ExpectExtent(const tagRvls* rvl, Extent want, const char* what)
{
    // Stops only this helper when the profile is empty; the calling test is marked failed but runs
    // on.
    ASSERT_NE(rvl->forms, nullptr) << what;
    Extent got = ProfileExtent(rvl);
    EXPECT_NEAR(got.zmin, want.zmin, 1e-9) << what;
    EXPECT_NEAR(got.zmax, want.zmax, 1e-9) << what;
    EXPECT_NEAR(got.xmin, want.xmin, 1e-9) << what;
    EXPECT_NEAR(got.xmax, want.xmax, 1e-9) << what;
}

TEST(ProfileOf, CylinderFromBrepMeshAndStlFile)
{
    BrepPtr cyl = NewBrep();
    ASSERT_EQ(slBuildBrepCylinder(cyl.get(), 20, 20, 30, 1, 36, {0, 0, 0}), 0);
    // The diameter 20 gives radius 10, and the end faces reach the axis, so xmin is 0. The 36 flat
    // sides come as near as 10 * cos(5 degrees), about 9.96, so xmax has to come from the corners.
    const Extent want{0, 30, 0, 10};

    tagRvls* fromBrep = slCreateRvl();
    ASSERT_EQ(slCnvBrepToRvl(fromBrep, cyl.get(), 0), 0);
    ExpectExtent(fromBrep, want, "B-rep");
    // A second conversion replaces the profile (its old elements go back to the pool).
    ASSERT_EQ(slCnvBrepToRvl(fromBrep, cyl.get(), 0), 0);
    ExpectExtent(fromBrep, want, "B-rep again");
    slDestroyRvl(fromBrep);

    MeshPtr mesh(slCreateFacet());
    ASSERT_EQ(slCnvBrepToFacet(mesh.get(), cyl.get()), 0);
    tagRvls* fromMesh = slCreateRvl();
    // The 5 is no axis offset here, unlike the third argument of slCnvBrepToRvl: the expected
    // extent stays that of the unshifted cylinder.
    ASSERT_EQ(slCnvFacetToRvl(fromMesh, mesh.get(), 5), 0);
    ExpectExtent(fromMesh, want, "mesh");
    slDestroyRvl(fromMesh);

    TempFolder dir("tx-brep-profile-");
    const std::wstring stl = dir.file(L"cyl.stl");
    ASSERT_EQ(slOutputStlBrep(stl.c_str(), 0, cyl.get()), 0);
    tagRvls* fromFile = slCreateRvl();
    ASSERT_EQ(slBuildRvl(fromFile, kRvlBuildStl, 0, 0, 0, stl.c_str(), 0), 0);
    Extent got = ProfileExtent(fromFile);
    EXPECT_NEAR(got.xmax, 10, 1e-5); // single-precision STL corners
    EXPECT_NEAR(got.zmax, 30, 1e-5);
    slDestroyRvl(fromFile);
}

TEST(ProfileOf, OffsetMovesTheAxis)
{
    BrepPtr box = NewBrep();
    // Turned about y = -5 the axis pierces a top and a bottom facet strictly inside.
    ASSERT_EQ(slBuildBrepBox(box.get(), 2, 2, 6, 1, {0, -4.7, 3}), 0);
    tagRvls* rvl = slCreateRvl();
    ASSERT_EQ(slCnvBrepToRvl(rvl, box.get(), 5), 0);
    // The box spans y from -5.7 to -3.7, so from the axis at y = -5 the farthest corners are 1
    // away in x and 1.3 in y.
    ExpectExtent(rvl, {0, 6, 0, std::sqrt(1 + 1.3 * 1.3)}, "offset 5");
    ASSERT_EQ(slCnvBrepToRvl(rvl, box.get(), 0), 0);
    // About y = 0 the nearest point is (0, -3.7), in the middle of a side and not at a corner,
    // which would give about 3.83. The farthest corners lie at (1, -5.7) and (-1, -5.7).
    ExpectExtent(rvl, {0, 6, 3.7, std::sqrt(1 + 5.7 * 5.7)}, "offset 0");
    slDestroyRvl(rvl);
}

TEST(ProfileOf, RefusedInputsKeepTheProfile)
{
    MeshPtr quad(slCreateFacet());
    // A single facet with four corners, which the conversion refuses.
    const txpos corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    const txpos normals[4] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    slAddFacet(quad.get(), corners, normals, 4, 1, 1);
    // a mesh with no length along the axis: triangles, but nothing to turn
    MeshPtr flat(slCreateFacet());
    const txpos up[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const txpos lower[3] = {{-5, -5, 2}, {5, -5, 2}, {5, 5, 2}}, upper[3] = {{-5, -5, 2}, {5, 5, 2}, {-5, 5, 2}};
    slAddFacet(flat.get(), lower, up, 3, 1, 1);
    slAddFacet(flat.get(), upper, up, 3, 1, 1);
    tagRvls* rvl = slCreateRvl();
    BrepPtr box = ReferenceBox();
    ASSERT_EQ(slCnvBrepToRvl(rvl, box.get(), 0), 0);
    // Refusals must leave forms pointing at this same element, so the input has to be judged
    // before the old profile is given up.
    const tagRvlForms* kept = rvl->forms;
    EXPECT_EQ(slCnvFacetToRvl(rvl, quad.get(), 0), -1);
    EXPECT_EQ(rvl->forms, kept);
    EXPECT_EQ(slCnvFacetToRvl(rvl, flat.get(), 0), -1);
    EXPECT_EQ(rvl->forms, kept);
    EXPECT_EQ(slCnvBrepToRvl(nullptr, box.get(), 0), -1);
    EXPECT_EQ(slCnvFacetsToRvl(rvl, nullptr, 0), -1);
    slDestroyRvl(rvl);
}

} // namespace
