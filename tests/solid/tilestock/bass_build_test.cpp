// Building stocks from shapes end to end: volumes against the solid's, board rules on every
// board, smooth flags of curved faces, placement and the given-origin builders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sl_bass_build.h"
#include "sl_primitives.h"
#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_thread_pool.h"
#include "tilestock/board_bars.h"
#include "tx_math.h"

namespace {

class BuildTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }

    // Every board obeys the chain rules; counts the boards with bars.
    static int CheckAllBoards(const SLbass* stock)
    {
        int filled = 0;
        for (int set = 0; set < 2; ++set) {
            for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t) {
                const BassBarVector& board = *BassBoard(stock, set, t);
                EXPECT_EQ(BassCheckBoardBars(board), 0) << "set " << set << " tile " << t;
                filled += !board.empty();
            }
        }
        return filled;
    }
};

TEST_F(BuildTest, BoxStockHasTheBoxVolume)
{
    BassPtr stock(slCreateBass());
    ASSERT_EQ(slBuildBassBox(stock.get(), 10, 20, 30, 3, txpos{10, 20, 0}), 0);
    EXPECT_NEAR(slVolumeBass(stock.get()), 6000.0, 60.0);
    EXPECT_GT(CheckAllBoards(stock.get()), 0);
    EXPECT_EQ(stock->pTiles->nRejectedBoards, 0);
    EXPECT_EQ(stock->BodyOriginInWorld.x, 10);
    EXPECT_DOUBLE_EQ(stock->BassOriginInWorld.y, stock->BassOriginInBody.y + 20);
    EXPECT_EQ(stock->pTiles->pNodeLists, nullptr);
    EXPECT_EQ(stock->pTiles->nTouchedHead, -1);
    txpos min, max;
    ASSERT_EQ(slMinMaxBass(&min, &max, stock.get()), 0);
    EXPECT_NEAR(max.z - min.z, 30, 0.01);
    EXPECT_NEAR(max.x - min.x, 10, 2 * stock->dTileSize);
}

TEST_F(BuildTest, CylinderSidesAreSmoothAndDiscsAreNot)
{
    // The bar has as many sides as the circle split of round shapes.
    slSetPrimitiveCircleSplit(24);
    BassPtr stock(slCreateBass());
    const long built = slBuildBassCylinder(stock.get(), 20, 20, 10, 2, txpos{0, 0, 0});
    slResetPrimitiveCircleSplit();
    ASSERT_EQ(built, 0);
    const double polygonArea = 0.5 * 24 * 100 * std::sin(2 * kPi / 24);
    EXPECT_NEAR(slVolumeBass(stock.get()), polygonArea * 10, polygonArea * 10 * 0.005);
    CheckAllBoards(stock.get());
    // Bars inside the material span the tile (from the discs only); bars on the outline
    // of the round side lie inside the tile and come from its curved faces.
    int smoothSide = 0, flatCap = 0, roughSide = 0;
    for (int set = 0; set < 2; ++set) {
        for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t) {
            for (const BassBar& bar : *BassBoard(stock.get(), set, t)) {
                const bool smooth = bar.Aux & kBarSmooth;
                if (bar.Position() >= kBassFullWidth)
                    flatCap += !smooth;
                else if (bar.Position() > 1 && bar.Position() < 1023)
                    (smooth ? smoothSide : roughSide) += 1;
            }
        }
    }
    EXPECT_GT(smoothSide, 0);
    EXPECT_EQ(roughSide, 0);
    EXPECT_GT(flatCap, 0);
}

TEST_F(BuildTest, TriangleSetAndMeshBuildsAgree)
{
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slBuildFacetBox(mesh, 4, 6, 8, 5, txpos{2, 3, 4}), 0);
    tagfacets* set = slConvFacetToFacets(mesh);
    ASSERT_NE(set, nullptr);
    BassPtr fromMesh(slCreateBass()), fromSet(slCreateBass());
    ASSERT_EQ(slBuildBassFacet(fromMesh.get(), mesh, 7, txpos{0, 0, 0}), 0);
    ASSERT_EQ(slBuildBassFacets(fromSet.get(), set, 7, txpos{0, 0, 0}), 0);
    EXPECT_NEAR(slVolumeBass(fromMesh.get()), 192.0, 192.0 * 0.015);
    EXPECT_NEAR(slVolumeBass(fromSet.get()), 192.0, 192.0 * 0.015);
    // The caller's colour reaches the bars.
    bool coloured = false;
    for (int32_t t = 1; t <= fromMesh->pTiles->nTileCount && !coloured; ++t)
        for (const BassBar& bar : *BassBoard(fromMesh.get(), 0, t))
            coloured = coloured || bar.CU == 7;
    EXPECT_TRUE(coloured);
    slDestroyFacets(set);
    slDestroyFacet(mesh);
}

// Every board of a build, bar for bar.
std::vector<BassBar> AllBars(const SLbass* stock)
{
    std::vector<BassBar> bars;
    for (int set = 0; set < 2; ++set)
        for (int32_t t = 1; t <= stock->pTiles->nTileCount; ++t) {
            const BassBarVector& board = *BassBoard(stock, set, t);
            bars.insert(bars.end(), board.begin(), board.end());
            bars.push_back(BassBar{}); // keeps the boards apart
        }
    return bars;
}

TEST_F(BuildTest, BandsOnTheWorkersBuildTheSameBarsAsOneWorker)
{
    struct Shape {
        const char* name;
        long (*make)(SLfacet*);
    };
    const Shape shapes[] = {
        {"cone", [](SLfacet* m) { return slBuildFacetCylinder(m, 20, 7, 12, 2, 36, txpos{1.3, -0.7, 0}); }},
        {"tube", [](SLfacet* m) { return slBuildFacetCylinderEx(m, 30, 18, 9, 3, 48, txpos{0, 0, 0}); }},
        {"box", [](SLfacet* m) { return slBuildFacetBox(m, 17, 11, 5, 4, txpos{3, 2, 1}); }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        SLfacet* mesh = slCreateFacet();
        ASSERT_EQ(shape.make(mesh), 0);
        tagfacets* set = slConvFacetToFacets(mesh);
        ASSERT_NE(set, nullptr);
        BassPtr serial(slCreateBass()), banded(slCreateBass());
        for (SLbass* stock : {serial.get(), banded.get()})
            slSetBassItems(stock, 2, 2.0); // a coarse step keeps the test short
        slBassThreadPoolInit(1);
        ASSERT_EQ(slBuildBassFacets(serial.get(), set, 6, txpos{0, 0, 0}), 0);
        slBassThreadPoolInit(3);
        ASSERT_EQ(slBuildBassFacets(banded.get(), set, 6, txpos{0, 0, 0}), 0);
        ASSERT_GT(serial->pTiles->nTileCntY, 6) << "too few rows for a band per worker";
        const std::vector<BassBar> one = AllBars(serial.get()), many = AllBars(banded.get());
        ASSERT_EQ(one.size(), many.size());
        EXPECT_EQ(std::memcmp(one.data(), many.data(), one.size() * sizeof(BassBar)), 0);
        EXPECT_EQ(banded->pTiles->nRejectedBoards, serial->pTiles->nRejectedBoards);
        slDestroyFacets(set);
        slDestroyFacet(mesh);
    }
}

// A box whose sides fall inside tiles, at coarse and default steps: the measured volume
// is the box's, not the sum of whole-width board sections (which missed by up to 0.3 %).
TEST_F(BuildTest, UncutBoxVolumeIsExact)
{
    const double boxes[][3] = {{50, 50, 10}, {37.3, 21.7, 5}, {10, 20, 30}};
    for (const auto& size : boxes)
        for (double step : {1.0, 3.0, 5.0}) {
            SLfacet* mesh = slCreateFacet();
            ASSERT_EQ(slBuildFacetBox(mesh, size[0], size[1], size[2], 1, txpos{size[0] / 2, size[1] / 2, size[2] / 2}), 0);
            tagfacets* set = slConvFacetToFacets(mesh);
            BassPtr stock(slCreateBass());
            slSetBassItems(stock.get(), 2, step);
            ASSERT_EQ(slBuildBassFacets(stock.get(), set, 1, txpos{0, 0, 0}), 0);
            const double exact = size[0] * size[1] * size[2];
            EXPECT_NEAR(slVolumeBass(stock.get()), exact, exact * 2e-5) << size[0] << " x " << size[1] << " step " << step;
            slDestroyFacets(set);
            slDestroyFacet(mesh);
        }
}

// The two triangles of a box's face share a diagonal and reach it from opposite corners.
// Where the diagonal meets a board on a tile border, both must end their sections at the
// same point: off by one the other way, a board kept an end one position short of the
// tile's far end or was lost altogether, with no board reported as rejected.
TEST_F(BuildTest, FaceDiagonalsOnTileBordersLeaveEveryInnerBoardFull)
{
    // The example job's stock, as the box builder makes it on the default grid and as a
    // triangle set (an STL design) on that grid given: the diagonals of its bottom face meet
    // boards at tile borders.
    const double sizeX = 100, sizeY = 80;
    const struct {
        const char* name;
        long (*build)(SLbass*);
    } builds[] = {
        {"box stock", [](SLbass* stock) { return slBuildBassBox(stock, 100, 80, 30, 1, txpos{0, 0, 0}); }},
        {"box triangles on a given grid",
         [](SLbass* stock) {
             tagfacets* set = slBoxFacets(100, 80, 30);
             const txpos origin{-0.19700118532978717, -0.074972139728307741, 0};
             const long status = slBuildSpecBassFacets(stock, set, 1, txpos{0, 0, 0}, origin, 0.2065720213388057);
             slDestroyFacets(set);
             return status;
         }},
    };
    for (const auto& build : builds) {
        SCOPED_TRACE(build.name);
        BassPtr stock(slCreateBass());
        ASSERT_EQ(build.build(stock.get()), 0);
        const BassTiles& tiles = *stock->pTiles;
        EXPECT_EQ(tiles.nRejectedBoards, 0);
        const txpos& origin = stock->BassOriginInBody;
        const double step = stock->dTileSize;
        int faults = 0;
        for (int32_t row = 0; row < tiles.nTileCntY; ++row)
            for (int32_t column = 0; column < tiles.nTileCntX; ++column) {
                const double x = origin.x + column * step, y = origin.y + row * step;
                if (x < 0 || y < 0 || x + step > sizeX || y + step > sizeY)
                    continue; // a side of the box runs through the tile
                for (int board = 0; board < 2; ++board) {
                    const BassBarVector& bars = *BassBoard(stock.get(), board, BassTileNumber(tiles, column, row));
                    const bool full = bars.size() == 2 && bars[0].Position() >= kBassFullWidth &&
                                      bars[1].Position() >= kBassFullWidth;
                    if (!full && ++faults <= 5)
                        ADD_FAILURE() << "tile (" << column << ", " << row << ") board " << board << ": "
                                      << bars.size() << " ends, the first at " << (bars.size() ? bars[0].Position() : 0);
                }
            }
        EXPECT_EQ(faults, 0);
    }
}

TEST_F(BuildTest, GivenOriginBuildersCheckTheTileSize)
{
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slBuildFacetBox(mesh, 4, 4, 4, 1, txpos{2, 2, 2}), 0);
    tagfacets* set = slConvFacetToFacets(mesh);
    BassPtr stock(slCreateBass());
    EXPECT_EQ(slBuildSpecBassFacets(stock.get(), set, 1, txpos{}, txpos{-1, -1, -0.5}, 0.0), -501);
    EXPECT_EQ(slBuildSpecBassFacets(stock.get(), set, 1, txpos{}, txpos{-1, -1, -0.5}, -1.0), -1);
    ASSERT_EQ(slBuildSpecBassFacets(stock.get(), set, 1, txpos{}, txpos{-1, -1, -0.5}, 0.05), 0);
    EXPECT_DOUBLE_EQ(stock->dTileSize, 0.05);
    EXPECT_NEAR(slVolumeBass(stock.get()), 64.0, 64.0 * 0.02);
    slDestroyFacets(set);
    slDestroyFacet(mesh);
}

TEST_F(BuildTest, EmptyMeshFormsTheGridAndBuildsNothing)
{
    SLfacet* mesh = slCreateFacet();
    BassPtr stock(slCreateBass());
    txpos min{0, 0, 0}, max{5, 5, 5};
    ASSERT_EQ(slFormBass(stock.get(), &min, &max), 0);
    EXPECT_EQ(slBuildBassFacetCore(stock.get(), mesh, 1, txpos{}), 0);
    EXPECT_EQ(slVolumeBass(stock.get()), 0.0);
    EXPECT_EQ(slBuildBassFacetCore(nullptr, mesh, 1, txpos{}), -1);
    EXPECT_EQ(slBuildBassStl(stock.get(), nullptr, 1, txpos{}), -5);
    slDestroyFacet(mesh);
}

} // namespace

namespace {

TEST_F(BuildTest, ExpansionKeepsOrRequantisesTheBars)
{
    BassPtr source(slCreateBass());
    ASSERT_EQ(slBuildBassBox(source.get(), 10, 20, 30, 3, txpos{1, 2, 3}), 0);
    const double volume = slVolumeBass(source.get());

    BassPtr same(slBassTileExpand(source.get(), source->MinInBody, source->MaxInBody));
    ASSERT_TRUE(same);
    ASSERT_EQ(same->pTiles->nTileCount, source->pTiles->nTileCount);
    for (int set = 0; set < 2; ++set) {
        for (int32_t t = 1; t <= source->pTiles->nTileCount; ++t) {
            const BassBarVector& a = *BassBoard(source.get(), set, t);
            const BassBarVector& b = *BassBoard(same.get(), set, t);
            ASSERT_EQ(a.size(), b.size()) << t;
            for (uint32_t i = 0; i < a.size(); ++i)
                ASSERT_EQ(a[i].BZ, b[i].BZ) << t;
        }
    }
    EXPECT_EQ(same->BodyOriginInWorld.x, 1);

    // A larger and much taller box: same tile lattice, coarser heights, same volume.
    const txpos min{-5, -5, 0}, max{15, 25, 30000};
    BassPtr big(slBassTileExpand(source.get(), min, max));
    ASSERT_TRUE(big);
    EXPECT_NEAR(std::fmod(big->BassOriginInBody.x - source->BassOriginInBody.x, source->dTileSize), 0.0, 1e-9);
    EXPECT_NEAR(slVolumeBass(big.get()), volume, volume * 0.01);
    CheckAllBoards(big.get());
    EXPECT_EQ(slBassTileExpand(nullptr, min, max), nullptr);
}

} // namespace
