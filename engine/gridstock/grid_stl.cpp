// Binary STL of the grid stock: each cell's runs of material as closed columns around their grid
// points, within the box, whose walls carry every height their neighbours meet, so the mesh is
// watertight and holds the volume the grid measures.
#include "gridstock/grid_stl.h"

#include <algorithm>
#include <array>
#include <vector>

#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "sl_stl.h"
#include "core/engine_status.h"

namespace {

// A run of material in a cell, in grid height units.
struct Run {
    int32_t lo, hi;
};
using Runs = std::vector<Run>;

// The runs of the cells of a few rows, read once each: a cell's faces need its own runs, its
// four neighbours' and those of the cells around its corners.
class RunRows {
public:
    // lastRow: the last row that holds any of the box (the box's far Y face may lie on it or
    // before it).
    RunRows(const GridStock& g, int32_t lastRow)
        : g_(g), lastRow_(lastRow), spans_(g.mode == kGridMode5Axis ? kMaxCellSpans : 0)
    {
    }

    // The runs of cell (j, i); none outside the grid.
    const Runs& at(int32_t j, int32_t i)
    {
        static const Runs none;
        if (j < 0 || i < 0 || j > g_.nx || i > lastRow_)
            return none;
        std::vector<Runs>& row = rows_[static_cast<size_t>(i % kRowsKept)];
        if (rowOf_[static_cast<size_t>(i % kRowsKept)] != i) {
            row.assign(static_cast<size_t>(g_.nx) + 1, Runs{});
            for (int32_t c = 0; c <= g_.nx; ++c)
                read(c, i, row[static_cast<size_t>(c)]);
            rowOf_[static_cast<size_t>(i % kRowsKept)] = i;
        }
        return row[static_cast<size_t>(j)];
    }

private:
    static constexpr int32_t kRowsKept = 3; // the row, the one below and the one above

    void read(int32_t j, int32_t i, Runs& runs)
    {
        if (g_.mode == kGridMode3Axis) {
            const int32_t h = g_.cells[static_cast<size_t>(i) * g_.rowLength + j].height & kGridHeightBits;
            if (h > 0)
                runs.push_back({0, h});
            return;
        }
        gridStlMergedStack(j, i, runs);
    }

    // A 5-axis cell's runs, bottom to top, touching or overlapping ones merged.
    void gridStlMergedStack(int32_t j, int32_t i, Runs& runs)
    {
        CellRecord hit{};
        const int32_t n = gridGetCellStack(j, i, spans_.data(), &hit);
        for (int32_t k = 0; k < n; ++k)
            if (spans_[static_cast<size_t>(k)].bottom < spans_[static_cast<size_t>(k)].top)
                runs.push_back({spans_[static_cast<size_t>(k)].bottom, spans_[static_cast<size_t>(k)].top});
        std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.lo < b.lo; });
        // touching or overlapping runs are one run of material
        Runs merged;
        for (const Run& r : runs)
            if (!merged.empty() && r.lo <= merged.back().hi)
                merged.back().hi = std::max(merged.back().hi, r.hi);
            else
                merged.push_back(r);
        runs.swap(merged);
    }

    const GridStock& g_;
    int32_t lastRow_;
    std::vector<CellSpan> spans_;
    std::vector<Runs> rows_[kRowsKept];
    int32_t rowOf_[kRowsKept] = {-1, -1, -1};
};

// The parts of the run that the neighbour's runs leave uncovered.
Runs uncovered(const Run& run, const Runs& other)
{
    Runs out;
    int32_t from = run.lo;
    for (const Run& o : other) {
        if (o.hi <= from || o.lo >= run.hi)
            continue;
        if (o.lo > from)
            out.push_back({from, o.lo});
        from = std::max(from, o.hi);
        if (from >= run.hi)
            return out;
    }
    if (from < run.hi)
        out.push_back({from, run.hi});
    return out;
}

struct Emitter {
    Emitter(const GridStock& grid, GridTriangleSink s, void* c)
        : g(grid), sink(s), context(c), endY(g.ny - 0.5 + grdLastRowShare(g)), runs(g, lastRowWithBox(g))
    {
    }

    // A thinner share of the last row (pitches) would only give slivers that single-precision
    // corners cannot tell apart.
    static constexpr double kThinnestShare = 1e-6;
    static int32_t lastRowWithBox(const GridStock& g) { return grdLastRowShare(g) > kThinnestShare ? g.ny : g.ny - 1; }

    const GridStock& g;
    GridTriangleSink sink;
    void* context;
    // Rows lie at the X pitch, so the box's far Y face (grid units) is up to half a pitch
    // before or after the last row; a last row the face leaves no share of holds no material.
    double endY;
    RunRows runs;
    int64_t count = 0;

    // Cell j's column stands for the pitch around its grid point, as far as the box goes:
    // corner line k lies half a pitch before point k, the first and the last on the box's faces.
    static double cornerOf(int32_t k, double last) { return std::clamp(k - 0.5, 0.0, last); }
    double x(int32_t j) const { return g.originX + cornerOf(j, g.nx) / g.sx; }
    double y(int32_t i) const { return g.originY + cornerOf(i, endY) / g.sx; }
    double z(int32_t h) const { return g.originZ + h / g.hs; }

    void triangle(const std::array<double, 3>& n, const std::array<double, 3>& a, const std::array<double, 3>& b,
                  const std::array<double, 3>& c)
    {
        const double corners[9] = {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]};
        sink(context, n.data(), corners);
        ++count;
    }

    // A flat face by its corners in order, as the triangles (1, 2, 3) and (3, 4, 1).
    void stlWriteQuad(const std::array<double, 3>& n, const std::array<double, 3>& c1, const std::array<double, 3>& c2,
                      const std::array<double, 3>& c3, const std::array<double, 3>& c4)
    {
        triangle(n, c1, c2, c3);
        triangle(n, c3, c4, c1);
    }

    // The heights at which faces meet on the vertical line at grid corner (j, i), between
    // cells (j-1..j, i-1..i), strictly inside (lo, hi), ascending.
    std::vector<int32_t> cornerHeights(int32_t j, int32_t i, int32_t lo, int32_t hi)
    {
        std::vector<int32_t> hs;
        for (const auto& [cj, ci] : {std::pair{j - 1, i - 1}, std::pair{j, i - 1}, std::pair{j - 1, i}, std::pair{j, i}})
            for (const Run& r : runs.at(cj, ci))
                for (int32_t h : {r.lo, r.hi})
                    if (h > lo && h < hi)
                        hs.push_back(h);
        std::sort(hs.begin(), hs.end());
        hs.erase(std::unique(hs.begin(), hs.end()), hs.end());
        return hs;
    }

    // A wall from lo to hi between plane corners a (left, seen from outside) and b (right),
    // whose vertical edges lie on grid corners ca and cb; zipped between the two edges'
    // vertices so that every vertex another face has on those lines is a vertex here too.
    void wall(const std::array<double, 3>& n, double ax, double ay, double bx, double by, std::array<int32_t, 2> ca,
              std::array<int32_t, 2> cb, int32_t lo, int32_t hi)
    {
        std::vector<int32_t> left = cornerHeights(ca[0], ca[1], lo, hi), right = cornerHeights(cb[0], cb[1], lo, hi);
        left.insert(left.begin(), lo), left.push_back(hi);
        right.insert(right.begin(), lo), right.push_back(hi);
        size_t l = 0, r = 0;
        while (l + 1 < left.size() || r + 1 < right.size()) {
            // counter-clockwise from outside: left-bottom, right-bottom, then up on one side
            const std::array<double, 3> pl{ax, ay, z(left[l])}, pr{bx, by, z(right[r])};
            const bool stepRight = l + 1 >= left.size() || (r + 1 < right.size() && right[r + 1] <= left[l + 1]);
            if (stepRight)
                triangle(n, pl, pr, {bx, by, z(right[++r])});
            else
                triangle(n, pl, pr, {ax, ay, z(left[++l])});
        }
    }

    // The faces of cell (j, i): bottom, the walls its neighbours leave open, top.
    void stlFaceListEmit(int32_t j, int32_t i)
    {
        const Runs own = runs.at(j, i);
        if (own.empty())
            return;
        const double x0 = x(j), x1 = x(j + 1), y0 = y(i), y1 = y(i + 1);
        const Runs px = runs.at(j + 1, i), py = runs.at(j, i + 1), mx = runs.at(j - 1, i), my = runs.at(j, i - 1);
        for (const Run& run : own) {
            const double zb = z(run.lo), zt = z(run.hi);
            stlWriteQuad({0, 0, -1}, {x0, y0, zb}, {x0, y1, zb}, {x1, y1, zb}, {x1, y0, zb});
            for (const Run& w : uncovered(run, px))
                wall({1, 0, 0}, x1, y0, x1, y1, {j + 1, i}, {j + 1, i + 1}, w.lo, w.hi);
            for (const Run& w : uncovered(run, py))
                wall({0, 1, 0}, x1, y1, x0, y1, {j + 1, i + 1}, {j, i + 1}, w.lo, w.hi);
            for (const Run& w : uncovered(run, mx))
                wall({-1, 0, 0}, x0, y1, x0, y0, {j, i + 1}, {j, i}, w.lo, w.hi);
            for (const Run& w : uncovered(run, my))
                wall({0, -1, 0}, x0, y0, x1, y0, {j, i}, {j + 1, i}, w.lo, w.hi);
            stlWriteQuad({0, 0, 1}, {x0, y0, zt}, {x1, y0, zt}, {x1, y1, zt}, {x0, y1, zt});
        }
    }
};

bool hasModel(const GridStock& g)
{
    if (g.mode == kGridMode5Axis)
        return g.cellCount > 0 && !g.rows.empty();
    return g.mode == kGridMode3Axis && g.cells.size() >= static_cast<size_t>(g.cellCount) && g.cellCount > 0;
}

struct WriteState {
    bool failed = false;
};

void writeTriangle(void* context, const double n[3], const double c[9])
{
    auto* state = static_cast<WriteState*>(context);
    if (state->failed)
        return;
    state->failed = slWriteTriangleSTL({n[0], n[1], n[2]}, {c[0], c[1], c[2]}, {c[3], c[4], c[5]},
                                       {c[6], c[7], c[8]}) != 0;
}

} // namespace

int64_t grdEmitStl(GridTriangleSink sink, void* context)
{
    const GridStock& g = grdModel();
    if (!hasModel(g) || !sink)
        return 0;
    Emitter e(g, sink, context);
    for (int32_t i = 0; i <= g.ny; ++i)
        for (int32_t j = 0; j <= g.nx; ++j)
            e.stlFaceListEmit(j, i);
    return e.count;
}

long grdExportStl(const wchar_t* path)
{
    if (!hasModel(grdModel()))
        return kEngFailed;
    slSetWriteTypeSTL(0);
    if (const int opened = slOpenFileSTL(path); opened != 0)
        return opened;
    WriteState state;
    grdEmitStl(writeTriangle, &state);
    const int closed = slCloseFileSTL();
    return state.failed ? kEngErrWrite : closed;
}
