// Facet models into the grid stock. The 3-axis grid keeps the highest surface per cell; the
// 5-axis grid collects per cell every height where a facet crosses the column (hit records
// behind the cell's spans), then pairs faces looking down with faces looking up into spans.
// Near-vertical facets, which a column hardly ever crosses, are added by a wall pass.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "gridstock/cell_spans.h"
#include "stockengine/stock_engine.h"
#include "gridstock/scan_convert.h"
#include "sl_types.h"

// Facet classification of the 5-axis grid (the flag word of a facet's hits).
constexpr uint16_t kFacetSteepUp = 0xC000;
constexpr uint16_t kFacetSteepDown = 0xA000;
uint16_t zmapClassifyFacet(double nz);

// A near-vertical facet of the model, for the wall pass.
struct WallFacet {
    txpos normal;
    txpos corners[3];
};

// The wall facets of a conversion and their K x K buckets over the grid.
struct WallFacetSet {
    std::vector<WallFacet> facets;
    int32_t buckets = 0; // K
    std::vector<std::vector<int32_t>> bucketFacets;
};
WallFacetSet& zmapWallFacets();
// Sorts the wall facets into buckets (each facet into every bucket it reaches, plus two cells).
void wrkBucketWalls(int32_t k);

// A piece of wall of one cell, in height units.
struct WallSegment {
    int32_t lower = 0;
    int32_t length = 0;
    uint16_t attr = 0;
    int16_t side = 0;
    double pos[2] = {0, 0}; // positions of the lower and upper end along the cut line
};

using CellFinisher = int32_t (*)(int32_t mode, int32_t head);

// Kind 1 resets the touched-cell list; kind 3 scan converts one facet with the collector.
void zmapFacetCallback(int32_t kind, uint16_t flags, const txpos* corners, const double* shades,
                       GridCellCallback collector);
// The full collector (two-sided hits of steep and vertical facets) and the plain one.
void zmapRasterSpanCallback(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t flags,
                            uint16_t extra);
void zmapRasterSpanCallbackB(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t flags,
                             uint16_t extra);
// Finishes every touched cell, posting progress to the frame; a pending cancel request stops
// it and sets the abort flag. 0, or -1 when cancelled or aborted.
long zmapRunWithProgress(CellFinisher finisher);
int32_t zmapRasterFinishCallback(int32_t mode, int32_t head);
int32_t zmapRasterFinishCallbackB(int32_t mode, int32_t head);


// Skin and wall tolerances in height units (1 % and 0.5 % of the height range).
int32_t zmapSkinTolerance();
int32_t zmapWallTolerance();
// Merges wall segments (ascending) into a cell's spans (ascending); returns the new count.
int32_t zmapMergeWallSegments(std::vector<CellSpan>& spans, const std::vector<WallSegment>& segments);
// Adds a segment to a cell's list sorted by lower height.
void zmapAddWallSegment(std::vector<WallSegment>& list, WallSegment segment);
void zmapJoinWallSegments(std::vector<WallSegment>& list);
void zmapWallPass();
// Columns on a wall facing +x or +y inside the grid keep only the material beyond the wall, so
// that a solid inside the grid is as wide as it is, not one column wider.
void zmapTrimFacingWalls();

// The facet-to-grid driver of a build: every facet of the triangle list (three corners per
// triangle) into the current grid, then the finishing pass: the plain collector and finisher
// for a box or a bar, the full pair with its wall pass for any other shape. 0, or -1 on cancel
// or when the record pool ran out.
long wrkRasterFacets(const std::vector<txpos>& triangles, bool boxOrBar = false);
