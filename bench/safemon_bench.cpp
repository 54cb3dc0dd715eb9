// The safe monitor refreshes its checkpoint after every block of a watched run: this is the
// cost per block on a grid of 1000 x 1000 cells (3-axis: 6 MB of cells; 5-axis: 16 MB of
// records before any cut issues pool records), and the cost of writing a checkpoint out as a
// work file, which happens once per record. The argument is the grid kind.
#include <benchmark/benchmark.h>

#include "gridstock/grid_model.h"
#include "session/safemon_store.h"
#include <cstdlib>

#include "support/scratch_folder.h"

namespace {

constexpr int64_t kBudget = int64_t{256} << 20;

void buildGrid(int32_t mode)
{
    const double box[6] = {0, 0, 0, 99.9, 99.9, 30};
    if (grdBuildGrid(mode, box, 0.1, kBudget) != 0)
        std::abort();
}

void CheckpointPerBlock(benchmark::State& state)
{
    buildGrid(static_cast<int32_t>(state.range(0)));
    CheckpointStore store;
    for (auto _ : state) {
        if (!store.Take(grdModel()))
            state.SkipWithError("checkpoint failed");
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = grdModel().cellCount;
    state.counters["bytes_per_block"] = static_cast<double>(store.CopiedBytes());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * store.CopiedBytes()));
    grdFreeModel();
}
BENCHMARK(CheckpointPerBlock)->Arg(kGridMode3Axis)->Arg(kGridMode5Axis)->Unit(benchmark::kMillisecond);

void CheckpointAsWorkFile(benchmark::State& state)
{
    buildGrid(static_cast<int32_t>(state.range(0)));
    CheckpointStore store;
    store.Take(grdModel());
    TempFolder folder("tx-bench-");
    const std::wstring path = folder.file(L"B0000000001.wrk");
    for (auto _ : state)
        if (store.WriteWorkFile(path) != 0)
            state.SkipWithError("write failed");
    grdFreeModel();
}
BENCHMARK(CheckpointAsWorkFile)->Arg(kGridMode3Axis)->Arg(kGridMode5Axis)->Unit(benchmark::kMillisecond);

} // namespace
