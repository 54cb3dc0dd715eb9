// The lanes under stress: a long finishing raster on fine tiles, rows along X and then a
// cross pass along Y, so that every lane of tile rows has moves queued, neighbours hand
// each other normal fixes for thousands of moves, and the moves in flight fill the ticket
// window and the tool-bar budget. Run with more workers than the machine has threads, the
// workers are preempted at any point; the stock must still be byte for byte the one a
// single worker cuts, and every move must report its cut. The flat end's swept bottom
// rarely leaves a vertex to flatten on a lane's edge row; the ball's curved walls leave
// thousands, so a lane that runs past a fix its neighbour still owes it cuts another stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "solid/tilestock/subtract_test_util.h"
#include "support/sanitizer_build.h"
#include "tilestock/bass_line_sweep.h"

namespace {

// The sanitizer builds run a few rows of each pass: still many lanes, at a tenth of the time.
#if defined(TX_ADDRESS_SANITIZED) || defined(__SANITIZE_THREAD__)
constexpr int kRows = 4;
#else
constexpr int kRows = 36;
#endif
constexpr int kMovesPerRow = 120;
constexpr double kSide = 20;

using Move = std::pair<txpos, txpos>;

double Surface(double x, double y)
{
    return 8.5 - 0.6 * std::sin(x / 3) * std::cos(y / 4);
}

// One raster pass: rows across the stock along X (or along Y when `across`), each short
// move overlapping the last, the rows close enough that each overlaps the one before.
void AddPass(std::vector<Move>& moves, bool across, double lift)
{
    const double step = kSide / (kRows - 1);
    const double length = kSide + 6;
    txpos at = moves.empty() ? txpos{-3, -3, 9.5} : moves.back().second;
    for (int row = 0; row < kRows; ++row) {
        const double v = row * step;
        for (int i = 0; i <= kMovesPerRow; ++i) {
            const double t = static_cast<double>(i) / kMovesPerRow;
            const double u = -3 + (row % 2 ? 1 - t : t) * length;
            const double x = across ? v : u, y = across ? u : v;
            const txpos next{x, y, Surface(x, y) - lift};
            moves.emplace_back(at, next);
            at = next;
        }
    }
}

tagBassSweepTool Tool(BassSweepEnd end)
{
    tagBassSweepTool t;
    t.end = end;
    t.radius = 2.5;
    t.height = 10;
    t.colour = 5;
    return t;
}

std::vector<uint8_t> CutWith(int workers, const tagBassSweepTool& tool, const std::vector<Move>& moves)
{
    slBassThreadPoolInit(workers);
    BassPtr stock = MakeBlockStock(kSide, kSide, 10, 0.1, 10);
    slBassSubtractInit(stock.get());
    BassSubtractResult* result = slBassSubtractCreateResult();
    for (const auto& [a, b] : moves)
        slBassSubtractPushSweep(stock.get(), slBassThreadPoolPushSerialTarget(), tool, a, b, result);
    EXPECT_EQ(slBassSubtractGetResult(*result), 1) << workers << " workers";
    slBassSubtractDestroyResult(result);
    return StockImage(stock.get());
}

TEST(BassLanesStress, ALongRasterWithManyWorkersGivesTheStockOfOne)
{
    std::vector<Move> moves;
    AddPass(moves, false, 0);
    AddPass(moves, true, 0.2);
    const int oversubscribed = 2 * static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    for (BassSweepEnd end : {BassSweepEnd::Flat, BassSweepEnd::Ball}) {
        const tagBassSweepTool tool = Tool(end);
        const std::vector<uint8_t> expected = CutWith(1, tool, moves);
        for (int workers : {8, oversubscribed})
            EXPECT_EQ(CutWith(workers, tool, moves), expected)
                << workers << " workers, " << (end == BassSweepEnd::Ball ? "ball" : "flat") << " end";
    }
    slBassThreadPoolInit(4);
}

} // namespace
