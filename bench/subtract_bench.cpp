// Subtraction throughput: ball-end moves over a 200 x 200-tile stock with 1, 2, 4 and 8
// workers (moves per second), and the board boolean's time per board against list length.
#include <benchmark/benchmark.h>

#include <random>

#include "bass_board_boolean.h"
#include "sl_bass_subtract.h"
#include "subtract_test_util.h"

namespace {

std::vector<FacetsPtr> BallMoves(int n)
{
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> xy(2, 198), step(-3, 3), z(5, 9);
    std::vector<FacetsPtr> moves;
    for (int k = 0; k < n; ++k) {
        txpos a{xy(gen), xy(gen), z(gen)};
        txpos b{a.x + step(gen), a.y + step(gen), z(gen)};
        moves.push_back(SweptTool(true, 1.5, a, b));
    }
    return moves;
}

// range(0): workers, range(1): moves.
void BM_SubtractBallMoves(benchmark::State& state)
{
    const auto workers = static_cast<int32_t>(state.range(0));
    const std::vector<FacetsPtr> moves = BallMoves(static_cast<int>(state.range(1)));
    slBassThreadPoolInit(workers);
    for (auto _ : state) {
        state.PauseTiming();
        BassPtr stock = MakeBlockStock(200, 200, 20, 1, 10);
        slBassSubtractInit(stock.get());
        state.ResumeTiming();
        for (const FacetsPtr& m : moves)
            slBassSubtractPush(stock.get(), m.get(), nullptr, nullptr);
        benchmark::DoNotOptimize(slBassSubtractGetResult(stock.get()));
    }
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * moves.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SubtractBallMoves)
    ->ArgsProduct({{1, 2, 4, 8}, {10000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// A stock board of `runs` separate runs cut by a tool run through its middle third.
void BM_BoardBoolean(benchmark::State& state)
{
    const auto runs = static_cast<uint32_t>(state.range(0));
    const uint32_t pitch = 0x1FFFFF / (runs + 1);
    std::vector<BassBar> stockBars;
    for (uint32_t k = 0; k < runs; ++k)
        for (const BassBar& b : SolidColumn(k * pitch, k * pitch + pitch / 2))
            stockBars.push_back(b);
    BassBarVector tool;
    Fill(tool, {Bar(300, runs * pitch / 3, kBarXBoard | kBarUpperSolid),
                Bar(500, 2 * runs * pitch / 3, kBarXBoard | kBarLowerSolid)});
    BassBarVector stock;
    BassBlockResult block;
    for (auto _ : state) {
        Fill(stock, stockBars);
        benchmark::DoNotOptimize(BassBoardSubtract(nullptr, 1, stock, tool, block, true));
    }
    state.counters["bars"] = static_cast<double>(stockBars.size());
}
BENCHMARK(BM_BoardBoolean)->RangeMultiplier(4)->Range(1, 256);

} // namespace
