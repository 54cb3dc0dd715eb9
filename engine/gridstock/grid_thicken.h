// The thickness offset of the 3-axis grid: every cell of material becomes a ball of radius T,
// so the grown grid is the work offset outward by T. The grid gains C = trunc(s T) empty
// cells on each side.
#pragma once
#include <cstdint>

constexpr long kThickenNoMemory = -3000;

// Grows the current 3-axis grid by T. 0; -1 without a 3-axis grid or with T <= 0 or not
// finite; -3000 when the grown grid does not fit the model memory (the grid is kept).
long grdThickenGrid(double thickness);
