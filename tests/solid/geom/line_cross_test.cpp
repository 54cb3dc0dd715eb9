#include "sl_box.h"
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

} // namespace
