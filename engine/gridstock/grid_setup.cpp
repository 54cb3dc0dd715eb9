// Laying a grid out over a work's box within the model memory, for both grid modes, with the
// warnings and refusals of a too coarse layout.
#include "gridstock/grid_setup.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>

#include "core/message_list.h"
#include "core/message_texts.h"
#include "gridstock/grid_model.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr double kPitchGrowth = 0.97;
constexpr double kMinPitches = 50;
constexpr double kSmallBoxCells = 75;
constexpr double kMinCells = 48;
constexpr double kMemoryFraction = 0.5; // of the 5-axis budget kept for the record pools
constexpr int32_t kSetupFunction = 0x311;
constexpr double kNoCount = -1;  // a cell count that is not a finite number an int holds
constexpr long kTextPitchUsed = 510, kTextTooFewCells = 511, kTextMemoryLowered = 523, kTextSmallBoxPitch = 524;

// The conversions of a printf format in order ("f", "ld", ...); empty on a malformed one.
std::wstring conversions(const wchar_t* format)
{
    std::wstring out;
    for (const wchar_t* p = format; p && *p; ++p) {
        if (*p != L'%')
            continue;
        if (*++p == L'%')
            continue;
        while (*p && std::wcschr(L"-+ #0123456789.", *p))
            ++p;
        while (*p == L'l' || *p == L'h')
            out += *p++;
        if (!*p)
            return L"?";
        out += *p;
        out += L',';
    }
    return out;
}

// The host's text of the id when it takes the same values as the fallback, else the fallback.
const wchar_t* textOr(long id, const wchar_t* fallback)
{
    const wchar_t* text = langGetGuiText(id);
    return text && conversions(text) == conversions(fallback) ? text : fallback;
}

template <typename... Values>
void reportAs(long flags, long code, long id, const wchar_t* fallback, Values... values)
{
    wchar_t detail[256];
    std::swprintf(detail, 256, textOr(id, fallback), values...);
    ncSetErrorText(detail);
    msgReport(code, 0, msgLocation(kSetupFunction, 1), kMsgNoBlockPosition | flags);
}

template <typename... Values>
void report(long code, long id, const wchar_t* fallback, Values... values)
{
    reportAs(0, code, id, fallback, values...);
}

// A cell count along an axis as an int, or -1 when it is not a finite number an int holds.
double countOf(double e)
{
    if (!std::isfinite(e) || e < 0 || e > std::numeric_limits<int32_t>::max() - 1)
        return kNoCount;
    return e;
}

struct Extents {
    double x, y, z;
};

// The extents of the box; false when X or Y is not positive.
bool extentsOf(const txpos& min, const txpos& max, Extents* e)
{
    e->x = max.x - min.x, e->y = max.y - min.y, e->z = max.z - min.z;
    if (!std::isfinite(e->x) || !std::isfinite(e->y) || !std::isfinite(e->z) || !(e->x > 0) || !(e->y > 0))
        return false;
    if (!(e->z > 0))
        e->z = 1;
    return true;
}

// The derived values of a sized grid and its box.
void store(GridStock& g, const txpos& min, const txpos& max, const Extents& e, double p, double cellsX,
           double cellsY, int32_t levels)
{
    g.originX = min.x, g.originY = min.y, g.originZ = min.z;
    g.maxx = min.x + cellsX * p, g.maxy = min.y + cellsY * p, g.maxz = max.z;
    g.pitch = p;
    g.hs = levels / e.z;
    g.rowLength = g.nx + 1;
    g.cellCount = g.rowLength * (g.ny + 1);
    g.cellSize = 1.0 / g.sx;
    g.heightUnit = 1.0 / g.hs;
    g.cellVolume = g.cellSize * g.cellSize * g.heightUnit;
    std::memset(g.referencePath, 0, sizeof g.referencePath);
    std::memset(g.referenceDate, 0, sizeof g.referenceDate);
    g.compareTolerances[0] = g.compareTolerances[1] = 0;
    grdSetBuildView(g);
}

// The pitch loop of both modes: the pitch grows until the cells of cellBytes each fit the
// usable memory. 0, -1 (3-axis: too few cells), or -3000.
long layout(GridStock& g, const txpos& min, const txpos& max, double p, int64_t cellBytes, int64_t usable,
            bool refuseFewCells, int32_t levels)
{
    Extents e;
    if (!extentsOf(min, max, &e) || !(p > 0) || !std::isfinite(p))
        return kEngFailed;
    bool warnedFewCells = false, atSmallBoxPitch = false;
    p *= kPitchGrowth;
    for (;;) {
        p /= kPitchGrowth;
        if (kMinPitches * p > e.x && kMinPitches * p > e.y) {
            // the box pitch does not grow: a grid at it that does not fit never will
            if (atSmallBoxPitch)
                break;
            p = e.x / kSmallBoxCells;
            atSmallBoxPitch = true;
            report(kMsgGridPitchOfSmallBox, kTextSmallBoxPitch, L"pitch %.4f", p);
        }
        const double cellsX = countOf(e.x / p), cellsY = countOf(e.y / p);
        if (cellsX < kMinCells || cellsY < kMinCells) {
            // an error where it stops the layout, a warning where the grid is built anyway
            const bool refused = refuseFewCells || cellsX < 1 || cellsY < 1;
            if (!warnedFewCells || refused)
                reportAs(refused ? 0 : kMsgAsWarning, kMsgGridTooFewCells, kTextTooFewCells, L"%.3f x %.3f", e.x, e.y);
            warnedFewCells = true;
            if (refused)
                return kEngFailed;
        }
        g.nx = static_cast<int32_t>(cellsX + 0.5);
        g.sx = g.nx / e.x;
        g.ny = static_cast<int32_t>(g.sx * e.y + 0.5);
        g.sy = g.ny / e.y;
        if (static_cast<int64_t>(g.nx + 1) * (g.ny + 1) * cellBytes <= usable) {
            store(g, min, max, e, p, cellsX, cellsY, levels);
            return 0;
        }
    }
    wchar_t detail[32];
    const int64_t needed = static_cast<int64_t>(g.nx + 1) * (g.ny + 1) * cellBytes;
    std::swprintf(detail, 32, L"%ldMB", static_cast<long>(needed >> 20) + 1);
    ncSetErrorText(detail);
    msgReport(kMsgGridNoMemory, 0, msgLocation(kSetupFunction, 2), kMsgNoBlockPosition);
    return kMsgGridNoMemory;
}

int64_t physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<int64_t>(pages) * size : std::numeric_limits<int64_t>::max();
}

} // namespace

long grdSetupGrid3(const txpos& min, const txpos& max, double pitch)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis)
        return kEngFailed;
    return layout(g, min, max, pitch, sizeof(GridCell3), g.budget, true, kGridMaxHeight3);
}

long grdSetupGrid5(const txpos& min, const txpos& max, double pitch)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode5Axis)
        return kEngFailed;
    const int64_t cap = static_cast<int64_t>(0.9 * static_cast<double>(physicalMemory()));
    if (g.budget >= cap) {
        g.budget = cap;
        report(kMsgGridMemoryLowered, kTextMemoryLowered, L"%ldMB", static_cast<long>(cap >> 20));
    }
    const int64_t usable = g.budget - static_cast<int64_t>(static_cast<double>(g.budget) * kMemoryFraction);
    const long laid = layout(g, min, max, pitch, sizeof(CellRecord), usable, false, kGridMaxHeight5);
    if (laid == 0)
        grdLayoutSolid5(g);
    return laid;
}

GridShapeFields grdShapeFields(int32_t mode, int32_t code, const txpos& min, const txpos& max)
{
    const double x = max.x - min.x, y = max.y - min.y, z = max.z - min.z;
    if (mode == kGridMode3Axis && (code == kShapeCylinderX || code == kShapeCylinderY))
        code = kShapeCylinder; // the 3-axis grid holds bars lying along X only
    switch (code) {
    case kShapeBox:
    case kShapeStlStock:
    case kShapeSweepFile:
    case 12928:
        return {kShapeBox, x, z, y, 0, 0, z};
    case kShapeCylinderX:
        return {kShapeCylinderX, 0, 0, 0, z, x, x};
    case kShapeCylinderY:
        return {kShapeCylinderY, 0, 0, 0, z, y, y};
    default:
        return {kShapeCylinder, 0, 0, 0, x, z, z};
    }
}

long wrkBuildGridFromBox(int32_t mode, const txpos& min, const txpos& max, int32_t shapeCode, double pitch,
                         int64_t budget)
{
    if ((mode != kGridMode3Axis && mode != kGridMode5Axis) || budget <= 0)
        return kEngFailed;
    GridStock& g = grdFreshModel(mode, budget);
    // the layout first: the cells are allocated for the grid it gives
    const long laid = mode == kGridMode3Axis ? grdSetupGrid3(min, max, pitch) : grdSetupGrid5(min, max, pitch);
    if (laid == 0 && (mode == kGridMode3Axis ? grdAllocSolid3() : grdAllocSolid5()) != 0)
        return kEngFailed;
    if (laid != 0) {
        grdFreeModel();
        return laid;
    }
    const GridShapeFields shape = grdShapeFields(mode, shapeCode, min, max);
    g.shapeCode = shape.code;
    g.shapeSizes[0] = shape.boxX, g.shapeSizes[1] = shape.boxZ, g.shapeSizes[2] = shape.boxY;
    g.shapeSizes[3] = shape.barLength, g.shapeSizes[4] = shape.barDiameter;
    g.stockHeight = shape.height;
    grid5AxisResetCells(0);
    return 0;
}
