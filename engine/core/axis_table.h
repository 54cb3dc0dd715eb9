// Paths, their tool-state records and the process settings the offsets come from:
// start and reference points and the user's work-offset table.
#pragma once
#include <array>
#include <cstdint>

#include "core/stamped_matrix.h"
#include "sl_types.h"

constexpr int kMaxPaths = 48;
constexpr int kMaxChannels = 12;
constexpr int kWorkOffsetRows = 316;
constexpr int kWorkOffsetColumns = 9; // X, Y, Z, A, B, C, U, V, W
constexpr int kAxisCount = 15;
constexpr int kReferencePoints = 4;

// A 4x4 transform applied as p' = R p + t; element (r, c) at index 4r + c, translation in
// the fourth column.
using Affine4 = std::array<double, 16>;
constexpr Affine4 kAffineIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct PathToolState {
    txpos toolOffset{0, 0, 0};
    txpos pendingToolOffset{0, 0, 0};
    txpos displayOffset{0, 0, 0};
    txpos toolPosition{0, 0, 0}; // shown for a machine-coordinate block
    int16_t frameOn = 0;
    int16_t pivotOn = 0;
    // stamped: a point takes no products through them where they are the identity
    StampedM4 frameMatrix;
    Affine4 frameMatrixInverse = kAffineIdentity;
    Affine4 pivotMatrix = kAffineIdentity;
    Affine4 pivotToolMatrix = kAffineIdentity;
    StampedM4 kinematicMatrix;
    std::array<double, 16> pathMotionMatrix = kAffineIdentity;
};

struct WorkOffsetRow {
    std::array<wchar_t, 16> name{};
    std::array<double, kWorkOffsetColumns> coords{};
    std::array<double, kAxisCount> axisValues{};
    // Non-zero: the fixture X, Y, Z stand for the named X, Y, Z of the row.
    int32_t fixtureFlag = 0;
    std::array<double, kWorkOffsetColumns> fixture{};
};
using WorkOffsetTable = std::array<WorkOffsetRow, kWorkOffsetRows>;

// What the set-up and the project file give the interpreter.
struct ProcessSettings {
    std::array<txpos, kMaxChannels> pathStartXYZ{};
    std::array<txpos, kMaxChannels> pathStartUVW{};
    std::array<txpos, kReferencePoints> referencePointXYZ{};
    WorkOffsetTable workOffsets{};
    std::array<double, kAxisCount> axisInitialValue{}; // by axis index
    std::array<std::array<double, kAxisCount>, kReferencePoints> axisReferenceValue{};
    txpos settingOrigin{0, 0, 0}; // origin of the machine set-up; added to every work offset but G53
    // Non-zero: the path start points are machine positions from the set-up origin, not
    // program positions from the work zero.
    int32_t initialToolFromMachine = 0;
};

ProcessSettings& ncProcessSettings();
// Read many times a block, so reached without a call; constant-initialised, hence safe to
// use from any static initialiser.
extern constinit int32_t g_currentPath;
inline int32_t& ncCurrentPath() { return g_currentPath; }
extern constinit std::array<PathToolState, kMaxPaths> g_pathToolStates;
inline PathToolState& ncPathToolState() // the record of the current path
{
    const int32_t path = g_currentPath;
    return g_pathToolStates[path >= 0 && path < kMaxPaths ? path : 0];
}

// Column of an internal axis code in a work-offset row, -1 for any other code.
int ncWorkOffsetColumn(wchar_t axisCode);
