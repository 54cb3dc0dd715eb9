// Works, jigs and chucks on the machine model: each built item hangs as a special
// component under the base component of its work unit, so it moves with the axes that
// carry that unit, is drawn with the machine and takes part in its collision check.
// Without a loaded machine model every call does nothing and answers 0.
#pragma once
#include <cstdint>

#include "sl_types.h"
#include "work/work_units.h"
#include "core/engine_status.h"

struct tagfacets;

constexpr long kMsgAttachFailed = -3201;

// The special-component identifier of an item: its identifier with the kind's bit.
long wrkSpecCompId(int32_t kind, int32_t id);

// Where the work set point of the unit's base component stands with every axis at zero
// (machine coordinates). 0, or the machine model's failure.
long wrkUnitBasePoint(int32_t unit, txpos* point);

// The move the axes have made of the unit's base component since it stood with every axis at
// zero (machine coordinates, row-vector form): what carries the unit's stock with its table.
// False without a machine model or a base component.
bool wrkUnitDisplacement(int32_t unit, tagSLm4x4s* moved);

// True when the work stands in the machine model as its auxiliary STL model (5-axis grid).
bool wrkStandsAsAuxStl(const WorkItem& work);

// Hangs the item (kind 1 work, 2 jig, 3 chuck) under its unit's base component, replacing
// the component it had; the model's error state of the component survives. 0, -1 for a
// work of the 3-axis grid (it is not attached), -7, -9998 or a facet-build failure.
long wrkAttachItem(int32_t unit, int32_t kind, WorkItem* item);
// A jig or chuck: its placement matrix follows its rotation, then it is attached; a
// failure is reported as -3201 with the item's name.
long wrkAttachJigChuck(int32_t unit, int32_t kind, WorkItem* item);
void wrkDetachItem(int32_t kind, const WorkItem* item);
// Attaches the first work with the identifier again; a failure is reported (-3201).
long wrkReattachWork(int32_t id);
// Every item of the kind in the four units shows or hides as its display setting says.
// 0 or the last negative machine-model result.
long wrkApplyShowSetting(int32_t kind);
// Every work attached again with the stock it has now: a rebuild replaces the stock object
// the machine model holds. Failures were reported when the work was first attached.
void wrkRefreshWorkComponents();
// Every jig and chuck attached again, so that each takes the jig-collision setting. 0 or
// the last failure.
long wrkReattachJigsAndChucks();
// Tile mode: a work on a turning unit is shown and collides as its revolved form (3), else
// as its tile stock (2). The machine model's first failure, else 0.
long wrkSetWorkShowShape(const WorkItem* item, bool rotating);
// The same for every work, as its unit turns or stands: an attach gives the tile stock.
void wrkSetWorkShowShapes();
// The jig or chuck's placement in machine coordinates: its own rotation, then its table
// position.
tagSLm4x4s wrkItemPlacement(const WorkItem& item);
// An item's facets where wrkItemPlacement places it, half transparent in its set-up colour,
// or red when hit (a tool or holder has met it).
void wrkDrawItemFacets(const WorkItem& item, const tagfacets* facets, bool hit);
// Without a machine model: every jig and chuck drawn where wrkItemPlacement places it, while
// the display settings show them (with a model its components draw them).
void wrkDrawJigsAndChucks();
// A chuck's shape on the machine: its revolved facets while its unit turns (or for a
// negative unit) when it has them, else its facets.
tagfacets* wrkGetChuckAttachFacets(int32_t unit, const WorkItem* chuck);
