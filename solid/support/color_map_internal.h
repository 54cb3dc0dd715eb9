// The current colour map as the kernel's other colour code reads it (private to txsolid).
#pragma once
#include "sl_color.h"

// Null when no map is current.
const tagColorMap* currentColorMap();
