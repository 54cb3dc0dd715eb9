#include "gridstock/grid_thicken.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "core/engine_state.h"
#include "gridstock/grid_model.h"
#include "gridstock/tool_mask.h"

namespace {

constexpr UINT kMsgProgress = 1527;

// The ball of radius C cells: per ring the height of its upper surface above the centre.
void buildBall(ToolMask& ball, int32_t c, double cellsPerMm, double heightScale)
{
    ball.radius = c;
    ball.border = c + 1;
    ball.width = 2 * c + 3;
    ball.shadeBase = 0;
    ball.cells.assign(static_cast<size_t>(ball.width) * ball.width, ToolMaskCell{});
    ball.rowExtent.assign(static_cast<size_t>(ball.width), -1);
    for (int32_t i = c; i >= 0; --i) {
        const double rise = std::sqrt(static_cast<double>(c) * c - static_cast<double>(i) * i);
        const auto height = std::min(static_cast<int32_t>(rise * heightScale / cellsPerMm + 0.5), kGridMaxHeight3);
        const MaskNormal n = c > 0 ? MaskNormal{static_cast<double>(i) / c, 0, rise / c} : MaskNormal{0, 0, 1};
        // The outer ring also writes the colour word (the corner shade of a tool mask).
        zmapDrawMaskRing({ball, 0, i == c, i == c ? 0 : 1, height, n, n}, i);
    }
    zmapFixMaskEdges(ball, &ToolMaskCell::cornerShade);
}

// K(i, j): how far below a source its neighbour may lie and still take over the ball there.
std::vector<int32_t> pruneTable(int32_t c, double t, double cellsPerMm, double heightScale)
{
    std::vector<int32_t> k(static_cast<size_t>(c + 1) * (c + 1), 0);
    for (int32_t j = 0; j <= c; ++j)
        for (int32_t i = 0; i <= c; ++i) {
            const double r = std::hypot(i / cellsPerMm, j / cellsPerMm);
            if (r <= t)
                k[static_cast<size_t>(i + j * (c + 1))] =
                    static_cast<int32_t>(static_cast<int32_t>((t - std::sqrt(t * t - r * r)) * heightScale) * 95 / 100);
        }
    return k;
}

struct Thickening {
    GridStock& g;
    const ToolMask& ball;
    const std::vector<int32_t>& prune;
    const std::vector<uint16_t>& source;   // unstamped 14-bit heights
    const std::vector<uint8_t>& coloured;  // the unstamped cell had a colour word
    int32_t c;

    int32_t unstamped(int32_t x, int32_t y) const { return source[static_cast<size_t>(x + y * g.rowLength)]; }
    int32_t k(int32_t i, int32_t j) const { return prune[static_cast<size_t>(std::abs(i) + std::abs(j) * (c + 1))]; }
    bool takesOver(int32_t x, int32_t y, int32_t limit) const
    {
        const int32_t h = unstamped(x, y);
        return h != 0 && h >= limit;
    }

    void stamp(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t v, bool coloured) const
    {
        const ToolMaskCell& b = ball.at(dx, dy);
        if (b.shade == 0)
            return;
        GridCell3& t = g.cells[static_cast<size_t>(x + dx + (y + dy) * g.rowLength)];
        const int32_t h = v + b.height;
        if ((t.height & kGridHeightBits) >= h)
            return;
        t.height = static_cast<uint16_t>((t.height & ~kGridHeightBits) | std::min(h, kGridMaxHeight3));
        t.top = b.shade;
        t.mark = coloured ? b.cornerShade : 0;
    }

    // One column of the ball, down then up, each walk ending where a neighbour takes over.
    void stampColumn(int32_t x, int32_t y, int32_t dx, int32_t v, bool coloured, bool pruned) const
    {
        for (int32_t step : {-1, 1})
            for (int32_t dy = step < 0 ? 0 : 1; std::abs(dy) <= c; dy += step) {
                if (dy != 0 && takesOver(x + dx, y + dy, pruned ? v - k(dx, dy) : v))
                    break;
                stamp(x, y, dx, dy, v, coloured);
            }
    }

    void stampBall(int32_t x, int32_t y, int32_t v, bool coloured) const
    {
        for (int32_t dx = 0; dx >= -c; --dx) {
            if (dx != 0 && takesOver(x + dx, y, v - k(dx, 0)))
                break;
            stampColumn(x, y, dx, v, coloured, true);
        }
        for (int32_t dx = 1; dx <= c; ++dx) {
            if (takesOver(x + dx, y, v - k(dx, 0)))
                break;
            stampColumn(x, y, dx, v, coloured, false);
        }
    }
};

// Copies the cells into a grid with C empty cells on each side, heights at the new scale.
void growCells(GridStock& g, std::vector<GridCell3>& grown, int32_t c, double newScale)
{
    const int32_t oldRow = g.rowLength, oldRows = g.ny + 1, newRow = oldRow + 2 * c;
    const double ratio = newScale / g.hs;
    for (int32_t y = 0; y < oldRows; ++y)
        for (int32_t x = 0; x < oldRow; ++x) {
            GridCell3 cell = g.cells[static_cast<size_t>(x + y * oldRow)];
            const auto h = static_cast<uint16_t>((cell.height & kGridHeightBits) * ratio);
            cell.height = static_cast<uint16_t>((cell.height & ~kGridHeightBits) | std::min<uint16_t>(h, kGridHeightBits));
            grown[static_cast<size_t>(x + c + (y + c) * newRow)] = cell;
        }
}

} // namespace

long grdThickenGrid(double t)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || !(t > 0) || !std::isfinite(t) || t * g.sx > 1e5)
        return -1;
    const auto c = static_cast<int32_t>(g.sx * t);
    const int64_t e = g.rowLength + 2 * c, a = (g.ny + 1) + 2 * c;
    const int64_t needed = 6 * a * e + 24 * static_cast<int64_t>(c + 1) * (c + 1) + 12 * static_cast<int64_t>(c) * e;
    if (needed > g.budget)
        return kThickenNoMemory;
    const double newScale = kGridMaxHeight5 / (g.maxz + t - g.minz);
    std::vector<GridCell3> grown;
    std::vector<uint16_t> source;
    std::vector<uint8_t> coloured;
    ToolMask ball;
    try {
        grown.assign(static_cast<size_t>(std::max<int64_t>(a * e, g.budget / 6)), GridCell3{});
        growCells(g, grown, c, newScale);
        source.resize(static_cast<size_t>(a * e));
        coloured.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i) {
            source[i] = grown[i].height & kGridHeightBits;
            coloured[i] = grown[i].mark != 0;
        }
    } catch (const std::bad_alloc&) {
        return kThickenNoMemory;
    }
    const double width = g.maxx - g.minx + 2 * t, depth = g.maxy - g.miny + 2 * t;
    g.cells.swap(grown);
    g.minx -= t, g.miny -= t, g.maxx += t, g.maxy += t, g.maxz += t;
    g.rowLength = static_cast<int32_t>(e);
    g.nx = static_cast<int32_t>(e - 1);
    g.ny = static_cast<int32_t>(a - 1);
    g.cellCount = static_cast<int32_t>(a * e);
    g.sx = (e - 1) / width;
    g.sy = (a - 1) / depth;
    g.hs = newScale;
    g.cellSize = 1 / g.sx, g.heightUnit = 1 / g.hs, g.cellVolume = g.cellSize * g.cellSize * g.heightUnit;

    const double cellsPerMm = g.sx, heightScale = g.hs;
    buildBall(ball, std::max(c, 0), cellsPerMm, heightScale);
    const std::vector<int32_t> prune = pruneTable(c, t, cellsPerMm, heightScale);
    const Thickening th{g, ball, prune, source, coloured, c};
    const int32_t rows = g.ny - 2 * c, pace = std::max(1, rows / 100);
    const auto lift = static_cast<int32_t>(t * heightScale);
    for (int32_t y = c; y <= g.ny - c; ++y) {
        if ((y - c) % pace == 0)
            engPostToFrame(kMsgProgress, static_cast<WPARAM>(rows > 0 ? (y - c) * 100 / rows : 0), 0);
        for (int32_t x = c; x <= g.nx - c; ++x) {
            // A source is its 14 height bits: a protected cell grows like any other.
            const int32_t v = th.unstamped(x, y);
            if (v == 0)
                continue;
            GridCell3& cell = g.cells[static_cast<size_t>(x + y * g.rowLength)];
            if (c < 1) {
                cell.height = static_cast<uint16_t>((cell.height & ~kGridHeightBits) | std::min(v + lift, kGridMaxHeight3));
                cell.top = ball.at(0, 0).shade;
                continue;
            }
            th.stampBall(x, y, v, coloured[static_cast<size_t>(x + y * g.rowLength)] != 0);
        }
    }
    g.thickness = t;
    return 0;
}
