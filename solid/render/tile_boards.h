// Board mode: which of a tile cell's four boards are drawn, and in which order, from the
// near corner and the board family the column meets first.
#pragma once
#include "render/board_pairs.h"
#include "render/render_context.h"

// The three drawers a walk prepares for a cell (bases and tile of each).
struct BassBoardDrawers {
    BassVertexPair* pairs[3];
};

// Lists: 0 the cell's X board, 1 its Y board, 2 the X board of the next row, 3 the Y board
// of the next column (any may be null). Draws one board when at least two hold bars. 0, the
// collection's -502, or -1 when the column's free rows ran out of nodes.
long BassRenderTileBoardsA(BassRenderContext& c, const BassBoardDrawers& d, const BassBarVector* const lists[4],
                           BassFreeRowList& rows);
// Lists 2 and 3 are the X and Y boards of the neighbour the caller chose. Draws up to two.
long BassRenderTileBoardsB(BassRenderContext& c, const BassBoardDrawers& d, const BassBarVector* const lists[4],
                           BassFreeRowList& rows);
