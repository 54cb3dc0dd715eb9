// Conversions between program and machine coordinates through the current path's
// transforms, and the updates that keep the modal positions consistent after a move.
#pragma once
#include <cstdint>

#include "sl_types.h"

struct PointTriple {
    txpos frame{0, 0, 0};
    txpos machine{0, 0, 0};  // or the program point for the inverse conversion
    txpos work{0, 0, 0};
};

PointTriple motProgramToMachinePoint(double x, double y, double z);
// Result: frame, program point (in `machine`), work.
PointTriple motMachineToProgramPoint(double x, double y, double z);
void ncSetPositionFromProgram(double x, double y, double z);
void ncSetPositionFromMachine();
void ncSetPositionMachineOnly(double x, double y, double z);

// Range of the tracked points of the run.
struct TravelRange {
    bool trackingOn = false;
    txpos travelMin{0, 0, 0};
    txpos travelMax{0, 0, 0};
    bool empty = true;
    double toolLowestZ = 1e300;
    bool displayOffsetTracked = false;
};
TravelRange& ncTravelRange();

// The region of the machine that the tool must not enter while the check is on.
struct CollisionRegion {
    int32_t axisCollisionRegionOn = 0;
    txpos minimum{0, 0, 0};
    txpos maximum{0, 0, 0};
};
CollisionRegion& ncCollisionRegion();
constexpr long kMsgCollisionRegion = -5030;
