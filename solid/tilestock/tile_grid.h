// Forming the tile grid of a stock: tile size from the items, origin, counts and Z scale.
#pragma once
#include "tilestock/bass_record.h"

// Grids beyond this many tiles are refused as out of memory (about 1.2 GB of tile table).
constexpr double kBassMaxTiles = 32.0 * 1024 * 1024;

// The tile-size divisor of a fineness step (clamped to 1..14).
double BassStepDivisor(double step);
// The tile side that forming gives a box with these items.
double BassTileSizeFor(const txpos& min, const txpos& max, double factor, double divisor);
// Where slFormBass puts the grid for a box: origin, extents and tile side.
struct BassGridPlan {
    txpos origin;
    double ex, ey, ez, d;
};
BassGridPlan BassPlanForm(const SLbass* stock, const txpos& min, const txpos& max);
// The tile count BassFormGrid would allocate, as a double so that huge grids do not overflow.
double BassPlannedTileCount(double ex, double ey, double d);
// Forms the grid: 0, -501 (null pointer), -514 (box too small), -6 (out of memory).
int BassFormGrid(SLbass* stock, const txpos* min, const txpos* max, const txpos* origin, double ex, double ey,
                 double ez, double d);
// The model's resolution: the larger of the bar unit and the Z step; 0 for a null stock.
double BassMaxScaleValue(const SLbass* stock);
