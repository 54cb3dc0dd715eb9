// The T word that carries tool, offset, station and angle in one value.
#pragma once
#include "core/nc_word_defs.h"

// The first and last digit an option beginning with prefix gives ("t=1-2", "h=3"); false
// (and 0, 0) when no option of def has it.
bool tValueDigitRange(const KeywordDefinition* def, const wchar_t* prefix, int* first, int* last);
