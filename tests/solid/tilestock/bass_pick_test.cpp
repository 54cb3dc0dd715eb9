// The pick query on hand-made boards: a segment of no height at the picked Z, and a slanted
// outline whose normal comes from the plane through two boards' segments.
#include <gtest/gtest.h>

#include <cmath>

#include "sl_bass_pick.h"
#include "solid/tilestock/bass_test_util.h"

namespace {

class BassPickQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GT(stock_->pTiles->nTileCntX, 2);
        ASSERT_GT(stock_->pTiles->nTileCntY, 2);
        for (int set = 0; set < 2; ++set)
            for (int32_t tile : {1, 2, 1 + stock_->pTiles->nTileCntX})
                BassBoard(stock_.get(), set, tile)->clear();
    }
    BassBarVector& Board(int set, int32_t tile) { return *BassBoard(stock_.get(), set, tile); }
    int Pick(int32_t z, txpos* point, txpos* normal)
    {
        stock_->pTiles->nPickX = 0, stock_->pTiles->nPickY = 0, stock_->pTiles->nPickZ = z;
        return slBassPickGetCoord(stock_.get(), point, normal);
    }
    BassPtr stock_ = MakeFormedBass({0, 0, 0}, {10, 10, 10});
};

TEST_F(BassPickQuery, SegmentOfNoHeightTakesItsBarsPosition)
{
    BassBar start = Bar(300, 100, kBarXBoard | kBarUpperSolid | kBarSign);
    BassBar end = Bar(500, 100, kBarXBoard | kBarLowerSolid | kBarSign);
    end.U[0] = 0, end.U[1] = 0, end.U[2] = 127;
    Fill(Board(0, 1), {start, end});
    Fill(Board(1, 1), SolidColumn(0, 200, false));
    txpos point{}, normal{};
    ASSERT_EQ(Pick(100, &point, &normal), 0);
    const double d = stock_->dTileSize;
    EXPECT_NEAR(point.x, stock_->BassOriginInWorld.x + 500 * d / 1024, 1e-9);
    EXPECT_NEAR(point.z, stock_->BassOriginInWorld.z + 100 * stock_->pTiles->dZStep, 1e-9);
}

TEST_F(BassPickQuery, SlantedOutlineGivesThePlaneNormal)
{
    // A slope rising along x: on the tile's X board the outline runs from position 0 at Z
    // 0 to 1024 at Z 1024 units (measured from the board's start); the Y board of the next
    // column is full up to Z 1024.
    const double d = stock_->dTileSize, dz = stock_->pTiles->dZStep;
    const uint32_t top = static_cast<uint32_t>(std::lround(d / dz));
    Fill(Board(0, 1), {Bar(0, 0, kBarXBoard | kBarUpperSolid | kBarSign),
                       Bar(1023, top, kBarXBoard | kBarLowerSolid | kBarSign)});
    Fill(Board(1, 2), SolidColumn(0, top, false));
    Fill(Board(0, 1 + stock_->pTiles->nTileCntX),
         {Bar(0, 0, kBarXBoard | kBarUpperSolid | kBarSign), Bar(1023, top, kBarXBoard | kBarLowerSolid | kBarSign)});
    txpos point{}, normal{};
    ASSERT_EQ(Pick(static_cast<int32_t>(top / 2), &point, &normal), 0);
    EXPECT_NEAR(point.x - stock_->BassOriginInWorld.x, d / 2, d / 100);
    EXPECT_NEAR(normal.x, -std::sqrt(0.5), 0.01);
    EXPECT_NEAR(normal.y, 0, 1e-9);
    EXPECT_NEAR(normal.z, std::sqrt(0.5), 0.01);
}

} // namespace
