// Screening of a non-cutting part's swept surface against the 5-axis stock: the sweep's cell
// box is laid out in at most 10 x 10 blocks, the coarse surface widens each block's height
// range, and only blocks whose range meets material go on to the exact test of single cells.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct CutToolProfile;
struct tagfacetelmlists;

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

// The hexagon rings a stage can place; a longer stage is screened in parts sharing a level.
constexpr int32_t kSweepRingSlots = 48;
constexpr int32_t kSweepHexCorners = 6;

struct SweepBuilder {
    int32_t cellBox[4] = {0, 0, 0, 0}; // x0, y0, x1, y1 clamped to the grid
    // The move in the grid's model frame (components below 1e-10 are 0) and its posture:
    // rows are the images of the tool frame's axes.
    txpos displacement{}, direction{}, start{};
    double posture[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int32_t firstLevel = 0, endLevel = 0; // profile levels first .. end - 1
    int32_t cellsPerBlock[2] = {0, 0};
    int32_t remainder[2] = {0, 0};
    int32_t blockColumns = 0, blockRows = 0;
    int32_t flaggedCount = 0;
    uint16_t kind = kSweepTool;
    // The coarse swept surface: a chain of element lists, elements added to the current one.
    tagfacetelmlists* firstList = nullptr;
    tagfacetelmlists* currentList = nullptr;
    SweepBlock blocks[100] = {};
    // The stage's hexagon rings at the move's start, ring n of level first level + n.
    txpos rings[kSweepRingSlots][kSweepHexCorners] = {};
    txpos bottomCentre{}, topCentre{};
    int32_t ringCount = 0;
};
SweepBuilder& sweepBuilder();
// The cell box of the last stage placed: min column, min row, min height, max column,
// max row, max height.
int32_t* sweepStageBox();

// Takes the move (model frame, from the tool tip at start) and its posture into the builder.
void sweepSetMove(SweepBuilder& b, const txpos& start, const txpos& end, const double posture[3][3]);
// Places the hexagon rings of levels first .. end - 1 at the move's start and writes the
// stage cell box over both ends of the move. At most kSweepRingSlots levels.
void sweepBuildPartRings(SweepBuilder& b, const CutToolProfile& p);
// False when the stage cell box misses the grid (below height 0 or above the top included).
bool sweepStageBoxMeetsGrid(const int32_t* stageBox);
// Lays out the blocks, frees the previous surface, starts an empty element list and places
// the cap centres of the stage.
void sweepInitFacetElmLists(SweepBuilder& b, const int32_t* stageBox, const CutToolProfile& p);
// Frees every element list of the builder.
void sweepFreeElementLists(SweepBuilder& b);
// Every element of the lists (model frame) into the block ranges of the kind.
void sweepRasterElementsToBlocks(SweepBuilder& b, uint16_t kind);
// The coarse pass of one stage of a part kind (1, 8, 16) over profile levels first .. last:
// rings, box, blocks, the swept hexagon surface and the screening. Stages longer than the ring
// slots are screened in parts that share their boundary level. The number of blocks flagged.
int32_t sweepScreenStage(uint16_t kind, int32_t first, int32_t last, const CutToolProfile& p, const txpos& start,
                         const txpos& end, const double posture[3][3]);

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
