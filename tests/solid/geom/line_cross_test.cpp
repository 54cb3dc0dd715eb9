#include "sl_box.h"
#include "sl_brep.h"
#include "sl_linecross.h"
#include "sl_primitives.h"
#include "solid/geom/geom_test_util.h"

#include <vector>

namespace {

// A closed box solid, freed after the test.
class LineCrossTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(solid_, nullptr);
        ASSERT_EQ(slBox(solid_, 4, 2, 2), 0);
        ASSERT_EQ(slSetMinMaxFacet(solid_), 0); // the stored boxes the probe filters by
        centre_ = {(solid_->boxMin.x + solid_->boxMax.x) / 2, (solid_->boxMin.y + solid_->boxMax.y) / 2,
                   (solid_->boxMin.z + solid_->boxMax.z) / 2};
    }
    void TearDown() override
    {
        slDestroyLineCross(lc_);
        slDestroyFacet(solid_);
    }
    std::vector<SLcrossing*> crossings() const
    {
        std::vector<SLcrossing*> v;
        for (SLcrossing* c = lc_->first; c; c = c->next)
            v.push_back(c);
        return v;
    }
    SLfacet* solid_ = slCreateFacet();
    SLlinecross* lc_ = slCreateLineCross();
    txpos centre_{};
};

TEST_F(LineCrossTest, LineThroughCentreCrossesTwoFacesInOrder)
{
    ASSERT_EQ(slBuildLineCrossFacet(lc_, centre_, {3, 0, 0}, solid_), 0);
    const auto c = crossings();
    ASSERT_GE(c.size(), 2u); // a face split into triangles may list a point once per piece
    EXPECT_LT(c.front()->key, 0);
    EXPECT_GT(c.back()->key, 0);
    EXPECT_NEAR(c.back()->key - c.front()->key, 4, 1e-9);
    EXPECT_NEAR(c.front()->point.x, centre_.x - 2, 1e-9);
    EXPECT_NEAR(std::abs(c.front()->normal.x), 1, 1e-12);
    for (size_t i = 1; i < c.size(); ++i)
        EXPECT_LE(c[i - 1]->key, c[i]->key);

    // The accumulators hold the probe's end points afterwards.
    tagMinMax3 probe{};
    slSetMarginMinMaxD(0);
    slGet3DMinMaxD(&probe);
    EXPECT_LT(probe.minx, solid_->boxMin.x);
    EXPECT_GT(probe.maxx, solid_->boxMax.x);
}

TEST_F(LineCrossTest, MissingLineLeavesListEmpty)
{
    const txpos outside{centre_.x, centre_.y + 10, centre_.z};
    EXPECT_EQ(slBuildLineCrossFacet(lc_, outside, {1, 0, 0}, solid_), 0);
    EXPECT_EQ(lc_->first, nullptr);
    EXPECT_EQ(slBuildLineCrossFacet(lc_, outside, {0, 0, 0}, solid_), -1);
    EXPECT_EQ(slBuildLineCrossFacet(nullptr, outside, {1, 0, 0}, solid_), -1);
    EXPECT_EQ(slDestroyLineCross(nullptr), nullptr);
}

// A B-rep box of 4 x 2 x 2 about the origin: each line, kept off the diagonals that split
// its faces into triangles, enters and leaves through one face each, at the distances and
// with the outward normals worked out by hand.
TEST(LineCrossBrep, ALineEntersAndLeavesTheBoxThroughOneFaceEach)
{
    tagBreps* box = slCreateBrep();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(slBuildBrepBox(box, 4, 2, 2, 0, {0, 0, 0}), 0);
    struct Case {
        txpos origin, direction;
        txpos first, last;   // the points, nearest along the direction first
        txpos firstNormal;   // the normal at the first point; the last's is its opposite
        double firstKey, lastKey;
        bool passesBeside;
    } cases[] = {
        {{0, 0.3, 0.2}, {3, 0, 0}, {-2, 0.3, 0.2}, {2, 0.3, 0.2}, {-1, 0, 0}, -2, 2, false},
        {{1, 0.2, 0.1}, {0, 0, -5}, {1, 0.2, 1}, {1, 0.2, -1}, {0, 0, 1}, -0.9, 1.1, false},
        {{-3, 0.4, -0.7}, {0, 1, 0}, {}, {}, {}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SLlinecross* lc = slCreateLineCross();
        ASSERT_EQ(slBuildLineCrossBrep(lc, c.origin, c.direction, box), 0);
        std::vector<const SLcrossing*> got;
        for (const SLcrossing* x = lc->first; x; x = x->next)
            got.push_back(x);
        if (c.passesBeside) {
            EXPECT_TRUE(got.empty());
            slDestroyLineCross(lc);
            continue;
        }
        ASSERT_EQ(got.size(), 2u) << c.origin.x;
        const txpos* want[] = {&c.first, &c.last};
        const double keys[] = {c.firstKey, c.lastKey};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(got[i]->point.x, want[i]->x, 1e-9);
            EXPECT_NEAR(got[i]->point.y, want[i]->y, 1e-9);
            EXPECT_NEAR(got[i]->point.z, want[i]->z, 1e-9);
            EXPECT_NEAR(got[i]->key, keys[i], 1e-9);
            const double sign = i == 0 ? 1 : -1;
            EXPECT_NEAR(got[i]->normal.x, sign * c.firstNormal.x, 1e-12);
            EXPECT_NEAR(got[i]->normal.y, sign * c.firstNormal.y, 1e-12);
            EXPECT_NEAR(got[i]->normal.z, sign * c.firstNormal.z, 1e-12);
        }
        slDestroyLineCross(lc);
    }
    EXPECT_EQ(slBuildLineCrossBrep(nullptr, {0, 0, 0}, {1, 0, 0}, box), -1);
    SLlinecross* lc = slCreateLineCross();
    EXPECT_EQ(slBuildLineCrossBrep(lc, {0, 0, 0}, {1, 0, 0}, nullptr), -1);
    slDestroyLineCross(lc);
    slDestroyBrep(box);
}

} // namespace
