// Blocks per second of a 1,000,000-block plain program run by the run driver (cutting off)
// under the FANUC_CNC, 16M, 0M and 7M dialects, and statements per second of a
// 100,000-turn counting loop through the 0M hook.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "controllers/fanuc_variants.h"
#include "core/controller_select.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "engine/core/engine_start.h"
#include "engine/core/fixture_definition.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "macro/fanuc_cnc.h"
#include "ncdata/block_words.h"
#include "plat_files.h"
#include "plat_text.h"
#include "session/run_driver.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kPlainBlocks = 1000000;
constexpr int kLoopTurns = 100000;
const char* const kControllers[] = {"FANUC_CNC", "FANUC_16M", "FANUC_0M", "FANUC_7M"};

std::string plainProgram()
{
    std::string text = "O1\nG90G01X0Y0Z10.F1200\n";
    char line[64];
    for (int i = 0; i < kPlainBlocks; ++i) {
        std::snprintf(line, sizeof line, "X%d.5Y%d\n", i % 500, i % 300);
        text += line;
    }
    return text + "M30\n";
}

bool loadController(const TempFolder& data, const char* controller)
{
    const std::string path = platToUtf8(data.folder()) + "/bench.mch";
    std::ofstream(path, std::ios::binary)
        << fixtureDefinitionWith({{"MACRO       FANUC_CNC", std::string("MACRO       ") + controller}});
    return guiFileOpenMch(platFromUtf8(path).c_str()) == 0;
}

void BM_PlainBlocksPerSecond(benchmark::State& state)
{
    const char* controller = kControllers[state.range(0)];
    state.SetLabel(controller);
    const TempFolder data("bench-controllers-");
    const std::wstring program = writeTempFile(data.folder(), L"bench-plain-", plainProgram());
    if (startEngineIn(data.folder()) != 0 || !loadController(data, controller) ||
        prgOpenProgram(program.c_str()) != 0) {
        state.SkipWithError("engine did not start");
        return;
    }
    runOptions().simSwitches &= ~kSimCutting;
    for (auto _ : state) {
        state.PauseTiming();
        treset_sw(0);
        state.ResumeTiming();
        contexec();
    }
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPlainBlocks,
                                                    benchmark::Counter::kIsRate);
    guiTermDll();
}
BENCHMARK(BM_PlainBlocksPerSecond)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

long statement(wchar_t* text)
{
    return hookFanuc0M(kCncExecuteStatement, text, nullptr, 0, nullptr, nullptr, 0);
}

void BM_ClassicCountingLoop(benchmark::State& state)
{
    hookFanuc0M(kCncInitialise, nullptr, nullptr, 0, nullptr, nullptr, 0);
    wchar_t init[] = L"#1=0";
    wchar_t condition[] = L"IF[#1LT100000]THEN";
    wchar_t increment[] = L"#1=#1+1";
    wchar_t readSystem[] = L"#2=#2+#4001*2";
    int64_t statements = 0;
    for (auto _ : state) {
        statement(init);
        for (int turn = 0; turn <= kLoopTurns; ++turn) {
            statement(condition);
            ++statements;
            if (ncStatement().result != kOutcomeRan)
                break;
            statement(increment);
            statement(readSystem);
            statements += 2;
        }
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClassicCountingLoop)->Unit(benchmark::kMillisecond);

} // namespace
