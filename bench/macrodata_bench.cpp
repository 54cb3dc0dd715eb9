// Macro statements per second: a 100,000-turn WHILE loop whose body reads the machine and
// work positions (#5021, #5041) and counts, run block by block by the run driver.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/controller_select.h"
#include "core/engine_state.h"
#include "core/program_text.h"
#include "engine/core/engine_start.h"
#include "engine/core/fixture_definition.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "macro/fanuc_cnc.h"
#include "plat_files.h"
#include "plat_text.h"
#include "session/run_driver.h"
#include "support/scratch_folder.h"

namespace {

// Builds a short looping NC program, runs it to its end with contexec and turns the loop's known
// length into a statement rate. The engine, the fixture definition and the program are opened in
// that order before the timing. The program's own counter then shows whether the run was complete.
constexpr int kTurns = 100000;
constexpr int kStatementsPerTurn = 4; // WHILE, two assignments, END

std::string loopProgramText()
{
    char text[96];
    std::snprintf(text, sizeof text, "#1=0\nWHILE[#1LT%d]DO1\n#2=#5021+#5041\n#1=#1+1\nEND1\nM30\n", kTurns);
    return text;
}

void BM_WhileLoopReadingPositions(benchmark::State& state)
{
    const TempFolder data("bench-macrodata-");
    const std::wstring program = writeTempFile(data.folder(), L"bench-macrodata-", loopProgramText());
    startEngineIn(data.folder());
    openFixtureDefinition();
    prgOpenProgram(program.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        // Called before every contexec with the clock stopped, so its cost stays out of the rate.
        treset_sw(0);
        state.ResumeTiming();
        contexec();
    }
    vardats count;
    if (auto* cnc = dynamic_cast<CNCFanucBase*>(cncGetClassObject()))
        cnc->ReadVariable(count, 1);
    // #1 starts at 0 and the loop ends when #1 LT 100000 fails, so a full run leaves exactly
    // 100000.
    if (count.value != kTurns)
        state.SkipWithError("the loop did not run to its end");
    // One iteration counts 100000 * 4 = 400000 statements; #1=0, the last failing WHILE and M30
    // are left out.
    state.counters["statements/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTurns * kStatementsPerTurn, benchmark::Counter::kIsRate);
    guiTermDll();
}
BENCHMARK(BM_WhileLoopReadingPositions)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
