// Building the model of every work, jig and chuck. A work's stock comes from its work file
// through the load slot, or from its shape through the build slot (saved as the standard
// stock, which the tile stock keeps as built while other engines load it back from the
// file); a work that cannot be built falls back to a 100 mm default shape. Jigs and chucks get facets with a collision tree and a box.
#include "work/work_build.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <set>
#include <string>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/path_registry.h"
#include "core/run_options.h"
#include "gui_engine.h"
#include "mchdef/mch_definition.h"
#include "plat_files.h"
#include "sl_aabb.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "tx_format.h"
#include "stockengine/stock_engine.h"
#include "work/work_attach.h"
#include "work/work_cut.h"
#include "work/work_placement.h"
#include "work/work_shape.h"
#include "work/work_solid.h"

namespace {

constexpr long kWorkBuildFunction = 0x1A8;
constexpr long kMsgItemFacets = -3919;
constexpr long kMsgCollisionTree = -1750;
constexpr long kMsgRevolvedFacets = -3920;
constexpr long kMsgDefaultStockUsed = -3997;
constexpr long kMsgGridConvertedTo5Axis = 9241, kMsgGridConvertedTo3Axis = 9240;
constexpr long kTextTopsKept = 9040;
constexpr int32_t kRegisterWorkFile = kPathSetPath | kPathSetFolder;
constexpr double kAngleEpsilon = 1e-10;
constexpr double kSameAxis = 1e-10;
constexpr int32_t kRevolvedWorks = 8;

bool latheMode() { return ncLatheMachine() != 0; }

void report(long code, long detail, int site, const wchar_t* name = nullptr)
{
    const long location = msgLocation(kWorkBuildFunction, site);
    if (name)
        msgReport(code, detail, location, kMsgNoBlockPosition, name);
    else
        msgReport(code, detail, location, kMsgNoBlockPosition);
}

void dropBuiltShape(WorkItem* work) { wrkFreeShapeObjects(&work->shape); }

void giveDefaultShape(WorkItem* work)
{
    wrkSetDefaultShape(&work->shape);
    dropBuiltShape(work);
}

// The default stock stands in for the one the work defines: a stock the user never defined
// is cut from here on, so the run says which.
void reportDefaultInForce(const WorkItem& work)
{
    const wchar_t* which = work.shape.code == kShapeCylinder ? L"a bar of diameter 100 and length 100"
                                                              : L"a box of 100 x 100 x 100";
    report(kMsgDefaultStockUsed, 0, 20, which);
}

// The build slot's verdict: its result, or -1 when it only raised the failure flag.
long buildThroughSlot(StockBuildSlot build, WorkItem* work)
{
    stkBuildFailed() = 0;
    const long result = build(work->id, work);
    if (result < 0)
        return result;
    return stkBuildFailed() ? kEngFailed : 0;
}

// Standard-stock files this process wrote. They serve only its own builds (a later run
// rebuilds a missing one from the shape) and can take hundreds of MB at fine steps, so
// they go when the process ends.
class StdStockFiles {
public:
    ~StdStockFiles() { RemoveAll(); }
    void Add(const std::wstring& path)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.insert(path);
    }
    void RemoveAll()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::wstring& path : paths_)
            platRemoveFile(path.c_str());
        paths_.clear();
    }

private:
    std::mutex mutex_;
    std::set<std::wstring> paths_;
};

StdStockFiles& stdStockFiles()
{
    static StdStockFiles files;
    return files;
}

// Saves the freshly built stock as the work's standard stock and registers it.
void saveStandardStock(WorkItem* work)
{
    wchar_t path[kWrkPathChars];
    wrkStdStockPath(work->id, path);
    stdStockFiles().Add(path);
    const long saved = wrkSaveWorkFile(work->id, 1, path, 0);
    if (saved < 0)
        report(kEngOperationFailed, saved, 1);
    pathSetName(kPathWorkFile, work->id, path, kRegisterWorkFile);
}

// Builds the stock from the shape; with the fallback the default shape gets a second try.
long buildFromShape(StockBuildSlot build, WorkItem* work, int16_t fallback)
{
    long result = buildThroughSlot(build, work);
    if (result != 0) {
        if (!fallback)
            return result;
        giveDefaultShape(work);
        result = buildThroughSlot(build, work);
        if (result != 0) {
            report(kMsgDefaultNotBuilt, result, 2);
            return result;
        }
        reportDefaultInForce(*work);
    }
    saveStandardStock(work);
    return 0;
}

// Without a build slot the work is represented by its facets alone.
long buildFacetsOnly(WorkItem* work, int16_t fallback)
{
    if (!work->shape.facets) {
        long result = wrkBuildShapeFacets(&work->shape, 0, kWrkFacetsMain);
        if (result < 0) {
            report(kMsgStockBuildFailed, result, 3, work->name);
            if (!fallback)
                return kEngFailed;
            giveDefaultShape(work);
            result = wrkBuildShapeFacets(&work->shape, 0, kWrkFacetsMain);
            if (result < 0) {
                report(kMsgDefaultNotBuilt, result, 4);
                return result;
            }
            reportDefaultInForce(*work);
        }
    }
    if (!work->shape.facets) {
        report(kMsgStockBuildFailed, kEngOperationFailed, 5, work->name);
        return kEngFailed;
    }
    return 0;
}

constexpr long kNothingToBuild = 1;
constexpr long kBuiltAsSaved = 2;

// Step for a work without a registered work file: build its model from the shape.
// kBuiltAsSaved when the stock in memory is what its standard-stock file holds.
long buildUnfiledWork(WorkItem* work, int16_t fallback)
{
    if (work->shape.code == kShapeNone)
        return kNothingToBuild; // nothing to report either
    if (work->state & kWrkStateModified)
        dropBuiltShape(work);
    const StockBuildSlot build = stkSlots().build;
    const long result = build ? buildFromShape(build, work, fallback) : buildFacetsOnly(work, fallback);
    if (result != 0)
        return result;
    wrkMarkModified(work);
    return build ? kBuiltAsSaved : 0;
}

// Loads the work's registered work file; path gets the file it tried.
long loadThroughSlot(StockLoadSlot load, WorkItem* work, wchar_t (&path)[kWrkPathChars])
{
    wrkGetWorkFilePath(work->id, path);
    return load(work->id, path, &work->pos, &work->rot);
}

// Loads the work's stock from its work file; a file that cannot be loaded is replaced by
// the shape (or the default shape) saved as the standard stock.
long loadWork(StockLoadSlot load, WorkItem* work)
{
    // A failed load may drop the work's file (a grid too large for the model memory):
    // whether the shape is built goes by the file that was tried.
    wchar_t path[kWrkPathChars];
    long result = loadThroughSlot(load, work, path);
    if (result >= 0)
        return 0;
    report(kMsgStockBuildFailed, result, 6, work->name);
    const StockBuildSlot build = stkSlots().build;
    long built = kEngFailed;
    if (!wrkIsStdStockName(path) && build)
        built = buildThroughSlot(build, work);
    if (built != 0) {
        giveDefaultShape(work);
        built = build ? buildThroughSlot(build, work) : kEngFailed;
        if (built != 0) {
            report(kMsgDefaultNotBuilt, built, 7);
            return built;
        }
        reportDefaultInForce(*work);
    }
    saveStandardStock(work);
    result = loadThroughSlot(load, work, path);
    if (result < 0) {
        report(kMsgDefaultNotBuilt, result, 8);
        return result;
    }
    return 0;
}

// Reading the standard stock back gives the tile stock just built, bar for bar: it is only
// placed, which saves a second build of every tile.
long loadOrPlaceWork(StockLoadSlot load, WorkItem* work, bool builtAsSaved)
{
    const auto place = stkSlots().placeBuiltStock;
    if (builtAsSaved && place)
        return place(work->id, &work->pos, &work->rot);
    return loadWork(load, work);
}

// A work file of the other grid kind is converted as it loads; the user hears of it once,
// when the file is newly the work's. Only the tops of the cells survive on the 3-axis grid.
void reportGridConversion(const WorkItem* work)
{
    int32_t& warnings = stkConversionWarnings();
    if (!(work->state & kWrkStateNewWorkFile))
        return;
    if (warnings & kGridConvertedTo5Axis) {
        warnings &= ~kGridConvertedTo5Axis;
        report(kMsgGridConvertedTo5Axis, 0, 18, L"");
    } else if (warnings & kGridConvertedTo3Axis) {
        warnings &= ~kGridConvertedTo3Axis;
        report(kMsgGridConvertedTo3Axis, 0, 19, langGetGuiText(kTextTopsKept));
    }
}

bool rotated(const txpos& r)
{
    return std::fabs(r.x) > kAngleEpsilon || std::fabs(r.y) > kAngleEpsilon || std::fabs(r.z) > kAngleEpsilon;
}

void updatePlacementMatrix(WorkItem* item)
{
    if (!rotated(item->rot)) {
        delete item->matrix;
        item->matrix = nullptr;
        return;
    }
    if (!item->matrix)
        item->matrix = new tagSLm4x4s;
    wrkGetStockMatrix(item->matrix, &item->rot);
}

// Collision tree and box of an item's facets; the facets are dropped when the box fails.
long finishItemFacets(WorkItem* item)
{
    const long tree = slBuildAABBTreeModelFacets(item->shape.facets);
    if (tree != 0) {
        const std::wstring text = TxFormatString(L"%ls ,%ld", item->name, tree);
        report(kMsgCollisionTree, 0, 9, text.c_str());
    }
    const long box = slSetMinMaxFacets(item->shape.facets);
    if (box < 0) {
        report(kMsgItemFacets, box, 10, item->name);
        item->shape.facets = slDestroyFacets(item->shape.facets);
        return box;
    }
    return 0;
}

// The jaws' clamp offset while the chuck is clamped.
void setJawClamp(WorkItem* chuck) { chuck->jaw.dims[4] = chuck->currentClamp ? chuck->clampValue : 0.0; }

// The jaw set moved by the clamp value while clamped, merged into the chuck's facets.
void addJaws(WorkItem* chuck)
{
    setJawClamp(chuck);
    const long result = wrkBuildShapeFacets(&chuck->jaw, 0, kWrkFacetsMain);
    if (result < 0 || !chuck->jaw.facets) {
        report(kMsgItemFacets, result, 11, chuck->name);
        chuck->jaw.facets = slDestroyFacets(chuck->jaw.facets);
        return;
    }
    slCombineFacets(&chuck->shape.facets, chuck->jaw.facets);
}

// On a lathe the chuck turns with the spindle: its body and jaws are also built as the
// solid they sweep, which the views show and the machine model carries while it turns.
long buildRevolvedChuck(WorkItem* chuck)
{
    WorkShapeDef& body = chuck->shape;
    long result = wrkBuildShapeFacets(&body, 0, kWrkFacetsRevolved);
    if (result < 0 || !body.rvlFacets) {
        report(kMsgRevolvedFacets, result, 17, chuck->name);
        body.rvlFacets = slDestroyFacets(body.rvlFacets);
        return result < 0 ? result : kEngOperationFailed;
    }
    if (chuck->jaw.code != kShapeNone) {
        result = wrkBuildShapeFacets(&chuck->jaw, 0, kWrkFacetsRevolved);
        if (result < 0 || !chuck->jaw.rvlFacets) {
            report(kMsgRevolvedFacets, result, 14, chuck->name);
            chuck->jaw.rvlFacets = slDestroyFacets(chuck->jaw.rvlFacets);
        } else {
            slCombineFacets(&body.rvlFacets, chuck->jaw.rvlFacets);
        }
    }
    const long tree = slBuildAABBTreeModelFacets(body.rvlFacets);
    if (tree != 0) {
        const std::wstring text = TxFormatString(L"%ls ,%ld", chuck->name, tree);
        report(kMsgCollisionTree, 0, 15, text.c_str());
    }
    const long box = slSetMinMaxFacets(body.rvlFacets);
    if (box < 0) {
        report(kMsgRevolvedFacets, box, 16, chuck->name);
        body.rvlFacets = slDestroyFacets(body.rvlFacets);
        return box;
    }
    return 0;
}

void growBox(txpos* min, txpos* max, const txpos& lo, const txpos& hi, bool* first)
{
    if (*first) {
        *min = lo;
        *max = hi;
        *first = false;
        return;
    }
    *min = {std::min(min->x, lo.x), std::min(min->y, lo.y), std::min(min->z, lo.z)};
    *max = {std::max(max->x, hi.x), std::max(max->y, hi.y), std::max(max->z, hi.z)};
}

// The box of a facet set turned by an optional placement matrix and moved by an offset.
bool facetBox(const tagfacets* facets, const tagSLm4x4s* matrix, const txpos& offset, txpos* min, txpos* max)
{
    if (!facets || slGetMinMaxFacets(min, max, facets) < 0)
        return false;
    if (matrix) {
        bool first = true;
        txpos lo{}, hi{};
        for (int corner = 0; corner < 8; ++corner) {
            const txpos p{corner & 1 ? max->x : min->x, corner & 2 ? max->y : min->y, corner & 4 ? max->z : min->z};
            const txpos q = slMultiM4x4(p, matrix);
            growBox(&lo, &hi, q, q, &first);
        }
        *min = lo;
        *max = hi;
    }
    *min = {min->x + offset.x, min->y + offset.y, min->z + offset.z};
    *max = {max->x + offset.x, max->y + offset.y, max->z + offset.z};
    return true;
}

// A copy of the solid the chuck grips with (its jaws', or its body's without jaws) in the
// work's frame; null when the chuck has no revolved form.
tagRvls* grippingSolid(WorkItem* chuck, const WorkItem* work)
{
    WorkShapeDef* source = &chuck->shape;
    if (chuck->jaw.code != kShapeNone) {
        source = &chuck->jaw;
        if (!source->rvl)
            setJawClamp(chuck);
    }
    if (wrkBuildShapeRvl(source) != 0 || !source->rvl)
        return nullptr;
    tagRvls* copy = slCreateRvl();
    if (!copy)
        return nullptr;
    if (slCopyRvl(copy, source->rvl) != 0)
        return slDestroyRvl(copy);
    txpos chuckAt = chuck->pos, workAt = work->pos;
    wrkToMachinePos(&chuckAt);
    wrkToMachinePos(&workAt);
    slTransRvl(copy, txpos{chuckAt.x - workAt.x, chuckAt.y - workAt.y, chuckAt.z - workAt.z});
    return copy;
}

} // namespace

void wrkSetDefaultShape(WorkShapeDef* shape)
{
    std::memset(shape->dims, 0, sizeof(shape->dims));
    if (latheMode() || (engState().ncEngineModeFlags & kModeTurning)) {
        shape->code = kShapeCylinder;
        shape->dims[1] = 100;
        shape->dims[5] = 100;
    } else {
        shape->code = kShapeBox;
        shape->dims[0] = 100;
        shape->dims[1] = 100;
        shape->dims[4] = 100;
    }
}

void wrkRemoveStdStockFiles()
{
    stdStockFiles().RemoveAll();
}

void wrkStdStockPath(int32_t id, wchar_t* out)
{
    const std::wstring folder = platFolderOf(engState().workDirectory);
    const std::wstring path = folder + kWrkStdStockName +
                              TxFormatString(L"%ld%ld", static_cast<long>(engState().runNo), static_cast<long>(id));
    std::wcsncpy(out, path.c_str(), kWrkPathChars - 1);
    out[kWrkPathChars - 1] = 0;
}

long wrkBuildWork(int32_t unit, WorkItem* work, int16_t fallback)
{
    if (!work)
        return kEngFailed;
    if (latheMode()) {
        if (work->shape.code == kShapeCylinderX || work->shape.code == kShapeCylinderY)
            work->shape.code = kShapeCylinder;
        work->rot = {0, 0, 0};
    }
    wchar_t path[kWrkPathChars];
    wrkGetWorkFilePath(work->id, path);
    bool builtAsSaved = false;
    if (path[0] == 0) {
        const long result = buildUnfiledWork(work, fallback);
        if (result == kNothingToBuild) {
            wrkDestroyWorkSolid(work->id);
            return 0;
        }
        if (result < 0)
            return result;
        builtAsSaved = result == kBuiltAsSaved;
    }
    if (work->state & kWrkStateModified) {
        if (const StockLoadSlot load = stkSlots().load) {
            const long result = loadOrPlaceWork(load, work, builtAsSaved);
            if (result != 0)
                return result;
            reportGridConversion(work);
        }
        wrkPlaceAndAttachWork(unit, work);
        if (wrkKeepsDisplaySolids())
            wrkBuildWorkSolid(work->matrix, work->pos, work->id, &work->shape);
    }
    work->state = 0;
    return 0;
}

long wrkBuildWorks(int32_t id, int16_t fallback)
{
    long last = 0;
    if (id == -1) {
        wrkForEachItem(kWrkKindWork, [&](int32_t unit, WorkItem* work) {
            if (const long r = wrkBuildWork(unit, work, fallback))
                last = r;
        });
    } else {
        int32_t unit = -1;
        WorkItem* work = wrkFindWork(id, &unit);
        last = work ? wrkBuildWork(unit, work, fallback) : kEngFailed;
    }
    RunOptions& options = runOptions();
    if (options.simSwitches & kSimStockResolution) {
        options.simDoubles[2] = std::max(options.simDoubles[2], kMinStockResolution);
        for (int32_t w = 0; w < kRevolvedWorks; ++w)
            wrkRvlStockAngle(w, options.simDoubles[2]);
    }
    return last;
}

long wrkBuildJigChuck(int32_t unit, int32_t kind, WorkItem* item)
{
    if (!item || item->shape.code == kShapeNone)
        return 0;
    long last = 0;
    const bool modified = (item->state & kWrkStateModified) != 0;
    if (modified) {
        // the solids a chuck grips with follow its shape and clamp state
        item->shape.rvl = slDestroyRvl(item->shape.rvl);
        item->jaw.rvl = slDestroyRvl(item->jaw.rvl);
        const long result = wrkBuildShapeFacets(&item->shape, 0, kWrkFacetsMain);
        if (result < 0) {
            report(kMsgItemFacets, result, 12, item->name);
            item->shape.facets = slDestroyFacets(item->shape.facets);
            item->state = 0;
            return result;
        }
        if (kind == kWrkKindChuck && item->jaw.code != kShapeNone)
            addJaws(item);
        last = finishItemFacets(item);
        if (kind == kWrkKindChuck && ncLatheMachine() && item->shape.facets)
            if (const long revolved = buildRevolvedChuck(item))
                last = revolved;
    }
    if (modified && kind == kWrkKindChuck && latheMode())
        wrkApplyUnitChucks(unit, nullptr);
    if (const long attached = wrkAttachJigChuck(unit, kind, item))
        last = attached;
    item->state = 0;
    return last;
}

long wrkRebuildAll()
{
    long last = wrkBuildWorks(-1, 1);
    wrkSetWorkShowShapes(); // the attach gave each work its standing shape
    long jigs = 0, chucks = 0;
    wrkForEachItem(kWrkKindJig, [&](int32_t unit, WorkItem* jig) {
        if (const long r = wrkBuildJigChuck(unit, kWrkKindJig, jig))
            jigs = r;
    });
    wrkForEachItem(kWrkKindChuck, [&](int32_t unit, WorkItem* chuck) {
        chuck->currentClamp = chuck->clamp;
        if (const long r = wrkBuildJigChuck(unit, kWrkKindChuck, chuck))
            chucks = r;
    });
    if (jigs)
        last = jigs;
    if (chucks)
        last = chucks;
    return last;
}

long wrkSetUnitChuckClamp(int32_t unitNo, int16_t clampState)
{
    WorkUnit* unit = wrkGetUnit(unitNo);
    if (!unit)
        return kEngFailed;
    long last = 0;
    for (WorkItem* chuck = unit->chucks; chuck; chuck = chuck->next) {
        chuck->currentClamp = clampState;
        wrkMarkModified(chuck);
        if (const long r = wrkBuildJigChuck(unitNo, kWrkKindChuck, chuck))
            last = r;
        wrkMarkModified(chuck);
    }
    return last;
}

long wrkPlaceAndAttachWork(int32_t unit, WorkItem* work)
{
    if (!work)
        return kEngFailed;
    txpos machine = work->pos;
    wrkToUnframedMachinePos(&machine); // as a run sees it, whatever frame the last program left
    wrkSetStockPosition(work->id, machine);
    updatePlacementMatrix(work);
    // the machine model must hold the stock just built, not the one this build replaced
    const long attached = wrkAttachItem(unit, kWrkKindWork, work);
    if (attached != 0)
        report(kMsgAttachFailed, attached, 13, work->name);
    if (latheMode())
        if (const WorkUnit* u = wrkGetUnit(unit))
            wrkApplyChucksToWork(work, u->chucks);
    return attached;
}

long wrkApplyChucksToWork(WorkItem* work, WorkItem* chucks)
{
    const StockEngineSlots& slots = stkSlots();
    if (!work || !slots.revolvedStock || !slots.gripStock)
        return 0;
    tagRvls* stock = slots.revolvedStock(work->id);
    for (WorkItem* chuck = chucks; chuck; chuck = chuck->next) {
        if (std::fabs(chuck->pos.x - work->pos.x) > kSameAxis || std::fabs(chuck->pos.y - work->pos.y) > kSameAxis)
            continue; // not on the work's spindle axis
        tagRvls* solid = grippingSolid(chuck, work);
        if (!solid)
            continue;
        const long gripped = slots.gripStock(solid, stock, work->chuckType);
        slDestroyRvl(solid);
        if (gripped == 1)
            return gripped;
    }
    return slots.gripStock(nullptr, stock, work->chuckType);
}

long wrkApplyUnitChucks(int32_t unitNo, WorkItem* work)
{
    WorkUnit* unit = wrkGetUnit(unitNo);
    if (!unit)
        return kEngFailed;
    if (work)
        return wrkApplyChucksToWork(work, unit->chucks);
    long last = 0;
    for (WorkItem* w = unit->works; w; w = w->next)
        last = wrkApplyChucksToWork(w, unit->chucks);
    return last;
}

long wrkApplyChucksToWorkZero()
{
    int32_t unit = -1;
    if (WorkItem* work = wrkFindWork(0, &unit))
        wrkApplyUnitChucks(unit, work);
    return 0;
}

long wrkUpdateSpindleState(int32_t unitNo)
{
    WorkUnit* unit = wrkGetUnit(unitNo);
    if (!unit)
        return 0;
    const bool turning = unit->rotating != 0;
    const auto applyCut = stkSlots().applyRevolvedCut;
    for (WorkItem* work = unit->works; work; work = work->next) {
        if (turning && applyCut)
            applyCut(work->id);
        wrkSetWorkShowShape(work, turning);
    }
    // a turning chuck hangs on the machine as the solid it sweeps
    for (WorkItem* chuck = unit->chucks; chuck; chuck = chuck->next)
        if (const long r = wrkAttachItem(unitNo, kWrkKindChuck, chuck))
            return r;
    return 0;
}

long wrkLoadWorkFile(int32_t id, const wchar_t* path)
{
    if (!wrkStockEntry(id) || !path)
        return kEngFailed;
    tagWrkJigInterface record{};
    record.id = id;
    if (wrkGetWorkParam(&record) < 0)
        wrkDefaultWorkParam(&record);
    std::wcsncpy(record.wrkfile, path, kWrkPathChars - 1);
    record.has_wrkfile = 1;
    const int32_t unit = record.unit >= 0 ? record.unit : 0;
    if (const long result = wrkSetWorkParam(wrkGetUnit(unit) ? unit : 0, &record))
        return result;
    return wrkBuildWorks(id, 1);
}

long wrkGetWorkMinMax(txpos* max, double x, double y, double z, int32_t id, txpos* min)
{
    *min = *max = {0, 0, 0};
    WorkItem* work = wrkFindWork(id);
    if (!work)
        return 0;
    if (stkSlots().build) {
        wrkStockBoxAt(id, txpos{x, y, z}, min, max);
        return 0;
    }
    if (!facetBox(work->shape.facets, work->matrix, txpos{x, y, z}, min, max))
        *min = *max = {0, 0, 0};
    return 0;
}

long wrkGetItemMinMax(int32_t unit, const WorkItem* item, txpos* min, txpos* max)
{
    if (!wrkGetUnit(unit) || !item)
        return kEngFailed;
    txpos machine = item->pos;
    wrkToMachinePos(&machine);
    return facetBox(item->shape.facets, item->matrix, machine, min, max) ? 0 : kEngFailed;
}

long wrkComputeUnitBounds(int32_t unitNo, txpos* min, txpos* max)
{
    WorkUnit* unit = wrkGetUnit(unitNo);
    if (!unit)
        return kEngFailed;
    bool first = true;
    for (WorkItem* work = unit->works; work; work = work->next) {
        txpos machine = work->pos, lo{}, hi{};
        wrkToMachinePos(&machine);
        wrkGetWorkMinMax(&hi, machine.x, machine.y, machine.z, work->id, &lo);
        growBox(min, max, lo, hi, &first);
    }
    for (WorkItem* list : {unit->jigs, unit->chucks})
        for (WorkItem* item = list; item; item = item->next) {
            txpos lo{}, hi{};
            if (wrkGetItemMinMax(unitNo, item, &lo, &hi) == 0)
                growBox(min, max, lo, hi, &first);
        }
    return 0;
}
