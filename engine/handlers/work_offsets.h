// Work offsets, the local shift and the coordinate shift in force, and the selection of a
// work-offset row. The rows the run uses are a copy of the user's table, taken at every run
// start, so that program statements never change the table the user saved.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "core/axis_table.h"
#include "core/nc_word_defs.h"

struct WorkOffsetState {
    double currentWorkOffsetNumber = -1;
    double previousWorkOffsetNumber = -1;
    double extendedWorkOffsetP = -1;
    double previousExtendedP = -1;
    double workGCode = 0;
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
    txpos xyz{0, 0, 0};
    txpos abc{0, 0, 0};
    txpos uvw{0, 0, 0};
};

WorkOffsetState& ncWorkOffsets();
CoordinateShift& ncCoordinateShift();

// Run start: clears the state and takes a fresh copy of the user's rows.
void ncResetWorkOffsetState();
// Work offset + coordinate shift + local shift of X, Y, Z.
txpos ncCoordinateOffsetXYZ();

// The controller's common (external) row, -1 when it has none; the row in force is kept.
int ncCommonWorkOffsetRow();
void ncSelectWorkOffset(AddressDefinition* address, KeywordDefinition* def, int applyRotary, int g);
bool workOffsetGetAxisValue(int row, wchar_t axisCode, double* out);
bool workOffsetSetAxisValue(int row, wchar_t axisCode, double value);
// Block reset: puts back the row a one-block selection replaced.
void ncRestoreOneShotWorkOffset();
