// Surface of a cut tile stock: building the closed mesh of a 100 x 80 x 30 box with a
// pocket and six through holes at the default fineness (about 190,000 tiles) on 1, 4 and 8
// pool workers, and writing it as a binary STL file (triangles per second); the uncut box's
// surface at three fineness steps, its triangles before and after merging the flat faces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "sl_bass_surface.h"
#include "solid/tilestock/subtract_test_util.h"
#include "tilestock/bass_closed_surface.h"
#include "tilestock/bass_thread_pool.h"
#include "tx_math.h"

namespace {

BassPtr CutStock(int workers)
{
    slBassThreadPoolInit(workers);
    BassPtr stock(slCreateBass());
    FacetsPtr box(slBoxFacets(100, 80, 30));
    slBuildBassFacets(stock.get(), box.get(), 1, txpos{0, 0, 0});
    slBassSubtractInit(stock.get());
    FacetsPtr pocket(slBoxFacets(40, 30, 10));
    Translate(pocket.get(), 20, 20, 25);
    slBassSubtractSync(stock.get(), pocket.get(), nullptr);
    for (int k = 0; k < 6; ++k) {
        const double a = k * kPi / 3;
        FacetsPtr drill = CylinderAt(4, 40, 75 + 12 * std::cos(a), 40 + 12 * std::sin(a), -5);
        slBassSubtractSync(stock.get(), drill.get(), nullptr);
    }
    return stock;
}

// range(0): the pool's workers.
void BM_ClosedSurface(benchmark::State& state)
{
    BassPtr stock = CutStock(static_cast<int>(state.range(0)));
    size_t triangles = 0;
    for (auto _ : state) {
        BassClosedSurface mesh;
        BassBuildClosedSurface(stock.get(), mesh);
        triangles = mesh.triangles.size();
        benchmark::DoNotOptimize(mesh.points.data());
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(triangles * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClosedSurface)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_SaveBinaryStl(benchmark::State& state)
{
    BassPtr stock = CutStock(3);
    char path[] = "/tmp/bench_surface_XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    const std::wstring wide(path, path + sizeof(path) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(slSaveBassToStl(stock.get(), wide.c_str(), 1));
    std::remove(path);
}
BENCHMARK(BM_SaveBinaryStl)->Unit(benchmark::kMillisecond);

// range(0): the fineness step.
void BM_UncutBoxSurface(benchmark::State& state)
{
    slBassThreadPoolInit(3);
    BassPtr stock(slCreateBass());
    slSetBassItems(stock.get(), 2, static_cast<double>(state.range(0)));
    FacetsPtr box(slBoxFacets(100, 80, 30));
    slBuildBassFacets(stock.get(), box.get(), 1, txpos{0, 0, 0});
    size_t tiles = 0, merged = 0;
    for (auto _ : state) {
        BassClosedSurface mesh;
        state.PauseTiming();
        BassBuildTileSurface(stock.get(), mesh);
        tiles = mesh.triangles.size();
        state.ResumeTiming();
        BassMergeFlatFaces(mesh);
        merged = mesh.triangles.size();
    }
    state.counters["tile_triangles"] = static_cast<double>(tiles);
    state.counters["merged_triangles"] = static_cast<double>(merged);
    state.counters["tiles"] = stock->pTiles->nTileCount;
}
BENCHMARK(BM_UncutBoxSurface)->Arg(1)->Arg(5)->Arg(14)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
