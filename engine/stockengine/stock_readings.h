// What the stock engines leave behind for the run to read, whichever engine is active: the
// point where the last contact probe met the material (the touch-point macro variables read
// it) and the volume the cutting moves removed (the feed optimisation's segments).
#pragma once

#include "sl_types.h"

// The probe cell of the last first-contact call, in world coordinates.
txpos& stkTouchPoint();
// What the cutting moves of the 3-axis grid removed since it was last set to 0 (mm3): the
// feed optimisation sets it at a move's start and reads it at its end.
double& stkRemovedVolume();
