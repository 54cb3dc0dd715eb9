// Volume, extent and centre of mass of the grid stock, every grid point counting as the part of
// its pitch square that lies inside the box.
#include "gridstock/grid_measures.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"

namespace {

// The part of grid point k's pitch interval [k - 0.5, k + 0.5] that lies in the box [0, end],
// in grid units: its length and its middle.
struct Share {
    double length, middle;
};

Share shareOf(int32_t k, double end)
{
    const double lo = std::max(k - 0.5, 0.0), hi = std::min(k + 0.5, end);
    return hi > lo ? Share{hi - lo, (lo + hi) / 2} : Share{0, static_cast<double>(k)};
}

// Sums of a measure pass: the occupied bounds and the moments of the material, each grid
// point weighted by the area of its share of the box.
struct MeasureSums {
    explicit MeasureSums(const GridStock& g) : endX(g.nx), endY(g.ny - 0.5 + grdLastRowShare(g)) {}

    double endX, endY; // the box's far faces, grid units
    double area = 0, sumX = 0, sumY = 0, sumZ = 0;
    int32_t minI = INT32_MAX, maxI = -1, minJ = INT32_MAX, maxJ = -1;
    int32_t low = INT32_MAX, high = 0;

    // One solid interval [bottom, top] of point (i, j), in height units.
    void add(int32_t i, int32_t j, int32_t bottom, int32_t top)
    {
        const double h = top - bottom;
        if (h <= 0)
            return;
        const Share x = shareOf(i, endX), y = shareOf(j, endY);
        const double w = h * x.length * y.length;
        area += w;
        sumX += x.middle * w;
        sumY += y.middle * w;
        sumZ += 0.5 * (top + bottom) * w;
        minI = std::min(minI, i), maxI = std::max(maxI, i);
        minJ = std::min(minJ, j), maxJ = std::max(maxJ, j);
        low = std::min(low, bottom), high = std::max(high, top);
    }

    void finish(const GridStock& g, GridMeasures* out) const
    {
        *out = GridMeasures{};
        out->centre = {g.originX, g.originY, g.originZ};
        if (area <= 0)
            return;
        out->volume = area * g.cellVolume;
        // each occupied point's half pitch either side, as far as the box goes
        const auto span = [](int32_t first, int32_t last, double end) {
            return std::min(last + 0.5, end) - std::max(first - 0.5, 0.0);
        };
        out->extent = {span(minI, maxI, endX) / g.sx, span(minJ, maxJ, endY) / g.sx, (high - low) / g.hs};
        out->centre = {g.originX + sumX / area / g.sx, g.originY + sumY / area / g.sx, g.originZ + sumZ / area / g.hs};
    }
};

} // namespace

bool wrkGridVolume3(GridMeasures* out)
{
    const GridStock& g = grdModel();
    MeasureSums sums(g);
    const bool model = g.mode == kGridMode3Axis && g.cells.size() >= static_cast<size_t>(g.cellCount);
    if (model)
        for (int32_t j = 0; j <= g.ny; ++j)
            for (int32_t i = 0; i <= g.nx; ++i)
                sums.add(i, j, 0, g.cells[static_cast<size_t>(j) * g.rowLength + i].height & kGridHeightBits);
    if (out)
        sums.finish(g, out);
    return model;
}

bool wrkGridVolume5(GridMeasures* out)
{
    const GridStock& g = grdModel();
    MeasureSums sums(g);
    const bool model = g.mode == kGridMode5Axis;
    if (model) {
        std::vector<CellSpan> spans(kMaxCellSpans);
        for (int32_t j = 0; j <= g.ny; ++j)
            for (int32_t i = 0; i <= g.nx; ++i) {
                CellRecord hit{};
                const int32_t n = gridGetCellStack(i, j, spans.data(), &hit);
                for (int32_t k = 0; k < n; ++k)
                    sums.add(i, j, spans[k].bottom & kGridHeightBits, spans[k].top & kGridHeightBits);
            }
    }
    if (out)
        sums.finish(g, out);
    return model;
}
