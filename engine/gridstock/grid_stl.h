// Binary STL export of the grid stock: every cell is a column holding runs of material (one
// run from the box bottom to its height in the 3-axis grid, the cell's merged stack in the
// 5-axis grid), each run with a bottom, a top and the walls its neighbours do not cover.
// Walls carry every height at which another face meets their vertical edges, so the
// triangles share their edges and the surface is closed.
#pragma once
#include <cstdint>

// Writes the model's cells as binary STL in model coordinates. 0, -1 without a grid model,
// or the STL writer's failure (nothing is left at the path).
long grdExportStl(const wchar_t* path);
// The triangles the export writes, for a caller that wants them without a file: each with
// its normal and three corners, handed to the sink; the count.
using GridTriangleSink = void (*)(void* context, const double normal[3], const double corners[9]);
int64_t grdEmitStl(GridTriangleSink sink, void* context);
