// Revolved profiles to B-reps: counts, exact prism measures, rings and the placement.
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "solid/brep/brep_fixture.h"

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
    EXPECT_NEAR(slVolumeBrep(cone.get()), n / 2 * r * r * std::sin(2 * M_PI / n) * 30 / 3, 1e-9);
}

TEST(RvlToBrep, CylinderMatchesThePrismFormulas)
{
    BrepPtr cyl = NewBrep();
    ASSERT_EQ(slBuildBrepCylinder(cyl.get(), 20, 20, 30, 1, 36, {0, 0, 0}), 0);
    ExpectOutwardClosed(cyl.get());
    long wrong = 0;
    EXPECT_EQ(brIsRightVrtxFacet(cyl.get(), &wrong), 1) << wrong;
    const double n = 36, r = 10, h = 30;
    const double volume = n / 2 * r * r * std::sin(2 * M_PI / n) * h;
    const double area = n * r * r * std::sin(2 * M_PI / n) + 2 * n * r * std::sin(M_PI / n) * h;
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
    EXPECT_EQ(slBuildBrepSphere(nullptr, 10, 8, 12, 1, {}), -1);
    EXPECT_NE(slBuildBrepRvl(s.get(), L"/nonexistent/profile.txt", 12, 1, {}), 0);
}

} // namespace
