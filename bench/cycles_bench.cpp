// Motion records per second of the hole cycles: a 10,000-hole drilling grid, one modal
// block per hole, and a 32767-point grid pattern drilled by the pattern runner, on the
// fixture definition with the pattern keyword bound.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cycles/tosnuc_patterns.h"
#include "engine/core/engine_start.h"
#include "engine/core/fixture_definition.h"
#include "engine/handlers/block_runs.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "motion/mof_records.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kGridSide = 100; // 100 x 100 holes
constexpr size_t kSinkFlushRecords = 4096;
constexpr size_t kPatternRecordCapacity = 1u << 20;

bool startEngine(const TempFolder& data)
{
    if (data.folder().empty() || startEngineIn(data.folder()) != 0)
        return false;
    const std::string path = platToUtf8(data.folder()) + "/bench.mch";
    std::ofstream(path, std::ios::binary) << fixtureDefinitionWith({}, "TOSNUC_PATTERN_GRID  G501  1\n");
    return guiFileOpenMch(platFromUtf8(path).c_str()) == 0;
}

std::vector<std::wstring> drillingGrid()
{
    std::vector<std::wstring> blocks = {L"G90 G00 X0 Y0 Z50.\n", L"G99 G81 X0 Y0 R2. Z-5. F500\n"};
    wchar_t buf[64];
    for (int i = 1; i < kGridSide * kGridSide; ++i) {
        std::swprintf(buf, 64, L"X%d. Y%d.\n", (i % kGridSide) * 10, (i / kGridSide) * 10);
        blocks.emplace_back(buf);
    }
    return blocks;
}

void BM_DrillingGridRecordsPerSecond(benchmark::State& state)
{
    const TempFolder data("bench-cycles-");
    if (!startEngine(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    const std::vector<std::wstring> blocks = drillingGrid();
    size_t records = 0;
    for (auto _ : state)
        records += runBlocksCountingRecords(blocks, kSinkFlushRecords);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["holes"] = kGridSide * kGridSide;
    runState().runKind = kRunIdle;
    guiTermDll();
}
BENCHMARK(BM_DrillingGridRecordsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PatternGridRecordsPerSecond(benchmark::State& state)
{
    const TempFolder data("bench-cycles-");
    if (!startEngine(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    mofSetRecordCapacity(kPatternRecordCapacity);
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startContinuousRun();
        tosnucPatternReset();
        dispatchBlock(L"G90 G00 X0 Y0 Z50.\n");
        dispatchBlock(L"G99 G81 R2. Z-5. L0 F500\n");
        dispatchBlock(L"G501 X0 Y0 P128 K256 I1270. J2550.\n"); // 32768 points: capped at 32767 steps
        mofClearRecordedMotions();
        state.ResumeTiming();
        tosnucPatternPoints(0);
        records += mofRecordedMotions().size();
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    runState().runKind = kRunIdle;
    guiTermDll();
}
BENCHMARK(BM_PatternGridRecordsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
