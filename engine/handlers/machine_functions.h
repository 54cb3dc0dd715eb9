// Spindle and coolant states that stops and tool changes read and switch off.
#pragma once
#include <cstdint>

struct MachineFunctionState {
    int32_t spindleState = 0; // 0 off, 1 clockwise, 2 counter-clockwise
    int16_t coolantState = 0; // nonzero while coolant is on
    double auxTimeTotal = 0.0; // minutes of auxiliary functions
};
MachineFunctionState& ncMachineFunctions();
