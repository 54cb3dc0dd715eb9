// Where along a straight move the tool first meets the grid stock: the fraction of the move
// that runs in air (0: touching at the start, 1: free, above 1: beyond the end).
#pragma once
#include <cstdint>

#include "gridstock/cell_walks.h"
#include "sl_types.h"
#include "core/engine_status.h"


// The contact state of the last call.
struct GridContactState {
    int32_t gap = 0; // smallest gap of the plunge test, in height units
    CellPos contact{};
    CellPos probe{};
};
GridContactState& zmapContactState();

// The 3-axis grid, with the current tool mask and its rings. Without a tool mask it reports
// -7012 and answers 0.
double zmapFirstContactAlongLine(double x0, double y0, double z0, double x1, double y1, double z1);
// The 5-axis grid, with the current tool's profile at the path's tool posture: the ring
// points below the cutting edge level that face the move walk it through the stacked cells.
// 0 for a move within one cell; without a tool it reports -7012 and answers 0.
double zmapFirstContactTilted(double x0, double y0, double z0, double x1, double y1, double z1);
// The first cell of the tool mask placed at a grid point that reaches the stock, or null.
const CellPos* zmapMaskProbe(int32_t column, int32_t row, int32_t height);
// Runs the quads of the whole tool surface at a grid point; the contact cell or null.
const CellPos* zmapTouchProfileRings(int32_t column, int32_t row, int32_t height);

// 5-axis cells: 1.0 when a span holds the height strictly inside, else 0.0.
double zmapStackHit(int32_t column, int32_t row, int32_t height);
// The first span boundary crossed from h0 to h1, -1 when none.
long zmapStackCrossing(int32_t column, int32_t row, int32_t h0, int32_t h1);
