// How a grid is laid out over a work's box: the pitch grows until the cells fit the model
// memory, a box narrower than 50 pitches gets 75 cells across, and the 3-axis grid refuses
// fewer than 48 cells along X or Y (the 5-axis grid only warns).
#pragma once
#include <cstdint>

#include "sl_types.h"
#include "core/engine_status.h"

constexpr long kMsgGridPitchOfSmallBox = -3002;
constexpr long kMsgGridTooFewCells = -3003;
constexpr long kMsgGridMemoryLowered = -3004;

// Lays out the engine's model over the box at the requested pitch: cell counts, scales, the
// box actually covered, the pitch used; the cells are allocated for the layout afterwards.
// 0, or -1 (the 3-axis model cannot be laid out), or -3000 (not even the coarsest grid fits
// the budget).
long grdSetupGrid3(const txpos& min, const txpos& max, double pitch);
long grdSetupGrid5(const txpos& min, const txpos& max, double pitch);

// The stock code the grid header keeps for a work's shape code, and the shape fields that
// go with it (box sizes X, Z, Y; bar length and diameter; stock height).
struct GridShapeFields {
    int32_t code;
    double boxX, boxZ, boxY, barLength, barDiameter, height;
};
GridShapeFields grdShapeFields(int32_t mode, int32_t shapeCode, const txpos& min, const txpos& max);

// Frees the old model, allocates and lays out the grid of the mode over the box and empties
// every cell: 0, -1, or the setup's negative result.
long wrkBuildGridFromBox(int32_t mode, const txpos& min, const txpos& max, int32_t shapeCode, double pitch,
                         int64_t budget);
