// The work model: up to four work units, each holding the works (stock pieces), jigs and
// chucks of one table or spindle, the GUI's record of one item, and the per-work tables
// (work-file path, stock object) indexed by work identifier 0 to 7.
#pragma once
#include <cstdint>

#include "core/engine_status.h"
#include "gui_work.h"
#include "sl_types.h"

struct tagfacets;
struct tagRvls;
struct TXLstock;
struct SLbass;

constexpr int kWrkUnitCount = 4;
constexpr int kWrkWorkTableSize = 8;  // work identifiers 0..7 index the per-work tables

// Status codes of the work model.
constexpr long kWrkOk = 0;

// Item kinds of wrkCopyItemParams / wrkApplyItemParams.
enum WorkItemKind : int32_t { kWrkKindWork = 1, kWrkKindJig = 2, kWrkKindChuck = 3 };

// State flags of an item.
constexpr uint32_t kWrkStateModified = 0x1;     // the stock differs from its definition
constexpr uint32_t kWrkStateNewWorkFile = 0x2;  // a new work file was assigned
constexpr uint32_t kWrkStateSaved = 0x4;        // saved since the last change

// Shape codes of works, jigs, chucks and jaws (dimension use in work_shape.h).
enum ShapeCode : int32_t {
    kShapeNone = 0,
    kShapeBox = 8451,
    kShapeCylinder = 8706,
    kShapeCylinderEx = 8964,
    kShapeCone = 9219,
    kShapeConeEx = 9478,
    kShapePrism = 9732,
    kShapePrismEx = 9991,
    kShapePyramid = 10245,
    kShapePyramidEx = 10504,
    kShapeFillet = 10754,
    kShapeFilletEx = 11013,
    kShapeCylinderX = 11266,
    kShapeCylinderY = 11522,
    kShapeStlStock = 11904,
    kShapeRvlFile = 12160,
    kShapeDxfFile = 12416,
    kShapeSweepFile = 12672,
    kShapeStep = 13440,
    kShapeChuckBar = 16642,
    kShapeChuckStl = 17024,
    kShapeChuckDxf = 17280,
    kShapeJawOuter = 20743,
    kShapeJawInner = 20999,
    kShapeJawStl = 21634,
    kShapeJawBlock = 21765,
    kShapeJawDxf = 22144,
    kShapeJigStl = 24960,
};

// The geometric definition of an item (or of a chuck's jaws). Owns its built objects.
struct WorkShapeDef {
    int32_t code;
    double dims[kWrkShapeDims];
    wchar_t path[kWrkPathChars];
    double prec;        // tolerance (works)
    int32_t fineness;   // tile-stock fineness item (works)
    tagfacets* facets;
    tagfacets* rvlFacets; // the body turned about the spindle axis
    tagRvls* rvl;
};

// One work, jig or chuck, owned by its unit's list.
struct WorkItem {
    WorkItem* next;
    int32_t id;
    wchar_t name[kWrkNameChars];
    txpos pos;                 // on the table; lathe mode: x is a diameter
    txpos rot;                 // degrees about X, Y, Z
    tagSLm4x4s* matrix;        // placement matrix, only while rotated
    uint16_t col[3];           // red, green, blue 0..255
    WorkShapeDef shape;
    int16_t noCollisionCheck;
    int32_t unit;              // the unit the item belongs to; regrouping moves it there
    int32_t chuckType;         // works
    int16_t doNotCut;          // works
    int16_t auxStl;            // works: represented by an STL model (5-axis grid)
    wchar_t auxStlPath[kWrkPathChars];
    txpos auxStlOffset;
    tagfacets* auxStlFacets;
    WorkShapeDef jaw;          // chucks
    int16_t clamp;             // chucks: configured clamp state
    double clampValue;         // chucks: jaw offset while clamped
    uint32_t state;            // kWrkState* bits
    int16_t currentClamp;      // chucks: follows the chucking handlers
    int16_t motItemCollisionMarks[3]; // jigs and chucks: set by the collision checks
};

struct WorkUnit {
    WorkItem* works;
    WorkItem* jigs;
    WorkItem* chucks;
    int32_t stdpostype;
    txpos stdpos;
    int32_t rotating; // non-zero while the unit's spindle turns
};


// --- units and lookups ----------------------------------------------------------------
long wrkCreateUnit(int32_t n);
long wrkDeleteUnit(int32_t n);
// Removes one work with its stock object and work file path, as if it had never been set.
long wrkDeleteWork(int32_t id);
// Engine tear-down: empties every unit and removes the unit records themselves.
void wrkTermUnits();
// The unit, or null when n is out of range or the slot is empty.
WorkUnit* wrkGetUnit(int32_t n);
// Works a unit may hold in the current mode: 8 in tile and display-only modes, else 1.
int32_t wrkWorksPerUnit();
// The first item of the kind with the identifier in units 0..3; *unit gets its unit index.
WorkItem* wrkFindItem(int32_t kind, int32_t id, int32_t* unit = nullptr);
inline WorkItem* wrkFindWork(int32_t id, int32_t* unit = nullptr) { return wrkFindItem(kWrkKindWork, id, unit); }
// Calls f(unit index, item) for every item of the kind in unit and list order.
template <class F>
void wrkForEachItem(int32_t kind, F f)
{
    for (int32_t u = 0; u < kWrkUnitCount; ++u) {
        WorkUnit* unit = wrkGetUnit(u);
        if (!unit)
            continue;
        WorkItem* first = kind == kWrkKindWork ? unit->works : kind == kWrkKindJig ? unit->jigs : unit->chucks;
        for (WorkItem* item = first; item; item = item->next)
            f(u, item);
    }
}

// --- per-work tables --------------------------------------------------------------------
// The stock-object entry of a work; null for an identifier outside 0..7.
TXLstock** wrkStockEntry(int32_t id);
// The work's stock object, or null (also for an identifier outside the table).
TXLstock* wrkTileStock(int32_t work);
// Its tile stock, or null.
SLbass* wrkTileBassOf(int32_t work);
// Empties the stock-object entries (the engine starts afresh; nothing is destroyed), then
// chooses and starts the stock engine (stkSelectEngine). Returns 0.
long wrkSelectStockEngine();
// The registered work-file path of a work (path registry, kind 4); empty when none.
long wrkGetWorkFilePath(int32_t id, wchar_t* out /* kWrkPathChars */);
void wrkClearWorkFilePath(int32_t id);

// --- GUI records ------------------------------------------------------------------------
long wrkSetWorkParam(int32_t unit, tagWrkJigInterface* record);
long wrkGetWorkParam(tagWrkJigInterface* record);
long wrkGetWorkParamList(int32_t unit, int32_t capacity, tagWrkJigInterface* records);
long wrkSetJigParam(int32_t unit, tagWrkJigInterface* record);
long wrkGetJigParam(tagWrkJigInterface* record);
long wrkGetJigParamList(int32_t unit, int32_t capacity, tagWrkJigInterface* records);
// The jig and chuck rules shared by the jig calls and the GUI's chuck calls.
long wrkSetJigChuckParam(int32_t kind, int32_t unit, tagWrkJigInterface* record);
long wrkGetJigChuckParam(int32_t kind, tagWrkJigInterface* record);
long wrkGetItemParamList(int32_t kind, int32_t unit, int32_t capacity, tagWrkJigInterface* records);
long wrkCopyItemParams(int32_t kind, const WorkItem* item, tagWrkJigInterface* record);
long wrkApplyItemParams(int32_t kind, WorkItem* item, const tagWrkJigInterface* record);
long wrkDefaultWorkParam(tagWrkJigInterface* record);
long wrkDefaultJigParam(tagWrkJigInterface* record);

// --- whole-model operations -------------------------------------------------------------
long wrkRegroupItemsByUnit();
void wrkResetAllWorks();
long wrkSetWorkFlags(int32_t id, long ignored, uint32_t bits);
WorkItem* wrkFreeItemList(WorkItem* first);
// Frees a shape's built facets, revolved facets and revolved solid.
void wrkFreeShapeObjects(WorkShapeDef* shape);
// The cutting library's stock object of a work, as the work model touches it.
void wrkReleaseStock(TXLstock* stock);
void wrkSetStockFineness(TXLstock* stock, int32_t fineness);
// The stock's fineness, or fallback when it has no tile stock.
int32_t wrkGetStockFineness(const TXLstock* stock, int32_t fallback);
// Counts every change of an item: equal counts mean no work, jig or chuck changed between.
uint64_t wrkChangeCount();
void wrkCountChange();
// Marks an item changed: saved bit cleared, modified bit set.
inline void wrkMarkModified(WorkItem* item)
{
    item->state = (item->state & ~kWrkStateSaved) | kWrkStateModified;
    wrkCountChange();
}
// The engine's work-set-up-changed flag, consumed by the simulation reset.
int16_t& wrkSetupChanged();
