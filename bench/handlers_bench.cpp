// Motion records per second: a 1M-block milling program of linear moves and arcs (no
// cutting) run block by block through the parser and the handlers with the fixture
// definition; the recording motion sink is emptied every few thousand blocks. And blocks
// per second of the same program run by the run driver, without and with cutter-radius
// compensation (G41), whose look-ahead reads every following move ahead. And records per
// second of a NURBS curve of 10,000 spans and of an index head turning its second angle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
#include "gui_files.h"
#include "gui_tools.h"
#include "handlers/index_heads.h"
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
    engRunState().runKind = kRunIdle;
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
        msgRebuildFilteredList(0);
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

// A definition with NURBS and the index head bound; C is the head's angle, not an axis.
bool startEngineWithHeads(const TempFolder& data)
{
    if (data.folder().empty() || startEngineIn(data.folder()) != 0)
        return false;
    const std::string mch = fixtureDefinitionWith(
        {{"G00 G01 G02 G03", "G00 G01 G02 G03 G06.2"}, {"J5.3K5.3", "J5.3K5.3C5.3"}},
        "NURBS_MOVE  G06.2\nC_AXIS_INDEXHEAD  C\nCHANGE_INDEXHEAD  M60  IDX0\n");
    const std::wstring path = writeTempFile(data.folder(), L"bench-mch-", mch);
    const std::wstring heads =
        writeTempFile(data.folder(), L"bench-idx-", "IDX0 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
    return guiFileOpenMch(path.c_str()) == 0 && guiLoadIdxFile(heads.c_str()) == 0;
}

void runRecordsPerSecond(benchmark::State& state, const std::vector<std::wstring>& blocks)
{
    const TempFolder data("bench-handlers-heads-");
    if (!startEngineWithHeads(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    size_t records = 0;
    for (auto _ : state)
        records += runBlocksCountingRecords(blocks, kSinkFlushRecords);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["records"] = static_cast<double>(records / state.iterations());
    engRunState().runKind = kRunIdle;
    guiTermDll();
}

// Order 3 over 10,002 points on a wave with clamped uniform knots: 10,000 spans, each cut
// into at least four pieces at the default chord.
constexpr int kNurbsSpans = 10000;

std::vector<std::wstring> nurbsProgram()
{
    std::vector<std::wstring> blocks{L"G90 G00 X0 Y0 Z0\n"};
    const int points = kNurbsSpans + 2;
    wchar_t buf[96];
    for (int i = 0; i < points; ++i) {
        const double knot = std::clamp(i - 2, 0, kNurbsSpans);
        std::swprintf(buf, 96, L"%lsX%.3f Y%.3f K%.1f\n", i == 0 ? L"G06.2 P3 " : L"", i * 2.0,
                      10.0 * std::sin(i * 0.3), knot);
        blocks.emplace_back(buf);
    }
    for (int i = 0; i < 3; ++i)
        blocks.emplace_back(L"K" + std::to_wstring(kNurbsSpans) + L".\n");
    return blocks;
}

void BM_NurbsRecordsPerSecond(benchmark::State& state) { runRecordsPerSecond(state, nurbsProgram()); }
BENCHMARK(BM_NurbsRecordsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

// The head turns half a turn back and forth: 180 step records pairs a block.
std::vector<std::wstring> headTurnProgram()
{
    std::vector<std::wstring> blocks{L"G90 G00 X0 Y0 Z0\n", L"M60\n"};
    for (int i = 0; i < 2000; ++i)
        blocks.emplace_back(i % 2 ? L"C0.\n" : L"C180.\n");
    return blocks;
}

void BM_IndexHeadRecordsPerSecond(benchmark::State& state) { runRecordsPerSecond(state, headTurnProgram()); }
BENCHMARK(BM_IndexHeadRecordsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
