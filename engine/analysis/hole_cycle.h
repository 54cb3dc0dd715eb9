// The hole report's cycle moves as the detail preview draws them.
#pragma once
#include <cstddef>
#include <vector>

#include "sl_types.h"

// The current process's cycle: its stops in the order the tool reaches them, the stop the
// steps left the tool at, the cycle's reference points and the axis out of the hole.
struct HoleCycleView {
    std::vector<txpos> stops;
    size_t step = 0;
    txpos i{}, r{}, z{}, axis{0, 0, 1};
    double toolDiameter = 0;
};

// False without a cycle laid out (guiSetCurProcess lays it out).
bool holeCycleShown(HoleCycleView* view);
