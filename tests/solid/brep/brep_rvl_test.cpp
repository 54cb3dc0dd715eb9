// Revolved profiles to B-reps: counts, exact prism measures, rings and the placement; and
// partial, divided and helical revolutions into triangle sets.
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sl_facets.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "solid/brep/brep_fixture.h"
#include "tx_math.h"

namespace {

struct RvlDeleter {
    void operator()(tagRvls* r) const { slDestroyRvl(r); }
};
using RvlPtr = std::unique_ptr<tagRvls, RvlDeleter>;

// A closed polygon of lines through (x, z) corners, counter-clockwise with x to the right.
RvlPtr Polygon(const std::vector<std::pair<double, double>>& xz)
{
    RvlPtr rvl(slCreateRvl());
    for (size_t i = 0; i < xz.size(); ++i) {
        const auto& a = xz[i];
        const auto& b = xz[(i + 1) % xz.size()];
        slPutRvlForm(&rvl->forms, kRvlLine, {a.first, 0, a.second}, {b.first, 0, b.second}, {}, 2, 0, tagRvlAux{}, 1);
    }
    return rvl;
}

void ExpectOutwardClosed(const tagBreps* s)
{
    EXPECT_EQ(brCHECKtopology(s), nullptr);
    long facet = 0;
    EXPECT_EQ(brIsRightWelFacet(s, &facet), 1);
    EXPECT_EQ(s->vcnt - s->wcnt + s->fcnt, 2);
}

TEST(RvlToBrep, ConeCountsAndPoles)
{
    BrepPtr cone = NewBrep();
    ASSERT_EQ(slBuildBrepCone(cone.get(), 20, 30, 24, 4, {0, 0, 0}), 0);
    EXPECT_EQ(cone->fcnt, 48);
    EXPECT_EQ(cone->wcnt, 72);
    EXPECT_EQ(cone->vcnt, 26);
    EXPECT_EQ(cone->vtbl[1].pos.z, 30);
    ExpectOutwardClosed(cone.get());
    EXPECT_EQ(cone->ftbl[0].nrm[0].spare, 4);
    const double n = 24, r = 10;
    EXPECT_NEAR(slVolumeBrep(cone.get()), n / 2 * r * r * std::sin(2 * kPi / n) * 30 / 3, 1e-9);
}

TEST(RvlToBrep, CylinderMatchesThePrismFormulas)
{
    BrepPtr cyl = NewBrep();
    ASSERT_EQ(slBuildBrepCylinder(cyl.get(), 20, 20, 30, 1, 36, {0, 0, 0}), 0);
    ExpectOutwardClosed(cyl.get());
    long wrong = 0;
    EXPECT_EQ(brIsRightVrtxFacet(cyl.get(), &wrong), 1) << wrong;
    const double n = 36, r = 10, h = 30;
    const double volume = n / 2 * r * r * std::sin(2 * kPi / n) * h;
    const double area = n * r * r * std::sin(2 * kPi / n) + 2 * n * r * std::sin(kPi / n) * h;
    EXPECT_NEAR(slVolumeBrep(cyl.get()), volume, volume * 1e-9);
    EXPECT_NEAR(slSurfaceBrep(cyl.get()), area, area * 1e-9);
}

TEST(RvlToBrep, RingRevolvesDirectlyAndIsRefusedByThePrimitivePath)
{
    RvlPtr ring = Polygon({{5, 0}, {8, 0}, {8, 3}, {5, 3}});
    BrepPtr s = NewBrep();
    EXPECT_EQ(slCnvRvlPrimToBrep(s.get(), ring.get(), 3, {0, 0, 0}, nullptr), -204);
    ASSERT_EQ(slCnvRvlToBrep(s.get(), ring.get(), 3, {0, 0, 0}, nullptr), 0);
    EXPECT_EQ(s->fcnt, 24);
    EXPECT_EQ(s->wcnt, 36);
    EXPECT_EQ(s->vcnt, 12);
    EXPECT_EQ(brCHECKtopology(s.get()), nullptr);
    EXPECT_EQ(s->vcnt - s->wcnt + s->fcnt, 0); // a torus
}

TEST(RvlToBrep, RectangleIsCutIntoPiecesAndPlaced)
{
    RvlPtr rect = Polygon({{0, 0}, {4, 0}, {4, 10}, {0, 10}});
    BrepPtr s = NewBrep();
    ASSERT_EQ(slCnvRvlToBrep(s.get(), rect.get(), 3, {10, 0, 0}, nullptr), 0);
    EXPECT_EQ(s->vcnt, 26 * 3 + 2); // 10 + 7 + 10 + 1 pieces: 26 rings
    EXPECT_EQ(s->vtbl[0].pos.x, 10);
    EXPECT_EQ(brCHECKtopology(s.get()), nullptr);
    RvlPtr none(slCreateRvl());
    EXPECT_EQ(slCnvRvlPrimToBrep(s.get(), none.get(), 3, {0, 0, 0}, nullptr), -303);
}

TEST(RvlToBrep, SphereAndProfileFile)
{
    BrepPtr s = NewBrep();
    for (long arcs : {1L, 2L, 8L}) {
        ASSERT_EQ(slBuildBrepSphere(s.get(), 10, arcs, 12, 1, {0, 0, 0}), 0) << arcs;
        EXPECT_EQ(brCHECKtopology(s.get()), nullptr) << arcs;
    }
    // Eight arc divisions per full turn give the half circle four chords; revolved in 12
    // steps they are a stack of 12-sided frusta, each (n/2) sin(2pi/n) h/3 (r0^2 + r0 r1 + r1^2).
    const double n = 12, r = 5;
    double volume = 0;
    for (int i = 0; i < 4; ++i) {
        const double a0 = -kPi / 2 + i * kPi / 4, a1 = a0 + kPi / 4;
        const double r0 = r * std::cos(a0), r1 = r * std::cos(a1), h = r * (std::sin(a1) - std::sin(a0));
        volume += n / 2 * std::sin(2 * kPi / n) * h / 3 * (r0 * r0 + r0 * r1 + r1 * r1);
    }
    EXPECT_NEAR(slVolumeBrep(s.get()), volume, volume * 1e-9);
    EXPECT_EQ(slBuildBrepSphere(nullptr, 10, 8, 12, 1, {}), -1);
    EXPECT_NE(slBuildBrepRvl(s.get(), L"/nonexistent/profile.txt", 12, 1, {}), 0);
}

struct FacetsDeleter {
    void operator()(tagfacets* f) const { slDestroyFacets(f); }
};
using FacetsPtr = std::unique_ptr<tagfacets, FacetsDeleter>;

// The faceted volume of an area A at distance r from the axis swept over n sectors of
// delta degrees: n prisms whose section is the chord triangle, 0.5 sin(delta) (r2^2 - r1^2)
// per unit height for a rectangle from r1 to r2.
double SectorVolume(double r1, double r2, double h, long n, double delta)
{
    return n * 0.5 * std::sin(delta * kPi / 180) * (r2 * r2 - r1 * r1) * h;
}

txpos Normal(const tagfacets* set, long t)
{
    txpos n0{}, n1{}, n2{};
    slGetFposNormalFacets(&n0, &n1, &n2, set, t);
    return n0;
}

// The revolved set as a B-rep: closed, outward, its volume.
double ClosedVolume(const tagfacets* set)
{
    BrepPtr s = NewBrep();
    EXPECT_EQ(slCnvFacetsToBrep(s.get(), set), 0);
    EXPECT_EQ(brCHECKtopology(s.get()), nullptr);
    long facet = 0;
    EXPECT_EQ(brIsRightWelFacet(s.get(), &facet), 1);
    EXPECT_EQ(s->vcnt - s->wcnt + s->fcnt, 2);
    return slVolumeBrep(s.get());
}

// A rectangle away from the axis (r 10 to 20, z 0 to 5): the caps come first, one triangle
// of each cap per triangle of the rectangle, their normals along the turning direction.
TEST(RvlToDivFacets, PartialRevolutionsAreClosedWithTheirCapsFacingAway)
{
    RvlPtr ring = Polygon({{10, 0}, {20, 0}, {20, 5}, {10, 5}});
    const struct {
        double a, b;
        long outward;
        txpos startCap, endCap;
    } cases[] = {
        {0, 90, 1, {0, -1, 0}, {-1, 0, 0}},
        {0, 90, 0, {0, 1, 0}, {1, 0, 0}},   // every normal reversed, the winding kept
        {0, -90, 1, {0, 1, 0}, {-1, 0, 0}}, // clockwise
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " to " << c.b << " outward " << c.outward);
        FacetsPtr set(slCreateFacets(0));
        ASSERT_EQ(slCnvRvlToDivFacets(set.get(), ring.get(), c.a, c.b, 18, c.outward, 0, {0, 0, 0}), 0);
        ASSERT_EQ(slGetFacetsCount(set.get()), 2 + 2 + 18 * 4 * 2);
        for (const auto& [t, expected] : {std::pair{0L, c.startCap}, std::pair{1L, c.endCap}}) {
            const txpos n = Normal(set.get(), t);
            EXPECT_NEAR(n.x, expected.x, 1e-12) << t;
            EXPECT_NEAR(n.y, expected.y, 1e-12) << t;
            EXPECT_NEAR(n.z, expected.z, 1e-12) << t;
        }
        const double v = SectorVolume(10, 20, 5, 18, 5);
        EXPECT_NEAR(ClosedVolume(set.get()), v, v * 1e-9);
    }
}

// Along a helix every instance and both caps take the whole advance, so the surface closes
// for any pitch, one with a sideways part too; without sectors only the caps remain.
TEST(RvlToDivFacets, HelicalRevolutionsCloseAndAdvanceByTheTurnedFraction)
{
    RvlPtr ring = Polygon({{10, 0}, {20, 0}, {20, 5}, {10, 5}});
    FacetsPtr set(slCreateFacets(0));
    ASSERT_EQ(slCnvRvlToDivFacets(set.get(), ring.get(), 90, 180, 18, 1, 1, {0, 0, 4}), 0);
    txpos v0{}, v1{}, v2{};
    slGetFposVertexFacets(&v0, &v1, &v2, set.get(), 0);
    EXPECT_NEAR(std::fmin(v0.z, std::fmin(v1.z, v2.z)), 1.0, 1e-12) << "start cap a quarter turn on";
    slGetFposVertexFacets(&v0, &v1, &v2, set.get(), 1);
    EXPECT_NEAR(std::fmin(v0.z, std::fmin(v1.z, v2.z)), 2.0, 1e-12) << "end cap half a turn on";
    ClosedVolume(set.get());
    ASSERT_EQ(slCnvRvlToDivFacets(set.get(), ring.get(), 0, 90, 18, 1, 1, {0, 3, 4}), 0);
    ClosedVolume(set.get());
    ASSERT_EQ(slCnvRvlToDivFacets(set.get(), ring.get(), 0, 90, 0, 1, 0, {0, 0, 0}), 0);
    EXPECT_EQ(slGetFacetsCount(set.get()), 4);
}

// A turned part whose profile meets the axis: its end elements close in single triangles.
TEST(RvlToDivFacets, ProfileOnTheAxisClosesWithoutDegenerateBands)
{
    RvlPtr part = Polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    FacetsPtr set(slCreateFacets(0));
    ASSERT_EQ(slCnvRvlToDivFacets(set.get(), part.get(), 0, 180, 18, 1, 0, {0, 0, 0}), 0);
    EXPECT_EQ(slGetFacetsCount(set.get()), 2 + 2 + 18 * (1 + 2 + 1)) << "the element on the axis adds none";
    const double v = SectorVolume(0, 10, 5, 18, 10);
    EXPECT_NEAR(ClosedVolume(set.get()), v, v * 1e-9);
}

// The full turn in the solid's steps: a turned part's end elements close on the axis in one
// triangle per step, its element along the axis makes none; a new conversion replaces the
// set's content, and a solid without steps leaves the set empty.
TEST(RvlToFacets, FullTurnsCloseOnTheAxis)
{
    RvlPtr part = Polygon({{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    FacetsPtr set(slCreateFacets(0));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(slCnvRvlToFacets(set.get(), part.get(), 2.0), 0);
        EXPECT_EQ(slGetFacetsCount(set.get()), 72 * (1 + 2 + 1)) << round;
    }
    const double v = SectorVolume(0, 10, 5, 72, 5);
    EXPECT_NEAR(ClosedVolume(set.get()), v, v * 1e-9);
    EXPECT_NEAR(set->boxMax.z, 7.0, 1e-12) << "shifted by 2";
    part->stepCount = 0;
    EXPECT_EQ(slCnvRvlToFacets(set.get(), part.get(), 0), 0);
    EXPECT_EQ(slGetFacetsCount(set.get()), 0);
    RvlPtr none(slCreateRvl());
    EXPECT_EQ(slCnvRvlToFacets(set.get(), none.get(), 0), -1);
}

// The mesh form holds the same closed surface; it refuses a profile without elements with -1.
TEST(RvlToDivFacets, MeshFormHoldsTheSameSurface)
{
    RvlPtr ring = Polygon({{10, 0}, {20, 0}, {20, 5}, {10, 5}});
    std::unique_ptr<SLfacet, decltype(&slDestroyFacet)> mesh(slCreateFacet(), slDestroyFacet);
    ASSERT_EQ(slCnvRvlToDivFacet(mesh.get(), ring.get(), 0, 90, 18, 1, 0, {0, 0, 0}), 0);
    BrepPtr s = NewBrep();
    ASSERT_EQ(slCnvFacetToBrep(s.get(), mesh.get()), 0);
    EXPECT_EQ(brCHECKtopology(s.get()), nullptr);
    const double v = SectorVolume(10, 20, 5, 18, 5);
    EXPECT_NEAR(slVolumeBrep(s.get()), v, v * 1e-9);
    RvlPtr none(slCreateRvl());
    EXPECT_EQ(slCnvRvlToDivFacet(mesh.get(), none.get(), 0, 90, 18, 1, 0, {0, 0, 0}), -1);
}

TEST(RvlToDivFacets, ProfilesTooSmallAreRefused)
{
    FacetsPtr set(slCreateFacets(0));
    RvlPtr none(slCreateRvl());
    EXPECT_EQ(slCnvRvlToDivFacets(set.get(), none.get(), 0, 90, 18, 1, 0, {0, 0, 0}), -6);
    RvlPtr two(slCreateRvl());
    slPutRvlForm(&two->forms, kRvlLine, {10, 0, 0}, {20, 0, 0}, {}, 2, 0, tagRvlAux{}, 1);
    slPutRvlForm(&two->forms, kRvlLine, {20, 0, 0}, {10, 0, 0}, {}, 2, 0, tagRvlAux{}, 1);
    EXPECT_EQ(slCnvRvlToDivFacets(set.get(), two.get(), 0, 90, 18, 1, 0, {0, 0, 0}), -1);
    RvlPtr ring = Polygon({{10, 0}, {20, 0}, {20, 5}, {10, 5}});
    EXPECT_EQ(slCnvRvlToDivFacets(nullptr, ring.get(), 0, 90, 18, 1, 0, {0, 0, 0}), -1);
}

} // namespace
