// Solves per second of the rotary angle calculator (closed forms and the general solve)
// and steps per second of multi-axis records: 1e4 turns of 90 degrees on TABLE_C,
// TABLE_ConB and the SPN_BonC head put through the motion buffer with a no-op cut slot.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/modal_state.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_rotary_axis.h"
#include "kinematics/kin_types.h"
#include "motion/mof_records.h"
#include "motion/motion_state.h"
#include "motion/run_reset.h"
#include "session/engine_startup.h"
#include "stockengine/stock_engine.h"
#include "work/work_units.h"

namespace {

// Both calculator benchmarks run solveDirections and differ only in a debug switch; the three turn
// benchmarks run turnRecords and differ only in the kinematics handler. These settings, the cut
// slot and the handler slot are engine-wide, so each run sets what it needs before its timed loop,
// and the switch and handler slot are cleared after it.
void solveDirections(benchmark::State& state, bool general)
{
    runOptions().debug.switches[10] = general ? 1 : 0; // switch 11: solve numerically
    const CRotateAxis b = kinPlainRotaryAxis(kAxisCodeRotB), c = kinPlainRotaryAxis(kAxisCodeRotC);
    int64_t solves = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // The directions have unit length, since 0.6 squared plus 0.8 squared is 1. They keep
            // one tilt from Z and go round it in 1000 steps, ending at 6.274 radians, just short
            // of a full turn.
            const double t = i * 0.00628;
            // Built anew for every direction, so the figure includes the calculator's
            // construction.
            CRotateAngleCalculator calculator(&b, &c);
            benchmark::DoNotOptimize(calculator.solve({std::sin(t) * 0.6, std::cos(t) * 0.6, 0.8}));
        }
        solves += 1000;
    }
    runOptions().debug.switches[10] = 0;
    state.counters["solves/s"] = benchmark::Counter(double(solves), benchmark::Counter::kIsRate);
}

void BM_CalculatorPlain(benchmark::State& state) { solveDirections(state, false); }
void BM_CalculatorGeneral(benchmark::State& state) { solveDirections(state, true); }
BENCHMARK(BM_CalculatorPlain);
BENCHMARK(BM_CalculatorGeneral);

void startRun(KinHandler handler)
{
    engRunState().runKind = kRunContinuous;
    engRunState().cuttingRun = 1;
    ncModal().feedModal = 1000.0;
    engConnectMotionSinks();
    mofSetRecordCapacity(0);
    wrkCreateUnit(0);
    // The cut does nothing and returns 0, which leaves the cost of the motion itself.
    stkSlots().cut = [](int32_t, const StockCutMove&) -> int32_t { return 0; };
    motResetRunState();
    kinEngine().slots[0] = handler;
    kinParams()[3] = kinParams()[4] = kinParams()[5] = 1.0;
    txpos out;
    // The handler gets its init command directly, after its slot and parameters are set and before
    // the first record; the returned point is not used.
    handler(&out, KIN_CMD_INIT, nullptr, nullptr, nullptr, nullptr);
}

void turnRecords(benchmark::State& state, KinHandler handler)
{
    startRun(handler);
    constexpr int kRecords = 10000;
    int64_t steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRecords; ++i) {
            MultiAxisRecordValues v{};
            // X alternates between 0 and 50, so successive records never repeat the same X.
            v[0] = (i % 2) * 50.0, v[2] = 100.0;
            v[5] = 90.0; // C
            v[6] = kMotionTagCutting;
            v[10] = 1520;
            mofPutMultiAxisMove(v, kMotionTypeCutting, kLineKindCutting);
            // Read after each record and summed, because the rate is in steps, not records.
            steps += motionExecState().stepCount;
        }
    }
    kinEngine().slots[0] = nullptr;
    state.counters["steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}

void BM_TurnsTableC(benchmark::State& state) { turnRecords(state, kinTableC); }
void BM_TurnsTableConB(benchmark::State& state) { turnRecords(state, kinTableConB); }
void BM_TurnsSpnBonC(benchmark::State& state) { turnRecords(state, kinGimble); }
BENCHMARK(BM_TurnsTableC)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnsTableConB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnsSpnBonC)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
