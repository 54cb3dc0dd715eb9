// The hole and milling patterns of the TOSNUC dialect: a pattern keyword defines the
// points; the controller's end of block runs the modal cycle at each of them through the
// runner. The milling patterns write their moves at once.
#pragma once
#include <cstdint>
#include <vector>

#include "core/nc_word_defs.h"
#include "cycles/hole_cycles.h"
#include "core/engine_status.h"

constexpr int32_t kMaxPatternPoints = 32767;

// What the controller's end of block reads: the active pattern's code (0 none), its number
// of stepped points and the next one (-1 none), and whether it returns to its start.
int32_t& tosnucPatternCode();
int32_t& tosnucPatternCount();
int32_t& tosnucPatternIndex();
int16_t& tosnucNoReturn();
// Set by a pattern keyword of the block: the controller's end of block runs the pattern.
int16_t& tosnucPatternPending();

// Result bits of the runner.
constexpr long kPatternHoleMade = 1, kPatternRunEnded = 2, kPatternLastPassed = 0x80;
// Mode 0 makes every remaining hole, mode 1 at most one per call. A hole whose cycle fails
// ends the pattern: the result is then that failure (negative).
long tosnucPatternPoints(int mode);
void tosnucPatternReset();
// Whether the end of the active pattern moves back to where it began (the block placed no
// base point and no TOSNUC_PATTERN_NORETURN is in force).
bool tosnucPatternReturnsToStart();

// Shared with the milling patterns.
// -2531 with the detail text in place of the block text.
void tosnucReportWord(const wchar_t* detail, long location, long site = 1);
// The priority axis the definition's option chooses: 0 by "1", 1 by "2", -1 without either.
int tosnucPriorityOption(const KeywordDefinition* def);
// The word's value as written, in program units, and its removal from the block.
bool tosnucTakeWord(const BlockWords& words, wchar_t letter, double* value);
// Levels from `from` down to `to` by step, both ends counted (0 when from lies below to);
// last receives the last step, the remainder.
double tosnucStepCount(double* last, double from, double to, double step);
// The cycle text of the pattern keyword.
void tosnucShowPatternText(const BlockWords& words, const AddressDefinition* address, const KeywordDefinition* def);
