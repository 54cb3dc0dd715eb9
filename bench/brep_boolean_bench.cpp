// Cost of one drifting B-rep difference per milling move on a divided box stock of about
// 1e3, 1e4 and 1e5 facets: the stock is restored after every cut so each iteration cuts the
// same stock. Reported: facets of the stock, peak resident memory, and the milliseconds per
// move spent in each stage of the boolean.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "brep/boolean/boolean_stage_clock.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "txl_stock_brep.h"
#include "txl_toolshape.h"

namespace {

void CutOneMove(benchmark::State& state)
{
    const long divisions = state.range(0);
    tagBreps* stock = slCreateBrep();
    slBuildBrepDividedBox(stock, 100, 80, 30, divisions, divisions, 2, 2, {50, 40, 15});
    tagToolList tool;
    tool.letter = L'T';
    tool.kind = kToolFlat;
    tool.dia = 10;
    tool.length = 50;
    tool.edgeLength = 20;
    tool.shankDia = 10;
    tool.cutColor = 140;
    txlBuildToolShape(&tool, nullptr, 1, 0, 36);
    tagBreps* volume = slCreateBrep();
    txlBuildBrepToolMvVol(volume, &tool, kTxlBrepCut, {20.3, 30.7, 26}, {60.1, 41.9, 25}, 0, 0, 0, nullptr, nullptr);
    tagBreps* work = slCreateBrep();
    long failures = 0;
    const brb::StageClock before = brb::stageClock();
    for (auto _ : state) {
        state.PauseTiming();
        slCopyBrep(work, stock);
        state.ResumeTiming();
        txpos unused{};
        failures += slBooleanBrepDrift(work, volume, kBrepDifference, &unused, 63, 0.08) < 0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["facets"] = stock->fcnt;
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["failures"] = static_cast<double>(failures);
    const brb::StageClock& after = brb::stageClock();
    for (int k = 0; k < static_cast<int>(brb::Stage::Count); ++k) {
        const double ms = (after.seconds[k] - before.seconds[k]) * 1e3 / static_cast<double>(state.iterations());
        state.counters[std::string(brb::stageName(static_cast<brb::Stage>(k))) + "Ms"] = ms;
    }
    slDestroyBrep(work);
    slDestroyBrep(volume);
    slDestroyBrep(stock);
}
BENCHMARK(CutOneMove)->Arg(14)->Arg(45)->Arg(150)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
