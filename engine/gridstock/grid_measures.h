// Measures of the grid stock: its volume, the extent of its occupied cells and its centre of
// mass. Every cell counts, the last row and column too: each cell stands for the square of
// one pitch around its grid point.
#pragma once
#include "sl_types.h"

struct GridMeasures {
    double volume = 0;
    txpos extent{0, 0, 0}; // of the occupied cells
    txpos centre{0, 0, 0}; // of mass, model coordinates; the box minimum when empty
};

// The 3-axis grid; false (measures zero) without a 3-axis model.
bool wrkGridVolume3(GridMeasures* out);
// The 5-axis grid; false (measures zero) without a 5-axis model.
bool wrkGridVolume5(GridMeasures* out);
