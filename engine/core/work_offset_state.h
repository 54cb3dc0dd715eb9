// The work offsets, the local shift and the coordinate shift in force: state the interpreter
// sets and motion and the tools read (the origin of the frame the motion records use).
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "core/axis_table.h"

struct WorkOffsetState {
    double currentWorkOffsetNumber = -1;
    double previousWorkOffsetNumber = -1;
    double extendedWorkOffsetP = -1;
    double previousExtendedP = -1;
    double workGCode = 0;
    // The row the definition's initial modal block selected at the last reset, -1 for none:
    // the row a run that selects none of its own works in.
    double initialWorkOffsetNumber = -1;
    int32_t workOffsetOneShot = 0;
    txpos workOffsetXYZ{0, 0, 0};
    txpos workOffsetABC{0, 0, 0};
    txpos localShiftXYZ{0, 0, 0};
    txpos localShiftABC{0, 0, 0};
    txpos localShiftUVW{0, 0, 0};
    txpos suspendedLocalShiftXYZ{0, 0, 0};
    int16_t localShiftRestorePending = 0;
    std::set<int> usedWorkOffsets;
    std::wstring statusName; // the name of the row in force, as the NC status shows it
    WorkOffsetTable rows{}; // the run's copy of the user's table
};

struct CoordinateShift {
    txpos coordinateShiftXYZ{0, 0, 0};
    txpos coordinateShiftABC{0, 0, 0};
    txpos coordinateShiftUVW{0, 0, 0};
    // The part of coordinateShiftXYZ a conversational datum shift (CYCL DEF 7) set: it moves the program's
    // zero within the work, so holes are still reported in the work's coordinates.
    txpos datumXyz{0, 0, 0};
};

WorkOffsetState& ncWorkOffsets();
CoordinateShift& ncCoordinateShift();
// Work offset + coordinate shift + local shift of X, Y, Z.
txpos ncCoordinateOffsetXYZ();
