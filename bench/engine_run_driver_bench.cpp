// Blocks per second of the run driver on a 1M-block program with cutting off, alone and
// with a second thread taking the engine lock every 16 ms (as the GUI's paint would).
// The block parser is the engine's own, so this measures the driver's overhead per block.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/engine_start.h"
#include "support/scratch_folder.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "gui_engine.h"
#include "plat_files.h"
#include "plat_text.h"
#include "core/program_text.h"
#include "core/run_options.h"

namespace {

constexpr int kBlocks = 1000000;

std::string programText()
{
    std::string text;
    char line[64];
    for (int i = 0; i < kBlocks; ++i) {
        std::snprintf(line, sizeof line, "N%d G01 X%d.5 Y%d Z-1. F1200\n", i, i % 500, i % 300);
        text += line;
    }
    return text;
}

void startEngine(const TempFolder& data, const std::wstring& program)
{
    startEngineIn(data.folder());
    prgOpenProgram(program.c_str());
    engState().machineDefinitionState = 100; // run without a definition file
    runOptions().simSwitches &= ~kSimCutting;
    treset_sw(0); // the pre-scan runs here, once
}

void BM_RunDriver(benchmark::State& state)
{
    const bool contend = state.range(0) != 0;
    const TempFolder data("bench-run-driver-");
    const std::wstring program = writeTempFile(data.folder(), L"bench-nc-", programText());
    startEngine(data, program);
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
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
    guiTermDll();
}

BENCHMARK(BM_RunDriver)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
