// Screening of a non-cutting part's swept surface against the 5-axis stock: the sweep's cell
// box is laid out in at most 10 x 10 blocks, the coarse surface widens each block's height
// range, and only blocks whose range meets material go on to the exact test of single cells.
#pragma once
#include <cstdint>

#include "sl_types.h"

// Part kinds of a sweep.
constexpr uint16_t kSweepTool = 1;
constexpr uint16_t kSweepAttachment = 2;
constexpr uint16_t kSweepHolder = 8;
constexpr uint16_t kSweepUserTool = 16;

struct SweepBlock {
    int32_t firstColumn, firstRow;
    int32_t columns, rows;
    int32_t attachmentMax, attachmentMin;
    int32_t toolMax, toolMin;
    int32_t holderMax, holderMin;
    uint16_t flagged;
    uint16_t rangeBits;
};

struct SweepBuilder {
    int32_t cellBox[4] = {0, 0, 0, 0}; // x0, y0, x1, y1 clamped to the grid
    int32_t cellsPerBlock[2] = {0, 0};
    int32_t remainder[2] = {0, 0};
    int32_t blockColumns = 0, blockRows = 0;
    int32_t flaggedCount = 0;
    uint16_t kind = kSweepTool;
    SweepBlock blocks[100] = {};
};
SweepBuilder& sweepBuilder();

// Lays out the blocks over a stage cell box (min column, min row, min height, max column,
// max row, max height), clamped to the grid.
void sweepLayoutBlocks(SweepBuilder& b, const int32_t* stageBox);
// Widens the ranges of the blocks a triangle (grid coordinates) meets.
void sweepRasterTriangleToBlocks(SweepBuilder& b, const txpos* triangle, uint16_t kind);
void sweepBlockExtendZRange(SweepBlock& block, int32_t a, int32_t b, uint16_t kind);
// Flags the blocks whose range of the builder's kind meets material within one cell.
void sweepScreenBlocks(SweepBuilder& b);

// Segment P (lower) to Q (upper) on one vertical line against a triangle of the swept solid:
// 1 for an upper-face hit, 2 for a lower-face hit, 0 for none; the hit height for 1 and 2.
// A near miss within the tolerance sets the touch flag.
int32_t sweepSegmentHitsTriangle(const txpos& p, const txpos& q, const txpos& v0, const txpos& v1, const txpos& v2,
                                 double* height, double tolerance = 0.0);
int16_t& sweepTouchFlag();
