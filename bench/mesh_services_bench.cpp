// Smoothing the vertex normals of a mesh of one million triangles (a wavy surface, every
// point shared by six triangles), writing a triangle set of one million as binary STL, and
// welding one million triangles into a B-rep: a closed torus, and the open wavy surface.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <string>

#include "plat_files.h"
#include "sl_brep.h"
#include "sl_facet_io.h"
#include "sl_facet_ops.h"
#include "tx_math.h"

namespace {

constexpr int kColumns = 1000, kRows = 500; // two triangles a cell: 1,000,000 triangles

txpos Surface(int i, int j)
{
    return {i * 0.5, j * 0.5, 3.0 * std::sin(i * 0.05) * std::cos(j * 0.07)};
}

SLfacet* WavyMesh()
{
    SLfacet* mesh = slCreateFacet();
    const txpos up{0, 0, 1};
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const txpos a[3] = {Surface(i, j), Surface(i + 1, j), Surface(i + 1, j + 1)};
            const txpos b[3] = {Surface(i, j), Surface(i + 1, j + 1), Surface(i, j + 1)};
            slAddFacet(mesh, a, &up, 3, 1, 0);
            slAddFacet(mesh, b, &up, 3, 1, 0);
        }
    return mesh;
}

void SmoothMillionTriangles(benchmark::State& state)
{
    SLfacet* mesh = WavyMesh();
    for (auto _ : state)
        benchmark::DoNotOptimize(slSmoothFacet(mesh, 30));
    state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
    slDestroyFacet(mesh);
}
BENCHMARK(SmoothMillionTriangles)->Unit(benchmark::kMillisecond);

void WriteMillionTrianglesAsBinaryStl(benchmark::State& state)
{
    SLfacet* mesh = WavyMesh();
    tagfacets* set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    std::wstring folder, path;
    platTempFolder(&folder);
    platMakeTempFile(folder, L"benchstlout-", &path);
    for (auto _ : state)
        benchmark::DoNotOptimize(slOutputSTLFacets(path.c_str(), 0, set));
    uint64_t bytes = 0;
    platFileSize(path.c_str(), &bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * slGetFacetsCount(set));
    platRemoveFile(path.c_str());
    slDestroyFacets(set);
}
BENCHMARK(WriteMillionTrianglesAsBinaryStl)->Unit(benchmark::kMillisecond);

// A torus of radii 100 and 30, two triangles a cell of its 1,000 × 500 grid, wound outward.
SLfacet* TorusMesh()
{
    const double pi = kPi;
    auto at = [&](int i, int j) {
        const double u = 2 * pi * (i % kColumns) / kColumns, v = 2 * pi * (j % kRows) / kRows;
        const double ring = 100 + 30 * std::cos(v);
        return txpos{ring * std::cos(u), ring * std::sin(u), 30 * std::sin(v)};
    };
    const int halves[2][3] = {{0, 1, 2}, {0, 2, 3}};
    SLfacet* mesh = slCreateFacet();
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i) {
            const txpos quad[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            for (const auto& t : halves) {
                txpos p[3] = {quad[t[0]], quad[t[1]], quad[t[2]]};
                const txpos e1{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
                const txpos e2{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
                txpos n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
                // Outward: away from the tube's centre line under the triangle's first corner.
                const double r = std::hypot(p[0].x, p[0].y);
                const txpos away{p[0].x - 100 * p[0].x / r, p[0].y - 100 * p[0].y / r, p[0].z};
                if (n.x * away.x + n.y * away.y + n.z * away.z < 0) {
                    std::swap(p[1], p[2]);
                    n = {-n.x, -n.y, -n.z};
                }
                slAddFacet(mesh, p, &n, 3, 1, 0);
            }
        }
    return mesh;
}

void WeldMillionTriangles(benchmark::State& state, SLfacet* (*build)())
{
    SLfacet* mesh = build();
    long result = 0;
    for (auto _ : state) {
        tagBreps* solid = slCreateBrep();
        result = slCnvFacetToBrep(solid, mesh);
        state.PauseTiming();
        slDestroyBrep(solid);
        state.ResumeTiming();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["result"] = static_cast<double>(result);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.SetItemsProcessed(state.iterations() * 2 * kColumns * kRows);
    slDestroyFacet(mesh);
}
// Run each alone (--benchmark_filter) for its own peak.
BENCHMARK_CAPTURE(WeldMillionTriangles, ClosedTorus, TorusMesh)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(WeldMillionTriangles, OpenWavySurface, WavyMesh)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
