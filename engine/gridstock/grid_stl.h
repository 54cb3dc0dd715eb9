// Binary STL export of the 3-axis grid stock: every cell with material is a column from the
// box bottom to its height, with a bottom, a top and the walls its neighbours do not cover.
// Walls carry every height at which another wall meets their vertical edges, so the
// triangles share their edges and the surface is closed.
#pragma once
#include <cstdint>

// Writes the model's cells as binary STL in model coordinates. 0, -1 without a 3-axis model,
// or the STL writer's failure (nothing is left at the path).
long grdExportStl3(const wchar_t* path);
// The triangles the export writes, for a caller that wants them without a file: each with
// its normal and three corners, handed to the sink; the count.
using GridTriangleSink = void (*)(void* context, const double normal[3], const double corners[9]);
int64_t grdEmitStl3(GridTriangleSink sink, void* context);
