// Macro statements per second through the FANUC controller: 100,000 turns of a counting
// loop whose condition, increment and a system-variable read are each one statement; and a
// backward GOTO loop run by the run driver over a program of about 1 MB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "engine/core/engine_start.h"
#include "engine/macro/block_statements.h"
#include "gui_engine.h"
#include "macro/fanuc_cnc.h"
#include "ncdata/block_words.h"
#include "plat_files.h"
#include "plat_text.h"
#include "session/run_driver.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kGotoTurns = 1000;

// A loop at the top, about 1 MB of plain blocks after it: every backward jump searches
// forward to the end of the text before it finds its target from the top.
std::string gotoProgramText()
{
    char line[64];
    std::snprintf(line, sizeof line, "N1 #1=0\nN2 #1=#1+1\nN3 IF[#1LT%d]GOTO2\nN4 GOTO99999\n", kGotoTurns);
    std::string text = line;
    for (int i = 0; i < 40000; ++i) {
        std::snprintf(line, sizeof line, "G01 X%d.5 Y%d F1200\n", i % 500, i % 300);
        text += line;
    }
    return text + "N99999 M30\n";
}

// Offers each block to the controller as the block parser does at a statement.
long offerStatements(long, const wchar_t* text, InsertedBlock&)
{
    offerBlockStatements(text);
    return 0;
}

void BM_BackwardGotoLoop(benchmark::State& state)
{
    const TempFolder data("bench-macro-");
    const std::wstring program = writeTempFile(data.folder(), L"bench-macro-", gotoProgramText());
    startEngineIn(data.folder());
    cncSetClassFactory(cncFanucClassFactory);
    cncSelectDefaultController();
    cncInitialise();
    prgOpenProgram(program.c_str());
    engState().definitionLoadSerial = 100;
    runOptions().simSwitches &= ~kSimCutting;
    for (auto _ : state) {
        state.PauseTiming();
        treset_sw(0);
        cncSelection().ncBlockParseCallback = offerStatements;
        state.ResumeTiming();
        contexec();
    }
    state.counters["jumps/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kGotoTurns,
                                                   benchmark::Counter::kIsRate);
    guiTermDll();
}
BENCHMARK(BM_BackwardGotoLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MacroCountingLoop(benchmark::State& state)
{
    cncSetClassFactory(cncFanucClassFactory);
    cncSelectDefaultController();
    auto* cnc = static_cast<CNCFanucBase*>(cncGetClassObject());
    cnc->Initialise();
    wchar_t init[] = L"#1=0";
    wchar_t condition[] = L"IF[#1LT100000]THEN";
    wchar_t increment[] = L"#1=#1+1";
    wchar_t readSystem[] = L"#2=#2+#3007*2";
    int64_t statements = 0;
    for (auto _ : state) {
        cnc->ExecuteStatement(init, nullptr, 0);
        for (;;) {
            cnc->ExecuteStatement(condition, nullptr, 0);
            ++statements;
            if (cnc->lastOutcome() != kOutcomeRan)
                break;
            cnc->ExecuteStatement(increment, nullptr, 0);
            cnc->ExecuteStatement(readSystem, nullptr, 0);
            statements += 2;
        }
    }
    state.counters["statements/s"] = benchmark::Counter(static_cast<double>(statements), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MacroCountingLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
