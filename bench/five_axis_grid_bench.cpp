// The 5-axis grid stock of 1000 x 1000 cells (a 100 x 100 x 50 box at a pitch of 0.1): a D10
// flat end mill tilted 30 degrees cutting straight passes (moves and touched cells per
// second), quarter-arc envelopes of the same tool upright (envelopes per second), and the
// interference check of a rapid through the stock and above it (time per move).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

#include "gridstock/five_axis_arc.h"
#include "gridstock/five_axis_cut.h"
#include "gridstock/five_axis_interference.h"
#include "gridstock/grid_model.h"
#include "tools/cut_profile.h"
#include "tx_math.h"

namespace {

constexpr int64_t kBudget = int64_t{512} << 20;

// Every cell full from the bottom to the top of the box.
void buildBlock()
{
    const double box[6] = {0, 0, 0, 99.9, 99.9, 50};
    if (grdBuildGrid(kGridMode5Axis, box, 0.1, kBudget) != 0)
        std::abort();
    GridStock& g = grdModel();
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            CellRecord* r = gridCellPtr(grdHeadRecord(g, ix, iy));
            r->span = {static_cast<uint16_t>(kGridMaxHeight5), 0, 1, 1, 1, 0};
            r->link = 0;
        }
}

// A flat end mill D10 L50 on a holder D40 L60: levels of (radius, height).
const CutToolProfile& flatProfile()
{
    static CutToolProfile p = [] {
        CutToolProfile q{};
        const double levels[6][2] = {{0, 0}, {5, 0}, {5, 20}, {5, 50}, {20, 50.00001}, {20, 110}};
        for (int l = 0; l < 6; ++l) {
            for (int k = 0; k < kProfileRing; ++k) {
                q.ring[l][k] = levels[l][0] * std::cos(k * kPi / 12);
                q.ring[l][kProfileRing + k] = levels[l][0] * std::sin(k * kPi / 12);
            }
            // the enclosing hexagon the interference check screens with
            for (int k = 0; k < kProfileHex; ++k) {
                q.hexRing[l][k] = levels[l][0] / std::cos(kPi / 6) * std::cos(k * kPi / 3);
                q.hexRing[l][kProfileHex + k] = levels[l][0] / std::cos(kPi / 6) * std::sin(k * kPi / 3);
            }
            q.z[l] = q.hexZ[l] = levels[l][1];
        }
        q.levelCount = 6, q.edgeLevel = 2, q.tipEnd = 1, q.holderStart = 4;
        return q;
    }();
    return p;
}

void tilt(double degrees)
{
    FiveAxisCutState& s = grdFiveAxisState();
    const double a = degrees * kPi / 180;
    const double rows[3][3] = {{std::cos(a), 0, -std::sin(a)}, {0, 1, 0}, {std::sin(a), 0, std::cos(a)}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s.posture[i][j] = rows[i][j];
    s.toolKind = 90001;
    s.cellRoutine = grdSweepCellWrite;
    s.cutAbort = 0;
}

void TiltedPasses(benchmark::State& state)
{
    buildBlock();
    tilt(30);
    if (!grdInstallRingTable(flatProfile(), 0, flatProfile().holderStart - 1))
        std::abort();
    int64_t moves = 0, touched = 0;
    for (auto _ : state) {
        // passes along X, each 0.5 lower and 4 further in Y, starting over when they run out
        const double y = 5 + 4 * static_cast<double>(moves % 22), z = 48 - 0.5 * static_cast<double>((moves / 22) % 60);
        grdPrepareMove5Axis({-10, y, z}, {110, y + 3, z});
        grdSweepMove5Axis({-10, y, z}, {110, y + 3, z});
        touched += grdFiveAxisState().pairsWritten;
        grdFiveAxisState().pairsWritten = 0;
        ++moves;
    }
    state.counters["moves_per_s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["touched_cells_per_s"] = benchmark::Counter(static_cast<double>(touched), benchmark::Counter::kIsRate);
    grdFreeModel();
}
BENCHMARK(TiltedPasses)->Unit(benchmark::kMillisecond);

void QuarterArcEnvelopes(benchmark::State& state)
{
    buildBlock();
    tilt(0);
    const ArcToolSection flat{{0, 5, 5, 5}, {0, 0, 20, 50}};
    const uint32_t cw = kArcClassSet | kArcClockwise | kArcAxisZ;
    int64_t arcs = 0;
    for (auto _ : state) {
        const double z = 48 - 0.5 * static_cast<double>(arcs % 80);
        grdCutArcEnvelope(flat, cw, {70, 50, z}, {50, 30, z}, {50, 50, z});
        ++arcs;
    }
    state.counters["envelopes_per_s"] = benchmark::Counter(static_cast<double>(arcs), benchmark::Counter::kIsRate);
    grdFreeModel();
}
BENCHMARK(QuarterArcEnvelopes)->Unit(benchmark::kMillisecond);

// A rapid 60 long, 10 into the stock (hits) or 10 above it (clear).
void InterferencePerMove(benchmark::State& state)
{
    buildBlock();
    tilt(30);
    const double z = state.range(0) ? 40 : 60;
    uint16_t word = 0;
    for (auto _ : state) {
        grdPrepareMove5Axis({20, 50, z}, {80, 50, z});
        benchmark::DoNotOptimize(word = grdSweepCheckToolHolder(5, flatProfile()));
    }
    state.counters["result_word"] = word;
    grdFreeModel();
}
BENCHMARK(InterferencePerMove)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
