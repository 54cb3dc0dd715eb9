// B-rep builders and measures against exact figures.
#include <cmath>

#include <gtest/gtest.h>

#include "sl_g3.h"
#include "solid/brep/brep_fixture.h"
#include "support/scratch_folder.h"

namespace {

// Euler's V - E + F over the live elements, and every live wel with two live facets.
void ExpectClosedSolid(const tagBreps* s)
{
    EXPECT_EQ(brCHECKtopology(s), nullptr);
    long v = 0, e = 0, f = 0;
    for (int32_t i = 0; i < s->vcnt; ++i)
        v += s->vtbl[i].life & 1;
    for (int32_t i = 0; i < s->fcnt; ++i)
        f += s->ftbl[i].life & 1;
    for (int32_t i = 0; i < s->wcnt; ++i) {
        const tagBrepWels& w = s->wtbl[i];
        if ((w.life & 1) == 0)
            continue;
        ++e;
        ASSERT_TRUE(w.fl >= 0 && w.fl < s->fcnt && (s->ftbl[w.fl].life & 1));
        ASSERT_TRUE(w.fr >= 0 && w.fr < s->fcnt && (s->ftbl[w.fr].life & 1));
    }
    EXPECT_EQ(v - e + f, 2);
}

TEST(BrepBox, ReferenceBoxFigures)
{
    BrepPtr box = ReferenceBox();
    EXPECT_EQ(box->fcnt, 16);
    EXPECT_EQ(box->fcap, 1016);
    EXPECT_EQ(box->wcap, 1024);
    EXPECT_EQ(box->vcap, 1010);
    EXPECT_EQ(box->vtbl[0].pos.x, 2);
    EXPECT_EQ(box->vtbl[0].pos.y, 1);
    EXPECT_EQ(box->vtbl[9].pos.x, 0);
    const tagMinMax3& b = box->minmax;
    EXPECT_DOUBLE_EQ(b.minx, -0.01);
    EXPECT_DOUBLE_EQ(b.miny, -1.01);
    EXPECT_DOUBLE_EQ(b.minz, -2.01);
    EXPECT_DOUBLE_EQ(b.maxx, 2.01);
    EXPECT_DOUBLE_EQ(b.maxy, 3.01);
    EXPECT_DOUBLE_EQ(b.maxz, 4.01);
    EXPECT_EQ(box->ftbl[0].pnrm.x, 1);
    EXPECT_EQ(box->ftbl[0].pnrm.y, 0);
    EXPECT_EQ(box->ftbl[0].nrm[1].x, 127);
    for (int32_t i = 0; i < box->fcnt; ++i)
        EXPECT_EQ(box->ftbl[i].nrm[0].spare, 5);
    ExpectClosedSolid(box.get());
    EXPECT_DOUBLE_EQ(slVolumeBrep(box.get()), 48);
    EXPECT_DOUBLE_EQ(slSurfaceBrep(box.get()), 88);
    txpos g = slGravityBrep(box.get());
    EXPECT_NEAR(g.x, 1, 1e-12);
    EXPECT_NEAR(g.z, 1, 1e-12);
    txpos lo{}, hi{};
    ASSERT_EQ(slMinMaxBrep(&lo, &hi, box.get()), 0);
    EXPECT_EQ(lo.y, -1);
    EXPECT_EQ(hi.z, 4);
    EXPECT_EQ(slCountObjBrep(box.get()), 1);
}

// Every facet of a closed solid meets three others, so the greedy rule always finds one of
// four colours free: no two facets across a wel share one. Neighbours not yet coloured hold
// 0, which rules out a choice of 0 for the first facet.
TEST(BrepElementGeometry, FourColouringGivesNeighboursDifferentColours)
{
    struct Case {
        long c[4];
        uint8_t first;
    };
    for (const Case& c : {Case{{1, 2, 3, 4}, 1}, Case{{0, 7, 8, 9}, 7}, Case{{0x105, 6, 7, 8}, 5}}) {
        BrepPtr box = ReferenceBox();
        ASSERT_EQ(brSet4Color(box.get(), c.c[0], c.c[1], c.c[2], c.c[3]), 0);
        const auto colour = [&](int32_t f) { return static_cast<uint8_t>(box->ftbl[f].nrm[0].spare); };
        EXPECT_EQ(colour(0), c.first);
        for (int32_t i = 0; i < box->wcnt; ++i) {
            const tagBrepWels& w = box->wtbl[i];
            EXPECT_NE(colour(w.fl), colour(w.fr)) << "wel " << i;
        }
        for (int32_t f = 0; f < box->fcnt; ++f) {
            const long k = colour(f);
            EXPECT_TRUE(k == (c.c[0] & 0xFF) || k == c.c[1] || k == c.c[2] || k == c.c[3]) << "facet " << f;
        }
    }
    EXPECT_EQ(brSet4Color(nullptr, 1, 2, 3, 4), -1);
}

// The facet as the kernel's triangle on its stored plane: its corners are the facet's, its
// centroid lies on it and a point beside it does not; the wel as the segment of its ends.
TEST(BrepElementGeometry, FacetAndWelAsKernelObjects)
{
    BrepPtr box = ReferenceBox();
    const tagBrepFacets& f = box->ftbl[0];
    const SLg3tri tri = brGetGeomFacet(box.get(), 0);
    txpos centroid{0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const txpos& p = box->vtbl[f.vid[k]].pos;
        EXPECT_EQ(tri.x[k], p.x);
        EXPECT_EQ(tri.y[k], p.y);
        EXPECT_EQ(tri.z[k], p.z);
        centroid = {centroid.x + p.x / 3, centroid.y + p.y / 3, centroid.z + p.z / 3};
    }
    EXPECT_NEAR(tri.plane.nx / tri.plane.norm, f.pnrm.x, 1e-15);
    EXPECT_NE(slG3LocVrtxOnTri(centroid.x, centroid.y, centroid.z, &tri), 2);
    EXPECT_EQ(slG3LocVrtxOnTri(centroid.x, centroid.y + 10, centroid.z, &tri), 2);

    const tagBrepWels& w = box->wtbl[3];
    const SLg3lseg seg = brGetGeomWel(box.get(), 3);
    const txpos& a = box->vtbl[w.vs].pos;
    const txpos& b = box->vtbl[w.ve].pos;
    EXPECT_EQ(seg.x1, a.x);
    EXPECT_EQ(seg.z1, a.z);
    EXPECT_EQ(seg.x2, b.x);
    EXPECT_EQ(seg.y2, b.y);
    // the line runs from the start along the wel, however long the kernel makes its direction
    const txpos d{b.x - a.x, b.y - a.y, b.z - a.z};
    const SLg3line& l = seg.line;
    EXPECT_NEAR(l.dy * d.z - l.dz * d.y, 0, 1e-12);
    EXPECT_NEAR(l.dz * d.x - l.dx * d.z, 0, 1e-12);
    EXPECT_NEAR(l.dx * d.y - l.dy * d.x, 0, 1e-12);
    EXPECT_GT(l.dx * d.x + l.dy * d.y + l.dz * d.z, 0);
}

TEST(BrepBox, SizeNotPositiveLeavesTheSolidUntouched)
{
    BrepPtr s = NewBrep();
    for (double dz : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(slBuildBrepBox(s.get(), 2, 4, dz, 5, {1, 1, 1}), -201);
    EXPECT_EQ(s->ftbl, nullptr);
    EXPECT_EQ(s->fcnt, 0);
}

TEST(BrepBox, RebuildingFreesWhatTheSolidHeld)
{
    BrepPtr box = ReferenceBox();
    ASSERT_EQ(slBuildBrepBox(box.get(), 1, 1, 1, 2, {0, 0, 0}), 0);
    EXPECT_DOUBLE_EQ(slVolumeBrep(box.get()), 1);
}

TEST(BrepTransforms, MoveAndMatrixKeepMeasures)
{
    BrepPtr box = ReferenceBox();
    ASSERT_EQ(slTransBrep(box.get(), {10, 0, 0}), 0);
    EXPECT_DOUBLE_EQ(box->minmax.minx, 9.99);
    tagSLm4x4s quarter{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; // x -> y
    ASSERT_EQ(slMultMatrixBrep(box.get(), quarter), 0);
    EXPECT_NEAR(box->ftbl[0].pnrm.y, 1, 1e-15);
    EXPECT_EQ(box->ftbl[0].nrm[0].y, 127);
    EXPECT_EQ(box->ftbl[0].nrm[0].spare, 5);
    EXPECT_NEAR(slVolumeBrep(box.get()), 48, 1e-12);
    EXPECT_EQ(brIsValidPlaneFacetNrm(box.get(), 0), 1);
}

// Rotations about an axis through the origin turn positively seen from the axis' tip, with
// the facet planes, the shading normals and the box.
TEST(BrepTransforms, RotationsTurnVerticesNormalsAndBox)
{
    struct Case {
        double i, j, k, degrees;
        txpos vertex0; // the box's vertex 0 starts at (2, 1, 1)
        txpos normal0; // facet 0's plane normal starts at (1, 0, 0)
    };
    const Case cases[] = {
        {0, 0, 1, 90, {-1, 2, 1}, {0, 1, 0}},
        {1, 0, 0, 180, {2, -1, -1}, {1, 0, 0}},
        {0, 1, 0, 90, {1, 1, -2}, {0, 0, -1}},
        {0, 0, 1, 0, {2, 1, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        BrepPtr box = ReferenceBox();
        ASSERT_EQ(slRotateBrep(box.get(), c.i, c.j, c.k, c.degrees), 0);
        const txpos& v = box->vtbl[0].pos;
        EXPECT_NEAR(v.x, c.vertex0.x, 1e-12);
        EXPECT_NEAR(v.y, c.vertex0.y, 1e-12);
        EXPECT_NEAR(v.z, c.vertex0.z, 1e-12);
        EXPECT_NEAR(box->ftbl[0].pnrm.x, c.normal0.x, 1e-12);
        EXPECT_NEAR(box->ftbl[0].pnrm.y, c.normal0.y, 1e-12);
        EXPECT_NEAR(box->ftbl[0].pnrm.z, c.normal0.z, 1e-12);
        EXPECT_EQ(box->ftbl[0].nrm[0].x, static_cast<int8_t>(127 * c.normal0.x));
        EXPECT_NEAR(slVolumeBrep(box.get()), 48, 1e-9);
        EXPECT_LE(box->minmax.minx, std::fmin(v.x, box->vtbl[1].pos.x));
    }
    EXPECT_EQ(slRotateBrep(nullptr, 0, 0, 1, 90), -1);
}

TEST(BrepMeshBuilders, DividedBoxAndStlBuildClosedSolids)
{
    BrepPtr s = NewBrep();
    ASSERT_EQ(slBuildBrepDividedBox(s.get(), 10, 20, 30, 2, 3, 4, 1, {0, 0, 0}), 0);
    ExpectClosedSolid(s.get());
    EXPECT_NEAR(slVolumeBrep(s.get()), 6000, 6000 * 1e-12);
    EXPECT_NEAR(slSurfaceBrep(s.get()), 2200, 2200 * 1e-12);
    EXPECT_EQ(slBuildBrepStl(s.get(), nullptr, 0, {}), -5);
}

// A sweep definition's outline extruded into a closed solid at the position; a file that
// breaks the grammar builds nothing.
TEST(BrepMeshBuilders, SweepFileBuildsTheExtrudedOutline)
{
    const TempFolder folder{"brep-sweep-"};
    ASSERT_FALSE(folder.folder().empty());
    writeBytes(folder.file(L"box.swp"), "xyplane 0 30\nfrom 0 0\nline 0 80\n100 80\n100 0\n");
    writeBytes(folder.file(L"broken.swp"), "xyplane 0 30\nfrom 0 0\nzxplane\n");
    BrepPtr s = NewBrep();
    ASSERT_EQ(slBuildBrepSweep(s.get(), folder.file(L"box.swp").c_str(), 3, {5, 0, 0}), 0);
    ExpectClosedSolid(s.get());
    EXPECT_NEAR(slVolumeBrep(s.get()), 100 * 80 * 30, 1e-6);
    EXPECT_NEAR(s->minmax.minx, 5, 0.02);
    BrepPtr broken = NewBrep();
    EXPECT_NE(slBuildBrepSweep(broken.get(), folder.file(L"broken.swp").c_str(), 3, {}), 0);
    EXPECT_NE(slBuildBrepSweep(broken.get(), folder.file(L"missing.swp").c_str(), 3, {}), 0);
}

} // namespace
