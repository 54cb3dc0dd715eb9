// Analyses of a tile stock cut by the milling step: scrap removal of the strip that a slot
// through a plate cuts free; the feature search finding the moves that cut picked points
// when the moves are run again in feature mode; a bar's revolved profile brought up to date
// after milling a shoulder around it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cut/fixtures/feature_pick.h"
#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "solid/tilestock/profile_text.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pick.h"
#include "sl_aabb.h"
#include "sl_bass_build.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "sl_rvl_primitives.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_matrix.h"
#include "tilestock/bass_record.h"
#include "txl_toolshape.h"

namespace {

struct StockDeleter {
    void operator()(TXLstock* s) const { txlDestroyStock(s); }
};
using StockPtr = std::unique_ptr<TXLstock, StockDeleter>;

tagToolList FlatEndMill(double dia, double length = 50, double edge = 20)
{
    tagToolList tool = MillingTool(kToolFlat, dia, length, edge);
    EXPECT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    return tool;
}

long Feed(TXLstock* stock, tagToolList& tool, txpos from, txpos to, long flags = kTxlCutRemove,
          long* cutResult = nullptr)
{
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    long direction = 0;
    return txlLinMillStock(stock, &tool, flags, from, to, &identity, &identity, &direction, 3, 0.01, cutResult,
                           nullptr);
}

class TileAnalysisCut : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
};

TEST_F(TileAnalysisCut, ScrapRemovalTakesTheStripASlotCutFree)
{
    StockPtr plate(MakeBoxStock(100, 80, 10));
    ASSERT_TRUE(plate);
    tagToolList tool = FlatEndMill(10);
    ASSERT_EQ(Feed(plate.get(), tool, {25, -10, -1}, {25, 90, -1}), 0);
    slBassSubtractGetResult(plate->bass);
    slBassThreadPoolWait();
    const double before = slVolumeBass(plate->bass);
    EXPECT_NEAR(before, 100 * 80 * 10 - 10 * 80 * 10, 8000 * 0.05);  // the slot at this fineness
    EXPECT_TRUE(slIsValidBassScrap(plate->bass));

    const double d = slGetBassTileSize(plate->bass);
    const txpos origin = slGetBassOriginInWorld(plate->bass);
    txpos low{}, high{};
    ASSERT_EQ(slGetBassTileSizeInBody(plate->bass, low, high), 0);
    const long nx = std::lround((high.x - low.x) / d);
    EXPECT_EQ(slEraseScrapPartBass(plate->bass, nx, 0), -1);
    EXPECT_EQ(slVolumeBass(plate->bass), before);

    // The refit takes the slot's changes, so what is marked changed next is the removal's.
    slRefitAABBTreeModelBass(plate->bass);
    auto changed = [&](double x, double y) {
        const long tile = long((y - origin.y) / d) * nx + long((x - origin.x) / d) + 1;
        return slGetBitmem(plate->bass->pTiles->pChangedTiles, tile) != 0;
    };
    ASSERT_FALSE(changed(5, 40));
    ASSERT_EQ(slEraseScrapPartBass(plate->bass, long((5 - origin.x) / d), long((40 - origin.y) / d)), 0);
    const double removed = before - slVolumeBass(plate->bass);
    EXPECT_NEAR(removed, 20 * 80 * 10, 16000 * 0.01);
    EXPECT_TRUE(changed(5, 40));
    EXPECT_TRUE(changed(15, 75));
    EXPECT_FALSE(changed(60, 40));
    // The other side is left: erasing from it now removes the rest.
    ASSERT_EQ(slEraseScrapPartBass(plate->bass, long((80 - origin.x) / d), long((40 - origin.y) / d)), 0);
    EXPECT_NEAR(slVolumeBass(plate->bass), 0.0, 1e-9);
}

struct ColouredMove {
    txpos from, to;
    long colour;
};

TEST_F(TileAnalysisCut, FeatureSearchFindsTheMovesThatCutThePickedPoints)
{
    StockPtr stock(MakeBoxStock(100, 60, 40));
    ASSERT_TRUE(stock);
    tagToolList tool = FlatEndMill(10);
    const ColouredMove moves[] = {
        {{20, 30, 45}, {20, 30, 35}, 5}, {{20, 30, 35}, {40, 30, 35}, 5}, // pocket A, floor Z35
        {{70, 30, 45}, {70, 30, 30}, 6}, {{70, 30, 30}, {85, 30, 30}, 6}, // pocket B, floor Z30
        {{85, 30, 30}, {85, 30, 45}, 6},
    };
    for (const ColouredMove& m : moves) {
        tagSLm4x4s identity;
        slM4x4pReset(&identity);
        long direction = 0;
        ASSERT_EQ(txlLinMillStock(stock.get(), &tool, kTxlCutRemove, m.from, m.to, &identity, &identity, &direction,
                                  m.colour, 0.01, nullptr, nullptr), 0);
    }
    slBassThreadPoolWait();
    const double before = slVolumeBass(stock->bass);
    PickTopAt(stock->bass, 31.2, 30.4, 1);
    PickTopAt(stock->bass, 80.3, 30.4, 2);
    slSetFeatureTargetBass(stock->bass, kBassFeatureTargetPicks);

    struct Found {
        size_t move;
        long number;
        double distance;
    };
    std::vector<Found> found;
    for (size_t k = 0; k < std::size(moves); ++k) {
        tagSLm4x4s identity;
        slM4x4pReset(&identity);
        long direction = 0;
        ASSERT_EQ(txlLinMillStock(stock.get(), &tool, kTxlCutFeature, moves[k].from, moves[k].to, &identity,
                                  &identity, &direction, moves[k].colour, 0.01, nullptr, nullptr), 0);
        long number = 0;
        txpos point{}, second{};
        double distance = 0;
        while (slGetDataFeaturePickBass(stock->bass, &number, &point, &second, &distance))
            found.push_back({k, number, distance});
    }
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].move, 1u);
    EXPECT_EQ(found[0].number, 1);
    EXPECT_NEAR(found[0].distance, 0.0, 0.05);
    EXPECT_EQ(found[1].move, 3u);
    EXPECT_EQ(found[1].number, 2);
    EXPECT_NEAR(found[1].distance, 0.0, 0.05);
    EXPECT_EQ(slVolumeBass(stock->bass), before);
    slBassFeatureFree(stock->bass);
}

// A Ø50 × 100 bar as a tile stock beside the profile it was turned from.
StockPtr BarStock(const tagRvls* profile)
{
    StockPtr bar(txlCreateStock());
    bar->bass = slCreateBass();
    tagBassItems items{0, -1, 2};
    slSetBassAllItems(bar->bass, &items);
    EXPECT_EQ(slBuildBassRvlCore(bar->bass, profile, 4, txpos{0, 0, 0}), 0);
    slBassSubtractInit(bar->bass);
    slBuildAABBTreeModelBass(bar->bass);
    return bar;
}

// 72 moves of the tool's centre around the bar's axis at radius `centre`, height z.
void MillAround(TXLstock* bar, tagToolList& tool, double centre, double z, long colour)
{
    constexpr double kDegree = 3.14159265358979323846 / 180;
    for (int k = 0; k < 72; ++k) {
        const double a0 = 5 * k * kDegree, a1 = 5 * (k + 1) * kDegree;
        tagSLm4x4s identity;
        slM4x4pReset(&identity);
        long direction = 0;
        ASSERT_EQ(txlLinMillStock(bar, &tool, kTxlCutRemove, {centre * std::cos(a0), centre * std::sin(a0), z},
                                  {centre * std::cos(a1), centre * std::sin(a1), z}, &identity, &identity,
                                  &direction, colour, 0.01, nullptr, nullptr), 0);
    }
}

TEST_F(TileAnalysisCut, MilledShoulderUpdatesTheRevolvedProfile)
{
    RvlPtr profile(slCreateRvl());
    ASSERT_EQ(slCylinderRvl(profile.get(), 50, 100), 0);
    StockPtr bar = BarStock(profile.get());
    tagToolList tool = FlatEndMill(10, 80, 50);  // cutting the whole 40 above the shoulder
    constexpr long kShoulderColour = 7;
    MillAround(bar.get(), tool, 25, 60, kShoulderColour);
    slBassThreadPoolWait();
    const double cell = slGetBassTileSize(bar->bass) / 2;
    const double before = slVolumeRvl(profile.get());
    // The stock carries the milling into its profile once asked, and only then.
    bar->profile = profile.release();
    const std::string unmilled = ProfileText(bar->profile);
    EXPECT_EQ(txlApplyMillCutStockRvl(bar.get()), 0);
    EXPECT_EQ(ProfileText(bar->profile), unmilled);
    txlRequestApplyMillCutStockRvl(bar.get());
    ASSERT_EQ(txlApplyMillCutStockRvl(bar.get()), 0) << ProfileText(bar->profile);
    EXPECT_EQ(bar->profileRequest, 0);
    profile.reset(bar->profile);
    bar->profile = nullptr;
    const double lost = before - slVolumeRvl(profile.get());
    const double pi = 3.14159265358979323846;
    EXPECT_NEAR(lost, pi * (25 * 25 - 20 * 20) * 40, 2 * pi * 25 * 40 * cell + pi * 25 * 25 * cell)
        << ProfileText(profile.get());
    bool shoulder = false;
    for (const tagRvlForms* e = profile->forms; e; e = e->next)
        shoulder |= e->color == kShoulderColour && std::fabs(e->start.x - 20) < 2 * cell &&
                    std::fabs(e->end.x - 20) < 2 * cell;
    EXPECT_TRUE(shoulder) << ProfileText(profile.get());

    // A profile whose start lies away from any covered cell is left as it was.
    RvlPtr away(slCreateRvl());
    ASSERT_EQ(slCylinderRvl(away.get(), 50, 100), 0);
    for (tagRvlForms* e = away->forms; e; e = e->next)
        e->start.z += 300, e->end.z += 300;
    const std::string kept = ProfileText(away.get());
    EXPECT_EQ(slApplyMillCutRvl(away.get(), bar->bass, cell), -1);
    EXPECT_EQ(ProfileText(away.get()), kept);
    EXPECT_EQ(slApplyMillCutRvl(nullptr, bar->bass, cell), -1);
    RvlPtr empty(slCreateRvl());
    EXPECT_EQ(slApplyMillCutRvl(empty.get(), bar->bass, cell), -1);
}

// Two shoulders milled in two colours, r 22 from z 60 and r 20 from z 80: the profile takes
// each stretch in the colour of the faces that made it.
TEST_F(TileAnalysisCut, ShouldersOfTwoColoursGiveOneStretchPerColour)
{
    RvlPtr profile(slCreateRvl());
    ASSERT_EQ(slCylinderRvl(profile.get(), 50, 100), 0);
    StockPtr bar = BarStock(profile.get());
    tagToolList tool = FlatEndMill(10, 80, 50);
    constexpr long kLower = 8, kUpper = 7;
    MillAround(bar.get(), tool, 27, 60, kLower);
    MillAround(bar.get(), tool, 25, 80, kUpper);
    slBassThreadPoolWait();
    const double cell = slGetBassTileSize(bar->bass) / 2;
    ASSERT_EQ(slApplyMillCutRvl(profile.get(), bar->bass, cell), 0) << ProfileText(profile.get());
    // The longest element at each radius carries its shoulder's colour.
    auto colourAt = [&](double r) {
        long colour = -1;
        double longest = 0;
        for (const tagRvlForms* e = profile->forms; e; e = e->next)
            if (std::fabs(e->start.x - r) < 2 * cell && std::fabs(e->end.x - r) < 2 * cell &&
                std::fabs(e->end.z - e->start.z) > longest) {
                longest = std::fabs(e->end.z - e->start.z);
                colour = e->color;
            }
        EXPECT_GT(longest, 15) << r << "\n" << ProfileText(profile.get());
        return colour;
    };
    EXPECT_EQ(colourAt(22), kLower) << ProfileText(profile.get());
    EXPECT_EQ(colourAt(20), kUpper) << ProfileText(profile.get());
}

} // namespace
