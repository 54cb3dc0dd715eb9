// Build, load and save slots of the tile stock engine. A build makes the tile stock from the
// work's facets (keeping the resolution of the stock it replaces); a load reads a work file
// into a fresh stock object that replaces the old one only when the whole file was read; a
// save hands the blank-padded work-file header to the stock writer, which writes through a
// temporary file.
#include "tilestock/tile_stock.h"

#include <cmath>
#include <cstdio>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "tilestock/turn_centre_cut.h"
#include "gridstock/grid_measures.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_bass_surface.h"
#include "sl_box.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_stl.h"
#include "txl_stock.h"
#include "txl_tcstock.h"
#include "stockengine/stock_engine.h"
#include "work/work_draw.h"
#include "tilestock/tile_cut_move.h"
#include "tilestock/tile_feature_pick.h"
#include "tilestock/tile_mill_turn.h"
#include "tilestock/turn_slots.h"
#include "work/work_build.h"
#include "work/work_file.h"
#include "work/work_placement.h"
#include "work/work_shape.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kBuildFunction = 0x1A7;
constexpr int32_t kLoadFunction = 0x2F;
constexpr int32_t kReadFunction = 0x170;
constexpr int32_t kPlaceFunction = 0x179;
constexpr int32_t kSaveLocation = 0x30;
constexpr int32_t kInfoLocation = 0x143;
constexpr int kCoarseDivisions = 36, kFineDivisions = 180;

bool tileMode() { return (engState().modeFlags & kModeMaskTileStock) != 0; }

// The engine's message for a solid library status that has one: running out of memory.
long solidCause(long status) { return status == kSlErrNoMemory ? kEngNoMemory : 0; }

long buildFailed(long cause, int site)
{
    msgReport(kMsgStockBuildFailed, cause, msgLocation(kBuildFunction, site), kMsgNoBlockPosition);
    stkBuildFailed() = 1;
    return kEngFailed;
}

// Subtraction engine and cut-volume accounting of a stock that is ready to be cut.
void readyForCutting(SLbass* bass)
{
    slBassSubtractInit(bass);
    slBassSubtractCutVolumeInit(bass);
}

long mapLoadStatus(long status)
{
    switch (status) {
    case kTxlErrFileOpen: return kEngErrOpen;
    case kTxlErrBodyKind: return kEngErrOtherBody;
    case kTxlStockErrHeader: return kEngErrNotWorkFile;
    case kSlErrNoMemory: return kEngNoMemory;
    case kSlErrOpenRead: return kEngErrNoFile;
    default: return kEngErrRead;
    }
}

long readStock(TXLstock* stock, const wchar_t* path, bool light)
{
    const long status = txlLoadStock(stock, path, light ? 1 : 0);
    if (status == 0) {
        if (!light)
            readyForCutting(stock->bass);
        return 0;
    }
    if (light && status > 0)
        return status;
    msgSetCauseLocation(light ? msgLocation(kLoadFunction, 3) : msgLocation(kReadFunction, 1));
    return mapLoadStatus(status);
}

// Queued subtractions of the old stock still point at it: they finish before it goes.
void replaceStock(int32_t work, TXLstock* stock)
{
    TXLstock*& entry = *wrkStockEntry(work);
    if (entry && entry != stock) {
        slBassThreadPoolWait();
        txlDestroyStock(entry);
    }
    entry = stock;
}

bool validWork(int32_t work) { return work >= 0 && work < kWrkWorkTableSize; }


long moveStock(int32_t work, const txpos* position)
{
    txpos p = position ? *position : txpos{0, 0, 0};
    wrkToMachinePos(&p);
    return wrkSetStockSettingPos(work, p);
}

long placeLoadedStock(int32_t work, const txpos* position)
{
    TXLstock* stock = wrkTileStock(work);
    if (const long r = moveStock(work, position))
        return r;
    const long tree = slBuildAABBTreeModelBass(stock->bass);
    if (tree == 0)
        return 0;
    if (tree == kSlErrNoMemory) {
        msgSetCauseLocation(msgLocation(kLoadFunction, 1));
        return kEngNoMemory;
    }
    msgSetCauseLocation(msgLocation(kLoadFunction, 2));
    return kMsgNotRevolvedStock;
}

} // namespace

TXLstock* wrkTileStock(int32_t work)
{
    TXLstock** entry = validWork(work) ? wrkStockEntry(work) : nullptr;
    return entry ? *entry : nullptr;
}

SLbass* wrkTileBassOf(int32_t work)
{
    TXLstock* stock = wrkTileStock(work);
    return stock ? stock->bass : nullptr;
}

long wrkEnsureStockFacets(WorkShapeDef& shape)
{
    if (shape.facets)
        return 0;
    const int divisions = engStartup().flag(kFlagFineDivisions) ? kFineDivisions : kCoarseDivisions;
    if (const long e = wrkBuildShapeFacets(&shape, divisions, 0); e < 0)
        return e;
    return shape.facets ? 0 : 1;
}

long wrkTileBuildStock(int32_t work, WorkItem* item)
{
    if (!validWork(work) || !item)
        return kEngFailed;
    WorkShapeDef& shape = item->shape;
    if (shape.code == kShapeNone)
        return 0;
    if (const long e = wrkEnsureStockFacets(shape); e != 0)
        return e < 0 ? buildFailed(e, 1) : buildFailed(kEngOperationFailed, 2);
    // A rebuild keeps the resolution of the stock it replaces.
    tagBassItems resolution{0.0, -1.0, static_cast<double>(shape.fineness)};
    if (SLbass* old = wrkTileBassOf(work))
        slGetBassAllItems(old, &resolution);
    replaceStock(work, nullptr);
    TXLstock* stock = txlCreateStock();
    if (stock)
        stock->bass = slCreateBass();
    if (!stock || !stock->bass) {
        txlDestroyStock(stock);
        return buildFailed(0, 4);
    }
    slSetBassAllItems(stock->bass, &resolution);
    if (const long status = slBuildBassFacets(stock->bass, shape.facets, 0, txpos{0, 0, 0}); status != 0) {
        txlDestroyStock(stock);
        return buildFailed(solidCause(status), 3);
    }
    // The clearance checks of a move search the stock through its bounding tree, which is
    // in body coordinates: placing the stock later leaves it as it is.
    if (const long status = slBuildAABBTreeModelBass(stock->bass); status != 0) {
        txlDestroyStock(stock);
        return buildFailed(solidCause(status), 3);
    }
    readyForCutting(stock->bass);
    // A failed profile leaves the stock without one; the tile stock is kept.
    const long profile = wrkTileBuildStockProfile(stock, shape);
    replaceStock(work, stock);
    return profile;
}

long wrkTileReadStockFile(TXLstock* stock, const wchar_t* path) { return readStock(stock, path, false); }

long wrkTileReadStockLight(TXLstock* stock, const wchar_t* path) { return readStock(stock, path, true); }

long wrkTileLoadStock(int32_t work, const wchar_t* path, const txpos* position, const txpos* rotation)
{
    if (!validWork(work))
        return kEngFailed;
    // Read into a fresh object so that a refused or truncated file leaves the work's stock
    // as it was.
    TXLstock* fresh = txlCreateStock();
    if (!fresh)
        return kEngNoMemory;
    if (const long r = wrkTileReadStockFile(fresh, path)) {
        txlDestroyStock(fresh);
        return r;
    }
    replaceStock(work, fresh);
    // a stock is read as it was saved, upright: it takes the work's rotation
    if (rotation)
        wrkTileTurnByRotation(work, *rotation, false);
    return placeLoadedStock(work, position);
}

long wrkRotateStockMt(int32_t work, const tagSLm4x4s& m)
{
    TXLstock* stock = tileMode() && validWork(work) ? wrkTileStock(work) : nullptr;
    if (!stock || !stock->bass)
        return 0;
    txlRotateStockMt(stock, &m);
    return slSetBassMc(stock->bass);
}

long wrkTileTurnByRotation(int32_t work, const txpos& rotation, bool back)
{
    if (!wrkAnyAngle(rotation))
        return 0;
    tagSLm4x4s m;
    wrkGetStockMatrix(&m, &rotation);
    if (back) {
        long singular = 0;
        m = slM4x4Inverse(m, &singular);
        if (singular != 0)
            return kEngFailed;
    }
    return wrkRotateStockMt(work, m);
}

long wrkTilePlaceStock(int32_t work, const txpos* position, const txpos* rotation)
{
    if (!validWork(work) || !wrkTileStock(work))
        return kEngFailed;
    if (rotation)
        wrkTileTurnByRotation(work, *rotation, false);
    return moveStock(work, position);
}

long wrkTileSaveStock(int32_t work, const wchar_t* path)
{
    if (!validWork(work))
        return kEngFailed;
    // Test that the path can be written without truncating it: the stock writer replaces the
    // old file only once the new one is complete.
    const bool existed = path && platPathExists(path);
    std::FILE* test = path ? std::fopen(platToUtf8(path).c_str(), "ab") : nullptr;
    if (!test) {
        msgReport(kEngErrOpen, 0, kSaveLocation, 0);
        return kEngFailed;
    }
    std::fclose(test);
    char header[kWrkHeaderBytes];
    wrkComposeStockHeader(engState().modeFlags, kWrkBodyTile, header);
    // The standard stock serves only this process's builds and goes when it ends: forcing
    // it to disk would only hold up the build.
    const long result = txlSaveStock(wrkTileStock(work), path, header, kTxlStockBodyV2, !wrkIsStdStockName(path));
    if (result != 0) {
        if (!existed)
            platRemoveFile(path);
        // named like a file that cannot be opened, and failed for the caller's own report
        ncSetErrorText(path);
        msgReport(kEngErrWrite, 0, kSaveLocation, 0);
        return kEngErrWrite;
    }
    return 0;
}

long wrkSetStockSettingPos(int32_t work, const txpos& position)
{
    if (!tileMode())
        return (engState().modeFlags & kModeTurning) ? wrkTurnSetSettingPos(position) : 0;
    if (txlSetStockSettingPos(wrkTileStock(work), position) != 0) {
        msgSetCauseLocation(msgLocation(kPlaceFunction, 1));
        return kMsgNoItem;
    }
    return 0;
}

namespace {

// The turning stock's box about the placement point: its diameter across X and Y, its length
// along Z from the point (below it for a length of 0 or less); false without a profile or
// without the work.
bool turningStockBox(txpos* max, txpos* min, const txpos& at, int32_t work)
{
    const TXLtcstock* s = cutTurnCentreStock();
    if (!s || !s->turnRvl || !s->turnRvl->forms || !wrkFindWork(work))
        return false;
    const TurnEngineState& t = wrkTurnEngine();
    const double r = t.diameter / 2;
    *min = {at.x - r, at.y - r, at.z};
    *max = {at.x + r, at.y + r, at.z};
    if (t.length > 0)
        max->z += t.length;
    else
        min->z += t.length;
    return true;
}

} // namespace

long wrkGetStockBox(txpos* max, txpos* min, double ox, double oy, double oz, int32_t work)
{
    if (max && min && (engState().modeFlags & kModeTurning))
        return turningStockBox(max, min, {ox, oy, oz}, work) ? 0 : kEngFailed;
    SLbass* bass = wrkTileBassOf(work);
    SLbassPlacementState placed{};
    if (!max || !min || !bass || slMinMaxBass(min, max, bass) != 0 || slGetBassPlacementState(bass, &placed) != 0)
        return kEngFailed;
    // the tiles lie in the stock's body axes: its posture turns them as the work stands
    tagMinMax3 box{min->x, min->y, min->z, max->x, max->y, max->z};
    slRotate3DMinMaxD(&box, &placed.posture);
    *min = {box.minx, box.miny, box.minz};
    *max = {box.maxx, box.maxy, box.maxz};
    for (txpos* p : {min, max}) {
        p->x += ox;
        p->y += oy;
        p->z += oz;
    }
    return 0;
}

txpos wrkStockBoxOffset(int32_t work)
{
    const WorkItem* item = wrkFindWork(work);
    if (!item || !(tileMode() || (engState().modeFlags & kModeTurning)))
        return {0, 0, 0};
    txpos at = item->pos;
    wrkToMachinePos(&at);
    return at;
}

namespace {

// Volume, size and centre of gravity of the grid or turning stock; false in another mode or
// without a model.
bool measuredStock(double* volume, txpos* size, txpos* centre)
{
    const int32_t mode = engState().modeFlags;
    if (mode & kModeTurning)
        return wrkTurnStockVolume(volume, size, centre) == 0;
    GridMeasures m;
    const bool model = (mode & kModeGrid3Axis) ? wrkGridVolume3(&m) : (mode & kModeGridMultiAxis) ? wrkGridVolume5(&m) : false;
    *volume = m.volume;
    *size = m.extent;
    *centre = m.centre;
    return model;
}

void reportMeasuredStock(long bits)
{
    double volume = 0;
    txpos size{}, centre{};
    if (!measuredStock(&volume, &size, &centre))
        return;
    if (bits & 1)
        msgReport(kTextStockVolume, 0, kInfoLocation, 0, volume);
    if (bits & 2) {
        if (engState().modeFlags & kModeTurning)
            msgReport(kTextTurnStockSize, 0, kInfoLocation, 0, size.x, size.z);
        else
            msgReport(kTextStockSize, 0, kInfoLocation, 0, size.x, size.y, size.z);
    }
    if (bits & 4) {
        const long serial = msgReport(kTextStockCentre, 0, kInfoLocation, kMsgAsInformation | kMsgNoBlockPosition, centre.x,
                                      centre.y, centre.z);
        if (serial > 0)
            msgSetPosition(serial, &centre, kMsgPositionPoint);
    }
}

} // namespace

void wrkReportStockInfo(long bits)
{
    if (!tileMode()) {
        reportMeasuredStock(bits);
        return;
    }
    SLbass* bass = wrkTileBassOf(0);
    txpos min{}, max{};
    if (!bass || !(bits & 2) || slMinMaxBass(&min, &max, bass) != 0)
        return;
    msgReport(kTextStockSize, 0, kInfoLocation, 0, max.x - min.x, max.y - min.y, max.z - min.z);
}

long wrkTileSaveStockStl(int32_t work, const wchar_t* path, bool text)
{
    SLbass* bass = wrkTileBassOf(work);
    if (!bass)
        return kEngFailed;
    slBassThreadPoolWait(); // every queued cut of the stock belongs in the file
    switch (slSaveBassToStl(bass, path, text ? 0 : 1)) {
    case 0: return 0;
    case kSlErrOpenFile: return kEngErrOpen;
    case kSlErrWrite: return kEngErrWrite;
    default: return kEngOperationFailed;
    }
}

void engFreeStockModels()
{
    wrkFreeStockPolygons(-1);
    wrkClearFeaturePicks(); // the picks belong to the stocks that go, and so does the search
    cutFreeTCStock();
    if (!tileMode())
        return;
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w)
        replaceStock(w, nullptr);
    slBassThreadPoolTerm();
}

void wrkTileInstallSlots(StockEngineSlots& slots)
{
    slots.cut = wrkTileCutMove;
    slots.load = wrkTileLoadStock;
    slots.save = wrkTileSaveStock;
    slots.build = wrkTileBuildStock;
    slots.draw = wrkTileDraw;
    slots.drawOutline = wrkDrawStockPolygon;
    slots.placeBuiltStock = wrkTilePlaceStock;
}
