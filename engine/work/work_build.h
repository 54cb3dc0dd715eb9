// Building the model of every work, jig and chuck: the stock of each work through the
// stock engine's slots (with a 100 mm default shape as fallback and the standard-stock
// work file), the facets of jigs and chucks, and their boxes.
#pragma once
#include <cstdint>

#include "work/work_units.h"

long wrkRebuildAll();
// One work (identifier) or all (-1); the last failure or 0.
long wrkBuildWorks(int32_t id, int16_t fallback);
long wrkBuildWork(int32_t unit, WorkItem* work, int16_t fallback);
long wrkBuildJigChuck(int32_t unit, int32_t kind, WorkItem* item);
long wrkPlaceAndAttachWork(int32_t unit, WorkItem* work);
long wrkLoadWorkFile(int32_t id, const wchar_t* path);
// On a lathe the chucks on a work's spindle axis grip it: its revolved stock begins where
// the first chuck's jaws (its body without jaws) grip it from the work's chuck type, or,
// without such a chuck, at its least radius near its least Z. The grip step's result: 1 when a
// begin was set. For one work of a unit or (work null) every work of it; for work 0.
long wrkApplyChucksToWork(WorkItem* work, WorkItem* chucks);
long wrkApplyUnitChucks(int32_t unit, WorkItem* work);
long wrkApplyChucksToWorkZero();
// The chucking handlers: every chuck of the unit takes the clamp state and is rebuilt; it
// stays marked modified so that the next full rebuild starts from its configured state.
long wrkSetUnitChuckClamp(int32_t unit, int16_t clampState);
// The unit's spindle started or stopped: its works take the milling done into their
// revolved stock (while it turns) and collide by the matching shape, and its chucks hang on
// the machine again by the matching form. 0 or the first chuck's attach failure.
long wrkUpdateSpindleState(int32_t unit);
// Gives the work the default shape of the mode: bar 100 x 100 (lathe, turning) or 100 mm box.
void wrkSetDefaultShape(WorkShapeDef* shape);
// The standard-stock work file of a work: work directory + "_tx$stdstock__" + run + id.
void wrkStdStockPath(int32_t id, wchar_t* out /* kWrkPathChars */);
// Removes the standard-stock files this process saved; also done when the process ends.
void wrkRemoveStdStockFiles();
long wrkGetWorkMinMax(txpos* max, double x, double y, double z, int32_t id, txpos* min);
long wrkGetItemMinMax(int32_t unit, const WorkItem* item, txpos* min, txpos* max);
long wrkComputeUnitBounds(int32_t unit, txpos* min, txpos* max);
