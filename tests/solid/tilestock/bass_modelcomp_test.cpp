// The model comparison on small box stocks against box designs: gouge and uncut levels and
// codes, walls split where the level changes, refused inputs that leave the result set as
// it was, windows beyond the grid; the result set's iteration, summaries and isolated-tile
// filter; the design probe and the six-ray test.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sl_bass_build.h"
#include "sl_bass_compare.h"
#include "sl_bass_pool.h"
#include "sl_aabb.h"
#include "sl_facets.h"
#include "tilestock/bass_modelcomp.h"
#include "solid/tilestock/subtract_test_util.h"

namespace {

// A stock on the grid from (0, 0, 0) to (10, 10, 8) with tiles of 1, holding one box.
BassPtr GridStock(txpos low, txpos high)
{
    BassPtr stock = MakeUnitGridBass(txpos{10, 10, 8});
    FacetsPtr box = BoxFacets(low, high);
    EXPECT_EQ(slBuildBassFacetsCore(stock.get(), box.get(), 3, txpos{0, 0, 0}), 0);
    return stock;
}

const txpos kDesignLow{0.5, 0.5, 0}, kDesignHigh{9.5, 9.5, 5};

struct Comparison {
    FacetsPtr design = BoxFacets(kDesignLow, kDesignHigh);
    BassPtr target = GridStock(kDesignLow, kDesignHigh);
    CBassModelCompInfo info;

    long Run(SLbass* stock, const std::vector<double>& gouge, const std::vector<double>& uncut,
             const tagMinMax3* area = nullptr)
    {
        CBassModelComp comp;
        comp.SetParams(design.get(), target.get(), gouge, uncut, nullptr, area);
        return comp.BuildReport(stock, &info);
    }
};

// The comparison code of the top end of a tile's X board (the middle tile by default).
uint8_t TopCodeOf(SLbass* stock, int column, int row)
{
    const BassBarVector* board = BassBoard(stock, 0, BassTileNumber(*stock->pTiles, column, row));
    return board && !board->empty() ? (*board)[board->size() - 1].AttrU : 0xFF;
}

uint8_t TopCode(SLbass* stock)
{
    return TopCodeOf(stock, 5, 5);
}

class ModelCompTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
};

TEST_F(ModelCompTest, LevelsAndCodesOfGougeAndUncut)
{
    struct Case {
        const char* name;
        double top;
        std::vector<double> gouge, uncut;
        double value;
        uint8_t code;
    } cases[] = {
        {"gouge 0.3 between 0.2 and 0.5", 4.7, {0.1, 0.2, 0.5}, {1}, 0.3, 0x02},
        {"uncut 1 between 0.5 and 2", 6.0, {0.1}, {0.5, 2}, -1.0, 0x10},
        {"uncut beyond the largest band", 7.5, {0.1}, {0.5, 2}, -2.0, 0x20},
        {"gouge without gouge tolerances", 4.7, {}, {0.1, 1}, 0.0, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comparison cmp;
        BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, c.top});
        ASSERT_EQ(cmp.Run(stock.get(), c.gouge, c.uncut), 0);
        EXPECT_EQ(TopCode(stock.get()), c.code);
        const int middle = BassTileNumber(*stock->pTiles, 5, 5);
        if (c.value == 0.0) {
            EXPECT_EQ(cmp.info.GetCount(), 0);
            continue;
        }
        EXPECT_TRUE(cmp.info.TileHasValue(middle, c.value, 1e-4));
        if (c.value > 0) {
            EXPECT_NEAR(cmp.info.GetGougeMax(), c.value, 1e-4);
            EXPECT_EQ(cmp.info.GetUncutMax(), 0.0);
        } else {
            EXPECT_NEAR(cmp.info.GetUncutMax(), -c.value, 1e-4);
        }
    }
}

// A cut across a whole board can leave its top end one position short of the board's end;
// that bar is still full: its one-position "wall" runs through the material, not along a
// surface of it.
TEST_F(ModelCompTest, AnEndOnePositionShortOfTheBoardEndMakesNoWall)
{
    Comparison cmp;
    BassPtr stock = GridStock(kDesignLow, kDesignHigh);
    for (int column : {4, 5}) {
        BassBarVector& board = *BassBoard(stock.get(), 1, BassTileNumber(*stock->pTiles, column, 5));
        ASSERT_EQ(board.size(), 2u);
        BassBar& top = board[1];
        top.SetWord(kBassFullWidth - 1, top.Z());
    }
    ASSERT_EQ(cmp.Run(stock.get(), {0.1, 0.5, 1}, {0.1, 0.5, 1}), 0);
    EXPECT_EQ(cmp.info.GetCount(), 0);
}

// A stock that lies wholly inside the design, 2 under its top, is all gouge, also where the
// design's raster is less than exact: where it keeps ends one position short of the board's
// far end (as it does for ends it interpolates), the top's sample on a tile's near edge is
// inside the design; where it lost one board of a tile, the design's triangles answer.
TEST_F(ModelCompTest, AStockInsideTheDesignHasNoUncutWhereverTheRasterIsInexact)
{
    const auto shortenEnds = [](SLbass* target) {
        const BassTiles& tiles = *target->pTiles;
        for (int tile = 1; tile <= tiles.nTileCntX * tiles.nTileCntY; ++tile)
            for (int set : {0, 1})
                if (BassBarVector* board = BassBoard(target, set, tile))
                    for (uint32_t i = 0; i < board->size(); ++i)
                        if (BassBar& end = (*board)[i]; end.Position() == kBassFullWidth)
                            end.SetWord(kBassFullWidth - 1, end.Z());
    };
    const auto loseBoard = [](SLbass* target) {
        BassBoard(target, 1, BassTileNumber(*target->pTiles, 5, 5))->clear();
    };
    const struct {
        const char* name;
        void (*spoil)(SLbass*);
    } cases[] = {{"ends one position short", shortenEnds}, {"a lost board", loseBoard}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Comparison cmp;
        c.spoil(cmp.target.get());
        BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, 3});
        ASSERT_EQ(cmp.Run(stock.get(), {0.1, 0.5, 1}, {0.1, 0.5, 1}), 0);
        EXPECT_NEAR(cmp.info.GetGougeMax(), 1.0, 1e-9);
        EXPECT_EQ(cmp.info.GetUncutMax(), 0.0);
        EXPECT_EQ(TopCode(stock.get()), 0x04);
    }
}

TEST_F(ModelCompTest, WallIsSplitOnceWhereItsLevelChanges)
{
    Comparison cmp;
    BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, 6});
    const int edge = BassTileNumber(*stock->pTiles, 0, 5);
    const uint32_t before = BassBoard(stock.get(), 0, edge)->size();
    ASSERT_EQ(cmp.Run(stock.get(), {}, {0.5, 2}), 0);
    const BassBarVector& board = *BassBoard(stock.get(), 0, edge);
    ASSERT_EQ(board.size(), before + 1);
    const BassBar& split = board[1];
    EXPECT_NEAR(split.Z() * stock->pTiles->dZStep, 5.5, 0.11);
    EXPECT_EQ(split.AttrL, 0x00);
    EXPECT_EQ(split.AttrU, 0x10);
    EXPECT_EQ(split.Aux & (kBarUpperSolid | kBarLowerSolid), kBarUpperSolid | kBarLowerSolid);
    // A wall segment record of -0.5 runs up from the split.
    double value = 0;
    txpos from{}, to{};
    bool wallRecord = false;
    cmp.info.GetInit();
    while (cmp.info.GetNext(value, from, to))
        wallRecord |= value == -0.5 && to.z > from.z;
    EXPECT_TRUE(wallRecord);
}

// The stock stands 1 above the design; its edge tile's wall deviates above 5.5.
TEST_F(ModelCompTest, BoxEndsInsideAWallSplitItThere)
{
    struct Case {
        const char* name;
        double low, high;  // the box's Z range
        double splitZ;
        uint8_t below, above;
        bool records;
    } cases[] = {
        // Below the box top the wall matches the design; the part above keeps code 0.
        {"top inside the wall", -1, 3, 3.0, 0x00, 0x00, false},
        {"bottom inside the wall where it deviates", 5.7, 9, 5.7, 0x00, 0x10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comparison cmp;
        BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, 6});
        const int edge = BassTileNumber(*stock->pTiles, 0, 5);
        const uint32_t before = BassBoard(stock.get(), 0, edge)->size();
        const tagMinMax3 box{-1, -1, c.low, 11, 11, c.high};
        ASSERT_EQ(cmp.Run(stock.get(), {}, {0.5, 2}, &box), 0);
        const BassBarVector& board = *BassBoard(stock.get(), 0, edge);
        ASSERT_EQ(board.size(), before + 1);
        EXPECT_NEAR(board[1].Z() * stock->pTiles->dZStep, c.splitZ, 0.01);
        EXPECT_EQ(board[1].AttrL, c.below);
        EXPECT_EQ(board[1].AttrU, c.above);
        EXPECT_EQ(cmp.info.GetCount() > 0, c.records);
    }
}

TEST_F(ModelCompTest, RefusedInputLeavesTheResultSetUntouched)
{
    struct Case {
        const char* name;
        std::vector<double> gouge, uncut;
        bool otherGrid;
    } cases[] = {
        {"both lists empty", {}, {}, false},
        {"only values at or below 1e-10", {1e-10, 0.0}, {-1.0}, false},
        // 1e-10 alone passes the first usability test but leaves no tolerance to sample with.
        {"exactly 1e-10", {1e-10}, {}, false},
        {"design stock on another grid", {0.1}, {1.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comparison cmp;
        if (c.otherGrid) {
            cmp.target.reset(slCreateBass());
            txpos origin{0.25, 0, 0}, max{10.25, 10, 8};
            double d = 1.0;
            slSpecFormBass(cmp.target.get(), &origin, &max, &origin, &d);
        }
        cmp.info.Initialize(2, 2, 1);
        cmp.info.AppendElm(0, 1, 0.7, txpos{}, txpos{});
        BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, 6});
        EXPECT_EQ(cmp.Run(stock.get(), c.gouge, c.uncut), -1);
        EXPECT_EQ(cmp.info.GetCount(), 1);
        EXPECT_EQ(TopCode(stock.get()), 0x00);
    }
    Comparison cmp;
    CBassModelComp noDesign;
    EXPECT_EQ(noDesign.BuildReport(cmp.target.get(), &cmp.info), -1);
}

TEST_F(ModelCompTest, BoxBeyondTheGridGivesNoRecords)
{
    const tagMinMax3 boxes[] = {{20, 2, -1, 30, 8, 9}, {-30, 2, -1, -20, 8, 9}, {2, 20, -1, 8, 30, 9}};
    for (const tagMinMax3& box : boxes) {
        Comparison cmp;
        BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, 6});
        ASSERT_EQ(cmp.Run(stock.get(), {0.1}, {0.5}, &box), 0);
        EXPECT_EQ(cmp.info.GetCount(), 0);
        EXPECT_EQ(TopCode(stock.get()), 0x00);
    }
    // A box over the middle keeps its records inside it.
    Comparison cmp;
    BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, 6});
    const tagMinMax3 middle{3.2, 3.2, -1, 6.8, 6.8, 9};
    ASSERT_EQ(cmp.Run(stock.get(), {0.1}, {0.5}, &middle), 0);
    EXPECT_GT(cmp.info.GetCount(), 0);
    EXPECT_FALSE(cmp.info.TileHasValue(BassTileNumber(*stock->pTiles, 1, 1), -1.0, 1e-4));
}

// A box design without its top: the open side must not make the inside test or the sphere
// walk run off; the comparison still ends with a clear status.
FacetsPtr OpenBox(txpos low, txpos high)
{
    FacetsPtr box = BoxFacets(low, high);
    std::vector<std::array<txpos, 6>> kept;
    for (long t = 0; t < box->triangleCount; ++t) {
        std::array<txpos, 6> c{};
        slGetFposVertexFacets(&c[0], &c[1], &c[2], box.get(), t);
        slGetFposNormalFacets(&c[3], &c[4], &c[5], box.get(), t);
        if (c[0].z < high.z - 1e-9 || c[1].z < high.z - 1e-9 || c[2].z < high.z - 1e-9)
            kept.push_back(c);
    }
    FacetsPtr open(slCreateFacets(static_cast<long>(kept.size())));
    for (size_t t = 0; t < kept.size(); ++t) {
        const auto& c = kept[t];
        slInputFposFacets(open.get(), static_cast<long>(t), c[0], c[1], c[2], c[3], c[4], c[5], 5, 1);
    }
    return open;
}

TEST_F(ModelCompTest, OpenDesignAndDegenerateStocksEndCleanly)
{
    {
        SCOPED_TRACE("open design mesh");
        Comparison cmp;
        cmp.design = OpenBox(kDesignLow, kDesignHigh);
        ASSERT_EQ(cmp.design->triangleCount, 10);
        cmp.target = GridStock(kDesignLow, kDesignHigh);
        BassPtr stock = GridStock(kDesignLow, txpos{9.5, 9.5, 6});
        EXPECT_EQ(cmp.Run(stock.get(), {0.1}, {0.5, 2}), 0);
        // The closed sides still see the stock standing 1 above the design.
        EXPECT_GT(cmp.info.GetCount(), 0);
        EXPECT_LE(cmp.info.GetUncutMax(), 2.0 + 1e-9);
    }
    {
        SCOPED_TRACE("stock without bars");
        Comparison cmp;
        BassPtr stock = MakeUnitGridBass(txpos{10, 10, 8});
        EXPECT_EQ(cmp.Run(stock.get(), {0.1}, {0.5}), 0);
        EXPECT_EQ(cmp.info.GetCount(), 0);
    }
    {
        // A grid needs more than one tile along each side: 2 × 2 is the smallest.
        SCOPED_TRACE("the smallest grid");
        Comparison cmp;
        const txpos smallest{1 + 1e-11, 1 + 1e-11, 8}, low{0.25, 0.25, 0};
        cmp.design = BoxFacets(low, txpos{1.75, 1.75, 3});
        cmp.target = MakeUnitGridBass(smallest);
        ASSERT_EQ(cmp.target->pTiles->nTileCount, 4);
        ASSERT_EQ(slBuildBassFacetsCore(cmp.target.get(), cmp.design.get(), 3, txpos{0, 0, 0}), 0);
        BassPtr stock = MakeUnitGridBass(smallest);
        FacetsPtr taller = BoxFacets(low, txpos{1.75, 1.75, 4});
        ASSERT_EQ(slBuildBassFacetsCore(stock.get(), taller.get(), 3, txpos{0, 0, 0}), 0);
        EXPECT_EQ(cmp.Run(stock.get(), {0.1}, {0.5, 2}), 0);
        EXPECT_NEAR(cmp.info.GetUncutMax(), 1.0, 1e-3);
        EXPECT_EQ(TopCodeOf(stock.get(), 1, 1), 0x10);
    }
}

TEST(ModelCompInfoTest, EmptySetAndIteration)
{
    CBassModelCompInfo info;
    double v = 0;
    txpos a{}, b{};
    EXPECT_EQ(info.GetCount(), 0);
    EXPECT_EQ(info.GetGougeMax(), 0.0);
    EXPECT_FALSE(info.GetNext(v, a, b));

    info.Initialize(3, 2, 2);
    info.AppendElm(0, 0, 1.0, a, b);  // tile 0 is never used
    info.AppendElm(0, 7, 1.0, a, b);  // beyond nx × ny
    info.AppendElm(1, 5, -2.0, a, b);
    info.AppendElm(0, 2, 0.0, a, b);
    info.AppendElm(0, 5, -0.5, a, b);
    EXPECT_EQ(info.GetCount(), 3);
    EXPECT_EQ(info.GetGougeMax(), 0.0);  // a value of 0 counts as uncut
    EXPECT_EQ(info.GetUncutMax(), 2.0);
    std::vector<double> order;
    info.GetInit();
    while (info.GetNext(v, a, b))
        order.push_back(v);
    EXPECT_EQ(order, (std::vector<double>{0.0, -2.0, -0.5}));
    EXPECT_FALSE(info.GetNext(v, a, b));
    info.GetInit();
    EXPECT_TRUE(info.GetNext(v, a, b));
}

TEST(ModelCompInfoTest, IsolatedTilesLoseRecordsAndColours)
{
    struct Case {
        const char* name;
        std::vector<int> tiles;  // on a 4 × 4 grid
        std::vector<int> kept;
    } cases[] = {
        {"a single tile", {6}, {}},
        {"two edge neighbours", {6, 7}, {6, 7}},
        {"two corner neighbours", {6, 11}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BassPtr stock = MakeUnitGridBass(txpos{3, 3, 4});
        ASSERT_EQ(stock->pTiles->nTileCntX, 4);
        CBassModelCompInfo info;
        info.Initialize(4, 4, 1);
        for (int t : c.tiles) {
            info.AppendElm(0, t, 1.0, txpos{}, txpos{});
            Fill(*BassBoard(stock.get(), 0, t), SolidColumn(0, 100));
            for (BassBar& b : *BassBoard(stock.get(), 0, t))
                b.AttrL = b.AttrU = 0x11;
        }
        info.FilterIsolatedTiles(stock->pTiles->pStore);
        EXPECT_EQ(info.GetCount(), static_cast<int>(c.kept.size()));
        for (int t : c.tiles) {
            const bool kept = std::find(c.kept.begin(), c.kept.end(), t) != c.kept.end();
            EXPECT_EQ(info.TileHasValue(t, 1.0, 0.0), kept);
            EXPECT_EQ((*BassBoard(stock.get(), 0, t))[0].AttrU, kept ? 0x11 : 0x00);
        }
    }
    CBassModelCompInfo info;
    info.Initialize(2, 2, 1);
    info.AppendElm(0, 1, 1.0, txpos{}, txpos{});
    info.FilterIsolatedTiles(nullptr);
    EXPECT_EQ(info.GetCount(), 0);
}

TEST(ModelCompToleranceTest, MergedListAndLevels)
{
    ModelCompTolerances t;
    t.Build({0.3, 0.1, 1e-10}, {1.0, 0.3 + 1e-11, 0.05});
    EXPECT_EQ(t.merged, (std::vector<double>{0.05, 0.1, 0.3, 1.0}));
    EXPECT_EQ(t.gougeMin, 0.1);
    EXPECT_EQ(t.gougeMax, 0.3);
    EXPECT_EQ(t.uncutMin, 0.05);
    EXPECT_TRUE(t.hasGouge && t.hasUncut);
    EXPECT_EQ(ModelCompTolerances::Level({0.1, 0.2, 0.5}, 0.3), 2);
    EXPECT_EQ(ModelCompTolerances::Level({0.1, 0.2, 0.5}, 0.05), 0);
    EXPECT_EQ(ModelCompTolerances::Level({0.1, 0.2, 0.5}, 0.5 - 1e-11), 3);
}

TEST(ModelCompProbeTest, BetweenBarsOutsideOnWallInside)
{
    BassPtr target = MakeUnitGridBass(txpos{4, 4, 4});
    const double s = target->pTiles->dZScale;
    const int tile = BassTileNumber(*target->pTiles, 1, 1);
    // Two full bars, from 0.5 to 1 and from 2 to 3, and a wall at cross 512 on the Y board.
    auto full = SolidColumn(uint32_t(0.5 * s), uint32_t(1.0 * s));
    auto upper = SolidColumn(uint32_t(2.0 * s), uint32_t(3.0 * s));
    full.insert(full.end(), upper.begin(), upper.end());
    Fill(*BassBoard(target.get(), 0, tile), full);
    Fill(*BassBoard(target.get(), 1, tile),
         {Bar(512, uint32_t(1.0 * s), kBarUpperSolid | kBarSign), Bar(512, uint32_t(2.0 * s), kBarLowerSolid | kBarSign)});
    ModelCompProbe probe;
    probe.Place(target.get(), 1, 1);
    EXPECT_FALSE(probe.Inside(0.25, 100, 0));  // below the first bar
    EXPECT_TRUE(probe.Inside(0.75, 100, 0));
    EXPECT_FALSE(probe.Inside(1.5, 100, 0));   // between the bars
    EXPECT_TRUE(probe.Inside(2.5, 1000, 0));
    EXPECT_FALSE(probe.Inside(3.5, 100, 0));   // above the last
    probe.Place(target.get(), 1, 1);
    EXPECT_TRUE(probe.Inside(1.5, 512, 1));    // on the wall
    EXPECT_TRUE(probe.Inside(1.5, 200, 1));
    EXPECT_FALSE(probe.Inside(1.6, 800, 1));
    probe.Place(target.get(), 9, 9);           // outside the design's grid
    EXPECT_EQ(probe.Tile(), 0);
    EXPECT_FALSE(probe.Inside(0.75, 100, 0));
}

TEST(ModelCompSixRayTest, InsideOutsideAndOffTheBox)
{
    FacetsPtr box = BoxFacets(txpos{0, 0, 0}, txpos{4, 4, 4});
    ASSERT_EQ(slBuildAABBTreeModelFacets(box.get()), 0);
    EXPECT_TRUE(ModelCompSixRayInside(box.get(), txpos{1, 2, 3}));
    EXPECT_FALSE(ModelCompSixRayInside(box.get(), txpos{5, 2, 3}));
    EXPECT_FALSE(ModelCompSixRayInside(box.get(), txpos{2, 2, -1}));
}

} // namespace
