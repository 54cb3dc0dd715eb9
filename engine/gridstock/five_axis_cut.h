// The cut slot of the 5-axis grid: a straight move of a tool at any posture. The tool is the
// ring solid of its levelled profile (24 points per level); the move's swept volume is the
// convex hull of the tool at its two ends, laid into the grid as the band swept by the
// silhouette edges (edges between faces facing towards and away from the move) plus the two
// end poses (their halves facing away from and towards the move). Each covered column gets a
// pair of hit records, the lowest and the highest height of the sweep, and the merge takes the
// interval between them out of the cell's spans.
//
// The state below is one engine-owned record, read and written only under the engine lock
// (the cut slot runs inside a run, which holds it).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "gridstock/cell_walks.h"
#include "gridstock/five_axis_pick.h"
#include "gridstock/scan_convert.h"
#include "sl_types.h"
#include "core/engine_status.h"

constexpr int32_t kRingPoints = 24;
constexpr int32_t kMaxSilhouetteNodes = 4272;
constexpr int32_t kMaxRingSlots = 89;

struct CutToolProfile;
struct StockCutMove; // stockengine/stock_engine.h

// An edge of the ring solid between two ring points (level, point).
struct SilhouetteEdge {
    int16_t levelA, pointA, levelB, pointB;
};

struct FiveAxisCutState {
    // The move, in the grid's model coordinates.
    txpos start{}, end{}, move{}, direction{};
    txpos toolFrameMove{};   // the move in the tool frame
    double startGrid[3] = {}, endGrid[3] = {}; // tool tip in grid units (clamped)
    CellPos startCell{}, endCell{};
    int32_t toolKind = 0;
    double elevation = 0, elevationDegrees = 0, sinElevation = 0, azimuth = 0;
    uint16_t directionBits = 0; // 2 down the tool axis, 4 up, 8 with a lateral part
    int16_t axial = 0;          // 1 plunge, -1 retract, 0 any other move
    uint32_t arcClass = 0;
    // The arc the move's first step cut whole (model coordinates); radius 0 for a straight move.
    txpos arcCentre{}, arcEnd{};
    double arcRadius = 0;
    int16_t cutAbort = 0;
    GridCellCallback cellRoutine = nullptr;
    uint16_t extraWord = 0;
    // Pick replay.
    int16_t pickReplay = 0, pickActive = 0, pickAllFound = 0, pickReported = 0;
    txpos pickSegment[2]{};
    std::vector<GridPickPoint> pickPoints;
    int32_t triangleLevel = 0; // the highest tool level of the triangle being laid down
    // While set, the swept triangles go here (model coordinates, corners turned so that
    // their order gives the outward normal) instead of into the cells.
    std::vector<std::array<txpos, 3>>* sweptTriangles = nullptr;
    // Tool frame into the model: rows are the images of the tool's x, y and z axes.
    double posture[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The ring table: per tool level 24 points in model millimetres from the tip and in
    // grid units, and their shade codes.
    int32_t levelCount = 0;
    int32_t silhouetteRing = 0; // the widest ring: the tube of an axial move
    std::vector<std::array<txpos, kRingPoints>> ringModel;
    std::vector<std::array<txpos, kRingPoints>> ringGrid;
    std::vector<std::array<txpos, kRingPoints>> faceNormal; // outward normal of face (level, point), model frame
    txpos topNormal{}, bottomNormal{};
    bool openBottom = false; // the lowest ring has a radius: a disk closes it
    std::vector<SilhouetteEdge> silhouette;
    int32_t silhouetteVertices = 0;
    int32_t taggedStart = 0, taggedEnd = -1; // the band entries of the cutting range
    // What the last move wrote.
    int64_t bandTriangles = 0, capTriangles = 0, pairsWritten = 0;
};
FiveAxisCutState& grdFiveAxisState();

// The cut slot of the 5-axis grid edition: 1 when the move was handled, -1 for a turning
// tool (reported) or a work index outside the table, 0 when nothing was done.
int32_t grdCutMove5Axis(int32_t work, const StockCutMove& move);
// The slot's cell routine: the first face over a column hangs a pair of hit records behind
// the cell's spans, later faces widen the pair to the lowest and highest height swept.
void grdSweepCellWrite(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t flags,
                       uint16_t extra);
// One covered cell as the stock-engine cell slot receives it.
struct GridCellHit {
    int32_t ix, iy;
    int32_t heights[2];
    uint16_t shades[2];
    uint16_t flags, extra;
};

// Installs the ring table of the profile's levels first..last at the state's posture; false
// for fewer than two levels.
bool grdInstallRingTable(const CutToolProfile& p, int32_t first, int32_t last);
// Takes a move (model coordinates) into the state and classifies it in the tool frame of the
// state's posture: elevation, azimuth, direction bits, the axial flag.
void grdPrepareMove5Axis(const txpos& start, const txpos& end);
// Cuts one straight move with the ring table and posture installed in the state.
long grdSweepMove5Axis(const txpos& start, const txpos& end);
// The surfaces of the state's move through its cell routine, without the merge: 0, or
// -7905 for a collapsed silhouette (reported).
long grdSweepSurfaces5Axis(const txpos& start, const txpos& end);

// The fillers of the end poses: the half of the tool facing away from the move (A) or
// towards it (B), the rings below the silhouette ring, the silhouette ring's tube between
// the two poses, and the whole body at a pose.
void grdFillSilhouetteA(const double* tipGrid);
void grdFillSilhouetteB(const double* tipGrid);
void grdFillRings(const double* tipGrid);
void grdFillTopRing(const double* fromGrid, const double* toGrid);
void grdFillCap(const double* tipGrid);

// One triangle of a swept solid (model coordinates, the outward normal giving its shade and
// face flags) into the hit records of the columns it covers; the merge of those columns.
void grdSweepModelTriangle(const txpos* corners, const txpos& outward, int32_t highestLevel);
void grdMergeSweptCells();

// Detaches and frees every hit record hanging behind the spans of any cell (after a move
// that could not finish); the walks are bounded by the record count.
void grdDropSweepPairs();
// atan2(y, x), or +-pi/2 by the sign of y (+pi/2 for 0) when |x| < 1e-7.
double grdAtan2Safe(double y, double x);
