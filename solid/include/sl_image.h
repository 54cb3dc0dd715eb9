// Turning a raster of 32-bit values about a centre, by nearest sample.
#pragma once
#include "sl_types.h"

#include <cstdint>

// Writes every destination pixel (j, i) with the source pixel nearest to its turned
// position; pixels that fall outside the source get *fill (0 when fill is null). The
// angle is in radians. Source and destination must not overlap. Returns 0.
SL_API int slImageRot2D(const int32_t* source, int sourceWidth, int sourceHeight, double sourceCx, double sourceCy,
                        int32_t* dest, int destWidth, int destHeight, double destCx, double destCy, double angle,
                        const int32_t* fill);
