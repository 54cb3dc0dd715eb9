// The work edit's steps on the height-grid stock: moving it by its origin offset, quarter
// and half turns of the 3-axis grid about the vertical axis, turning the 5-axis grid over,
// recolouring. The grid is turned in memory (a turned copy of the cells, so a failure leaves
// the grid as it was).
#include "gridstock/grid_edit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "core/engine_status.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "gui_work.h"
#include "stockengine/stock_engine.h"
#include "work/work_edit.h"
#include "work/work_units.h"

namespace {

constexpr int kMegabyteShift = 20;

txpos g_savedOrigin{0, 0, 0}; // the origin offset when the edit began

// The new place of cell (x, y) of a grid with last indices nx, ny.
std::pair<int32_t, int32_t> turnedCell(int32_t code, int32_t x, int32_t y, int32_t nx, int32_t ny)
{
    switch (code) {
    case kQuarterCounterClockwise: return {ny - y, x};
    case kHalfTurn: return {nx - x, ny - y};
    default: return {y, nx - x};
    }
}

// The box turned about the vertical line through (x0, y0); the origin offset follows.
void turnBox(GridStock& g, int32_t code, double x0, double y0)
{
    const double minx = g.originX, maxx = g.maxx, miny = g.originY, maxy = g.maxy;
    if (code == kQuarterCounterClockwise) {
        g.originX = x0 - (maxy - y0), g.maxx = x0 - (miny - y0);
        g.originY = y0 + (minx - x0), g.maxy = y0 + (maxx - x0);
    } else if (code == kHalfTurn) {
        g.originX = 2 * x0 - maxx, g.maxx = 2 * x0 - minx;
        g.originY = 2 * y0 - maxy, g.maxy = 2 * y0 - miny;
    } else {
        g.originX = x0 + (miny - y0), g.maxx = x0 + (maxy - y0);
        g.originY = y0 - (maxx - x0), g.maxy = y0 - (minx - x0);
    }
    g.origin.x = g.originX - x0;
    g.origin.y = g.originY - y0;
}

// The flipped copy of a stack: segments in reverse order, heights mirrored in the grid's
// height range, top and bottom colours exchanged. A segment standing on the floor becomes
// one reaching the ceiling, its new top face taking the upward shade.
std::vector<CellSpan> flippedStack(const CellSpan* spans, int32_t count, uint16_t upShade)
{
    std::vector<CellSpan> out;
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = count - 1; i >= 0; --i) {
        CellSpan s = spans[i];
        if (s.top == 0 && s.bottom == 0) {
            out.push_back(s);
            continue;
        }
        CellSpan f = s;
        f.top = static_cast<uint16_t>(kGridMaxHeight5 - s.bottom);
        f.bottom = static_cast<uint16_t>(kGridMaxHeight5 - s.top);
        f.topAttr = s.bottom == 0 ? upShade : s.bottomAttr;
        f.bottomAttr = s.topAttr;
        out.push_back(f);
    }
    return out;
}

long storeStack(int32_t ix, int32_t iy, const std::vector<CellSpan>& spans)
{
    const GridStock& g = grdModel();
    return zmapStoreCellSpans(grdHeadRecord(g, ix, iy), static_cast<int32_t>(spans.size()), spans.data()) == 0
               ? 0
               : kEngNoMemory;
}

// Exchanges the stacks of cells a and b, each turned over; a == b turns one in place.
long wrkEditFlipCellPair(std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b, std::vector<CellSpan>& buffer,
              uint16_t upShade)
{
    CellRecord hit{};
    const int32_t countA = gridGetCellStack(a.first, a.second, buffer.data(), &hit);
    if (countA < 0)
        return kEngNoMemory;
    const std::vector<CellSpan> flippedA = flippedStack(buffer.data(), countA, upShade);
    const int32_t countB = gridGetCellStack(b.first, b.second, buffer.data(), &hit);
    if (countB < 0)
        return kEngNoMemory;
    const std::vector<CellSpan> flippedB = flippedStack(buffer.data(), countB, upShade);
    if (const long r = storeStack(b.first, b.second, flippedA))
        return r;
    return a == b ? 0 : storeStack(a.first, a.second, flippedB);
}

long wrkEditGridApply(int16_t step, int32_t, int32_t code, const txpos*, const txpos& move)
{
    GridStock& g = grdModel();
    switch (step) {
    case kEditMove:
        g.origin.x -= move.x, g.origin.y -= move.y, g.origin.z -= move.z;
        return 0;
    case kEditTurn: return wrkEditTurnGrid(code);
    case kEditTurnOver: return wrkEditTurnOverGrid5(code);
    case kEditBegin: g_savedOrigin = g.origin; return 0;
    case kEditReset: g.origin = g_savedOrigin; return 0;
    default: return 0;
    }
}

// The grid lies at its origin offset from the work origin.
bool gridBox(long, txpos* lo, txpos* hi)
{
    const GridStock& g = grdModel();
    if (!g.mode)
        return false;
    *lo = g.origin;
    *hi = {g.origin.x + (g.maxx - g.originX), g.origin.y + (g.maxy - g.originY), g.origin.z + (g.maxz - g.originZ)};
    return true;
}

// The grid's placement and sizes for the property page.
void gridProperty(tagGUIPackParams* p)
{
    const GridStock& g = grdModel();
    if (g.shapeCode == kShapeBox) {
        p->trailDbls[0] = -g.origin.x, p->trailDbls[1] = -g.origin.y, p->trailDbls[2] = -g.origin.z;
        p->dbls[0] = g.maxx - g.originX, p->dbls[1] = g.maxy - g.originY, p->dbls[4] = g.maxz - g.originZ;
    } else {
        // A standing bar keeps its X extent as the length field and its height as the
        // diameter field: half the length reaches its axis. The reference point is the axis
        // at the bottom.
        const double length = g.shapeSizes[3], diameter = g.shapeSizes[4];
        p->trailDbls[0] = -g.origin.x - length / 2, p->trailDbls[1] = -g.origin.y - length / 2;
        p->trailDbls[2] = -g.origin.z;
        p->dbls[1] = length, p->dbls[5] = diameter;
    }
    const int64_t bytes = g.mode == kGridMode5Axis ? int64_t{g.nextFresh} * 16 : int64_t{g.cellCount} * 6;
    p->ints[1] = g.mode == kGridMode5Axis ? 5 : 3;
    p->ints[0] = static_cast<int32_t>(std::max<int64_t>((bytes >> kMegabyteShift) + 1, 1));
}

void gridProperties(long, tagGUIPackParams* params)
{
    if (grdModel().mode)
        gridProperty(params);
}

int32_t gridShapeCode() { return grdModel().shapeCode; }

long gridRecolour(int32_t, long colour) // one grid holds every work
{
    GridStock& g = grdModel();
    g.cutColour = static_cast<uint16_t>(colour << 8);
    g.colourKind = static_cast<int16_t>(colour);
    g.recolourRequest = 1;
    grid5AxisResetCells(kGridHeightBits);
    return 0;
}

long keepCopy(int32_t work, const wchar_t* path) { return wrkSaveGridWork(work, path); }
long restoreCopy(int32_t work, const wchar_t* path) { return wrkLoadGridWork(work, path, nullptr, nullptr); }

} // namespace

long wrkEditTurnGrid(int32_t code)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || g.cells.size() < static_cast<size_t>(g.cellCount))
        return kEngFailed;
    if (code != kQuarterCounterClockwise && code != kHalfTurn && code != kQuarterClockwise)
        return 0;
    std::vector<GridCell3> turned;
    try {
        turned.resize(static_cast<size_t>(g.cellCount));
    } catch (const std::bad_alloc&) {
        return kEngNoMemory;
    }
    const int32_t nx = g.nx, ny = g.ny;
    const bool quarter = code != kHalfTurn;
    const int32_t newRow = (quarter ? ny : nx) + 1;
    for (int32_t y = 0; y <= ny; ++y) {
        const GridCell3* row = g.cells.data() + static_cast<size_t>(y) * static_cast<size_t>(g.rowLength);
        for (int32_t x = 0; x <= nx; ++x) {
            const auto [tx, ty] = turnedCell(code, x, y, nx, ny);
            turned[static_cast<size_t>(ty) * static_cast<size_t>(newRow) + static_cast<size_t>(tx)] = row[x];
        }
    }
    std::copy(turned.begin(), turned.end(), g.cells.begin());
    // the work origin, rounded to whole millimetres, stays where it is
    turnBox(g, code, std::trunc(g.originX - g.origin.x), std::trunc(g.originY - g.origin.y));
    if (quarter)
        std::swap(g.nx, g.ny);
    g.rowLength = newRow;
    g.sx = g.nx / (g.maxx - g.originX);
    const double depth = g.maxy - g.originY;
    g.sy = std::trunc(g.sx * depth + 0.5) / depth;
    return 0;
}

long wrkEditTurnOverGrid5(int32_t code)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode5Axis)
        return kEngFailed;
    if (code != kOverAboutX && code != kOverAboutY)
        return 0;
    const uint16_t upShade = 0; // the lightest shade of the stock's own colour faces up
    std::vector<CellSpan> buffer(kMaxCellSpans);
    // every pair, the one holding cell (0, 0) included, so that two turn-overs restore the stock
    if (code == kOverAboutY) {
        for (int32_t y = 0; y <= g.ny; ++y)
            for (int32_t x = 0; x <= g.nx - x; ++x)
                if (const long r = wrkEditFlipCellPair({x, y}, {g.nx - x, y}, buffer, upShade))
                    return r;
    } else {
        for (int32_t y = 0; y <= g.ny - y; ++y)
            for (int32_t x = 0; x <= g.nx; ++x)
                if (const long r = wrkEditFlipCellPair({x, y}, {x, g.ny - y}, buffer, upShade))
                    return r;
    }
    const double z0 = g.originZ - g.origin.z;
    double& lo = code == kOverAboutY ? g.originX : g.originY;
    double& hi = code == kOverAboutY ? g.maxx : g.maxy;
    double& offset = code == kOverAboutY ? g.origin.x : g.origin.y;
    const double c0 = lo - offset;
    std::tie(lo, hi) = std::pair{2 * c0 - hi, 2 * c0 - lo};
    offset = lo - c0;
    std::tie(g.originZ, g.maxz) = std::pair{2 * z0 - g.maxz, 2 * z0 - g.originZ};
    g.origin.z = g.originZ - z0;
    return 0;
}

void grdInstallEditSlots(StockEngineSlots& slots)
{
    StockEditSlots& e = slots.edit;
    e.step = wrkEditGridApply;
    e.box = gridBox;
    e.shapeCode = gridShapeCode;
    e.properties = gridProperties;
    e.recolour = gridRecolour;
    e.keepCopy = keepCopy;
    e.restoreCopy = restoreCopy;
}
