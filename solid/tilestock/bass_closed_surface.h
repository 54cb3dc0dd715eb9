// The closed surface of a whole tile stock as an indexed triangle mesh: the material is
// sampled at the tile corners (where the boards meet) as columns of height intervals, and
// each column's faces are stitched with shared vertices so that every edge has exactly two
// triangles. Vertices sit over the tile centres, pulled onto the outline the boards record.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "tilestock/bass_record.h"

struct BassClosedSurface {
    std::vector<txpos> points;                          // in the stock's machine frame
    std::vector<std::array<uint32_t, 3>> triangles;     // counter-clockwise seen from outside
};

// Builds the surface of `stock`, its flat faces merged; false when the stock has no grid. A
// stock without material gives an empty mesh.
bool BassBuildClosedSurface(const SLbass* stock, BassClosedSurface& out);
// The same surface before merging: two triangles a tile on every flat face.
bool BassBuildTileSurface(const SLbass* stock, BassClosedSurface& out);
// Merges the triangles of each flat face and straight crease into fewer, larger ones; the
// surface stays where it was and closed.
void BassMergeFlatFaces(BassClosedSurface& mesh);
