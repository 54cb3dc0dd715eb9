#include "gridstock/grid_stl.h"

#include <algorithm>
#include <array>
#include <vector>

#include "gridstock/grid_model.h"
#include "sl_stl.h"

namespace {

struct Emitter {
    const GridStock& g;
    GridTriangleSink sink;
    void* context;
    int64_t count = 0;

    double x(int32_t j) const { return g.minx + j / g.sx; }
    double y(int32_t i) const { return g.miny + i / g.sx; }
    double z(int32_t h) const { return g.minz + h / g.hs; }

    // Height of cell (j, i); 0 outside the grid.
    int32_t height(int32_t j, int32_t i) const
    {
        if (j < 0 || i < 0 || j > g.nx || i > g.ny)
            return 0;
        return g.cells[static_cast<size_t>(i) * g.rowLength + j].height & kGridHeightBits;
    }

    void triangle(const std::array<double, 3>& n, const std::array<double, 3>& a, const std::array<double, 3>& b,
                  const std::array<double, 3>& c)
    {
        const double corners[9] = {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]};
        sink(context, n.data(), corners);
        ++count;
    }

    // The heights at which walls meet on the vertical line at grid corner (j, i), between
    // cells (j-1..j, i-1..i), strictly inside (lo, hi), ascending.
    std::vector<int32_t> cornerHeights(int32_t j, int32_t i, int32_t lo, int32_t hi) const
    {
        std::vector<int32_t> hs;
        for (int32_t h : {height(j - 1, i - 1), height(j, i - 1), height(j - 1, i), height(j, i)})
            if (h > lo && h < hi)
                hs.push_back(h);
        std::sort(hs.begin(), hs.end());
        hs.erase(std::unique(hs.begin(), hs.end()), hs.end());
        return hs;
    }

    // A wall from lo to hi between plane corners a (left, seen from outside) and b (right),
    // whose vertical edges lie on grid corners ca and cb; zipped between the two edges'
    // vertices so that every vertex another wall has on those lines is a vertex here too.
    void wall(const std::array<double, 3>& n, double ax, double ay, double bx, double by, std::array<int32_t, 2> ca,
              std::array<int32_t, 2> cb, int32_t lo, int32_t hi)
    {
        std::vector<int32_t> left = cornerHeights(ca[0], ca[1], lo, hi), right = cornerHeights(cb[0], cb[1], lo, hi);
        left.insert(left.begin(), lo), left.push_back(hi);
        right.insert(right.begin(), lo), right.push_back(hi);
        size_t l = 0, r = 0;
        while (l + 1 < left.size() || r + 1 < right.size()) {
            const std::array<double, 3> pl{ax, ay, z(left[l])}, pr{bx, by, z(right[r])};
            const bool stepRight = l + 1 >= left.size() || (r + 1 < right.size() && right[r + 1] <= left[l + 1]);
            if (stepRight) {
                triangle(n, pl, pr, {bx, by, z(right[++r])});
            } else {
                triangle(n, pl, pr, {ax, ay, z(left[++l])});
                // counter-clockwise from outside: left-bottom, right-bottom, then up
                // (the left step's triangle is pl, pr, left-up, which runs the same way)
            }
        }
    }

    void cell(int32_t j, int32_t i)
    {
        const int32_t h = height(j, i);
        if (h <= 0)
            return;
        const double x0 = x(j), x1 = x(j + 1), y0 = y(i), y1 = y(i + 1), zb = z(0), zt = z(h);
        triangle({0, 0, -1}, {x0, y0, zb}, {x0, y1, zb}, {x1, y1, zb});
        triangle({0, 0, -1}, {x1, y1, zb}, {x1, y0, zb}, {x0, y0, zb});
        const int32_t px = height(j + 1, i), py = height(j, i + 1), mx = height(j - 1, i), my = height(j, i - 1);
        if (px < h)
            wall({1, 0, 0}, x1, y0, x1, y1, {j + 1, i}, {j + 1, i + 1}, px, h);
        if (py < h)
            wall({0, 1, 0}, x1, y1, x0, y1, {j + 1, i + 1}, {j, i + 1}, py, h);
        if (mx < h)
            wall({-1, 0, 0}, x0, y1, x0, y0, {j, i + 1}, {j, i}, mx, h);
        if (my < h)
            wall({0, -1, 0}, x0, y0, x1, y0, {j, i}, {j + 1, i}, my, h);
        triangle({0, 0, 1}, {x0, y0, zt}, {x1, y0, zt}, {x1, y1, zt});
        triangle({0, 0, 1}, {x1, y1, zt}, {x0, y1, zt}, {x0, y0, zt});
    }
};

bool hasModel(const GridStock& g)
{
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

int64_t grdEmitStl3(GridTriangleSink sink, void* context)
{
    const GridStock& g = grdModel();
    if (!hasModel(g) || !sink)
        return 0;
    Emitter e{g, sink, context};
    for (int32_t i = 0; i <= g.ny; ++i)
        for (int32_t j = 0; j <= g.nx; ++j)
            e.cell(j, i);
    return e.count;
}

long grdExportStl3(const wchar_t* path)
{
    if (!hasModel(grdModel()))
        return -1;
    slSetWriteTypeSTL(0);
    if (const int opened = slOpenFileSTL(path); opened != 0)
        return opened;
    WriteState state;
    grdEmitStl3(writeTriangle, &state);
    const int closed = slCloseFileSTL();
    return state.failed ? -6 : closed;
}
