// The offset-setting text of a COPY repetition: "G11" with the shift of the current step,
// which the run driver executes as an inserted block after the block that asked for it.
#pragma once
#include <cstdint>
#include <string>

#include "core/controller_select.h"
#include "ncdata/block_words.h"

// One COPY range: the words of its COPY block, the increments of its first COPYE block,
// the repetition count and the step being run.
struct OspRepetition {
    std::wstring label; // the COPY block's first word ("N10")
    BlockWord x, y, z, p;
    BlockWord dx, dy, dz, dp;
    int32_t count = 1;
    int32_t step = 0;
};

// A value to six places without the zeros that end it (45.000000 is "45."): a word written
// into the inserted block is then held to the fraction digits of its address as the same
// word of the program is, by the digits the value has and not by the printing's padding.
std::wstring ospNumberText(double value);

// The text of the record's current step ("G11 X5. Y0. Z0. P0.\n"), or "G10\n" without one.
std::wstring ospOffsetLineText(const OspRepetition* record);
// Appends that text to the block inserted after the one being parsed; false (nothing
// appended) when it does not fit.
bool ospFormatOffsetLine(InsertedBlock& inserted, const OspRepetition* record);
// The "X%lf " term of a base word stepped by an increment word (a present increment only).
std::wstring ospShiftTerm(wchar_t letter, const BlockWord& base, const BlockWord& increment, int32_t step);
// The P (angle) term the same way, as an integer when the increment word has no point.
std::wstring ospAngleTerm(const BlockWord& base, const BlockWord& increment, int32_t step);
