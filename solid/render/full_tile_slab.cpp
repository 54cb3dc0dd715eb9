// Kind 40: every board is covered over the whole slab, so the slab fills the cell. The column
// sees its cap where the column's plane enters and leaves the cell, and a board face where the
// board is the stock's side (its bars mark it so) or the neighbour beyond it was cut away.
#include "render/tile_rasterisers.h"
#include "render/tile_slab_paint.h"

long BassDrawFullTileSlab(BassTileRenderRecord& t)
{
    const bool boards[4] = {true, true, true, true};
    return BassPaintTilePiece(*t.context, t, BassOutlineOfBoards(t, boards));
}
