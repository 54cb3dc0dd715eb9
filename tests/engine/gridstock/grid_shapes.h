// Reference shapes for the grid stock tests and the volume a grid holds.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "sl_types.h"

// A UV sphere of slices x (stacks - 1) x 2 triangles, wound outwards.
inline std::vector<txpos> sphereFacets(double r, int slices, int stacks)
{
    std::vector<txpos> t;
    const double pi = std::acos(-1.0);
    // Ring j runs from the +Z pole (j = 0) down to the -Z pole (j = stacks), and i turns
    // counter-clockwise seen from +Z.
    const auto at = [&](int i, int j) {
        const double phi = pi * j / stacks, theta = 2 * pi * i / slices;
        return txpos{r * std::sin(phi) * std::cos(theta), r * std::sin(phi) * std::sin(theta), r * std::cos(phi)};
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const txpos a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // On the first ring a and d meet in the pole, on the last b and c do, so one triangle
            // of the quad has no area there and is left out. With 8 slices and 4 stacks that gives
            // 8 + 16 + 16 + 8 = 48 triangles.
            if (j != 0)
                t.insert(t.end(), {a, b, d});
            if (j != stacks - 1)
                t.insert(t.end(), {b, c, d});
        }
    return t;
}

// The volume a facet set encloses (divergence theorem).
inline double meshVolume(const std::vector<txpos>& t)
{
    double v = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const txpos &a = t[i], &b = t[i + 1], &c = t[i + 2];
        // This is the signed volume of the tetrahedron from the origin to the facet: outward
        // winding adds, inward winding subtracts.
        v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
    return v;
}

// The spans of one cell that have thickness; a negative count from gridGetCellStack gives an empty
// stack.
inline std::vector<CellSpan> cellStack(int32_t ix, int32_t iy)
{
    std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    const int32_t n = gridGetCellStack(ix, iy, spans.data(), &hit);
    spans.resize(std::max(n, 0));
    std::erase_if(spans, [](const CellSpan& s) { return s.top == s.bottom; });
    return spans;
}

inline double gridVolume()
{
    const GridStock& g = grdModel();
    double units = 0;
    if (g.mode == kGridMode3Axis) {
        // The mask keeps flag bits out of the height. Border cells count in full, like inner ones.
        for (int32_t i = 0; i < g.cellCount; ++i)
            units += g.cells[i].height & kGridHeightBits;
    } else {
        for (int32_t iy = 0; iy <= g.ny; ++iy)
            for (int32_t ix = 0; ix <= g.nx; ++ix)
                for (const CellSpan& s : cellStack(ix, iy))
                    units += s.top - s.bottom;
    }
    return units * g.cellVolume;
}

