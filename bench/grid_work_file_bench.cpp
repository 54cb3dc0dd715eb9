// Grid work files of 1000 x 1000 cells (a 100 x 100 x 50 box at a pitch of 0.1): saving and
// loading the 3-axis grid (6 MB of cells) and the 5-axis grid (16 MB of records, every
// tenth row of cells holding a second span), in megabytes per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "core/engine_state.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

// Times writing a filled grid model to a scratch file and reading it back, for a 3-axis and a
// 5-axis grid. Both benchmarks fill the one model behind grdModel through buildGrid before the
// loop starts, time nothing but the save or load call, and free the model after the loop. The rate
// comes from the file's size on disk, so whatever the file holds besides cells counts too.
constexpr int64_t kBudget = int64_t{256} << 20;

void buildGrid(int32_t mode)
{
    engState().ncEngineModeFlags = mode == kGridMode3Axis ? kModeGrid3Axis : kModeGridMultiAxis;
    // 99.9 / 0.1 gives 999 steps, so 1000 grid points a side with both ends counted; a side of 100
    // would add one more.
    const double box[6] = {0, 0, 0, 99.9, 99.9, 50};
    if (grdBuildGrid(mode, box, 0.1, kBudget) != 0)
        std::abort();
    GridStock& g = grdModel();
    if (mode == kGridMode3Axis) {
        // Heights run from 0 to kGridMaxHeight3 - 1 and start over, so neighbouring cells differ.
        for (int32_t i = 0; i < g.cellCount; ++i)
            g.cells[static_cast<size_t>(i)].height = static_cast<uint16_t>(i % kGridMaxHeight3);
        return;
    }
    const CellSpan two[] = {{4000, 0, 1, 2, 3, 0}, {kGridMaxHeight5, 8000, 1, 2, 3, 0}};
    // Both bounds are inclusive. Rows 0, 10, 20 and so on store both spans; the others pass a
    // count of 1 and store just the first, {4000, 0}.
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix)
            if (zmapStoreCellSpans(grdHeadRecord(g, ix, iy), iy % 10 == 0 ? 2 : 1, two) != 0)
                std::abort();
}

double fileBytes(const std::wstring& path)
{
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "rb");
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const double bytes = static_cast<double>(std::ftell(f));
    std::fclose(f);
    return bytes;
}

void SaveWorkFile(benchmark::State& state)
{
    const auto mode = static_cast<int32_t>(state.range(0));
    buildGrid(mode);
    TempFolder folder("tx-bench-");
    const std::wstring path = folder.file(L"grid.wrk");
    for (auto _ : state)
        if (wrkSaveGridWork(0, path.c_str()) != 0)
            state.SkipWithError("save failed");
    // Measured once after the loop: every pass writes the same grid to the same path. A file that
    // can't be opened counts as 0 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes(path)));
    grdFreeModel();
}
BENCHMARK(SaveWorkFile)->Arg(kGridMode3Axis)->Arg(kGridMode5Axis)->Unit(benchmark::kMillisecond);

void LoadWorkFile(benchmark::State& state)
{
    const auto mode = static_cast<int32_t>(state.range(0));
    buildGrid(mode);
    TempFolder folder("tx-bench-");
    const std::wstring path = folder.file(L"grid.wrk");
    // Saved once outside the timing, so every pass loads the same file.
    if (wrkSaveGridWork(0, path.c_str()) != 0)
        state.SkipWithError("save failed");
    for (auto _ : state)
        if (wrkLoadGridWork(0, path.c_str(), nullptr, nullptr) != 0)
            state.SkipWithError("load failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileBytes(path)));
    grdFreeModel();
}
BENCHMARK(LoadWorkFile)->Arg(kGridMode3Axis)->Arg(kGridMode5Axis)->Unit(benchmark::kMillisecond);

} // namespace
