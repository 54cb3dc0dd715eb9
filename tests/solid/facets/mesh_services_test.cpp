// Smoothing of vertex normals, the revolved profiles of the primitives, surface solids and
// four-sided polygon sets (their records; drawing is checked in the GL view tests).
#include <cmath>
#include <vector>

#include "sl_facet_ops.h"
#include "sl_rvl_primitives.h"
#include "sl_surface_solid.h"
#include "solid/facets/facet_test_util.h"
#include "tx_math.h"

namespace {

// A closed cube of six quadrilateral faces, wound outwards, each vertex with its face normal.
MeshPtr QuadCube(double size)
{
    MeshPtr mesh(slCreateFacet());
    const double s = size;
    // The winding must agree with the normal column. For the first face, (0,s,0) x (0,0,s) =
    // (s*s,0,0), which is +X. Swapping two corners would turn a face inwards and change the corner
    // normals the smoothing test expects.
    const struct {
        txpos normal;
        txpos p[4];
    } faces[] = {
        {{1, 0, 0}, {{s, 0, 0}, {s, s, 0}, {s, s, s}, {s, 0, s}}},
        {{-1, 0, 0}, {{0, 0, 0}, {0, 0, s}, {0, s, s}, {0, s, 0}}},
        {{0, 1, 0}, {{0, s, 0}, {0, s, s}, {s, s, s}, {s, s, 0}}},
        {{0, -1, 0}, {{0, 0, 0}, {s, 0, 0}, {s, 0, s}, {0, 0, s}}},
        {{0, 0, 1}, {{0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s}}},
        {{0, 0, -1}, {{0, 0, 0}, {0, s, 0}, {s, s, 0}, {s, 0, 0}}},
    };
    // One normal is spread over the four corners, and colour 5 is there so the smoothing test can
    // see that it survives.
    for (const auto& f : faces)
        slAddFacet(mesh.get(), f.p, &f.normal, 4, 5, 0);
    return mesh;
}

TEST(SmoothFacet, SharpCubeKeepsItsFacesAndBluntCubeGetsCornerNormals)
{
    MeshPtr cube = QuadCube(10);
    // Neighbouring faces meet at 90 degrees, above the limit of 30, so no normals are mixed and
    // the corners keep their face's direction.
    ASSERT_EQ(slSmoothFacet(cube.get(), 30), 0);
    for (const tagfacetlist* p = cube->polygons; p; p = p->next) {
        const txpos face = slGetNrmFacet(p, 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(p->records[i].x, static_cast<int8_t>(face.x * 127));
            EXPECT_EQ(p->records[i].z, static_cast<int8_t>(face.z * 127));
        }
        EXPECT_EQ(p->records[0].spare, 5); // the colour stays
    }
    // The same cube can be used again because the first pass left it with its face normals. With a
    // limit of 100 the three faces at a corner are mixed: (1,1,1) / sqrt(3) * 127 = 73.3, cut to
    // 73.
    ASSERT_EQ(slSmoothFacet(cube.get(), 100), 0);
    for (const tagfacetlist* p = cube->polygons; p; p = p->next)
        for (int i = 0; i < 4; ++i) {
            const tagNrm8s& r = p->records[i];
            // Signs differ from corner to corner, so only the size is compared here and the
            // direction is left to the product below. At corner (10,0,0) the offsets are (5,-5,-5)
            // and the normal (73,-73,-73), giving 1095.
            EXPECT_EQ(std::abs(r.x), 73);
            EXPECT_EQ(std::abs(r.y), 73);
            EXPECT_EQ(std::abs(r.z), 73);
            // the corner normal points away from the cube's centre
            EXPECT_GT((p->vertices[i].x - 5) * r.x + (p->vertices[i].y - 5) * r.y + (p->vertices[i].z - 5) * r.z, 0);
        }
}

TEST(SmoothFacet, PointsCloserThanATenThousandthAreShared)
{
    // One gap on each side of the 0.0001 limit: at 0.00005 the corners count as one point, at
    // 0.0002 they do not.
    for (const double gap : {0.00005, 0.0002}) {
        MeshPtr mesh(slCreateFacet());
        const txpos up{0, 0, 1};
        // Two triangles folded 60 degrees about the edge x = 0.
        const txpos a[3] = {{0, 0, 0}, {0, 1, 0}, {-1, 0.5, 0}};
        // These corners give the normal (-0.866, 0, 0.5), 60 degrees from the (0, 0, 1) of the
        // first triangle. That is inside the limit of 80, so the distance between the points alone
        // decides whether the normals are mixed.
        const txpos b[3] = {{gap, 0, 0}, {0.5, 0.5, 0.866}, {gap, 1, 0}};
        slAddFacet(mesh.get(), a, &up, 3, 0, 0);
        slAddFacet(mesh.get(), b, &up, 3, 0, 0);
        ASSERT_EQ(slSmoothFacet(mesh.get(), 80), 0);
        const tagfacetlist* first = mesh->polygons; // b was added last and leads the list
        // Unmixed, x is -0.866 * 127, cut to -109. An equal mix of both faces would lie near
        // (-0.5, 0, 0.866), with x about -63, so a differing byte means the corner was shared.
        const bool shared = first->records[0].x != static_cast<int8_t>(slGetNrmFacet(first, 1).x * 127);
        EXPECT_EQ(shared, gap < 0.0001) << gap;
    }
}

// Eight corners in one plane with no neighbour: smoothing has nothing to mix, so the normal stays
// straight up at 127.
TEST(SmoothFacet, PolygonsOfManyCornersAreSmoothed)
{
    MeshPtr mesh(slCreateFacet());
    std::vector<txpos> ring;
    for (int k = 0; k < 8; ++k)
        ring.push_back({std::cos(k * kPi / 4), std::sin(k * kPi / 4), 0});
    const txpos up{0, 0, 1};
    ASSERT_EQ(slAddFacet(mesh.get(), ring.data(), &up, 8, 0, 0), 0);
    ASSERT_EQ(slSmoothFacet(mesh.get(), 45), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(mesh->polygons->records[i].z, 127);
    EXPECT_EQ(slSmoothFacet(nullptr, 45), -626);
}

struct RvlDeleter {
    void operator()(tagRvls* s) const { slDestroyRvl(s); }
};
using RvlPtr = std::unique_ptr<tagRvls, RvlDeleter>;

// The pointers belong to the solid and end with its profile, so the list has to be fetched again
// after another builder has run on the same solid.
std::vector<const tagRvlForms*> Elements(const tagRvls* solid)
{
    std::vector<const tagRvlForms*> out;
    for (const tagRvlForms* f = solid->forms; f; f = f->next)
        out.push_back(f);
    return out;
}

TEST(RvlPrimitives, CylinderAndTubeProfiles)
{
    RvlPtr solid(slCreateRvl());
    ASSERT_EQ(slCylinderRvl(solid.get(), 20, 30), 0);
    // The half profile in the XZ plane, with radius 20 / 2 = 10 and height 30. It starts and ends
    // on the axis at the origin, so five points make four lines, line i running from point i to
    // point i + 1.
    const double path[][2] = {{0, 0}, {10, 0}, {10, 30}, {0, 30}, {0, 0}};
    std::vector<const tagRvlForms*> e = Elements(solid.get());
    ASSERT_EQ(e.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i]->kind, kRvlLine);
        EXPECT_POS_NEAR(e[i]->start, path[i][0], 0, path[i][1], 1e-12);
        EXPECT_POS_NEAR(e[i]->end, path[i + 1][0], 0, path[i + 1][1], 1e-12);
        EXPECT_EQ(e[i]->color, 0);
    }
    RvlPtr prism(slCreateRvl());
    ASSERT_EQ(slPrismRvl(prism.get(), 20, 30, 6, 15), 0);
    // The six sides and the turn of 15 leave the profile at the full radius of 10.
    EXPECT_POS_NEAR(Elements(prism.get())[1]->end, 10, 0, 30, 1e-12);

    ASSERT_EQ(slCylinderExRvl(solid.get(), 20, 10, 30, 6, 0), 0); // replaces the cylinder's profile
    e = Elements(solid.get());
    ASSERT_EQ(e.size(), 4u);
    // A six-sided hole of diameter 10 is drawn at the distance to its flats, 5 * cos(30 degrees) =
    // 4.330. With 0 sides, below, the hole is round and keeps the radius 5.
    EXPECT_NEAR(e[0]->start.x, 5 * std::cos(kPi / 6), 1e-12);
    EXPECT_NEAR(e[0]->start.x, 4.330, 5e-4);
    ASSERT_EQ(slCylinderExRvl(solid.get(), 20, 10, 30, 0, 0), 0);
    EXPECT_NEAR(Elements(solid.get())[0]->start.x, 5, 1e-12);
}

TEST(RvlPrimitives, FilletArcAndTheColourOfOnePrimitive)
{
    RvlPtr solid(slCreateRvl());
    // A radius of 5 on a diameter of 10 uses up the whole width, so the flat top shrinks to a
    // point on the axis. It is still kept as an element, which lets the arc be found by position.
    ASSERT_EQ(slFilletRvl(solid.get(), 10, 5), 0);
    const std::vector<const tagRvlForms*> e = Elements(solid.get());
    ASSERT_GE(e.size(), 4u);
    EXPECT_POS_NEAR(e[0]->end, 5, 0, 0, 1e-12);
    // The arc's pieces run from (5, 0) to (0, 5) about (0, 0); the top is of zero length.
    const tagRvlForms* top = e[e.size() - 2];
    EXPECT_POS_NEAR(top->start, 0, 0, 5, 1e-9);
    EXPECT_POS_NEAR(top->end, 0, 0, 5, 1e-9);
    // Skips the bottom line in front and the last two elements, the empty top and the line down
    // the axis.
    for (size_t i = 1; i + 2 < e.size(); ++i) {
        EXPECT_NE(e[i]->kind, kRvlLine);
        EXPECT_NEAR(std::hypot(e[i]->end.x, e[i]->end.z), 5, 1e-9);
    }
    // A radius of 6 is more than half of the diameter 10.
    EXPECT_EQ(slFilletRvl(solid.get(), 10, 6), -101);

    // The colour serves the next accepted primitive and is then used up: the first cone that
    // succeeds gets 3, the one after it gets 0.
    slSetRvlPrimitiveColor(3);
    EXPECT_EQ(slConeRvl(solid.get(), -1, 2, 3), -101); // a refused call keeps the colour
    ASSERT_EQ(slConeRvl(solid.get(), 20, 10, 5), 0);
    EXPECT_EQ(solid->color, 3);
    for (const tagRvlForms* f : Elements(solid.get()))
        EXPECT_EQ(f->color, 3);
    ASSERT_EQ(slConeRvl(solid.get(), 20, 10, 5), 0);
    EXPECT_EQ(solid->color, 0);
}

TEST(RvlPrimitives, RefusedParameters)
{
    RvlPtr solid(slCreateRvl());
    ASSERT_EQ(slCylinderRvl(solid.get(), 20, 30), 0);
    // The calls run while the table is being initialised, in the order written, so they are all
    // done before the loop looks at a result. That is why one count after the loop can show that
    // none of them disturbed the cylinder.
    const struct {
        const char* what;
        long result;
    } cases[] = {
        {"null solid", slCylinderRvl(nullptr, 1, 1)},
        {"negative height", slCylinderRvl(solid.get(), 1, -1)},
        {"negative hole split", slCylinderExRvl(solid.get(), 20, 10, 30, -1, 0)},
        {"hole as wide as the tube", slCylinderExRvl(solid.get(), 20, 20, 30, 0, 0)},
        {"hole wider than the cone's top", slConeExRvl(solid.get(), 20, 8, 10, 5, 0, 0)},
        {"hole into the fillet's edge", slFilletExRvl(solid.get(), 20, 5, 12, 0, 0)},
        {"zero fillet radius", slFilletRvl(solid.get(), 10, 0)},
        {"negative box side", slBoxRvl(solid.get(), 1, -1, 1)},
        {"null sphere", slSphereRvl(nullptr, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, -101) << c.what;
    EXPECT_EQ(Elements(solid.get()).size(), 4u); // the cylinder is still there
    EXPECT_EQ(slBoxRvl(solid.get(), 1, 2, 3), 0);
    EXPECT_EQ(slSphereRvl(solid.get(), 3), 0);
    // The accepted box and sphere calls also leave the element count at four.
    EXPECT_EQ(Elements(solid.get()).size(), 4u);
}

struct SolidDeleter {
    void operator()(tagSolid* s) const { slDestroySolid(s); }
};
using SolidPtr = std::unique_ptr<tagSolid, SolidDeleter>;

int SurfaceCount(const tagSolid* solid)
{
    int n = 0;
    for (const tagSolidSurface* s = solid->surfaces; s; s = s->next)
        ++n;
    return n;
}

TEST(SurfaceSolid, BoxSpansItsSizesInTheirOrder)
{
    SolidPtr solid(slCreateSolid());
    // The second size runs along Z and the third along Y, so 10, 20, 30 spans (10, 30, 20). Three
    // different sizes are needed to show this.
    ASSERT_EQ(slBuildSolidBox(solid.get(), 10, 20, 30, 3, {0, 0, 0}), 0);
    ASSERT_EQ(SurfaceCount(solid.get()), 6);
    // Starting values far outside the box, so the first corner replaces both.
    txpos lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (const tagSolidSurface* s = solid->surfaces; s; s = s->next)
        for (int i = 0; i < s->count; ++i) {
            lo = {std::fmin(lo.x, s->vertices[i].x), std::fmin(lo.y, s->vertices[i].y), std::fmin(lo.z, s->vertices[i].z)};
            hi = {std::fmax(hi.x, s->vertices[i].x), std::fmax(hi.y, s->vertices[i].y), std::fmax(hi.z, s->vertices[i].z)};
        }
    EXPECT_POS_NEAR(lo, 0, 0, 0, 0);
    EXPECT_POS_NEAR(hi, 10, 30, 20, 0);
    EXPECT_POS_NEAR(solid->surfaces->normals[0], 0, 0, -1, 0); // the last face added leads
}

TEST(SurfaceSolid, FrustumsAndTheirTurn)
{
    SolidPtr solid(slCreateSolid());
    ASSERT_EQ(slBuildSolidBar(solid.get(), 10, 5, 1, {0, 0, 0}), 0);
    // 48 sides and two caps. New surfaces go to the front of the list, so the cap added last is
    // reached first and the other cap is its next.
    EXPECT_EQ(SurfaceCount(solid.get()), 50);
    EXPECT_EQ(solid->surfaces->count, 48); // bottom cap
    SolidPtr cone(slCreateSolid());
    // The first diameter belongs to the top: 20 gives a radius of 10 at z = 5.
    ASSERT_EQ(slBuildSolidCone(cone.get(), 20, 10, 5, 1, {0, 0, 0}), 0);
    EXPECT_NEAR(cone->surfaces->next->vertices[0].x, 10, 1e-12); // top cap at z = 5 has diameter 20
    EXPECT_NEAR(cone->surfaces->next->vertices[0].z, 5, 1e-12);

    SolidPtr turned(slCreateSolid());
    slBuildSolidBox(turned.get(), 10, 1, 1, 0, {0, 0, 0});
    // Building adds to what the solid already holds, and the turn of 90 applies to the earlier box
    // too: its corner (10, 0, 0) moves to (0, 10, 0).
    ASSERT_EQ(slBuildSolidPrism(turned.get(), 2, 1, 4, 90, 0, {0, 0, 0}), 0);
    double maxY = -1e9;
    const tagSolidSurface* box = turned->surfaces;
    for (int k = 0; k < 6; ++k)
        box = box->next; // past the prism's four sides and two caps
    for (const tagSolidSurface* s = box; s; s = s->next)
        for (int i = 0; i < s->count; ++i)
            maxY = std::fmax(maxY, s->vertices[i].y);
    EXPECT_NEAR(maxY, 10, 1e-9); // the box turned about Z as well

    // Two sides do not enclose an area, so the prism is refused.
    EXPECT_EQ(slBuildSolidPrism(solid.get(), 2, 1, 2, 0, 0, {0, 0, 0}), -1);
    EXPECT_EQ(slBuildSolidPyramid(solid.get(), 2, 1, 1, 0, 0, 0, {0, 0, 0}), -1);
}

TEST(SurfaceSolid, MatrixScalesPointsAndNormals)
{
    SolidPtr solid(slCreateSolid());
    slBuildSolidBox(solid.get(), 1, 1, 1, 0, {1, 1, 1});
    tagSLm4x4s m{};
    // A scale of 2 with a shift of 3 along X, held in element 12. The point (1, 1, 1) becomes (2 +
    // 3, 2, 2). Normals are scaled without the shift and are not brought back to unit length, so
    // (0, 0, -1) becomes (0, 0, -2).
    m.m[0] = m.m[5] = m.m[10] = 2, m.m[15] = 1, m.m[12] = 3;
    ASSERT_EQ(slMultiM4x4Solid(solid.get(), &m), 0);
    EXPECT_POS_NEAR(solid->surfaces->vertices[0], 5, 2, 2, 1e-12);
    EXPECT_POS_NEAR(solid->surfaces->normals[0], 0, 0, -2, 1e-12);
    EXPECT_EQ(slMultiM4x4Solid(nullptr, &m), -1);
    EXPECT_EQ(slAddSurfSolid(solid.get(), 1, nullptr, nullptr, 0), -1);
}

struct Poly4Deleter {
    void operator()(tagSLpolygon4* s) const { slDestroyPolygon4(s); }
};

TEST(Polygon4, RecordsNormalsAndColours)
{
    std::unique_ptr<tagSLpolygon4, Poly4Deleter> set(slCreatePolygon4());
    // Room for three quads makes 0 to 2 the valid indices; 3 and -1, just outside, are refused.
    ASSERT_EQ(slResetPolygon4(set.get(), 3), 0);
    tagSLpoly4form form{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, 0};
    EXPECT_EQ(slSetFormPolygon4(set.get(), 3, &form, 0, 0), -1);
    EXPECT_EQ(slSetFormPolygon4(set.get(), -1, &form, 0, 0), -1);
    // The colour is kept to 16 bits: 65537 - 65536 = 1.
    ASSERT_EQ(slSetFormPolygon4(set.get(), 2, &form, 65537, 0), 0);
    EXPECT_EQ(set->quads[2].colour, 1);
    EXPECT_FLOAT_EQ(set->quads[2].normal[2], 1);
    // The same square walked the other way round, so the normal worked out from its corners points
    // down.
    tagSLpoly4form reversed{{{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, {}, 0};
    ASSERT_EQ(slSetFormPolygon4(set.get(), 1, &reversed, 0, 0), 0);
    EXPECT_FLOAT_EQ(set->quads[1].normal[2], -1);
    // Wound like the reversed square, so its corners alone would give -1. With edges of 0.01 the
    // quad gets the fixed normal +1 instead, and it is read from the form, which the call fills
    // in.
    tagSLpoly4form tiny{{{0, 0.01f, 0}, {0.01f, 0.01f, 0}, {0.01f, 0, 0}, {0, 0, 0}}, {}, 0};
    ASSERT_EQ(slSetFormPolygon4(set.get(), 0, &tiny, 0, 0), 0);
    EXPECT_FLOAT_EQ(tiny.normal[2], 1);
    // The last argument turns the normal over: these corners gave +1 above and give -1 here.
    ASSERT_EQ(slSetFormPolygon4(set.get(), 0, &form, 0, 1), 0);
    EXPECT_FLOAT_EQ(set->quads[0].normal[2], -1);
    EXPECT_EQ(slResetPolygon4(nullptr, 3), 0);
    // Resetting to 0 is accepted and empties the set.
    EXPECT_EQ(slResetPolygon4(set.get(), 0), 0);
    EXPECT_EQ(set->count, 0);
}

} // namespace
