// Revolved profiles: the turning subtraction of one move (a 20-element groove tool) from
// bar profiles of 1k and 10k elements, and a 200-element bar revolved into triangles in 36
// sectors.
#include <benchmark/benchmark.h>

#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_rvl_ops.h"

namespace {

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

// A groove tool 2 wide reaching radius 20 at z, of 20 elements (five per side).
tagRvls* Tool(double z)
{
    tagRvls* tool = slCreateRvl();
    const txpos corners[4] = {{20, 0, z}, {30, 0, z}, {30, 0, z + 2}, {20, 0, z + 2}};
    for (int i = 0; i < 4; ++i)
        slPutRvlForm(&tool->forms, kRvlLine, corners[i], corners[(i + 1) % 4], txpos{}, 0, 2, tagRvlAux{}, 5);
    return tool;
}

void BM_SubtractMove(benchmark::State& state)
{
    tagRvls* bar = Bar(state.range(0));
    tagRvls* stock = slCreateRvl();
    int move = 0;
    for (auto _ : state) {
        state.PauseTiming();
        slCopyRvl(stock, bar);
        tagRvls* tool = Tool(5 + (move++ % 40) * 2.25);
        state.ResumeTiming();
        benchmark::DoNotOptimize(slSubtRvl(stock, tool));
        state.PauseTiming();
        slDestroyRvl(tool);
        state.ResumeTiming();
    }
    slDestroyRvl(stock);
    slDestroyRvl(bar);
}
BENCHMARK(BM_SubtractMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Refresh of a 10k-element profile whose rim is a chain of arc pieces and lines.
void BM_Refresh(benchmark::State& state)
{
    // Each groove takes 1.4 % of the rim pieces and adds 100 arc pieces: about 10k in all.
    tagRvls* bar = Bar(state.range(0) * 5 / 3);
    for (int k = 0; k < 50; ++k) {
        // Round grooves along the rim: a circle of arc pieces centred on it.
        tagRvls* tool = slCreateRvl();
        const double z = 1 + k * 1.9;
        const txpos top{25.7, 0, z + 0.75};
        slPutRvlForm(&tool->forms, kRvlArcCw, top, top, txpos{25, 0, z + 0.75}, 0, 2, tagRvlAux{},
                     static_cast<long>(state.range(0) / 50));
        slSubtRvl(bar, tool);
        slDestroyRvl(tool);
    }
    state.counters["elements"] = static_cast<double>(slCountRvlForm(bar));
    tagRvls* out = slCreateRvl();
    for (auto _ : state)
        benchmark::DoNotOptimize(slRefreshRvl(out, bar, 0));
    slDestroyRvl(out);
    slDestroyRvl(bar);
}
BENCHMARK(BM_Refresh)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DivFacets(benchmark::State& state)
{
    tagRvls* bar = Bar(state.range(0));
    tagfacets* set = slCreateFacets(0);
    long result = 0;
    for (auto _ : state)
        result = slCnvRvlToDivFacets(set, bar, 0, 360, state.range(1), 1, 0, txpos{});
    state.counters["result"] = static_cast<double>(result);
    state.counters["triangles"] = static_cast<double>(slGetFacetsCount(set));
    state.SetItemsProcessed(state.iterations());
    slDestroyFacets(set);
    slDestroyRvl(bar);
}
BENCHMARK(BM_DivFacets)->Args({200, 36})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
