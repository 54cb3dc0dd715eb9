// Comparison passes through the tile sweep. The target's pass leaves its surface points and
// the marker, the stock's pass its own points and the comparison colours; a pixel compares
// the two points only when both passes sampled the same place alike, so both passes of a
// comparison go the same way: swept when the target stands on the stock's own grid (the
// sweep places the target's tiles where the pass places the stock's), ray cast otherwise.
#pragma once
#include "glview/bass_view.h"

// Whether the target's tiles stand where the pass's stock has its tiles of the same indices:
// the same tile size, and the grid's origin and unit steps in the same world place.
bool BassTargetOnStockGrid(const tagBassView* r, const SLbass* target);
// Whether the pass's comparison (its target or its stock side) can be swept.
bool BassSweepsComparison(const tagBassView* r);
