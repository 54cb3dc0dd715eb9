// Work units and their items: creation with defaults, the GUI records in and out, listing,
// regrouping by unit number, state flags and freeing. The per-work tables live here too.
#include "work/work_units.h"

#include <atomic>

#include <cmath>
#include <cstring>
#include <cwchar>
#include <new>

#include "core/engine_state.h"
#include "core/message_texts.h"
#include "core/path_registry.h"
#include "drawing/frame_outside_lock.h"
#include "motion/motion_sinks.h"
#include "sl_bass.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_stock.h"
#include "stockengine/stock_engine.h"
#include "work/work_build.h"
#include "work/work_placement.h"

namespace {

constexpr long kTextWorkName = 500;
constexpr long kTextJigName = 506;
// Packed with red in the low byte: 0x8080 unpacks in wrkApplyItemParams to red 128, green 128,
// blue 0.
constexpr uint32_t kDefaultWorkColour = 0x8080;
constexpr double kDefaultPrec = 0.2;
constexpr int kDefaultFinenessItem = 5;

// The flag, not the content, tells whether a unit can be used: deleteUnit empties the lists but
// leaves it set, and wrkTermUnits resets it.
struct UnitSlot {
    bool exists = false;
    WorkUnit unit{};
};

UnitSlot g_units[kWrkUnitCount];
// Indexed by work identifier, not by unit number, so moving a work to another unit leaves its
// stock where it is. Reach it through wrkStockEntry, which waits for a running image first.
TXLstock* g_stocks[kWrkWorkTableSize] = {};
int16_t g_setupChanged = 0;

bool grid3Mode() { return (engState().ncEngineModeFlags & kModeGrid3Axis) != 0; }

// Returns the head pointer by reference, so callers can relink or replace the first item in place.
// Any kind other than work or jig selects the chucks.
WorkItem*& listHead(WorkUnit& unit, int32_t kind)
{
    return kind == kWrkKindWork ? unit.works : kind == kWrkKindJig ? unit.jigs : unit.chucks;
}

void copyText(wchar_t* dst, const wchar_t* src, size_t chars)
{
    // wcsncpy writes no terminator when the source fills the space, hence the explicit zero in the
    // last cell; longer text is cut to chars - 1 characters. chars must be at least 1.
    std::wcsncpy(dst, src, chars - 1);
    dst[chars - 1] = 0;
}

// "text N + 1": the default name of an item.
void defaultName(wchar_t* name, long textId, int32_t id)
{
    // Numbers shown to the user start at 1, so identifier 0 gives the text followed by 1. Without
    // a text the name is the number alone.
    const wchar_t* text = langGetGuiText(textId);
    std::swprintf(name, kWrkNameChars, L"%ls%ld", text ? text : L"", static_cast<long>(id) + 1);
}

// Walks the links rather than the items, so an empty list needs no special case. The item's own
// next must be null, as newItem leaves it, or its old followers would come along.
void appendItem(WorkItem*& head, WorkItem* item)
{
    WorkItem** link = &head;
    while (*link)
        link = &(*link)->next;
    *link = item;
}

// Inserts in identifier order: after the last item whose identifier is not greater.
void insertById(WorkItem*& head, WorkItem* item)
{
    // The scan does not stop at the first greater identifier, because appendItem keeps lists in
    // creation order and they may be unsorted. Inserting 3 into 1, 3, 5 puts it after the existing
    // 3; inserting 2 into 4, 1 puts it at the end.
    WorkItem* after = nullptr;
    for (WorkItem* i = head; i; i = i->next)
        if (i->id <= item->id)
            after = i;
    if (after) {
        item->next = after->next;
        after->next = item;
    } else {
        item->next = head;
        head = item;
    }
}

// The item starts with all members at their defaults and in no list; null when memory runs out,
// which callers report as kEngNoMemory.
WorkItem* newItem(int32_t id)
{
    WorkItem* item = new (std::nothrow) WorkItem{};
    if (item)
        item->id = id;
    return item;
}

double defaultFineness()
{
    double value = 0.0;
    slGetBassItems(nullptr, kDefaultFinenessItem, &value);
    return value;
}

void copyShape(const WorkShapeDef& shape, int32_t* code, double* dims, wchar_t* path)
{
    *code = shape.code;
    // Copies the size of the shape's own array, so the caller's dims must hold at least as many
    // values.
    std::memcpy(dims, shape.dims, sizeof(shape.dims));
    copyText(path, shape.path, kWrkPathChars);
}

// Takes code, dims and path; a changed path (or any set) drops the built objects.
void applyShape(WorkShapeDef& shape, int32_t code, const double* dims, const wchar_t* path)
{
    shape.code = code;
    std::memcpy(shape.dims, dims, sizeof(shape.dims));
    copyText(shape.path, path, kWrkPathChars);
    wrkFreeShapeObjects(&shape);
}

// Registers the record's work file only when it differs from the registered path, so sending the
// same record again does not raise kWrkStateNewWorkFile. A record without a file clears the path
// and leaves that bit alone.
void applyWorkFile(WorkItem* item, const tagWrkJigInterface* record)
{
    if (!record->has_wrkfile) {
        wrkClearWorkFilePath(item->id);
        return;
    }
    wchar_t registered[kWrkPathChars];
    wrkGetWorkFilePath(item->id, registered);
    if (std::wcscmp(registered, record->wrkfile) != 0) {
        pathSetName(kPathWorkFile, item->id, record->wrkfile, kPathSetPath);
        item->state |= kWrkStateNewWorkFile;
    }
}

void applyWorkFields(WorkItem* item, const tagWrkJigInterface* record)
{
    item->shape.prec = record->prec;
    item->shape.fineness = record->fineness;
    item->doNotCut = record->donotcut;
    item->auxStl = record->vmstl;
    copyText(item->auxStlPath, record->vmstlpath, kWrkPathChars);
    item->auxStlOffset = record->vmdiff;
    // The facets belong to the former path and offset, so they go on every apply, even when
    // neither has changed.
    item->auxStlFacets = slDestroyFacets(item->auxStlFacets);
    item->chuckType = record->chucktype;
    applyWorkFile(item, record);
    // This mode overrides what the record asked for. It must run after wrkApplyItemParams has
    // stored the record's collision flag, or that store would undo the zero.
    if (grid3Mode()) {
        item->noCollisionCheck = 0;
        item->doNotCut = 0;
    }
}

// Frees the item with everything it owns, but neither unlinks it nor releases its stock and work
// file path. Callers do that first, while the identifier can still be read.
void freeItem(WorkItem* item)
{
    delete item->matrix;
    slDestroyFacets(item->auxStlFacets);
    wrkFreeShapeObjects(&item->shape);
    wrkFreeShapeObjects(&item->jaw);
    delete item;
}

// Moves every item whose unit number differs from the list's unit into its own unit.
void regroupList(int32_t slot, int32_t kind)
{
    WorkItem** link = &listHead(g_units[slot].unit, kind);
    while (*link) {
        WorkItem* item = *link;
        WorkUnit* target = item->unit != slot ? wrkGetUnit(item->unit) : nullptr;
        // Null both for an item already in the right unit and for one naming a unit that does not
        // exist; either way it stays here.
        if (!target) {
            link = &item->next;
            continue;
        }
        *link = item->next;
        // The link is not advanced, since it already points to the next item. An item moved to a
        // later unit is met again when that unit's turn comes, but its number then matches and it
        // stays.
        item->next = nullptr;
        insertById(listHead(*target, kind), item);
    }
}

// What the engine keeps for a work beside its item: its stock object and work file path.
void releaseWorkHoldings(int32_t id)
{
    // The entry is nulled after the release so that later lookups find no stock instead of a freed
    // one.
    if (TXLstock** entry = wrkStockEntry(id)) {
        wrkReleaseStock(*entry);
        *entry = nullptr;
    }
    wrkClearWorkFilePath(id);
}

// Told to the steps wherever a jig or chuck list changes: a run without any checks none.
void noteJigsHeld()
{
    bool held = false;
    for (const UnitSlot& slot : g_units)
        held = held || slot.unit.jigs || slot.unit.chucks;
    motJigsHeld() = held;
}

void deleteUnit(int32_t n)
{
    // Stocks and paths are found by work identifier, so they are released before the list is
    // freed.
    WorkUnit& unit = g_units[n].unit;
    // machine-model components are detached once works are attached to a machine model
    for (WorkItem* work = unit.works; work; work = work->next)
        releaseWorkHoldings(work->id);
    unit.works = wrkFreeItemList(unit.works);
    unit.jigs = wrkFreeItemList(unit.jigs);
    unit.chucks = wrkFreeItemList(unit.chucks);
}

} // namespace

int16_t& wrkSetupChanged() { return g_setupChanged; }

namespace {
// Atomic, so that it can be read and raised from several threads without a lock.
std::atomic<uint64_t> g_changeCount{0};
} // namespace

uint64_t wrkChangeCount() { return g_changeCount.load(); }

void wrkCountChange() { g_changeCount.fetch_add(1); }

TXLstock** wrkStockEntry(int32_t id)
{
    // The wait comes before the table is touched, so a caller may replace or free the stock
    // through the returned pointer. It happens for an identifier outside the table too.
    viewAwaitStockImage(); // a run may be rendering a stock's image without the lock
    return id >= 0 && id < kWrkWorkTableSize ? &g_stocks[id] : nullptr;
}

TXLstock* wrkTileStock(int32_t work)
{
    // The range is tested here first so that a bad identifier returns null without waiting for an
    // image.
    TXLstock** entry = work >= 0 && work < kWrkWorkTableSize ? wrkStockEntry(work) : nullptr;
    return entry ? *entry : nullptr;
}

SLbass* wrkTileBassOf(int32_t work)
{
    TXLstock* stock = wrkTileStock(work);
    return stock ? stock->bass : nullptr;
}

long wrkSelectStockEngine()
{
    // Only forgets the pointers and frees nothing, so the stocks must have been released before
    // the engine is selected. The loop stays within the table, so the entry is never null.
    for (int32_t id = 0; id < kWrkWorkTableSize; ++id)
        *wrkStockEntry(id) = nullptr;
    return stkSelectEngine();
}

long wrkGetWorkFilePath(int32_t id, wchar_t* out)
{
    // Emptied first because applyWorkFile and wrkCopyItemParams read the text without looking at
    // the result. The buffer must hold kWrkPathChars characters.
    out[0] = 0;
    if (id < 0 || id >= kWrkWorkTableSize)
        return kEngFailed;
    pathGetName(kPathWorkFile, id, out);
    return kWrkOk;
}

void wrkClearWorkFilePath(int32_t id) { pathSetName(kPathWorkFile, id, L"", kPathSetPath); }

WorkUnit* wrkGetUnit(int32_t n)
{
    return n >= 0 && n < kWrkUnitCount && g_units[n].exists ? &g_units[n].unit : nullptr;
}

// Also the limit for work identifiers: where it is 1, only work 0 is kept.
int32_t wrkWorksPerUnit()
{
    return (engState().ncEngineModeFlags & (kModeMaskTileStock | kModeToolEdition)) ? kWrkWorkTableSize : 1;
}

WorkItem* wrkFindItem(int32_t kind, int32_t id, int32_t* unit)
{
    WorkItem* found = nullptr;
    // The walk covers all units and the first match wins. The unit is that of the list holding the
    // item, and is left unwritten when nothing is found, so callers preset it to -1.
    wrkForEachItem(kind, [&](int32_t u, WorkItem* item) {
        if (!found && item->id == id) {
            found = item;
            if (unit)
                *unit = u;
        }
    });
    return found;
}

long wrkCreateUnit(int32_t n)
{
    if (n < 0 || n >= kWrkUnitCount)
        return kEngFailed;
    if (g_units[n].exists)
        return kWrkOk;
    g_units[n].unit = WorkUnit{};
    // Must be set before the default work is added, because wrkSetWorkParam looks the unit up
    // through wrkGetUnit.
    g_units[n].exists = true;
    if (n != 0)
        return kWrkOk;
    // The zeroed record carries identifier 0, so unit 0 starts with work 0. Of the failures that
    // can follow, only lack of memory is passed on.
    tagWrkJigInterface record{};
    wrkDefaultWorkParam(&record);
    const long result = wrkSetWorkParam(0, &record);
    return result == kEngNoMemory ? kEngNoMemory : kWrkOk;
}

// -1 empties every existing unit. Any other number without a unit does nothing and still returns
// kWrkOk.
long wrkDeleteUnit(int32_t n)
{
    for (int32_t u = 0; u < kWrkUnitCount; ++u)
        if ((n == -1 || n == u) && g_units[u].exists)
            deleteUnit(u);
    noteJigsHeld();
    return kWrkOk;
}

long wrkDeleteWork(int32_t id)
{
    int32_t unitNo = -1;
    // Takes the unit whose list holds the work, not work->unit: the two can differ until
    // wrkRegroupItemsByUnit runs, and the unlinking loop below has no end test, so it needs the
    // right list.
    WorkItem* work = wrkFindWork(id, &unitNo);
    WorkUnit* unit = work ? wrkGetUnit(unitNo) : nullptr;
    if (!unit)
        return kEngFailed;
    releaseWorkHoldings(id);
    WorkItem** link = &unit->works;
    while (*link != work)
        link = &(*link)->next;
    *link = work->next;
    freeItem(work);
    wrkCountChange();
    return kWrkOk;
}

void wrkTermUnits()
{
    // The lists must be freed before the slots are overwritten, or their items would be lost.
    wrkDeleteUnit(-1);
    for (UnitSlot& slot : g_units)
        slot = UnitSlot{};
}

long wrkSetWorkParam(int32_t unitNo, tagWrkJigInterface* record)
{
    WorkUnit* unit = wrkGetUnit(unitNo);
    if (!unit || !record)
        return kEngFailed;
    if (record->id < 0 || record->id >= kWrkWorkTableSize)
        return kEngFailed;
    // Where one work is kept, identifier 1 is accepted but nothing is stored, while an identifier
    // outside the table fails above.
    if (record->id >= wrkWorksPerUnit())
        return kWrkOk; // allowed identifier, but this mode keeps fewer works
    for (WorkItem* work = unit->works; work; work = work->next)
        if (work->id == record->id)
            return wrkApplyItemParams(kWrkKindWork, work, record);
    WorkItem* work = newItem(record->id);
    if (!work)
        return kEngNoMemory;
    wrkSetDefaultShape(&work->shape);
    // Writes into the caller's record, which therefore shows the name given. An existing work
    // updated with an empty name keeps it empty, as it returned above.
    if (record->name[0] == 0)
        defaultName(record->name, kTextWorkName, record->id);
    appendItem(unit->works, work);
    return wrkApplyItemParams(kWrkKindWork, work, record);
}

long wrkSetJigChuckParam(int32_t kind, int32_t unitNo, tagWrkJigInterface* record)
{
    WorkUnit* unit = wrkGetUnit(unitNo);
    if (!unit || !record)
        return kEngFailed;
    // Reports success although no jig or chuck is kept in this mode.
    if (grid3Mode())
        return kWrkOk;
    WorkItem*& head = listHead(*unit, kind);
    for (WorkItem* item = head; item; item = item->next)
        if (item->id == record->id)
            return wrkApplyItemParams(kind, item, record);
    WorkItem* item = newItem(record->id);
    if (!item)
        return kEngNoMemory;
    appendItem(head, item);
    noteJigsHeld();
    return wrkApplyItemParams(kind, item, record);
}

long wrkSetJigParam(int32_t unit, tagWrkJigInterface* record)
{
    return wrkSetJigChuckParam(kWrkKindJig, unit, record);
}

long wrkGetJigChuckParam(int32_t kind, tagWrkJigInterface* record)
{
    if (!record)
        return kEngFailed;
    int32_t unit = -1;
    WorkItem* item = wrkFindItem(kind, record->id, &unit);
    if (!item)
        return kEngFailed;
    wrkCopyItemParams(kind, item, record);
    // Success is the number of the unit holding the item, 0 or more, not kWrkOk.
    return unit;
}

long wrkGetWorkParam(tagWrkJigInterface* record) { return wrkGetJigChuckParam(kWrkKindWork, record); }
long wrkGetJigParam(tagWrkJigInterface* record) { return wrkGetJigChuckParam(kWrkKindJig, record); }

long wrkGetItemParamList(int32_t kind, int32_t unitNo, int32_t capacity, tagWrkJigInterface* records)
{
    if (!records || capacity < 0)
        return kEngFailed;
    std::memset(records, 0, sizeof(tagWrkJigInterface) * static_cast<size_t>(capacity));
    int32_t filled = 0;
    for (int32_t u = 0; u < kWrkUnitCount; ++u) {
        if (unitNo != -1 && u != unitNo)
            continue;
        WorkUnit* unit = wrkGetUnit(u);
        for (WorkItem* item = unit ? listHead(*unit, kind) : nullptr; item; item = item->next) {
            // Too small an array fails, but the records already filled remain: with room for 2 and
            // 3 items, two are written and the third ends the call.
            if (filled >= capacity)
                return kEngFailed;
            records[filled].id = item->id;
            wrkCopyItemParams(kind, wrkFindItem(kind, item->id), &records[filled]);
            ++filled;
        }
        if (unitNo != -1)
            break;
    }
    return kWrkOk;
}

long wrkGetWorkParamList(int32_t unit, int32_t capacity, tagWrkJigInterface* records)
{
    return wrkGetItemParamList(kWrkKindWork, unit, capacity, records);
}

long wrkGetJigParamList(int32_t unit, int32_t capacity, tagWrkJigInterface* records)
{
    return wrkGetItemParamList(kWrkKindJig, unit, capacity, records);
}

// Leaves record->id alone; callers have set it. The work and chuck fields are written for their
// own kind only, so a jig's record keeps whatever it held there.
long wrkCopyItemParams(int32_t kind, const WorkItem* item, tagWrkJigInterface* record)
{
    if (!item || !record)
        return kEngFailed;
    record->unit = item->unit;
    copyShape(item->shape, &record->shape, record->dims, record->path);
    record->pos = item->pos;
    record->rot = item->rot;
    record->col = item->col[0] | (item->col[1] << 8) | (item->col[2] << 16);
    copyText(record->name, item->name, kWrkNameChars);
    record->donot_collisioncheck = item->noCollisionCheck;
    if (kind == kWrkKindWork) {
        wrkGetWorkFilePath(item->id, record->wrkfile);
        // A standard stock name counts as no work file, and is blanked so that it is not handed
        // out as one.
        record->has_wrkfile = wrkIsStdStockName(record->wrkfile) ? 0 : 1;
        if (!record->has_wrkfile)
            record->wrkfile[0] = 0;
        record->donotcut = item->doNotCut;
        record->prec = item->shape.prec;
        record->fineness = item->shape.fineness;
        record->vmstl = item->auxStl;
        copyText(record->vmstlpath, item->auxStlPath, kWrkPathChars);
        record->vmdiff = item->auxStlOffset;
        record->chucktype = item->chuckType;
    } else if (kind == kWrkKindChuck) {
        copyShape(item->jaw, &record->jawshape, record->jawdims, record->jawpath);
        record->clamp = item->clamp;
        record->clampval = item->clampValue;
    }
    return kWrkOk;
}

long wrkApplyItemParams(int32_t kind, WorkItem* item, const tagWrkJigInterface* record)
{
    if (!item || !record)
        return kEngFailed;
    // Changes only the number; the item stays in its present list until wrkRegroupItemsByUnit
    // moves it.
    item->unit = record->unit;
    applyShape(item->shape, record->shape, record->dims, record->path);
    item->pos = record->pos;
    item->rot = record->rot;
    item->col[0] = record->col & 0xFF;
    item->col[1] = (record->col >> 8) & 0xFF;
    item->col[2] = (record->col >> 16) & 0xFF;
    copyText(item->name, record->name, kWrkNameChars);
    item->noCollisionCheck = record->donot_collisioncheck;
    if (kind == kWrkKindWork) {
        applyWorkFields(item, record);
        TXLstock** stock = wrkStockEntry(item->id);
        // A stock that already exists takes the new fineness at once.
        if (engTileStockMode() && stock && *stock)
            wrkSetStockFineness(*stock, record->fineness);
    } else if (kind == kWrkKindChuck) {
        applyShape(item->jaw, record->jawshape, record->jawdims, record->jawpath);
        item->clamp = record->clamp;
        // A new record puts the chuck back to its set clamp state, dropping any state reached
        // since.
        item->currentClamp = record->clamp;
        item->clampValue = record->clampval;
    }
    g_setupChanged = 1;
    wrkMarkModified(item);
    return kWrkOk;
}

// Reads record->id for the name, so it must be set beforehand. Fields not assigned here keep the
// caller's values, and a fractional fineness is cut to its whole part.
long wrkDefaultWorkParam(tagWrkJigInterface* record)
{
    if (!record)
        return kEngFailed;
    WorkShapeDef shape{};
    wrkSetDefaultShape(&shape);
    record->shape = shape.code;
    std::memcpy(record->dims, shape.dims, sizeof(shape.dims));
    record->prec = kDefaultPrec;
    record->fineness = static_cast<int32_t>(defaultFineness());
    defaultName(record->name, kTextWorkName, record->id);
    record->col = kDefaultWorkColour;
    record->unit = 0;
    return kWrkOk;
}

long wrkDefaultJigParam(tagWrkJigInterface* record)
{
    if (!record)
        return kEngFailed;
    defaultName(record->name, kTextJigName, record->id);
    record->col = kDefaultWorkColour;
    record->unit = 0;
    return kWrkOk;
}

long wrkRegroupItemsByUnit()
{
    for (int32_t u = 0; u < kWrkUnitCount; ++u)
        if (g_units[u].exists)
            for (int32_t kind : {kWrkKindWork, kWrkKindJig, kWrkKindChuck})
                regroupList(u, kind);
    // Cleared before the rebuild for all units, and the rebuild's result is what the caller gets.
    for (UnitSlot& slot : g_units)
        slot.unit.rotating = 0;
    return wrkRebuildAll();
}

void wrkResetAllWorks()
{
    wrkForEachItem(kWrkKindWork, [](int32_t, WorkItem* work) {
        wrkClearWorkFilePath(work->id);
        work->auxStl = 0;
        wrkMarkModified(work);
    });
}

long wrkSetWorkFlags(int32_t id, long, uint32_t bits)
{
    if (WorkItem* work = wrkFindWork(id)) {
        // With the modified bit, the work also loses its saved bit unless bits carries it; other
        // state bits stay. Without it, bits are simply added, so this call cannot clear them.
        work->state = (bits & kWrkStateModified) ? (bits | (work->state & ~kWrkStateSaved)) : (work->state | bits);
        if (bits & kWrkStateModified)
            wrkCountChange();
    }
    return kWrkOk;
}

// Returns null so that callers can assign the result to the list head and leave no pointer to
// freed items.
WorkItem* wrkFreeItemList(WorkItem* first)
{
    while (first) {
        // Read before the item is freed, since its next pointer goes with it.
        WorkItem* next = first->next;
        freeItem(first);
        first = next;
    }
    return nullptr;
}
