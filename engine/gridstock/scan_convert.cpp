// Scan conversion of triangles into grid cells: height and shade pairs for the 5-axis callers,
// the highest surface written straight into the 3-axis cells.
#include "gridstock/scan_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gridstock/grid_model.h"

namespace {

// Rounded quotient, halves away from zero.
int64_t divRound(__int128 num, int64_t den)
{
    if (den < 0)
        num = -num, den = -den;
    return static_cast<int64_t>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
}

// a * k / n rounded, without overflow for any int32 corners.
int64_t scaleRound(int64_t a, int64_t k, int64_t n) { return divRound(static_cast<__int128>(a) * k, n); }

int32_t lerp(int32_t from, int32_t to, int64_t k, int64_t n)
{
    return n == 0 ? from : static_cast<int32_t>(from + scaleRound(static_cast<int64_t>(to) - from, k, n));
}

// A height clamped into the grid's int32 range.
int32_t toInt32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A corner in the (row, across) frame of a conversion.
struct RowPoint {
    int32_t r, a, z;
    int32_t s;
};

// The cells of one row that the triangle's edges reach: the outermost across positions.
struct RowEnd {
    int32_t a = 0, zlo = 0, zhi = 0;
    int32_t s = 0;
    bool set = false;
    int32_t z() const { return static_cast<int32_t>(zlo + (static_cast<int64_t>(zhi) - zlo) / 2); }
};
struct RowSpan {
    RowEnd left, right;
};

void widen(RowEnd& e, int32_t a, int32_t z, int32_t s, bool takeLower)
{
    if (!e.set || (takeLower ? a < e.a : a > e.a)) {
        e = {a, z, z, s, true};
    } else if (a == e.a) {
        e.zlo = std::min(e.zlo, z);
        e.zhi = std::max(e.zhi, z);
    }
}

// The rows of one conversion: only the grid's rows are kept.
class RowTable {
public:
    // Only the rows between lo and hi are cleared: a triangle touches no others.
    void reset(int32_t rows, int32_t lo, int32_t hi)
    {
        rows_ = rows;
        if (spans_.size() < static_cast<size_t>(rows))
            spans_.resize(static_cast<size_t>(rows));
        for (int32_t r = lo; r <= hi; ++r)
            spans_[static_cast<size_t>(r)] = RowSpan{};
    }
    void record(int32_t r, int32_t a, int32_t z, int32_t s)
    {
        if (r < 0 || r >= rows_)
            return;
        RowSpan& row = spans_[static_cast<size_t>(r)];
        widen(row.left, a, z, s, true);
        widen(row.right, a, z, s, false);
    }
    const RowSpan& at(int32_t r) const { return spans_[static_cast<size_t>(r)]; }
    int32_t rows() const { return rows_; }

    // Steps an edge over the grid's rows only: a row-major edge gives one cell per row, an
    // across-major edge the first and last cell of each row it crosses.
    void walkEdge(const RowPoint& p, const RowPoint& q)
    {
        const int64_t dr = static_cast<int64_t>(q.r) - p.r, da = static_cast<int64_t>(q.a) - p.a;
        const int64_t n = std::max(std::llabs(dr), std::llabs(da));
        const auto stepAt = [&](int64_t k) {
            record(static_cast<int32_t>(p.r + scaleRound(dr, k, n)), static_cast<int32_t>(p.a + scaleRound(da, k, n)),
                   lerp(p.z, q.z, k, n), lerp(p.s, q.s, k, n));
        };
        if (n == 0) {
            record(p.r, p.a, p.z, p.s);
            record(q.r, q.a, q.z, q.s);
            return;
        }
        const int64_t lo = std::max<int64_t>(0, std::min(p.r, q.r)), hi = std::min<int64_t>(rows_ - 1, std::max(p.r, q.r));
        if (std::llabs(dr) >= std::llabs(da)) {
            for (int64_t row = lo; row <= hi; ++row)
                stepAt((row - p.r) * (dr > 0 ? 1 : -1));
            return;
        }
        if (dr == 0) {
            stepAt(0);
            stepAt(n);
            return;
        }
        for (int64_t row = lo; row <= hi; ++row) {
            // Steps k whose row rounds to this row: k * dr / n within half a row.
            double t0 = (static_cast<double>(row - p.r) - 0.5) * n / dr;
            double t1 = (static_cast<double>(row - p.r) + 0.5) * n / dr;
            if (t0 > t1)
                std::swap(t0, t1);
            int64_t k0 = std::max<int64_t>(0, static_cast<int64_t>(std::floor(t0)));
            int64_t k1 = std::min<int64_t>(n, static_cast<int64_t>(std::ceil(t1)));
            const auto rowOf = [&](int64_t k) { return p.r + scaleRound(dr, k, n); };
            while (k0 <= k1 && rowOf(k0) != row)
                ++k0;
            while (k1 >= k0 && rowOf(k1) != row)
                --k1;
            if (k0 > k1)
                continue;
            stepAt(k0);
            stepAt(k1);
        }
    }

private:
    int32_t rows_ = 0;
    std::vector<RowSpan> spans_;
};

RowTable& rowTable()
{
    static thread_local RowTable table;
    return table;
}

// Fills one row from its left end to its right end; each cell inside the grid receives the
// height range the triangle sweeps between it and its neighbour along the fill.
template <class Sink>
void fillRow(int32_t row, const RowEnd& from, const RowEnd& to, int32_t across, Sink&& sink)
{
    const int64_t d = static_cast<int64_t>(to.a) - from.a;
    const int32_t c = from.z(), b = to.z();
    if (d == 0) {
        if (from.a >= 0 && from.a < across)
            sink(from.a, row, std::max(from.zhi, to.zhi), std::min(from.zlo, to.zlo), from.s, to.s);
        return;
    }
    const int64_t o = std::abs(static_cast<int64_t>(b) - c) / d;
    const bool rising = b > c;
    const int32_t first = std::max(0, from.a), last = std::min(across - 1, to.a);
    for (int32_t a = first; a <= last; ++a) {
        const int64_t k = static_cast<int64_t>(a) - from.a;
        const int32_t cur = lerp(c, b, k, d);
        const int32_t shade = k == d ? to.s : lerp(from.s, to.s, k, d);
        int32_t upper = cur, lower = toInt32(cur - o);
        if (k == d)
            lower = rising ? toInt32(b - o) : b;
        else if (k == 0 && rising)
            lower = c;
        const RowEnd& end = k == 0 ? from : to;
        if (k == 0 || k == d) {
            upper = std::max(upper, end.zhi);
            lower = std::min(lower, end.zlo);
        }
        sink(a, row, upper, lower, shade, shade);
    }
}

// Rasterises a triangle given in (row, across) terms; the sink gets cells as (across, row).
template <class Sink>
void rasterRows(const RowPoint* pts, int32_t rows, int32_t across, bool steep, Sink&& sink)
{
    const int32_t lo = std::max(0, std::min({pts[0].r, pts[1].r, pts[2].r}));
    const int32_t hi = std::min(rows - 1, std::max({pts[0].r, pts[1].r, pts[2].r}));
    RowTable& table = rowTable();
    table.reset(rows, lo, hi);
    for (int e = 0; e < 3; ++e)
        table.walkEdge(pts[e], pts[(e + 1) % 3]);
    const RowSpan* previous = nullptr;
    for (int32_t r = lo; r <= hi; ++r) {
        const RowSpan& span = table.at(r);
        if (!span.left.set)
            continue;
        fillRow(r, span.left, span.right, across, sink);
        // A steep facet also fills each row with the heights of the row before, so that
        // consecutive rows leave no height gap.
        // Between the row before's own ends and with its heights: stretched over this row's
        // ends instead, its heights would land cells far from where the facet has them.
        if (steep && previous)
            fillRow(r, previous->left, previous->right, across, sink);
        previous = &span;
    }
}

bool rejected(const GridCorner* c, const GridStock& g)
{
    const auto any = [&](auto test) { return test(c[0]) || test(c[1]) || test(c[2]); };
    return !(any([](const GridCorner& p) { return p.ix >= 0; }) && any([&](const GridCorner& p) { return p.ix <= g.nx; }) &&
             any([](const GridCorner& p) { return p.iy >= 0; }) && any([&](const GridCorner& p) { return p.iy <= g.ny; }));
}

bool inGrid(const GridStock& g, int32_t ix, int32_t iy) { return ix >= 0 && ix <= g.nx && iy >= 0 && iy <= g.ny; }

// Narrows the steps k of a line start + d * k / n to those that can land in 0..cells
// (one step of slack on each side), so that a far-reaching line costs only the grid's width.
void clipSteps(int32_t start, int64_t d, int64_t n, int32_t cells, int64_t& first, int64_t& last)
{
    if (d == 0)
        return;
    double k0 = (-0.5 - start) * static_cast<double>(n) / static_cast<double>(d);
    double k1 = (cells + 0.5 - start) * static_cast<double>(n) / static_cast<double>(d);
    if (k0 > k1)
        std::swap(k0, k1);
    first = std::max(first, static_cast<int64_t>(std::max(std::floor(k0) - 1, -1.0)));
    last = std::min(last, static_cast<int64_t>(std::min(std::ceil(k1) + 1, static_cast<double>(n))));
}

// Two corners on one cell: the triangle stands upright over the line from the lone corner.
bool rasterUpright(const GridCorner* c, const uint16_t* s, GridCellCallback cb, uint16_t flags, uint16_t extra)
{
    static const int pairs[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    for (const auto& pr : pairs) {
        const GridCorner &q1 = c[pr[0]], &q2 = c[pr[1]], &p = c[pr[2]];
        if (q1.ix != q2.ix || q1.iy != q2.iy)
            continue;
        const GridStock& g = grdModel();
        const int32_t pz[2] = {p.iz, p.iz};
        const uint16_t ps[2] = {s[pr[2]], s[pr[2]]};
        if (inGrid(g, p.ix, p.iy))
            cb(p.ix, p.iy, pz, ps, flags, extra);
        const int64_t dx = static_cast<int64_t>(q1.ix) - p.ix, dy = static_cast<int64_t>(q1.iy) - p.iy;
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        int64_t first = 1, last = n;
        clipSteps(p.ix, dx, n, g.nx, first, last);
        clipSteps(p.iy, dy, n, g.ny, first, last);
        for (int64_t k = first; k <= last; ++k) {
            const int32_t ix = static_cast<int32_t>(p.ix + scaleRound(dx, k, n));
            const int32_t iy = static_cast<int32_t>(p.iy + scaleRound(dy, k, n));
            if (!inGrid(g, ix, iy))
                continue;
            const int32_t z1 = lerp(p.iz, q1.iz, k, n), z2 = lerp(p.iz, q2.iz, k, n);
            const int32_t s1 = lerp(s[pr[2]], s[pr[0]], k, n), s2 = lerp(s[pr[2]], s[pr[1]], k, n);
            const int32_t h[2] = {std::max(z1, z2), std::min(z1, z2)};
            const uint16_t hs[2] = {static_cast<uint16_t>(z1 >= z2 ? s1 : s2), static_cast<uint16_t>(z1 >= z2 ? s2 : s1)};
            cb(ix, iy, h, hs, flags, extra);
        }
        return true;
    }
    return false;
}

} // namespace

void gridRasterTriangleCb(const GridCorner* corners, const uint16_t* shades, GridCellCallback callback,
                          uint16_t flags, const double* normal, uint16_t extra)
{
    const GridStock& g = grdModel();
    if (rejected(corners, g) || rasterUpright(corners, shades, callback, flags, extra))
        return;
    const bool rowsAlongY = std::max(std::fabs(normal[0]), 1e-10) >= std::max(std::fabs(normal[1]), 1e-10);
    RowPoint pts[3];
    for (int i = 0; i < 3; ++i) {
        const GridCorner& c = corners[i];
        pts[i] = rowsAlongY ? RowPoint{c.iy, c.ix, c.iz, shades[i]} : RowPoint{c.ix, c.iy, c.iz, shades[i]};
    }
    const int32_t rows = rowsAlongY ? g.ny + 1 : g.nx + 1, across = rowsAlongY ? g.nx + 1 : g.ny + 1;
    rasterRows(pts, rows, across, std::fabs(normal[2]) <= 0.2,
               [&](int32_t a, int32_t r, int32_t upper, int32_t lower, int32_t s1, int32_t s2) {
                   const int32_t h[2] = {upper, lower};
                   const uint16_t s[2] = {static_cast<uint16_t>(s1), static_cast<uint16_t>(s2)};
                   if (rowsAlongY)
                       callback(a, r, h, s, flags, extra);
                   else
                       callback(r, a, h, s, flags, extra);
               });
}

void gridWriteTopCell(int32_t index, int32_t height, uint16_t shade, uint16_t flags)
{
    GridStock& g = grdModel();
    GridCell3& cell = g.cells[static_cast<size_t>(index)];
    if (flags == kFacetVertical) {
        cell.mark = shade;
        return;
    }
    if ((cell.height & kGridHeightBits) >= height)
        return;
    cell.height = static_cast<uint16_t>(std::min(height, kGridMaxHeight3));
    if (g.jigFlag) {
        cell.top = static_cast<uint16_t>((shade & 0x1F) | 0x100);
        cell.height |= kGridProtectedBit;
    } else {
        cell.top = shade;
    }
}

namespace {

// Where a row line crosses a triangle: the across interval with heights and shades at its ends.
struct RowCrossing {
    double a[2] = {1e300, -1e300}, z[2] = {0, 0}, s[2] = {0, 0};
    void add(double across, double height, double shade)
    {
        if (across < a[0])
            a[0] = across, z[0] = height, s[0] = shade;
        if (across > a[1])
            a[1] = across, z[1] = height, s[1] = shade;
    }
    bool empty() const { return a[0] > a[1]; }
};

RowCrossing crossRow(const GridCorner* c, const uint16_t* shades, int32_t row)
{
    RowCrossing x;
    for (int e = 0; e < 3; ++e) {
        const GridCorner &p = c[e], &q = c[(e + 1) % 3];
        const double sp = shades[e], sq = shades[(e + 1) % 3];
        if (p.iy == q.iy) {
            if (p.iy == row) {
                x.add(p.ix, p.iz, sp);
                x.add(q.ix, q.iz, sq);
            }
            continue;
        }
        if ((static_cast<int64_t>(p.iy) - row) * (static_cast<int64_t>(q.iy) - row) > 0)
            continue;
        const double t = (row - static_cast<double>(p.iy)) / (static_cast<double>(q.iy) - p.iy);
        x.add(p.ix + t * (static_cast<double>(q.ix) - p.ix), p.iz + t * (static_cast<double>(q.iz) - p.iz),
              sp + t * (sq - sp));
    }
    return x;
}

} // namespace

// The 3-axis grid samples the facet at the cell centres: a cell is written when its centre lies
// in the facet, with the facet's height there, so that the volume under the top is unbiased.
void gridRasterTriangleTop(const GridCorner* corners, const uint16_t* shades, uint16_t flags)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || rejected(corners, g))
        return;
    const int32_t lo = std::max(0, std::min({corners[0].iy, corners[1].iy, corners[2].iy}));
    const int32_t hi = std::min(g.ny, std::max({corners[0].iy, corners[1].iy, corners[2].iy}));
    for (int32_t row = lo; row <= hi; ++row) {
        const RowCrossing x = crossRow(corners, shades, row);
        if (x.empty())
            continue;
        const double first = std::max(0.0, std::ceil(x.a[0] - 1e-9)), last = std::min<double>(g.nx, std::floor(x.a[1] + 1e-9));
        const double width = x.a[1] - x.a[0];
        for (double a = first; a <= last; ++a) {
            const double t = width > 0 ? (a - x.a[0]) / width : 0.0;
            // A vertical facet passes the height and shade of the start of the row.
            const double tt = flags == kFacetVertical ? 0.0 : t;
            const int32_t height = grdRound(x.z[0] + tt * (x.z[1] - x.z[0]));
            const auto shade = static_cast<uint16_t>(grdRound(x.s[0] + tt * (x.s[1] - x.s[0])));
            gridWriteTopCell(static_cast<int32_t>(a) + row * g.rowLength, height, shade, flags);
        }
    }
}

GridCorner gridCornerOf(const txpos& p)
{
    const GridStock& g = grdModel();
    return {grdRound((p.x - g.origin.x - g.originX) * g.sx), grdRound((p.y - g.origin.y - g.originY) * g.sx),
            grdRound((p.z - g.origin.z - g.originZ) * g.hs)};
}

void gridRasterFacet(uint16_t flags, const txpos* corners, const double* shades)
{
    if (flags == kFacetDown)
        return;
    GridCorner c[3];
    uint16_t s[3];
    for (int i = 0; i < 3; ++i) {
        c[i] = gridCornerOf(corners[i]);
        s[i] = static_cast<uint16_t>(std::isfinite(shades[i]) ? std::clamp(shades[i], 0.0, 65535.0) : 0.0);
    }
    gridRasterTriangleTop(c, s, flags);
}

int32_t* gridDeltaToIndex(int32_t* out, double dx, double dy, double dz)
{
    const GridStock& g = grdModel();
    out[0] = grdRound(dx * g.sx);
    out[1] = grdRound(dy * g.sx);
    out[2] = grdRound(dz * g.hs);
    return out;
}

namespace {

struct ShadeTable {
    int32_t entries[200];
    ShadeTable()
    {
        for (int i = 0; i < 200; ++i)
            entries[i] = std::max(1, static_cast<int32_t>(i / 200.0 * 31 + 0.5));
    }
};

} // namespace

int32_t shadeFromNormal(double x, double y, double z)
{
    static const ShadeTable table;
    static const double turn[3][2] = {{std::cos(0.1), std::sin(0.1)},
                                      {std::cos(-0.2), std::sin(-0.2)},
                                      {std::cos(-0.15), std::sin(-0.15)}};
    double a = x, b = y;
    const int quadrant = x < 0 ? (y < 0 ? 0 : 1) : (y < 0 ? 2 : -1);
    if (quadrant >= 0) {
        const double c = turn[quadrant][0], s = turn[quadrant][1];
        a = x * c - y * s;
        b = y * c + x * s;
    }
    const double cz = z > 0 ? z - 0.1 : -z;
    const double clamped = std::clamp(cz, 0.0, 1.0);
    const double h = clamped * clamped;
    const double l = std::sqrt(a * a + 0.09 * b * b);
    const double v = ((0.5 * h + l) - 0.3) / 0.7;
    const double index = std::isfinite(v) ? std::clamp(std::trunc(199 * v), 0.0, 199.0) : 0.0;
    return table.entries[static_cast<int>(index)];
}
