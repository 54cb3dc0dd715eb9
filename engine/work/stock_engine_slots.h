// The entry points of the active stock engine. One engine is chosen at start-up from the
// engine mode flags; every stock operation of the work model (cut a move, build, load,
// save, draw) calls through this table. An empty slot means the engine does not offer it.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct WorkItem;
struct postures; // a view record of the 3D view
struct tagSLpolygon4;

// A cut slot receives the move's motion type (kMotionTypeCutting, kMotionTypeRapid).

// Non-zero when the move changed the work (the caller then marks it modified).
using WrkCutSlot = int32_t (*)(int32_t work, const txpos& start, const txpos& end, int16_t motionType);
// Builds the work's stock from the file and places it at the position and rotation (either may be null).
using WrkLoadSlot = long (*)(int32_t work, const wchar_t* path, const txpos* position, const txpos* rotation);
using WrkSaveSlot = long (*)(int32_t work, const wchar_t* path);
// A failure also sets wrkBuildFailed() to 1.
using WrkBuildSlot = long (*)(int32_t work, WorkItem* item);
using WrkDrawSlot = void (*)(int32_t work, postures* view, uint32_t flags);
using WrkGridCallback = long (*)(void* cell);
// Fills the polygon set with the coarse outline of the work's stock: 0, or non-zero when the
// engine holds no stock for the work (the set is then left alone).
using WrkOutlineSlot = long (*)(int32_t work, tagSLpolygon4* set);

struct StockEngineSlots {
    WrkCutSlot cut = nullptr;
    WrkLoadSlot load = nullptr;
    WrkSaveSlot save = nullptr;
    WrkBuildSlot build = nullptr;
    WrkDrawSlot draw = nullptr;
    WrkDrawSlot show = nullptr;
    WrkDrawSlot drawVariant1 = nullptr; // while the view is rotated, scrolled or zoomed
    WrkDrawSlot drawVariant2 = nullptr; // draw flags with bit 0x40000000
    WrkGridCallback gridCell = nullptr;
    WrkGridCallback gridCell2 = nullptr; // installed by the simulation reset in 5-axis grid mode
    WrkOutlineSlot outline = nullptr;    // engines whose stock is no tile stock
};

StockEngineSlots& wrkStockEngineSlots();

// A stock engine fills the slots it offers; engines register themselves by their mode bit
// (kModeTileStock, kModeGrid3Axis, kModeGridMultiAxis, kModeTurning, kModeToolEdition).
using StockEngineInstaller = void (*)(StockEngineSlots& slots);
// Registers the installer of a mode; returns the one it replaces (null when none).
StockEngineInstaller wrkRegisterStockEngine(int32_t modeBit, StockEngineInstaller install);

// Clears the slots and their companion state, then chooses the engine from the mode flags
// (tile stock first, then 3-axis grid, 5-axis grid, turning, display only) and starts what
// it needs: the tile stock's worker pool. Returns 0.
long wrkSelectStockEngine();
// Worker count of the tile stock's pool: 1 when forced, else hardware threads - 1, at least 1.
int32_t wrkTilePoolWorkers(bool singleWorker, unsigned hardwareThreads);

// The engine's build-failure flag: cleared by the caller before a build slot call.
int16_t& wrkBuildFailed();
// The grid load slot's conversion-warning word (bits 0 and 1).
int32_t& wrkConversionWarnings();
// Set by the machine-definition reader; the simulation reset then regroups the units.
int16_t& wrkRegroupPending();
