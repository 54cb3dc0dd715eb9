// Tile stock record and grid: items and fineness steps, forming, clearing and re-forming,
// the memory promise of empty tiles, and colour change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sl_bass_build.h"
#include "sl_containers.h"
#include "sl_facets.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/tile_grid.h"

namespace {

TEST(BassRecord, NewStockHasDefaultItemsAndNoGrid)
{
    BassPtr stock(slCreateBass());
    ASSERT_TRUE(stock);
    double v = 0;
    EXPECT_EQ(slGetBassItems(stock.get(), 0, &v), 0);
    EXPECT_EQ(v, 6.0);
    EXPECT_EQ(slGetBassItems(stock.get(), 1, &v), 0);
    EXPECT_EQ(v, 1.0);
    EXPECT_EQ(stock->dTileSize, 0.0);
    EXPECT_FALSE(BassHasStore(stock.get()));
    EXPECT_EQ(std::string(stock->szTag, 12), "BASS20050923");
    slClearBass(stock.get());
    EXPECT_EQ(slChangeColorBass(stock.get(), 5), 0);
    EXPECT_EQ(slDestroyBass(nullptr), nullptr);
}

TEST(BassRecord, SettingItemsClampsAndUsesTheStepTable)
{
    struct Case {
        int which;
        double value;
        double stored;
    };
    const Case cases[] = {{1, 0.01, 0.1}, {1, 50, 10}, {1, 2.5, 2.5}, {2, 0, 0.447}, {2, 20, 6.0}, {2, 8.9, 2.0}};
    BassPtr stock(slCreateBass());
    for (const Case& c : cases) {
        ASSERT_EQ(slSetBassItems(stock.get(), c.which, c.value), 0);
        EXPECT_DOUBLE_EQ(stock->dTileSizeDivisor, c.stored) << c.which << " " << c.value;
    }
    EXPECT_EQ(slSetBassItems(stock.get(), 0, 3.0), 0);
    EXPECT_EQ(stock->dTileCountFactor, 6.0);
    EXPECT_EQ(slSetBassItems(stock.get(), 7, 1.0), -1);
    EXPECT_EQ(slSetBassItems(nullptr, 1, 1.0), -1);
}

TEST(BassRecord, NearestStepPrefersTheLowerStepAtHalfway)
{
    struct Case {
        double divisor;
        double step;
    };
    BassPtr stock(slCreateBass());
    for (Case c : {Case{1.2, 5}, Case{1.3, 6}, Case{3.5, 11}, Case{6.0, 14}, Case{0.1, 14}, Case{0.447, 1}}) {
        stock->dTileSizeDivisor = c.divisor;
        double step = 0;
        ASSERT_EQ(slGetBassItems(stock.get(), 2, &step), 0);
        EXPECT_EQ(step, c.step) << c.divisor;
    }
    double v = 0;
    EXPECT_EQ(slGetBassItems(nullptr, 4, &v), 0);
    EXPECT_EQ(v, 14);
    EXPECT_EQ(slGetBassItems(nullptr, 5, &v), 0);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(slGetBassItems(nullptr, 2, &v), -1);
    EXPECT_EQ(slGetBassItems(stock.get(), 9, &v), -1);
}

TEST(BassRecord, AllItemsTakeAStepWhenItemOneIsNegative)
{
    BassPtr stock(slCreateBass());
    tagBassItems items{3.0, -1, 8.9};
    EXPECT_EQ(slSetBassAllItems(stock.get(), &items), 2);
    EXPECT_EQ(stock->dTileSizeDivisor, 2.0);
    EXPECT_EQ(stock->dTileCountFactor, 6.0);
    tagBassItems out{0, 0, 42};
    EXPECT_EQ(slGetBassAllItems(stock.get(), &out), 2);
    EXPECT_EQ(out.dItem1, 2.0);
    EXPECT_EQ(out.dStep, 42);
}

TEST(BassRecord, RecordGenerations)
{
    EXPECT_EQ(slCheckCompatibleBass(944), 0);
    EXPECT_EQ(slCheckCompatibleBass(9552), 1);
    EXPECT_EQ(slCheckCompatibleBass(0), -1);
    EXPECT_EQ(slGetBassStructSize(0), 9552);
    EXPECT_EQ(slGetBassStructSize(1), 944);
}

TEST(BassGrid, FormingCentresTheGridOnTheBox)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {100, 60, 50});
    ASSERT_TRUE(BassHasStore(stock.get()));
    const double d = std::sqrt(6001.0 / 187500.0);
    EXPECT_NEAR(stock->dTileSize, 0.1789003, 1e-7);
    EXPECT_NEAR(stock->BassOriginInBody.x, -0.0920965, 1e-7);
    EXPECT_NEAR((50 - stock->BassOriginInBody.x) / d, 280.0, 1e-9);
    EXPECT_EQ(stock->pTiles->nTileCntX, 561);
    EXPECT_EQ(stock->pTiles->nTileCount, stock->pTiles->nTileCntX * stock->pTiles->nTileCntY);
    EXPECT_EQ(stock->pTiles->pStore->XBoards().size(), static_cast<size_t>(stock->pTiles->nTileCount) + 1);
    EXPECT_DOUBLE_EQ(stock->pTiles->dZScale, 2097151 / 50.0);
    txpos low, high;
    ASSERT_EQ(slGetBassTileSizeInBody(stock.get(), low, high), 0);
    EXPECT_NEAR(high.z, 50.0, 1e-9);
    EXPECT_EQ(BassMaxScaleValue(stock.get()), std::max(stock->dBarUnit, stock->pTiles->dZStep));
}

TEST(BassGrid, DefaultFinenessGivesAboutTheSameTileCountForAnySize)
{
    for (double size : {10.0, 100.0, 1000.0}) {
        BassPtr stock = MakeFormedBass({0, 0, 0}, {size, size, 10});
        double count = stock->pTiles->nTileCount;
        EXPECT_GT(count, 180000) << size;
        EXPECT_LT(count, 192000) << size;
        // Empty tiles own no bar storage.
        for (const BassBarVector& board : stock->pTiles->pStore->XBoards())
            ASSERT_EQ(board.capacity(), 0u);
    }
}

TEST(BassGrid, BadBoxesAreRefusedAndLeaveNoGrid)
{
    struct Case {
        txpos min, max;
        int expected;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {{0, 0, 0}, {0, 60, 50}, -514},       // no X extent: not larger than one tile
        {{0, 0, 0}, {100, 60, 0}, -514},      // flat
        {{0, 0, 0}, {nan, 60, 50}, -514},
        {{0, 0, 0}, {1e9, 1e-9, 1}, -6},      // a thin strip would need billions of tiles
    };
    for (const Case& c : cases) {
        BassPtr stock(slCreateBass());
        txpos min = c.min, max = c.max;
        EXPECT_EQ(slFormBass(stock.get(), &min, &max), c.expected);
        EXPECT_FALSE(BassHasStore(stock.get()));
    }
}

TEST(BassGrid, FineItemBelowMinimumLeavesTheStockCleared)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    stock->dTileSizeDivisor = 0.05;
    txpos min{0, 0, 0}, max{10, 10, 10};
    EXPECT_EQ(slFormBass(stock.get(), &min, &max), 0);
    EXPECT_FALSE(BassHasStore(stock.get()));
}

TEST(BassGrid, GivenOriginAndTileSize)
{
    BassPtr stock(slCreateBass());
    txpos corner{0, 0, 0}, max{10, 5, 2}, origin{-1, -1, 0};
    double d = 0.5;
    ASSERT_EQ(slSpecFormBass(stock.get(), &corner, &max, &origin, &d), 0);
    EXPECT_EQ(stock->pTiles->nTileCntX, 23); // 11 / 0.5 = 22 exactly, plus the far boards
    EXPECT_EQ(stock->pTiles->nTileCntY, 13);
    EXPECT_EQ(stock->MinInBody.x, -1);
    double zero = 0;
    EXPECT_EQ(slSpecFormBass(stock.get(), &corner, &max, &origin, &zero), -501);
    EXPECT_EQ(slSpecFormBass(stock.get(), nullptr, &max, &origin, &d), -501);
}

TEST(BassGrid, TileSizeCalculatorClampsTheStep)
{
    txpos min{0, 0, 0}, max{100, 60, 50};
    double d0 = 0, d20 = 0;
    ASSERT_EQ(slCalcTileSizeBass(&min, &max, 0, 6.0, &d0), 0);
    ASSERT_EQ(slCalcTileSizeBass(&min, &max, 20, 6.0, &d20), 0);
    const double g = std::sqrt(6001.0 / 187500.0);
    EXPECT_DOUBLE_EQ(d0, g / 0.447);
    EXPECT_DOUBLE_EQ(d20, g / 6.0);
    EXPECT_EQ(slCalcTileSizeBass(nullptr, &max, 5, 6.0, &d0), -1);
}

TEST(BassRecord, ColourChangeKeepsUncolouredSides)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    BassBar b = Bar(1024, 10, kBarXBoard | kBarUpperSolid);
    b.CL = 0;
    stock->pTiles->pStore->XBoards()[5].push_back(b);
    ASSERT_EQ(slChangeColorBass(stock.get(), 0x107), 0);
    const BassBar& after = stock->pTiles->pStore->XBoards()[5][0];
    EXPECT_EQ(after.CL, 0);
    EXPECT_EQ(after.CU, 7);
    EXPECT_EQ(slChangeColorBass(nullptr, 1), -1);
}

TEST(BassRecord, ClearingReleasesTheGridAndFormingWorksAgain)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    stock->pTiles->pStore->XBoards()[1].push_back(Bar(1024, 1, kBarXBoard | kBarUpperSolid));
    slClearBass(stock.get());
    EXPECT_FALSE(BassHasStore(stock.get()));
    txpos min{0, 0, 0}, max{20, 20, 10};
    EXPECT_EQ(slFormBass(stock.get(), &min, &max), 0);
    EXPECT_TRUE(stock->pTiles->pStore->XBoards()[1].empty());
}

} // namespace

namespace {

// The box from lo to hi added to the mesh, two outward triangles a face.
void AddBox(SLfacet* mesh, txpos lo, txpos hi)
{
    const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                              {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& f : faces) {
        txpos v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = {corner[f[k]][0] ? hi.x : lo.x, corner[f[k]][1] ? hi.y : lo.y, corner[f[k]][2] ? hi.z : lo.z};
        const txpos u{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z}, w{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
        const txpos n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        slAddFacet(mesh, v, &n, 3, 1, 0);
    }
}

// A stock handed an exact-check set marks, as its mesh is built, the tiles where pieces of
// the mesh overlap: two boxes of a 10 x 10 grid of unit tiles, the upper one standing in the
// lower one over x < 5 (rows printed from the top, y = 9 first).
TEST(BassGrid, ExactCheckSetMarksTheTilesWhereMeshPiecesOverlap)
{
    BassPtr stock = MakeUnitGridBass({9, 9, 10});
    tagBitmem* bits = slCreateBitmem();
    slBuildBassTileState(stock.get(), bits);
    ASSERT_EQ(slSetBassExactCheckTiles(stock.get(), bits), 0);
    ASSERT_EQ(stock->pTiles->pExactCheckTiles, bits);
    SLfacet* mesh = slCreateFacet();
    AddBox(mesh, {0, 0, 0}, {10, 10, 6});
    AddBox(mesh, {0, 0, 4}, {5, 10, 10});
    ASSERT_EQ(slBuildBassFacetCore(stock.get(), mesh, 1, txpos{0, 0, 0}), 0);
    slDestroyFacet(mesh);
    const int32_t nx = stock->pTiles->nTileCntX;
    const auto tileAt = [&](double x, double y) { return static_cast<int>(y) * nx + static_cast<int>(x) + 1; };
    std::string map;
    for (int row = 9; row >= 0; --row) {
        for (int col = 0; col < 10; ++col)
            map += slGetBitmem(bits, tileAt(col + 0.5, row + 0.5)) ? '#' : '.';
        map += '\n';
    }
    // the tiles along the upper box's walls, whose pieces there run inside the lower box;
    // the flat pieces of the overlap's inside lie apart, and the lower box alone overlaps nothing
    EXPECT_EQ(map, "#####.....\n"
                   "#...#.....\n#...#.....\n#...#.....\n#...#.....\n#...#.....\n#...#.....\n#...#.....\n#...#.....\n"
                   "#####.....\n");
    // the stock owns the set and frees it with itself; without a stock it stays the caller's
    tagBitmem* spare = slCreateBitmem();
    EXPECT_EQ(slSetBassExactCheckTiles(nullptr, spare), -502);
    slDestroyBitMem(spare);
}

TEST(BassGrid, TileStateBitsCoverEveryTileNumber)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    ASSERT_NE(stock->pTiles->pChangedTiles, nullptr);
    tagBitmem* bits = slCreateBitmem();
    slBuildBassTileState(stock.get(), bits);
    const int count = stock->pTiles->nTileCount;
    EXPECT_GE(bits->bitCount, count + 1);
    EXPECT_EQ(slSetBitmem(bits, count), 0);
    slBuildBassTileState(stock.get(), bits); // sizing again starts clear
    EXPECT_EQ(slGetBitmem(bits, count), 0);
    slBuildBassTileState(nullptr, bits);
    slDestroyBitMem(bits);
}

} // namespace

namespace {

std::vector<uint32_t> Heights(const BassBarVector& v)
{
    std::vector<uint32_t> z;
    for (const BassBar& b : v)
        z.push_back(b.Z());
    return z;
}

// A board's bars, its erased mark and its room through every change a cut or an edit makes.
TEST(BassBoard, BarsMarkAndRoomFollowEachChange)
{
    BassBarVector board;
    EXPECT_TRUE(board.empty());
    EXPECT_EQ(board.begin(), board.end());
    EXPECT_FALSE(board.erased());

    // An erase of a board without room marks it, emptying it again keeps the mark, and the
    // first bar clears it.
    board.clearAsErased();
    board.clear();
    EXPECT_TRUE(board.erased());
    EXPECT_EQ(board.capacity(), 0u);
    board.push_back(Bar(0, 30, kBarUpperSolid));
    EXPECT_FALSE(board.erased());

    const BassBar more[] = {Bar(0, 10, 0), Bar(0, 20, 0)};
    EXPECT_EQ(board.insert(0, more, more + 2), 0u);
    EXPECT_EQ(Heights(board), (std::vector<uint32_t>{10, 20, 30}));
    board.erase(1, 2);
    EXPECT_EQ(Heights(board), (std::vector<uint32_t>{10, 30}));

    // Replacing by a longer list makes room; by one at most a quarter shorter keeps it; by a
    // much shorter one gives the surplus back, as a board the tool has passed needs.
    std::vector<BassBar> longer;
    for (uint32_t z = 1; z <= 9; ++z)
        longer.push_back(Bar(0, z, 0));
    board.assign(longer.data(), longer.data() + longer.size());
    EXPECT_EQ(Heights(board).size(), 9u);
    EXPECT_EQ(board.capacity(), 9u);
    board.assign(longer.data(), longer.data() + 8);
    EXPECT_EQ(board.capacity(), 9u);
    board.assign(more, more + 2);
    EXPECT_EQ(Heights(board), (std::vector<uint32_t>{10, 20}));
    EXPECT_EQ(board.capacity(), 2u);
    const uint32_t room = board.capacity();

    // An erase with room keeps the room; a move hands over bars and mark.
    board.clearAsErased();
    EXPECT_EQ(board.capacity(), room);
    BassBarVector moved(std::move(board));
    EXPECT_TRUE(moved.erased());
    EXPECT_FALSE(board.erased());
    EXPECT_EQ(board.capacity(), 0u);
    moved.assign(more, more + 1);
    EXPECT_FALSE(moved.erased());
    // a board cut away frees its room; an empty, erased one keeps its mark
    moved.assign(more, more);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.capacity(), 0u);
    moved.clearAsErased();
    moved.assign(more, more);
    EXPECT_TRUE(moved.erased());
}

// Room grows by a quarter, not by doubling: a long board holds little unused room.
TEST(BassBoard, RoomStaysCloseToTheBars)
{
    BassBarVector board;
    for (uint32_t n = 1; n <= 5000; ++n) {
        board.push_back(Bar(0, n, 0));
        ASSERT_LE(board.capacity(), std::max<uint32_t>(2, n + n / 4 + 1)) << n;
    }
}

} // namespace
