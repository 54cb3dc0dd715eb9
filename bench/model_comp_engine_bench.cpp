// guiSetDesignModelComp plus guiDoModelComp on the example job's cut stock (default
// fineness) against its own STL raised 0.3, for 1, 2, 4 … workers: the time of one design
// read and comparison, which includes the private copy of the stock and the design's
// rasterisation on its grid.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "gui_engine.h"
#include "gui_modelcomp.h"
#include "integration/example_job.h"
#include "integration/job_session.h"
#include "sl_bass_pool.h"
#include "sl_bass_surface.h"
#include "support/scratch_folder.h"
#include "tilestock/tile_stock.h"

namespace {

const TempFolder& scratch()
{
    static const TempFolder folder("bench-model-comp-");
    return folder;
}

// The job is run once; every benchmark compares the same cut stock.
bool prepared()
{
    static const bool ready = [] {
        if (jobStartEngine(scratch().folder(), false) != 0 ||
            jobLoad(jobExampleFiles(), ExampleJob{}, jobDefaultFineness()) != 0 || jobRun(jobExampleFiles().nc) != 0)
            return false;
        return slSaveBassToStl(wrkTileBassOf(0), scratch().file(L"cut.stl").c_str(), 1) == 0;
    }();
    return ready;
}

void BM_DesignAndCompare(benchmark::State& state)
{
    if (!prepared()) {
        state.SkipWithError("the example job did not run");
        return;
    }
    slBassThreadPoolInit(static_cast<int32_t>(state.range(0)));
    tagGUIPackParams design{};
    design.leadInts[4] = design.leadInts[0] = design.leadInts[6] = 1;
    design.ints[0] = 2;
    design.trailDbls[20] = 0.3;
    scratch().file(L"cut.stl").copy(design.paths[0], kGuiPathChars - 1);
    long gouge = -1, uncut = -1;
    for (auto _ : state) {
        tagGUIPackParams block = design;
        if (guiSetDesignModelComp(&block) != 0 || guiDoModelComp() != 0) {
            state.SkipWithError("the comparison failed");
            break;
        }
        guiGetResultModelComp(&gouge, &uncut);
    }
    state.counters["gouge_class"] = static_cast<double>(gouge);
    state.counters["uncut_class"] = static_cast<double>(uncut);
}

void Workers(benchmark::internal::Benchmark* b)
{
    const int most = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    for (int n = 1; n < most; n *= 2)
        b->Arg(n);
    b->Arg(most);
}

BENCHMARK(BM_DesignAndCompare)->Apply(Workers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
