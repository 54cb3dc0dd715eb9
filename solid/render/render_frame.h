// What every column task of one render pass shares, read-only: the window <-> world
// matrices, the stock's grid <-> world placement and where the render image lies in the
// window. Built once on the drawing thread before the tasks start.
#pragma once
#include "glview/bass_view.h"
#include "render/malformed_boards.h"
#include "tilestock/bass_record.h"

struct BassRenderFrame {
    const tagBassView* record;
    const SLbass* stock;
    double clip[16];    // projection x model-view, column-major as GL keeps it
    double inverse[16]; // its inverse: normalised device point -> world
    double viewport[4];
    bool postured;
    bool turned;
    long imageOriginX, imageOriginY; // window pixel of the render image's first pixel (unturned)
    double tileSize, zStep;
    int32_t tilesX, tilesY;
    uint32_t clearedWord;
    const BassMalformedBoards* malformed;
    double zLow, zHigh; // ray casts: the heights any bar reaches, in length, that lines of sight are clipped to
};

// False when the matrices cannot be inverted (a degenerate view).
bool BassBuildRenderFrame(const tagBassView* record, const SLbass* stock, const BassMalformedBoards* malformed,
                          BassRenderFrame& frame);
// The frame's heights for ray casts: the lowest and highest the stock's bars reach (0, 0
// without bars). Only a ray-casting pass reads them, and finding them reads every bar.
void BassSetRayHeights(BassRenderFrame& frame);
// The window point sampled by render-image pixel (column, row).
void BassImagePixelToWindow(const BassRenderFrame& f, long column, long row, double& wx, double& wy);
// The grid-frame points where the window pixel's line of sight meets the near and far planes.
void BassWindowRay(const BassRenderFrame& f, double wx, double wy, txpos& nearPoint, txpos& farPoint);
// Grid frame (tile units along X and Y from the grid's origin, heights in length) <-> world.
txpos BassGridToWorld(const BassRenderFrame& f, const txpos& g);
txpos BassWorldToGrid(const BassRenderFrame& f, const txpos& w);
// Window depth (0 near .. 1 far) of a world point.
double BassWindowDepth(const BassRenderFrame& f, const txpos& world);
