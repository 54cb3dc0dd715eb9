// The tool's turn about its own axis that programs command (TOOL_ORIENTATION) and a tool
// load on an attachment resets.
#pragma once
#include <array>

// The three current tool-orientation angles of the run (degrees).
std::array<double, 3>& ncToolOrientationAngles();
// Puts the turn to the angle (attach: put by a tool load, from the orientation's base);
// nothing when the machine has no tool-direction orientation.
void ncPutToolOrientation(bool attach, double angle);
