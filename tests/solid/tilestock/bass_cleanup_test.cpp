// Clean-up of raw raster pairs on hand-made tiles: duplicates and zero-length flats are
// dropped, a simple section becomes one checked chain, and a board that cannot be made
// into chains is emptied and counted.
#include <gtest/gtest.h>

#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_build.h"
#include "tilestock/bass_cleanup.h"
#include "tilestock/board_bars.h"

namespace {

struct RawEnd {
    int z, position;
    uint8_t flags;
};

class CleanupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
        ASSERT_EQ(BassBeginBuildStep(stock.get(), kBassBuildMesh), 0);
    }
    void TearDown() override { BassNodeLists::Release(stock->pTiles); }

    // Reports raw pairs for tile (column 2, row 3) as the rasteriser would.
    void Report(const std::vector<RawEnd>& ends)
    {
        std::vector<int> z, p, c, r;
        std::vector<tagNrm8x2s> e;
        for (const RawEnd& end : ends) {
            z.push_back(end.z);
            p.push_back(end.position);
            c.push_back(2);
            r.push_back(3);
            tagNrm8x2s entry{};
            entry.flags = end.flags;
            entry.n1[2] = 127;
            e.push_back(entry);
        }
        BassCollectRasterPairs(stock.get(), static_cast<int>(ends.size()), z.data(), p.data(), e.data(), c.data(),
                               r.data());
    }
    int32_t Tile() const { return BassTileNumber(*stock->pTiles, 2, 3); }

    BassPtr stock;
};

TEST_F(CleanupTest, PairsAreCollectedPerTileAndChained)
{
    Report({{10, 1024, kBarXBoard | kBarSign}, {20, 1024, kBarXBoard | kBarSign | kBarClassMask}});
    EXPECT_EQ(stock->pTiles->nTouchedHead, Tile());
    EXPECT_EQ(stock->pTiles->pTouchedNext[Tile()], -1);
    ASSERT_NE(stock->pTiles->pNodeLists->heads[Tile()], nullptr);
    // Ends outside the grid are dropped; heights are clamped into the Z range.
    int z[2] = {-5, 0x300000}, p[2] = {0, 0}, c[2] = {1000, 0}, r[2] = {0, 0};
    tagNrm8x2s e[2] = {};
    BassCollectRasterPairs(stock.get(), 2, z, p, e, c, r);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(z[1], static_cast<int>(kBassZMax));
    EXPECT_EQ(stock->pTiles->pNodeLists->heads[1], nullptr);
}

TEST_F(CleanupTest, DuplicateAndZeroLengthPiecesLeaveNothing)
{
    // A pair of identical words, and a flat piece inside the tile whose two lengths sum to 1024.
    Report({{50, 300, kBarXBoard | kBarSign}, {50, 300, kBarXBoard | kBarSign},
            {60, 400, kBarXBoard | 0x10 | kBarJoin}, {60, 624, kBarXBoard | 0x10 | kBarJoin | kBarSign}});
    EXPECT_EQ(BassCleanupTile(stock.get(), Tile()), 0);
    EXPECT_TRUE(BassBoard(stock.get(), 0, Tile())->empty());
}

TEST_F(CleanupTest, FullWidthSlabBecomesOneChain)
{
    // Bottom and top faces of a slab crossing the whole tile on its X board.
    Report({{100, 1024, kBarXBoard | 0x20}, {0, 0, kBarXBoard | kBarRemoved},
            {900, 1024, kBarXBoard | 0x10}, {0, 0, kBarXBoard | kBarRemoved}});
    EXPECT_EQ(BassCleanupTile(stock.get(), Tile()), 0);
    const BassBarVector& board = *BassBoard(stock.get(), 0, Tile());
    EXPECT_EQ(BassCheckBoardBars(board), 0);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(slGetTileBassSize(stock.get(), Tile()), 1024.0 * 800);
}

TEST_F(CleanupTest, FinishStepReleasesNodesAndEmptiesTheChain)
{
    Report({{100, 1024, kBarXBoard | 0x20}, {0, 0, kBarXBoard | kBarRemoved},
            {900, 1024, kBarXBoard | 0x10}, {0, 0, kBarXBoard | kBarRemoved}});
    EXPECT_EQ(BassFinishBuildStep(stock.get()), 0);
    EXPECT_EQ(stock->pTiles->pNodeLists, nullptr);
    EXPECT_EQ(stock->pTiles->nTouchedHead, -1);
    EXPECT_EQ(stock->pTiles->pTouchedNext[Tile()], 0);
}

} // namespace
