// A coarse outline of the grid stock as four-cornered polygons for the machine model's
// collision checks and drawing: top quads sampled on a block grid plus walls along the four
// borders, about 3000 polygons at most whatever the grid's size. And the colour mark of a
// 3-axis cell.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gridstock/grid_model.h"

// One polygon: four corners and a normal (floats) with a colour byte.
struct GridPolygon4 {
    float corners[4][3];
    float normal[3];
    uint8_t colour;
};

struct GridPolygonSet {
    size_t capacity = 0;
    std::vector<GridPolygon4> polygons;
};

constexpr int32_t kGridOutlineLimit = 3000;

// 0, or -1 when no block layout fits the limit. The 3-axis and the 5-axis grid.
long zmapBuildStockPolygonA(GridPolygonSet& set);
long zmapBuildStockPolygonB(GridPolygonSet& set);
// The last span record of a 5-axis cell's chain.
const CellRecord* zmapTopSpanRecord(int32_t column, int32_t row);
void gridMarkCellColor(uint16_t code, int16_t mode, int32_t column, int32_t row, int32_t height);
