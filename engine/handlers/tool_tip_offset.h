// Where the tip of a tool lies from the spindle nose, and its cutting radius: what the
// compensation of a tool path needs from the tool record.
#pragma once
#include "sl_types.h"

class tagToolList;

// 0 with the tip vector, the radius and (turning inserts) the nose direction, or -1 when
// there is no tool record or its solid (a turning tool's insert solid) cannot be built.
long toolTipOffsetAndRadius(tagToolList* tool, txpos* tip, double* radius, int* noseDirection);
