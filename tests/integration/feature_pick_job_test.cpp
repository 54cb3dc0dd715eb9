// The feature pick on the example job: two points picked in a view of the cut stock (the
// pocket floor and the faced top), the feature mode switched on and the program run again:
// each point is found by the first move that cut it, with its block, and the stock is left
// as the first run cut it.
#include "engine/view/view_fixture.h"

#include <cmath>

#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "work/tile_feature_pick.h"
#include "work/tile_stock.h"

namespace {

struct PickedFeature {
    txpos at;                   // where the user picks
    txpos moveStart, moveEnd;   // the first move of the program that cuts it
    const wchar_t* block;
};

class FeaturePickJob : public ViewJobTest {
protected:
    void SetUp() override
    {
        ViewJobTest::SetUp();
        if (IsSkipped())
            return;
        view_ = openView();
        ASSERT_EQ(view_, 0);
        ASSERT_EQ(guiSetPlaneTxView(view_, 0), 0);
        ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
        ASSERT_EQ(guiDrawTxView(view_), 0);
    }
    void TearDown() override
    {
        wrkClearFeaturePicks();
        ViewJobTest::TearDown();
    }
    // Picks the stock at the world point as the view shows it; the feature's number. The
    // pick pass draws: the view's context is current, as in the window the user clicks.
    long pickFeature(const txpos& world)
    {
        const std::array<int, 2> at = shownAt(view_, world);
        EXPECT_TRUE(surface_->MakeCurrent());
        EXPECT_EQ(guiPickTxView(view_, 0x10000, at[0], at[1]), 1) << world.x << " " << world.y;
        surface_->Done();
        long work = -1;
        EXPECT_EQ(guiGetPickTxView(view_, &work, nullptr, nullptr), 0);
        return wrkTileAddFeaturePick(static_cast<int32_t>(work));
    }
    long view_ = -1;
};

void expectNear(const txpos& a, const txpos& b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(FeaturePickJob, ARunInFeatureModeFindsTheMovesThatCutThePickedPoints)
{
    const PickedFeature features[] = {
        {{52, 40, 24}, {40, 40, 24}, {60, 40, 24}, L"G01 X60. F600."}, // pocket floor: the first clearing move
        {{20, 10, 29}, {110, 8, 29}, {-10, 8, 29}, L"G01 X-10."},      // faced top: the second facing pass
    };
    for (size_t k = 0; k < std::size(features); ++k)
        ASSERT_EQ(pickFeature(features[k].at), static_cast<long>(k + 1));
    const double cut = jobStockVolume();

    wrkSetFeaturePickMode(true);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    wrkSetFeaturePickMode(false);
    EXPECT_EQ(jobStockVolume(), cut) << "a search cuts nothing";
    EXPECT_TRUE(wrkAllFeaturesReached());

    const std::vector<WrkPickEntry>& list = wrkPickList();
    ASSERT_EQ(list.size(), std::size(features));
    const double tile = slGetBassTileSize(wrkTileBassOf(0));
    for (size_t k = 0; k < list.size(); ++k) {
        const WrkPickEntry& e = list[k];
        const PickedFeature& f = features[k];
        ASSERT_TRUE(e.isHit && e.hit) << k;
        EXPECT_EQ(e.hit->blockText, f.block) << k;
        expectNear(e.hit->moveStart, f.moveStart, 1e-6, "move start");
        expectNear(e.hit->moveEnd, f.moveEnd, 1e-6, "move end");
        expectNear(e.position, f.at, 2 * tile, "picked point");
        EXPECT_EQ(e.hit->toolNumber, 1);
        EXPECT_DOUBLE_EQ(e.hit->diameter, 10);
        EXPECT_NEAR(e.hit->distance, 0, 0.05) << "the point lies at the tool's tip";
    }
}

// Without the feature mode a run cuts again and finds nothing; a pick off the stock adds no
// feature.
TEST_F(FeaturePickJob, PicksWaitForTheFeatureModeAndMissesAreNoFeatures)
{
    ASSERT_EQ(pickFeature({52, 40, 24}), 1);
    ASSERT_EQ(jobRun(jobExampleFiles().nc), 0);
    ASSERT_EQ(wrkPickList().size(), 1u);
    EXPECT_FALSE(wrkPickList()[0].isHit);
    EXPECT_FALSE(wrkAllFeaturesReached());
    EXPECT_EQ(wrkTileAddFeaturePick(5), -1) << "a work without a stock";
    EXPECT_EQ(wrkPickList().size(), 1u);
}

} // namespace
