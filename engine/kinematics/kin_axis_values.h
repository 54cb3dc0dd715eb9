// Rotary axis values (rollover, direction rules and offsets), the set-up rotation, the
// path reset, the table frame and the preview rotations of the A, B and C tables.
#pragma once
#include <array>
#include <cstdint>

#include "kinematics/kin_path_record.h"

constexpr int32_t kAxisCodeRotA = 33, kAxisCodeRotB = 34, kAxisCodeRotC = 35;

// The interpreter's rotary values that the axis-value rule reads and keeps, per axis A, B, C.
struct KinRotaryState {
    std::array<double, 3> lastMachine{};
    std::array<double, 3> lastLinear{};
    std::array<int32_t, 3> direction{};
    std::array<std::array<double, 3>, 3> offsets{}; // work, shift, fixture
    int32_t incremental = 0;
    int32_t noOffset = 0;
    int32_t motionKind = 1520;
    int32_t fiveAxisReset = 0;
    bool overrideOn = false;
    std::array<int32_t, 3> overrideMode{-1, -1, -1};
};
KinRotaryState& kinRotaryState();

// The signed rotation the axis makes for a program value, in degrees; *value becomes the
// machine value in [0, 360) (mode 3: unchanged, no rollover).
double kinRotaryAxisValue(int32_t axisCode, double* value);
void kinBuildSetupRotation(KinPathRecord& r);
void kinBuildSetupRotationInverse(KinPathRecord& r);
// Resets every path's record and sends KIN_CMD_INIT to each handler.
void kinResetPathMatrices();
void kinBuildTableFrame();
// T(c)·slot(θ·k)·T(-c) about the table axis centre (0 A, 1 B, 2 C); θ in degrees.
KinM4 kinPreviewRotation(int axis, double degrees);
