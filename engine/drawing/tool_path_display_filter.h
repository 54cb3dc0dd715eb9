// A view's tool-path display filter as its record holds it: the hidden values of six
// categories (1 tool numbers, 2 work-coordinate numbers, 4 the arc's plane, 8 the motion
// kind, 16 and 32 two further groups of motion attributes; 4 to 32 hold their values as bits,
// 1 << value), the mask of categories in force and the display flags. The filter's functions
// are the view's (view/tool_path_filter.h).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr int kToolPathFilterCategories = 6;
constexpr uint32_t kFilterInForce = 0x80;
constexpr uint32_t kFilterCategoryBits = 0x3F;
constexpr uint32_t kFilterKeptBit = 0x40;
// Display flags: the tool path is drawn, rapid moves are drawn.
constexpr uint32_t kFilterDrawsPath = 0x40;
constexpr uint32_t kFilterDrawsRapids = 0x20;

struct ToolPathDisplayFilter {
    std::array<std::vector<int32_t>, kToolPathFilterCategories> hidden; // categories 1 .. 32
    uint32_t mask = kFilterCategoryBits | kFilterKeptBit;
    uint32_t flags = kFilterDrawsPath | kFilterDrawsRapids;
};
