// What every column task of one render pass shares, read-only: the window <-> world
// matrices, the stock's grid <-> world placement and where the render image lies in the
// window. Built once on the drawing thread before the tasks start.
#pragma once
#include "glview/bass_view.h"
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
    const uint8_t* malformed; // per tile: bit 0 X board, bit 1 Y board broke the chain rules
    double zLow, zHigh;       // the heights any bar reaches, in length: lines of sight are clipped to them
};

// False when the matrices cannot be inverted (a degenerate view).
bool BassBuildRenderFrame(const tagBassView* record, const SLbass* stock, const uint8_t* malformed,
                          BassRenderFrame& frame);
// The lowest and highest bar heights of the stock in Z units (0, 0 without bars).
void BassBarHeightRange(const SLbass* stock, uint32_t& low, uint32_t& high);
// The window point sampled by render-image pixel (column, row).
void BassImagePixelToWindow(const BassRenderFrame& f, long column, long row, double& wx, double& wy);
// The grid-frame points where the window pixel's line of sight meets the near and far planes.
void BassWindowRay(const BassRenderFrame& f, double wx, double wy, txpos& nearPoint, txpos& farPoint);
// Grid frame (tile units along X and Y from the grid's origin, heights in length) <-> world.
txpos BassGridToWorld(const BassRenderFrame& f, const txpos& g);
txpos BassWorldToGrid(const BassRenderFrame& f, const txpos& w);
// Window depth (0 near .. 1 far) of a world point.
double BassWindowDepth(const BassRenderFrame& f, const txpos& world);
