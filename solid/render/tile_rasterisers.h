// Tile mode: the rasterisers of the slab kinds the sweep finds. Each decides the outline of
// the material its kind leaves in the tile cell and hands it to the slab painter, which draws
// what the job's column sees of it into the column's free rows. Each returns 0, or -1 when the
// column's free rows ran out of nodes.
#pragma once
#include "render/tile_slab_paint.h"

// Kind 40: all four boards covered over the whole slab; the slab fills the cell.
long BassDrawFullTileSlab(BassTileRenderRecord& t);
// Kind 10: material at a corner of the cell, on the two boards meeting there, cut off by a wall.
long BassRasterCornerPiece(BassTileRenderRecord& t);
// Kind 20: material along one board (the single board) between the two boards facing each
// other across the cell, bounded by one wall from one of those to the other.
long BassRasterBandPiece(BassTileRenderRecord& t);
// Kind 30: all four boards hold material but one corner is cut off by a wall. Kind 31: the
// half of a saddle (two opposite corners cut) whose two boards the sweep made full.
long BassRasterNotchedPiece(BassTileRenderRecord& t, int kind);
// A saddle half: the outline cut at the cell's diagonal that does not touch cutCorner (bit 0
// its x, bit 1 its y), keeping the side that holds it; the cut is a dividing edge, not a face.
void BassSaddleSplit(int cutCorner, BassPieceOutline& o);

// Kinds 20 and 30: the bar whose colour and normal the cap nearest the viewer takes when one or
// two of the slab's boards go on past that cap (their bars there hold the colour of the wall
// they go on into): the first active board that does not. Null when no board or three and
// more go on, or when every board does.
const BassBar* BassCapSource(const BassTileRenderRecord& t);
