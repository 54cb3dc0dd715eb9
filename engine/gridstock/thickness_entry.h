// The minimum wall thickness of the grid stock's thickness check and its entry check.
#pragma once
#include "core/engine_status.h"

constexpr long kThickErrNegative = -3109;
constexpr long kThickErrBelowCell = -3111;
constexpr long kThickErrAboveLimit = -3112;

// The thickness the user asked for (mm).
double& grdThicknessSetting();
// A thickness the grid can resolve: at least one cell and at most 100 cells. 0, or -3109
// for a negative thickness, -3111 below one cell, -3112 above 100 cells.
long grdCheckThickness(double thickness, double cellSize);
