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
};

struct ToolPathBlock {
    int32_t number = kToolPathResetBlock;
    std::vector<ToolPathPoint> points;
};

// The chain; never empty once reset.
const std::vector<ToolPathBlock>& viewPathDisplayChain();
void viewResetToolPath();
// Adds the tool position of a cutting or rapid step; other step types are not drawn.
void viewAddToolPathPoint(const txpos& point, int stepType);
