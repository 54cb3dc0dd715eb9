// The tool path the views draw: a chain of blocks of the run's tool positions, each block
// numbered. A reset leaves one empty block numbered 9999.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sl_types.h"

constexpr int32_t kToolPathResetBlock = 9999;
constexpr size_t kToolPathBlockPoints = 1024; // points per block before the chain grows

struct ToolPathPoint {
    txpos point;
    int16_t stepType; // 3 cutting, 5 rapid
    int32_t arc = -1; // the arc move the step belongs to (viewToolPathArcs), -1 for none
    // What the display filter tells steps apart by: the tool number, the work-coordinate
    // number, the arc's plane (-1 for other moves) and the motion-kind bits (1 << kind).
    int32_t tool = 0;
    int32_t workCoord = -1;
    int8_t plane = -1;
    uint16_t motionBits = 0;
};

// An arc move of the path: its centre and the plane it turns in (0 XY, 1 ZX, 2 YZ).
struct ToolPathArc {
    txpos centre;
    int32_t plane;
};

struct ToolPathBlock {
    int32_t number = kToolPathResetBlock;
    std::vector<ToolPathPoint> points;
};

// The chain; never empty once reset.
const std::vector<ToolPathBlock>& viewPathDisplayChain();
void viewResetToolPath();
// Adds the tool position of a cutting or rapid step; other step types are not drawn.
// A step of an arc move names the move's arc; its first step (startsArc) adds it.
void viewAddToolPathPoint(ToolPathPoint step, const ToolPathArc* arc = nullptr, bool startsArc = false);
const std::vector<ToolPathArc>& viewToolPathArcs();
