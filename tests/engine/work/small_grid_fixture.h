// The grid run fixture with a small model memory, so that building a test box allocates
// megabytes, not the default budget.
#pragma once
#include "engine/gridstock/grid_run_fixture.h"

class SmallGridRun : public GridRunFixture {
protected:
    void SetUp() override
    {
        GridRunFixture::SetUp();
        engState().modelMemoryBytes = 16u << 20;
    }
};
