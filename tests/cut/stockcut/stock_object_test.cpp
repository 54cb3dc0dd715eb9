// The stock object's lifecycle, setting position, removed-volume count and rotation matrix.
#include <gtest/gtest.h>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_bass_pool.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "txl_toolshape.h"

namespace {

class StockObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(2); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
};

TEST_F(StockObject, ResetAndProfileDropFreeMembersButKeepTheObject)
{
    TXLstock* stock = MakeBoxStock(8, 8, 8);
    stock->profile = slCreateRvl();
    EXPECT_EQ(txlDestroyStockRvl(stock), 0);
    EXPECT_EQ(stock->profile, nullptr);
    EXPECT_NE(stock->bass, nullptr);
    EXPECT_EQ(txlResetStock(stock), 0);
    EXPECT_EQ(stock->bass, nullptr);
    EXPECT_EQ(txlDestroyStockRvl(nullptr), kTxlStockErrArgument);
    EXPECT_EQ(txlResetStock(nullptr), 0);
    EXPECT_EQ(txlDestroyStock(stock), nullptr);
    EXPECT_EQ(txlDestroyStock(nullptr), nullptr);
}

TEST_F(StockObject, SettingPositionPlacesTheTileStock)
{
    TXLstock* stock = MakeBoxStock(8, 8, 8);
    ASSERT_EQ(txlSetStockSettingPos(stock, txpos{5, 6, 7}), 0);
    const txpos placed = slGetBodyOriginInWorld(stock->bass);
    EXPECT_EQ(placed.x, 5);
    EXPECT_EQ(placed.z, 7);
    txpos read{};
    ASSERT_EQ(txlGetStockSettingPos(stock, &read), 0);
    EXPECT_EQ(read.y, 6);
    EXPECT_EQ(txlSetStockSettingPos(nullptr, read), kTxlStockErrArgument);
    txlDestroyStock(stock);
}

TEST_F(StockObject, CutVolumeCountsWhatTheMovesRemoved)
{
    TXLstock* stock = MakeBoxStock(40, 30, 20, 2);
    tagToolList tool = MillingTool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(txlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const double before = slVolumeBass(stock->bass);
    txlInitStockCutVolume(stock);
    tagSLm4x4s m;
    slM4x4pReset(&m);
    long direction = 0;
    ASSERT_EQ(txlLinMillStock(stock, &tool, kTxlCutRemove, txpos{5, 15, 16}, txpos{35, 15, 16}, &m, &m, &direction, 3,
                              0.01, nullptr, nullptr),
              0);
    double counted = -1;
    ASSERT_EQ(txlGetStockCutVolume(stock, &counted), 0);
    EXPECT_NEAR(counted, before - slVolumeBass(stock->bass), 0.01 * counted);
    EXPECT_GT(counted, 0);

    TXLstock* empty = txlCreateStock();
    double untouched = -1;
    EXPECT_EQ(txlGetStockCutVolume(empty, &untouched), 0);
    EXPECT_EQ(untouched, -1);
    txlDestroyStock(empty);
    txlDestroyStock(stock);
}

TEST(StockRotation, AnglesTurnPointsAboutTheAxesInOrder)
{
    const tagSLm4x4s identity = txlCreateRotateMcStock(txpos{0, 0, 5e-11});
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity.m[i], i % 5 == 0 ? 1.0 : 0.0);
    const struct {
        txpos angles, point, expected;
    } cases[] = {
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{90, 0, 90}, {0, 1, 0}, {0, 0, 1}}, // X first, then Z leaves the Z axis alone
    };
    for (const auto& c : cases) {
        const tagSLm4x4s m = txlCreateRotateMcStock(c.angles);
        const txpos p = slMultiM4x4(c.point, &m);
        EXPECT_NEAR(p.x, c.expected.x, 1e-12);
        EXPECT_NEAR(p.y, c.expected.y, 1e-12);
        EXPECT_NEAR(p.z, c.expected.z, 1e-12);
    }
}

} // namespace
