// One image column of a render pass: every pixel's line of sight walked through the stock,
// and the nearest face written as depth and lit colour, as a comparison record, or as the
// pick result. A column writes only its own pixels, so columns run in any order on any
// worker and give the same image.
#pragma once
#include "render/render_frame.h"

// 0, or -1 for a column outside the render image.
long BassRenderColumn(const BassRenderFrame& frame, tagBassView* record, long imageColumn);
