// The coarse polygon outline of the grid stock that the machine model's collision checks and
// drawing use, and the colour mark of a 3-axis cell.
#include "gridstock/stock_outline.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "gridstock/grid_model.h"
#include "sl_surface_solid.h"
#include "core/engine_status.h"

namespace {

struct BlockLayout {
    int32_t sx = 1, sy = 1;
    size_t capacity = 0;
};

// Blocks of cells so that the top quads and border walls stay within the limit.
bool blockLayout(int64_t total, int32_t rowLength, BlockLayout& layout)
{
    const int64_t rows = total / rowLength;
    // Cells as blocks only while the border walls fit the limit too.
    const int64_t walls = 2 * (rowLength + rows);
    if (total + walls <= kGridOutlineLimit) {
        layout = {1, 1, static_cast<size_t>(total + walls + 10)};
        return true;
    }
    const double c = static_cast<double>(rows);
    const double e = std::sqrt(rowLength * double(kGridOutlineLimit) / c);
    int64_t n = static_cast<int64_t>(e + 0.5), m = static_cast<int64_t>(c * e / rowLength + 0.5);
    n = std::max<int64_t>(n, 1), m = std::max<int64_t>(m, 1);
    while ((n + 2) * m + 2 * n > kGridOutlineLimit) {
        if (n > 1) {
            --n;
            if (m > 1)
                --m;
        } else if (m > 1) {
            --m;
        } else {
            return false;
        }
    }
    layout.sx = static_cast<int32_t>(rowLength / n + 1);
    layout.sy = static_cast<int32_t>(c / m + 1);
    layout.capacity = static_cast<size_t>((n + 2) * m + 2 * n + 10);
    return true;
}

struct CellTop {
    int32_t height;
    uint8_t colour;
};
using TopOf = CellTop (*)(int32_t x, int32_t y);

CellTop top3(int32_t x, int32_t y)
{
    const GridStock& g = grdModel();
    const GridCell3& c = g.cells[static_cast<size_t>(x + y * g.rowLength)];
    return {c.height & kGridHeightBits, static_cast<uint8_t>(c.top >> 8)};
}

CellTop top5(int32_t x, int32_t y)
{
    const CellRecord* r = zmapTopSpanRecord(x, y);
    return {r->span.top & kGridHeightBits, static_cast<uint8_t>(r->span.topAttr >> 8)};
}

struct Corner {
    float x, y, z;
    bool solid;
    uint8_t colour;
};

// Fills the set entry by entry; the set computes each polygon's normal from its corners.
struct OutlineWriter {
    tagSLpolygon4* set;
    float base;
    long next = 0;
    void add(const Corner* c[4], const bool floor[4], uint8_t colour)
    {
        tagSLpoly4form form{};
        for (int i = 0; i < 4; ++i) {
            form.corners[i][0] = c[i]->x;
            form.corners[i][1] = c[i]->y;
            form.corners[i][2] = floor[i] ? base : c[i]->z;
        }
        if (slSetFormPolygon4(set, next, &form, colour, 0) == 0)
            ++next;
    }
};

// The block corners of the outline, each cell sampled once: the block starts along an axis
// and its last cell, where the last block ends.
struct CornerTable {
    std::vector<int32_t> columns, rows;
    size_t columnBlocks, rowBlocks; // one per block start
    std::vector<Corner> corners;
    const Corner& at(size_t column, size_t row) const { return corners[row * columns.size() + column]; }
};

std::vector<int32_t> blockCorners(int32_t count, int32_t step)
{
    std::vector<int32_t> corners;
    for (int32_t i = 0; i < count; i += step)
        corners.push_back(i);
    if (corners.back() != count - 1)
        corners.push_back(count - 1);
    return corners;
}

size_t blockCount(int32_t count, int32_t step) { return static_cast<size_t>((count + step - 1) / step); }

CornerTable sampleCorners(const GridStock& g, int32_t L, int32_t Y, const BlockLayout& layout, TopOf topOf)
{
    CornerTable t{blockCorners(L, layout.sx), blockCorners(Y, layout.sy), blockCount(L, layout.sx),
                  blockCount(Y, layout.sy), {}};
    t.corners.reserve(t.columns.size() * t.rows.size());
    for (const int32_t y : t.rows)
        for (const int32_t x : t.columns) {
            const CellTop top = topOf(x, y);
            t.corners.push_back({static_cast<float>(x / g.sx + g.originX), static_cast<float>(y / g.sx + g.originY),
                                 static_cast<float>(top.height / g.hs + g.originZ), top.height != 0, top.colour});
        }
    return t;
}

bool operator==(const Corner& a, const Corner& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.solid == b.solid && a.colour == b.colour;
}

// The set last filled and the corners it was filled from. A stock is outlined again after
// each move that cut it, and most moves change no block corner: the same corners would
// write the same polygons, so the set is left as it is.
struct LastOutline {
    const tagSLpolygon4* set = nullptr;
    int32_t count = -1;
    float base = 0;
    CornerTable corners;
    bool holds(const tagSLpolygon4* s, const CornerTable& t, float b) const
    {
        return s == set && s->count == count && s->quads != nullptr && b == base && t.columns == corners.columns &&
               t.rows == corners.rows && t.corners == corners.corners;
    }
};
LastOutline g_last;

long buildOutline(tagSLpolygon4* set, int64_t total, TopOf topOf)
{
    const GridStock& g = grdModel();
    const int32_t L = g.rowLength, Y = static_cast<int32_t>(total / L);
    BlockLayout layout;
    if (!set || L <= 0 || !blockLayout(total, L, layout))
        return kEngFailed;
    if (Y <= 0) {
        g_last = {};
        const long status = slResetPolygon4(set, static_cast<long>(layout.capacity));
        set->count = 0;
        return status;
    }
    CornerTable t = sampleCorners(g, L, Y, layout, topOf);
    const float base = static_cast<float>(g.originZ);
    if (g_last.holds(set, t, base))
        return 0;
    g_last = {};
    if (const long status = slResetPolygon4(set, static_cast<long>(layout.capacity)); status != 0)
        return status;
    OutlineWriter out{set, base};
    const bool top[4] = {false, false, false, false};
    // a block runs from its start to the next one, the last to the grid's last cell (a block
    // that starts there has no width)
    const size_t columnBlocks = t.columnBlocks, rowBlocks = t.rowBlocks;
    for (size_t i = 0; i < columnBlocks; ++i)
        for (size_t j = 0; j < rowBlocks; ++j) {
            const size_t i1 = std::min(i + 1, t.columns.size() - 1), j1 = std::min(j + 1, t.rows.size() - 1);
            const Corner &p0 = t.at(i, j), &p1 = t.at(i1, j), &p2 = t.at(i1, j1), &p3 = t.at(i, j1);
            if (p0.solid || p2.solid || p3.solid) {
                const Corner* q[4] = {&p0, &p1, &p2, &p3};
                out.add(q, top, p0.colour);
            }
            if (i == 0 && p0.solid && p3.solid) {
                const Corner* q[4] = {&p0, &p3, &p3, &p0};
                const bool f[4] = {false, false, true, true};
                out.add(q, f, 0);
            }
            if (i + 1 == columnBlocks && p1.solid && p2.solid) {
                const Corner* q[4] = {&p1, &p1, &p2, &p2};
                const bool f[4] = {false, true, true, false};
                out.add(q, f, 0);
            }
            if (j == 0 && p0.solid && p1.solid) {
                const Corner* q[4] = {&p0, &p0, &p1, &p1};
                const bool f[4] = {false, true, true, false};
                out.add(q, f, 0);
            }
            if (j + 1 == rowBlocks && p2.solid && p3.solid) {
                const Corner* q[4] = {&p3, &p2, &p2, &p3};
                const bool f[4] = {false, false, true, true};
                out.add(q, f, 0);
            }
        }
    set->count = static_cast<int32_t>(out.next); // the entries past the last polygon stay unused
    g_last = {set, set->count, base, std::move(t)};
    return 0;
}

} // namespace

const CellRecord* zmapTopSpanRecord(int32_t column, int32_t row)
{
    const GridStock& g = grdModel();
    const CellRecord* r = gridCellPtr(grdHeadRecord(g, column, row));
    while (r->link != 0 && !(r->link & ~kLinkNumber))
        r = gridCellPtr(static_cast<int32_t>(r->link));
    return r;
}

long zmapBuildStockPolygonA(tagSLpolygon4* set)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis)
        return kEngFailed;
    return buildOutline(set, g.cellCount, top3);
}

long zmapBuildStockPolygonB(tagSLpolygon4* set)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode5Axis)
        return kEngFailed;
    return buildOutline(set, g.firstPoolRecord, top5);
}

void gridMarkCellColor(uint16_t code, int16_t mode, int32_t column, int32_t row, int32_t height)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || column < 0 || column > g.nx || row < 0 || row > g.ny)
        return;
    GridCell3& c = g.cells[static_cast<size_t>(column + row * g.rowLength)];
    if (!g.moveContact && ((c.mark & 0xFF00) == 0x600 || (c.top & 0xFF00) == 0x600))
        code = static_cast<uint16_t>((code & 0x1F) | 0x600);
    const int32_t h = c.height & kGridHeightBits;
    if (h != 0) {
        if ((mode == 20 || height == h) && (c.mark == 0 || c.mark > 31))
            c.mark = code;
    } else if (height < 1) {
        c.mark = code;
        c.height = 0;
    }
}
