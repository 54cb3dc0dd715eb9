// The revolved raster of a milled stock: bar pieces mapped into the (z, r) half-plane and
// walked cell by cell, tile ranges rasterised in parallel into private grid copies that are
// merged by cell ranges, and the outline of the covered cells traced clockwise.
#include "tilestock/bass_grid2d.h"

#include <unistd.h>

#include <cmath>
#include <new>

#include "sl_bass_analysis.h"
#include "sl_geom_status.h"
#include "tilestock/bass_element_iterator.h"
#include "tilestock/bass_thread_pool.h"

namespace {

constexpr double kEps = 1e-10;
constexpr int kMaxTasks = 16;
// Neighbour steps (column, row), clockwise from up-left with z to the right and r upward.
constexpr int32_t kDirections[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};

// The cells an extent needs, as a double: a huge count is refused before it is converted.
double CountFor(double extent, double cell)
{
    const double whole = std::trunc(extent / cell);
    return whole + 1 + (extent - whole * cell >= kEps ? 1 : 0);
}

struct GridCopy {
    std::vector<uint8_t> flags, colours;
};

struct Piece {
    txpos p, q;
    uint8_t colour;
    bool oblique;
};

bool Oblique(const int8_t n[3])
{
    return n[2] != 0 && (n[0] != 0 || n[1] != 0);
}

// Whether the revolution axis runs along tile borders, so that no piece crosses it.
bool AxisOnGrid(const SLbass* stock)
{
    for (double o : {stock->BassOriginInBody.x, stock->BassOriginInBody.y}) {
        const double q = -o / stock->dTileSize;
        if (std::fabs(q - std::trunc(q + 0.5)) > kEps)
            return false;
    }
    return true;
}

} // namespace

double sysGetPhysMemorySizeMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? double(pages) * double(size) / (1024.0 * 1024.0) : 0.0;
}

int BassGridTaskCount(size_t cells, int workers, double physicalMegabytes)
{
    const int n = std::clamp(workers, 1, kMaxTasks);
    const double needed = 4.0 * std::trunc(double(cells) * n / (1024.0 * 1024.0));
    return physicalMegabytes < needed ? 1 : n;
}

long CGrid2DBTR::Init(double z0, double z1, double rMax, double cell)
{
    if (!(cell > 0) || !std::isfinite(z0) || !std::isfinite(z1) || !std::isfinite(rMax) || z1 < z0 || rMax < 0)
        return kSlErrGeneral;
    const double columns = CountFor(z1 - z0, cell), rows = CountFor(rMax, cell);
    if (!(columns * rows <= 1e9))
        return kSlErrNoMemory;
    try {
        columns_ = static_cast<int32_t>(columns);
        rows_ = static_cast<int32_t>(rows);
        cell_ = cell;
        z0_ = z0;
        flags_.assign(CellCount(), 0);
        colours_.assign(CellCount(), 0);
    } catch (const std::bad_alloc&) {
        columns_ = rows_ = 0;
        return kSlErrNoMemory;
    }
    traced_ = false;
    return 0;
}

void CGrid2DBTR::WalkCells(double z0, double r0, double z1, double r1,
                           const std::function<void(int32_t, int32_t)>& visit) const
{
    const bool alongZ = std::fabs(z1 - z0) > std::fabs(r1 - r0);
    // Walk the dominant axis; a and b name the dominant and the other coordinate.
    const double a0 = alongZ ? z0 : r0, a1 = alongZ ? z1 : r1, b0 = alongZ ? r0 : z0, b1 = alongZ ? r1 : z1;
    auto line = [&](double a) { return b0 + (b1 - b0) * (a - a0) / (a1 - a0); };
    auto cellA = [&](double a) { return alongZ ? ColumnOf(a) : RowOf(a); };
    auto cellB = [&](double b) { return alongZ ? RowOf(b) : ColumnOf(b); };
    auto edge = [&](int32_t index) { return alongZ ? z0_ + index * cell_ : index * cell_; };
    auto put = [&](int32_t a, int32_t b) { alongZ ? visit(a, b) : visit(b, a); };
    const int32_t first = cellA(a0), last = cellA(a1);
    if (std::fabs(z1 - z0) < kEps && std::fabs(r1 - r0) < kEps) {
        visit(ColumnOf(z0), RowOf(r0));
        return;
    }
    const int32_t step = last >= first ? 1 : -1;
    for (int32_t c = first;; c += step) {
        const double enter = c == first ? a0 : edge(step > 0 ? c : c + 1);
        const double leave = c == last ? a1 : edge(step > 0 ? c + 1 : c);
        const int32_t bEnter = c == first ? cellB(b0) : cellB(line(enter));
        const int32_t bLeave = c == last ? cellB(b1) : cellB(line(leave));
        for (int32_t b = std::min(bEnter, bLeave); b <= std::max(bEnter, bLeave); ++b)
            put(c, b);
        if (c == last)
            break;
    }
}

long CGrid2DBTR::input_bass(const SLbass* stock)
{
    if (!BassHasStore(stock))
        return kSlErrGeneral;
    BassThreadPool& pool = BassThreadPool::Instance();
    const int n = BassGridTaskCount(CellCount(), static_cast<int>(pool.Size()), sysGetPhysMemorySizeMB());
    std::vector<GridCopy> copies;
    try {
        copies.resize(static_cast<size_t>(n));
        for (GridCopy& c : copies) {
            c.flags.assign(CellCount(), 0);
            c.colours.assign(CellCount(), 0);
        }
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    const int32_t tiles = stock->pTiles->nTileCount, per = tiles / n + 1;
    const bool onGrid = AxisOnGrid(stock);
    auto mark = [this](GridCopy& g, const Piece& piece, double za, double ra, double zb, double rb) {
        WalkCells(za, ra, zb, rb, [&](int32_t column, int32_t row) {
            if (!InGrid(column, row))
                return;
            const size_t i = Index(column, row);
            g.flags[i] |= kGridCovered | (piece.oblique ? kGridOblique : 0);
            g.colours[i] = piece.colour;
        });
    };
    auto rasterise = [&](int task) {
        GridCopy& g = copies[size_t(task)];
        for (int32_t t = std::max(1, task * per); t <= std::min(tiles, (task + 1) * per - 1); ++t) {
            BassElementIterator it;
            if (!it.Start(const_cast<SLbass*>(stock), t))
                continue;
            while (it.Next()) {
                const BassBar& a = *it.chainBar;
                const BassBar& q = *it.cursor;
                for (int32_t type = it.segmentType; type; type = BassElementNextSegment(type, it.segmentFlags)) {
                    Piece piece{};
                    if (type == kBassSegmentBottom)
                        piece = {it.point0, it.point1, a.CL, Oblique(a.L)};
                    else if (type == kBassSegmentSide)
                        piece = {it.point1, it.point2, a.CU, Oblique(a.U)};
                    else
                        piece = {it.point2, it.point3, q.CU, Oblique(q.U)};
                    const txpos &p = piece.p, &e = piece.q;
                    const double rp = std::hypot(p.x, p.y), re = std::hypot(e.x, e.y);
                    const double dx = e.x - p.x, dy = e.y - p.y, len2 = dx * dx + dy * dy;
                    const bool sameQuadrant = p.x * e.x >= kEps && p.y * e.y >= kEps;
                    double s = len2 > 0 ? -(p.x * dx + p.y * dy) / len2 : 0;
                    s = std::clamp(s, 0.0, 1.0);
                    if (onGrid || sameQuadrant || s <= kEps || s >= 1 - kEps) {
                        mark(g, piece, p.z, rp, e.z, re);
                        continue;
                    }
                    const txpos m{p.x + dx * s, p.y + dy * s, p.z + (e.z - p.z) * s};
                    const double rm = std::hypot(m.x, m.y);
                    mark(g, piece, p.z, rp, m.z, rm);
                    mark(g, piece, m.z, rm, e.z, re);
                }
            }
        }
    };
    pool.WaitAll();
    for (int k = 0; k < n; ++k)
        pool.Push(0, [&rasterise, k](int32_t) { rasterise(k); });
    pool.WaitAll();
    const size_t cells = CellCount(), block = cells / size_t(n) + 1;
    for (int k = 0; k < n; ++k)
        pool.Push(0, [&copies, k, block, cells](int32_t) {
            GridCopy& out = copies[0];
            for (size_t i = size_t(k) * block; i < std::min(cells, size_t(k + 1) * block); ++i)
                for (size_t j = 1; j < copies.size(); ++j) {
                    out.flags[i] |= copies[j].flags[i];
                    if (copies[j].colours[i])
                        out.colours[i] = copies[j].colours[i];
                }
        });
    pool.WaitAll();
    flags_.swap(copies[0].flags);
    colours_.swap(copies[0].colours);
    // Cells of the band next to the axis between its first and last covered cell are
    // material all the way: fill them so the outline does not run into the axis.
    size_t first = 0;
    while (first < cells && !(flags_[first] & kGridCovered))
        ++first;
    if (first < size_t(columns_)) {
        size_t last = size_t(columns_) - 1;
        while (!(flags_[last] & kGridCovered))
            --last;
        for (size_t i = first + 1; i < last; ++i)
            flags_[i] = kGridCovered;
    }
    return 0;
}

bool CGrid2DBTR::Trace(double z, double r)
{
    if (traced_)
        return false;
    const int32_t sc = ColumnOf(z), sr = RowOf(r);
    auto covered = [this](int32_t c, int32_t w) { return InGrid(c, w) && (Flags(c, w) & kGridCovered); };
    auto markOutline = [this](int32_t c, int32_t w) {
        uint8_t& f = flags_[Index(c, w)];
        f = static_cast<uint8_t>((f & kGridOblique) | kGridCovered | kGridOutline);
    };
    int32_t column = sc, row = sr;
    if (!covered(column, row)) {
        int k = 0;
        while (k < 8 && !covered(sc + kDirections[k][0], sr + kDirections[k][1]))
            ++k;
        if (k == 8)
            return false;
        column = sc + kDirections[k][0];
        row = sr + kDirections[k][1];
    }
    const int32_t startColumn = column, startRow = row;
    markOutline(column, row);
    int previous = 3;
    // Every cell is entered at most once from each of its eight neighbours.
    for (size_t steps = 0; steps <= CellCount() * 8; ++steps) {
        int found = -1;
        for (int i = 0; i < 8 && found < 0; ++i) {
            const int k = (previous + 5 + i) % 8;
            if (covered(column + kDirections[k][0], row + kDirections[k][1]))
                found = k;
        }
        if (found < 0)
            return false;
        const int32_t fromColumn = column, fromRow = row;
        column += kDirections[found][0];
        row += kDirections[found][1];
        markOutline(column, row);
        if (found % 2 == 0) {
            const int k = found + 1;
            const int32_t c = fromColumn + kDirections[k][0], w = fromRow + kDirections[k][1];
            if (InGrid(c, w))
                markOutline(c, w);
        }
        previous = found;
        if (column == startColumn && row == startRow) {
            traced_ = true;
            return true;
        }
    }
    return false;
}

SL_API void slDebugInfoBassGrid2D(long /*item*/, wchar_t* text, long /*size*/)
{
    if (text)
        text[0] = L'\0';
}
