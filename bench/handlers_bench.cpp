// Motion records per second: a 1M-block milling program of linear moves and arcs (no
// cutting) run block by block through the parser and the handlers with the fixture
// definition; the recording motion sink is emptied every few thousand blocks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/engine_start.h"
#include "engine/core/fixture_definition.h"
#include "engine/handlers/block_runs.h"
#include "gui_engine.h"
#include "motion/mof_records.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kProgramBlocks = 1000000;
constexpr size_t kSinkFlushRecords = 4096;

std::vector<std::wstring> millingProgram()
{
    std::vector<std::wstring> blocks;
    blocks.reserve(kProgramBlocks);
    blocks.emplace_back(L"G90 G17 G00 X0 Y0 Z5.\n");
    wchar_t buf[96];
    for (int i = 1; i < kProgramBlocks; ++i) {
        const double x = ((i / 4) % 200) * 0.5; // one slot of four blocks per base point
        const int n = i % 10000;               // sequence numbers have at most five digits
        switch (i % 4) {
        case 0: std::swprintf(buf, 96, L"N%d G01 X%.3f Y0 Z-1. F1200\n", n, x); break;
        case 1: std::swprintf(buf, 96, L"N%d G02 X%.3f Y0 R2.5\n", n, x + 5.0); break;
        case 2: std::swprintf(buf, 96, L"N%d G03 X%.3f Y0 I-2.5 J0\n", n, x); break;
        default: std::swprintf(buf, 96, L"N%d G01 Y2.5\n", n); break;
        }
        blocks.emplace_back(buf);
    }
    return blocks;
}

bool startEngine(const TempFolder& data)
{
    return !data.folder().empty() && startEngineIn(data.folder()) == 0 && openFixtureDefinition() == 0;
}

void BM_MotionRecordsPerSecond(benchmark::State& state)
{
    const TempFolder data("bench-handlers-");
    if (!startEngine(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    const std::vector<std::wstring> blocks = millingProgram();
    size_t records = 0;
    for (auto _ : state)
        records += runBlocksCountingRecords(blocks, kSinkFlushRecords);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kProgramBlocks);
    runState().runKind = kRunIdle;
    guiTermDll();
}
BENCHMARK(BM_MotionRecordsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
