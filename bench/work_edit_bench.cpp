// Work edit and Z-height matching on realistic grids: a quarter turn of a 3-axis grid of
// 2000 x 2000 cells (24 MB of cells), turning a 5-axis grid of 2000 x 2000 cells over,
// and matching a file of 100,000 measured points against a 3-axis grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "support/scratch_folder.h"
#include "gridstock/grid_edit.h"
#include "work/work_edit.h"
#include "gridstock/z_match.h"

namespace {

// Each benchmark builds a grid in the one model behind grdModel(), prepares its data, repeats the
// operation under the timer and frees the model before the next benchmark builds its own. A failed
// set-up or operation aborts the whole program, so no figure comes from a failed call. The budget
// is 512 * 2^20 = 536,870,912 bytes.
constexpr int64_t kBudget = int64_t{512} << 20;

// A side of 200 at a pitch of 0.1 gives 2000 cells; the check on nx stops the run if the grid came
// out at another size.
void buildGrid(int32_t mode)
{
    const double box[6] = {0, 0, 0, 200, 200, 30};
    if (grdBuildGrid(mode, box, 0.1, kBudget) != 0 || grdModel().nx != 2000)
        std::abort();
}

void QuarterTurn3Axis(benchmark::State& state)
{
    buildGrid(kGridMode3Axis);
    GridStock& g = grdModel();
    // The heights climb from 0 to 15999 and start again at cell 16000, which keeps them within
    // uint16_t.
    for (int32_t i = 0; i < g.cellCount; ++i)
        g.cells[static_cast<size_t>(i)].height = static_cast<uint16_t>(i % 16000);
    // Each pass turns the result of the one before; the base is square, so a quarter turn keeps
    // its proportions.
    for (auto _ : state)
        if (wrkEditTurnGrid(0) != 0)
            std::abort();
    const double bytes = static_cast<double>(g.cellCount) * sizeof(GridCell3);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    grdFreeModel();
}
BENCHMARK(QuarterTurn3Axis)->Unit(benchmark::kMillisecond);

void TurnOver5Axis(benchmark::State& state)
{
    buildGrid(kGridMode5Axis);
    GridStock& g = grdModel();
    // The bounds are inclusive: nx = 2000 gives 2001 head records along x, each given one span.
    for (int32_t y = 0; y <= g.ny; ++y)
        for (int32_t x = 0; x <= g.nx; ++x) {
            // The first value is 1000 at (0, 0) and 5000 at (2000, 2000).
            const CellSpan span{static_cast<uint16_t>(1000 + (x + y) % 8000), 0, 1, 2, 3, 0};
            zmapStoreCellSpans(grdHeadRecord(g, x, y), 1, &span);
        }
    for (auto _ : state)
        if (wrkEditTurnOverGrid5(1) != 0)
            std::abort();
    const double bytes = static_cast<double>(g.cellCount) * sizeof(CellRecord);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    grdFreeModel();
}
BENCHMARK(TurnOver5Axis)->Unit(benchmark::kMillisecond);

// These callbacks discard the log and return 0, keeping log output out of the measurement.
long noLine(const std::wstring&) { return 0; }
long noReopen() { return 0; }

void ZMatch100k(benchmark::State& state)
{
    buildGrid(kGridMode3Axis);
    TempFolder folder{"zmatch-bench-"};
    const std::wstring path = folder.file(L"points.txt");
    {
        std::FILE* f = std::fopen(platToUtf8(path).c_str(), "w");
        if (!f)
            std::abort();
        // The integer division starts a new row every 1000 points, and all points lie within the
        // 200 x 200 base. Point 1234 is written as 46.800,2.000,0.020.
        for (int i = 0; i < 100000; ++i)
            std::fprintf(f, "%.3f,%.3f,%.3f\n", (i % 1000) * 0.2, (i / 1000) * 2.0, 0.01 * (i % 7));
        // Closing flushes the buffered text, so the matching finds the complete file.
        std::fclose(f);
    }
    for (auto _ : state)
        if (zMatchFile(path.c_str(), ZMatchLog{noLine, noReopen}) != 0)
            std::abort();
    state.counters["points/s"] = benchmark::Counter(100000.0 * state.iterations(), benchmark::Counter::kIsRate);
    grdFreeModel();
}
BENCHMARK(ZMatch100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
