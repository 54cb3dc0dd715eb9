// Tile mode: the vertex pairs the slab painter hands to span insertion, and the bars their
// faces take colour and normal from.
#pragma once
#include "render/tile_records.h"

// The pair's tile, absolute tile, image column and section flags from the job, its screen and
// world base at the view's near corner of the tile; returns the record's section state.
uint32_t BassPairHeader(const BassTileRenderRecord& t, BassVertexPair& pair);
// The pair of a and b (the one with the smaller screen row first), its run moved onto the
// pixel centres it holds, into the job's free rows. 0, or -1 when the rows ran out of nodes.
long BassEmitTilePair(const BassTileRenderRecord& t, const BassVertex& a, const BassVertex& b, int32_t faceCase,
                      uint32_t sectionState);
// A cap's colour and normal, on both sides of the vertex, from the first active board's slab
// bar of that side (upper or lower) that the sweep did not make up, else from the first active
// board's. False when no board is active.
bool BassFillFaceColours(const BassTileRenderRecord& t, BassVertex& v, bool upper);
// One side of a vertex from a bar: above takes the bar's colour, normal and comparison code
// above, below those below; the normal turned by the pass's posture.
void BassVertexSideFromBar(const tagBassView* r, BassVertex& v, const BassBar* b, bool above);
// Whether both slab bars of a board mark it as the stock's side face (position 1025).
bool BassSideMarker(const BassBoardCursor& c);
