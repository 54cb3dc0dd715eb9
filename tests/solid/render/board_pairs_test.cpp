#include "render/board_pairs.h"
#include "render/pair_spans.h"
#include "render/tile_boards.h"
#include "solid/render/column_pass.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

BassBar bar(uint8_t aux, uint32_t z, int32_t position = 0, uint8_t colour = 3)
{
    BassBar b{};
    b.SetWord(position, z);
    b.Aux = static_cast<uint8_t>(aux | kBarXBoard);
    b.CL = b.CU = colour;
    b.U[2] = b.L[2] = 127;
    return b;
}

BassBarVector board(std::initializer_list<BassBar> bars)
{
    BassBarVector v;
    for (const BassBar& b : bars)
        v.push_back(b);
    return v;
}

// A stock of unit Z steps and a one-column pass where a bar at height Z has its pixel centre
// on row Z (bases half a row up).
class BoardPairs : public ::testing::Test {
protected:
    void SetUp() override
    {
        tiles_.dZStep = 1;
        tiles_.pViewSection = &section_;
        stock_.pTiles = &tiles_;
        stock_.dTileSize = 1;
        pass_.r.rowsPerZ = 1;
        pass_.r.bass = &stock_;
        BassInitFreeRows(rows_, 0, 99);
    }

    long draw(const BassBarVector& bars, BassVertexPair& pair)
    {
        pointers_.clear();
        for (const BassBar& b : bars)
            pointers_.push_back(&b);
        pair.bars = pointers_.data();
        pair.barCount = static_cast<uint32_t>(pointers_.size());
        return BassRenderBoardPairs(&stock_, &pass_.r, pair, rows_);
    }

    BassTiles tiles_{};
    BassViewSection section_{};
    SLbass stock_{};
    ColumnPass pass_{100};
    BassFreeRowList rows_;
    std::vector<const BassBar*> pointers_;
};

TEST_F(BoardPairs, AChainOfThreeBarsGivesTwoPairsInBothDirections)
{
    const BassBarVector bars = board({bar(0x20, 10), bar(0x30, 20), bar(0x10, 30)});
    for (long lowNear : {1L, 0L}) {
        SCOPED_TRACE(lowNear);
        pass_.depth.assign(100, 1.0f);
        BassInitFreeRows(rows_, 0, 99);
        pass_.r.lowNear = lowNear;
        pass_.r.flags = kBassShowPick;
        BassVertexPair pair{};
        pair.screenBase.y = 0.5;
        for (auto [pickRow, z] : {std::pair{15L, 15L}, std::pair{25L, 25L}}) {
            pass_.r.pickRow = pickRow;
            pass_.r.pickFound = 0;
            BassInitFreeRows(rows_, 0, 99);
            EXPECT_EQ(draw(bars, pair), 0);
            EXPECT_TRUE(pass_.r.pickFound);
            EXPECT_EQ(pass_.r.pickZ, z);
        }
        // The top bar lies on a pixel centre: its row belongs to the face above it.
        EXPECT_EQ(pass_.Written(), Range(10, 29));
        // Upward the last pair drawn is the top one; downward the bottom one.
        EXPECT_EQ(pair.firstIndex, lowNear ? 1u : 0u);
        EXPECT_EQ(pair.secondIndex, lowNear ? 2u : 1u);
    }
}

// A wall whose ends project onto pixel centres, give or take the rounding of the projection,
// covers the rows GL gives it: its bottom row and not its top one (the front view's wall drew
// one row above its top and left its bottom row to the farther floor).
TEST_F(BoardPairs, AVertexOnAPixelCentreGivesItsRowToTheFaceAboveIt)
{
    const BassBarVector bars = board({bar(0x20, 10), bar(0x10, 20)});
    pass_.r.lowNear = 1;
    const struct {
        double offset;
        long first, last;
    } cases[] = {{0, 10, 19}, {2e-6, 10, 19}, {-2e-6, 10, 19}, {0.3, 11, 20}, {-0.3, 10, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        pass_.depth.assign(100, 1.0f);
        BassInitFreeRows(rows_, 0, 99);
        BassVertexPair pair{};
        pair.screenBase.y = 0.5 + c.offset;
        EXPECT_EQ(draw(bars, pair), 0);
        EXPECT_EQ(pass_.Written(), Range(c.first, c.last));
    }
}

TEST_F(BoardPairs, AnOpenerEndingTheBoardIsMalformed)
{
    pass_.r.lowNear = 1;
    BassVertexPair pair{};
    EXPECT_EQ(draw(board({bar(0x20, 10), bar(0x10, 20), bar(0x20, 30)}), pair), kBassMalformedBoard);
}

TEST_F(BoardPairs, AHorizontalSectionCutsThePairs)
{
    section_ = {1, 603, {}, 0, 9};
    pass_.r.sectionZ = 25;
    pass_.r.lowNear = 0;
    const struct {
        const char* name;
        uint32_t low, high;
        long status;
        int32_t capMode;
        int32_t highZ;
    } cases[] = {
        {"wholly above", 30, 40, -1, 0, 0},
        {"crossing the section", 10, 40, 0, 2, 25},
        {"wholly below", 10, 20, 0, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BassBar low = bar(0x20, c.low), high = bar(0x10, c.high);
        BassVertexPair pair{};
        pair.first.bar = &low;
        pair.second.bar = &high;
        EXPECT_EQ(BassMakePairVertices(&stock_, &pass_.r, pair), c.status);
        if (c.status)
            continue;
        EXPECT_EQ(pair.capMode, c.capMode);
        EXPECT_EQ(pair.second.z, c.highZ);
        EXPECT_EQ(pair.second.colourAbove, c.capMode == 2 ? 9u : 3u);
    }
}

TEST_F(BoardPairs, ABiasAcrossARowBoundaryFoldsThePair)
{
    pass_.r.lowNear = 0;
    const struct {
        double bias;
        uint32_t fold;
        int32_t highRow;
    } cases[] = {{0.7, 1, 20}, {0.2, 0, 20}, {0, 0, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bias);
        pass_.r.sumStep = {0, c.bias, 0};
        const BassBar low = bar(0x20, 10), high = bar(0x10, 20);
        BassVertexPair pair{};
        pair.screenBase = {0, 1, 0};
        pair.first.bar = &low;
        pair.second.bar = &high;
        ASSERT_EQ(BassMakePairVertices(&stock_, &pass_.r, pair), 0);
        EXPECT_EQ(pair.fold, c.fold);
        EXPECT_EQ(pair.second.row, static_cast<int32_t>(20.5 + c.bias));
        EXPECT_EQ(pair.first.row, 10); // the opener carries no flat face downward
        if (c.fold) {
            EXPECT_EQ(pair.foldRow, c.highRow);
            EXPECT_NEAR(pair.foldFraction, 0.5, 1e-12);
        }
    }
}

// A cell whose four boards are given as lists; the pass' near corner and board family choose.
class TileBoards : public BoardPairs {
protected:
    long drawA(const BassBarVector* const lists[4])
    {
        BassRenderContext c;
        c.stock = &stock_;
        c.view = &pass_.r;
        return BassRenderTileBoardsA(c, drawers(), lists, rows_);
    }
    long drawB(const BassBarVector* const lists[4])
    {
        BassRenderContext c;
        c.stock = &stock_;
        c.view = &pass_.r;
        return BassRenderTileBoardsB(c, drawers(), lists, rows_);
    }
    BassBoardDrawers drawers() { return {{&pairs_[0], &pairs_[1], &pairs_[2]}}; }

    static BassVertexPair centred()
    {
        BassVertexPair p{};
        p.screenBase.y = 0.5;
        return p;
    }

    BassVertexPair pairs_[3] = {centred(), centred(), centred()};
    // Boards at distinct heights, so the rows written tell which was drawn.
    const BassBarVector first_ = board({bar(0x20, 10), bar(0x10, 14)});
    const BassBarVector second_ = board({bar(0x20, 20), bar(0x10, 24)});
    const BassBarVector third_ = board({bar(0x20, 30), bar(0x10, 34)});
    const BassBarVector fourth_ = board({bar(0x20, 40), bar(0x10, 44)});
    const BassBarVector empty_{};
};

// The boards' bars lie on pixel centres: each run stops below its top bar's row.
TEST_F(TileBoards, OneBoardIsDrawnOnlyWhenTwoHoldBarsInTheQuadrantsOrder)
{
    const struct {
        const char* name;
        long quadrant, boardCode;
        const BassBarVector *l1, *l2, *l3, *l4;
        std::vector<long> rows;
        int drawer;
        int32_t code;
    } cases[] = {
        {"a single board draws nothing", 0, 1, &first_, &empty_, nullptr, &empty_, {}, -1, 0},
        {"quadrant 0, X family: list 1", 0, 1, &first_, &second_, &third_, &fourth_, Range(10, 13), 0, 1},
        {"quadrant 0, Y family: list 2", 0, 16, &first_, &second_, &third_, &fourth_, Range(20, 23), 0, 16},
        {"quadrant 2, Y family, lists 4 and 3 empty: list 2", 2, 16, &first_, &second_, &empty_, &empty_,
         Range(20, 23), 0, 16},
        {"quadrant 1, Y family: list 4", 1, 16, &first_, &second_, &third_, &fourth_, Range(40, 43), 1, 16},
        {"quadrant 3, X family: list 3", 3, 1, &first_, &second_, &third_, &fourth_, Range(30, 33), 2, 1},
        {"no quadrant", 4, 1, &first_, &second_, &third_, &fourth_, {}, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pass_.depth.assign(100, 1.0f);
        BassInitFreeRows(rows_, 0, 99);
        for (BassVertexPair& p : pairs_)
            p = centred();
        pass_.r.quadrant = c.quadrant;
        pass_.r.boardCode = c.boardCode;
        const BassBarVector* lists[4] = {c.l1, c.l2, c.l3, c.l4};
        EXPECT_EQ(drawA(lists), 0);
        EXPECT_EQ(pass_.Written(), c.rows);
        if (c.drawer >= 0) {
            EXPECT_EQ(pairs_[c.drawer].boardCode, c.code);
        }
    }
}

TEST_F(TileBoards, TwoBoardsInTheFamilysOrderAndAPickStopsTheSecond)
{
    pass_.r.quadrant = 0;
    const BassBarVector* lists[4] = {&first_, &second_, &third_, &fourth_};
    pass_.r.boardCode = 16;
    EXPECT_EQ(drawB(lists), 0);
    std::vector<long> both = Range(10, 13);
    const std::vector<long> y = Range(20, 23);
    both.insert(both.end(), y.begin(), y.end());
    EXPECT_EQ(pass_.Written(), both);
    EXPECT_EQ(pairs_[1].boardCode, 16);
    EXPECT_EQ(pairs_[0].boardCode, 1);

    // A pick found on the first board drawn leaves the second undrawn.
    pass_.depth.assign(100, 1.0f);
    BassInitFreeRows(rows_, 0, 99);
    pass_.r.flags = kBassShowPick;
    pass_.r.pickRow = 22;
    EXPECT_EQ(drawB(lists), 0);
    EXPECT_TRUE(pass_.r.pickFound);
    EXPECT_EQ(pass_.Written(), y);
}

TEST_F(TileBoards, ABoardNotOpeningWithARunIsMalformed)
{
    const BassBarVector bad = board({bar(0x10, 10), bar(0x20, 12), bar(0x10, 14)});
    const BassBarVector* lists[4] = {&bad, &second_, nullptr, nullptr};
    pass_.r.boardCode = 1;
    EXPECT_EQ(drawA(lists), kBassMalformedBoard);
    EXPECT_EQ(drawB(lists), kBassMalformedBoard);
    EXPECT_TRUE(pass_.Written().empty());
    BassBarList out;
    EXPECT_EQ(BassCollectTileElements(&first_, out), 0);
    EXPECT_EQ(out.size(), 2u);
}

} // namespace
