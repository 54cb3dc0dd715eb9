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
// How many separate parts the stock's material forms: tiles with material are joined across a
// shared border where either tile's material reaches it. 0 for a null or empty stock; more
// than 1 means there are loose pieces to remove.
SL_API long slCountBassParts(SLbass* stock);

// A coarse closed model of the stock for the machine model: a height field over the tile
// grid (at most about 3000 quads), a flat bottom and walls along the grid's border, in
// world coordinates. `mode` goes to slSetFormPolygon4 for every quad. The polygon holds
// exactly the quads made. 0; -1 for a null argument; -6 out of memory (count 0).
SL_API long slCnvBassToPolygon4(tagSLpolygon4* polygon, SLbass* stock, long mode);

// Feature search: which moves cut the points picked on the drawn stock. Switch it on with
// target 1 (any other value switches it off), run the moves again through the cut with the
// feature flag, then read the found picks.
constexpr long kBassFeatureTargetPicks = 1;
SL_API void slSetFeatureTargetBass(SLbass* stock, long target);
// Whether a move of a tool cutting with this colour code may have made a picked face.
SL_API bool slNeedSearchFeatureBass(SLbass* stock, long colour);
// Numbers the last pick (the engine numbers picks from 1; a pick is searched once numbered).
SL_API void slSetFeaturePickNumberBass(SLbass* stock, long number);
// Tests the pending picks against a move's swept tool (facets in the tool's frame, placed
// by `extra` when given; changed in place), and measures the distance of each new hit from
// the move along the tool axis of `posture`. 0; -1 without a stock or active search; -503
// without facets. The stock is not changed.
SL_API long slFeatureBass(SLbass* stock, tagfacets* facets, txpos start, txpos end, const tagSLm4x4s* posture,
                          const tagSLm4x4s* extra);
// The next found pick, each reported once: its number, point, second point and distance
// (-1 when not measured). False when none is left.
SL_API bool slGetDataFeaturePickBass(SLbass* stock, long* number, txpos* point, txpos* second, double* distance);
// Frees the picks and switches the search off.
SL_API void slBassFeatureFree(SLbass* stock);

// Brings a revolved turning profile up to date after milling: the stock's surface turned
// about its Z axis is rasterised into cells of `cell` (the cutting library passes half the
// tile size), its outline traced from the profile's first point, and every stretch where
// the profile runs away from the outline is replaced by the outline as line elements in the
// colours of the milled faces. The update edits a copy that replaces the profile only on
// success. 0 (also when nothing changed); -1 for a null or empty profile, no covered cell at
// the profile's start, an outline that does not close, or a profile that is not
// continuous; -6 out of memory.
SL_API long slApplyMillCutRvl(tagRvls* rvl, const SLbass* stock, double cell);
// The revolved raster keeps no debug text: writes an empty string into `text` (null allowed).
SL_API void slDebugInfoBassGrid2D(long item, wchar_t* text, long size);
