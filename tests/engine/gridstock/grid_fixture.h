// A small grid model for the grid stock tests, freed after each test.
#pragma once
#include <gtest/gtest.h>

#include "gridstock/grid_model.h"

class GridFixture : public ::testing::Test {
protected:
    // A 100 x 100 x 100 mm box at pitch 10 (cells 0..10), 5-axis unless told.
    void build(int32_t mode = kGridMode5Axis, double pitch = 10.0, int64_t budget = 4 << 20)
    {
        const double box[6] = {0, 0, 0, 100, 100, 100};
        ASSERT_EQ(grdBuildGrid(mode, box, pitch, budget), 0);
    }
    void TearDown() override { grdFreeModel(); }
    GridStock& grid() { return grdModel(); }
};
