// The coarse grid of the stock's outline polygon: how many tiles one cell spans.
#pragma once
#include <cstdint>

struct BassOutlinePlan {
    int32_t columns, rows;       // cells of the coarse grid as planned
    int32_t columnStep, rowStep; // tiles per cell
    int32_t quadBound;           // quads the plan allows
};

// The plan for nx × ny tiles; false when no coarse grid stays within the quad limit.
bool BassPlanOutline(int32_t nx, int32_t ny, BassOutlinePlan& plan);
