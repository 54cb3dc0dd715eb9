// Tile mode: one tile's surface rebuilt from the bars of its four boards by a sweep over
// heights, from the height nearest the viewer; each slab between two consecutive heights
// becomes one piece, drawn by the rasteriser of its kind into the column's free rows.
#pragma once
#include "render/tile_records.h"

// 0 when the tile was drawn or skipped; -1 when more than four boards are active at one
// height or the column's free rows ran out of nodes.
long BassMakeTileBuffer(BassRenderContext* c, const BassColumnJob* job);
// The bar of one board at height z between its bars b0 (the lower) and b1 (the upper).
void BassInterpolateBar(const BassTileRenderRecord& t, BassBar& out, const BassBar& b0, const BassBar& b1, uint32_t z);
// The saddle rule for a slab of four active boards: kind 31 and a sub-case, or 0 (no split).
uint16_t BassSaddleKind(const BassTileRenderRecord& t, int16_t& subCase);
// Turns the slab bars of boards a and b into full bars at their own heights (copies in
// `store`; the slots point at them). `kept` receives the four slot pointers for the restore.
void BassSplitSaddlePair(BassTileRenderRecord& t, int a, int b, BassBar store[4], const BassBar* kept[4]);
void BassRestoreSaddlePair(BassTileRenderRecord& t, int a, int b, const BassBar* const kept[4]);
