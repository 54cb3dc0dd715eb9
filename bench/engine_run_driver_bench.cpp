// Blocks per second of the run driver on a 1M-block program with cutting off, alone and
// with a second thread taking the engine lock every 16 ms (as the GUI's paint would).
// The block parser is the engine's own, so this measures the driver's overhead per block.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "motion/motion_state.h"
#include "engine/core/engine_start.h"
#include "engine/core/fixture_definition.h"
#include "gui_engine.h"
#include "plat_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

constexpr int kBlocks = 1000000;

std::string programText()
{
    std::string text;
    char line[64];
    for (int i = 0; i < kBlocks; ++i) {
        // sequence numbers have at most five digits in the fixture definition
        std::snprintf(line, sizeof line, "N%d G01 X%d.5 Y%d. Z-1. F1200.\n", i % 10000, i % 500, i % 300);
        text += line;
    }
    return text;
}

// False when the program did not open: the runs would measure an empty program.
bool startEngine(const TempFolder& data, const std::wstring& program)
{
    startEngineIn(data.folder());
    // without a definition the block words have no formats and the first block is refused
    openFixtureDefinition();
    if (prgOpenProgram(program.c_str()) != 0)
        return false;
    runOptions().simSwitches &= ~kSimCutting;
    treset_sw(0); // the pre-scan runs here, once
    return true;
}

// Whether the run reached the program's last block: its move ends at the last block's X and
// Y, so a run that stopped early, or ran nothing, is not taken for a fast one.
bool reachedTheLastBlock()
{
    const int last = kBlocks - 1;
    const txpos& p = motPathMotion().lastStepPoint;
    return std::fabs(p.x - (last % 500 + 0.5)) < 1e-6 && std::fabs(p.y - last % 300) < 1e-6;
}

// Whether the run went through without an error: a run stopped by a message measures
// only the part of the program before it.
bool ranWithoutErrors()
{
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        if (n->msg.code < 0)
            return false;
    return true;
}

void BM_RunDriver(benchmark::State& state)
{
    const bool contend = state.range(0) != 0;
    const TempFolder data("bench-run-driver-");
    const std::wstring program = writeTempFile(data.folder(), L"bench-nc-", programText());
    if (!startEngine(data, program)) {
        state.SkipWithError("the program did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        treset_sw(0);
        std::atomic<bool> done{false};
        std::atomic<int> takes{0};
        std::thread gui;
        if (contend)
            gui = std::thread([&] {
                while (!done) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(16));
                    CEngineLock::Lock();
                    ++takes;
                    CEngineLock::Unlock(false);
                }
            });
        state.ResumeTiming();
        contexec();
        state.PauseTiming();
        done = true;
        if (gui.joinable())
            gui.join();
        state.counters["gui_lock_takes"] = takes.load();
        if (!ranWithoutErrors() || !reachedTheLastBlock()) {
            state.SkipWithError("the run stopped before the program's end");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
    guiTermDll();
}

BENCHMARK(BM_RunDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
