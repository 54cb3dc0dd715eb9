// The surface of a tile stock as triangles: the local surface of one tile between two
// heights appended to a polygon mesh (thickness measuring), and the closed surface of the
// whole stock written as an STL file in the stock's machine frame.
#pragma once
#include "sl_bass.h"
#include "sl_facets.h"

// Appends the triangles of tile (column, row) between heights h1 and h2 (bar height units,
// either order) to `facet`. 0 when the sweep ran out of pieces; -1 when it stopped on a
// single board or without progress (the triangles emitted so far stay), or for a null stock.
// The tile indices are not validated.
SL_API int slCreateSurfaceBass(SLbass* bass, SLfacet* facet, int column, int row, int h1, int h2);

// Writes the closed, outward-oriented surface of the whole stock as STL (binary when
// `binary` is non-zero, else text) through a temporary file that replaces `path` only on
// success. Waits first for the moves queued on the stock. Coordinates are the stock's
// machine frame: body point times the posture (when turned) plus the body origin in the world. 0, kSlBassErrNoStock for a null stock or one without material, or a negative
// code of sl_stl.h.
SL_API long slSaveBassToStl(SLbass* stock, const wchar_t* path, int binary);
