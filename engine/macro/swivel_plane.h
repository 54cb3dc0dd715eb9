// The swivel-plane command's retraction of the tool before the frame turns: along Z, along
// Z and then X and Y, or along the tool axis, each a rapid move that becomes the current
// position.
#pragma once
#include <cstdint>

struct SwivelRecord {
    int32_t retractMode = 1;      // 1 Z; 2 Z, then X and Y; 4 along the tool axis; 5 the tool axis by a distance
    int16_t active = 0;           // 1 turns the frame, 0 cancels it
    int32_t axisOrder = 0;        // two bits per rotation: 1 X, 2 Y, other Z
    double angles[3] = {};
    double tableValues[3] = {};
    double toolValues[3] = {};
    double retractDistance = 0.0; // mode 5
    int32_t direction = 0;        // -1, 0 or 1
};

constexpr int32_t kSwivelRetractX = 1, kSwivelRetractY = 2, kSwivelRetractZ = 4;

// Retracts: returns the status of the last move put (0 when it was put).
long ncSwivelPlane(const SwivelRecord& record);
// A rapid move of the flagged axes (1 X, 2 Y, 4 Z) to their retraction positions, the others
// staying where they are.
void ncSwivelRetract(int32_t axisFlags);
