// Putting the tile stock's software images into the GL frame so that the stock takes part
// in the frame's depth test, and the helpers the display pass runs before that.
#pragma once
#include "sl_view.h"

#include <cstdint>

// The world point under a window point, through the matrices a pick saved in the view
// (when any) or the current ones.
txpos BassUnprojectWindowPoint(const SLview* view, double x, double y, double z);

// Puts the raster position on the world point under the image's lower-left window pixel,
// nudging the point until GL accepts the position or the search gives up; true when valid.
bool BassSetRasterPos(const SLview* view, double x, double y, double z);

// Composites a colour and a depth image of width x height pixels whose lower-left pixel is
// at the current raster position: pixels nearer than the frame replace its colour and
// depth, others (and every pixel of depth 1.0) leave it. The stencil clear value is kept.
// A non-empty dump folder writes the dumps of each step.
void BassCompositeDepthStencil(const uint32_t* color, const float* depth, const wchar_t* dumpFolder, double x,
                               double y, double z, long width, long height);

// The same drawn as one GL point per pixel.
void BassCompositePoints(const uint32_t* color, const float* depth, double x, double y, long width, long height);

// Gives every s x s block the average of its corner and its right, lower and lower-right
// neighbours' corners, per byte; -1 for a null image, a non-positive size or s <= 0.
long BassSmoothBlocks(uint32_t* image, long width, long height, long s);

// Diagnostic dumps of the frame inside the image rectangle and of the GL state.
enum class GlDumpKind { Stencil, Depth, Color };
void BassDumpBuffer(GlDumpKind kind, const wchar_t* folder, const wchar_t* suffix, double x, double y, long width,
                    long height);
void BassDumpState(const wchar_t* folder);
void BassDumpError(const wchar_t* folder);
