// The stock-engine interface. One engine is chosen at start-up from the engine mode flags
// (tile stock, 3-axis grid, 5-axis grid, turning, display only); every caller of a stock
// model (the run, the works layer, the views, the analyses, the shell) goes through the
// slots of this table and names no engine. An empty slot means the engine does not offer
// it. The engines fill their slots in an installer that session registers at start-up.
#pragma once
#include <cstdint>
#include <string>

#include "sl_types.h"

struct WorkItem;
struct postures; // a view record of the 3D view
struct tagSLpolygon4;
struct PickDetail; // what the view's pick reports of a point on the cut stock
struct tagGUIPackParams;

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

class tagToolList; // a station's cutting tool (txcut)

// One step of a move as the works hand it to a stock engine's cut slot.
struct StockCutMove {
    txpos start{}, end{};         // the step's start and end on the work
    int16_t motionType = 0;       // 3 cutting feed, 5 rapid
    bool checkCollisions = false; // the engine also checks the tool and holder against the stock
    tagToolList* tool = nullptr;  // the cutting tool of the path's station; null for none
};

// Removes what the tool sweeps over the move from the work's stock. Non-zero when the move
// changed the work (the caller then marks it modified).
using StockCutSlot = int32_t (*)(int32_t work, const StockCutMove& move);
// Builds the work's stock from a work file and places it at the position and rotation
// (either may be null).
using StockLoadSlot = long (*)(int32_t work, const wchar_t* path, const txpos* position, const txpos* rotation);
// Writes the work's stock as a work file.
using StockSaveSlot = long (*)(int32_t work, const wchar_t* path);
// Builds the work's stock from its shape. A failure also sets stkBuildFailed() to 1.
using StockBuildSlot = long (*)(int32_t work, WorkItem* item);
using StockDrawSlot = void (*)(int32_t work, postures* view, uint32_t flags);
// Fills the polygon set with the coarse outline of the work's stock: 0, or non-zero when the
// engine holds no stock for the work (the set is then left alone).
using StockOutlineSlot = long (*)(int32_t work, tagSLpolygon4* set);

struct StockEngineSlots {
    StockBuildSlot build = nullptr;
    StockCutSlot cut = nullptr;
    StockLoadSlot load = nullptr;
    StockSaveSlot save = nullptr;
    StockDrawSlot draw = nullptr;
    // The fast drawing of the stock by its coarse outline: while the view is turned, panned
    // or zoomed, and under the assembly list's items.
    StockDrawSlot drawOutline = nullptr;
    // The outline the machine model shows the stock by (engines whose stock is no tile stock).
    StockOutlineSlot buildOutline = nullptr;
    // Where a move (world coordinates) first meets the stock, for an engine that holds one
    // model it measures itself: true with the fraction of the move (1 when it meets nothing),
    // false when the engine holds no such model and the caller measures the works' stocks.
    bool (*firstTouch)(const txpos& start, const txpos& end, double* fraction) = nullptr;
    // Places the stock just built from the shape where loading its standard work file would
    // put it, for an engine whose built stock is the file's stock bar for bar (the caller
    // then skips reading the file back).
    long (*placeBuiltStock)(int32_t work, const txpos* position, const txpos* rotation) = nullptr;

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

    // The comparison of the stock with a design work of the engine's own kind, for an engine
    // that compares its stock itself; the model comparison's calls go to these when they are set.
    long (*compareWithDesign)() = nullptr;
    void (*discardComparison)() = nullptr; // frees the result
    void (*resetComparison)() = nullptr;   // the settings and the result start afresh
    long (*setComparisonDesign)(const std::wstring& path) = nullptr;
    void (*comparisonSettings)(tagGUIPackParams* pack) = nullptr;
    bool (*setComparisonTolerances)(const tagGUIPackParams& pack) = nullptr; // false: not finite, nothing changed
    // Writes the design work of a shape file, built at the stock's pitch; the stock stays as it was.
    long (*buildDesignWork)(const std::wstring& shapePath, const std::wstring& workPath) = nullptr;

    // Whether the load slot would take a work file, by its header and without touching the
    // stock: 0, or the failure the load would give.
    long (*checkWorkFile)(const wchar_t* path) = nullptr;
    // Writes the stock as binary STL in model coordinates: 0, or a negative status (nothing is
    // left at the path).
    long (*exportStl)(const wchar_t* path) = nullptr;
    // The pitch the stock was built at: coarser than asked when the stock had to fit its memory.
    double (*builtPitch)() = nullptr;
    double (*cellSize)() = nullptr; // the precision the stock holds, mm
};

// The slots of the engine chosen at start-up.
StockEngineSlots& stkSlots();

// A stock engine fills the slots it offers; engines are registered by their mode bit
// (kModeTileStock, kModeGrid3Axis, kModeGridMultiAxis, kModeTurning, kModeToolEdition).
using StockEngineInstaller = void (*)(StockEngineSlots& slots);
// Registers the installer of a mode; returns the one it replaces (null when none).
StockEngineInstaller stkRegisterEngine(int32_t modeBit, StockEngineInstaller install);

// Clears the slots and the interface's companion state, then chooses the engine from the
// mode flags (tile stock first, then 3-axis grid, 5-axis grid, turning, display only),
// starts what it needs (the tile stock's worker pool) and lets it fill the slots. Returns 0.
long stkSelectEngine();
// Worker count of the tile stock's pool: 1 when forced, else hardware threads - 1, at least 1.
int32_t stkTilePoolWorkers(bool singleWorker, unsigned hardwareThreads);

// The engine's build-failure flag: cleared by the caller before a build slot call.
int16_t& stkBuildFailed();
// The grid load slot's conversion-warning word (bits 0 and 1).
int32_t& stkConversionWarnings();
// Set by the machine-definition reader; the simulation reset then regroups the units.
int16_t& stkRegroupPending();
