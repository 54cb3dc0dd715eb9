// The tile-mode column walk. An image column is a vertical plane, so in the grid plane it is
// the line of points whose screen column is the column's pixel centre. The tiles that line
// crosses are visited in the order the viewer meets them, which is the order their surfaces
// hide each other in the column: the first run that covers a row owns it.
#include "render/column_tiles.h"

#include "render/column_walks.h"
#include "render/tile_buffer.h"
#include "sl_geom_status.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kTiny = 1e-10;

double cornerX(const tagBassView* r, double u, double v) { return r->baseCorner.x + u * r->stepX.x + v * r->stepY.x; }
double cornerRow(const tagBassView* r, double u, double v) { return r->baseCorner.y + u * r->stepX.y + v * r->stepY.y; }

struct Grid {
    long nx, ny;
};

Grid gridOf(const BassRenderContext& c)
{
    Grid g;
    BassPassGrid(c, g.nx, g.ny);
    return g;
}

// The column's line u = p + t d in grid units (tiles), d pointing away from the viewer.
struct ColumnLine {
    double pu, pv, du, dv;
};

bool columnLine(const tagBassView* r, double x, ColumnLine& line)
{
    const double sx = r->stepX.x, sy = r->stepY.x, s2 = sx * sx + sy * sy;
    const double all[] = {r->baseCorner.x, r->baseCorner.y, r->baseCorner.z, r->stepX.y, r->stepX.z, r->stepY.y, r->stepY.z};
    if (!(s2 >= kTiny) || !std::isfinite(s2) || !std::all_of(std::begin(all), std::end(all), [](double v) { return std::isfinite(v); }))
        return false;
    const double k = (x - r->baseCorner.x) / s2;
    line = {k * sx, k * sy, sy / std::sqrt(s2), -sx / std::sqrt(s2)};
    // Away from the viewer: the window depth grows; in a view straight down, along the view.
    double ahead = line.du * r->stepX.z + line.dv * r->stepY.z;
    if (std::fabs(ahead) < 1e-12)
        ahead = line.du * r->bodyViewDir.x + line.dv * r->bodyViewDir.y;
    if (ahead < 0) {
        line.du = -line.du;
        line.dv = -line.dv;
    }
    return true;
}

// Clips t so that o + t d stays within [lo, hi].
bool clipAxis(double o, double d, double lo, double hi, double& t0, double& t1)
{
    if (std::fabs(d) < kTiny)
        return o >= lo && o <= hi;
    double a = (lo - o) / d, b = (hi - o) / d;
    if (a > b)
        std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

struct Visit {
    BassRenderContext& c;
    const Grid& grid;
    BassFreeRowList& rows;
    long imageColumn;
    double x;
    const ColumnLine& line;
};

// One tile of the walk, entered at t0 and left at t1 along the line.
long visitTile(const Visit& w, long column, long row, double t0, double t1)
{
    if (BassCheckSectionTile(w.c, column, row, w.rows.onPlane, w.rows.closedSide) == -1)
        return 0;
    BassColumnCrossing crossing;
    BassComputeColumnCrossing(w.c.view, &crossing, column, row, w.x);
    if (BassTileOutsideView(w.c, column, row) == -1)
        return 0;
    const double r0 = cornerRow(w.c.view, w.line.pu + t0 * w.line.du, w.line.pv + t0 * w.line.dv);
    const double r1 = cornerRow(w.c.view, w.line.pu + t1 * w.line.du, w.line.pv + t1 * w.line.dv);
    BassColumnJob job{};
    job.crossing = &crossing;
    job.tileIndex = static_cast<int32_t>(row * w.grid.nx + column + 1);
    job.tileColumn = static_cast<int32_t>(column);
    job.tileRow = static_cast<int32_t>(row);
    job.columnX = w.x;
    job.pixelColumn = static_cast<int32_t>(w.imageColumn);
    job.rows = &w.rows;
    // Screen rows name pixel centres: row k's centre is k + 0.5 in the window.
    job.rowLow = std::min(r0, r1) - 0.5;
    job.rowHigh = std::max(r0, r1) - 0.5;
    job.awayU = w.line.du;
    job.awayV = w.line.dv;
    const long status = BassMakeTileBuffer(&w.c, &job);
    return status == kBassMalformedBoard ? 0 : status;
}

} // namespace

long BassComputeColumnCrossing(const tagBassView* r, BassColumnCrossing* out, long column, long row, double x)
{
    if (!r || !out)
        return kSlErrGeneral;
    static constexpr double kNear[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double* n = kNear[r->quadrant & 3];
    out->q[0] = x - cornerX(r, column + n[0], row + n[1]);
    if (std::fabs(out->q[0]) < kTiny)
        out->q[0] = 0;
    static constexpr double kCorner[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        const double d = std::fabs(x - cornerX(r, column + kCorner[k][0], row + kCorner[k][1]));
        out->q[k + 1] = d < kTiny ? 0 : d;
    }
    return 0;
}

long BassTileOutsideView(const BassRenderContext& c, long column, long row)
{
    const tagBassView* r = c.view;
    if (std::fabs(r->imageAngle) > kTiny || r->quadrant < 0 || r->quadrant > 3)
        return 0;
    double low = 1e300, high = -1e300;
    for (int k = 0; k < 4; ++k) {
        const double y = cornerRow(r, column + (k & 1), row + (k >> 1));
        low = std::min({low, y, y + c.rowsPerZ * kBassZMax});
        high = std::max({high, y, y + c.rowsPerZ * kBassZMax});
    }
    const double lastRow = static_cast<double>(r->glViewport[1] + r->glViewport[3] - 1);
    return low > lastRow || high < 0 ? kSlErrGeneral : 0;
}

long BassWalkColumnTiles(BassRenderContext& c, long column, BassFreeRowList& rows)
{
    const tagBassView* r = c.view;
    if (!r || !c.stock || !c.stock->pTiles)
        return kSlErrGeneral;
    if (!BassBeginColumnRows(c, column, rows))
        return 0;
    const Grid grid = gridOf(c);
    const double x = BassImageFirstColumn(r) + column + 0.5;
    ColumnLine line;
    if (grid.nx < 1 || grid.ny < 1 || !columnLine(r, x, line))
        return 0;
    double t0 = -1e300, t1 = 1e300;
    if (!clipAxis(line.pu, line.du, 0, grid.nx, t0, t1) || !clipAxis(line.pv, line.dv, 0, grid.ny, t0, t1))
        return 0;
    // A grid traversal from the near end: each step leaves one tile through its nearer exit.
    const double u0 = line.pu + t0 * line.du, v0 = line.pv + t0 * line.dv;
    long i = std::clamp(static_cast<long>(std::floor(u0 + (line.du > 0 ? kTiny : -kTiny))), 0L, grid.nx - 1);
    long j = std::clamp(static_cast<long>(std::floor(v0 + (line.dv > 0 ? kTiny : -kTiny))), 0L, grid.ny - 1);
    const int si = line.du > 0 ? 1 : -1, sj = line.dv > 0 ? 1 : -1;
    auto exitAt = [&](double o, double d, long cell, int s) {
        if (std::fabs(d) < kTiny)
            return 1e300;
        return ((s > 0 ? cell + 1 : cell) - o) / d;
    };
    const Visit visit{c, grid, rows, column, x, line};
    double t = t0;
    for (long steps = 0; steps < grid.nx + grid.ny + 2 && t < t1; ++steps) {
        const double ti = exitAt(line.pu, line.du, i, si), tj = exitAt(line.pv, line.dv, j, sj);
        const double leave = std::min({ti, tj, t1});
        if (const long status = visitTile(visit, i, j, t, leave))
            return status;
        if (BassFreeRowsEmpty(rows) || (r->pickFound && (r->flags & kBassShowPick)))
            return 0;
        if (ti <= tj)
            i += si;
        else
            j += sj;
        if (i < 0 || j < 0 || i >= grid.nx || j >= grid.ny)
            return 0;
        t = leave;
    }
    return 0;
}
