// The GUI's calls on the work model: work units with their standard positions, the records
// of works, jigs and chucks in and out, item defaults and shape-value conversion. Thin
// sequences over the work model; the callers run them between runs.
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <memory>

#include "core/engine_lock.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/path_registry.h"
#include "gui_work.h"
#include "handlers/axis_paths.h"
#include "txl_cwj.h"
#include "mchdef/mch_definition.h"
#include "motion/vm_link.h"
#include "vml_machine.h"
#include "work/work_attach.h"
#include "work/work_build.h"
#include "work/work_gui.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "gridstock/z_match.h"
#include "core/run_report.h"
#include "core/engine_status.h"

namespace {

constexpr long kTextChuckName = 507;
constexpr int32_t kFnZMatch = 308;
constexpr uint32_t kDefaultChuckColour = 0x8000;
// Layout marks of a unit's parameter block.
constexpr int32_t kUnitBlockInts = 4;
constexpr int32_t kUnitBlockPoints = 1;
// In a unit's parameter block trailDbls 0 to 2 hold the base point written by baseComponent, and 3
// to 5 the standard position.
constexpr int kStdPosTail = 3;
constexpr int kSpreadOffsetColumns = 201; // the reference-value code that spreads the offset columns
constexpr int kFirstChannel = 0;

// The items are a linked list without a stored length, so the count walks it to the end; a null
// first item gives 0.
int32_t itemCount(const WorkItem* first)
{
    int32_t count = 0;
    for (const WorkItem* item = first; item; item = item->next)
        ++count;
    return count;
}

// The range is tested on the long before it is narrowed to 32 bits. Null stands both for a number
// out of range and for a unit that does not exist, and callers treat the two alike.
WorkUnit* unitOf(long unit)
{
    return unit >= 0 && unit < kWrkUnitCount ? wrkGetUnit(static_cast<int32_t>(unit)) : nullptr;
}

long listItems(int32_t kind, long unit, long capacity, tagWrkJigInterface* records)
{
    // The work model takes a 32-bit capacity, so a negative or larger one is refused here before
    // the cast could change its value.
    if (capacity < 0 || capacity > INT32_MAX)
        return kEngFailed;
    return wrkGetItemParamList(kind, static_cast<int32_t>(unit), static_cast<int32_t>(capacity), records);
}

// The caller must have set the record's id, since the name is built from it: id 0 gives the chuck
// text followed by 1. Only name, colour and unit are written; the other fields stay as they came
// in.
void defaultChuck(tagWrkJigInterface* record)
{
    const wchar_t* text = langGetGuiText(kTextChuckName);
    std::swprintf(record->name, kWrkNameChars, L"%ls%ld", text ? text : L"", static_cast<long>(record->id) + 1);
    record->col = kDefaultChuckColour;
    record->unit = 0;
}

// The line travels through the shared pending message text, so whatever stood there is
// overwritten. guiZfmatchingGo passes this function on as a callback.
long runlogLine(const std::wstring& line)
{
    ncPendingMessageText() = line;
    return runlogWriteLine();
}

// The run log sits beside the open project: without one there is no file to write.
std::wstring runlogName()
{
    const std::wstring path = runlogReportPath();
    // Without a log path this gives a phrase that reads well inside a message, so the result is
    // text to show and must not be opened as a file.
    return path.empty() ? std::wstring(L"the run log, which has no file until a project is opened or saved") : path;
}

} // namespace

long guiGetWUDCnt()
{
    long count = 0;
    for (int32_t u = 0; u < kWrkUnitCount; ++u)
        if (wrkGetUnit(u))
            ++count;
    return count;
}

long guiCreateWUD(long unit)
{
    return unit >= 0 && unit < kWrkUnitCount ? wrkCreateUnit(static_cast<int32_t>(unit)) : kEngFailed;
}

namespace {

// The unit's base component on the machine model: its name, and where its work set point
// stands (x as a diameter on a lathe). The name's result.
long baseComponent(long unit, tagGUIPackParams* params)
{
    const long model = vmModelNumber();
    txpos at{0, 0, 0};
    wrkUnitBasePoint(static_cast<int32_t>(unit), &at);
    // The base point's x is doubled on a lathe: 25 from the work model is handed out as 50.
    if (ncLatheMachine())
        at.x *= 2;
    params->trailDbls[0] = at.x;
    params->trailDbls[1] = at.y;
    params->trailDbls[2] = at.z;
    // Set only here, so it tells the caller that the base point was filled in. The point is
    // written before the name is looked up and stands even when that lookup fails.
    params->leadInts[3] = 1;
    return vmlGetCompName(model, vmlGetVmSetSpecCompID(model, kVmTypeWork, unit), params->texts[0]);
}

} // namespace

long guiGetWUDParamsWJ(long unit, tagGUIPackParams* params)
{
    if (unit < 0 || !params)
        return kEngFailed;
    // The layout marks are written before the unit is looked up, so they are there even when the
    // call fails.
    params->leadInts[0] = kUnitBlockInts;
    params->leadInts[6] = kUnitBlockPoints;
    const WorkUnit* found = unitOf(unit);
    if (!found) {
        // A missing unit gives three zero counts along with the failure; the standard position
        // fields are left as the caller had them.
        params->ints[0] = params->ints[1] = params->ints[2] = 0;
        return kEngFailed;
    }
    params->ints[0] = itemCount(found->works);
    params->ints[1] = itemCount(found->jigs);
    params->ints[2] = itemCount(found->chucks);
    params->ints[3] = found->stdpostype;
    params->trailDbls[kStdPosTail] = found->stdpos.x;
    params->trailDbls[kStdPosTail + 1] = found->stdpos.y;
    params->trailDbls[kStdPosTail + 2] = found->stdpos.z;
    // Without a machine model the counts and the standard position are enough for success; with
    // one, the result is that of the component name lookup.
    return vmModelNumber() >= 0 ? baseComponent(unit, params) : 0;
}

long guiSetWUDParamsWJ(long unit, long stdpostype, txpos point, long clear)
{
    WorkUnit* found = unitOf(unit);
    if (!found)
        return kEngFailed;
    found->stdpostype = static_cast<int32_t>(stdpostype);
    found->stdpos = point;
    // The set-up is marked as changed whether or not the unit is then cleared. The unit's fields
    // are written before wrkDeleteUnit, and found is not used after it.
    wrkSetupChanged() = 1;
    if (clear)
        wrkDeleteUnit(static_cast<int32_t>(unit));
    return 0;
}

long guiGetAllItemCntWJ(long* works, long* jigs, long* chucks)
{
    // The totals run over the units that exist: two units with 1 and 2 works give 3. Each of the
    // three pointers may be null when the caller does not need that count.
    long counts[3] = {};
    for (int32_t u = 0; u < kWrkUnitCount; ++u) {
        if (const WorkUnit* unit = wrkGetUnit(u)) {
            counts[0] += itemCount(unit->works);
            counts[1] += itemCount(unit->jigs);
            counts[2] += itemCount(unit->chucks);
        }
    }
    if (works)
        *works = counts[0];
    if (jigs)
        *jigs = counts[1];
    if (chucks)
        *chucks = counts[2];
    return 0;
}

long guiGetEnableWorkCnt() { return wrkWorksPerUnit(); }

// The grid stock's pitch and model memory join the records with the grid stock engine.
long guiGetWorkParamsWJ(long unit, long capacity, tagWrkJigInterface* records)
{
    const long result = listItems(kWrkKindWork, unit, capacity, records);
    if (records && result >= 0)
        for (long i = 0; i < capacity; ++i)
            wrkGridRecordOut(&records[i]);
    // The fineness is looked up only in tile stock mode; otherwise the records go out as they are.
    // A null records pointer ends here with the list call's result.
    if (!records || !(engState().ncEngineModeFlags & kModeMaskTileStock))
        return result;
    for (long i = 0; i < capacity; ++i) {
        tagWrkJigInterface& record = records[i];
        TXLstock** stock = wrkStockEntry(record.id);
        // A work without a stock object keeps the fineness from its record.
        if (stock && *stock)
            record.fineness = wrkGetStockFineness(*stock, record.fineness);
    }
    return result;
}

void guiSetWorkParamsWJ(long unit, tagWrkJigInterface* record)
{
    // Only the range is tested here, while the jig and chuck setters also need the unit to exist.
    // A number out of range is ignored without a result. The grid values are taken from the record
    // before it goes to the work model.
    if (unit >= 0 && unit < kWrkUnitCount) {
        wrkGridRecordIn(record);
        wrkSetWorkParam(static_cast<int32_t>(unit), record);
    }
}

long guiGetWorkParam(tagWrkJigInterface* record) { return wrkGetWorkParam(record); }

long guiGetJigParamsWJ(long unit, long capacity, tagWrkJigInterface* records)
{
    return listItems(kWrkKindJig, unit, capacity, records);
}

long guiSetJigParamsWJ(long unit, tagWrkJigInterface* record)
{
    return unitOf(unit) ? wrkSetJigParam(static_cast<int32_t>(unit), record) : kEngFailed;
}

long guiGetChuckParamsWJ(long unit, long capacity, tagWrkJigInterface* records)
{
    return listItems(kWrkKindChuck, unit, capacity, records);
}

long guiSetChuckParamsWJ(long unit, tagWrkJigInterface* record)
{
    return unitOf(unit) ? wrkSetJigChuckParam(kWrkKindChuck, static_cast<int32_t>(unit), record) : kEngFailed;
}

long guiGetDefaultParamWJ(long kind, tagWrkJigInterface* record)
{
    if (!record)
        return kEngFailed;
    if (kind == kGuiWorkKind)
        return wrkDefaultWorkParam(record);
    if (kind == kGuiJigKind)
        return wrkDefaultJigParam(record);
    // Every kind other than work and jig ends up here and gets the chuck's defaults.
    defaultChuck(record);
    return 0;
}

long guiConvShapeParamWJ(long code, double* dims, double* params, long direction)
{
    return txlConvShapeParams(code, dims, params, direction);
}

long guiGetWorkName(tagGUIPackParams* params)
{
    if (!params)
        return 0;
    const WorkItem* work = wrkFindWork(params->ints[0]);
    if (!work)
        return 0;
    std::wcsncpy(params->texts[0], work->name, kWrkNameChars);
    // wcsncpy writes no terminator when the name fills all kWrkNameChars characters, so the cell
    // after them is set by hand; the text needs room for one more character than the name.
    params->texts[0][kWrkNameChars] = L'\0';
    return 1;
}

// The scene box the views fit to joins the rebuild with the engine's 3D view.
long guiReBuildWJ()
{
    // The guard holds the engine lock until the rebuild has returned.
    CEngineLockGuard lock;
    return wrkRebuildAll();
}

long guiConvertToWrk(tagGUIPackParams* params)
{
    if (!params)
        return kEngFailed;
    auto first = std::make_unique<tagWrkJigInterface>();
    // The id must be in the record before the lookup, which finds the work by it and returns its
    // unit, or a negative value when there is none.
    first->id = params->ints[1];
    const long unit = wrkGetWorkParam(first.get());
    if (unit < 0)
        return kEngFailed;
    wchar_t remembered[kWrkPathChars];
    wrkGetWorkFilePath(first->id, remembered);
    // Two records are kept: first stays as the work's own set-up, and the copy carries the new
    // shape, dimensions and path just for the build. The first is put back at the end whether or
    // not the build succeeded.
    auto converted = std::make_unique<tagWrkJigInterface>(*first);
    converted->shape = params->ints[0];
    std::memcpy(converted->dims, params->dbls, sizeof converted->dims);
    std::wcsncpy(converted->path, params->paths[0], kWrkPathChars - 1);
    converted->path[kWrkPathChars - 1] = 0;
    converted->has_wrkfile = 0;
    wrkSetWorkParam(static_cast<int32_t>(unit), converted.get());
    long built;
    {
        // The lock covers only the build. Its block ends before the reload below takes the lock
        // again, and the parameter calls run outside it.
        CEngineLockGuard lock;
        built = wrkBuildWorks(first->id, 0);
    }
    // After a failed build the file remembered at the start is loaded again to bring the earlier
    // stock back. The build's failure is still what the caller receives.
    if (built != 0 && remembered[0]) {
        CEngineLockGuard lock;
        wrkLoadWorkFile(first->id, remembered);
    }
    // the work keeps its set-up; its stock object holds what was just built
    wrkSetWorkParam(static_cast<int32_t>(unit), first.get());
    // The registered path is written back only when it was empty or a standard stock name; any
    // other file name is not registered again here.
    if (!remembered[0] || wrkIsStdStockName(remembered))
        pathSetName(kPathWorkFile, first->id, remembered, kPathSetPath | kPathSetFolder);
    return built;
}

void guiGetZheight(txpos* point)
{
    if (!point)
        return;
    CEngineLockGuard lock;
    grdReportStockHeight(point);
}

long guiZfmatchingGo()
{
    wchar_t path[kRegistryPathChars];
    pathGetName(kPathMeasurement, 0, path);
    std::wstring failed;
    const long result = zMatchFile(path, ZMatchLog{runlogLine, runlogReopen, runlogName}, &failed);
    // Any nonzero result is reported. The message names the file that zMatchFile put into failed,
    // or the measurement file itself when that stayed empty.
    if (result)
        msgReport(kMsgSectionFailed, result, msgLocation(kFnZMatch, 3), 0, failed.empty() ? std::wstring(path) : failed);
    return result;
}

// The work-coordinate table's offset columns spread to the first channel's axes.
void guiConvertWorkCoordOffset() { ncSetAxisReferenceValues(kFirstChannel, ncProcessSettings(), kSpreadOffsetColumns); }
