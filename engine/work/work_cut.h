// Cutting every work with one move, saving one work's stock to a work file, and the small
// queries over all works (finest tolerance, tile-stock step, resolution sync).
#pragma once
#include <cstdint>

#include "core/engine_status.h"
#include "sl_types.h"

// Cuts the move into every work of units 0..3 in list order through the cut slot; returns 0.
long wrkCutAllWorks(int16_t motionType, const txpos& start, const txpos& end);
// Saves one work's stock through the save slot. -1 for an identifier outside the table or
// a work that does not exist, -4 when the path cannot be written, else the slot's result.
long wrkSaveWorkFile(int32_t id, int16_t registerFlag, const wchar_t* path, int16_t toOrigin);
double wrkGetMinTolerance();
double wrkGetTileStockStep();
long wrkSyncWorkResolution();
