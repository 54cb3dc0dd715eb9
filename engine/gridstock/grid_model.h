// The height-grid stock model: one model at a time, held by the engine. Mode 1 keeps one
// height per cell (SOLID3); mode 2 keeps per cell a chain of 16-byte span records numbered
// from 1 (SOLID5), stored in row blocks and two overflow pools. Heights are 14-bit integers
// in height units above the box's min z. The memory budget sizes the grid and the pools; the
// model takes memory for its cells and for the pool records a cut writes, not for the budget.
#pragma once
#include <cstdint>
#include <vector>

#include "gridstock/record_pool.h"
#include "sl_types.h"

constexpr int32_t kGridMode3Axis = 1;
constexpr int32_t kGridMode5Axis = 2;
constexpr int32_t kGridMaxHeight3 = 16383;
constexpr int32_t kGridMaxHeight5 = 16382;
constexpr uint16_t kGridHeightBits = 0x3FFF;
constexpr uint16_t kGridProtectedBit = 0x8000;
// The colour kind of a cell a collision or gouge left (high byte of a colour code).
constexpr uint16_t kGridCollisionColour = 0x600;

// One cell of mode 1: mark colour, top colour, height word (bits 0-13 height, bit 15 protected).
struct GridCell3 {
    uint16_t mark;
    uint16_t top;
    uint16_t height;
};
static_assert(sizeof(GridCell3) == 6);

// One solid interval of a mode-2 cell with the attribute words of its faces.
struct CellSpan {
    uint16_t top;
    uint16_t bottom;
    uint16_t topAttr;
    uint16_t bottomAttr;
    uint16_t sideAttr;
    uint16_t state;
};
static_assert(sizeof(CellSpan) == 12);

// Link bits of a CellRecord.
constexpr uint32_t kLinkNumber = 0x3FFFFFFF;
constexpr uint32_t kLinkHit = 0x40000000;     // the number is a hit (pending) record
constexpr uint32_t kLinkTouched = 0x80000000; // last hit record: the number is the next touched cell

// The 16-byte unit of mode-2 storage: a link and a span.
struct CellRecord {
    uint32_t link;
    CellSpan span;
};
static_assert(sizeof(CellRecord) == 16);

// Shape codes of the stock the grid was built for.
constexpr int32_t kGridShapeBox = 8451;

struct GridStock {
    int32_t mode = 0; // 0: no model
    char kind[16] = {};
    txpos origin{};
    // Model coordinates of column 0, row 0 and height 0, and the box's far corner.
    double originX = 0, originY = 0, originZ = 0, maxx = 0, maxy = 0, maxz = 0;
    double sx = 0; // cells per millimetre (X and Y)
    double hs = 0; // height units per millimetre
    double sy = 0;
    double pitch = 0;
    int32_t nx = 0, ny = 0; // last cell indices
    int32_t rowLength = 0;
    int32_t cellCount = 0;
    int32_t shapeCode = kGridShapeBox;
    double shapeSizes[5] = {}; // box X, Z, Y sizes (0 for bars); bar length and diameter (0 for a box)
    double stockHeight = 0;    // the box's Z size, or the bar's diameter
    // A comparison result's reference work and its date stamp; empty for a plain stock.
    char referencePath[260] = {};
    char referenceDate[64] = {};
    double compareTolerances[2] = {}; // gouge and uncut of that comparison
    double viewMatrix[16] = {}; // the view the grid was built for, kept in its work file
    int32_t formatVersion = 1; // of the file the model was read from: 0 the older 4-byte cells
    int64_t budget = 0; // model memory in bytes
    double cellVolume = 0; // one height unit of one cell, mm3
    double cellSize = 0;
    double heightUnit = 0;
    uint16_t cutColour = 0; // or-ed into faces made by a cut
    // A recolour request stamps the colour kind into the kind byte of the 3-axis cells'
    // colour codes at the next mark reset, which clears the request.
    int16_t colourKind = 0;
    int32_t recolourRequest = 0;
    int16_t jigFlag = 0;    // mode-1 writes mark the cells as protected jig surface
    double thickness = 0;   // the wall thickness the cells were grown by; 0 for a plain model
    int32_t ownerWork = -1; // the work the model was built for (one model for the engine)

    // Mode 1: cellCount cells.
    std::vector<GridCell3> cells;

    // Mode 2: row blocks, row pointers and the two overflow pools.
    std::vector<std::vector<CellRecord>> blocks;
    std::vector<CellRecord*> rows;
    RecordPool pool1, pool2;
    int32_t rowsPerBlock = 0;
    int32_t firstPoolRecord = 0;
    int32_t firstPool2Record = 0;
    int64_t poolBytes = 0;

    // Record pool bookkeeping.
    uint32_t freeHead = 0;
    int64_t freeCount = 0; // records on the free list
    int32_t nextFresh = 0;
    int64_t freshLeft = 0;
    int16_t abort = 0;

    // Touched-cell list of the cells with hit records.
    int32_t touchedFirst = 0;
    int32_t touchedLastHit = 0;
    int32_t touchedCount = 0;
    int32_t finishMode = 1;

    // Bookkeeping of a merge.
    int16_t changed = 0;
    int32_t changedMin[2] = {0, 0};
    int32_t changedMax[2] = {-1, -1};
    int16_t nonCuttingContact = 0;
    int16_t moveContact = 0; // the current move touched the stock
    bool lastMoveVertical = false; // the last move marked on the grid had a vertical component

    // The work-array count a work file's header records (0 until a model is allocated).
    int32_t workCount = 0;
};

// The engine's one grid model.
GridStock& grdModel();

// A new grid's view: tilted 10 degrees about X, then turned 7 degrees about Z.
void grdSetBuildView(GridStock& g);

// Rounds half away from zero, as every position-to-grid conversion does.
int32_t grdRound(double v);
int32_t grdCellX(const GridStock& g, double x);
int32_t grdCellY(const GridStock& g, double y);
int32_t grdHeight(const GridStock& g, double z);
// The grid points lie on the box's faces: a point on an edge of the grid stands for the half
// of its pitch square inside the box, a corner point for the quarter. Its share in quarters
// (4 inside), so that a box measures its own size rather than one pitch more each way.
inline int32_t grdPointQuarters(const GridStock& g, int32_t ix, int32_t iy)
{
    return (ix == 0 || ix == g.nx ? 1 : 2) * (iy == 0 || iy == g.ny ? 1 : 2);
}
// Rows are laid out at the X pitch, so the box's far Y face lies up to half a pitch before or
// after the last row: the last row's share of the box along Y, in pitches (a half when the face
// is on the row, as for every other edge).
double grdLastRowShare(const GridStock& g);
// The first/last index of a row's cell number.
inline int32_t grdHeadRecord(const GridStock& g, int32_t ix, int32_t iy) { return iy * g.rowLength + ix + 1; }

// The whole number of cells nearest a width at the pitch asked (at least one): the model's
// pitch is the width over it before the budget makes it any coarser.
double grdWholeCells(double width, double pitch);
// Sizes the model over a box at a pitch (the pitch grows when the budget cannot hold the
// cells), frees the old model, allocates and empties the cells. 0, or -1 on failure.
long grdBuildGrid(int32_t mode, const double box[6], double pitch, int64_t budget);
// Frees the model and starts an empty one of the mode and budget (the 3-axis cell array is
// kept for a next layout of the same cell count).
GridStock& grdFreshModel(int32_t mode, int64_t budget);
// The mode-2 record n (trusted: numbers come from the model's own links).
CellRecord* gridCellPtr(int32_t n);
// The cells of a sized 3-axis grid (the array in place when it has the grid's cell count).
long grdAllocSolid3();
// The row blocks and pools of a sized and laid out 5-axis grid.
long grdAllocSolid5();
long grdBuildSolid5Blocks();
// The mode-2 block and pool layout of a sized grid within its budget, no record issued.
void grdLayoutSolid5(GridStock& g);
// Resets (fill 0) or strips the marks (any other fill) of every cell.
void grid5AxisResetCells(int32_t fill);
void grdFreeSolid3();
void grdFreeSolid5();
// Frees everything of the model.
void grdFreeModel();
