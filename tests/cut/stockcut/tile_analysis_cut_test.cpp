// Analyses of a tile stock cut by the milling step: scrap removal of the strip that a slot
// through a plate cuts free.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_matrix.h"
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

} // namespace
