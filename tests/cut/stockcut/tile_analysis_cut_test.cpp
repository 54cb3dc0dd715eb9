// Analyses of a tile stock cut by the milling step: scrap removal of the strip that a slot
// through a plate cuts free; the feature search finding the moves that cut picked points
// when the moves are run again in feature mode.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pick.h"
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

tagToolList FlatEndMill(double dia)
{
    tagToolList tool = MillingTool(kToolFlat, dia, 50, 20);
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

    ASSERT_EQ(slEraseScrapPartBass(plate->bass, long((5 - origin.x) / d), long((40 - origin.y) / d)), 0);
    const double removed = before - slVolumeBass(plate->bass);
    EXPECT_NEAR(removed, 20 * 80 * 10, 16000 * 0.01);
    // The other side is left: erasing from it now removes the rest.
    ASSERT_EQ(slEraseScrapPartBass(plate->bass, long((80 - origin.x) / d), long((40 - origin.y) / d)), 0);
    EXPECT_NEAR(slVolumeBass(plate->bass), 0.0, 1e-9);
}

struct ColouredMove {
    txpos from, to;
    long colour;
};

// Picks the top of the material at (x, y) the way a pick in the view does: the tile and the
// height of its X board's top bar end, recorded as the stock's next pick with its number.
void PickTopAt(SLbass* bass, double x, double y, long number)
{
    BassTiles& t = *bass->pTiles;
    const txpos origin = slGetBassOriginInWorld(bass);
    t.nPickX = static_cast<int32_t>((x - origin.x) / bass->dTileSize);
    t.nPickY = static_cast<int32_t>((y - origin.y) / bass->dTileSize);
    const BassBarVector& board = t.pStore->sets[0][static_cast<size_t>(t.nPickY * t.nTileCntX + t.nPickX + 1)];
    ASSERT_FALSE(board.empty());
    t.nPickZ = static_cast<int32_t>(board[board.size() - 1].Z());
    txpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(bass, &point, &normal), 0);
    slSetFeaturePickNumberBass(bass, number);
}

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

} // namespace
