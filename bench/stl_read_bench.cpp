// Throughput of the STL reader: a binary file of one million triangles and a text file of
// one hundred thousand, read into a triangle set; bytes per second are reported.
#include <benchmark/benchmark.h>

#include <string>

#include "plat_files.h"
#include "sl_stl.h"

namespace {

// Writes a file of n triangles in the chosen form once and removes it at exit.
struct StlFixture {
    std::wstring path;
    uint64_t bytes = 0;
    StlFixture(int n, bool text)
    {
        std::wstring folder;
        platTempFolder(&folder);
        platMakeTempFile(folder, L"benchstl-", &path);
        slSetWriteTypeSTL(text);
        slOpenFileSTL(path.c_str());
        for (int t = 0; t < n; ++t) {
            const double x = t % 1000, y = t / 1000;
            slWriteTriangleSTL({0, 0, 1}, {x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0.5});
        }
        slCloseFileSTL();
        slSetWriteTypeSTL(0);
        platFileSize(path.c_str(), &bytes);
    }
    ~StlFixture() { platRemoveFile(path.c_str()); }
};

void ReadIntoSet(benchmark::State& state, const StlFixture& file)
{
    for (auto _ : state) {
        tagfacets* set = slBuildFacetsSTL(file.path.c_str(), 1, {0, 0, 0});
        benchmark::DoNotOptimize(set);
        slDestroyFacets(set);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}

void BinaryStlRead(benchmark::State& state)
{
    static const StlFixture file(1000000, false);
    ReadIntoSet(state, file);
}

void TextStlRead(benchmark::State& state)
{
    static const StlFixture file(100000, true);
    ReadIntoSet(state, file);
}

} // namespace

BENCHMARK(BinaryStlRead)->Unit(benchmark::kMillisecond);
BENCHMARK(TextStlRead)->Unit(benchmark::kMillisecond);
