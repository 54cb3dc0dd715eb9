// The path pick of the 3-axis grid: a point picked on the cut stock is traced to the move
// that cut it. The run's motion records are replayed through the 3-axis cut slot, which then
// cuts nothing: for each move it asks what the tool surface reaches over the picked cells,
// and the first move whose surface lies exactly at a picked cell's height is the one that
// left it there. The replay keeps that move and, for every picked point, where the tool was.
#pragma once
#include <cstdint>
#include <vector>

#include "core/vector_angles.h"
#include "gridstock/holder_check.h"
#include "sl_types.h"

struct GridCutter;

constexpr uint32_t kPathPickCuttingPart = 0x20; // the point lies within the cutting length
constexpr uint32_t kPathPickAboveCut = 0x40;    // the point lies above it (the holder's reach)

// A picked point's contact, measured from the tool position of the move that cut it.
struct GridPathContact {
    bool found = false;
    txpos moveStart{}, moveEnd{}; // the found move as the run made it (machine coordinates)
    PatchAxes axes;                // the move's direction and its angles to the axes
    GridTipCell toolCell{};        // the tip's cell where its surface met the point's cell
    txpos toolPoint{};             // that tip in the work's model coordinates
    double distance = 0;           // from the tool's axis to the point, in plan (mm)
    double direction = 0;          // of the point seen from the axis (radians)
    double radius = 0, diameter = 0;
    int32_t level = -1;            // the first profile level whose radius reaches the distance
    uint32_t flags = 0;            // kPathPickCuttingPart or kPathPickAboveCut
    double aboveCut = 0;           // with kPathPickAboveCut: the point's height above the cutting length
    // the path's state in the move
    int32_t toolNumber = 0;
    double feed = 0, spindleSpeed = 0;
    bool arc = false;
    double arcRadius = 0;
    int64_t block = -1; // the move's block (its character position)
};

struct GridPathPickPoint {
    txpos point{};      // model coordinates
    GridTipCell cell{}; // column, row, height units
    bool selected = true;
    bool hit = false;   // its cell was met exactly by the found move
    GridPathContact contact;
};

// The path pick's engine-owned state.
struct GridPathPickState {
    bool running = false;
    bool hitFound = false; // the header's path-pick hit flag
    GridTipCell hitCell{}; // the tool cell at the hit
    GridTipCell toolCell{}; // the tool cell of the cell being tested
    txpos candidateStart{}, candidateEnd{};
    std::vector<GridPathPickPoint> points;
};
GridPathPickState& grdPathPickState();

// The cell slot during a path pick: marks the selected points whose cell equals (x, y,
// max(z, 0)). Cells outside the grid are ignored. 0.
long gridCellCallbackPathPick(const GridTipCell* cell, uint16_t colour, uint16_t mark, int32_t limit);

// The cut slot's share while a path pick replays: the move (model coordinates of the work)
// is tested against the picked cells with the tool's cutter; on a hit the contacts are made.
void grdPathPickMove(const GridCutter& cutter, const txpos& a, const txpos& b);

// Picks points (machine coordinates, as a view pick gives them) on work's 3-axis grid and
// replays the run's motion records to find the move that cut them: 1 found, 0 not, -1 when
// the work holds no 3-axis grid or no point lies on it. The stock is left as it was.
long grdPathPickReplay(int32_t work, const std::vector<txpos>& points);
