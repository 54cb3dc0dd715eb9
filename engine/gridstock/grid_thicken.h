// The thickness offset of the 3-axis grid: every cell of material becomes a ball of radius T,
// so the grown grid is the work offset outward by T. The grid gains C = trunc(s T) empty
// cells on each side.
#pragma once
#include <cstdint>
#include "core/engine_status.h"


// Grows the current 3-axis grid by T. 0; -1 without a 3-axis grid or with T <= 0 or not
// finite; -3000 when the grown grid does not fit the model memory (the grid is kept).
long wrkThickenGrid(double thickness);
// Grows the current 3-axis grid from a work file of it: the file's grid with a margin of
// C cells replaces the model, then every cell is offset. 0; -1 as wrkThickenGrid; -5 the
// file cannot be opened (the path is the detail); the header check's status; -7 a read
// error; -1700 the file ends early or its counts do not hold; -3000 the model memory is
// too small (the megabytes needed are the detail). Every failure sets the cause location
// and leaves the model as it was.
long wrkThickenGridFile(const wchar_t* path, double thickness);
// The thickness check of the current work: saved to a private work file in the engine's
// work folder, grown from it, the file removed, the result saved to the path (nothing is
// saved for an empty path). 0 or a negative status.
long wrkThickenStock(const wchar_t* path, double thickness);
