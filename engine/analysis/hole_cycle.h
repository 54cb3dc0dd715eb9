// The hole report's cycle moves as the detail view draws them.
#pragma once
#include <cstddef>

#include "sl_types.h"

// Where the detail view's tool stands in the current cycle and the index of that stop;
// false without a cycle laid out (guiSetCurProcess lays it out).
bool holeCycleToolPoint(txpos* point, size_t* stepIndex);
