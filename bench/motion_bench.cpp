// Steps per second of the motion executor: 1e5 linear records and 1e4 quarter arcs
// (90 steps each) put through the motion buffer with a no-op cut slot; and the motion-record
// file: 1e5 linear records written as a run writes them, then replayed from the file.
#include <benchmark/benchmark.h>

#include "core/modal_state.h"
#include "core/program_text.h"
#include "motion/mof_file.h"
#include "plat_files.h"
#include "core/run_state.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "motion/run_reset.h"
#include "session/engine_startup.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"

namespace {

void startRun()
{
    engRunState().runKind = kRunContinuous;
    engRunState().cuttingRun = 1;
    ncModal().feedModal = 1000.0;
    engConnectMotionSinks(); // the steps reach the cut slot as in a started engine
    mofSetRecordCapacity(0); // measure the executor, not the copy of the records
    wrkCreateUnit(0); // one work, so every step reaches the cut slot
    stkSlots().cut = [](int32_t, const StockCutMove&) -> int32_t { return 0; };
    motResetRunState();
}

void BM_LinearRecords(benchmark::State& state)
{
    startRun();
    constexpr int kRecords = 100000;
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i) {
            mofPutLine({(i % 200) * 0.5, (i % 3) * 1.0, -1.0}, kMotionTypeCutting, kLineKindCutting);
        }
    }
    state.counters["steps/s"] = benchmark::Counter(double(kRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LinearRecords)->Unit(benchmark::kMillisecond);

void BM_ArcRecords(benchmark::State& state)
{
    startRun();
    constexpr int kRecords = 10000;
    mofPutLine({10, 0, 0}, kMotionTypeCutting, kLineKindCutting);
    int64_t steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i) {
            // Quarter arcs round the circle of radius 10 about the origin.
            const double ends[4][2] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}};
            const ArcRecordValues v{ends[i % 4][0], ends[i % 4][1], 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
            mofPutArc(MotionRecordKind::ArcCcwXY, v, kMotionTypeCutting, kLineKindCutting);
            steps += motionExecState().stepCount;
        }
    }
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ArcRecords)->Unit(benchmark::kMillisecond);

// The run's records go to a record file in a temporary folder.
struct RecordFile {
    std::wstring folder;
    RecordFile()
    {
        platTempFolder(&folder);
        prgText().motionRecordFile.set(folder + L"/bench-motion.mof");
        mofout_reset();
    }
    ~RecordFile()
    {
        mofin_init();
        mofout_term();
        prgText().motionRecordFile.set({});
    }
};

constexpr int kFileRecords = 100000;

void putLines()
{
    for (int i = 0; i < kFileRecords; ++i)
        mofPutLine({(i % 200) * 0.5, (i % 3) * 1.0, -1.0}, kMotionTypeCutting, kLineKindCutting);
}

void BM_RecordFileWrite(benchmark::State& state)
{
    startRun();
    for (auto _ : state) {
        state.PauseTiming();
        {
            const RecordFile file;
            state.ResumeTiming();
            putLines();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["records/s"] =
        benchmark::Counter(double(kFileRecords) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordFileWrite)->Unit(benchmark::kMillisecond);

void BM_RecordFileReplay(benchmark::State& state)
{
    startRun();
    const RecordFile file;
    putLines();
    long replayed = 0;
    for (auto _ : state)
        replayed += mofReplayPath(2, 0, nullptr);
    state.counters["records/s"] = benchmark::Counter(double(replayed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordFileReplay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
