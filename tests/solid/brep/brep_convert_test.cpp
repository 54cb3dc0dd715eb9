// Conversions between B-reps and meshes, with the defects the welding must refuse.
#include <cmath>

#include <gtest/gtest.h>

#include "sl_box.h"

#include "solid/brep/brep_fixture.h"

namespace {

TEST(FacetToBrep, ClosedCubeWelds)
{
    MeshPtr cube = CubeMesh();
    BrepPtr s = NewBrep();
    ASSERT_EQ(slCnvFacetToBrep(s.get(), cube.get()), 0);
    EXPECT_EQ(s->fcnt, 12);
    EXPECT_EQ(s->vcnt, 8);
    EXPECT_EQ(s->wcnt, 18);
    EXPECT_EQ(s->fcap, 1012);
    EXPECT_EQ(s->vcap, 1008);
    EXPECT_EQ(s->wcap, 1018);
    EXPECT_EQ(brCHECKtopology(s.get()), nullptr);
    EXPECT_DOUBLE_EQ(slVolumeBrep(s.get()), 1);
    EXPECT_EQ(s->ftbl[0].nrm[0].spare, 3);
}

TEST(FacetToBrep, DefectsAreRefused)
{
    struct Case {
        const char* name;
        MeshPtr mesh;
        long status;
    };
    MeshPtr fan(slCreateFacet());
    for (int i = 0; i < 6; ++i) { // six triangles running the same way along one edge
        double a = i * 1.0;
        AddTriangle(fan.get(), {0, 0, 0}, {1, 0, 0}, {0.5, std::cos(a), std::sin(a)});
    }
    MeshPtr tJunction(slCreateFacet());
    // A square split into one triangle on one side and two on the other of its diagonal,
    // closed by a back face split on the other diagonal: the long edge meets two short collinear edges.
    AddTriangle(tJunction.get(), {0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    AddTriangle(tJunction.get(), {0, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0});
    AddTriangle(tJunction.get(), {0.5, 0.5, 0}, {1, 1, 0}, {0, 1, 0});
    AddTriangle(tJunction.get(), {0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    AddTriangle(tJunction.get(), {1, 0, 0}, {0, 1, 0}, {1, 1, 0});
    MeshPtr nonFinite = CubeMesh();
    nonFinite->polygons->vertices[0].x = std::nan("");
    Case cases[] = {
        {"open cube", CubeMesh(4), -202},
        {"reversed triangle", CubeMesh(-1, 4), -2000},
        {"six on one edge", std::move(fan), -3000},
        {"T-junction", std::move(tJunction), -202},
        {"non-finite corner", std::move(nonFinite), -202},
        {"empty mesh", MeshPtr(slCreateFacet()), -1},
    };
    for (Case& c : cases) {
        BrepPtr s = NewBrep();
        EXPECT_EQ(slCnvFacetToBrep(s.get(), c.mesh.get()), c.status) << c.name;
    }
    EXPECT_EQ(slCnvFacetToBrep(nullptr, cases[0].mesh.get()), -1);
}

// A cube whose top face meets the y = 1 side at a T-junction (its edge split at the
// midpoint) and one bottom triangle whose corner normals point against it: turning that
// triangle round breaks the linking, so the given order is taken and the crack closed. The
// side's triangle on the split edge is shaded smooth, a normal of its own at each corner:
// its two pieces keep them, the junction takes the far corner's.
TEST(FacetToBrep, CrackIsClosedAfterAMisleadingNormal)
{
    struct Shading {
        txpos at, normal;
    };
    const Shading smooth[] = {{{1, 1, 0}, {0.6, 0.8, 0}}, {{0, 1, 1}, {-0.6, 0.8, 0}}, {{1, 1, 1}, {0, 0.8, 0.6}},
                              {{0.5, 1, 1}, {0.6, 0.8, 0}}};
    const auto same = [](txpos a, txpos b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    const auto onSplitEdge = [&](const txpos* v) {
        int corners = 0;
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c)
                corners += same(v[k], smooth[c].at);
        return corners == 3;
    };
    MeshPtr cube = CubeMesh(2); // without the top triangle (4, 5, 6)
    tagfacetlist* top = cube->polygons;
    while (top != nullptr && !(top->vertices[0].z == 1 && top->vertices[1].z == 1 && top->vertices[2].z == 1))
        top = top->next;
    ASSERT_NE(top, nullptr); // (4, 6, 7): (0,0,1), (1,1,1), (0,1,1)
    top->vertices[1] = {0.5, 1, 1}; // now (4, m, 7); the rest of the face is (4, 5, 6), (4, 6, m)
    AddTriangle(cube.get(), {0, 0, 1}, {1, 0, 1}, {1, 1, 1});
    AddTriangle(cube.get(), {0, 0, 1}, {1, 1, 1}, {0.5, 1, 1});
    MeshPtr misleading(slCreateFacet());
    for (const tagfacetlist* p = cube->polygons; p != nullptr; p = p->next) {
        txpos n[3];
        for (int k = 0; k < 3; ++k) {
            n[k] = slNrm8ToFPos3(p->records[k]);
            if (p->vertices[0].z == 0 && p->vertices[1].z == 0 && p->vertices[2].z == 0 && p->vertices[1].x == 1 &&
                p->vertices[1].y == 1)
                n[k] = {-n[k].x, -n[k].y, -n[k].z};
            for (int c = 0; c < 3 && onSplitEdge(p->vertices); ++c)
                if (same(p->vertices[k], smooth[c].at))
                    n[k] = smooth[c].normal;
        }
        slAddFacet(misleading.get(), p->vertices, n, 3, 3, 1);
    }
    BrepPtr s = NewBrep();
    ASSERT_EQ(slCnvFacetToBrep(s.get(), misleading.get()), 0);
    EXPECT_EQ(brCHECKtopology(s.get()), nullptr);
    EXPECT_EQ(s->fcnt, 14);
    EXPECT_NEAR(slVolumeBrep(s.get()), 1, 1e-12);
    int pieces = 0;
    for (int32_t i = 0; i < s->fcnt; ++i) {
        const tagBrepFacets& f = s->ftbl[i];
        bool side = true, junction = false;
        for (int k = 0; k < 3; ++k) {
            side = side && s->vtbl[f.vid[k]].pos.y == 1;
            junction = junction || same(s->vtbl[f.vid[k]].pos, smooth[3].at);
        }
        if (!side || !junction || s->ftbl[i].pnrm.y < 0.5)
            continue;
        ++pieces;
        for (int k = 0; k < 3; ++k) {
            const txpos at = s->vtbl[f.vid[k]].pos, shaded = slNrm8ToFPos3(f.nrm[k]);
            for (const Shading& c : smooth)
                if (same(at, c.at)) {
                    EXPECT_NEAR(shaded.x, c.normal.x, 0.01) << at.x << " " << at.z;
                    EXPECT_NEAR(shaded.y, c.normal.y, 0.01) << at.x << " " << at.z;
                    EXPECT_NEAR(shaded.z, c.normal.z, 0.01) << at.x << " " << at.z;
                }
        }
    }
    EXPECT_EQ(pieces, 2) << "the side's triangle on the split edge, split at the junction";
    // The T-junction alone is refused: cracks are closed only after a failed linking.
    BrepPtr alone = NewBrep();
    EXPECT_EQ(slCnvFacetToBrep(alone.get(), cube.get()), -202);
}

// One corner of one cube triangle moved off its vertex: within the weld distance it joins
// the vertex, beyond it the cube stays open.
TEST(FacetToBrep, WeldingDistance)
{
    for (double gap : {0.00005, 0.0002}) {
        MeshPtr mesh = CubeMesh();
        mesh->polygons->vertices[0].x += gap;
        BrepPtr s = NewBrep();
        EXPECT_EQ(slCnvFacetToBrep(s.get(), mesh.get()), gap < 0.0001 ? 0 : -202) << gap;
    }
}

TEST(BrepToFacet, RoundTripKeepsVolumeAndColours)
{
    BrepPtr box = ReferenceBox();
    MeshPtr mesh(slCreateFacet());
    ASSERT_EQ(slCnvBrepToFacet(mesh.get(), box.get()), 0);
    EXPECT_EQ(slCountFacet(mesh.get()), 16);
    EXPECT_EQ(mesh->polygons->records[0].spare, 5);
    BrepPtr back = NewBrep();
    ASSERT_EQ(slCnvFacetToBrep(back.get(), mesh.get()), 0);
    EXPECT_EQ(back->vcnt, 10);
    EXPECT_NEAR(slVolumeBrep(back.get()), 48, 48 * 1e-12);
    tagfacets* set = slCnvBrepToFacets(box.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(slGetFacetsCount(set), 16);
    BrepPtr fromSet = NewBrep();
    EXPECT_EQ(slCnvFacetsToBrep(fromSet.get(), set), 0);
    EXPECT_EQ(fromSet->fcnt, 16);
    slDestroyFacets(set);
}

} // namespace
