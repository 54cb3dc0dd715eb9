// The grid tool mask stamped along a row of the 3-axis grid: each stamp lowers the covered
// cells to the tool surface through the cell slot, as a cut does.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "gridstock/grid_model.h"
#include "gridstock/tool_mask.h"
#include "tx_math.h"

namespace {

constexpr double kHalfPi = kPi / 2;

void lowerCell(int32_t x, int32_t y, int32_t z, uint16_t code, int32_t kind, int32_t)
{
    GridStock& g = grdModel();
    if (kind != 16 || x < 0 || y < 0 || x > g.nx || y > g.ny)
        return;
    GridCell3& c = g.cells[static_cast<size_t>(x + y * g.rowLength)];
    if ((c.height & kGridHeightBits) > z) {
        c.height = static_cast<uint16_t>(std::max(z, 0));
        c.top = code;
    }
}

// A flat mill whose mask radius is R cells on a grid of one cell per millimetre.
void MaskStamps(benchmark::State& state)
{
    const auto r = static_cast<double>(state.range(0));
    const double box[6] = {0, 0, 0, 1000, 200, 50};
    if (grdBuildGrid(kGridMode3Axis, box, 1.0, int64_t{64} << 20) != 0) {
        state.SkipWithError("no grid");
        return;
    }
    GridStock& g = grdModel();
    for (GridCell3& c : g.cells)
        c.height = static_cast<uint16_t>(kGridMaxHeight3);
    const GridToolProfile mill{kToolKindMill, 2 * r, 20, {{0, 0, kHalfPi, kHalfPi}, {r, 0, 0, kHalfPi}, {r, 20, 0, 0}, {r, 30, 0, 0}}};
    if (zmapBuildToolMask(mill) != 0) {
        state.SkipWithError("no mask");
        return;
    }
    zmapCellSlot() = lowerCell;
    const int32_t z = grdHeight(g, 40);
    int64_t stamps = 0;
    for (auto _ : state) {
        for (int32_t x = 60; x < 940; ++x, ++stamps)
            zmapToolContactCells(0, x, 100, z);
    }
    state.counters["stamps_per_s"] = benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kIsRate);
    zmapCellSlot() = nullptr;
    gridFreeToolMask();
    grdFreeModel();
}
BENCHMARK(MaskStamps)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace
