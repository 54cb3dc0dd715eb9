// Facet models into the grid stocks: a sphere of about a million triangles (1000 slices by
// 500 stacks, radius 74.9) into 1,500 x 1,500 cells of the 5-axis grid and of the 3-axis grid
// (a 149.9 mm box at a pitch of 0.1), time per build and the process's peak memory; run one
// mode per process (--benchmark_filter=BuildFromFacets/2) for the peak of that mode alone.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <vector>

#include "engine/gridstock/grid_shapes.h"
#include "gridstock/facet_to_grid.h"
#include "gridstock/grid_model.h"

namespace {

constexpr int64_t kBudget = int64_t{256} << 20; // the engine's default model memory

const std::vector<txpos>& model()
{
    static const std::vector<txpos> t = [] {
        std::vector<txpos> sphere = sphereFacets(74.9, 1000, 500);
        for (txpos& p : sphere)
            p = {p.x + 75, p.y + 75, p.z + 75};
        return sphere;
    }();
    return t;
}

void BuildFromFacets(benchmark::State& state)
{
    const auto mode = static_cast<int32_t>(state.range(0));
    const std::vector<txpos>& t = model();
    const double box[6] = {0, 0, 0, 149.9, 149.9, 150};
    for (auto _ : state) {
        if (grdBuildGrid(mode, box, 0.1, kBudget) != 0 || wrkRasterFacets(t) != 0)
            std::abort();
    }
    const GridStock& g = grdModel();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["triangles"] = static_cast<double>(t.size() / 3);
    state.counters["cells"] = static_cast<double>(g.nx + 1) * (g.ny + 1);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    grdFreeModel();
}
BENCHMARK(BuildFromFacets)->Arg(kGridMode5Axis)->Arg(kGridMode3Axis)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
