// Tile mode: the tiles one image column meets, walked from near to far along the column's
// line in the grid plane, each swept into the column's free rows.
#pragma once
#include "render/tile_records.h"

// The column at screen x crossing tile (column, row): its signed offset from the tile's near
// corner and its distances to the four corners, in image columns. -1 without a view.
long BassComputeColumnCrossing(const tagBassView* r, BassColumnCrossing* crossing, long column, long row, double x);
// -1 when tile (column, row), stretched by the stock's whole height, lies wholly above or
// below the viewport (never in a turned pass), else 0.
long BassTileOutsideView(const BassRenderContext& c, long column, long row);
// Walks image column `column`: 0, or the first failure of a tile (-1: more than four boards
// active at one height, or the free rows ran out of nodes). A malformed board (-502) skips
// its tile; the walk goes on.
long BassWalkColumnTiles(BassRenderContext& c, long column, BassFreeRowList& rows);
