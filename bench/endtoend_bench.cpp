// The whole chain under load: a 3-axis raster finishing pass of the example job's ball end
// mill over its box stock, 100,000 feed moves over a gently waved surface (or the count in
// TX_ENDTOEND_MOVES, rounded to whole rows), run with contexec at the default fineness for
// 1, 2, 4 and 8 pool workers. Reports blocks per second of the run (program loading and
// stock building excluded) and the process's peak memory. TX_ENDTOEND_TOOL=1 runs the same
// path with the job's D10 flat end mill instead.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "core/program_text.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "motion/motion_state.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_bass_pool.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

constexpr int kMovesPerRow = 499; // plus the step to the next row: 500 moves a row
constexpr int kDefaultMoves = 100000;

// Rows of the raster: the move count asked for in the environment, at least two rows.
int rowCount()
{
    const char* asked = std::getenv("TX_ENDTOEND_MOVES");
    const long moves = asked ? std::strtol(asked, nullptr, 10) : kDefaultMoves;
    return std::max(2, static_cast<int>(moves / (kMovesPerRow + 1)));
}

const int kRows = rowCount();

// The example job's tool that cuts: T2 (the ball) unless the environment names another.
int toolNumber()
{
    const char* asked = std::getenv("TX_ENDTOEND_TOOL");
    return asked ? static_cast<int>(std::strtol(asked, nullptr, 10)) : 2;
}
const int kMoves = kRows * (kMovesPerRow + 1);

// Finishing height over the box: about a millimetre below the top, waved in X and Y.
double surfaceZ(const ExampleJob& job, double x, double y)
{
    const double twoPi = 2.0 * kPi;
    return job.stockZ - 1.0 - 0.5 * std::sin(twoPi * x / 50.0) * std::cos(twoPi * y / 40.0);
}

std::string rasterProgram(const ExampleJob& job)
{
    // Coordinates carry the three decimals the definition's addresses allow.
    char line[96];
    const double clearZ = job.stockZ + 5.0;
    std::snprintf(line, sizeof line, "G00 Z%.3f\nG01 Z%.3f F2000.\n", clearZ, surfaceZ(job, 0.0, 0.0));
    std::string text = "O2000\nG90 G17 G54\nT" + std::to_string(toolNumber()) + " M06\nG00 X0. Y0.\n" + line;
    const double stepY = job.stockY / (kRows - 1);
    for (int row = 0; row < kRows; ++row) {
        const double y = row * stepY;
        if (row > 0) {
            const double x = row % 2 ? job.stockX : 0.0;
            std::snprintf(line, sizeof line, "G01 Y%.3f Z%.3f\n", y, surfaceZ(job, x, y));
            text += line;
        }
        for (int i = 1; i <= kMovesPerRow; ++i) {
            const double t = static_cast<double>(i) / kMovesPerRow;
            const double x = (row % 2 ? 1.0 - t : t) * job.stockX;
            std::snprintf(line, sizeof line, "X%.3f Z%.3f\n", x, surfaceZ(job, x, y));
            text += line;
        }
    }
    std::snprintf(line, sizeof line, "G00 Z%.3f\nM30\n", clearZ);
    return text + line;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_RasterFinishing(benchmark::State& state)
{
    const ExampleJob job;
    const TempFolder data("bench-endtoend-");
    if (data.folder().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::wstring& folder = data.folder();
    const std::wstring program = writeTempFile(folder, L"raster-", rasterProgram(job));
    for (auto _ : state) {
        state.PauseTiming();
        // The pool is sized before the stock is built: a stock's subtraction keeps one
        // working packet per worker of the pool it was built with.
        const bool started = jobStartEngine(folder, false) == 0;
        if (started)
            slBassThreadPoolInit(static_cast<int32_t>(state.range(0)));
        if (!started || jobLoad(jobExampleFiles(), job) != 0 || prgOpenProgram(program.c_str()) != 0) {
            state.SkipWithError("the job could not be set up");
            guiTermDll();
            break;
        }
        treset_sw(0);
        state.ResumeTiming();
        contexec();
        slBassThreadPoolWait();
        state.PauseTiming();
        // A run stopped by a message would measure nothing: every row must have been cut.
        const bool complete = motRunTotals().cutLength > kRows * job.stockX;
        guiTermDll();
        if (!complete) {
            state.SkipWithError("the program stopped before its end");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(kMoves) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_RasterFinishing)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
