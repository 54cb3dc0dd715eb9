// Scrap removal on hand-built boards: the flood follows the borders the bars reach, stops
// at empty tiles, marks what it empties as changed, and refuses a pick outside the grid;
// the validity test counts full-width layers on both boards.
#include <gtest/gtest.h>

#include "sl_bass_analysis.h"
#include "solid/tilestock/bass_test_util.h"

namespace {

// A 5 × 3 grid; every listed column of every row gets a full-width chain on both boards.
BassPtr ColumnsStock(const std::vector<int>& columns)
{
    BassPtr stock = MakeUnitGridBass(txpos{4, 2, 4});
    const BassTiles& t = *stock->pTiles;
    for (int row = 0; row < t.nTileCntY; ++row)
        for (int column : columns) {
            const int tile = BassTileNumber(t, column, row);
            Fill(*BassBoard(stock.get(), 0, tile), SolidColumn(10, 1000, true));
            Fill(*BassBoard(stock.get(), 1, tile), SolidColumn(10, 1000, false));
        }
    return stock;
}

bool Empty(SLbass* stock, int column, int row)
{
    const int tile = BassTileNumber(*stock->pTiles, column, row);
    return BassBoard(stock, 0, tile)->empty() && BassBoard(stock, 1, tile)->empty();
}

TEST(BassScrap, RemovesTheConnectedPartOnlyAndMarksItChanged)
{
    BassPtr stock = ColumnsStock({0, 1, 3, 4});
    ASSERT_EQ(stock->pTiles->nTileCntX, 5);
    stock->pTiles->DirtyWindow[0] = -1;
    ASSERT_EQ(slEraseScrapPartBass(stock.get(), 1, 1), 0);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(Empty(stock.get(), 0, row));
        EXPECT_TRUE(Empty(stock.get(), 1, row));
        EXPECT_FALSE(Empty(stock.get(), 3, row));
        EXPECT_FALSE(Empty(stock.get(), 4, row));
        for (int column = 0; column < 5; ++column) {
            const int tile = BassTileNumber(*stock->pTiles, column, row);
            EXPECT_EQ(slGetBitmem(stock->pTiles->pChangedTiles, tile) != 0, column < 2) << column << "," << row;
        }
    }
    const int32_t* w = stock->pTiles->DirtyWindow;
    EXPECT_EQ((std::vector<int32_t>{w[0], w[1], w[2], w[3]}), (std::vector<int32_t>{0, 0, 1, 2}));
}

// The part count tells loose pieces from a stock that is one body: full columns split by
// empty ones, and a null or empty stock holding no part at all.
TEST(BassScrap, CountsTheSeparateParts)
{
    const struct {
        std::vector<int> columns;
        long parts;
    } cases[] = {{{}, 0}, {{0, 1, 2, 3, 4}, 1}, {{0, 1, 3, 4}, 2}, {{0, 2, 4}, 3}, {{4}, 1}};
    for (const auto& c : cases) {
        BassPtr stock = ColumnsStock(c.columns);
        EXPECT_EQ(slCountBassParts(stock.get()), c.parts) << c.columns.size() << " columns";
    }
    EXPECT_EQ(slCountBassParts(nullptr), 0);
}

TEST(BassScrap, SpreadsOnlyWhereTheBarsReach)
{
    BassPtr stock = ColumnsStock({0, 1, 2, 3, 4});
    const BassTiles& t = *stock->pTiles;
    // The middle tile of row 1 reaches only towards -x on its X board and nowhere on its Y board.
    const int middle = BassTileNumber(t, 2, 1);
    Fill(*BassBoard(stock.get(), 0, middle),
         {Bar(300, 10, kBarXBoard | kBarUpperSolid | kBarSign), Bar(300, 1000, kBarXBoard | kBarLowerSolid | kBarSign)});
    BassBoard(stock.get(), 1, middle)->clear();
    // Cut the middle tile off from the rows above and below and from its +x side.
    for (int row : {0, 2})
        for (int set = 0; set < 2; ++set)
            BassBoard(stock.get(), set, BassTileNumber(t, 2, row))->clear();
    ASSERT_EQ(slEraseScrapPartBass(stock.get(), 2, 1), 0);
    EXPECT_TRUE(Empty(stock.get(), 2, 1));
    EXPECT_TRUE(Empty(stock.get(), 0, 0));  // reached through (1, 1)
    EXPECT_FALSE(Empty(stock.get(), 3, 1));
    EXPECT_FALSE(Empty(stock.get(), 4, 2));
}

TEST(BassScrap, RefusesAPickOutsideTheGrid)
{
    BassPtr stock = ColumnsStock({0, 1, 2, 3, 4});
    const int nx = stock->pTiles->nTileCntX;
    for (const auto& pick : {std::pair<long, long>{nx, 0}, {-1, 0}, {0, 3}, {0, -1}}) {
        EXPECT_EQ(slEraseScrapPartBass(stock.get(), pick.first, pick.second), -1);
        EXPECT_FALSE(Empty(stock.get(), 0, 0));
    }
    EXPECT_EQ(slEraseScrapPartBass(nullptr, 0, 0), -1);
    EXPECT_EQ(slGetBitmem(stock->pTiles->pChangedTiles, 1), 0);
}

TEST(BassScrap, SmallestAndEmptyStocks)
{
    // A grid needs more than one tile along each side: 2 × 2 is the smallest.
    BassPtr small = MakeUnitGridBass(txpos{1 + 1e-11, 1 + 1e-11, 4});
    ASSERT_EQ(small->pTiles->nTileCount, 4);
    Fill(*BassBoard(small.get(), 0, 1), SolidColumn(10, 1000, true));
    EXPECT_TRUE(slIsValidBassScrap(small.get()));
    EXPECT_EQ(slEraseScrapPartBass(small.get(), 2, 0), -1);
    EXPECT_FALSE(Empty(small.get(), 0, 0));
    EXPECT_EQ(slEraseScrapPartBass(small.get(), 0, 0), 0);
    EXPECT_TRUE(Empty(small.get(), 0, 0));
    EXPECT_NE(slGetBitmem(small->pTiles->pChangedTiles, 1), 0);
    EXPECT_EQ(slGetBitmem(small->pTiles->pChangedTiles, 2), 0);

    // Nothing to remove: the pick succeeds and marks nothing.
    BassPtr empty = MakeUnitGridBass(txpos{4, 2, 4});
    EXPECT_TRUE(slIsValidBassScrap(empty.get()));
    EXPECT_EQ(slEraseScrapPartBass(empty.get(), 2, 1), 0);
    for (int t = 1; t <= empty->pTiles->nTileCount; ++t)
        EXPECT_EQ(slGetBitmem(empty->pTiles->pChangedTiles, t), 0) << t;
}

TEST(BassScrap, ValidityCountsFullLayersOnBothBoards)
{
    BassPtr stock = ColumnsStock({0});
    EXPECT_TRUE(slIsValidBassScrap(stock.get()));
    const double s = stock->pTiles->dZScale;
    // Two full layers, 2 apart (the tile size is 1).
    auto layers = SolidColumn(uint32_t(0.5 * s), uint32_t(1 * s), true);
    auto upper = SolidColumn(uint32_t(3 * s), uint32_t(3.5 * s), true);
    layers.insert(layers.end(), upper.begin(), upper.end());
    auto yLayers = layers;
    for (BassBar& b : yLayers)
        b.Aux &= static_cast<uint8_t>(~kBarXBoard);
    const int tile = BassTileNumber(*stock->pTiles, 0, 1);
    Fill(*BassBoard(stock.get(), 0, tile), layers);
    EXPECT_TRUE(slIsValidBassScrap(stock.get()));  // one board only
    Fill(*BassBoard(stock.get(), 1, tile), yLayers);
    EXPECT_FALSE(slIsValidBassScrap(stock.get()));
    EXPECT_FALSE(slIsValidBassScrap(nullptr));
}

} // namespace
