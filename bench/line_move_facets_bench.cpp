// Swept volumes per second for a ball and a flat end mill of 10 mm on level and rising
// moves of 30 mm, as the tile-stock milling step builds them for every move.
#include <benchmark/benchmark.h>

#include "cut/fixtures/tool_fixtures.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_sweep.h"

namespace {

// A 10 mm end mill, 50 long with a 20 mm edge, with its shape built.
tagToolList MakeTool(int kind)
{
    tagToolList tool = MillingTool(kind, 10, 50, 20);
    txlBuildToolShape(&tool, nullptr, 1, 0, 36);
    return tool;
}

void SweptVolume(benchmark::State& state, int kind, txpos end)
{
    tagToolList tool = MakeTool(kind);
    tagToolShape copy;
    copy.Copy(*tool.millShape);
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    long override = 0;
    for (auto _ : state) {
        tagfacets* mesh = txlMakeLineMvFacets(&copy, 20, 0, {0, 0, 0}, end, &identity, &identity, 1, 6, 1,
                                              &override, nullptr);
        benchmark::DoNotOptimize(mesh);
        slDestroyFacets(mesh);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BallLevel(benchmark::State& s) { SweptVolume(s, kToolBall, {30, 0, 0}); }
void BM_BallRising(benchmark::State& s) { SweptVolume(s, kToolBall, {30, 10, 12}); }
void BM_FlatLevel(benchmark::State& s) { SweptVolume(s, kToolFlat, {30, 0, 0}); }
void BM_FlatRising(benchmark::State& s) { SweptVolume(s, kToolFlat, {30, 10, 12}); }

BENCHMARK(BM_BallLevel);
BENCHMARK(BM_BallRising);
BENCHMARK(BM_FlatLevel);
BENCHMARK(BM_FlatRising);

} // namespace
