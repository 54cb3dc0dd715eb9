// The one height-grid model the engine holds: allocating and freeing its cells, span blocks and
// pools, and the cell index of a position.
#include "gridstock/grid_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

#include "core/engine_status.h"
#include "core/message_list.h"
#include "gridstock/tool_mask.h"
#include "kinematics/kin_matrix.h"

namespace {

constexpr int32_t kBlockBytes = 0x80000;
constexpr int32_t kFarOffGrid = -1000000000; // where a coordinate too large or not finite lands
constexpr int64_t kMaxPoolBytes = 0x12C00000;
constexpr int32_t kGridFunction = 0x10E;

// The work-array count of the header: of the budget in the grid modes, 2,000 in the display
// and turning modes. A model keeps the count of its first allocation until it is freed.
int32_t workCountFor(int64_t budget) { return static_cast<int32_t>(budget / 240 + 384); }
constexpr int32_t kDisplayWorkCount = 2000;

void takeWorkCount(GridStock& g, int32_t count)
{
    if (g.workCount == 0)
        g.workCount = count;
}

// A failed allocation frees the whole model and says so once.
long failAllocation()
{
    grdFreeModel();
    GridStock& g = grdModel();
    g.budget = 0;
    msgReport(kEngNoMemory, 0, msgLocation(kGridFunction, 1), 0xA0);
    return 1;
}

void setKind(GridStock& g, const char* kind)
{
    std::memset(g.kind, 0, sizeof g.kind);
    std::strncpy(g.kind, kind, sizeof g.kind - 1);
}

} // namespace

void grdLayoutSolid5(GridStock& g)
{
    const int32_t rows = g.ny + 1;
    const int64_t rowBytes = static_cast<int64_t>(g.rowLength) * 16;
    g.rowsPerBlock = std::clamp(static_cast<int32_t>(kBlockBytes / rowBytes), 1, rows);
    g.firstPoolRecord = g.rowLength * rows + 1;
    int64_t pool = (g.budget - (static_cast<int64_t>(g.rowLength) * rows + 1) * 16) / 2;
    pool = std::min(pool, kMaxPoolBytes);
    g.poolBytes = std::max<int64_t>(0, pool / rowBytes * rowBytes);
    g.firstPool2Record = g.firstPoolRecord + static_cast<int32_t>(g.poolBytes / 16);
    g.nextFresh = g.firstPoolRecord;
    g.freshLeft = std::max<int64_t>(0, 2 * (g.poolBytes / 16) - 1);
    g.freeHead = 0;
    g.freeCount = 0;
}

GridStock& grdModel()
{
    static GridStock model;
    return model;
}

int32_t grdRound(double v)
{
    // Clamped before the int32 conversion: a huge or non-finite coordinate lands far off the
    // grid instead of being undefined.
    if (!(v > -1.0e9))
        return kFarOffGrid; // NaN too
    if (v > 1.0e9)
        return 1000000000;
    return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

int32_t grdCellX(const GridStock& g, double x) { return grdRound((x - g.originX) * g.sx); }
int32_t grdCellY(const GridStock& g, double y) { return grdRound((y - g.originY) * g.sx); }
int32_t grdHeight(const GridStock& g, double z) { return grdRound((z - g.originZ) * g.hs); }

CellRecord* gridCellPtr(int32_t n)
{
    GridStock& g = grdModel();
    if (n <= g.rowLength)
        return g.blocks[0].data() + std::max(n, 1);
    if (n < g.firstPoolRecord) {
        const int32_t row = std::min((n - 1) / g.rowLength, static_cast<int32_t>(g.rows.size()) - 1);
        return g.rows[row] + (n - 1) % g.rowLength;
    }
    if (n < g.firstPool2Record)
        return g.pool1.data() + (n - g.firstPoolRecord);
    return g.pool2.data() + (n - g.firstPool2Record);
}

long grdAllocSolid3()
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis) {
        if (g.mode != kGridMode5Axis)
            takeWorkCount(g, kDisplayWorkCount);
        return 0;
    }
    takeWorkCount(g, workCountFor(g.budget));
    try {
        if (g.cells.size() != static_cast<size_t>(g.cellCount)) {
            std::vector<GridCell3>().swap(g.cells); // the old array goes before the new one comes
            g.cells.assign(static_cast<size_t>(g.cellCount), GridCell3{});
        }
    } catch (const std::bad_alloc&) {
        return failAllocation();
    }
    setKind(g, "SOLID3");
    return 0;
}

long grdBuildSolid5Blocks()
{
    GridStock& g = grdModel();
    const int32_t rows = g.ny + 1;
    try {
        g.pool1 = RecordPool(static_cast<size_t>(g.poolBytes / 16));
        g.pool2 = RecordPool(static_cast<size_t>(g.poolBytes / 16));
        g.blocks.clear();
        g.rows.assign(static_cast<size_t>(rows), nullptr);
        for (int32_t first = 0; first < rows; first += g.rowsPerBlock) {
            const int32_t count = std::min(g.rowsPerBlock, rows - first);
            // Block 0 has one record in front so that record n lies at index n.
            const size_t extra = first == 0 ? 1 : 0;
            g.blocks.emplace_back(static_cast<size_t>(count) * g.rowLength + extra, CellRecord{});
            CellRecord* base = g.blocks.back().data() + extra;
            for (int32_t k = 0; k < count; ++k)
                g.rows[first + k] = base + static_cast<size_t>(k) * g.rowLength;
        }
    } catch (const std::bad_alloc&) {
        return 1;
    }
    setKind(g, "SOLID5");
    return 0;
}

long grdAllocSolid5()
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode5Axis)
        return 0;
    takeWorkCount(g, workCountFor(g.budget));
    if (grdBuildSolid5Blocks() != 0)
        return failAllocation();
    return 0;
}

namespace {

void resetSolid3(GridStock& g, int32_t fill)
{
    const bool recolour = fill != 0 && g.recolourRequest == 1;
    const auto kind = static_cast<uint16_t>(static_cast<uint16_t>(g.colourKind) << 8);
    for (int32_t i = 0; i < g.cellCount; ++i) {
        GridCell3& c = g.cells[i];
        if (fill == 0) {
            c = GridCell3{};
            continue;
        }
        if (recolour) {
            // a plain shade of the facet conversion stays; codes with a kind take the new one
            if (c.top == 0 || c.top > 31)
                c.top = kind | (c.top & 0x1F);
            if (c.mark != 0 && (c.mark & 0xFF00))
                c.mark = kind | (c.mark & 0x1F);
        } else {
            c.mark &= 0x1F;
            c.top &= 0x1F;
        }
        c.height &= kGridHeightBits;
    }
    if (recolour)
        g.recolourRequest = 0;
}

uint16_t stripColour(uint16_t code) { return code > 255 ? code & 0x1F : code; }

// Strips the marks of one cell's chain; a chain still holding pending records is reported
// and left from that record on.
void stripChain(int32_t head, bool firstBlock)
{
    int32_t n = head;
    while (n != 0) {
        CellRecord* r = gridCellPtr(n);
        for (uint16_t* code : {&r->span.topAttr, &r->span.bottomAttr, &r->span.sideAttr})
            *code = stripColour(*code);
        r->span.top &= kGridHeightBits;
        r->span.bottom &= kGridHeightBits;
        if ((r->link & ~kLinkNumber) != 0) {
            wchar_t detail[64];
            swprintf(detail, 64, L"5AxisWork nz5=%ld chain=%X", static_cast<long>(n), static_cast<unsigned>(r->link));
            msgReport(kEngOperationFailed, 0, firstBlock ? 0x100010E : 0x200010E, 1, detail);
            return;
        }
        n = static_cast<int32_t>(r->link);
    }
}

void resetSolid5(GridStock& g, int32_t fill)
{
    if (fill == 0) {
        for (size_t b = 0; b < g.blocks.size(); ++b)
            std::fill(g.blocks[b].begin() + (b == 0 ? 1 : 0), g.blocks[b].end(), CellRecord{});
        g.nextFresh = g.firstPoolRecord;
        g.freshLeft = std::max<int64_t>(0, 2 * (g.poolBytes / 16) - 1);
        g.freeHead = 0;
        g.freeCount = 0;
        g.abort = 0;
        g.touchedFirst = g.touchedLastHit = g.touchedCount = 0;
        return;
    }
    for (int32_t n = 1; n < g.firstPoolRecord; ++n)
        stripChain(n, (n - 1) / g.rowLength < g.rowsPerBlock);
}

} // namespace

void grid5AxisResetCells(int32_t fill)
{
    GridStock& g = grdModel();
    if (g.mode == kGridMode3Axis)
        resetSolid3(g, fill);
    else if (g.mode == kGridMode5Axis)
        resetSolid5(g, fill);
}

void grdFreeSolid3()
{
    GridStock& g = grdModel();
    std::vector<GridCell3>().swap(g.cells);
    g.workCount = 0;
}

void grdFreeSolid5()
{
    GridStock& g = grdModel();
    g.pool1 = RecordPool();
    g.pool2 = RecordPool();
    std::vector<std::vector<CellRecord>>().swap(g.blocks);
    std::vector<CellRecord*>().swap(g.rows);
}

void grdFreeModel()
{
    gridFreeToolMask(); // built at the grid's scales: the next cut builds it again
    grdFreeSolid3();
    grdFreeSolid5();
    grdModel().mode = 0;
    grdModel().thickness = 0;
}

double grdWholeCells(double width, double pitch) { return std::max(1.0, std::round(width / pitch)); }

double grdLastRowShare(const GridStock& g)
{
    constexpr double kSlack = 1e-9; // of the float product that puts the face on the row
    const double share = (g.maxy - g.originY) * g.sx - g.ny + 0.5;
    if (!std::isfinite(share) || share < -kSlack || share > 1 + kSlack)
        return 0.5; // a box that is not the grid's own: the last row ends the stock
    return std::clamp(share, 0.0, 1.0);
}

namespace {

// Sizes the grid over the box; false when the budget cannot hold even a coarse grid.
bool sizeGrid(GridStock& g, int32_t mode, const double box[6], double pitch)
{
    g.originX = box[0], g.originY = box[1], g.originZ = box[2];
    g.maxx = box[3], g.maxy = box[4], g.maxz = box[5];
    const double width = std::max(g.maxx - g.originX, 1e-9);
    const double depth = std::max(g.maxy - g.originY, 0.0);
    const int64_t bytesPerCell = mode == kGridMode3Axis ? 6 : 16 * 3; // mode 2 leaves room for the pools
    for (int tries = 0; tries < 200; ++tries, pitch *= 1.1) {
        const double nxD = grdWholeCells(width, pitch);
        if (nxD > 1e6)
            continue;
        g.nx = static_cast<int32_t>(nxD);
        g.sx = g.nx / width;
        g.ny = std::max(1, grdRound(depth * g.sx));
        if (static_cast<int64_t>(g.nx + 1) * (g.ny + 1) * bytesPerCell > g.budget)
            continue;
        g.pitch = 1.0 / g.sx;
        g.sy = depth > 0 ? g.ny / depth : g.sx;
        const double height = g.maxz - g.originZ > 0 ? g.maxz - g.originZ : 1.0;
        g.hs = (mode == kGridMode3Axis ? kGridMaxHeight3 : kGridMaxHeight5) / height;
        g.rowLength = g.nx + 1;
        g.cellCount = g.rowLength * (g.ny + 1);
        g.cellSize = 1.0 / g.sx;
        g.heightUnit = 1.0 / g.hs;
        g.cellVolume = g.cellSize * g.cellSize * g.heightUnit;
        grdSetBuildView(g);
        return true;
    }
    return false;
}

} // namespace

GridStock& grdFreshModel(int32_t mode, int64_t budget)
{
    GridStock& g = grdModel();
    // The 3-axis cell array is kept for the next layout: one of the same cell count only
    // resets it.
    std::vector<GridCell3> kept;
    if (mode == kGridMode3Axis)
        kept.swap(g.cells);
    grdFreeModel();
    g = GridStock{};
    g.cells.swap(kept);
    g.mode = mode;
    g.budget = budget;
    return g;
}

void grdSetBuildView(GridStock& g)
{
    constexpr double kTiltX = 10 * M_PI / 180, kTurnZ = 7 * M_PI / 180;
    const KinM4 view = kinM4x4Multiply(kinM4x4RotX(-kTiltX), kinM4x4RotZ(-kTurnZ));
    std::memcpy(g.viewMatrix, view.data(), sizeof g.viewMatrix);
}

long grdBuildGrid(int32_t mode, const double box[6], double pitch, int64_t budget)
{
    if ((mode != kGridMode3Axis && mode != kGridMode5Axis) || !(pitch > 0) || budget <= 0)
        return kEngFailed;
    for (int i = 0; i < 6; ++i)
        if (!std::isfinite(box[i]))
            return kEngFailed;
    GridStock& g = grdFreshModel(mode, budget);
    if (!sizeGrid(g, mode, box, pitch)) {
        g.mode = 0;
        return kEngFailed;
    }
    if (mode == kGridMode5Axis)
        grdLayoutSolid5(g);
    if ((mode == kGridMode3Axis ? grdAllocSolid3() : grdAllocSolid5()) != 0)
        return kEngFailed;
    grid5AxisResetCells(0);
    return 0;
}
