// Cost of offsetting a closed profile of 5,000 elements to both sides: every element is
// offset and joined in one pass, then each side's self-crossing search tests every pair
// of elements, so the time grows with the square of the element count.
#include "sl_wireframe.h"
#include "tx_math.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A closed counter-clockwise profile: a 100 mm circle of alternating lines and arcs.
tagWireframe* roundProfile(int elements)
{
    constexpr double kRadius = 100;
    const double step = 2 * kPi / elements;
    tagWireframe* head = nullptr;
    tagWireframe** link = &head;
    for (int i = 0; i < elements; ++i) {
        const double a = i * step, b = (i + 1) * step;
        if (i % 2 == 0) {
            *link = slBuildWireFrameLine1(kRadius * std::cos(a), kRadius * std::sin(a), 0, kRadius * std::cos(b),
                                          kRadius * std::sin(b), 0);
        } else {
            const txpos centre{0, 0, 0};
            *link = slBuildWireFrameArc(&centre, kRadius, a * 180 / kPi,
                                        b * 180 / kPi);
            (*link)->dir = kWfCcw;
        }
        link = &(*link)->next;
    }
    return head;
}

void OffsetBothSides(benchmark::State& state)
{
    tagWireframe* profile = roundProfile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tagWireframe* left = slCreateWireFrame();
        tagWireframe* right = slCreateWireFrame();
        const long rc = slMakeOffsetLine(profile, left, 0.5, right, 0.5, 0.001);
        if (rc != 0)
            state.SkipWithError("offset failed");
        benchmark::DoNotOptimize(left);
        slDestroyWireFrame(left);
        slDestroyWireFrame(right);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    slDestroyWireFrame(profile);
}
BENCHMARK(OffsetBothSides)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
