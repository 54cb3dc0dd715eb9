// Board mode: one board drawn as the runs between consecutive bars of each chain, with the
// stock's view section cutting the runs.
#pragma once
#include "render/free_rows.h"
#include "render/render_vertex.h"

// Walks the bars in `pair.bars` (upward when the pass's lower heights lie nearer, else
// downward from the top), makes each run's two vertices and draws them. `pair` carries the
// tile's template (bases, tile, column, board code). 0, or -1 when drawing can stop: the
// column is full, or its free-row list ran out of nodes (then not empty); -502 when a run
// opener ends the board.
long BassRenderBoardPairs(const SLbass* stock, tagBassView* r, BassVertexPair& pair, BassFreeRowList& list);
// The run's vertices from its bars, cut by the view section. 0 to draw, -1 cut away.
long BassMakePairVertices(const SLbass* stock, const tagBassView* r, BassVertexPair& pair);
void BassVertexFromBar(const SLbass* stock, const tagBassView* r, BassVertex& v, BassVertexPair& pair);
// A vertical section's face: the section colour and the plane's normal.
void BassSectionNormal(BassVertex& v, const SLbass* stock, const tagBassView* r, BassVertexPair& pair);
// A vertex put onto a horizontal section at the section height.
void BassSectionVertex(const SLbass* stock, const tagBassView* r, BassVertex& v, BassVertexPair& pair);
