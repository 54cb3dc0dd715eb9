// Throughput of the work's model files: the IGES import into the 3-axis grid (triangles of
// the rasterising pass per second on one fine surface; the whole import of a file of 500
// trimmed and untrimmed surfaces) and the STL view's two-pass reader in bytes per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/engine_state.h"
#include "engine/work/iges_test_file.h"
#include "gridstock/grid_model.h"
#include "plat_files.h"
#include "plat_text.h"
#include "support/scratch_folder.h"
#include "gridstock/iges_import.h"
#include "work/stl_view_file.h"

namespace {

// Each benchmark makes its input file once per process, through a function-local static set before
// the timed loop, so generating the file never counts in the result. The IGES benchmarks share
// Import, which puts the engine into grid mode and adds up the triangle counts; the STL ones share
// StlView, which reports file bytes. A load or import that returns non-zero marks the benchmark as
// skipped.
const TempFolder& folder()
{
    static const TempFolder f("bench-model-files-");
    return f;
}

// Writes in binary mode with an explicit length, because the binary STL text holds zero bytes and
// must reach the disk unchanged.
std::wstring writeFile(const wchar_t* name, const std::string& bytes)
{
    const std::wstring path = folder().file(name);
    std::FILE* f = std::fopen(platToUtf8(path).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// n x 50 patches of 10 mm with a wavy top; every other one trimmed by a circle.
std::wstring surfacesFile(int columns)
{
    std::vector<IgesTestEntity> e;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < 50; ++j) {
            const double x = 10.0 * i, y = 10.0 * j;
            // Heights depend only on the corner's position, so neighbouring patches get the same
            // value at a shared corner and the top stays joined. They lie between 15 and 25.
            auto h = [](double u, double v) { return 20 + 5 * std::sin(u / 40) * std::cos(v / 30); };
            const bool trimmed = (i + j) % 2 == 1;
            // An IGES entity takes two directory lines, so the entity at index k has number 2k +
            // 1. With one entity already stored, the patch is 3, its circle 5, the curve on the
            // surface 7 and the trimmed surface 9. Take this before the patch is added.
            const long base = static_cast<long>(e.size()) * 2 + 1;
            e.push_back(igesTestPatch(x, y, x + 10, y + 10, h(x, y), h(x + 10, y), h(x, y + 10), h(x + 10, y + 10),
                                      trimmed));
            if (!trimmed)
                continue;
            // Start and end point are both (0.9, 0.5), which IGES reads as a full circle, here of
            // radius 0.4 about (0.5, 0.5).
            e.push_back(igesTestEntity(100, {0, 0.5, 0.5, 0.9, 0.5, 0.9, 0.5}));
            // The circle is given in the surface's parameter space; the 0 after it says that there
            // is no model-space curve.
            e.push_back(igesTestEntity(142, {0, static_cast<double>(base), static_cast<double>(base + 2), 0, 1}));
            // The 1 and 0 mean an explicit outer boundary and no holes, so the inside of the
            // circle is what remains.
            e.push_back(igesTestEntity(144, {static_cast<double>(base), 1, 0, static_cast<double>(base + 4)}));
        }
    return writeFile((L"surfaces" + std::to_wstring(columns) + L".igs").c_str(), igesTestFile(e));
}

void useGrid()
{
    engState().ncEngineModeFlags = kModeGrid3Axis;
    engState().modelMemoryBytes = 64 << 20;
}

void Import(benchmark::State& state, const std::wstring& path, double tolerance)
{
    useGrid();
    int64_t triangles = 0;
    for (auto _ : state) {
        if (igesImportToGrid(path.c_str(), tolerance) != 0)
            state.SkipWithError("import failed");
        // The counts are those of the latest import, so they are added after each one.
        triangles += igesLastImportCounts().triangles;
    }
    // The divisor is the time of the whole import, so this comes near the pass's own rate only
    // when that pass dominates.
    state.counters["pass3_triangles_per_s"] = benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
}

void IgesOneFineSurface(benchmark::State& state)
{
    static const std::wstring path = writeFile(L"one.igs", igesTestFile({igesTestPatch(0, 0, 200, 100, 0, 50, 10, 30)}));
    engStartup().igesOption = 4000; // the finest sampling: the rasterising pass dominates
    Import(state, path, 0.1);
    // The option is process-wide; without this the benchmarks that follow would import at the fine
    // sampling too.
    engStartup().igesOption = 0;
}

void Iges500Surfaces(benchmark::State& state)
{
    static const std::wstring path = surfacesFile(10);
    Import(state, path, 0.1);
}

std::wstring stlFile(int n, bool text)
{
    std::string bytes;
    if (text) {
        bytes = "solid bench\n";
        char line[160];
        for (int t = 0; t < n; ++t) {
            // The integer division gives the row: facet 1234 starts at x = 234, y = 1.
            const double x = t % 1000, y = t / 1000;
            std::snprintf(line, sizeof line,
                          "facet normal 0 0 1\nouter loop\nvertex %g %g 0\nvertex %g %g 0\nvertex %g %g 0.5\nendloop\n"
                          "endfacet\n",
                          x, y, x + 1, y, x, y + 1);
            bytes += line;
        }
        bytes += "endsolid\n";
    } else {
        // Binary STL layout: 80 header bytes, a 32-bit count, then 50 bytes a facet, so a million
        // facets make 50,000,084 bytes.
        bytes.assign(80, '\0');
        const uint32_t count = static_cast<uint32_t>(n);
        bytes.append(reinterpret_cast<const char*>(&count), 4);
        for (int t = 0; t < n; ++t) {
            const float x = static_cast<float>(t % 1000), y = static_cast<float>(t / 1000);
            const float f[12] = {0, 0, 1, x, y, 0, x + 1, y, 0, x, y + 1, 0.5f};
            bytes.append(reinterpret_cast<const char*>(f), 48).append(2, '\0');
        }
    }
    return writeFile(text ? L"text.stl" : L"binary.stl", bytes);
}

void StlView(benchmark::State& state, const std::wstring& path)
{
    uint64_t bytes = 0;
    platFileSize(path.c_str(), &bytes);
    StlViewModel model;
    for (auto _ : state)
        if (stlViewLoadFacets(model, txpos{0, 0, 0}, path.c_str()) != 0)
            state.SkipWithError("load failed");
    // Counts the file's size once per load, although the reader passes over it twice.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void StlViewBinary(benchmark::State& state)
{
    static const std::wstring path = stlFile(1000000, false);
    StlView(state, path);
}

void StlViewText(benchmark::State& state)
{
    static const std::wstring path = stlFile(100000, true);
    StlView(state, path);
}

} // namespace

BENCHMARK(IgesOneFineSurface)->Unit(benchmark::kMillisecond);
BENCHMARK(Iges500Surfaces)->Unit(benchmark::kMillisecond);
BENCHMARK(StlViewBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(StlViewText)->Unit(benchmark::kMillisecond);
