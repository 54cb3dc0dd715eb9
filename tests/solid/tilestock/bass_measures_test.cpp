// Measures, placement, view section and erasing on small hand-made stocks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sl_matrix.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_nodes.h"
#include "tilestock/bass_thread_pool.h"
#include "tx_math.h"

namespace {

// Sizes are counted in board units, 1024 across a tile times the height in Z steps. They become a
// volume only through the stock's own scales, so the expected figures hold for any tile size the
// grid picks.
TEST(BassMeasures, BoardAreaAndVolume)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    EXPECT_EQ(slVolumeBass(stock.get()), 0.0);
    // 1024 wide by 1000 high gives 1024000.
    Fill(*BassBoard(stock.get(), 0, 3), SolidColumn(0, 1000));
    EXPECT_EQ(slGetTileBassSize(stock.get(), 3), 1024000.0);
    // Full-width marks count as the far end; a sloped chain is a trapezoid.
    Fill(*BassBoard(stock.get(), 1, 3),
         {Bar(1025, 0, kBarUpperSolid | kBarSign), Bar(0, 100, kBarClassMask | kBarSign),
          Bar(0, 200, kBarLowerSolid | kBarSign)});
    // The mark 1025 is measured as 1024, so the slope from full width at 0 to nothing at 100 adds
    // 1024 * 100 / 2 = 51200. The stretch from 100 to 200 has no width and adds nothing.
    EXPECT_EQ(slGetTileBassSize(stock.get(), 3), 1024000.0 + 51200.0);
    // The half averages the two board sets. A tile filled from 0 to 1000 on both counts 2048000
    // units, which the factor turns into the volume of one column, not two.
    const double factor = stock->dBarUnit * stock->pTiles->dZStep * stock->dTileSize * 0.5;
    EXPECT_DOUBLE_EQ(slVolumeBass(stock.get()), (1024000.0 + 51200.0) * factor);
    EXPECT_DOUBLE_EQ(slBassSizeToVolume(stock.get(), 2.0), 2.0 * factor);
    // Tile numbers run from 1 to nTileCount. Both neighbours of that range measure as zero instead
    // of reading a board.
    EXPECT_EQ(slGetTileBassSize(stock.get(), 0), 0.0);
    EXPECT_EQ(slGetTileBassSize(stock.get(), stock->pTiles->nTileCount + 1), 0.0);
    EXPECT_EQ(slVolumeBass(nullptr), -1.0);
}

TEST(BassMeasures, CutVolumeAccounting)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    EXPECT_EQ(slInitSubtSizeBass(stock.get()), 0);
    EXPECT_EQ(stock->pTiles->bCutAccum, 1);
    // Starting from -1 shows that the call writes its result even when nothing was cut.
    double v = -1;
    EXPECT_EQ(slGetBassCutVolume(stock.get(), &v), 0);
    EXPECT_EQ(v, 0.0);
    // Reading the cut volume also ends the accounting, so a second measurement has to start with
    // slInitSubtSizeBass again.
    EXPECT_EQ(stock->pTiles->bCutAccum, 0);
    EXPECT_EQ(slSurfaceBass(stock.get()), 0.0);
    // A stock without bars has no volume to divide by. The comparison with 0.0 would fail on a
    // NaN, so the centre must come back as a plain zero.
    EXPECT_EQ(slGravityBass(stock.get()).x, 0.0);
}

TEST(BassMeasures, BoxOfTheBars)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    txpos min, max;
    // With no bars there is no box: the call fails with -502 but still zeroes the corners, while
    // the world variant reports -1. Callers have to check the code, since a zero corner is also a
    // possible position.
    EXPECT_EQ(slMinMaxBass(&min, &max, stock.get()), -502);
    EXPECT_EQ(min.x, 0.0);
    EXPECT_EQ(slMinMaxBassInWorld(&min, &max, stock.get()), -1);

    const int32_t nx = stock->pTiles->nTileCntX;
    const double d = stock->dTileSize;
    const txpos o = stock->BassOriginInBody;
    // Tile (2, 1): X board half-width from the far end, Y board from the start.
    const int32_t t = BassTileNumber(*stock->pTiles, 2, 1);
    // A mark of 512 out of 1024 is half a tile, hence d / 2 in X; 256 on the Y board below gives d
    // / 4. Height 2097151 is 0x1FFFFF, the largest Z step, and lands on the stock's top at 10.
    Fill(*BassBoard(stock.get(), 0, t),
         {Bar(512, 0, kBarXBoard | kBarUpperSolid), Bar(512, 2097151, kBarXBoard | kBarLowerSolid)});
    Fill(*BassBoard(stock.get(), 1, t), {Bar(256, 100, kBarUpperSolid | kBarSign), Bar(256, 200, kBarLowerSolid | kBarSign)});
    ASSERT_GT(nx, 3);
    ASSERT_EQ(slMinMaxBass(&min, &max, stock.get()), 0);
    EXPECT_NEAR(min.x, o.x + 2 * d, 1e-12);
    EXPECT_NEAR(max.x, o.x + 2 * d + d / 2, 1e-12);
    EXPECT_NEAR(min.y, o.y + d, 1e-12);
    EXPECT_NEAR(max.y, o.y + d + d / 4, 1e-12);
    EXPECT_NEAR(max.z, 10.0, 1e-9);
    slPositionBass(stock.get(), {5, 0, 0});
    txpos wmin, wmax;
    ASSERT_EQ(slMinMaxBassInWorld(&wmin, &wmax, stock.get()), 0);
    EXPECT_NEAR(wmin.x, min.x + 5, 1e-12);
}

TEST(BassPlacement, MoveAnchorAndOrigins)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    const txpos grid = stock->BassOriginInBody;
    slPositionBass(stock.get(), {5, 0, 0});
    // The translation adds to the position already set: 5 + 1 = 6 in X.
    slTransBass(stock.get(), {1, 2, 3});
    txpos body = slGetBodyOriginInWorld(stock.get());
    EXPECT_EQ(body.x, 6);
    EXPECT_EQ(body.y, 2);
    EXPECT_EQ(body.z, 3);
    EXPECT_DOUBLE_EQ(slGetBassOriginInWorld(stock.get()).x, grid.x + 6);

    const txpos before = slGetBassOriginInWorld(stock.get());
    const double minX = stock->MinInBody.x;
    // The anchor is given in body coordinates and becomes the new body origin. The material must
    // not move in the world, so everything stored relative to the body, the grid origin and the
    // box corner alike, drops by the anchor's 1.
    slSetAncPointBass(stock.get(), {1, 1, 1});
    EXPECT_EQ(slGetBassOriginInWorld(stock.get()).x, before.x);
    EXPECT_DOUBLE_EQ(slGetBassOriginInBody(stock.get()).x, grid.x - 1);
    EXPECT_DOUBLE_EQ(stock->MinInBody.x, minX - 1);
    EXPECT_EQ(slTransBass(nullptr, {}), -502);
    EXPECT_EQ(slGetBassOriginInWorld(nullptr).x, 0.0);
}

TEST(BassPlacement, PlacementTurnsAboutTheBodyOrigin)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    slPositionBass(stock.get(), {10, 0, 0});
    // The posture is written straight into the stock, so slSetBassMc has to run before
    // MatPlacement and its inverse are read.
    slM4x4pRotZ(&stock->MatPosture, kPi / 2);
    ASSERT_EQ(slSetBassMc(stock.get()), 0);
    txpos onOrigin = slMultiM4x4({10, 0, 0}, &stock->MatPlacement);
    EXPECT_NEAR(onOrigin.x, 10, 1e-12);
    EXPECT_NEAR(onOrigin.y, 0, 1e-12);
    txpos p = slMultiM4x4({11, 0, 0}, &stock->MatPlacement);
    txpos back = slMultiM4x4(p, &stock->MatPlacementInv);
    EXPECT_NEAR(back.x, 11, 1e-12);
    // Only the distance from the body origin is checked, so the test does not fix the sense of the
    // turn.
    EXPECT_NEAR(std::hypot(p.x - 10, p.y), 1, 1e-12);
}

TEST(BassPlacement, SectionAxisThroughThePosture)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    long axis = 0, side = 0;
    ASSERT_TRUE(slConvertAxisBassViewSec(stock.get(), kBassAxisY, 0, axis, side));
    EXPECT_EQ(axis, kBassAxisY);
    EXPECT_EQ(side, 0);
    ASSERT_TRUE(slConvertAxisBassViewSec(stock.get(), kBassAxisZ, 1, axis, side));
    EXPECT_EQ(side, 1);

    // The conversion reads the inverse posture, which is why the test writes that matrix directly.
    // A quarter turn carries X onto Y; the further 45 degrees below leaves X on no grid axis, and
    // the conversion must refuse it.
    slM4x4pRotZ(&stock->MatPostureInv, kPi / 2);
    ASSERT_TRUE(slConvertAxisBassViewSec(stock.get(), kBassAxisX, 0, axis, side));
    EXPECT_EQ(axis, kBassAxisY);
    slM4x4pRotZ(&stock->MatPostureInv, kPi / 4);
    EXPECT_FALSE(slConvertAxisBassViewSec(stock.get(), kBassAxisX, 0, axis, side));

    slM4x4pReset(&stock->MatPostureInv);
    slSetBassViewSec(stock.get(), 1, kBassAxisY, {7, 8, 9}, 0, 4);
    const BassViewSection& view = *stock->pTiles->pViewSection;
    EXPECT_EQ(view.nAxis, kBassAxisY);
    // Only the coordinate along the section's axis is kept: Y stays 8, while the given X of 7
    // counts as 0. Both are then taken relative to the grid origin.
    EXPECT_DOUBLE_EQ(view.Pos.x, -stock->BassOriginInWorld.x);
    EXPECT_DOUBLE_EQ(view.Pos.y, 8 - stock->BassOriginInWorld.y);
    EXPECT_EQ(view.nColour, 4);
}

TEST(BassErase, TilesAndChains)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    const BassTiles& tiles = *stock->pTiles;
    const int32_t t = BassTileNumber(tiles, 1, 2);
    Fill(*BassBoard(stock.get(), 0, t), SolidColumn(0, 100));
    Fill(*BassBoard(stock.get(), 1, t), SolidColumn(200, 300, false));
    ASSERT_NE(tiles.pChangedTiles, nullptr);
    // Emptying the window first means that the extent compared below comes from this erase alone.
    // It is stored as first column, first row, last column, last row.
    stock->pTiles->DirtyWindow[0] = -1;
    // Height 50 lies inside the X board's chain from 0 to 100 but below the Y board's from 200 to
    // 300, so just the first is removed.
    EXPECT_EQ(slEraseBassTileBoard(stock.get(), 1, 2, 50), 0);
    EXPECT_TRUE(BassBoard(stock.get(), 0, t)->empty());
    EXPECT_EQ(BassBoard(stock.get(), 1, t)->size(), 2u) << "air at 50 on the Y board";
    // An erase is an edit of the stock: views and collision trees must take it in.
    EXPECT_NE(slGetBitmem(tiles.pChangedTiles, t), 0);
    EXPECT_EQ(slGetBitmem(tiles.pChangedTiles, t + 1), 0);
    const int32_t* w = tiles.DirtyWindow;
    EXPECT_EQ((std::vector<int32_t>{w[0], w[1], w[2], w[3]}), (std::vector<int32_t>{1, 2, 1, 2}));

    struct Bad {
        int column, row, z;
    };
    // Each case is one step outside a single limit; 0x200000 is one above the largest Z step.
    for (Bad b : {Bad{tiles.nTileCntX, 0, 0}, Bad{0, tiles.nTileCntY, 0}, Bad{-1, 0, 0}, Bad{0, 0, -1},
                  Bad{0, 0, 0x200000}})
        EXPECT_EQ(slEraseBassTileBoard(stock.get(), b.column, b.row, b.z), -1);
    EXPECT_EQ(slEraseBassTile(stock.get(), t), 0);
    EXPECT_TRUE(BassBoard(stock.get(), 1, t)->empty());
    EXPECT_EQ(slEraseBassTile(stock.get(), -1), -1);
    EXPECT_EQ(slEraseBassTile(stock.get(), tiles.nTileCount + 1), -1);
    EXPECT_EQ(slEraseBassTile(nullptr, 1), -1);
}

// A tile whose own boards are empty is measured from its far edges' boards, since a cut
// can leave material that begins inside it. An erase leaves none there: the erased tile
// counts nothing until its bars change again, and erasing again or an empty edit of the
// board keeps that.
TEST(BassErase, AnErasedTileBorrowsNothingUntilItsBarsChange)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    const BassTiles& tiles = *stock->pTiles;
    const int32_t t = BassTileNumber(tiles, 1, 2), nx = tiles.nTileCntX;
    const auto fillTile = [&] {
        Fill(*BassBoard(stock.get(), 0, t), SolidColumn(0, 1000));
        Fill(*BassBoard(stock.get(), 1, t), SolidColumn(0, 1000, false));
    };
    // the far edges: the X board of the tile above and the Y board of the one to the right
    Fill(*BassBoard(stock.get(), 0, t + nx), SolidColumn(0, 1000));
    Fill(*BassBoard(stock.get(), 1, t + 1), SolidColumn(0, 1000, false));
    const double factor = stock->dBarUnit * tiles.dZStep * stock->dTileSize * 0.5;
    const double neighbours = 2 * 1024000.0 * factor; // the far-edge tiles, one column each
    const double borrowed = 2 * 1024000.0 * factor;   // the empty tile read from its far edges

    struct Step {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the steps receive the
        // stock and tile as arguments, and the last one repeats column 1, row 2 as literals.
        void (*apply)(SLbass*, int32_t);
        double volume;
    };
    // The steps run in order on one stock, each starting from the state the one before left.
    // Reordering them changes the expected volumes.
    const Step steps[] = {
        {"emptied by removing its bars", [](SLbass* s, int32_t tile) {
             for (int set = 0; set < 2; ++set) {
                 BassBarVector& b = *BassBoard(s, set, tile);
                 b.erase(0, b.size());
             }
         }, neighbours + borrowed},
        {"erased", [](SLbass* s, int32_t tile) { EXPECT_EQ(slEraseBassTile(s, tile), 0); }, neighbours},
        {"an empty board cleared again", [](SLbass* s, int32_t tile) {
             BassBoard(s, 0, tile)->clear();
             BassBoard(s, 1, tile)->clear();
         }, neighbours},
        {"bars put back and cut away again", [](SLbass* s, int32_t tile) {
             for (int set = 0; set < 2; ++set) {
                 BassBarVector& b = *BassBoard(s, set, tile);
                 // One bar is enough: any change to the bars ends the erased state, and the clear
                 // that follows leaves the tile empty but borrowing again.
                 b.push_back(SolidColumn(0, 1000, set == 0)[0]);
                 b.clear();
             }
         }, neighbours + borrowed},
        {"its last chain erased at a height", [](SLbass* s, int32_t tile) {
             Fill(*BassBoard(s, 0, tile), SolidColumn(0, 100));
             EXPECT_EQ(slEraseBassTileBoard(s, 1, 2, 50), 0);
         }, neighbours},
    };
    fillTile();
    for (const Step& step : steps) {
        step.apply(stock.get(), t);
        EXPECT_DOUBLE_EQ(slVolumeBass(stock.get()), step.volume) << step.what;
    }
    // a chain erase that finds the tile already empty does not make it erased
    steps[3].apply(stock.get(), t);
    EXPECT_EQ(slEraseBassTileBoard(stock.get(), 1, 2, 50), 0);
    EXPECT_DOUBLE_EQ(slVolumeBass(stock.get()), neighbours + borrowed);
}

TEST(BassNodes, ZeroWidthChainsAreWidenedInEveryTileOnThePool)
{
    slBassThreadPoolInit(3);
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    const int32_t last = stock->pTiles->nTileCount;
    for (int32_t t : {1, last / 2, last})
        Fill(*BassBoard(stock.get(), t % 2, t), {Bar(0, 3, kBarUpperSolid), Bar(0, 8, kBarLowerSolid)});
    // The bars are read right after this call with no wait in between, so it must return only once
    // the pool has finished every tile.
    ConvertZeroSolid(stock.get());
    // The first, middle and last tiles are checked so that a split of the range that drops an end
    // shows up. The second bar moves from 0 to 1, which gives the chain a width.
    for (int32_t t : {1, last / 2, last})
        EXPECT_EQ((*BassBoard(stock.get(), t % 2, t))[1].Position(), 1) << t;
    slBassThreadPoolTerm();
}

} // namespace
