// The line of sight of one pixel walked through the stock's material columns. The material
// is read where the boards meet, at the tile corners: each corner owns the square between
// the four tile centres around it, filled over the heights its board's chains reach that
// corner (the same columns the stock's closed surface is built from). The walk visits the
// squares from near to far and stops at the first material face.
#pragma once
#include "render/render_frame.h"

struct BassCellHit {
    double t;           // along the ray, 0 near .. 1 far
    txpos grid;         // the hit point in the grid frame
    txpos normal;       // the face's outward normal in the grid frame
    const BassBar* bar; // the bar whose face was hit (colour and comparison codes)
    bool upperFace;     // the bar's face above it (else below)
    uint8_t compare;    // the face's comparison code
    int32_t corner[2];  // the corner square hit
};

// True and the nearest face when the segment near..far (grid frame) meets material.
bool BassWalkCells(const BassRenderFrame& f, const txpos& nearPoint, const txpos& farPoint, BassCellHit& hit);
// The board that holds the material of corner (i, j), or null: the corner starts its own
// tile's X board, else ends the X board on its left or the Y board below. Malformed boards
// read as empty.
const BassBarVector* BassCornerBoard(const BassRenderFrame& f, int32_t i, int32_t j, bool& atStart);
