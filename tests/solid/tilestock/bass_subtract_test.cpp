// Tile stock subtraction: block layout, move order and determinism across worker counts
// and budgets for the tool bars in flight, a stock freed right after its wait, results and last error, moves that cannot cut, and the
// cut volume.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_subtract.h"
#include "support/sanitizer_build.h"

namespace {

TEST(BassSubtractPlan, BlocksFollowTheWindow)
{
    struct Case {
        long w, h;
        BassBlockPlan plan;
    };
    const Case cases[] = {
        {15, 40, {32, 1, 15, 2, 20}}, {16, 16, {32, 1, 16, 1, 16}}, {65, 16, {32, 3, 22, 1, 16}},
        {70, 20, {32, 3, 24, 1, 20}}, {64, 64, {32, 2, 32, 2, 32}}, {1, 1, {32, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const BassBlockPlan p = BassPlanBlocks(c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(p.unit, c.plan.unit);
        EXPECT_EQ(p.countX, c.plan.countX);
        EXPECT_EQ(p.widthX, c.plan.widthX);
        EXPECT_EQ(p.countY, c.plan.countY);
        EXPECT_EQ(p.widthY, c.plan.widthY);
    }
}

class BassSubtractTest : public testing::Test {
protected:
    void SetUp() override { slBassThreadPoolInit(4); }
    void TearDown() override { slBassThreadPoolInit(4); }

    static BassPtr NewStock()
    {
        BassPtr stock = MakeBlockStock(40, 40, 20, 1, 10);
        slBassSubtractInit(stock.get());
        return stock;
    }
};

struct Move {
    bool ball;
    double r;
    txpos a, b;
};

std::vector<Move> RandomMoves(int n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> xy(-2, 42), z(4, 12), radius(0.5, 2);
    std::vector<Move> moves;
    for (int k = 0; k < n; ++k) {
        Move m{k % 2 == 0, radius(gen), {xy(gen), xy(gen), z(gen)}, {}};
        m.b = txpos{m.a.x + xy(gen) / 8 - 2.5, m.a.y + xy(gen) / 8 - 2.5, z(gen)};
        moves.push_back(m);
    }
    return moves;
}

std::vector<FacetsPtr> BuildTools(const std::vector<Move>& moves)
{
    std::vector<FacetsPtr> tools;
    for (const Move& m : moves)
        tools.push_back(SweptTool(m.ball, m.r, m.a, m.b));
    return tools;
}

// Under the sanitizers a quarter of the moves still keeps every worker count busy with
// moves in flight, at a quarter of the time.
#if defined(TX_ADDRESS_SANITIZED)
constexpr int kManyMoves = 250;
#else
constexpr int kManyMoves = 1000;
#endif

TEST_F(BassSubtractTest, ManyMovesGiveTheSameStockWithAnyWorkerCount)
{
    const std::vector<FacetsPtr> tools = BuildTools(RandomMoves(kManyMoves, 7));
    slBassThreadPoolInit(2);
    BassPtr reference = NewStock();
    const std::vector<uint8_t> untouched = StockImage(reference.get());
    long changed = 0;
    for (const FacetsPtr& t : tools)
        changed = BassCombineStatus(changed, slBassSubtractSync(reference.get(), t.get(), nullptr));
    EXPECT_EQ(changed, 1);
    const std::vector<uint8_t> expected = StockImage(reference.get());
    ASSERT_NE(expected, untouched);

    for (int workers : {1, 2, 4, 8}) {
        slBassThreadPoolInit(workers);
        BassPtr stock = NewStock();
        BassSubtractResult* result = slBassSubtractCreateResult();
        for (const FacetsPtr& t : tools)
            slBassSubtractPush(stock.get(), t.get(), nullptr, result);
        EXPECT_EQ(slBassSubtractGetResult(*result), 1) << workers;
        EXPECT_EQ(StockImage(stock.get()), expected) << workers << " workers";
        slBassSubtractDestroyResult(result);
    }
}

// However little room the tool bars in flight are given, every move is shaded in time and
// the stock comes out as it does one move at a time. The moves of each pair are pushed in
// reverse, as the cutter's sweep tasks may hand them on: with no room at all, the earlier
// move must still start while the later one, shaded, waits for it.
TEST_F(BassSubtractTest, MovesWaitingForRoomToShadeCutTheSameStock)
{
    const std::vector<FacetsPtr> tools = BuildTools(RandomMoves(150, 5));
    BassPtr serial = NewStock();
    for (const FacetsPtr& t : tools)
        slBassSubtractSync(serial.get(), t.get(), nullptr);
    const std::vector<uint8_t> expected = StockImage(serial.get());
    for (int workers : {1, 8})
        for (size_t budget : {size_t{0}, size_t{40000}}) {
            slBassThreadPoolInit(workers);
            BassPtr stock = NewStock();
            BassEngineOf(stock.get())->SetBarBudget(budget);
            for (size_t k = 0; k + 1 < tools.size(); k += 2) {
                const BassTicket first = slBassThreadPoolPushSerialTarget();
                const BassTicket second = slBassThreadPoolPushSerialTarget();
                slBassSubtractPush(stock.get(), second, slCopyFacets(tools[k + 1].get()), nullptr, nullptr);
                slBassSubtractPush(stock.get(), first, slCopyFacets(tools[k].get()), nullptr, nullptr);
            }
            EXPECT_EQ(slBassSubtractGetResult(stock.get()), 1) << workers << " workers, budget " << budget;
            EXPECT_EQ(StockImage(stock.get()), expected) << workers << " workers, budget " << budget;
        }
}

// A task queued between moves reads the stock as the moves before it left it, however far
// the lanes have run ahead with the moves pushed before and after it.
TEST_F(BassSubtractTest, AReadBetweenMovesSeesExactlyTheMovesBeforeIt)
{
    const std::vector<FacetsPtr> tools = BuildTools(RandomMoves(120, 11));
    const std::vector<size_t> readsAfter = {0, 1, 2, 30, 31, 77, 119};
    BassPtr serial = NewStock();
    std::vector<std::vector<uint8_t>> expected;
    for (size_t k = 0; k < tools.size(); ++k) {
        slBassSubtractSync(serial.get(), tools[k].get(), nullptr);
        if (std::find(readsAfter.begin(), readsAfter.end(), k) != readsAfter.end())
            expected.push_back(StockImage(serial.get()));
    }
    for (int workers : {1, 8}) {
        slBassThreadPoolInit(workers);
        BassPtr stock = NewStock();
        std::vector<std::vector<uint8_t>> seen(readsAfter.size());
        size_t next = 0;
        for (size_t k = 0; k < tools.size(); ++k) {
            slBassSubtractPush(stock.get(), tools[k].get(), nullptr, nullptr);
            if (next < readsAfter.size() && readsAfter[next] == k) {
                slBassThreadPoolPushSerial([&seen, next, s = stock.get()](int32_t) { seen[next] = StockImage(s); });
                ++next;
            }
        }
        slBassSubtractGetResult(stock.get());
        for (size_t r = 0; r < readsAfter.size(); ++r)
            EXPECT_EQ(seen[r], expected[r]) << workers << " workers, read after move " << readsAfter[r];
    }
}

// A stock may be freed as soon as the wait for its moves returns (as a save does before the
// stock is dropped): the workers that closed the last tickets no longer touch its engine,
// which a sanitizer build sees as freed memory read, and the next stock (often at the same
// address) is cut as a fresh one is.
TEST_F(BassSubtractTest, AStockFreedRightAfterItsWaitIsNoLongerTouched)
{
    std::vector<FacetsPtr> tools;
    for (int k = 0; k < 3; ++k)  // across every lane, with fixes at each lane's edge
        tools.push_back(SweptTool(k % 2 == 0, 1.5, txpos{2.0 + 10 * k, 1, 8}, txpos{38.0 - 6 * k, 39, 9}));
    BassPtr serial = NewStock();
    for (const FacetsPtr& t : tools)
        slBassSubtractSync(serial.get(), t.get(), nullptr);
    const std::vector<uint8_t> expected = StockImage(serial.get());

    slBassThreadPoolInit(8);
    for (int round = 0; round < 40; ++round) {
        BassPtr stock = NewStock();
        for (const FacetsPtr& t : tools)
            slBassSubtractPush(stock.get(), t.get(), nullptr, nullptr);
        EXPECT_EQ(slBassSubtractGetResult(stock.get()), 1) << "round " << round;
        if (round % 8 == 0) {
            EXPECT_EQ(StockImage(stock.get()), expected) << "round " << round;
        }
    }
}

TEST_F(BassSubtractTest, ALaterMoveShadedFirstStillAppliesAfterTheEarlierOne)
{
    FacetsPtr first = SweptTool(true, 2.5, txpos{10, 10, 6}, txpos{30, 12, 9});
    FacetsPtr second = SweptTool(false, 3, txpos{12, 8, 8}, txpos{28, 14, 5});

    BassPtr serial = NewStock();
    slBassSubtractSync(serial.get(), first.get(), nullptr);
    slBassSubtractSync(serial.get(), second.get(), nullptr);

    BassPtr stock = NewStock();
    BassTicket place = slBassThreadPoolPushSerialTarget();
    slBassSubtractPush(stock.get(), second.get(), nullptr, nullptr);
    slBassThreadPoolWait();  // the second move is shaded and waiting for its turn
    slBassSubtractPush(stock.get(), place, slCopyFacets(first.get()), nullptr, nullptr);
    EXPECT_EQ(slBassSubtractGetResult(stock.get()), 1);
    EXPECT_EQ(StockImage(stock.get()), StockImage(serial.get()));
}

TEST_F(BassSubtractTest, MovesThatCannotCutStillReleaseTheirPlace)
{
    BassPtr stock = NewStock();
    const std::vector<uint8_t> before = StockImage(stock.get());
    FacetsPtr far = ToolAt(true, 1, 100, 100, 5);
    FacetsPtr above = ToolAt(true, 1, 20, 20, 15);  // over the material, inside the box
    BassSubtractResult* result = slBassSubtractCreateResult();
    slBassSubtractPush(stock.get(), far.get(), nullptr, result);
    slBassSubtractPush(stock.get(), above.get(), nullptr, result);
    slBassSubtractPush(stock.get(), nullptr, nullptr, result);

    BassPtr noEngine = MakeBlockStock(10, 10, 10, 1, 5);
    slBassSubtractPush(noEngine.get(), slBassThreadPoolPushSerialTarget(), slCopyFacets(far.get()), nullptr, result);

    EXPECT_EQ(slBassSubtractGetResult(*result), 0);
    EXPECT_EQ(StockImage(stock.get()), before);
    FacetsPtr cut = ToolAt(false, 2, 20, 20, 5);
    EXPECT_EQ(slBassSubtractSync(stock.get(), cut.get(), nullptr), 1);
    slBassSubtractDestroyResult(result);
}

TEST_F(BassSubtractTest, AFailedBoardIsReportedOnceAndNotHiddenByLaterChanges)
{
    BassPtr stock = NewStock();
    const int32_t tile = BassTileNumber(*stock->pTiles, 20, 20);
    BassBarVector* board = BassBoard(stock.get(), 0, tile);
    board->push_back(Bar(1024, 0x1FFF00, kBarXBoard | kBarUpperSolid));  // a run that never ends
    slBassSubtractUpdateZMap(stock.get());

    BassSubtractResult* result = slBassSubtractCreateResult();
    FacetsPtr broken = ToolAt(false, 2, 20.5, 20.5, 5);
    FacetsPtr fine = ToolAt(false, 2, 5, 5, 5);
    slBassSubtractPush(stock.get(), broken.get(), nullptr, result);
    slBassSubtractPush(stock.get(), fine.get(), nullptr, result);
    EXPECT_EQ(slBassSubtractGetResult(*result), -1);
    EXPECT_EQ(slBassSubtractGetResult(*result), -1);  // a result can be waited for again
    EXPECT_EQ(slBassSubtractGetLastError(stock.get()), -1);
    EXPECT_EQ(slBassSubtractGetLastError(stock.get()), 0);

    slBassSubtractPush(stock.get(), ToolAt(false, 1, 30, 30, 5).get(), nullptr, nullptr);
    EXPECT_EQ(slBassSubtractGetResult(stock.get()), 1);
    EXPECT_EQ(slBassSubtractGetLastError(stock.get()), 0);  // a positive status stays
    EXPECT_EQ(slBassSubtractGetResult(stock.get()), 1);
    slBassSubtractResetResult(stock.get());
    EXPECT_EQ(slBassSubtractGetResult(stock.get()), 0);
    slBassSubtractDestroyResult(result);
}

TEST_F(BassSubtractTest, CutVolumeOfASlotMatchesItsAnalyticVolume)
{
    BassPtr stock = MakeBlockStock(20, 20, 10, 0.25, 10);
    slBassSubtractInit(stock.get());
    EXPECT_DOUBLE_EQ(slBassSubtractCutVolumeTerm(stock.get()), 0);

    FacetsPtr slot(slBoxFacets(30, 4, 3));
    Translate(slot.get(), -5 - (slot->boxMin.x + kBoxGrowth), 8.1 - (slot->boxMin.y + kBoxGrowth),
              7 - (slot->boxMin.z + kBoxGrowth));
    slBassSubtractCutVolumeInit(stock.get());
    EXPECT_EQ(slBassSubtractSync(stock.get(), slot.get(), nullptr), 1);
    const double volume = slBassSubtractCutVolumeTerm(stock.get());
    // The slot leaves the stock's tile range on both sides: its full length x 4 x 3 goes.
    const double expected = stock->pTiles->nTileCntX * stock->dTileSize * 4 * 3;
    EXPECT_NEAR(volume, expected, expected * 0.002);
    EXPECT_DOUBLE_EQ(slBassSubtractCutVolumeTerm(stock.get()), volume);
}

} // namespace
