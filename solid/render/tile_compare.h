// Comparison passes through the tile sweep. The target's pass leaves its surface points and
// the marker, the stock's pass its own points and the comparison colours; a pixel compares
// the two points only when both passes sampled the same place alike, so both passes of a
// comparison go the same way: swept when the target stands on the stock's own grid (the
// sweep places the target's tiles on the pass's grid), ray cast otherwise.
#pragma once
#include "glview/bass_view.h"

// Whether target's tiles lie where the stock's tiles of the same indices lie: the same tile
// size, origin and posture.
bool BassTargetOnStockGrid(const SLbass* stock, const SLbass* target);
// Whether the pass's comparison (its target or stock side) can be swept.
bool BassSweepsComparison(const tagBassView* r);
