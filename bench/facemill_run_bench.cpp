// A 10,000-move face-milling program run end to end: the example face mill (facemill.tol)
// faces the example box 1 mm deep in 100 rows of 99 feed moves and a step, at the default
// fineness. Reports the run time (program loading and stock building excluded).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/program_text.h"
#include "gui_engine.h"
#include "integration/job_session.h"
#include "motion/motion_state.h"
#include "plat_text.h"
#include "sl_bass_pool.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kRows = 100;
constexpr int kMovesPerRow = 99; // plus the step to the next row: 100 moves a row

std::string facingProgram(const ExampleJob& job)
{
    char line[96];
    const double z = job.stockZ - 1.0, startX = -30.0, endX = job.stockX + 30.0;
    std::string text = "O2000\nG90 G17 G54\nT7 M06\nG00 X-30. Y0.\n";
    std::snprintf(line, sizeof line, "G00 Z%.3f\nG01 Z%.3f F2000.\n", job.stockZ + 10.0, z);
    text += line;
    for (int row = 0; row < kRows; ++row) {
        if (row > 0) {
            std::snprintf(line, sizeof line, "Y%.3f\n", row * job.stockY / (kRows - 1));
            text += line;
        }
        for (int i = 1; i <= kMovesPerRow; ++i) {
            const double t = static_cast<double>(i) / kMovesPerRow;
            std::snprintf(line, sizeof line, "X%.3f\n", row % 2 ? endX - t * (endX - startX) : startX + t * (endX - startX));
            text += line;
        }
    }
    std::snprintf(line, sizeof line, "G00 Z%.3f\nM30\n", job.stockZ + 10.0);
    return text + line;
}

void BM_FaceMilling(benchmark::State& state)
{
    const ExampleJob job;
    const TempFolder data("bench-facemill-");
    if (data.folder().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::wstring program = writeTempFile(data.folder(), L"facing-", facingProgram(job));
    JobFiles files = jobExampleFiles();
    files.tol = platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/facemill.tol");
    for (auto _ : state) {
        state.PauseTiming();
        if (jobStartEngine(data.folder(), false) != 0 || jobLoad(files, job) != 0 ||
            prgOpenProgram(program.c_str()) != 0) {
            state.SkipWithError("the job could not be set up");
            guiTermDll();
            break;
        }
        treset_sw(0);
        const double before = jobStockVolume();
        state.ResumeTiming();
        contexec();
        slBassThreadPoolWait();
        state.PauseTiming();
        state.counters["removed_mm3"] = before - jobStockVolume();
        guiTermDll();
        state.ResumeTiming();
    }
    state.counters["moves"] = kRows * (kMovesPerRow + 1);
}

} // namespace

BENCHMARK(BM_FaceMilling)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
