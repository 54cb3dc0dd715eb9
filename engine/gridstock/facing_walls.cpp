// Columns that stand exactly on an upright wall of the model. The scan conversion takes every
// column on a facet's outline, so a solid's material reaches the columns on both of its walls
// along x (and along y): one column more than its width, half a cell too far out on either
// side. The grid's own border columns only count half, which makes the outer walls exact;
// inside the grid, a column on a wall facing +x (or +y) keeps only the material that the
// column beyond the wall has too, so each solid is sampled from its low wall up to, not
// including, its high one.
#include "gridstock/facet_to_grid.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "gridstock/grid_model.h"

namespace {

// Height range [lo, hi] of one wall on one column, and which way the wall faces.
struct WallRange {
    int32_t lo, hi;
    bool facesX;
};

// Where the line `along` = at (the other grid coordinate fixed on the wall's plane) crosses
// the facet: its lowest and highest height.
bool crossingHeights(const GridCorner* c, bool alongY, int32_t at, int32_t& lo, int32_t& hi)
{
    bool found = false;
    lo = INT32_MAX, hi = INT32_MIN;
    for (int e = 0; e < 3; ++e) {
        const GridCorner &a = c[e], &b = c[(e + 1) % 3];
        const int32_t ua = alongY ? a.iy : a.ix, ub = alongY ? b.iy : b.ix;
        if (std::min(ua, ub) > at || std::max(ua, ub) < at)
            continue;
        if (ua == ub) {
            // the edge lies on the line: both its ends
            lo = std::min({lo, a.iz, b.iz}), hi = std::max({hi, a.iz, b.iz});
        } else {
            const int32_t z = grdRound(a.iz + static_cast<double>(at - ua) / (ub - ua) * (b.iz - a.iz));
            lo = std::min(lo, z), hi = std::max(hi, z);
        }
        found = true;
    }
    return found && hi > lo;
}

using CellKey = std::pair<int32_t, int32_t>;

// The columns on walls facing +x or +y inside the grid, with the wall's heights there.
std::map<CellKey, std::vector<WallRange>> facingWallColumns()
{
    const GridStock& g = grdModel();
    std::map<CellKey, std::vector<WallRange>> cells;
    for (const WallFacet& w : zmapWallFacets().facets) {
        GridCorner c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = gridCornerOf(w.corners[i]);
        const bool onX = c[0].ix == c[1].ix && c[1].ix == c[2].ix && w.normal.x > 0;
        const bool onY = c[0].iy == c[1].iy && c[1].iy == c[2].iy && w.normal.y > 0;
        if (onX == onY)
            continue;
        const int32_t fixed = onX ? c[0].ix : c[0].iy, last = onX ? g.nx : g.ny, lastAlong = onX ? g.ny : g.nx;
        if (fixed < 0 || fixed >= last)
            continue;
        const auto along = [&](const GridCorner& p) { return onX ? p.iy : p.ix; };
        const int32_t from = std::max(0, std::min({along(c[0]), along(c[1]), along(c[2])}));
        const int32_t to = std::min(lastAlong, std::max({along(c[0]), along(c[1]), along(c[2])}));
        for (int32_t a = from; a <= to; ++a) {
            int32_t lo, hi;
            if (crossingHeights(c, onX, a, lo, hi))
                cells[onX ? CellKey{fixed, a} : CellKey{a, fixed}].push_back({lo, hi, onX});
        }
    }
    return cells;
}

std::vector<CellSpan> stackOf(int32_t ix, int32_t iy)
{
    static thread_local std::vector<CellSpan> buffer(kMaxCellSpans);
    CellRecord hit{};
    const int32_t n = std::max(0, gridGetCellStack(ix, iy, buffer.data(), &hit));
    return {buffer.begin(), buffer.begin() + n};
}

// Takes [lo, hi] out of the spans, each piece keeping its span's attributes and marks.
void removeRange(std::vector<CellSpan>& spans, int32_t lo, int32_t hi)
{
    std::vector<CellSpan> kept;
    for (const CellSpan& s : spans) {
        const int32_t bottom = s.bottom & kGridHeightBits, top = s.top & kGridHeightBits;
        if (top <= lo || bottom >= hi) {
            kept.push_back(s);
            continue;
        }
        if (bottom < lo) {
            CellSpan below = s;
            below.top = static_cast<uint16_t>((s.top & ~kGridHeightBits) | lo);
            kept.push_back(below);
        }
        if (top > hi) {
            CellSpan above = s;
            above.bottom = static_cast<uint16_t>((s.bottom & ~kGridHeightBits) | hi);
            kept.push_back(above);
        }
    }
    spans.swap(kept);
}

// Within the wall's heights, the column keeps only what the column beyond the wall holds.
void trimToBeyond(std::vector<CellSpan>& spans, const WallRange& wall, const std::vector<CellSpan>& beyond)
{
    int32_t from = wall.lo;
    for (const CellSpan& n : beyond) {
        const int32_t bottom = n.bottom & kGridHeightBits, top = n.top & kGridHeightBits;
        if (bottom > from)
            removeRange(spans, from, std::min(bottom, wall.hi));
        from = std::max(from, top);
        if (from >= wall.hi)
            return;
    }
    removeRange(spans, from, wall.hi);
}

} // namespace

void zmapTrimFacingWalls()
{
    const GridStock& g = grdModel();
    // every column is trimmed against its neighbours as the conversion left them
    std::vector<std::pair<CellKey, std::vector<CellSpan>>> trimmed;
    for (const auto& [cell, walls] : facingWallColumns()) {
        std::vector<CellSpan> spans = stackOf(cell.first, cell.second);
        const size_t before = spans.size();
        for (const WallRange& w : walls)
            trimToBeyond(spans, w, stackOf(cell.first + (w.facesX ? 1 : 0), cell.second + (w.facesX ? 0 : 1)));
        if (before != 0)
            trimmed.emplace_back(cell, std::move(spans));
    }
    for (const auto& [cell, spans] : trimmed)
        zmapStoreCellSpans(grdHeadRecord(g, cell.first, cell.second), static_cast<int32_t>(spans.size()), spans.data());
}
