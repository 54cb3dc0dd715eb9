// Where a straight move of the current tool first touches a work's stock.
#pragma once

#include "sl_types.h"

// The least fraction (0 to 1) of the move start..end (machine coordinates) at which the
// current tool's cutting part meets the stock of a work; false when it meets none (or there
// is no tool or stock to ask). With useWorks while a machine model is loaded the works' own
// facets are asked instead (a work shown by an auxiliary STL model by that model's facets).
bool wrkToolTouchWorks(const txpos& start, const txpos& end, double* fraction, bool useWorks = false);
