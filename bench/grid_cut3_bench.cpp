// The 3-axis grid's cut against the tile stock through the run driver: the small program (a
// slot and a pocket of 1500 + 45 pi mm3 with a 6 mm flat end mill) on a fresh 50 x 50 x 10
// box each iteration, and a zigzag of 10,000 moves of 2 mm across a slot 1 deep. Counters:
// moves per second of the run (the stock's build not counted) and the removed volume. Then
// the example job in the grid edition on its 100 x 80 x 30 box, with the stock collision
// check off and on: what the check adds to the run is the difference of the two. Last, the
// holder sweep alone over a wide window, in full and as the check probes it, on one worker
// and on four.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_measures.h"
#include "gridstock/grid_model.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "integration/job_session.h"
#include "sl_bass_pool.h"
#include "support/scratch_folder.h"
#include "tools/tool_files.h"
#include "stockengine/stock_engine.h"
#include "work/work_build.h"
#include "work/work_units.h"

namespace {

const char* const kSmallProgram = "G90 G17 G54 T1 M06\nG00 X10. Y8. Z5.\nG01 Z-2. F200.\nX40.\nG00 Z5.\n"
                                  "X20. Y20.\nG01 Z-3.\nX30.\nY40.\nX20.\nY20.\nX25. Y23.\nY37.\nG00 Z50.\nM30\n";
constexpr int kSmallMoves = 13;
constexpr int kZigzagMoves = 10000;

std::string zigzag()
{
    std::string p = "G90 G17 G54 T1 M06\nG00 X5. Y20. Z5.\nG01 Z-1. F1000.\n";
    for (int i = 1; i <= kZigzagMoves; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "X%.3f Y%d.\n", 5 + 40.0 * i / kZigzagMoves, i % 2 ? 22 : 20);
        p += line;
    }
    return p + "G00 Z50.\nM30\n";
}

enum class Stock { kTile, kGrid };

void useStock(Stock stock)
{
    const int32_t others = engState().ncEngineModeFlags & ~(kModeMaskTileStock | kModeMaskGridStock);
    engState().ncEngineModeFlags = others | (stock == Stock::kGrid ? kModeGrid3Axis : kModeTileStock);
    wrkSelectStockEngine();
}

long buildBox(const txpos& size, const txpos& corner, double pitch)
{
    tagWrkJigInterface work{};
    work.id = 0;
    wrkDefaultWorkParam(&work);
    work.shape = kShapeBox;
    work.dims[0] = size.x;
    work.dims[1] = size.y;
    work.dims[4] = size.z;
    work.pos = corner;
    work.prec = pitch;
    work.fineness = jobDefaultFineness();
    if (const long rc = wrkSetWorkParam(0, &work); rc != 0)
        return rc;
    return wrkBuildWorks(0, 0);
}

double volume(Stock stock)
{
    if (stock == Stock::kTile)
        return jobStockVolume();
    GridMeasures m;
    return wrkGridVolume3(&m) ? m.volume : -1;
}

void run(benchmark::State& state, Stock stock, double pitch, const std::string& text, int moves)
{
    const TempFolder data("bench-grid-cut3-");
    const std::wstring program = writeTempFile(data.folder(), L"p-", text.c_str());
    const std::wstring tools = writeTempFile(data.folder(), L"t-", "/1 STD_HOLDER 40 60\nT1 FLAT 6 60 25 1 /1\n");
    if (jobStartEngine(data.folder(), false) != 0 || guiFileOpenMch(jobExampleFiles().mch.c_str()) != 0 ||
        toolLoadTolFile(0, tools.c_str(), 0) != 0) {
        state.SkipWithError("the engine could not be set up");
        guiTermDll();
        return;
    }
    useStock(stock);
    double seconds = 0, removed = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (buildBox({50, 50, 10}, {0, 0, -10}, pitch) != 0) {
            state.SkipWithError("the stock could not be built");
            break;
        }
        const double before = volume(stock);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        jobRun(program);
        const double after = volume(stock); // the tile stock's queued subtractions land here
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        removed = before - after;
        ++runs;
    }
    state.counters["moves_per_s"] = seconds > 0 ? static_cast<double>(moves) * static_cast<double>(runs) / seconds : 0;
    state.counters["removed_mm3"] = removed;
    guiTermDll();
}

void BM_SmallProgramGrid(benchmark::State& state)
{
    run(state, Stock::kGrid, static_cast<double>(state.range(0)) / 10, kSmallProgram, kSmallMoves);
}
void BM_SmallProgramTile(benchmark::State& state) { run(state, Stock::kTile, 0.2, kSmallProgram, kSmallMoves); }
void BM_ZigzagGrid(benchmark::State& state)
{
    run(state, Stock::kGrid, static_cast<double>(state.range(0)) / 10, zigzag(), kZigzagMoves);
}
void BM_ZigzagTile(benchmark::State& state) { run(state, Stock::kTile, 0.2, zigzag(), kZigzagMoves); }

// The example job as grid.txb runs it, its run timed without the box's build.
void BM_ExampleJobGrid(benchmark::State& state)
{
    const bool checked = state.range(0) != 0;
    const TempFolder data("bench-grid-job-");
    const JobFiles files = jobExampleFiles();
    if (jobStartEngine(data.folder(), false, kFlagBrenmo) != 0 || guiFileOpenMch(files.mch.c_str()) != 0 ||
        toolLoadTolFile(0, files.tol.c_str(), 0) != 0) {
        state.SkipWithError("the engine could not be set up");
        guiTermDll();
        return;
    }
    if (checked)
        runOptions().simSwitches |= kSimStockCollisionCheck;
    msgSwitches().kindPrefixes = true; // as in batch mode: the job's collisions do not stop the run
    double seconds = 0, removed = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (buildBox({100, 80, 30}, {0, 0, 0}, 0.2) != 0) {
            state.SkipWithError("the stock could not be built");
            break;
        }
        const double before = volume(Stock::kGrid);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        jobRun(files.nc);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        removed = before - volume(Stock::kGrid);
        ++runs;
    }
    state.counters["run_ms"] = runs > 0 ? 1000 * seconds / static_cast<double>(runs) : 0;
    state.counters["removed_mm3"] = removed;
    guiTermDll();
}

// A 40 mm holder 25 mm above the tip drawn 60 mm across a 100 x 80 box at pitch 0.1 whose
// waved top it meets at the crests: cells below its bottom are screened, the others solved.
// Arg 0: worker count; arg 1: 0 the full sweep, 1 the check's probe (free stock solved
// until its first cell, protected cells all).
void BM_HolderSweepGrid(benchmark::State& state)
{
    const double box[6] = {0, 0, 0, 100, 80, 30};
    if (grdBuildGrid(kGridMode3Axis, box, 0.1, int64_t{256} << 20) != 0) {
        state.SkipWithError("the grid could not be built");
        return;
    }
    GridStock& g = grdModel();
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix)
            g.cells[static_cast<size_t>(iy) * g.rowLength + ix].height =
                static_cast<uint16_t>(g.hs * (28.0 + std::sin(ix * 0.01) * std::cos(iy * 0.01)));
    GridCutter holder;
    holder.radius = 20;
    holder.spans.push_back({0, 20, 0, 25, 20, 25, 0, 0, 0, 0});
    slBassThreadPoolInit(static_cast<int32_t>(state.range(0)));
    const bool probe = state.range(1) != 0;
    const txpos a{20, 40, 3.5}, b{80, 40, 3.5};
    int64_t lowered = 0;
    for (auto _ : state)
        lowered += (probe ? grdProbeTool3Axis(holder, a, b) : grdSweepTool3Axis(holder, a, b, false, 0)).lowered;
    state.counters["lowered"] = static_cast<double>(lowered);
    slBassThreadPoolTerm();
    grdFreeModel();
}

} // namespace

// pitch in tenths of a millimetre
BENCHMARK(BM_SmallProgramGrid)->Arg(2)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallProgramTile)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZigzagGrid)->Arg(2)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZigzagTile)->Iterations(1)->Unit(benchmark::kMillisecond);
// the stock collision check off, on
BENCHMARK(BM_ExampleJobGrid)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HolderSweepGrid)->Args({1, 0})->Args({4, 0})->Args({1, 1})->Args({4, 1})->Unit(benchmark::kMicrosecond);
