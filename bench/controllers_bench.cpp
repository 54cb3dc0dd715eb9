// Blocks per second of a 1,000,000-block plain program run by the run driver (cutting off)
// under the FANUC_CNC, 16M, 0M, 7M, SEICOS_T, TOSNUC_M, OSP_M, MELDAS_M, NEDAC and MACTURN
// dialects, and statements per second of a 100,000-turn counting loop through the 0M hook, of
// a V loop through the TOSNUC_M hook and of a VC loop through the MULTUS hook; HEIDENHAIN L
// blocks per second, a CYCL CALL PAT over 10,000 pattern points, SIEMENS blocks per second of
// R-parameter statements with a move and of the plain program, and conversational calculator
// expressions per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "controllers/fanuc_variants.h"
#include "controllers/osp_hooks.h"
#include "controllers/tosnuc_hooks.h"
#include "core/controller_select.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "engine/core/engine_start.h"
#include "engine/core/fixture_definition.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "macro/calc_heidenhain.h"
#include "macro/calc_variables.h"
#include "macro/calculator.h"
#include "macro/fanuc_cnc.h"
#include "ncdata/block_words.h"
#include "plat_files.h"
#include "plat_text.h"
#include "session/run_driver.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kPlainBlocks = 1000000;
constexpr int kLoopTurns = 100000;
const char* const kControllers[] = {"FANUC_CNC", "FANUC_16M", "FANUC_0M", "FANUC_7M", "SEICOS_T",
                                    "TOSNUC_M",  "OSP_M",     "MELDAS_M", "NEDAC",    "MACTURN"};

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
BENCHMARK(BM_PlainBlocksPerSecond)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(1);

// The statements of one counting loop: a true condition continues (outcome 4).
struct CountingLoop {
    CncHook hook;
    std::wstring init, condition, increment, readSystem;
};

void runCountingLoop(benchmark::State& state, CountingLoop loop)
{
    const auto statement = [&](std::wstring& text) {
        loop.hook(kCncExecuteStatement, text.data(), nullptr, 0, nullptr, nullptr, 0);
    };
    loop.hook(kCncInitialise, nullptr, nullptr, 0, nullptr, nullptr, 0);
    int64_t statements = 0;
    for (auto _ : state) {
        statement(loop.init);
        for (int turn = 0; turn <= kLoopTurns; ++turn) {
            statement(loop.condition);
            ++statements;
            if (ncStatement().ncStatementOutcome != kOutcomeRan)
                break;
            statement(loop.increment);
            statement(loop.readSystem);
            statements += 2;
        }
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}

void BM_ClassicCountingLoop(benchmark::State& state)
{
    runCountingLoop(state, {hookFanuc0M, L"#1=0", L"IF[#1LT100000]THEN", L"#1=#1+1", L"#2=#2+#4001*2"});
}
BENCHMARK(BM_ClassicCountingLoop)->Unit(benchmark::kMillisecond);

void BM_TosnucVariableLoop(benchmark::State& state)
{
    runCountingLoop(state, {tosnucMHook, L",V1=0", L"IF [V1 .LT. 100000] SV", L",V1=V1+1", L",V2=V2+V1000*2"});
}
BENCHMARK(BM_TosnucVariableLoop)->Unit(benchmark::kMillisecond);

// The OSP loop has no condition statement of its own (IF jumps to a label of the program):
// each turn is an assignment and a system-variable read.
void BM_OspVariableLoop(benchmark::State& state)
{
    const auto statement = [](std::wstring text) {
        hookMultus(kCncExecuteStatement, text.data(), nullptr, 0, nullptr, nullptr, 0);
    };
    hookMultus(kCncInitialise, nullptr, nullptr, 0, nullptr, nullptr, 0);
    int64_t statements = 0;
    for (auto _ : state) {
        statement(L"VC1=0");
        for (int turn = 0; turn < kLoopTurns; ++turn) {
            statement(L"VC1=VC1+1");
            statement(L"VC2=VC2+VTOFH[1]*2");
            statements += 2;
        }
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OspVariableLoop)->Unit(benchmark::kMillisecond);

// A program on a machine definition of tests/data, run by the run driver with cutting off;
// false when the engine did not start.
bool runOnDataMachine(benchmark::State& state, const char* definition, const std::string& program,
                      bool (*ranToItsEnd)() = nullptr)
{
    const TempFolder data("bench-data-machine-");
    const std::wstring path = writeTempFile(data.folder(), L"bench-program-", program);
    const std::string mch = std::string(TX_TEST_DATA_DIR) + "/" + definition;
    if (startEngineIn(data.folder()) != 0 || guiFileOpenMch(platFromUtf8(mch).c_str()) != 0 ||
        prgOpenProgram(path.c_str()) != 0) {
        state.SkipWithError("engine did not start");
        return false;
    }
    runOptions().simSwitches &= ~kSimCutting;
    for (auto _ : state) {
        state.PauseTiming();
        treset_sw(0);
        state.ResumeTiming();
        contexec();
    }
    const bool complete = !ranToItsEnd || ranToItsEnd();
    guiTermDll();
    if (!complete)
        state.SkipWithError("the program did not run to its end");
    return complete;
}

void countBlocks(benchmark::State& state)
{
    state.counters["blocks/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPlainBlocks,
                                                    benchmark::Counter::kIsRate);
}

void BM_HeidenhainLineBlocksPerSecond(benchmark::State& state)
{
    std::string text = "BEGIN PGM B MM\nL X+0 Y+0 Z+10 F1200\n";
    char line[64];
    for (int i = 0; i < kPlainBlocks; ++i) {
        std::snprintf(line, sizeof line, "L X+%d.5 Y+%d\n", i % 500, i % 300);
        text += line;
    }
    if (runOnDataMachine(state, "heidenhain_mill.mch", text + "END PGM B MM\n"))
        countBlocks(state);
}
BENCHMARK(BM_HeidenhainLineBlocksPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeidenhainPatternCall(benchmark::State& state)
{
    constexpr int kSide = 100;
    const std::string program = "BEGIN PGM B MM\nL Z+10 FMAX\nPATTERN DEF ~\nPAT1 (X+0 Y+0 DX+1 DY+1 NUMX" +
                                std::to_string(kSide) + " NUMY" + std::to_string(kSide) + ")\nCYCL CALL PAT\nEND PGM B MM\n";
    if (runOnDataMachine(state, "heidenhain_mill.mch", program))
        state.counters["points/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                                                        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeidenhainPatternCall)->Unit(benchmark::kMillisecond);

// SIEMENS: R-parameter assignments that end before the move words of their block, against
// the plain program on the same machine.
void BM_SiemensRParameterBlocks(benchmark::State& state)
{
    std::string text = "R1=0\nG90 G01 X0 Y0 Z10. F1200\n";
    for (int i = 0; i < kPlainBlocks; ++i)
        text += "R1=R1+1 G01 X=R1\n";
    if (runOnDataMachine(state, "siemens_840d.mch", text + "M30\n", [] { return calcGetVariable(1) == kPlainBlocks; }))
        countBlocks(state);
}
BENCHMARK(BM_SiemensRParameterBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SiemensPlainBlocks(benchmark::State& state)
{
    if (runOnDataMachine(state, "siemens_840d.mch", plainProgram()))
        countBlocks(state);
}
BENCHMARK(BM_SiemensPlainBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CalculatorExpressions(benchmark::State& state)
{
    calcInitDialectFor(kControllerHeidenhain);
    calcRunStatement(L"Q1 = 3");
    int64_t expressions = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calcEvaluate(L"(Q1 + 4) * 2 - SIN 30 + 10 DIV 4 + 3 LEN 4"));
        ++expressions;
    }
    state.counters["expressions/s"] = benchmark::Counter(static_cast<double>(expressions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalculatorExpressions);

} // namespace
