// The tool circles of the tool-path display: the milling tool's outline at the end of each
// move (and at every step while the tool-outline display asks for it), kept in chained
// blocks of 1,280 circles.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "sl_types.h"

constexpr size_t kToolCircleBlockSize = 1280;

struct ToolCircle {
    txpos centre; // the step point; z is the height the circle is drawn at
    double diameter;
};

struct ToolCircleBlock {
    std::vector<ToolCircle> circles;
};

// Records a circle of the current milling tool's diameter at (x, y) and the current step's
// height; nothing without a cutting tool or for a tool without diameter.
void viewAddToolCircle(double x, double y);
void viewResetToolCircles();
const std::deque<ToolCircleBlock>& viewToolCircleBlocks();
// Draws every circle as a line loop in the current colour.
void viewDrawToolCircles();
