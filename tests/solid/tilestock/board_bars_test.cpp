// Board vector rules: the check codes, the tidying of freshly built boards, sorted
// insertion, chain erasure, and the widening of zero-width chains.
#include <gtest/gtest.h>

#include "solid/tilestock/bass_test_util.h"
#include "tilestock/bass_nodes.h"
#include "tilestock/board_bars.h"

namespace {

constexpr uint8_t X = kBarXBoard;
constexpr uint8_t S = kBarUpperSolid;  // chain start
constexpr uint8_t M = kBarUpperSolid | kBarLowerSolid;
constexpr uint8_t E = kBarLowerSolid;  // chain end
constexpr uint8_t W = kBarWall;
constexpr uint8_t G = kBarSign;

TEST(BoardCheck, RulesAndTheirCodes)
{
    struct Case {
        const char* name;
        std::vector<BassBar> bars;
        int expected;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one chain", {Bar(100, 0, X | S | G), Bar(200, 10, X | M | G), Bar(100, 20, X | E | G)}, 0},
        {"two chains then Y board",
         {Bar(1024, 0, X | S), Bar(1024, 5, X | E), Bar(1024, 8, X | S), Bar(1024, 9, X | E), Bar(10, 0, S),
          Bar(10, 9, E)},
         0},
        {"no solid flag", {Bar(1024, 0, X | S), Bar(1024, 5, X)}, 98},
        {"starts with an end", {Bar(1024, 0, X | E)}, 21},
        {"Y board starts with a middle", {Bar(1024, 0, M)}, 61},
        {"Z goes down", {Bar(1024, 5, X | S), Bar(1024, 4, X | E)}, 12},
        {"equal Z, not walls", {Bar(10, 5, X | S), Bar(20, 5, X | E)}, 12},
        {"equal Z at position 0", {Bar(0, 5, X | S), Bar(0, 5, X | E)}, 0},
        {"start then start", {Bar(1024, 0, X | S), Bar(1024, 5, X | S)}, 13},
        {"sign change after start", {Bar(10, 0, X | S | G), Bar(20, 5, X | E)}, 14},
        {"sign change at full width is fine", {Bar(1024, 0, X | S | G), Bar(20, 5, X | E)}, 0},
        {"end then middle", {Bar(1024, 0, X | S), Bar(1024, 5, X | E), Bar(1024, 6, X | M)}, 15},
        {"middle then start", {Bar(1024, 0, X | S), Bar(1024, 5, X | M), Bar(1024, 6, X | S)}, 16},
        {"sign change after middle", {Bar(10, 0, X | S), Bar(10, 5, X | M), Bar(10, 6, X | E | G)}, 17},
        {"walls at one position",
         {Bar(1024, 0, X | S), Bar(30, 5, X | E | W), Bar(30, 5, X | S | W), Bar(1024, 9, X | E)},
         18},
        {"walls differ in sign",
         {Bar(1024, 0, X | S), Bar(30, 5, X | E | W), Bar(40, 5, X | S | W | G), Bar(1024, 9, X | E)},
         19},
        {"valid wall pair",
         {Bar(1024, 0, X | S), Bar(30, 5, X | E | W), Bar(40, 5, X | S | W), Bar(1024, 9, X | E)},
         0},
        {"X group open before Y", {Bar(1024, 0, X | S), Bar(1024, 5, X | M), Bar(10, 0, S), Bar(10, 9, E)}, 11},
        {"X after Y", {Bar(10, 0, S), Bar(10, 9, E), Bar(1024, 0, X | S), Bar(1024, 5, X | E)}, 51},
        {"odd wall run", {Bar(1024, 0, X | S), Bar(1024, 5, X | E | W)}, 97},
        {"last not an end", {Bar(1024, 0, X | S), Bar(1024, 5, X | M)}, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BassCheckBars(c.bars.data(), c.bars.data() + c.bars.size()), c.expected) << c.name;
}

TEST(BoardNormalize, BringsBuiltBoardsIntoCheckedShape)
{
    struct Case {
        const char* name;
        std::vector<BassBar> in;
        std::vector<uint32_t> words; // expected (position << 21 | z) of the result
    };
    auto w = [](int32_t p, uint32_t z) { return static_cast<uint32_t>(p) << 21 | z; };
    const Case cases[] = {
        {"open chain erased", {Bar(1024, 0, X | S), Bar(1024, 5, X | M)}, {}},
        {"leading end bars erased", {Bar(1024, 0, X | E), Bar(1024, 1, X | M), Bar(500, 2, X | S), Bar(500, 9, X | E)},
         {w(500, 2), w(500, 9)}},
        {"start without a follower erased", {Bar(1024, 0, X | S), Bar(1024, 3, X | S), Bar(1024, 9, X | E)},
         {w(1024, 3), w(1024, 9)}},
        {"middles level merge to the larger position",
         {Bar(10, 0, X | S), Bar(300, 4, X | M), Bar(200, 4, X | M), Bar(10, 9, X | E)},
         {w(10, 0), w(300, 4), w(10, 9)}},
        {"a start inside a chain is erased",
         {Bar(10, 0, X | S), Bar(20, 4, X | M), Bar(30, 5, X | S), Bar(10, 9, X | E)},
         {w(10, 0), w(20, 4), w(10, 9)}},
    };
    for (const Case& c : cases) {
        BassBarVector v;
        Fill(v, c.in);
        BassNormalizeBoardBars(v);
        std::vector<uint32_t> words;
        for (const BassBar& b : v)
            words.push_back(b.BZ);
        EXPECT_EQ(words, c.words) << c.name;
        EXPECT_EQ(BassCheckBoardBars(v), 0) << c.name;
    }
}

TEST(BoardNormalize, MiddlesTakeTheChainsSign)
{
    BassBarVector v;
    Fill(v, {Bar(10, 0, X | S | G), Bar(20, 4, X | M), Bar(1024, 6, X | M), Bar(10, 9, X | E | G)});
    BassNormalizeBoardBars(v);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_TRUE(v[1].Aux & kBarSign);
    EXPECT_FALSE(v[2].Aux & kBarSign); // full width keeps its own
    EXPECT_EQ(BassCheckBoardBars(v), 0);
}

TEST(BoardBars, SortedInsertionPutsAStartAfterAnEndAtTheSameHeight)
{
    BassBarVector v;
    auto insert = [&](const BassBar& b) { BassInsertBar(v, reinterpret_cast<const uint8_t*>(&b) + 4, b.BZ); };
    insert(Bar(1024, 20, X | E));
    insert(Bar(1024, 0, X | S));
    insert(Bar(1024, 10, X | E));
    insert(Bar(1024, 10, X | S));
    ASSERT_EQ(v.size(), 4u);
    const uint32_t zs[] = {0, 10, 10, 20};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(v[i].Z(), zs[i]);
    EXPECT_EQ(v[1].Class(), kBarLowerSolid);
    EXPECT_EQ(v[2].Class(), kBarUpperSolid);
    EXPECT_EQ(v[0].CU, 4); // the 12 bytes after the word arrive unchanged
}

TEST(BoardBars, EraseChainAtHeight)
{
    struct Case {
        uint32_t z;
        size_t left;
    };
    // Chains [0, 10] and [20, 30]; air between them.
    for (Case c : {Case{0, 2}, Case{10, 2}, Case{15, 4}, Case{20, 2}, Case{30, 2}, Case{31, 4}}) {
        BassBarVector v;
        Fill(v, {Bar(1024, 0, X | S), Bar(1024, 10, X | E), Bar(1024, 20, X | S), Bar(1024, 30, X | E)});
        BassEraseChainAt(v, c.z);
        EXPECT_EQ(v.size(), c.left) << c.z;
    }
}

TEST(BoardBars, ZeroWidthChainsAtTheBoardStartGetOneUnit)
{
    BassBarVector v;
    Fill(v, {Bar(0, 3, X | S), Bar(0, 8, X | E), Bar(0, 10, X | S), Bar(5, 12, X | E)});
    BassWidenZeroChains(v);
    EXPECT_EQ(v[0].Position(), 1);
    EXPECT_EQ(v[1].Position(), 1);
    EXPECT_EQ(v[1].Z(), 8u);
    EXPECT_EQ(v[2].Position(), 0);
    EXPECT_EQ(v[3].Position(), 5);
}

TEST(BoardBars, NodePoolAllocatesBlocksOfThirtyThousand)
{
    BassPtr stock = MakeFormedBass({0, 0, 0}, {10, 10, 10});
    BassNodeLists* lists = BassNodeLists::Create(stock->pTiles);
    EXPECT_EQ(lists->heads.size(), static_cast<size_t>(stock->pTiles->nTileCount) + 1);
    for (int i = 0; i < BassNodeLists::kNodesPerBlock; ++i)
        lists->TakeNode();
    EXPECT_EQ(lists->BlockCount(), 1);
    lists->TakeNode();
    EXPECT_EQ(lists->BlockCount(), 2);
    BassNodeLists::Release(stock->pTiles);
    EXPECT_EQ(stock->pTiles->pNodeLists, nullptr);
}

} // namespace
