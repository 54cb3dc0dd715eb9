// Tile stock hot paths: triangles per second through the rasteriser (a finely divided
// cylinder side and a box on a default grid), and the worker pool's push/wait latency.
#include <benchmark/benchmark.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "sl_bass_build.h"
#include "tilestock/bass_raster.h"
#include "tilestock/bass_thread_pool.h"
#include "tx_math.h"

namespace {

struct Triangle {
    txpos v[3];
    txpos n[3];
};

// The side of a cylinder (radius 40, height 50, centred in a 100 x 100 x 60 box) as
// 2 * segments * rings triangles.
std::vector<Triangle> CylinderSide(int segments, int rings)
{
    std::vector<Triangle> out;
    out.reserve(static_cast<size_t>(segments) * rings * 2);
    for (int r = 0; r < rings; ++r) {
        const double z0 = 5 + 50.0 * r / rings, z1 = 5 + 50.0 * (r + 1) / rings;
        for (int s = 0; s < segments; ++s) {
            const double a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            const txpos p00{50 + 40 * std::cos(a0), 50 + 40 * std::sin(a0), z0};
            const txpos p10{50 + 40 * std::cos(a1), 50 + 40 * std::sin(a1), z0};
            const txpos p01{p00.x, p00.y, z1}, p11{p10.x, p10.y, z1};
            const txpos n0{std::cos(a0), std::sin(a0), 0}, n1{std::cos(a1), std::sin(a1), 0};
            out.push_back({{p00, p10, p11}, {n0, n1, n1}});
            out.push_back({{p00, p11, p01}, {n0, n1, n0}});
        }
    }
    return out;
}

std::vector<Triangle> BoxFaces(double sx, double sy, double sz)
{
    const txpos c[8] = {{0, 0, 0}, {sx, 0, 0}, {sx, sy, 0}, {0, sy, 0},
                        {0, 0, sz}, {sx, 0, sz}, {sx, sy, sz}, {0, sy, sz}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    const txpos normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
    std::vector<Triangle> out;
    for (int f = 0; f < 6; ++f) {
        const txpos& n = normals[f];
        const int* q = quads[f];
        out.push_back({{c[q[0]], c[q[1]], c[q[2]]}, {n, n, n}});
        out.push_back({{c[q[0]], c[q[2]], c[q[3]]}, {n, n, n}});
    }
    return out;
}

void RasteriseAll(benchmark::State& state, const std::vector<Triangle>& mesh, txpos min, txpos max)
{
    SLbass* stock = slCreateBass();
    slFormBass(stock, &min, &max);
    long ends = 0;
    BassRasterTarget target(1, 0, 0, stock->pTiles->nTileCntX, stock->pTiles->nTileCntY,
                            [&ends](SLbass*, int count, int* const, int* const, tagNrm8x2s* const, int*, int*) {
                                ends += count;
                            });
    for (auto _ : state) {
        for (const Triangle& t : mesh)
            BassScanConvertFacets(target, stock, t.v, t.n, 1, kBarSmooth);
    }
    benchmark::DoNotOptimize(ends);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(mesh.size()));
    state.counters["tiles"] = stock->pTiles->nTileCount;
    slDestroyBass(stock);
}

void BM_RasteriseCylinderSide(benchmark::State& state)
{
    const int segments = static_cast<int>(state.range(0));
    RasteriseAll(state, CylinderSide(segments, segments / 2), {0, 0, 0}, {100, 100, 60});
}
BENCHMARK(BM_RasteriseCylinderSide)->Arg(96)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RasteriseBox(benchmark::State& state)
{
    RasteriseAll(state, BoxFaces(10, 20, 30), {0, 0, 0}, {10, 20, 30});
}
BENCHMARK(BM_RasteriseBox)->Unit(benchmark::kMillisecond);

// A 100 x 60 x 50 box as a triangle set built into a stock at a fineness step; the peak
// resident size of the process is reported after the step (steps run coarse to fine).
void BM_BuildBassFacets(benchmark::State& state)
{
    slBassThreadPoolInit(static_cast<int32_t>(std::max(2u, std::thread::hardware_concurrency()) - 1));
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, 100, 60, 50, 1, txpos{50, 30, 25});
    tagfacets* set = slConvFacetToFacets(mesh);
    SLbass* stock = slCreateBass();
    slSetBassItems(stock, 2, static_cast<double>(state.range(0)));
    for (auto _ : state)
        slBuildBassFacets(stock, set, 1, txpos{0, 0, 0});
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["tiles"] = stock->pTiles->nTileCount;
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
    slDestroyBass(stock);
    slDestroyFacets(set);
    slDestroyFacet(mesh);
    slBassThreadPoolTerm();
}
BENCHMARK(BM_BuildBassFacets)->Arg(1)->Arg(5)->Arg(8)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(2);

// One tiny task pushed and awaited: the round trip through an idle worker.
void BM_PoolPushWait(benchmark::State& state)
{
    slBassThreadPoolInit(static_cast<int32_t>(state.range(0)));
    std::atomic<long> runs{0};
    for (auto _ : state) {
        slBassThreadPoolPush([&runs](int32_t) { runs.fetch_add(1, std::memory_order_relaxed); });
        slBassThreadPoolWait();
    }
    slBassThreadPoolTerm();
    state.SetItemsProcessed(runs.load());
}
BENCHMARK(BM_PoolPushWait)->Arg(1)->Arg(3)->Arg(7)->UseRealTime();

// A burst of 10000 tiny tasks, then one wait: per-task cost when workers drain the queue.
void BM_PoolBurst(benchmark::State& state)
{
    slBassThreadPoolInit(static_cast<int32_t>(state.range(0)));
    std::atomic<long> runs{0};
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            slBassThreadPoolPush([&runs](int32_t) { runs.fetch_add(1, std::memory_order_relaxed); });
        slBassThreadPoolWait();
    }
    slBassThreadPoolTerm();
    state.SetItemsProcessed(runs.load());
}
BENCHMARK(BM_PoolBurst)->Arg(1)->Arg(3)->Arg(7)->UseRealTime()->Unit(benchmark::kMillisecond);

// Serial tasks through self-closing tickets, one after another.
void BM_PoolSerialTickets(benchmark::State& state)
{
    slBassThreadPoolInit(static_cast<int32_t>(state.range(0)));
    long sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            slBassThreadPoolPushSerial([&sum](int32_t) { ++sum; });
        slBassThreadPoolWait();
    }
    slBassThreadPoolTerm();
    state.SetItemsProcessed(sum);
}
BENCHMARK(BM_PoolSerialTickets)->Arg(1)->Arg(7)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
