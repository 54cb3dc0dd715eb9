// The work edit's steps on a tile stock: the edit shows the stock at the origin and keeps
// its placement and revolved profile, so that a reset puts both back.
#pragma once
#include <cstdint>

#include "sl_types.h"

// The step of the edit's kind on the work's tile stock: 11 keeps the placement, the posture
// and the profile and sets the stock at the origin, 12 also turns the posture back to the
// identity, 10 sets the stock at the origin with what 11 kept. Moving (0), reversing (2) and
// turning (3) the stock are refused (-1); other kinds change nothing. 0 (also without a
// stock), -100 without memory for the kept profile, -9998 for a failed step.
long wrkTileEditStep(int32_t kind, int32_t work);
// Drops what the edit kept.
void wrkTileEditForget();
