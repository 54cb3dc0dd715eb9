// Macro statements per second through the FANUC controller: 100,000 turns of a counting
// loop whose condition, increment and a system-variable read are each one statement.
#include <benchmark/benchmark.h>

#include "controller_select.h"
#include "fanuc_cnc.h"

namespace {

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
