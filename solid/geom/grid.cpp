// Uniform 1D, 2D and 3D grids of caller-managed cell pointers.
#include "geom/record_alloc.h"
#include "sl_geom_status.h"
#include "sl_grid.h"

#include <cmath>
#include <cstdlib>

namespace {

// Cell size of one axis; false when the margin is not below half a cell.
bool axisFits(unsigned long n, double min, double max, double margin, double* size)
{
    if (n == 0)
        return false;
    *size = (max - min) / n;
    // Keeping the margin under half a cell stops the two margin strips of a cell from overlapping,
    // so a point has at most one neighbour per axis. Ten cells over 0 to 100 give size 10, and a
    // margin of 5 is refused.
    return margin < *size / 2;
}

void** allocateCells(unsigned long long count)
{
    if (count == 0 || count > (1ull << 32))
        return nullptr;
    // calloc leaves the slots null, so an operation run on an unfilled cell receives null.
    return static_cast<void**>(std::calloc(count, sizeof(void*)));
}

// Cell and neighbour of v on one axis; false when v lies outside the cells.
bool lookup(double v, double min, double size, uint32_t n, double margin, long* cells)
{
    const double o = v - min;
    if (o < 0 || !(size > 0))
        return false;
    const double q = std::trunc(o / size);
    // Rounding in the division can lift a value just under the upper bound to q == n, which would
    // index past the last cell.
    if (q < 0 || q >= n)
        return false;
    const long i = static_cast<long>(q);
    cells[0] = i;
    const double r = std::fmod(o, size);
    // With min 0, size 10, margin 2 and ten cells, 31 gives {3, 2}, 39 gives {3, 4}, and 35 leaves
    // cells[1] as the caller set it. The outer edges of the grid have no neighbour to report.
    if (r < margin && i > 0)
        cells[1] = i - 1;
    else if (r > size - margin && i < static_cast<long>(n) - 1)
        cells[1] = i + 1;
    return true;
}

// The count must equal the number of allocated slots. Empty slots are passed to release as well,
// so it has to accept null. The null result lets a caller clear its own pointer in the same
// statement.
template <typename G>
G* destroyGrid(G* g, unsigned long long count, SLgridRelease release)
{
    if (!g)
        return nullptr;
    if (g->cells && release)
        for (unsigned long long i = 0; i < count; ++i)
            release(g->cells[i]);
    std::free(g->cells);
    std::free(g);
    return nullptr;
}

// The operation returns the pointer to keep in the cell and reports through result. The new
// pointer is stored even when result is nonzero, and an operation that leaves result alone counts
// as success.
long operate(void** cell, SLgridOperation op)
{
    long result = 0;
    *cell = op(*cell, &result);
    return result;
}

} // namespace

taggrid1d* slCreateGrid1D() { return createZeroed<taggrid1d>(); }
taggrid2d* slCreateGrid2D() { return createZeroed<taggrid2d>(); }
taggrid3d* slCreateGrid3D() { return createZeroed<taggrid3d>(); }

long slBuildGrid1D(taggrid1d* g, unsigned long n, double min, double max, double margin)
{
    if (!g)
        return kSlErrGeneral;
    g->n = static_cast<uint32_t>(n);
    g->min = min;
    g->max = max;
    g->margin = margin;
    if (!axisFits(n, min, max, margin, &g->size))
        return kSlErrGeneral;
    // The previous cells pointer is overwritten, not freed, so the grid must own no cells when it
    // is built.
    g->cells = allocateCells(n);
    return g->cells ? 0 : kSlErrNoMemory;
}

long slBuildGrid2D(taggrid2d* g, unsigned long nx, unsigned long ny, double minx, double maxx, double miny,
                   double maxy, double marginx, double marginy)
{
    if (!g)
        return kSlErrGeneral;
    *g = {static_cast<uint32_t>(nx), static_cast<uint32_t>(ny), 0, 0, minx, maxx, miny, maxy, marginx, marginy,
          nullptr};
    if (!axisFits(nx, minx, maxx, marginx, &g->width) || !axisFits(ny, miny, maxy, marginy, &g->height))
        return kSlErrGeneral;
    // Widened before multiplying because unsigned long has 32 bits on Windows: 70000 by 70000
    // stays 4.9 billion and is refused by the limit instead of wrapping to a smaller count.
    g->cells = allocateCells(static_cast<unsigned long long>(nx) * ny);
    return g->cells ? 0 : kSlErrNoMemory;
}

long slBuildGrid3D(taggrid3d* g, unsigned long nx, unsigned long ny, unsigned long nz, double minx, double maxx,
                   double miny, double maxy, double minz, double maxz, double marginx, double marginy,
                   double marginz)
{
    if (!g)
        return kSlErrGeneral;
    *g = {static_cast<uint32_t>(nx), static_cast<uint32_t>(ny), static_cast<uint32_t>(nz), 0, 0, 0, minx, maxx,
          miny, maxy, minz, maxz, marginx, marginy, marginz, nullptr};
    if (!axisFits(nx, minx, maxx, marginx, &g->sizex) || !axisFits(ny, miny, maxy, marginy, &g->sizey) ||
        !axisFits(nz, minz, maxz, marginz, &g->sizez))
        return kSlErrGeneral;
    g->cells = allocateCells(static_cast<unsigned long long>(nx) * ny * nz);
    return g->cells ? 0 : kSlErrNoMemory;
}

taggrid1d* slDestroyGrid1D(taggrid1d* g, SLgridRelease release)
{
    return destroyGrid(g, g ? g->n : 0, release);
}

taggrid2d* slDestroyGrid2D(taggrid2d* g, SLgridRelease release)
{
    return destroyGrid(g, g ? static_cast<unsigned long long>(g->nx) * g->ny : 0, release);
}

taggrid3d* slDestroyGrid3D(taggrid3d* g, SLgridRelease release)
{
    return destroyGrid(g, g ? static_cast<unsigned long long>(g->nx) * g->ny * g->nz : 0, release);
}

long slFindGrid1DPoint(const taggrid1d* g, double v, long* cells)
{
    if (!g || !cells)
        return kSlErrGeneral;
    cells[0] = cells[1] = -1;
    // Both bounds are exclusive, and the negated test also sends NaN to the outside result.
    if (!(v > g->min && v < g->max))
        return kSlErrOutsideGrid;
    return lookup(v, g->min, g->size, g->n, g->margin, cells) ? 0 : kSlErrGeneral;
}

long slFindGrid2DPoint(const taggrid2d* g, double x, double y, long* xcells, long* ycells)
{
    if (!g || !xcells || !ycells)
        return kSlErrGeneral;
    xcells[0] = xcells[1] = ycells[0] = ycells[1] = -1;
    if (!(x > g->minx && x < g->maxx && y > g->miny && y < g->maxy))
        return kSlErrOutsideGrid;
    if (!lookup(x, g->minx, g->width, g->nx, g->marginx, xcells) ||
        !lookup(y, g->miny, g->height, g->ny, g->marginy, ycells))
        return kSlErrGeneral;
    return 0;
}

long slOperateGrid1DPoint(taggrid1d* g, double v, SLgridOperation op)
{
    if (!g || !op)
        return kSlErrGeneral;
    long cells[2];
    const long rc = slFindGrid1DPoint(g, v, cells);
    if (rc != 0)
        return rc;
    // A grid whose cell allocation failed still has valid sizes, so the search above can succeed
    // without any cells.
    if (!g->cells)
        return kSlErrGeneral;
    // The containing cell is handled before its neighbour. A nonzero result ends the loop, but
    // what was already stored in an earlier cell stays.
    for (long c : cells)
        if (c >= 0)
            if (const long result = operate(&g->cells[c], op))
                return result;
    return 0;
}

long slOperateGrid2DPoint(taggrid2d* g, double x, double y, SLgridOperation op)
{
    if (!g || !op)
        return kSlErrGeneral;
    long xs[2], ys[2];
    const long rc = slFindGrid2DPoint(g, x, y, xs, ys);
    if (rc != 0)
        return rc;
    if (!g->cells)
        return kSlErrGeneral;
    // Near a cell corner this reaches up to four cells. Slots are laid out with x varying fastest:
    // with nx 10, ix 3 and iy 2 the slot is 23.
    for (long ix : xs)
        for (long iy : ys)
            if (ix >= 0 && iy >= 0)
                if (const long result = operate(&g->cells[ix + iy * static_cast<long>(g->nx)], op))
                    return result;
    return 0;
}

long slOperateGrid1DElm(taggrid1d* g, long i, SLgridOperation op)
{
    if (!g || !op || !g->cells || i < 0 || i >= static_cast<long>(g->n))
        return kSlErrGeneral;
    return operate(&g->cells[i], op);
}

long slOperateGrid2DElm(taggrid2d* g, long ix, long iy, SLgridOperation op)
{
    if (!g || !op || !g->cells || ix < 0 || ix >= static_cast<long>(g->nx) || iy < 0 ||
        iy >= static_cast<long>(g->ny))
        return kSlErrGeneral;
    return operate(&g->cells[ix + iy * static_cast<long>(g->nx)], op);
}
