// The work edit's steps on the height-grid stock, filled into the stock-engine interface's
// edit slots.
#pragma once
#include <cstdint>

struct StockEngineSlots;

// Turns the 3-axis grid about the vertical line through its work origin (whole mm): code
// 0 a quarter turn counter-clockwise, 1 a half turn, 2 a quarter turn clockwise; any
// other code changes nothing. 0, -1 without a 3-axis grid, -100 without memory.
long wrkEditTurnGrid(int32_t code);
// Turns the 5-axis grid over by a half turn about the X (code 0) or Y (code 1) axis
// through its work origin. 0, -1 without a 5-axis grid, -100 when the pool is full.
long wrkEditTurnOverGrid5(int32_t code);
// Fills the edit slots of both grid modes.
void grdInstallEditSlots(StockEngineSlots& slots);
