// Board mode: the tiles one image column meets, walked from near to far, each cell's boards
// drawn into the column's free rows.
#pragma once
#include "render/free_rows.h"
#include "render/render_context.h"

// 0 draw, -1 skip: the tile lies on the removed side of the stock's view section. Sets the
// on-plane and closed-side flags for a tile on the plane.
long BassCheckSectionTile(const BassRenderContext& c, long column, long row, int16_t& onPlane, int16_t& closedSide);
// The pass's tile grid: the stock's, or during a comparison the grid the comparison names.
void BassPassGrid(const BassRenderContext& c, long& nx, long& ny);
// Frees the rows of image column `column` the pass draws, cleared first in an incremental
// pass; false when the pass draws none of them.
bool BassBeginColumnRows(const BassRenderContext& c, long column, BassFreeRowList& rows);
// Walks image column `column`: 0, or the first failure of a cell (-1: the free rows ran out of
// nodes). A malformed board (-502) skips its tile; the walk goes on.
long BassWalkColumnBoards(BassRenderContext& c, long column, BassFreeRowList& rows);
// The same for a view along the vertical axis: the column's image rows walked one by one,
// each row's tile drawn from its own boards and the two next ones. A malformed board ends
// the column with -502.
long BassWalkColumnRows(BassRenderContext& c, long column, BassFreeRowList& rows);
