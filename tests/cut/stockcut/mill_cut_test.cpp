// The milling cut of a linear move: a slot removes its analytic volume, moves that do not
// cut remove nothing, bad calls touch nothing, the cut stock does not depend on the number
// of workers, and the clearance checks flag the edge in a rapid move, the shank and the
// holder where they meet material.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <thread>
#include <memory>
#include <vector>

#include "cut/fixtures/tool_fixtures.h"
#include "cut/stockcut/stock_fixtures.h"
#include "sl_angle.h"
#include "sl_bass_pool.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "stockcut/clearance_checks.h"
#include "support/scratch_fixture.h"
#include "txl_toolshape.h"

namespace {

constexpr long kFeed = kTxlCutRemove;
constexpr long kRapidChecked = 2 | kTxlCutCheckEdge | kTxlCutCheckShank;
constexpr long kFeedChecked = kTxlCutRemove | kTxlCutCheckShank;

struct StockDeleter {
    void operator()(TXLstock* s) const { txlDestroyStock(s); }
};
using StockPtr = std::unique_ptr<TXLstock, StockDeleter>;

tagSLm4x4s Identity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

tagSLm4x4s transposed(const tagSLm4x4s& m)
{
    tagSLm4x4s t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[4 * c + r] = m.m[4 * r + c];
    return t;
}

// A milling tool with its solid; a holder of diameter 30 and length 40 when asked.
tagToolList BuiltTool(int kind, double dia, double length, double edge, bool holder = false)
{
    tagToolList tool = MillingTool(kind, dia, length, edge);
    tagHolderList h{};
    h.id = 1;
    h.kind = kHolderStd;
    h.values[h.valueCount++] = 30;
    h.values[h.valueCount++] = 40;
    tool.holderNo = holder ? 1 : 0;
    EXPECT_EQ(txlBuildToolShape(&tool, holder ? &h : nullptr, 1, 0, 36), 0);
    return tool;
}

struct Move {
    txpos from, to;
    long direction;
};

long Cut(TXLstock* stock, tagToolList& tool, long flags, const Move& m, long* cutResult = nullptr,
         long* checkResult = nullptr)
{
    const tagSLm4x4s identity = Identity();
    long direction = m.direction;
    return txlLinMillStock(stock, &tool, flags, m.from, m.to, &identity, &identity, &direction, 3, 0.01, cutResult,
                           checkResult);
}

// Plunges, ramps and level moves of a ball end mill: several tasks per move.
const std::vector<Move> kBallMoves = {
    {{10, 10, 25}, {10, 10, 14}, 1},  {{10, 10, 14}, {45, 12, 12}, 0}, {{45, 12, 12}, {45, 30, 16}, 0},
    {{45, 30, 16}, {12, 28, 10}, 0},  {{12, 28, 10}, {12, 28, 25}, -1}, {{30, 5, 25}, {30, 5, 8}, 1},
    {{30, 5, 8}, {30, 35, 8}, 0},     {{30, 35, 8}, {50, 20, 18}, 0},
};

class MillCut : public ScratchFolder {
protected:
    static void SetUpTestSuite() { slBassThreadPoolInit(3); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }

    // The stock body after the ball moves, built under `buildWorkers` and cut under `cutWorkers`.
    std::string BallCutBody(int buildWorkers, int cutWorkers)
    {
        const std::wstring path = Path("workers.wrk");
        slBassThreadPoolInit(buildWorkers);
        StockPtr stock(MakeBoxStock(60, 40, 20));
        slBassThreadPoolInit(cutWorkers);
        tagToolList tool = BuiltTool(kToolBall, 8, 50, 20);
        for (const Move& m : kBallMoves)
            EXPECT_EQ(Cut(stock.get(), tool, kFeed, m), 0);
        EXPECT_EQ(txlSaveStock(stock.get(), path.c_str(), WorkFileHeader().c_str(), kTxlStockBodyV2), 0);
        return ReadBytes(path);
    }
};

TEST_F(MillCut, SlotOfFlatEndMillRemovesItsAnalyticVolume)
{
    StockPtr stock(MakeBoxStock(60, 40, 20, 3));
    ASSERT_TRUE(stock);
    txlSetStockSettingPos(stock.get(), txpos{100, 50, 0}); // moves arrive in machine coordinates
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const double before = slVolumeBass(stock->bass);
    long cutResult = -99;
    ASSERT_EQ(Cut(stock.get(), tool, kFeed, {{110, 70, 15}, {150, 70, 15}, 0}, &cutResult), 0);
    EXPECT_EQ(cutResult, 1);
    const double removed = before - slVolumeBass(stock->bass);
    const double slot = 40 * 10 * 5 + kPi * 5 * 5 * 5; // straight part and the two half-disc ends
    EXPECT_NEAR(removed, slot, slot * 0.01);
}

// A tool may stand in uncut material when a move starts (a rapid removes nothing), so a move
// along its own axis must take the material of the tool at both ends, whichever way it goes
// and whichever way the tool lies. The cutting part (D10, 20 long) stands with its axis
// inside the 60 x 40 x 20 box, so each removed volume is a cylinder of 25 pi times the
// length of the box the cutting part passes over, start and end included, and for the ball
// end mill a half ball (2/3 pi 125) where its tip ends in the box.
TEST_F(MillCut, AnAxialMoveRemovesTheToolAtItsStart)
{
    // Rows are where the tool frame's x, y and z point in the stock.
    const auto frame = [](txpos x, txpos y, txpos z) {
        tagSLm4x4s m = Identity();
        const txpos rows[] = {x, y, z};
        for (int r = 0; r < 3; ++r) {
            m.m[4 * r] = rows[r].x;
            m.m[4 * r + 1] = rows[r].y;
            m.m[4 * r + 2] = rows[r].z;
        }
        return m;
    };
    const tagSLm4x4s upright = Identity();
    const tagSLm4x4s turned = frame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}); // upright, a quarter turn about its axis
    const tagSLm4x4s lying = frame({0, 0, -1}, {0, 1, 0}, {1, 0, 0});  // the shank toward +x
    const double disc = kPi * 5 * 5, halfBall = 2.0 / 3 * kPi * 125;
    const struct {
        const char* name;
        int kind;
        const tagSLm4x4s& posture;
        Move move;
        double expected;
    } cases[] = {
        {"upright toward its tip", kToolFlat, upright, {{20, 20, 10}, {20, 20, 5}, 1}, 15 * disc},
        {"upright toward its shank", kToolFlat, upright, {{20, 20, 5}, {20, 20, 15}, -1}, 15 * disc},
        {"turned toward its tip", kToolFlat, turned, {{20, 20, 10}, {20, 20, 5}, 1}, 15 * disc},
        {"turned toward its shank", kToolFlat, turned, {{20, 20, 5}, {20, 20, 15}, -1}, 15 * disc},
        {"lying toward its tip", kToolFlat, lying, {{50, 20, 10}, {30, 20, 10}, 1}, 30 * disc},
        {"lying toward its shank", kToolFlat, lying, {{-10, 20, 10}, {20, 20, 10}, -1}, 40 * disc},
        {"lying ball toward its tip", kToolBall, lying, {{50, 20, 10}, {30, 20, 10}, 1}, halfBall + 25 * disc},
        {"lying ball toward its shank", kToolBall, lying, {{5, 20, 10}, {15, 20, 10}, -1}, halfBall + 25 * disc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StockPtr stock(MakeBoxStock(60, 40, 20, 3));
        tagToolList tool = BuiltTool(c.kind, 10, 50, 20);
        const tagSLm4x4s toolFrame = transposed(c.posture);
        long direction = c.move.direction;
        const double before = slVolumeBass(stock->bass);
        ASSERT_EQ(txlLinMillStock(stock.get(), &tool, kFeed, c.move.from, c.move.to, &c.posture, &toolFrame, &direction,
                                  3, 0.01, nullptr, nullptr),
                  0);
        slBassSubtractGetResult(stock->bass);
        EXPECT_NEAR(before - slVolumeBass(stock->bass), c.expected, c.expected * 0.01);
    }
}

// A move keeps the tool as it was when the move was queued: a tool changed in place before
// the queued cut has run cuts the next move with its new shape, and this one with its old.
TEST_F(MillCut, AToolChangedInPlaceCutsOnlyTheMovesQueuedAfterIt)
{
    StockPtr stock(MakeBoxStock(60, 40, 20, 3));
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const double before = slVolumeBass(stock->bass);
    const auto slot = [](double r) { return 40 * 2 * r * 5 + kPi * r * r * 5; };
    ASSERT_EQ(Cut(stock.get(), tool, kFeed, {{10, 10, 15}, {50, 10, 15}, 0}), 0);
    tagToolShape& shape = *tool.millShape;
    for (int ring = 0; ring < shape.ringcount; ++ring)
        for (double& v : shape.ringpos[ring])
            v *= 0.5; // the same flat end mill at half its diameter
    ASSERT_EQ(Cut(stock.get(), tool, kFeed, {{10, 28, 15}, {50, 28, 15}, 0}), 0);
    slBassSubtractGetResult(stock->bass);
    const double expected = slot(5) + slot(2.5);
    EXPECT_NEAR(before - slVolumeBass(stock->bass), expected, expected * 0.01);
}

TEST_F(MillCut, MovesThatDoNotCutRemoveNothing)
{
    StockPtr stock(MakeBoxStock(60, 40, 20));
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    const double before = slVolumeBass(stock->bass);
    const struct {
        const char* name;
        long flags;
        Move move;
    } cases[] = {
        {"rapid without checks", 2, {{10, 20, 15}, {50, 20, 15}, 0}},
        {"feed in the air", kFeed, {{10, 20, 25}, {50, 20, 25}, 0}},
        {"feed beside the stock", kFeed, {{-10, -20, 5}, {70, -20, 5}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        long cutResult = -99;
        EXPECT_EQ(Cut(stock.get(), tool, c.flags, c.move, &cutResult), 0);
        EXPECT_EQ(cutResult, 0);
    }
    slBassSubtractGetResult(stock->bass);
    EXPECT_EQ(slVolumeBass(stock->bass), before);
}

TEST_F(MillCut, BadCallsTouchNothing)
{
    StockPtr stock(MakeBoxStock(60, 40, 20));
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    tagToolList noSolid = MillingTool(kToolFlat, 10, 50, 20);
    const tagSLm4x4s m = Identity();
    long direction = 0;
    const txpos a{10, 20, 15}, b{50, 20, 15};
    EXPECT_EQ(txlLinMillStock(stock.get(), nullptr, kFeed, a, b, &m, &m, &direction, 3, 0.01, nullptr, nullptr),
              kTxlErrRefused);
    EXPECT_EQ(txlLinMillStock(stock.get(), &noSolid, kFeed, a, b, &m, &m, &direction, 3, 0.01, nullptr, nullptr),
              kTxlErrRefused);
    EXPECT_EQ(txlLinMillStock(stock.get(), &tool, kFeed, a, b, nullptr, &m, &direction, 3, 0.01, nullptr, nullptr),
              kTxlErrRefused);
    EXPECT_EQ(txlLinMillStock(stock.get(), &tool, kFeed, a, b, &m, nullptr, &direction, 3, 0.01, nullptr, nullptr),
              kTxlErrRefused);
    EXPECT_EQ(txlLinMillStock(stock.get(), &tool, kFeed, a, b, &m, &m, nullptr, 3, 0.01, nullptr, nullptr),
              kTxlErrRefused);
    EXPECT_EQ(txlLinMillStock(nullptr, &tool, kFeed, a, b, &m, &m, &direction, 3, 0.01, nullptr, nullptr),
              kTxlErrArgument);
    EXPECT_EQ(slBassSubtractGetResult(stock->bass), 0);
}

TEST_F(MillCut, CutStockIsTheSameWithOneOrManyWorkers)
{
    const std::string one = BallCutBody( 1, 1);
    const std::string three = BallCutBody( 3, 3);
    slBassThreadPoolInit(3);
    ASSERT_EQ(one.size(), three.size());
    size_t firstDifference = 0;
    while (firstDifference < one.size() && one[firstDifference] == three[firstDifference])
        ++firstDifference;
    EXPECT_EQ(firstDifference, one.size()) << "the bodies differ from this byte on";
}

// The pool may be resized while a stock lives; every worker still needs its own buffers.
TEST_F(MillCut, PoolResizedAfterTheStockIsBuiltCutsTheSame)
{
    const std::string reference = BallCutBody( 1, 1);
    const int most = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int workers = 1; workers <= most; ++workers)
        EXPECT_TRUE(BallCutBody( 1, workers) == reference) << workers << " workers";
    EXPECT_TRUE(BallCutBody( most, 1) == reference) << "shrunk to one worker";
    slBassThreadPoolInit(3);
}

// Moves far beyond any stock (a typo, a runaway macro value) cut exactly what lies in the
// stock; moves beyond what a double can place a tool at, or that are no numbers, are
// refused and cut nothing.
TEST_F(MillCut, HugeMovesCutTheirPartInTheStockAndNonNumbersAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        Move move;
        double removed; // negative: refused
    } cases[] = {
        {"level slot 1e9 long", {{-1e9, 15, 15}, {1e9, 15, 15}, 0}, 40 * 10 * 5},
        {"plunge from 1e12", {{20, 15, 1e12}, {20, 15, 15}, 1}, kPi * 5 * 5 * 5},
        {"ramp out to 1e11", {{20, 15, 15}, {1e11, 15, 1e11}, 0}, 0},
        {"level slot 1e20 long", {{-1e20, 15, 15}, {1e20, 15, 15}, 0}, -1},
        {"plunge from 1e20", {{20, 15, 1e20}, {20, 15, 15}, 1}, -1},
        {"infinite end", {{20, 15, 15}, {inf, 15, 15}, 0}, -1},
        {"no number", {{20, 15, 15}, {std::nan(""), 15, 15}, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StockPtr stock(MakeBoxStock(40, 30, 20, 3));
        tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
        const double before = slVolumeBass(stock->bass);
        long cutResult = -99;
        const long status = Cut(stock.get(), tool, kFeed, c.move, &cutResult);
        slBassSubtractGetResult(stock->bass);
        const double removed = before - slVolumeBass(stock->bass);
        if (c.removed < 0) {
            EXPECT_LT(std::min(status, cutResult), 0) << "refused";
            EXPECT_EQ(removed, 0);
            continue;
        }
        EXPECT_EQ(status, 0);
        if (c.removed > 0) {
            EXPECT_NEAR(removed, c.removed, c.removed * 0.02);
        }
    }
}

// A pool task that fails (here: out of memory) ends the next cut with the no-memory code;
// the pool and the stock go on working.
TEST_F(MillCut, FailedPoolTaskIsReportedByTheNextCut)
{
    StockPtr stock(MakeBoxStock(60, 40, 20, 3));
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20);
    slBassThreadPoolPush(BassTask([](int32_t) { throw std::bad_alloc(); }));
    slBassThreadPoolWait();
    EXPECT_EQ(Cut(stock.get(), tool, kFeed, {{110, 70, 15}, {150, 70, 15}, 0}), kSlErrNoMemory);
    long cutResult = -99;
    EXPECT_EQ(Cut(stock.get(), tool, kFeed, {{10, 20, 15}, {50, 20, 15}, 0}, &cutResult), 0);
    EXPECT_EQ(cutResult, 1);
}

TEST_F(MillCut, ClearanceChecksFlagThePartsThatMeetMaterial)
{
    const struct {
        const char* name;
        double edge;
        long flags;
        Move move;
        long expected; // kTxlHit* bits
    } cases[] = {
        {"rapid through the stock", 20, kRapidChecked, {{-10, 15, 15}, {50, 15, 15}, 0}, kTxlHitEdge},
        {"rapid above the stock", 20, kRapidChecked, {{-10, 15, 21}, {50, 15, 21}, 0}, 0},
        {"feed deeper than the edge", 5, kFeedChecked, {{-10, 15, 5}, {50, 15, 5}, 0}, kTxlHitShank},
        {"holder beside the stock", 20, kFeedChecked, {{-10, -20, -40}, {-10, 50, -40}, 0}, kTxlHitHolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StockPtr stock(MakeBoxStock(40, 30, 20));
        tagToolList tool = BuiltTool(kToolFlat, 10, 50, c.edge, true);
        long bits = -99;
        EXPECT_EQ(Cut(stock.get(), tool, c.flags, c.move, nullptr, &bits), 0);
        EXPECT_EQ(bits & (kTxlHitEdge | kTxlHitShank | kTxlHitHolder), c.expected);
    }
}

// The protrusion search: the holder pushes no job, and the tool's required protrusion grows
// to the depth the holder must clear, move after move, never shrinking.
TEST_F(MillCut, ProtrusionSearchRaisesTheToolsStickOutUntilTheHolderClears)
{
    StockPtr stock(MakeBoxStock(40, 30, 20));
    const double tile = slGetBassTileSize(stock->bass);
    ASSERT_GT(tile, 0.0);
    tagToolList tool = BuiltTool(kToolFlat, 10, 50, 20, true);
    const struct {
        const char* name;
        Move move;
        double depth; // the least protrusion after the move: material above the tip
    } steps[] = {
        {"rapid in the air", {{-10, 15, 30}, {50, 15, 30}, 0}, 0},
        {"slot 3 deep", {{-10, 15, 17}, {50, 15, 17}, 0}, 3},
        {"shallower pass keeps it", {{-10, 5, 19}, {50, 5, 19}, 0}, 3},
        {"plunge 8 deep", {{20, 25, 25}, {20, 25, 12}, 1}, 8},
        {"retract", {{20, 25, 12}, {20, 25, 30}, -1}, 8},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        long bits = -99;
        EXPECT_EQ(Cut(stock.get(), tool, kFeedChecked | kTxlCutProtrusion, step.move, nullptr, &bits), 0);
        EXPECT_EQ(bits & (kTxlHitHolder | kTxlNearHolder), 0);
        EXPECT_GE(tool.requiredProtrusion, step.depth);
        EXPECT_LE(tool.requiredProtrusion, step.depth + tile + 0.01);
    }
    // without the search the same plunge with the holder at its place clears
    tagToolList plain = BuiltTool(kToolFlat, 10, 50, 20, true);
    long bits = -99;
    EXPECT_EQ(Cut(stock.get(), plain, kFeedChecked, {{5, 5, 25}, {5, 5, 12}, 1}, nullptr, &bits), 0);
    EXPECT_EQ(plain.requiredProtrusion, 0.0);
    slBassThreadPoolWait(); // the last cuts are still queued
}

TEST(ClearanceSetup, CheckSetFollowsToolKindDirectionAndFlags)
{
    const tagSLm4x4s m = Identity();
    const struct {
        const char* name;
        int kind;
        long flags;
        Move move;
        long expected;
    } cases[] = {
        {"flat level rapid", kToolFlat, kRapidChecked, {{0, 0, 0}, {10, 0, 0}, 0}, 7},
        {"flat retract", kToolFlat, kRapidChecked, {{0, 0, 0}, {0, 0, 10}, -1}, 4},
        {"ball plunge", kToolBall, kRapidChecked, {{0, 0, 10}, {0, 0, 0}, 1}, 5},
        {"user-defined plunge", kToolUserDef, kRapidChecked, {{0, 0, 10}, {0, 0, 0}, 1}, 7},
        {"feed drops the edge", kToolFlat, kFeedChecked, {{0, 0, 0}, {10, 0, 0}, 0}, 6},
        {"rapid edge only", kToolFlat, 2 | kTxlCutCheckEdge, {{0, 0, 0}, {10, 0, 0}, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList tool = MillingTool(c.kind, 10, 50, 20);
        ClearanceChecks checks(0.01);
        checks.Setup(tool, MillMove{c.move.from, c.move.to, &m, &m, c.move.direction}, c.flags);
        EXPECT_EQ(checks.checkSet(), c.expected);
    }
}

TEST(ClearanceSetup, MovesAreClassedByTheirDirectionAlongTheToolAxis)
{
    const tagSLm4x4s m = Identity();
    const struct {
        txpos to;
        MoveClass expected;
    } cases[] = {
        {{10, 0, 0}, MoveClass::Level},         {{0, 0, -5}, MoveClass::Plunge},
        {{0, 0, 0}, MoveClass::Plunge},         {{0, 0, 5}, MoveClass::Retract},
        {{10, 0, 3}, MoveClass::AscendingRamp}, {{10, 0, -3}, MoveClass::DescendingRamp},
        {{0.001, 0, 5}, MoveClass::Retract},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyMillMove(MillMove{{0, 0, 0}, c.to, &m, &m, 0}), c.expected)
            << c.to.x << " " << c.to.y << " " << c.to.z;
}

} // namespace
