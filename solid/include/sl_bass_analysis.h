// Analyses of a cut tile stock besides the model comparison (sl_bass_compare.h): removing
// a part cut free from the rest (scrap), finding the moves that cut picked points (feature
// search), a coarse quadrilateral outline for the machine model, and bringing a revolved
// turning profile up to date after milling.
#pragma once
#include "sl_geom_status.h"
#include "sl_types.h"

struct SLbass;
struct tagfacets;
struct tagRvls;
struct tagSLpolygon4;

// Scrap removal. Whether the stock may be cleared part by part: false for a null stock or
// when a tile holds more than one separate full-width layer on both boards.
SL_API bool slIsValidBassScrap(SLbass* stock);
// Empties every tile reachable from tile (x, y) through tiles whose material reaches across
// the shared border, and marks each emptied tile changed. 0; -1 for a null stock or a tile
// outside the grid (nothing changed).
SL_API long slEraseScrapPartBass(SLbass* stock, long x, long y);

// A coarse closed model of the stock for the machine model: a height field over the tile
// grid (at most about 3000 quads), a flat bottom and walls along the grid's border, in
// world coordinates. `mode` goes to slSetFormPolygon4 for every quad. The polygon holds
// exactly the quads made. 0; -1 for a null argument; -6 out of memory (count 0).
SL_API long slCnvBassToPolygon4(tagSLpolygon4* polygon, SLbass* stock, long mode);
