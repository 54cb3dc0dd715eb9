// Tile mode: the records a column task hands from its walk to the per-tile sweep and from
// the sweep to the piece rasterisers. Everything lives on the task's stack for one tile.
#pragma once
#include "render/free_rows.h"
#include "render/render_context.h"
#include "render/render_vertex.h"

#include <cstdint>

// Where one image column crosses a tile: the signed screen-column offset of the column from
// the tile's near corner, then its distances in image columns to the corners (0,0), (0,1),
// (1,0) and (1,1) (tile-local); values below 1e-10 are 0.
struct BassColumnCrossing {
    double q[5];
};

// One visible tile of a column, as the walk hands it to the sweep.
struct BassColumnJob {
    const BassColumnCrossing* crossing;
    int32_t tileIndex; // row x tiles per row + column + 1
    int32_t tileColumn, tileRow;
    double columnX;    // the column's screen x (the pixel centre)
    int32_t pixelColumn;
    BassFreeRowList* rows;
    double rowLow, rowHigh; // screen rows where the column meets the tile at height 0, lower first
    double awayU, awayV;    // the column's line in the grid plane, a unit step away from the viewer
};

// One of a tile's four boards during the sweep.
struct BassBoardCursor {
    const BassBar* nearBar; // the slab's bar on the near height
    int16_t nearCopy;       // nearBar points at nearStore (interpolated, spread or clipped)
    const BassBar* farBar;
    int16_t farCopy;
    const BassBar** lower; // &nearBar or &farBar: the slab's lower and upper bar
    const BassBar** upper;
    int32_t active;
    int32_t greatest; // larger raw position of the two slab bars
    int32_t endCode;
    int32_t index;    // the last real bar the sweep took from this board
    int32_t count;
    uint16_t heightSelector;
    int32_t nearMiss;
    const BassBar* next; // the bar at the next height in sweep order, null when exhausted
    const BassBar* first;
    BassBar nearStore, farStore;
};

// A saddle slab split into two halves: `active` while this slab is drawn as kind 31.
struct BassSplitRecord {
    int16_t active;
    int16_t board;
    int16_t subCase; // 0, 1, 10 or 11
    const BassBar* bar;
    int32_t armedBy; // boards that armed it in one step
};

struct BassBoundaryState;

constexpr uint16_t kBassPieceNone = 0, kBassPieceCorner = 10, kBassPieceBand = 20, kBassPieceNotched = 30,
                   kBassPieceSaddle = 31, kBassPieceFull = 40;

struct BassTileRenderRecord {
    tagBassView* view;
    const BassRenderContext* context;
    const BassColumnJob* job;
    BassBoardCursor* cursors[6];
    uint32_t activeCount;
    int32_t handled;
    int32_t nearHeight, farHeight; // lower and upper height while a piece is drawn
    int32_t runStarts, runEnds;
    BassSplitRecord* split;
    uint32_t spread;
    uint16_t kind;
    double tileSize, zStep;
    int16_t comparison;
    uint8_t comparisonCodes;
    uint32_t sectionState;
    int8_t saddleBoards[2];   // the two boards made full for the saddle half being drawn
    const BassBar* capSource; // the near cap's colour and normal, when not its own bars' (kinds 20, 30)
    BassBoundaryState* boundary; // the boundary line crossing the tile, when one is kept
};
