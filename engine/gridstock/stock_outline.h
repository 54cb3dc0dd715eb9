// A coarse outline of the grid stock as four-cornered polygons for the machine model's
// collision checks and drawing: top quads sampled on a block grid plus walls along the four
// borders, about 3000 polygons at most whatever the grid's size. And the colour mark of a
// 3-axis cell.
#pragma once
#include <cstdint>

#include "gridstock/grid_model.h"

struct tagSLpolygon4;

constexpr int32_t kGridOutlineLimit = 3000;

// The set is reset to the layout's capacity and filled from entry 0; its count is then the
// number of polygons written. 0, the reset's error, or -1 when no block layout fits the limit
// or the grid is of the other mode. The 3-axis and the 5-axis grid.
long zmapBuildStockPolygonA(tagSLpolygon4* set);
long zmapBuildStockPolygonB(tagSLpolygon4* set);
// The last span record of a 5-axis cell's chain.
const CellRecord* zmapTopSpanRecord(int32_t column, int32_t row);
void gridMarkCellColor(uint16_t code, int16_t mode, int32_t column, int32_t row, int32_t height);
