// Work offsets, the local shift and the coordinate shift in force, and the selection of a
// work-offset row. The rows the run uses are a copy of the user's table, taken at every run
// start, so that program statements never change the table the user saved.
#pragma once
#include "core/nc_word_defs.h"
#include "core/work_offset_state.h"

// Run start: clears the state and takes a fresh copy of the user's rows.
void ncResetWorkOffsetState();

// The controller's common (external) row, -1 when it has none; the row in force is kept.
int ncCommonWorkOffsetRow(const BlockWords& words);
void ncSelectWorkOffset(const BlockWords& words, AddressDefinition* address, KeywordDefinition* def, int applyRotary, int g);
bool workOffsetGetAxisValue(int row, wchar_t axisCode, double* out);
bool workOffsetSetAxisValue(int row, wchar_t axisCode, double value);
// The name of a row, in the run's table and the user's; every name emptied.
void ncNameWorkOffsetRow(int row, const wchar_t* name);
void ncClearWorkOffsetNames();
// After a rotary move under a fixture offset: the offset turns with the tables to their new
// angles and the program position is taken again in that frame.
void ncFollowFixtureFrame(const BlockWords& words);
// Block reset: puts back the row a one-block selection replaced.
void ncRestoreOneShotWorkOffset(const BlockWords& words);
