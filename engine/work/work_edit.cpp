// Work edit of the height-grid stock (the tile and turning stocks' steps are their own). The
// grid is turned in memory (a turned copy of the cells, so a failure leaves the grid as it
// was); a temporary work file, made unique in the work folder, keeps the stock before the
// first step that cannot be undone by the origin offset alone, and a reset with restore
// reloads it.
#include "work/work_edit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/engine_state.h"
#include "core/path_registry.h"
#include "core/message_list.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "gridstock/grid_work_file.h"
#include "gui_work.h"
#include "mchdef/mch_definition.h"
#include "plat_files.h"
#include "sl_bass.h"
#include "sl_bass_analysis.h"
#include "sl_bass_pool.h"
#include "sl_view_bass.h"
#include "sl_rvl_ops.h"
#include "sl_view.h"
#include "sl_view_overlay.h"
#include "txl_tcstock.h"
#include "tilestock/turn_centre_cut.h"
#include "drawing/view_postures.h"
#include "tilestock/tile_edit.h"
#include "tilestock/tile_stock.h"
#include "tilestock/turn_slots.h"
#include "work/work_build.h"
#include "work/work_cut.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

enum EditMode : int16_t {
    kEditMove = 0,
    kEditTurn = 1,
    kEditTurnOver = 2,
    kEditRecolour = 4,
    kEditReset = 10,
    kEditBegin = 11,
};

enum TurnCode : int32_t { kQuarterCounterClockwise = 0, kHalfTurn = 1, kQuarterClockwise = 2 };
enum TurnOverCode : int32_t { kOverAboutX = 0, kOverAboutY = 1 };

constexpr int32_t kShapeBar = 8706;
constexpr long kColourOffset = 136;
constexpr int32_t kRefusedColour = 6;
constexpr long kMsgEditFailed = -3911;
constexpr int32_t kFnWorkEdit = 329;
constexpr const wchar_t* kTempPrefix = L"_TXTmpWrk_";
constexpr int kTriadSize = 100;
constexpr double kPlacementFloor = 0.001; // smaller offsets are shown as 0
constexpr int kMegabyteShift = 20;

struct EditState {
    bool active = false;
    int16_t mode = kEditMove;
    txpos move{0, 0, 0};
    txpos savedOrigin{0, 0, 0};
    int32_t editedId = 0;
    int32_t tempSlot = -1; // the work kept in the temporary work file
    std::wstring tempPath;
    int32_t pickMode = 0; // 1 after a pick erased part of the edited work's stock
    SLglaxis* triad = nullptr; // shown at triadAt while the edit runs
    txpos triadAt{0, 0, 0};
};

EditState& edit()
{
    static EditState state;
    return state;
}

bool gridMode() { return (engState().modeFlags & kModeMaskGridStock) != 0; }
bool tileMode() { return (engState().modeFlags & kModeMaskTileStock) != 0; }
bool turningMode() { return (engState().modeFlags & kModeTurning) != 0; }

// Every work's stock back at its own machine position (the edit set the stock's setting
// position to the origin). The last failure, or 0.
long placeWorksBack()
{
    long last = 0;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* work) {
        txpos machine = work->pos;
        wrkToMachinePos(&machine);
        if (const long r = wrkSetStockSettingPos(work->id, machine); r < 0)
            last = r;
    });
    return last;
}

void removeTriad()
{
    EditState& e = edit();
    e.triad = slDestroyGLAxis(e.triad);
}

// The edited work's box with its reference point at the origin: a grid lies at its origin
// offset from the work origin; a tile stock where it stands.
bool editedBox(long id, txpos* lo, txpos* hi)
{
    if (gridMode()) {
        const GridStock& g = grdModel();
        if (!g.mode)
            return false;
        *lo = g.origin;
        *hi = {g.origin.x + (g.maxx - g.minx), g.origin.y + (g.maxy - g.miny), g.origin.z + (g.maxz - g.minz)};
        return true;
    }
    return tileMode() && id >= 0 && id <= INT32_MAX && wrkGetStockBox(hi, lo, 0, 0, 0, static_cast<int32_t>(id)) == 0;
}

// The grid's placement and sizes for the property page.
void gridProperty(tagGUIPackParams* p)
{
    const GridStock& g = grdModel();
    if (g.shapeCode == kShapeBox) {
        p->trailDbls[0] = -g.origin.x, p->trailDbls[1] = -g.origin.y, p->trailDbls[2] = -g.origin.z;
        p->dbls[0] = g.maxx - g.minx, p->dbls[1] = g.maxy - g.miny, p->dbls[4] = g.maxz - g.minz;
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

// The pick the view's pass left in the edited work's tile stock erased by `erase` (given
// the picked tile and its height in Z units): 1 when something was picked (the view is
// drawn again), else 0.
long erasePicked(postures* view, long (*erase)(SLbass*, long column, long row, long zUnit))
{
    EditState& e = edit();
    // only a pick that hit the edited work in this pass: its stock may still hold an older one
    SLbass* stock = view && e.active && tileMode() && view->pickWork == e.editedId ? wrkTileBassOf(e.editedId)
                                                                                 : nullptr;
    long column = 0, row = 0, zUnit = 0;
    if (!stock || slGetBassPickUnit(stock, &column, &row, &zUnit) != 1) {
        e.pickMode = 0;
        return 0;
    }
    e.pickMode = 1;
    slBassThreadPoolWait(); // the erase edits the bars the queued cuts write
    erase(stock, column, row, zUnit);
    return 1;
}

long eraseScrap(SLbass* stock, long column, long row, long) { return slEraseScrapPartBass(stock, column, row); }
long eraseBoard(SLbass* stock, long column, long row, long zUnit)
{
    return slEraseBassTileBoard(stock, static_cast<int>(column), static_cast<int>(row), static_cast<int>(zUnit));
}

long reportFailure(long result)
{
    if (result < 0)
        msgReport(kMsgEditFailed, result, msgLocation(kFnWorkEdit, 0), 0);
    return result;
}

long saveTempWorkFile(int32_t id)
{
    EditState& e = edit();
    if (e.tempSlot >= 0)
        return kEngFailed;
    std::wstring path;
    if (!platMakeTempFile(platFolderOf(engState().workDirectory), kTempPrefix, &path))
        return kEngErrOpen;
    const long result = wrkSaveGridWork(id, path.c_str());
    if (result != 0) {
        platRemoveFile(path.c_str());
        return result;
    }
    e.tempSlot = id;
    e.tempPath = path;
    return 0;
}

void deleteTempWorkFile()
{
    EditState& e = edit();
    if (e.tempSlot < 0)
        return;
    platRemoveFile(e.tempPath.c_str());
    e.tempPath.clear();
    e.tempSlot = -1;
}

long restoreTempWorkFile()
{
    EditState& e = edit();
    if (e.tempSlot < 0)
        return 0;
    const long result = wrkLoadGridWork(e.tempSlot, e.tempPath.c_str(), nullptr, nullptr);
    deleteTempWorkFile();
    return result;
}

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
    const double minx = g.minx, maxx = g.maxx, miny = g.miny, maxy = g.maxy;
    if (code == kQuarterCounterClockwise) {
        g.minx = x0 - (maxy - y0), g.maxx = x0 - (miny - y0);
        g.miny = y0 + (minx - x0), g.maxy = y0 + (maxx - x0);
    } else if (code == kHalfTurn) {
        g.minx = 2 * x0 - maxx, g.maxx = 2 * x0 - minx;
        g.miny = 2 * y0 - maxy, g.maxy = 2 * y0 - miny;
    } else {
        g.minx = x0 + (miny - y0), g.maxx = x0 + (maxy - y0);
        g.miny = y0 - (maxx - x0), g.maxy = y0 - (minx - x0);
    }
    g.origin.x = g.minx - x0;
    g.origin.y = g.miny - y0;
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
long flipPair(std::pair<int32_t, int32_t> a, std::pair<int32_t, int32_t> b, std::vector<CellSpan>& buffer,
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

long wrkEditGridApply(int32_t code)
{
    EditState& e = edit();
    GridStock& g = grdModel();
    switch (e.mode) {
    case kEditMove:
        g.origin.x -= e.move.x, g.origin.y -= e.move.y, g.origin.z -= e.move.z;
        return 0;
    case kEditTurn: return wrkEditTurnGrid(code);
    case kEditTurnOver: return wrkEditTurnOverGrid5(code);
    case kEditBegin: e.savedOrigin = g.origin; return 0;
    case kEditReset: g.origin = e.savedOrigin; return 0;
    default: return 0;
    }
}

long apply(const txpos& move, long id, int32_t code, const txpos* angles = nullptr)
{
    EditState& e = edit();
    e.move = move;
    long result = 0; // the display edition has no stock to edit
    if (gridMode())
        result = wrkEditGridApply(code);
    else if (turningMode())
        result = wrkTurnEditOp(e.mode);
    else if (tileMode())
        result = wrkTileEditStep(e.mode, static_cast<int32_t>(e.mode == kEditBegin ? id : e.editedId), angles, move);
    if (e.mode == kEditBegin)
        e.editedId = static_cast<int32_t>(id);
    return result;
}

// The work's rotation angles when it is turned, else null.
const txpos* workRotation(long id)
{
    const WorkItem* work = id >= 0 && id <= INT32_MAX ? wrkFindWork(static_cast<int32_t>(id)) : nullptr;
    if (!work)
        return nullptr;
    return wrkAnyAngle(work->rot) ? &work->rot : nullptr;
}

long recolour(long colour)
{
    if (!gridMode())
        return kEngFailed;
    if (colour == kRefusedColour)
        return kMsgNoItem;
    GridStock& g = grdModel();
    g.cutColour = static_cast<uint16_t>(colour << 8);
    g.colourKind = static_cast<int16_t>(colour);
    g.recolourRequest = 1;
    grid5AxisResetCells(kGridHeightBits);
    return 0;
}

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
    turnBox(g, code, std::trunc(g.minx - g.origin.x), std::trunc(g.miny - g.origin.y));
    if (quarter)
        std::swap(g.nx, g.ny);
    g.rowLength = newRow;
    g.sx = g.nx / (g.maxx - g.minx);
    const double depth = g.maxy - g.miny;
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
                if (const long r = flipPair({x, y}, {g.nx - x, y}, buffer, upShade))
                    return r;
    } else {
        for (int32_t y = 0; y <= g.ny - y; ++y)
            for (int32_t x = 0; x <= g.nx; ++x)
                if (const long r = flipPair({x, y}, {x, g.ny - y}, buffer, upShade))
                    return r;
    }
    const double z0 = g.minz - g.origin.z;
    double& lo = code == kOverAboutY ? g.minx : g.miny;
    double& hi = code == kOverAboutY ? g.maxx : g.maxy;
    double& offset = code == kOverAboutY ? g.origin.x : g.origin.y;
    const double c0 = lo - offset;
    std::tie(lo, hi) = std::pair{2 * c0 - hi, 2 * c0 - lo};
    offset = lo - c0;
    std::tie(g.minz, g.maxz) = std::pair{2 * z0 - g.maxz, 2 * z0 - g.minz};
    g.origin.z = g.minz - z0;
    return 0;
}

const wchar_t* wrkTempWorkFilePath() { return edit().tempPath.c_str(); }

long guiInitWorkEdit(tagGUIPackParams* params)
{
    if (!params)
        return 0;
    EditState& e = edit();
    const long id = params->ints[0];
    e.active = true;
    if (params->flags[0] != 1)
        params->flags[0] = mchDef().machine.latheMode != 0 ? 1 : 0;
    const int32_t modes = engState().modeFlags;
    if (modes & kModeMaskGridStock)
        params->ints[0] = grdModel().shapeCode == kShapeBox ? kShapeBox : kShapeBar;
    else
        params->ints[0] = (modes & kModeTurning) ? kShapeBar : kShapeBox;
    e.mode = kEditBegin;
    return reportFailure(apply({0, 0, 0}, id, 0, tileMode() ? workRotation(id) : nullptr));
}

long guiWorkEdit(int16_t type, long id, long value, const txpos* move, const txpos* angles)
{
    EditState& e = edit();
    if (type == kEditRecolour) {
        if (value + kColourOffset < 0)
            return 0;
        if (e.tempSlot < 0)
            guiSaveTmpWrkWorkEdit(id);
        return reportFailure(recolour(value + kColourOffset));
    }
    e.mode = type;
    long saved = 0;
    if ((type == kEditTurn || type == kEditTurnOver) && gridMode() && e.tempSlot < 0)
        saved = guiSaveTmpWrkWorkEdit(id);
    const long result = apply(move ? *move : txpos{0, 0, 0}, id, static_cast<int32_t>(value), angles);
    if (result < 0)
        return reportFailure(result);
    return saved < 0 ? saved : 0;
}

long guiResetWorkEdit(long, long restore)
{
    long result = 0;
    if (restore == 1 && edit().tempSlot >= 0) {
        result = restoreTempWorkFile();
        if (result < 0)
            msgReport(kEngOperationFailed, result, msgLocation(kFnWorkEdit, 1), 0);
    }
    edit().mode = kEditReset;
    const long applied = apply({0, 0, 0}, 0, 0);
    if (applied < 0) {
        msgReport(kEngOperationFailed, applied, msgLocation(kFnWorkEdit, 2), 0);
        return applied;
    }
    return result;
}

long guiTermWorkEdit()
{
    deleteTempWorkFile();
    const long placed = placeWorksBack();
    if (placed < 0)
        msgReport(kEngOperationFailed, placed, msgLocation(kFnWorkEdit, 6), 0);
    removeTriad();
    wrkTileEditForget();
    edit().active = false;
    return placed < 0 ? placed : 0;
}

long guiPropertyWorkEdit(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    const long id = params->ints[0];
    long result = 0;
    if (id >= 0 && id <= INT32_MAX)
        result = wrkSetStockSettingPos(static_cast<int32_t>(id), {0, 0, 0});
    if (result < 0)
        msgReport(kEngOperationFailed, result, msgLocation(kFnWorkEdit, 4), 0);
    txpos lo{}, hi{};
    if (gridMode() && grdModel().mode) {
        gridProperty(params);
    } else if (tileMode() && editedBox(id, &lo, &hi)) {
        params->trailDbls[0] = -(lo.x + hi.x) / 2, params->trailDbls[1] = -(lo.y + hi.y) / 2;
        params->trailDbls[2] = -(lo.z + hi.z) / 2;
        params->dbls[0] = hi.x - lo.x, params->dbls[1] = hi.y - lo.y, params->dbls[4] = hi.z - lo.z;
    } else if (turningMode()) {
        const TXLtcstock* s = cutTurnCentreStock();
        if (s && s->turnRvl) {
            double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
            slGetRvlMinMax(s->turnRvl, &zmin, &zmax, &xmin, &xmax);
            params->dbls[1] = 2 * std::max(std::fabs(xmin), std::fabs(xmax));
            params->dbls[5] = zmax - zmin;
        }
    }
    for (int i = 0; i < 3; ++i)
        if (std::fabs(params->trailDbls[i]) < kPlacementFloor)
            params->trailDbls[i] = 0;
    return result;
}

long guiCalcCenterPosWorkEdit(tagGUIPackParams* params)
{
    txpos lo{}, hi{};
    if (!params || !editedBox(params->ints[0], &lo, &hi))
        return kEngFailed;
    params->trailDbls[0] = (lo.x + hi.x) / 2;
    params->trailDbls[1] = (lo.y + hi.y) / 2;
    params->trailDbls[2] = params->flags[0] == 1 ? hi.z : lo.z;
    return 0;
}

void guiShowAxisWorkEdit(const txpos* position)
{
    EditState& e = edit();
    removeTriad();
    if (!position || !(e.triad = slCreateGLAxis()))
        return;
    slSetSizeGLAxis(e.triad, kTriadSize);
    slSetColorGLAxis(e.triad, 255, 0, 0, 255, 0, 0, 255, 0, 0);
    e.triadAt = *position;
}

long guiSaveWorkEdit(long id, const wchar_t* path)
{
    if (id < 0 || id > INT32_MAX || !path)
        return kEngFailed;
    const auto work = static_cast<int32_t>(id);
    const long saved = wrkSaveWorkFile(work, -1, path, 0);
    if (saved < 0) {
        msgReport(kMsgSaveWorkFailed, saved, msgLocation(kFnWorkEdit, 5), 0, path);
        return saved;
    }
    // the work is built again from the kept file, not from its shape
    pathSetName(kPathWorkFile, work, path, kPathSetPath | kPathSetFolder);
    wrkSetWorkFlags(work, 0, 1);
    return wrkBuildWorks(work, 1);
}

void wrkDrawEditTriad(postures* view)
{
    EditState& e = edit();
    if (!e.active || !e.triad || !view || !view->view)
        return;
    slSetPosWorldGLAxis(e.triad, view->view, e.triadAt);
    if (slInit2DGL() != 0)
        return;
    slShowGLAxis(e.triad, view->view);
    slTerm2DGL();
}

long guiSaveTmpWrkWorkEdit(long id)
{
    if (id < 0 || id > INT32_MAX)
        return kEngFailed;
    const long result = saveTempWorkFile(static_cast<int32_t>(id));
    if (result < 0)
        msgReport(kEngOperationFailed, result, msgLocation(kFnWorkEdit, 3), 0);
    return result;
}

void guiDeleteTmpWrkWorkEdit() { deleteTempWorkFile(); }

bool guiIsValidWorkEditScrap(long id)
{
    SLbass* stock = tileMode() && id >= 0 && id <= INT32_MAX ? wrkTileBassOf(static_cast<int32_t>(id)) : nullptr;
    if (!stock)
        return false;
    slBassThreadPoolWait();
    return slIsValidBassScrap(stock);
}

long wrkEditPickEraseScrap(postures* view) { return erasePicked(view, eraseScrap); }

long wrkEditPickEraseBoard(postures* view) { return erasePicked(view, eraseBoard); }

int32_t wrkEditPickMode() { return edit().pickMode; }
