// The entry points of the active stock engine. One engine is chosen at start-up from the
// engine mode flags; every stock operation of the work model (cut a move, build, load,
// save, draw) calls through this table. An empty slot means the engine does not offer it.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct WorkItem;
struct postures; // a view record of the 3D view
struct tagSLpolygon4;
struct PickDetail; // what the view's pick reports of a point on the cut stock

// How finely an engine's stock holds material, for the callers that test it point by point.
struct StockSampling {
    txpos min{}, max{};    // the stock's box in world coordinates
    double cellWidth = 0;  // across a cell, mm
    double heightStep = 0; // one height unit, mm
};

// The highest stock over a tool tip within a radius of its axis, as a height over the tip,
// and how far from the axis the nearest cell of that height lies; 0, 0 when none.
struct StockAbove {
    double height = 0;
    double radial = 0;
};

// Motion types a cut slot receives.
constexpr int16_t kWrkMotionCutting = 3;
constexpr int16_t kWrkMotionRapid = 5;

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

    // What the run, the views and the analyses ask of the stock; an empty slot means the
    // engine keeps nothing of the kind, and the caller goes on without it.
    void (*startRun)() = nullptr;           // the run reset: what the engine's checks recorded starts over
    int32_t (*addToolReport)() = nullptr;   // the engine's part of the tool report: 0, -1 when a run-log line failed, 1 with nothing recorded
    void (*forgetRunChecks)() = nullptr;    // frees what the engine's checks recorded of the run
    void (*prepareCuttingTool)() = nullptr; // the station's cutting tool changed: the engine builds its own form of it
    // The box of the work's stock in world coordinates; false when the engine holds none for it.
    bool (*stockBox)(int32_t work, txpos* min, txpos* max) = nullptr;
    // 1 when the view's pick point lies on the work's stock, with the point in world coordinates.
    long (*pickStock)(int32_t work, postures* view, txpos* world) = nullptr;
    // The move, the tool and the contact that cut the work's stock at a picked point; false when none.
    bool (*cutDetailAt)(int32_t work, const txpos& point, PickDetail* detail) = nullptr;
    // How finely the work's stock holds material; false when the engine holds none for it.
    bool (*materialSampling)(int32_t work, StockSampling* sampling) = nullptr;
    // Whether the work's stock holds material at a point in world coordinates.
    bool (*materialAt)(int32_t work, const txpos& point) = nullptr;
    StockAbove (*stockAbove)(const txpos& tip, double radius) = nullptr;
    double (*cellArea)() = nullptr; // the plan area one cell of the stock stands for, mm2; 0 without cells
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
