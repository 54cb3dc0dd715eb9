// The tile stock engine's build, load and save slots and the services around a work's
// stock object: setting position, box, size report and the freeing of every stock model
// at tear-down. The stock objects sit in the engine's per-work stock table (0..7).
#pragma once
#include <cstdint>

#include "core/engine_status.h"
#include "sl_types.h"
#include "work/work_units.h" // wrkTileStock, wrkTileBassOf

struct SLbass;
struct TXLstock;
struct WorkItem;
struct WorkShapeDef;
struct tagRvls;
struct tagfacets;
struct StockEngineSlots;



long wrkTileBuildStock(int32_t work, WorkItem* item);
long wrkTileLoadStock(int32_t work, const wchar_t* path, const txpos* position, const txpos* rotation);
long wrkTileSaveStock(int32_t work, const wchar_t* path);
// Turns the work's stock just built by the rotation angles (null or zero: upright) and moves
// it to its position, as the load slot places a stock it read (the bounding tree came with
// the build); kEngFailed without one.
long tilePlaceStock(int32_t work, const txpos* position, const txpos* rotation);
// Turns the work's tile stock by m after its rotation (tile mode with a stock only): the
// placement's status, or 0 when there is nothing to turn.
long wrkRotateStockMt(int32_t work, const tagSLm4x4s& m);
// Turns the work's tile stock by the placement of the rotation angles, or with back by its
// inverse (upright, as the stock is saved and read): 0 also for zero angles, -1 for angles
// whose placement cannot be inverted, else wrkRotateStockMt's status.
long tileTurnByRotation(int32_t work, const txpos& rotation, bool back);
// Reads a work file into a stock, mapping the cutting library's statuses to the engine's.
long wrkTileReadStockFile(TXLstock* stock, const wchar_t* path);
long wrkTileReadStockLight(TXLstock* stock, const wchar_t* path);

long wrkSetStockSettingPos(int32_t work, const txpos& position);
// The stock's box offset by (ox, oy, oz); -1 without a stock. A tile stock's box lies where
// the stock is; the turning stock's is laid out from the offset, its placement point.
long wrkGetStockBox(txpos* max, txpos* min, double ox, double oy, double oz, int32_t work);
// The offset that puts the work's stock box in machine coordinates: the tile or turning
// work's placement in machine coordinates, else none.
txpos tileStockBoxOffset(int32_t work);
// The stockBox slot of the tile and turning engines: the work's stock box where the stock
// stands on the machine (wrkGetStockBox at tileStockBoxOffset); false without a stock.
bool tileStockBoxOnMachine(int32_t work, txpos* min, txpos* max);
// The display edition's slots: it reads the model info of tile work files.
void tileDisplayInstallSlots(StockEngineSlots& slots);
// wrkGetStockBox as the engines' stockBoxAt slot (the tile and turning engines fill it).
long tileStockBoxAt(int32_t work, const txpos& offset, txpos* min, txpos* max);

// The facets the machine model tests a turning work's revolved profile by, with their box and
// search tree; null without a profile or when they cannot be made. The model only refers to
// them: each work's set is kept until that work's next call.
tagfacets* tileRevolvedCollisionFacets(int32_t work, const tagRvls* profile);
// Destroys every stock object and ends the worker pool (tile mode).
void engFreeStockModels();

// Fills the tile stock engine's slots.
void tileInstallSlots(StockEngineSlots& slots);

// Writes the work's cut tile stock as a closed binary STL surface (text when `text` is
// set). 0, -1 for a work without a tile stock, -5 when the file cannot be created, -6 when
// writing failed, else -9998.
long tileSaveStockStl(int32_t work, const wchar_t* path, bool text = false);
