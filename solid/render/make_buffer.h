// Rendering a tile stock's image columns into a display pass's images.
#pragma once
#include "glview/bass_view.h"

// Renders the columns first..last (relative to the near corner's column c) of the stock
// into the record's images. 0, or a negative status when the stock cannot be rendered.
long MakeBuffer(SLbass* stock, tagBassView* record, long firstColumn, long lastColumn, long c);
