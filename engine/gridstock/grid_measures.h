// Measures of the grid stock: its volume, the extent of its occupied cells and its centre of
// mass. Every grid point counts, the last row and column too: each stands for the square of
// one pitch around it, as far as that square lies in the box (half on an edge, a quarter at a
// corner), so an uncut box measures its own size.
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
