// The batch runner's set-up calls: works and jigs from sizes or shape files, the from and
// return points, the rotary centres, the works' resolution and the tool a batch colours.
// Each is a short sequence over the work model and the process settings.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "core/axis_table.h"
#include "core/cut_colors.h"
#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "gui_batch.h"
#include "gui_engine.h"
#include "gui_files.h"
#include "handlers/axis_paths.h"
#include "mchdef/mch_definition.h"
#include "sl_bass.h"
#include "stockengine/stock_engine.h"
#include "work/work_build.h"
#include "work/work_cut.h"
#include "work/work_units.h"
#include "core/engine_status.h"

namespace {

constexpr long kBatchApiFunction = 108;
constexpr int kShapeFileSite = 2;
constexpr int kPrecisionSite = 3;
constexpr long kMsgPrecisionFromNextLoad = -3998;

constexpr long kAxisCodeA = 33;
constexpr long kAxisCodeB = 34;
constexpr long kAxisCodeC = 35;
constexpr int kFromPointAction = 202;
constexpr int kFirstReturnPointAction = 203;

// Tile-stock fineness steps the stock library knows.
constexpr int kBassItemFirstStep = 3;
constexpr int kBassItemLastStep = 4;
constexpr int kBassItemDefaultStep = 5;

constexpr double kNoWorkPrecision = 0.2;

// Indices of the size fields of a box and a bar record.
constexpr int kDimBoxX = 0, kDimBoxY = 1, kDimBoxZ = 4;
constexpr int kDimBarDiameter = 1, kDimBarLength = 5;

struct BatchToolState {
    double holderSize[2] = {0.0, 0.0};
};

BatchToolState& batchTool()
{
    static BatchToolState state;
    return state;
}

// Where a batch puts an item, and how it turns it.
struct Placement {
    int16_t positionGiven;
    txpos position;
    int16_t rotationGiven;
    txpos rotation;
};

// The precision the batch asked for last, or below 0 when it asked none. A work the batch
// creates takes it; the works that exist took it into their records when it was asked.
double& batchPrecision()
{
    static double value = -1.0;
    return value;
}

// The works whose stock is the shape a batch load built, not cut since. The list holds while
// the works' change count is the one noted: any other change (a cut above all) may have
// touched any of them, and then none counts as uncut.
struct UncutStocks {
    std::vector<int32_t> works;
    uint64_t changeCount = 0;
};

UncutStocks& uncutStocks()
{
    static UncutStocks stocks;
    return stocks;
}

void forgetStocksChangedElsewhere()
{
    UncutStocks& stocks = uncutStocks();
    if (stocks.changeCount != wrkChangeCount())
        stocks.works.clear();
}

// After a change of this file's own: the work's stock is uncut (or no longer), and the
// change count from here on is the one the list holds for.
void noteStock(int32_t id, bool uncut)
{
    std::vector<int32_t>& works = uncutStocks().works;
    works.erase(std::remove(works.begin(), works.end(), id), works.end());
    if (uncut)
        works.push_back(id);
    uncutStocks().changeCount = wrkChangeCount();
}

// Runs a change that leaves the works' stocks as they were (a jig, the machine-model shape).
template <class F>
auto keepingUncutStocks(F change)
{
    forgetStocksChangedElsewhere();
    auto result = change();
    uncutStocks().changeCount = wrkChangeCount();
    return result;
}

// Runs a load that gives the work a stock no precision rebuilds (a work file, an IGES model).
template <class F>
long replacingStock(int32_t id, F load)
{
    forgetStocksChangedElsewhere();
    const long result = load();
    noteStock(id, false);
    return result;
}

// A cut stock, or one read from a file, is not built again: the cuts would be lost.
void reportStockKeepsPrecision(int32_t id)
{
    const std::wstring work = std::to_wstring(id + 1);
    msgReport(kMsgPrecisionFromNextLoad, 0, msgLocation(kBatchApiFunction, kPrecisionSite), kMsgNoBlockPosition,
              work.c_str());
}

// The stored record of the item, or a reset record in unit 0 when it does not exist.
tagWrkJigInterface itemRecord(int32_t kind, long id, int32_t* unit)
{
    tagWrkJigInterface record{};
    record.id = static_cast<int32_t>(id);
    const long found = kind == kWrkKindWork ? wrkGetWorkParam(&record) : wrkGetJigParam(&record);
    if (found == 0 && record.id == id) {
        *unit = record.unit;
        return record;
    }
    record = tagWrkJigInterface{};
    record.id = static_cast<int32_t>(id);
    if (kind == kWrkKindWork) {
        wrkDefaultWorkParam(&record);
        if (batchPrecision() > 0)
            record.prec = batchPrecision();
    } else {
        wrkDefaultJigParam(&record);
    }
    *unit = 0;
    return record;
}

// The record takes the shape (its sizes or its file) and the placement, and no work file.
void applyShape(tagWrkJigInterface* record, int32_t code, const double* dims, const wchar_t* path, const Placement& at)
{
    record->shape = code;
    std::fill(std::begin(record->dims), std::end(record->dims), 0.0);
    for (int i = 0; i < kWrkShapeDims; ++i)
        record->dims[i] = dims[i];
    record->path[0] = L'\0';
    if (path)
        std::wcsncpy(record->path, path, kWrkPathChars - 1);
    record->wrkfile[0] = L'\0';
    record->has_wrkfile = 0;
    record->pos = at.positionGiven ? at.position : txpos{};
    record->rot = at.rotationGiven ? at.rotation : txpos{};
}

long reportShapeFile(const wchar_t* path, long cause)
{
    ncSetErrorText(path);
    if (path && *path)
        msgReport(kMsgOpenWorkFailed, cause, msgLocation(kBatchApiFunction, kShapeFileSite), kMsgNoBlockPosition, path);
    else
        msgReport(kMsgOpenWorkFailed, cause, msgLocation(kBatchApiFunction, kShapeFileSite), kMsgNoBlockPosition);
    return cause;
}

// Whether the stock engine holds a stock for the work; one that cannot say is taken to hold it.
bool holdsStock(int32_t id)
{
    const auto box = stkSlots().stockBox;
    txpos min{}, max{};
    return !box || box(id, &min, &max);
}

// After a shape that could not be built: the work goes back to its earlier record, or is gone
// when it had none or that record cannot be built again: a record left without its stock
// fails the next cut with no word of why, and a default stock in its place would be
// measured and cut as if the user had loaded it.
void undoFailedShape(int32_t id, bool existed, int32_t unit, tagWrkJigInterface before)
{
    if (existed && wrkSetWorkParam(unit, &before) == 0) {
        wrkBuildWorks(id, 1);
        if (holdsStock(id))
            return;
    }
    wrkDeleteWork(id);
}

// Stores the work with its new shape and rebuilds it; a shape that cannot be built leaves
// the work as it was before, a file shape's failure reported with its file.
long loadWorkShape(long work, int32_t code, const double* dims, const wchar_t* path, const Placement& at)
{
    CEngineLockGuard lock;
    forgetStocksChangedElsewhere();
    const bool existed = wrkFindWork(static_cast<int32_t>(work)) != nullptr;
    int32_t unit = 0;
    tagWrkJigInterface record = itemRecord(kWrkKindWork, work, &unit);
    const tagWrkJigInterface before = record;
    applyShape(&record, code, dims, path, at);
    const int32_t id = static_cast<int32_t>(work);
    if (const long rc = wrkSetWorkParam(unit, &record); rc != 0) {
        noteStock(id, false);
        return rc;
    }
    const long built = wrkBuildWorks(id, 0);
    // a failed file is never the stock; a failure on sizes may still have built one (a box
    // on a lathe builds its stock but not the turned profile), which stays
    if (built != 0 && (path || !holdsStock(id)))
        undoFailedShape(id, existed, unit, before);
    noteStock(id, built == 0);
    return built != 0 && path ? reportShapeFile(path, built) : built;
}

long loadJigShape(long jig, int32_t code, const double* dims, const wchar_t* path, const Placement& at)
{
    CEngineLockGuard lock;
    return keepingUncutStocks([&]() -> long {
        int32_t unit = 0;
        tagWrkJigInterface record = itemRecord(kWrkKindJig, jig, &unit);
        applyShape(&record, code, dims, path, at);
        if (const long rc = wrkSetJigParam(unit, &record); rc != 0)
            return rc;
        WorkItem* item = wrkFindItem(kWrkKindJig, static_cast<int32_t>(jig), &unit);
        const long built = item ? wrkBuildJigChuck(unit, kWrkKindJig, item) : 0;
        return built != 0 && path ? reportShapeFile(path, built) : built;
    });
}

void barDims(double diameter, double length, double* dims)
{
    dims[kDimBarDiameter] = diameter;
    dims[kDimBarLength] = length;
}

void boxDims(double x, double y, double z, double* dims)
{
    dims[kDimBoxX] = x;
    dims[kDimBoxY] = y;
    dims[kDimBoxZ] = z;
}

// Changes one field of every work's record and stores it.
template <class F>
void forEveryWorkRecord(F change)
{
    std::vector<std::pair<int32_t, int32_t>> works;
    wrkForEachItem(kWrkKindWork, [&](int32_t unit, WorkItem* item) { works.emplace_back(unit, item->id); });
    for (const auto& [unit, id] : works) {
        tagWrkJigInterface record{};
        record.id = id;
        if (wrkGetWorkParam(&record) != 0)
            continue;
        change(record);
        wrkSetWorkParam(unit, &record);
    }
}

int bassStep(int which)
{
    double value = 0.0;
    slGetBassItems(nullptr, which, &value);
    return static_cast<int>(value);
}

} // namespace

int32_t guiBatchGetModeFlags() { return engState().ncEngineModeFlags; }

double guiBatchGetEnthick()
{
    const auto cellSize = stkSlots().cellSize;
    return cellSize ? cellSize() : 0.0;
}

void guiBatchPrompt(int32_t on) { msgSwitches().batchPrompting = on != 0; }

long guiBatchSetLoadBoxMaterial(long work, double sizeX, double sizeY, double sizeZ, int16_t positionGiven,
                                txpos position, int16_t rotationGiven, txpos rotation)
{
    double dims[kWrkShapeDims] = {};
    boxDims(sizeX, sizeY, sizeZ, dims);
    return loadWorkShape(work, kShapeBox, dims, nullptr, {positionGiven, position, rotationGiven, rotation});
}

long guiBatchSetLoadBarMaterial(long work, double diameter, double length, int16_t positionGiven, txpos position,
                                int16_t rotationGiven, txpos rotation)
{
    double dims[kWrkShapeDims] = {};
    barDims(diameter, length, dims);
    return loadWorkShape(work, kShapeCylinder, dims, nullptr, {positionGiven, position, rotationGiven, rotation});
}

long guiBatchSetLoadWorkEx(long work, long shapeKind, const wchar_t* path, int16_t positionGiven, txpos position,
                           int16_t rotationGiven, txpos rotation)
{
    if (!path || !*path)
        return kEngFailed;
    const double dims[kWrkShapeDims] = {};
    return loadWorkShape(work, static_cast<int32_t>(shapeKind), dims, path,
                         {positionGiven, position, rotationGiven, rotation});
}

long guiBatchSetLoadWork(long work, const wchar_t* path, int16_t positionGiven, txpos position, int16_t rotationGiven,
                         txpos rotation)
{
    if (!path || !*path)
        return kEngFailed;
    CEngineLockGuard lock;
    const int32_t id = static_cast<int32_t>(work);
    return replacingStock(id, [&]() -> long {
        // the grid edition keeps the stock it holds when the file is not one it can read
        if (const auto check = stkSlots().checkWorkFile)
            if (const long refused = check(path); refused != 0)
                return reportShapeFile(path, refused);
        int32_t unit = 0;
        tagWrkJigInterface record = itemRecord(kWrkKindWork, work, &unit);
        record.pos = positionGiven ? position : txpos{};
        record.rot = rotationGiven ? rotation : txpos{};
        if (const long rc = wrkSetWorkParam(unit, &record); rc != 0)
            return rc;
        const long loaded = wrkLoadWorkFile(id, path);
        wchar_t registered[kWrkPathChars];
        wrkGetWorkFilePath(id, registered);
        // a file the stock engine could not read leaves the work on its shape
        if (loaded != 0 || std::wcscmp(registered, path) != 0)
            return reportShapeFile(path, loaded != 0 ? loaded : kEngErrRead);
        return 0;
    });
}

long guiBatchSetLoadFileJig(long jig, long shapeKind, const wchar_t* path, int16_t positionGiven, txpos position,
                            int16_t rotationGiven, txpos rotation)
{
    if (!path || !*path)
        return kEngFailed;
    const double dims[kWrkShapeDims] = {};
    return loadJigShape(jig, static_cast<int32_t>(shapeKind), dims, path,
                        {positionGiven, position, rotationGiven, rotation});
}

long guiBatchSetLoadBarJig(long jig, double diameter, double length, int16_t positionGiven, txpos position,
                           int16_t rotationGiven, txpos rotation)
{
    double dims[kWrkShapeDims] = {};
    barDims(diameter, length, dims);
    return loadJigShape(jig, kShapeCylinder, dims, nullptr, {positionGiven, position, rotationGiven, rotation});
}

long guiBatchSetLoadBoxJig(long jig, double sizeX, double sizeY, double sizeZ, int16_t positionGiven, txpos position,
                           int16_t rotationGiven, txpos rotation)
{
    double dims[kWrkShapeDims] = {};
    boxDims(sizeX, sizeY, sizeZ, dims);
    return loadJigShape(jig, kShapeBox, dims, nullptr, {positionGiven, position, rotationGiven, rotation});
}

long guiBatchSetLoadIges(const wchar_t* path, int16_t positionGiven, txpos position)
{
    CEngineLockGuard lock;
    return replacingStock(0, [&]() -> long {
        int32_t unit = 0;
        tagWrkJigInterface record = itemRecord(kWrkKindWork, 0, &unit);
        record.pos = positionGiven ? position : txpos{0, 0, 0};
        if (wrkSetWorkParam(unit, &record) != 0)
            return kEngFailed;
        return guiFileOpenIgs(path);
    });
}

void guiBatchUnLoadWrkJigAll(long unit)
{
    if (unit >= kWrkUnitCount)
        return;
    CEngineLockGuard lock;
    wrkDeleteUnit(unit < 0 ? -1 : static_cast<int32_t>(unit));
    wrkSetupChanged() = 1;
}

void guiBatchSetWorkVM(int16_t on, const wchar_t* path)
{
    CEngineLockGuard lock;
    keepingUncutStocks([&] {
        int32_t unit = 0;
        tagWrkJigInterface record = itemRecord(kWrkKindWork, 0, &unit);
        record.vmstl = on ? 1 : 0;
        if (on && path)
            std::wcsncpy(record.vmstlpath, path, kWrkPathChars - 1);
        return wrkSetWorkParam(unit, &record) == 0 ? wrkBuildWorks(0, 0) : 0L;
    });
}

void guiBatchSetFromPoint(txpos from, txpos second)
{
    ProcessSettings& settings = ncProcessSettings();
    const int32_t path = ncCurrentPath();
    const size_t channel = path >= 0 && path < kMaxChannels ? static_cast<size_t>(path) : 0;
    settings.pathStartXYZ[channel] = from;
    settings.pathStartUVW[channel] = second;
    ncSetAxisReferenceValues(path, settings, kFromPointAction);
}

void guiBatchSetReturnPoint(txpos point, long number)
{
    if (number < 1 || number > kReferencePoints)
        return;
    ProcessSettings& settings = ncProcessSettings();
    settings.referencePointXYZ[static_cast<size_t>(number - 1)] = point;
    ncSetAxisReferenceValues(ncCurrentPath(), settings, kFirstReturnPointAction + static_cast<int>(number) - 1);
}

long guiBatchAxisCenter(long code, txpos centre)
{
    std::array<txpos, 3>& centres = mchDef().axes.tableCentres;
    switch (code) {
    case kAxisCodeA:
        centres[0].y = centre.y;
        centres[0].z = centre.z;
        break;
    case kAxisCodeB:
        centres[1].x = centre.x;
        centres[1].z = centre.z;
        break;
    case kAxisCodeC:
        centres[2].x = centre.x;
        centres[2].y = centre.y;
        break;
    default: break;
    }
    return code;
}

void guiBatchSetPrecision(double value)
{
    CEngineLockGuard lock;
    batchPrecision() = value;
    forgetStocksChangedElsewhere();
    const std::vector<int32_t> uncut = uncutStocks().works;
    forEveryWorkRecord([value](tagWrkJigInterface& record) { record.prec = value; });
    // an uncut stock is built again at the new precision; a cut one keeps its cuts
    std::vector<int32_t> works;
    wrkForEachItem(kWrkKindWork, [&](int32_t, WorkItem* item) { works.push_back(item->id); });
    for (const int32_t id : works) {
        if (std::find(uncut.begin(), uncut.end(), id) == uncut.end()) {
            noteStock(id, false);
            reportStockKeepsPrecision(id);
        } else {
            noteStock(id, wrkBuildWorks(id, 0) == 0); // a failed build reports itself
        }
    }
}

double guiBatchGetPrecision()
{
    CEngineLockGuard lock;
    bool anyWork = false;
    wrkForEachItem(kWrkKindWork, [&anyWork](int32_t, WorkItem*) { anyWork = true; });
    if (!anyWork && batchPrecision() > 0)
        return batchPrecision(); // what the next load takes
    const double finest = wrkGetMinTolerance();
    return finest < 0 ? kNoWorkPrecision : finest;
}

int32_t guiBatchGetFinenessSlider(long offset)
{
    CEngineLockGuard lock;
    tagWrkJigInterface record{};
    record.id = 0;
    const int current = wrkGetWorkParam(&record) == 0 && record.fineness > 0 ? record.fineness
                                                                              : bassStep(kBassItemDefaultStep);
    const int first = bassStep(kBassItemFirstStep), last = bassStep(kBassItemLastStep);
    return static_cast<int32_t>(
        std::clamp<long>(current + offset, std::min(first, last), std::max(first, last)));
}

void guiBatchSetFinenessSlider(long value)
{
    CEngineLockGuard lock;
    forEveryWorkRecord([value](tagWrkJigInterface& record) { record.fineness = static_cast<int32_t>(value); });
    wrkBuildWorks(-1, 0);
}

void guiBatchSetHolderSize(double first, double second)
{
    batchTool().holderSize[0] = first;
    batchTool().holderSize[1] = second;
}

void guiBatchGetHolderSize(double* first, double* second)
{
    if (first)
        *first = batchTool().holderSize[0];
    if (second)
        *second = batchTool().holderSize[1];
}

void guiBatchSetToolColor(int16_t on, long colour)
{
    BatchToolColour& b = batchToolColour();
    b.colour = on ? colour : -1;
    b.tool = 0; // the next mount names the tool
}

long guiBatchGetToolColor() { return batchToolColour().colour; }

void guiBatchSetTool(int16_t on) { batchToolColour().mounting = on; }

int16_t guiBatchGetTool() { return batchToolColour().mounting; }

void guiSetCutterCheck(int16_t on)
{
    tagGUIPackParams params{};
    params.ints[0] = on ? kSimCutterCheck : 0;
    params.ints[1] = kSimCutterCheck;
    guiSetSimSetting(1, &params, false);
}

int16_t guiGetCutterCheck() { return (runOptions().simSwitches & kSimCutterCheck) ? 1 : 0; }
