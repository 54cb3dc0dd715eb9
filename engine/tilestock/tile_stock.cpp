// Build, load and save slots of the tile stock engine. A build makes the tile stock from the
// work's shape file or facets (keeping the resolution of the stock it replaces); a load reads
// a work file into a fresh stock object that replaces the old one only when the whole file
// was read; a save hands the blank-padded work-file header to the stock writer, which writes
// through a temporary file.
#include "tilestock/tile_stock.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "core/engine_state.h"
#include "core/message_list.h"
#include "tilestock/turn_centre_cut.h"
#include "gui_work.h"
#include "plat_files.h"
#include "plat_text.h"
#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_analysis.h"
#include "sl_bass_build.h"
#include "sl_bass_pool.h"
#include "sl_bass_subtract.h"
#include "sl_bass_surface.h"
#include "sl_box.h"
#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_primitives.h"
#include "sl_rvl.h"
#include "sl_stl.h"
#include "txl_stock.h"
#include "txl_tcstock.h"
#include "vml_machine.h"
#include "stockengine/stock_engine.h"
#include "tilestock/tile_draw.h"
#include "tilestock/tile_edit.h"
#include "work/work_draw.h"
#include "tilestock/tile_cut_move.h"
#include "tilestock/tile_cut_volume.h"
#include "tilestock/tile_feature_pick.h"
#include "tilestock/tile_mill_turn.h"
#include "tilestock/tile_pick_detail.h"
#include "tilestock/turn_slots.h"
#include "work/work_build.h"
#include "work/work_file.h"
#include "work/work_gui.h"
#include "work/work_placement.h"
#include "work/work_shape.h"
#include "work/work_solid.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kBuildFunction = 0x1A7;
constexpr int32_t kLoadFunction = 0x2F;
constexpr int32_t kReadFunction = 0x170;
constexpr int32_t kPlaceFunction = 0x179;
constexpr int32_t kSaveLocation = 0x30;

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

// The work's stock object emptied for a new stock (once its queued subtractions are done),
// or a new object where it has none; null when memory runs out.
TXLstock* emptiedStock(int32_t work)
{
    TXLstock* stock = *wrkStockEntry(work);
    if (!stock)
        return txlCreateStock();
    slBassThreadPoolWait();
    txlResetStock(stock);
    return stock;
}


long moveStock(int32_t work, const txpos* position)
{
    txpos p = position ? *position : txpos{0, 0, 0};
    wrkToUnframedMachinePos(&p); // as a run sees it, whatever frame the last program left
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

// A bar is split into as many sides as the work's facets of a stock.
long buildBar(SLbass* bass, double diameter, double height)
{
    slSetPrimitiveCircleSplit(wrkStockDivisions());
    const long status = slBuildBassCylinder(bass, diameter, diameter, height, 0, txpos{0, 0, 0});
    slResetPrimitiveCircleSplit();
    return status;
}

// A box or a bar is built by the library's own builders; the tile stock of a shape read
// from a file by the cutting library's file builders from that file, in the steps the
// work's facets were revolved in; every other shape from the work's facets.
long buildTiles(TXLstock* stock, const WorkShapeDef& shape)
{
    const txpos origin{0, 0, 0};
    const double* d = shape.dims;
    switch (shape.code) {
    case kShapeBox: return slBuildBassBox(stock->bass, d[0], d[1], d[4], 0, origin);
    case kShapeCylinder: return buildBar(stock->bass, d[1], d[5]);
    case kShapeStlStock: {
        long status = 0;
        wrkWithShapeStlSource(shape.path, [&](const wchar_t* source) {
            status = txlBuildStockStl(stock, source, 0, origin, 0);
        });
        return status;
    }
    case kShapeSweepFile: return txlBuildStockSweep(stock, shape.path, 0, origin);
    case kShapeRvlFile: return txlBuildStockRvl(stock, shape.path, 0, origin, kRvlDefaultStepCount);
    case kShapeDxfFile: return txlBuildStockDxf(stock, shape.path, 0, origin, kRvlDefaultStepCount);
    default: return slBuildBassFacets(stock->bass, shape.facets, 0, origin);
    }
}

} // namespace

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
    TXLstock* stock = emptiedStock(work);
    // until it is built the work has no stock: a failed build leaves none
    *wrkStockEntry(work) = nullptr;
    if (stock)
        stock->bass = slCreateBass();
    if (!stock || !stock->bass) {
        txlDestroyStock(stock);
        return buildFailed(0, 4);
    }
    slSetBassAllItems(stock->bass, &resolution);
    if (const long status = buildTiles(stock, shape); status != 0) {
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
    // The file builders leave the profile they revolved; the stock keeps one only where the
    // mill-turn run asks for it. A failed profile leaves the stock without one; the tile
    // stock is kept.
    txlDestroyStockRvl(stock);
    const long profile = tileBuildStockProfile(stock, shape);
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
        tileTurnByRotation(work, *rotation, false);
    return placeLoadedStock(work, position);
}

long wrkRotateStockMt(int32_t work, const tagSLm4x4s& m)
{
    TXLstock* stock = engTileStockMode() && validWork(work) ? wrkTileStock(work) : nullptr;
    if (!stock || !stock->bass)
        return 0;
    txlRotateStockMt(stock, &m);
    return slSetBassMc(stock->bass);
}

long tileTurnByRotation(int32_t work, const txpos& rotation, bool back)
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

long tilePlaceStock(int32_t work, const txpos* position, const txpos* rotation)
{
    if (!validWork(work) || !wrkTileStock(work))
        return kEngFailed;
    if (rotation)
        tileTurnByRotation(work, *rotation, false);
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
        msgReport(kEngErrOpen, 0, kSaveLocation, kMsgNoBlockPosition);
        return kEngFailed;
    }
    std::fclose(test);
    char header[kWrkHeaderBytes];
    wrkComposeStockHeader(engState().ncEngineModeFlags, kWrkBodyTile, header);
    // The standard stock serves only this process's builds and goes when it ends: forcing
    // it to disk would only hold up the build.
    const long result = txlSaveStock(wrkTileStock(work), path, header, kTxlStockBodyV2, !wrkIsStdStockName(path));
    if (result != 0) {
        if (!existed)
            platRemoveFile(path);
        // named like a file that cannot be opened, and failed for the caller's own report
        ncSetErrorText(path);
        msgReport(kEngErrWrite, 0, kSaveLocation, kMsgNoBlockPosition);
        return kEngErrWrite;
    }
    return 0;
}

long wrkSetStockSettingPos(int32_t work, const txpos& position)
{
    if (!engTileStockMode())
        return (engState().ncEngineModeFlags & kModeTurning) ? tileTurnSetSettingPos(position) : 0;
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
    const TurnEngineState& t = tileTurnEngine();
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
    if (max && min && (engState().ncEngineModeFlags & kModeTurning))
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

txpos tileStockBoxOffset(int32_t work)
{
    const WorkItem* item = wrkFindWork(work);
    if (!item || !(engTileStockMode() || (engState().ncEngineModeFlags & kModeTurning)))
        return {0, 0, 0};
    txpos at = item->pos;
    wrkToMachinePos(&at);
    return at;
}

bool tileStockBoxOnMachine(int32_t work, txpos* min, txpos* max)
{
    const txpos at = tileStockBoxOffset(work);
    return wrkGetStockBox(max, min, at.x, at.y, at.z, work) == 0;
}

long tileStockBoxAt(int32_t work, const txpos& offset, txpos* min, txpos* max)
{
    return wrkGetStockBox(max, min, offset.x, offset.y, offset.z, work);
}

tagfacets* tileRevolvedCollisionFacets(int32_t work, const tagRvls* profile)
{
    // freed when the program ends, as the model's last reference goes with it
    static struct KeptFacets : std::map<int32_t, tagfacets*> {
        ~KeptFacets()
        {
            for (auto& [id, facets] : *this)
                facets = slDestroyFacets(facets);
        }
    } kept;
    tagfacets*& facets = kept[work];
    facets = slDestroyFacets(facets);
    if (profile && profile->forms && (facets = slCreateFacets(0)) != nullptr &&
        (slCnvRvlToFacets(facets, profile, 0) != 0 || slSetMinMaxFacets(facets) != 0 ||
         slBuildAABBTreeModelFacets(facets) != 0))
        facets = slDestroyFacets(facets);
    return facets;
}

namespace {

double tileResolution(int32_t work) { return slGetBassTileSize(wrkTileBassOf(work)); }

long tileMachineComponent(int32_t work, tagSpecCompInterfaces* rec)
{
    if (TXLstock* stock = wrkTileStock(work)) {
        rec->stock = stock->bass;
        // the model tests a revolved form by its facets: without them it has none
        rec->rvlFacets = tileRevolvedCollisionFacets(work, stock->profile);
        rec->rvl = rec->rvlFacets ? stock->profile : nullptr;
        rec->rvlPosition = stock->settingPos;
    }
    return kStockShapeTile;
}

// The tile stock of the work tells its size alone.
bool tileMeasure(int32_t work, StockMeasures* measures)
{
    SLbass* bass = wrkTileBassOf(work);
    txpos min{}, max{};
    if (!bass || slMinMaxBass(&min, &max, bass) != 0)
        return false;
    measures->size = {max.x - min.x, max.y - min.y, max.z - min.z};
    measures->sizeOnly = true;
    return true;
}

// A tile work file read into a stock of its own: its fineness and its box.
long tileModelInfo(const wchar_t* path, tagGUIPackParams* params)
{
    TXLstock* stock = txlCreateStock();
    if (!stock)
        return kEngFailed;
    const long r = wrkTileReadStockLight(stock, path);
    if (r >= 0 && stock->bass) {
        const int32_t at = params->leadInts[0];
        if (at >= 0 && at < static_cast<int32_t>(std::size(params->ints))) {
            params->ints[at] = wrkGetStockFineness(stock, 0);
            params->leadInts[0] = at + 1;
        }
        // a light read keeps no bars: the box is the header's, turned by the stock's posture
        txpos min{}, max{};
        SLbassPlacementState placed{};
        if (slHeaderBoxBassInWorld(&min, &max, stock->bass) == 0 && slGetBassPlacementState(stock->bass, &placed) == 0) {
            tagMinMax3 box{min.x, min.y, min.z, max.x, max.y, max.z};
            slRotate3DMinMaxD(&box, &placed.posture);
            wrkPutModelBox(params, {box.minx, box.miny, box.minz}, {box.maxx, box.maxy, box.maxz});
        }
    }
    txlDestroyStock(stock);
    return r < 0 ? wrkModelInfoFailed(path, r) : 0;
}

bool tileHoldsRevolvedProfile(const wchar_t* path)
{
    TXLstock* stock = txlCreateStock();
    const bool revolved = stock && wrkTileReadStockLight(stock, path) == 0 && stock->profile;
    txlDestroyStock(stock);
    return revolved;
}

void tileWhileUpright(int32_t work, const std::function<void()>& measure)
{
    SLbass* bass = wrkTileBassOf(work);
    SLbassPlacementState placed{};
    const bool turned = bass && slGetBassPlacementState(bass, &placed) == 0;
    if (turned) {
        SLbassPlacementState upright = placed;
        slM4x4pReset(&upright.posture);
        slM4x4pReset(&upright.postureInv);
        slSetBassPlacementState(bass, &upright);
    }
    measure();
    if (turned)
        slSetBassPlacementState(bass, &placed);
}

bool tileHoldsStock(int32_t work) { return wrkTileBassOf(work) != nullptr; }

tagRvls* tileRevolvedStock(int32_t work)
{
    TXLstock* stock = wrkTileStock(work);
    return stock ? stock->profile : nullptr;
}

// The coarse outline of the work's tile stock as every queued cut leaves it.
long tileOutline(int32_t work, tagSLpolygon4* set)
{
    SLbass* bass = wrkTileBassOf(work);
    if (!bass)
        return 1;
    slBassThreadPoolWait();
    slCnvBassToPolygon4(set, bass, 0);
    return 0;
}

} // namespace

long tileSaveStockStl(int32_t work, const wchar_t* path, bool text)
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
    wrkDestroyWorkSolid(-1);
    tileClearFeaturePicks(); // the picks belong to the stocks that go, and so does the search
    cutFreeTCStock();
    if (!engTileStockMode())
        return;
    for (int32_t w = 0; w < kWrkWorkTableSize; ++w)
        replaceStock(w, nullptr);
    slBassThreadPoolTerm();
}

void tileInstallSlots(StockEngineSlots& slots)
{
    slots.cut = wrkTileCutMove;
    slots.load = wrkTileLoadStock;
    slots.save = wrkTileSaveStock;
    slots.build = wrkTileBuildStock;
    slots.draw = wrkTileDraw;
    slots.drawOutline = wrkDrawStockPolygon;
    slots.placeBuiltStock = tilePlaceStock;
    slots.setStockPosition = wrkSetStockSettingPos;
    slots.stockBoxAt = tileStockBoxAt;
    slots.turnStockByRotation = tileTurnByRotation;
    slots.stockResolution = tileResolution;
    slots.machineComponent = tileMachineComponent;
    slots.measureStock = tileMeasure;
    slots.holdsStock = tileHoldsStock;
    slots.buildOutline = tileOutline;
    slots.pickNearestStock = tilePickNearestStock;
    slots.pickProfileForm = tilePickRvlForm;
    slots.revolvedStock = tileRevolvedStock;
    slots.applyRevolvedCut = wrkApplyRevolvedStockCut;
    slots.gripStock = wrkSetProfileBegin;
    slots.workFileModelInfo = tileModelInfo;
    slots.holdsRevolvedProfile = tileHoldsRevolvedProfile;
    slots.whileStockUpright = tileWhileUpright;
    slots.exportStl = tileSaveStockStl;
    tileInstallEditSlots(slots);
    slots.stockBox = tileStockBoxOnMachine;
    slots.openCutVolume = trxBassCutVolumeInit;
    slots.closeCutVolume = trxBassCutVolumeTermAsync;
    slots.closeCutVolumeKeepMax = trxBassCutVolumeUpdateMaxAsync;
    slots.takeMaxCutVolume = trxBassCutVolumeTermMaxAsync;
    slots.totalCutVolume = wrkTotalCutVolume;
    slots.addDetailPick = tileAddDetailPick;
    slots.findDetailPicks = tileDetailReplay;
    slots.detailOfPick = tileDetailOfPick;
    slots.clearDetailPicks = tileClearDetailPicks;
    slots.addFeaturePick = tileAddFeaturePick;
}

void tileDisplayInstallSlots(StockEngineSlots& slots)
{
    slots.draw = wrkShowGridWork;
    slots.stockBox = wrkWorkSolidBox;
    slots.workFileModelInfo = tileModelInfo;
}
