// Turning cuts per move: a CNMG 120408 outside pass cut from bar profiles whose rim is
// divided into 1k and 10k elements, and one move turned into a Ø50 bar's tile stock by
// revolution at 36 and 180 divisions a turn (the subtraction waited for).
#include <benchmark/benchmark.h>

#include "cut/turning/turning_fixtures.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "sl_rvl_ops.h"
#include "txl_biteshape.h"
#include "txl_stock.h"
#include "txl_tool.h"
#include "txl_turning.h"

namespace {

constexpr long kCutLine = kTurnCutting | kTurnLinear;

// The insert built and turned with its nose towards the axis; the record owns and frees it.
struct Tool {
    Tool() : record(turning_test::OuterCnmg120408())
    {
        tagBiteShape* shape = txlCreateBiteShape();
        txlBuildBiteShape(shape, 0, 0, &record);
        tagSLm4x4s mirror{};
        mirror.m[0] = -1, mirror.m[5] = -1, mirror.m[10] = 1, mirror.m[15] = 1;
        slRotRvlform(shape->rvlOutline, &mirror);
        slRotRvlform(shape->rvlBite, &mirror);
    }
    tagToolList record;
};

// A Ø50 × 100 bar whose rim is divided into elements - 3 pieces.
tagRvls* Bar(long elements)
{
    tagRvls* bar = slCreateRvl();
    const txpos corners[4] = {{0, 0, 0}, {25, 0, 0}, {25, 0, 100}, {0, 0, 100}};
    for (int i = 0; i < 4; ++i)
        slPutRvlForm(&bar->forms, kRvlLine, corners[i], corners[(i + 1) % 4], txpos{}, 0, 1, tagRvlAux{},
                     i == 1 ? elements - 3 : 1);
    return bar;
}

// One outside pass 1 deep over 60 per move (moves a second = items per second).
void BM_TurnMove(benchmark::State& state)
{
    Tool tool;
    tagRvls* bar = Bar(state.range(0));
    tagRvls* stock = slCreateRvl();
    int move = 0;
    for (auto _ : state) {
        state.PauseTiming();
        slCopyRvl(stock, bar);
        const double x = 24.8 - (move++ % 10) * 0.3;
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            txlTurnCutRvl(stock, tool.record.biteShape, kCutLine, {x, 0, 102}, {x, 0, 40.8}, {}, 0, 0.2, 1000, 0));
    }
    state.SetItemsProcessed(state.iterations());
    slDestroyRvl(stock);
    slDestroyRvl(bar);
}
BENCHMARK(BM_TurnMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One pass 0.05 deeper than the last into the bar's tile stock, revolved in the given
// divisions and subtracted (items per second = tile-stock moves a second).
void BM_TileTurnMove(benchmark::State& state)
{
    Tool tool;
    txlSetDivCntTurnCutStock(state.range(0));
    TXLstock* stock = txlCreateStock();
    stock->bass = slCreateBass();
    double fineness = 0;
    slGetBassItems(nullptr, 5, &fineness);
    tagBassItems items{0, -1, fineness};
    slSetBassAllItems(stock->bass, &items);
    tagRvls* bar = Bar(4);
    slBuildBassRvlCore(stock->bass, bar, 3, txpos{});
    slBassSubtractInit(stock->bass);
    int move = 0;
    for (auto _ : state) {
        const double x = 24.8 - 0.05 * (move++ % 80);
        txlLinTurnStock(stock, &tool.record, kCutLine, {x, 0, 102}, {x, 0, 40.8}, {}, 0, 0.2, 0, nullptr, nullptr, 2,
                        kRvlLine);
        benchmark::DoNotOptimize(slBassSubtractGetResult(stock->bass));
    }
    state.SetItemsProcessed(state.iterations());
    slDestroyRvl(bar);
    txlDestroyStock(stock);
    txlSetDivCntTurnCutStock(36);
}
BENCHMARK(BM_TileTurnMove)->Arg(36)->Arg(180)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
