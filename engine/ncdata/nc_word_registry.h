// The NC word registry: with the debug switch on, every address word the block parser
// selects definitions for is sorted into words a definition binds by code, G and M codes
// nobody binds, and all others; the sets are written on request for diagnosing machine
// definitions.
#pragma once
#include <string>

#include "core/nc_word_defs.h"

// Whether words are recorded (the debug switch is on).
bool ncRecordingWords();
// Records a word after the exact-code search; bound: a code definition matched.
void ncRecordWord(wchar_t letter, double value, bool bound);
// Emptied at every interpreter reset.
void ncClearWordRegistry();
// Where the dump goes: the folder of the project last loaded (with its closing '/').
void ncSetWordRegistryPrefix(const std::wstring& prefix);
// Writes the defined, undefined and other word sets behind the prefix; nothing without one.
void ncDumpWordRegistry();
// The text a word is recorded as: letter and value, the value as an integer when it is one.
std::wstring ncWordRegistryText(wchar_t letter, double value);
