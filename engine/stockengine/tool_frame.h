// The tool's frame the stock engines cut in: how the current path's tool axis lies in the
// machine, the same for every engine.
#pragma once
#include "sl_types.h"

// The current path's tool orientation: a tool-frame vector into the machine (row vectors).
// The tool turns with its head and, seen from the work, back with the tables (not while
// turning: the spindle turns the work there, and the moves stay in the machine); without
// multi-axis kinematics it points along Z.
tagSLm4x4s stkToolToMachine();
