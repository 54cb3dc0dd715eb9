// Rows of 32 ready shades per colour-map entry for the grid stock's cut surfaces: the
// entry's own colour, then 31 variants of its hue and saturation from darker to lighter.
#pragma once
#include <cstdint>
#include "core/engine_status.h"

constexpr int kCutShadesPerRow = 32;

// Builds the shade row of colour-map entry n (0 ... 255) into the cut-colour table; 0, also
// when the edition has no table; -1 for an index outside the map.
long wrkBuildCutColorShades(int32_t n);
// Every row: at start-up and whenever the colour map is replaced.
void drawBuildAllCutColorShades();
