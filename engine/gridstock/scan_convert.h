// Scan conversion of triangles into the height grid: per covered cell a height pair
// (upper first) and a shade pair for the 5-axis callers, or the highest surface written
// straight into the 3-axis cells. Shades (1..31) come from the fixed lighting of the display.
#pragma once
#include <cstdint>

#include "sl_types.h"

// A triangle corner in grid units: column, row, height.
struct GridCorner {
    int32_t ix, iy, iz;
};

using GridCellCallback = void (*)(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades,
                                  uint16_t flags, uint16_t extra);

// Facet kinds of the flag word.
constexpr uint16_t kFacetDown = 0x2000;
constexpr uint16_t kFacetUp = 0x4000;
constexpr uint16_t kFacetVertical = 0x8000;

void gridRasterTriangleCb(const GridCorner* corners, const uint16_t* shades, GridCellCallback callback,
                          uint16_t flags, const double* normal, uint16_t extra);
void gridRasterTriangleTop(const GridCorner* corners, const uint16_t* shades, uint16_t flags);
void gridWriteTopCell(int32_t index, int32_t height, uint16_t shade, uint16_t flags);
// A facet in model coordinates into the 3-axis grid; facets looking down are ignored.
void gridRasterFacet(uint16_t flags, const txpos* corners, const double* shades);
int32_t* gridDeltaToIndex(int32_t* out, double dx, double dy, double dz);
int32_t shadeFromNormal(double x, double y, double z);
// A model position as a grid corner (rounded half away from zero, clamped into int32).
GridCorner gridCornerOf(const txpos& p);
