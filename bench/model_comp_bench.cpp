// The model comparison on a 200 × 200-tile stock (a 99.5 × 99.5 box 6 high) against a
// design box 5 high, for 1 … N workers and a smallest tolerance of 0.01 and of 0.1:
// time per comparison and tiles compared per second. The milled-to-revolved update of a
// bar's profile: time and peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "sl_bass_build.h"
#include "sl_bass_compare.h"
#include "sl_bass_pool.h"
#include "sl_facets.h"
#include "sl_bass_analysis.h"
#include "sl_rvl.h"
#include "sl_rvl_primitives.h"

namespace {

constexpr double kTile = 0.5;

tagfacets* BoxFacets(double sx, double sy, double sz)
{
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, sx, sy, sz, 5, txpos{0.25 + sx / 2, 0.25 + sy / 2, sz / 2});
    tagfacets* set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    return set;
}

SLbass* GridStock(tagfacets* box)
{
    SLbass* stock = slCreateBass();
    txpos origin{0, 0, 0}, max{199 * kTile, 199 * kTile, 8};
    double d = kTile;
    slSpecFormBass(stock, &origin, &max, &origin, &d);
    slBuildBassFacetsCore(stock, box, 3, txpos{0, 0, 0});
    return stock;
}

void BM_ModelCompBuildReport(benchmark::State& state)
{
    const int workers = static_cast<int>(state.range(0));
    const double smallest = state.range(1) / 100.0;
    slBassThreadPoolInit(workers);
    tagfacets* design = BoxFacets(99.5, 99.5, 5);
    tagfacets* cutShape = BoxFacets(99.5, 99.5, 6);
    SLbass* target = GridStock(design);
    const std::vector<double> gouge{smallest, 0.3, 1.0}, uncut{smallest, 0.5, 2.0};
    for (auto _ : state) {
        state.PauseTiming();
        SLbass* stock = GridStock(cutShape);
        CBassModelCompInfo info;
        CBassModelComp comp;
        comp.SetParams(design, target, gouge, uncut, nullptr, nullptr);
        state.ResumeTiming();
        benchmark::DoNotOptimize(comp.BuildReport(stock, &info));
        state.PauseTiming();
        state.counters["records"] = info.GetCount();
        slDestroyBass(stock);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 200 * 200);
    slDestroyBass(target);
    slDestroyFacets(design);
    slDestroyFacets(cutShape);
}

void Arguments(benchmark::internal::Benchmark* b)
{
    // 1, 2, 4, … workers and the machine's own count last
    const int most = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    for (int tolerance : {1, 10}) {
        int n = 1;
        for (; n < most; n *= 2)
            b->Args({n, tolerance});
        b->Args({most, tolerance});
    }
}

BENCHMARK(BM_ModelCompBuildReport)->Apply(Arguments)->Unit(benchmark::kMillisecond)->UseRealTime();


// The revolved profile of a Ø50 × 100 bar brought up to date from a tile stock turned to
// Ø40 over its upper half, with cells of half a tile: time, and the process's peak memory.
void BM_ApplyMillCutRvl(benchmark::State& state)
{
    slBassThreadPoolInit(static_cast<int>(state.range(0)));
    tagRvls* turned = slCreateRvl();
    slCylinderRvl(turned, 50, 100);
    tagRvlForms* outer = turned->forms->next;  // (0, 25) -> (100, 25)
    outer->end.z = 50;
    tagRvlForms* step = slGetRvlFormHeap();
    *step = *outer;
    step->start = txpos{25, 0, 50};
    step->end = txpos{20, 0, 50};
    tagRvlForms* upper = slGetRvlFormHeap();
    *upper = *outer;
    upper->start = txpos{20, 0, 50};
    upper->end = txpos{20, 0, 100};
    upper->next = outer->next;
    step->next = upper;
    outer->next = step;
    upper->next->start.x = 20;
    SLbass* stock = slCreateBass();
    slBuildBassRvlCore(stock, turned, 4, txpos{0, 0, 0});
    const double cell = slGetBassTileSize(stock) / 2;
    for (auto _ : state) {
        state.PauseTiming();
        tagRvls* bar = slCreateRvl();
        slCylinderRvl(bar, 50, 100);
        state.ResumeTiming();
        benchmark::DoNotOptimize(slApplyMillCutRvl(bar, stock, cell));
        state.PauseTiming();
        slDestroyRvl(bar);
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
    state.counters["cell"] = cell;
    slDestroyBass(stock);
    slDestroyRvl(turned);
}

BENCHMARK(BM_ApplyMillCutRvl)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
