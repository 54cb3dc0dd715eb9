// The last stage of the rasterising path: a vertex pair becomes a run of rows of its image
// column, clipped to the column's free rows, and the free part is written.
#pragma once
#include "render/free_rows.h"
#include "render/render_vertex.h"

// The rows the pair covers, written where still free. 0, or -1 when an interval had to be
// split with no spare node left (the column cannot be finished correctly).
long BassRenderPairSpans(tagBassView* r, const BassVertexPair& pair, BassFreeRowList& list);
// The same by the tile sweep's rule and writer, whatever the pass's mode.
long BassRenderTilePairSpans(tagBassView* r, const BassVertexPair& pair, BassFreeRowList& list);
// The writers of the two modes: rows s..t of the pair's column (rows outside the image are
// skipped), depth and shaded colour, or the comparison records.
void BassWriteBoardRows(tagBassView* r, const BassVertexPair& pair, int32_t s, int32_t t);
// The depth steps from the run's first row runStart whichever rows are free, so that a row's
// depth does not depend on what covered the rows before it.
void BassWriteTileRows(tagBassView* r, const BassVertexPair& pair, int32_t runStart, int32_t s, int32_t t);
// Records the pair's tile and the height at the pass's pick row, when the pair spans that row.
void BassRecordPickHit(tagBassView* r, const BassVertexPair& pair);
