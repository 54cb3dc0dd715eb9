// Motion records per second: a 1M-block milling program of linear moves and arcs (no
// cutting) run block by block through the parser and the handlers with the fixture
// definition; the recording motion sink is emptied every few thousand blocks. And blocks
// per second of the same program run by the run driver, without and with cutter-radius
// compensation (G41), whose look-ahead reads every following move ahead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "engine/core/engine_start.h"
#include "engine/core/fixture_definition.h"
#include "engine/handlers/block_runs.h"
#include "gui_engine.h"
#include "motion/mof_records.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "tools/offset_memory.h"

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

// The milling program as a file; with compensation G41 with a radius of 0.5 (inside the
// arcs of radius 2.5) starts before the first straight cut.
std::string programFile(bool compensated)
{
    std::string text;
    const std::vector<std::wstring> blocks = millingProgram();
    text.reserve(blocks.size() * 32);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (compensated && i == 4)
            text += "G41 D1\n";
        text += platToUtf8(blocks[i]);
    }
    return text + "M30\n";
}

long errorsReported()
{
    long errors = 0;
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        errors += n->msg.code < 0;
    return errors;
}

void BM_RunDriverBlocksPerSecond(benchmark::State& state)
{
    const bool compensated = state.range(0) != 0;
    const TempFolder data("bench-handlers-run-");
    if (!startEngine(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    toolSetOffset(OffsetTable::Radius, 1, false, 0.5);
    const std::wstring program = writeTempFile(data.folder(), L"bench-nc-", programFile(compensated));
    prgOpenProgram(program.c_str());
    runOptions().simSwitches &= ~kSimCutting;
    for (auto _ : state) {
        state.PauseTiming();
        treset_sw(0);
        msgResetList(0);
        state.ResumeTiming();
        contexec();
    }
    state.counters["errors"] = static_cast<double>(errorsReported());
    if (errorsReported() > 0)
        state.SkipWithError("the run reported errors: it may have stopped before the program's end");
    state.SetItemsProcessed(state.iterations() * kProgramBlocks);
    guiTermDll();
}
BENCHMARK(BM_RunDriverBlocksPerSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
