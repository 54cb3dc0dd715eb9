// Thickening, shading normals, sharp edges and regions walk the winged edges round vertices
// and across facets: a walk that takes a wrong wing moves vertices the wrong way, mixes
// faces into one region or never closes.
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "solid/brep/brep_fixture.h"
#include "sl_facet_ops.h"
#include "sl_vec.h"

namespace {

BrepPtr CubeBrep()
{
    MeshPtr mesh = CubeMesh();
    BrepPtr solid = NewBrep();
    EXPECT_EQ(slCnvFacetToBrep(solid.get(), mesh.get()), 0);
    return solid;
}

txpos UnitNormal(const tagBreps* s, long f)
{
    return slGetNrmFacetBrep(s, f, 1);
}

std::vector<long> g_visited;
void Visit(tagBreps*, long index)
{
    g_visited.push_back(index);
}

} // namespace

TEST(BrepThicken, EveryCubeCornerMovesOneAlongItsDiagonal)
{
    MeshPtr cube = CubeMesh();
    MeshPtr thick(slCreateFacet());
    ASSERT_EQ(slThickFacet(thick.get(), cube.get(), 1.0), 0);
    BrepPtr result = NewBrep();
    ASSERT_EQ(slCnvFacetToBrep(result.get(), thick.get()), 0);
    EXPECT_EQ(result->fcnt, 12);
    ASSERT_EQ(result->vcnt, 8);
    const double d = 1.0 / std::sqrt(3.0);
    for (long v = 0; v < result->vcnt; ++v) {
        const txpos p = result->vtbl[v].pos;
        // Each corner of the unit cube lies at 0 or 1 on each axis; moved outward by 1.
        for (double c : {p.x, p.y, p.z})
            EXPECT_TRUE(std::fabs(c + d) < 1e-9 || std::fabs(c - 1 - d) < 1e-9) << v << " " << c;
    }
    EXPECT_NEAR(slVolumeBrep(result.get()), std::pow(1 + 2 * d, 3), 1e-9);
}

TEST(BrepThicken, NullMeshesLeaveTheResultAlone)
{
    MeshPtr cube = CubeMesh();
    MeshPtr result = CubeMesh();
    EXPECT_EQ(slThickFacet(result.get(), nullptr, 1.0), -626);
    EXPECT_EQ(slThickFacet(nullptr, cube.get(), 1.0), -626);
    BrepPtr kept = NewBrep();
    ASSERT_EQ(slCnvFacetToBrep(kept.get(), result.get()), 0);
    EXPECT_NEAR(slVolumeBrep(kept.get()), 1.0, 1e-12);
}

TEST(BrepShading, CreaseAngleDecidesWhetherCornersAreRounded)
{
    BrepPtr cube = CubeBrep();
    cube->ftbl[0].nrm[0].spare = 9;
    ASSERT_EQ(slSmoothBrep(cube.get(), 30), 0);
    for (long f = 0; f < cube->fcnt; ++f) {
        const txpos n = UnitNormal(cube.get(), f);
        for (const tagNrm8s& packed : cube->ftbl[f].nrm) {
            EXPECT_EQ(packed.x, static_cast<int8_t>(n.x * 127));
            EXPECT_EQ(packed.y, static_cast<int8_t>(n.y * 127));
            EXPECT_EQ(packed.z, static_cast<int8_t>(n.z * 127));
        }
    }
    // Above 90 degrees the three faces at a corner all count: the normal leans out of the
    // corner on every axis.
    ASSERT_EQ(slSmoothBrep(cube.get(), 100), 0);
    for (long f = 0; f < cube->fcnt; ++f)
        for (int k = 0; k < 3; ++k) {
            const txpos p = cube->vtbl[cube->ftbl[f].vid[k]].pos;
            const tagNrm8s n = cube->ftbl[f].nrm[k];
            EXPECT_TRUE(n.x * (p.x - 0.5) > 0 && n.y * (p.y - 0.5) > 0 && n.z * (p.z - 0.5) > 0) << f << " " << k;
        }
    EXPECT_EQ(cube->ftbl[0].nrm[0].spare, 9);
    ASSERT_EQ(slFlatBrep(cube.get()), 0);
    const txpos n0 = UnitNormal(cube.get(), 0);
    EXPECT_EQ(cube->ftbl[0].nrm[2].z, static_cast<int8_t>(n0.z * 127));
    EXPECT_EQ(cube->ftbl[0].nrm[0].spare, 9);
}

TEST(BrepShading, WelsThatDoNotRingAVertexAreRefused)
{
    // Wel 0's wings turned to a wel that shares none of its ends: no walk round its
    // vertices closes.
    BrepPtr solid = CubeBrep();
    const tagBrepWels first = solid->wtbl[0];
    long apart = -1;
    for (long w = 1; w < solid->wcnt && apart < 0; ++w) {
        const tagBrepWels& e = solid->wtbl[w];
        if (e.vs != first.vs && e.vs != first.ve && e.ve != first.vs && e.ve != first.ve)
            apart = w;
    }
    ASSERT_GE(apart, 0);
    solid->wtbl[0].wl = solid->wtbl[0].wr = static_cast<int32_t>(apart);
    EXPECT_EQ(slSmoothBrep(solid.get(), 30), -202);
}

TEST(BrepRegions, SharpEdgesBoundTheSixFacesOfTheBox)
{
    BrepPtr box = ReferenceBox();
    g_visited.clear();
    ASSERT_EQ(slBrepCharEdgeProc(box.get(), Visit), 0);
    EXPECT_EQ(g_visited.size(), 12u); // the box's edges, not the face diagonals

    ASSERT_EQ(brIdentifyFacetGroup(box.get(), 30), 0);
    std::vector<int> firstOfColour(12, -1);
    for (long f = 0; f < box->fcnt; ++f) {
        EXPECT_EQ(box->ftbl[f].life, 1);
        int colour = box->ftbl[f].nrm[0].spare;
        if (firstOfColour[colour] < 0)
            firstOfColour[colour] = static_cast<int>(f);
        for (long g = 0; g < box->fcnt; ++g) {
            const bool sameFace = slvec::Dot(UnitNormal(box.get(), f), UnitNormal(box.get(), g)) > 0.999;
            EXPECT_EQ(sameFace, box->ftbl[g].nrm[0].spare == colour) << f << " " << g;
        }
    }
    // Regions coloured 1 to 6 in the order of their lowest facet.
    for (int c = 1; c < 6; ++c)
        EXPECT_LT(firstOfColour[c], firstOfColour[c + 1]);
    EXPECT_EQ(firstOfColour[0], -1);

    g_visited.clear();
    ASSERT_EQ(slBrepSameSurfaceProc(box.get(), 0, Visit), 0);
    std::set<long> face(g_visited.begin(), g_visited.end());
    EXPECT_EQ(face.size(), g_visited.size());
    for (long f = 0; f < box->fcnt; ++f)
        EXPECT_EQ(face.count(f) == 1, slvec::Dot(UnitNormal(box.get(), 0), UnitNormal(box.get(), f)) > 0.999) << f;
    for (long w = 0; w < box->wcnt; ++w)
        EXPECT_EQ(box->wtbl[w].life, 1);
}

TEST(BrepTransforms, ThePerpendicularFootLiesOnTheFacetsPlane)
{
    BrepPtr box = CubeBrep();
    long top = -1;
    for (long f = 0; f < box->fcnt; ++f)
        if (UnitNormal(box.get(), f).z > 0.999)
            top = f;
    ASSERT_GE(top, 0);
    double x, y, z;
    ASSERT_EQ(slPerpPointBrepFacet(box.get(), &box->ftbl[top], 0.3, 0.4, 5, &x, &y, &z), 0);
    EXPECT_NEAR(x, 0.3, 1e-12);
    EXPECT_NEAR(y, 0.4, 1e-12);
    EXPECT_NEAR(z, 1.0, 1e-12);
    EXPECT_EQ(slPerpPointBrepFacet(box.get(), nullptr, 0, 0, 0, &x, &y, &z), -1);
}
