// Volume, extent and centre of mass of the grid stock, every grid point counting as the part of
// its pitch square that lies inside the box.
#include "gridstock/grid_measures.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"

namespace {

// Sums of a measure pass: the occupied bounds and the moments of the material, each grid
// point weighted by its share of the box (quarters: 4 inside, 2 on an edge, 1 at a corner).
struct MeasureSums {
    double quarters = 0, sumX = 0, sumY = 0, sumZ = 0;
    int32_t minI = INT32_MAX, maxI = -1, minJ = INT32_MAX, maxJ = -1;
    int32_t low = INT32_MAX, high = 0;

    // One solid interval [bottom, top] of point (i, j), in height units.
    void add(const GridStock& g, int32_t i, int32_t j, int32_t bottom, int32_t top)
    {
        const double h = top - bottom;
        if (h <= 0)
            return;
        const double w = h * grdPointQuarters(g, i, j);
        quarters += w;
        sumX += i * w;
        sumY += j * w;
        sumZ += 0.5 * (top + bottom) * w;
        minI = std::min(minI, i), maxI = std::max(maxI, i);
        minJ = std::min(minJ, j), maxJ = std::max(maxJ, j);
        low = std::min(low, bottom), high = std::max(high, top);
    }

    void finish(const GridStock& g, GridMeasures* out) const
    {
        *out = GridMeasures{};
        out->centre = {g.originX, g.originY, g.originZ};
        if (quarters <= 0)
            return;
        out->volume = quarters * g.cellVolume / 4;
        // each occupied point's half pitch either side, as far as the box goes
        const auto span = [](int32_t first, int32_t last, int32_t end) {
            return std::min(last + 0.5, static_cast<double>(end)) - std::max(first - 0.5, 0.0);
        };
        out->extent = {span(minI, maxI, g.nx) / g.sx, span(minJ, maxJ, g.ny) / g.sx, (high - low) / g.hs};
        out->centre = {g.originX + sumX / quarters / g.sx, g.originY + sumY / quarters / g.sx,
                       g.originZ + sumZ / quarters / g.hs};
    }
};

} // namespace

bool wrkGridVolume3(GridMeasures* out)
{
    const GridStock& g = grdModel();
    MeasureSums sums;
    const bool model = g.mode == kGridMode3Axis && g.cells.size() >= static_cast<size_t>(g.cellCount);
    if (model)
        for (int32_t j = 0; j <= g.ny; ++j)
            for (int32_t i = 0; i <= g.nx; ++i)
                sums.add(g, i, j, 0, g.cells[static_cast<size_t>(j) * g.rowLength + i].height & kGridHeightBits);
    if (out)
        sums.finish(g, out);
    return model;
}

bool wrkGridVolume5(GridMeasures* out)
{
    const GridStock& g = grdModel();
    MeasureSums sums;
    const bool model = g.mode == kGridMode5Axis;
    if (model) {
        std::vector<CellSpan> spans(kMaxCellSpans);
        for (int32_t j = 0; j <= g.ny; ++j)
            for (int32_t i = 0; i <= g.nx; ++i) {
                CellRecord hit{};
                const int32_t n = gridGetCellStack(i, j, spans.data(), &hit);
                for (int32_t k = 0; k < n; ++k)
                    sums.add(g, i, j, spans[k].bottom & kGridHeightBits, spans[k].top & kGridHeightBits);
            }
    }
    if (out)
        sums.finish(g, out);
    return model;
}
