// Smoothing the vertex normals of a mesh of one million triangles (a wavy surface, every
// point shared by six triangles) and writing a triangle set of one million as binary STL.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "plat_files.h"
#include "sl_facet_io.h"
#include "sl_facet_ops.h"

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

} // namespace

BENCHMARK_MAIN();
