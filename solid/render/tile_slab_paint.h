// Tile mode: what one image column sees of one slab of one tile.
#pragma once
#include "render/tile_records.h"

// Draws the slab the record holds (lower and upper height, the active boards' slab bars)
// into the job's column: the face nearest the viewer at the slab's near height, the walls
// that face the viewer, and the stock's side faces on boards marked as such. 0, or -1 when
// the column's free rows ran out of nodes.
long BassPaintTilePiece(const BassRenderContext& c, BassTileRenderRecord& t, uint16_t kind);
