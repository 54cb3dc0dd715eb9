// Motion records per second of the hole cycles: a 10,000-hole drilling grid, one modal
// block per hole, and a 32767-point grid pattern drilled by the pattern runner, on the
// fixture definition with the pattern keyword bound. Lathe cycles per second: pocket
// roughing of a 200-element contour with 50 recesses, and a 50-pass thread, on the lathe
// fixture. Records per second of an OSP C-axis thread and an OSP compound thread.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/message_list.h"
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
// 1u << 20 is 1,048,576 records, room for about 32 at each of the 32767 steps of one pattern run.
constexpr size_t kPatternRecordCapacity = 1u << 20;

// Stops at the first step that fails, and the order matters: the folder must exist before the
// engine starts in it, and the definition must be written there before it is opened.
bool startEngine(const TempFolder& data)
{
    if (data.folder().empty() || startEngineIn(data.folder()) != 0)
        return false;
    const std::string path = platToUtf8(data.folder()) + "/bench.mch";
    // The stream is a temporary, so the file is flushed and closed at the semicolon, before the
    // next line opens it by path. The extra keyword line binds G501 to the grid pattern, which the
    // pattern benchmark's G501 block depends on.
    std::ofstream(path, std::ios::binary) << fixtureDefinitionWith({}, "TOSNUC_PATTERN_GRID  G501  1\n");
    return guiFileOpenMch(platFromUtf8(path).c_str()) == 0;
}

std::vector<std::wstring> drillingGrid()
{
    std::vector<std::wstring> blocks = {L"G90 G00 X0 Y0 Z50.\n", L"G99 G81 X0 Y0 R2. Z-5. F500\n"};
    wchar_t buf[64];
    // Starts at 1 because the G81 block above already drills hole 0 at X0 Y0; with the 9999 blocks
    // made here that gives 10,000 holes. For i = 101 the column and the row are both 1, so the
    // block reads X10. Y10.
    for (int i = 1; i < kGridSide * kGridSide; ++i) {
        std::swprintf(buf, 64, L"X%d. Y%d.\n", (i % kGridSide) * 10, (i / kGridSide) * 10);
        blocks.emplace_back(buf);
    }
    return blocks;
}

void BM_DrillingGridRecordsPerSecond(benchmark::State& state)
{
    // Declared ahead of the engine start so that the folder is still there when guiTermDll runs at
    // the end; it is destroyed only on leaving the function.
    const TempFolder data("bench-cycles-");
    if (!startEngine(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    const std::vector<std::wstring> blocks = drillingGrid();
    // Summed over all iterations, because a rate counter divides its value by the time of the
    // whole run and not of a single iteration.
    size_t records = 0;
    for (auto _ : state)
        records += runBlocksCountingRecords(blocks, kSinkFlushRecords);
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["holes"] = kGridSide * kGridSide;
    engRunState().runKind = kRunIdle;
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
        // The set-up is repeated for each iteration with the clock stopped. The pattern state is
        // reset before the blocks that give the start position, the drilling data and the grid;
        // the timed call is handed no blocks and works from what these left.
        startContinuousRun();
        tosnucPatternReset();
        dispatchBlock(L"G90 G00 X0 Y0 Z50.\n");
        dispatchBlock(L"G99 G81 R2. Z-5. L0 F500\n");
        dispatchBlock(L"G501 X0 Y0 P128 K256 I1270. J2550.\n"); // 32768 points: capped at 32767 steps
        // Drops whatever the set-up blocks recorded, so that the size read after the timed call
        // counts the pattern's own records alone.
        mofClearRecordedMotions();
        state.ResumeTiming();
        tosnucPatternPoints(0);
        records += mofRecordedMotions().size();
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["records"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    engRunState().runKind = kRunIdle;
    guiTermDll();
}
BENCHMARK(BM_PatternGridRecordsPerSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

bool startLathe(const TempFolder& data)
{
    if (data.folder().empty() || startEngineIn(data.folder()) != 0)
        return false;
    return guiFileOpenMch(platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/fanuc_lathe.mch").c_str()) == 0;
}

// A stock removal cycle whose contour has 50 humps with a recess after each: 200 elements.
std::vector<std::wstring> recessedRoughing()
{
    // P10 and Q9999 name the first and last contour blocks, so they must match the N numbers used
    // below. U0 W0 leaves no finishing allowance. On Fanuc controls a first contour block with
    // both X and Z selects the roughing that accepts recesses, hence Z1. in N10.
    std::vector<std::wstring> blocks = {L"G99 S500 M03\n", L"G00 X62. Z2.\n", L"G71 U2. R0.5\n",
                                        L"G71 P10 Q9999 U0 W0 F0.2\n", L"N10 G00 X40. Z1.\n"};
    wchar_t buf[64];
    for (int j = 0; j < 50; ++j) {
        const double z = -4.0 * j;
        // Four elements per hump, 4 mm along Z: for j = 0 the contour goes through X50 Z-1, X50
        // Z-2, X30 Z-3 and X30 Z-4, and j = 1 climbs back to X50 at Z-5. The last hump ends at
        // Z-200, short of the closing block's Z-210.
        const double profile[4][2] = {{50, z - 1}, {50, z - 2}, {30, z - 3}, {30, z - 4}};
        for (const auto& p : profile) {
            std::swprintf(buf, 64, L"G01 X%.1f Z%.1f\n", p[0], p[1]);
            blocks.emplace_back(buf);
        }
    }
    blocks.emplace_back(L"N9999 X60. Z-210.\n");
    return blocks;
}

void BM_PocketRoughingCyclesPerSecond(benchmark::State& state)
{
    const TempFolder data("bench-cycles-");
    if (!startLathe(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    const std::vector<std::wstring> blocks = recessedRoughing();
    size_t cycles = 0, records = 0;
    for (auto _ : state) {
        // Assigned and not added up: the records counter shows what one cycle emits, while the
        // rate counts cycles.
        records = runBlocksCountingRecords(blocks, kSinkFlushRecords);
        ++cycles;
    }
    // A cycle cut short by a message would show up as a very fast one, so the result is marked as
    // an error instead.
    if (msgList() && msgList()->first)
        state.SkipWithError("the cycle reported a message");
    state.counters["cycles/s"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
    state.counters["records"] = static_cast<double>(records);
    engRunState().runKind = kRunIdle;
    guiTermDll();
}
BENCHMARK(BM_PocketRoughingCyclesPerSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A thread of 49 roughing passes and the closing pass.
void BM_ThreadingCyclesPerSecond(benchmark::State& state)
{
    const TempFolder data("bench-cycles-");
    if (!startLathe(data)) {
        state.SkipWithError("engine did not start");
        return;
    }
    // The pass count follows from P and Q: the height is 1400 and the first cut 200, in
    // thousandths, and on Fanuc controls the depth after n passes is 200 times the square root of
    // n. It reaches 1400 at n = 49. A deeper first cut would lower the count quickly.
    const std::vector<std::wstring> blocks = {L"G99 S500 M03\n", L"G00 X42. Z5.\n", L"G76 P000060 Q0 R0\n",
                                              L"G76 X37.2 Z-30. P1400 Q200 F1.5\n"};
    size_t cycles = 0, records = 0;
    for (auto _ : state) {
        records = runBlocksCountingRecords(blocks, kSinkFlushRecords);
        ++cycles;
    }
    state.counters["cycles/s"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
    state.counters["records"] = static_cast<double>(records);
    engRunState().runKind = kRunIdle;
    guiTermDll();
}
BENCHMARK(BM_ThreadingCyclesPerSecond)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

bool startOsp(const TempFolder& data, const char* machine)
{
    if (data.folder().empty() || startEngineIn(data.folder()) != 0)
        return false;
    return guiFileOpenMch(platFromUtf8(std::string(TX_TEST_DATA_DIR) + "/" + machine).c_str()) == 0;
}

// Records per second of an OSP block that emits many records: a C-axis synchronised
// thread of 100 leads (36000 degrees of C in 2401 segments), and a compound thread along
// Z of 400 passes; and a bolt-hole circle of 65535 holes on the milling machine.
void ospRecordsPerSecond(benchmark::State& state, const std::vector<std::wstring>& blocks,
                         const char* machine = "osp_l.mch")
{
    const TempFolder data("bench-cycles-");
    if (!startOsp(data, machine)) {
        state.SkipWithError("engine did not start");
        return;
    }
    // The sum feeds the rate; perRun keeps the last iteration's count, reported as the size of one
    // run.
    size_t records = 0, perRun = 0;
    for (auto _ : state) {
        perRun = runBlocksCountingRecords(blocks, kSinkFlushRecords);
        records += perRun;
    }
    if (msgList() && msgList()->first)
        state.SkipWithError("the cycle reported a message");
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["records"] = static_cast<double>(perRun);
    engRunState().runKind = kRunIdle;
    guiTermDll();
}

void BM_OspCAxisThreadRecordsPerSecond(benchmark::State& state)
{
    ospRecordsPerSecond(state, {L"G00 X20. Z5.\n", L"G185 X20. Z-200. K5. F2.\n"});
}
BENCHMARK(BM_OspCAxisThreadRecordsPerSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OspCompoundThreadRecordsPerSecond(benchmark::State& state)
{
    // H8. divided by the cut of D0.02 gives the 400 passes, so changing either one changes the
    // load.
    ospRecordsPerSecond(state, {L"G00 X50. Z5.\n", L"M24\n", L"G71 X40. Z-30. D0.02 H8. M74\n"});
}
BENCHMARK(BM_OspCompoundThreadRecordsPerSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OspBoltHoleCircleRecordsPerSecond(benchmark::State& state)
{
    // Names the milling definition explicitly, since the default argument would load the lathe.
    ospRecordsPerSecond(state, {L"G90 G00 X0 Y0 Z10.\n", L"G01 F100.\n", L"BHC X0 Y0 I100. J0 K65535\n"}, "osp_m.mch");
}
BENCHMARK(BM_OspBoltHoleCircleRecordsPerSecond)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
