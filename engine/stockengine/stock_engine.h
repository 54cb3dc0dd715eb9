// The stock-engine interface. One engine is chosen at start-up from the engine mode flags
// (tile stock, 3-axis grid, 5-axis grid, turning, display only); every caller of a stock
// model (the run, the works layer, the views, the analyses, the shell) goes through the
// slots of this table and names no engine. An empty slot means the engine does not offer
// it. The engines fill their slots in an installer that session registers at start-up.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "sl_types.h"

struct WorkItem;
struct postures; // a view record of the 3D view
struct tagSLpolygon4;
struct PickDetail; // what the view's pick reports of a point on the cut stock
struct tagGUIPackParams;
struct tagSpecCompInterfaces; // the machine model's record of a component's shape
struct tagRvls;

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

// The shape kinds of the machine model's component record of a work.
constexpr long kStockShapeFacets = 1;
constexpr long kStockShapeTile = 2;
constexpr long kStockShapeTurning = 3;

// What the work property report tells of a stock.
struct StockMeasures {
    double volume = 0;
    txpos size{};   // across X, Y, Z (the turning stock: diameter in X, length in Z)
    txpos centre{}; // centre of gravity
    bool sizeOnly = false; // the engine measures the size alone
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

// The work edit's steps on a work's stock (the step kinds are in work/work_edit.h); an empty
// slot means the engine's stock does not take that step.
struct StockEditSlots {
    // One step (move by move, turn or turn over by code, begin, reset; the tile stock also
    // turns by the work's rotation angles on begin): 0 or the engine's failure.
    long (*step)(int16_t step, int32_t work, int32_t code, const txpos* angles, const txpos& move) = nullptr;
    // The edited work's box with its reference point at the origin; false without a stock.
    bool (*box)(long work, txpos* lo, txpos* hi) = nullptr;
    int32_t (*shapeCode)() = nullptr; // the shape the stock was built from (kShapeBox or a bar)
    // The stock's placement and sizes for the edit's property page.
    void (*properties)(long work, tagGUIPackParams* params) = nullptr;
    long (*recolour)(int32_t work, long colour) = nullptr; // the work's stock's cut colour: 0 or the failure
    // Keeps the work's stock in a work file before a step the origin offset cannot undo, and
    // reads it back.
    long (*keepCopy)(int32_t work, const wchar_t* path) = nullptr;
    long (*restoreCopy)(int32_t work, const wchar_t* path) = nullptr;
    // Erases what the view's last pick hit in the work's stock (board: the chain of bars at
    // the picked height, else the part cut free); false when the pick hit nothing.
    bool (*erasePicked)(int32_t work, bool board) = nullptr;
    bool (*validScrap)(int32_t work) = nullptr; // whether the stock holds a part cut free
    void (*end)() = nullptr;                    // the edit ends: the engine forgets what it kept
};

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
    // Writes the work's stock as STL: 0, or a negative status (nothing is left at the path).
    // The tile stock writes text STL when text is set; the grid writes its one model as binary
    // STL in model coordinates.
    long (*exportStl)(int32_t work, const wchar_t* path, bool text) = nullptr;
    // The pitch the stock was built at: coarser than asked when the stock had to fit its memory.
    double (*builtPitch)() = nullptr;
    double (*cellSize)() = nullptr; // the precision the stock holds, mm

    // Puts the work's stock at a position in machine coordinates: 0 or the engine's failure.
    long (*setStockPosition)(int32_t work, const txpos& position) = nullptr;
    // The box of the work's stock offset by offset: 0, kEngFailed without a stock.
    long (*stockBoxAt)(int32_t work, const txpos& offset, txpos* min, txpos* max) = nullptr;
    // Turns the work's stock by the work's rotation angles, or with back by their inverse
    // (upright, as the stock is saved and read): 0 also when there is nothing to turn.
    long (*turnStockByRotation)(int32_t work, const txpos& rotation, bool back) = nullptr;
    // The finest step the work's stock resolves, mm (0 without a stock).
    double (*stockResolution)(int32_t work) = nullptr;
    // Carries the milling done on the work's stock into the revolved profile it keeps, when
    // the engine keeps both: 0 or the engine's failure (reported).
    long (*applyRevolvedCut)(int32_t work) = nullptr;
    // The revolved profile the work's stock keeps for turning; null without one.
    tagRvls* (*revolvedStock)(int32_t work) = nullptr;
    // Makes a revolved stock profile begin where the chuck's solid (in the stock's frame;
    // null for none) grips it, from the side of the chuck type (0 outer, 1 inner): 1 when
    // the begin was set, else 0. Turning walks the profile from its begin, so the part
    // held in the chuck is the one a cut that parts the stock keeps.
    long (*gripStock)(const tagRvls* chuck, tagRvls* stock, int32_t chuckType) = nullptr;
    // Fills the machine model's component record with the work's stock and returns the
    // record's shape kind (kStockShape...). An empty slot means the machine shows the work by
    // its facets.
    long (*machineComponent)(int32_t work, tagSpecCompInterfaces* rec) = nullptr;
    // The stock's measures for the work property report; false without a stock.
    bool (*measureStock)(int32_t work, StockMeasures* measures) = nullptr;
    // Whether the engine keeps an image set of the work's stock for the views.
    bool (*holdsStock)(int32_t work) = nullptr;
    // Picks every work's stock at the view's pick point: the work nearest the viewer (its
    // tile and height written to the view record), or -1 for none hit.
    long (*pickNearestStock)(postures* view) = nullptr;
    // Picks the revolved profile the work's stock keeps at the window point (x, y from the
    // top): 1 with the point and normal, 0 for none there, -1 without a profile, 2 when the
    // form went to the pick list.
    long (*pickProfileForm)(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point,
                            txpos* normal) = nullptr;
    // What the set-up dialog shows of a work file before it is loaded (its pitch or
    // fineness and its box) into the dialog's block: 0, or kEngFailed with the failure posted.
    long (*workFileModelInfo)(const wchar_t* path, tagGUIPackParams* params) = nullptr;
    // Whether the work file holds a revolved profile (a mill-turn stock).
    bool (*holdsRevolvedProfile)(const wchar_t* path) = nullptr;
    // The pitch of the model the engine holds; false without one.
    bool (*modelPitch)(double* pitch) = nullptr;
    // Runs measure with the work's stock standing upright (its posture set aside), then puts
    // the posture back.
    void (*whileStockUpright)(int32_t work, const std::function<void()>& measure) = nullptr;
    // Draws the collision preview of the engine's collision records (the preview tool in a
    // side view, what lies beyond the collision's limit point marked) into the view.
    void (*drawCollisionPreview)(postures* view) = nullptr;
    StockEditSlots edit; // the work edit's steps

    // The cut-volume accounting of an engine whose cuts run as queued tasks (the tile stock):
    // each call queues a task that runs after every cut queued before it, so the caller keeps
    // the pointers alive until it waits for the tasks. openCutVolume starts a count on every
    // stock; closeCutVolume ends it and adds the sum to *single and to each output given;
    // closeCutVolumeKeepMax ends it, keeps the largest sum in *maximum and adds the sum to the
    // outputs; takeMaxCutVolume moves *maximum into *single and clears it.
    void (*openCutVolume)() = nullptr;
    void (*closeCutVolume)(float* single, double* out1, double* out2) = nullptr;
    void (*closeCutVolumeKeepMax)(double* maximum, double* out1, double* out2) = nullptr;
    void (*takeMaxCutVolume)(float* single, double* maximum) = nullptr;
    // With wait: what the cuts removed since the stocks were built or the last total (the
    // count starts again); without: what the stocks kept.
    double (*totalCutVolume)(bool wait) = nullptr;

    // The view's picks on a stock that finds where its points were cut by replaying the
    // run (the tile stock): keeps the point the view's pick left on the work's stock, giving
    // its id or -1 when the stock gives no point; replays the run for the points still
    // without a move; fills the move (start and end), the tool and the tip nearest the
    // picked point, false while no move was found; forgets them all.
    long (*addDetailPick)(int32_t work) = nullptr;
    long (*findDetailPicks)() = nullptr;
    bool (*detailOfPick)(long id, const txpos& point, PickDetail* detail) = nullptr;
    void (*clearDetailPicks)() = nullptr;
    // Keeps the point the view's pick left on the work's stock as the next picked feature:
    // its number (from 1), or -1 when the stock gives no point.
    long (*addFeaturePick)(int32_t work) = nullptr;
    // The pick of the turned stock under the window point (x, y) with its normal: 1 on the
    // stock, 2 when its profile's form was listed, 0 for nothing there, -1 without a stock.
    long (*pickTurnedStock)(int32_t work, postures* view, uint32_t flags, long x, long y, txpos* point,
                            txpos* normal) = nullptr;
    // The turning comparison of the turned profile with the target drawing of
    // compTurnSettings(): 0 done, 1 cancelled, negative on failure (the stock is as it was).
    long (*compareTurnedProfile)() = nullptr;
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
// Worker count of the tile stock's pool: 1 when forced, else the processors the engine may
// run on - 1, at least 1.
int32_t stkTilePoolWorkers(bool singleWorker, unsigned hardwareThreads);

// The engine's build-failure flag: cleared by the caller before a build slot call.
int16_t& stkBuildFailed();
// The grid load slot's conversion-warning word: which conversion the last load made.
int32_t& stkConversionWarnings();
constexpr int32_t kGridConvertedTo5Axis = 1; // a 3-axis body into the 5-axis grid
constexpr int32_t kGridConvertedTo3Axis = 2; // a 5-axis body into the 3-axis grid
// The run's cut-volume switch (set by the host with guiBatchSetCutVolume): while it is on,
// every cutting move of a tool whose cut-volume flag is set adds what it removed to the
// run cut volume.
bool& stkCutVolumeSwitch();
// The user's cancel request of a long stock operation (a grid build, a turning conversion),
// set from the GUI thread; the operation takes it with exchange(0).
std::atomic<int16_t>& stkCancelRequest();
// Set by the machine-definition reader; the simulation reset then regroups the units.
int16_t& stkRegroupPending();
