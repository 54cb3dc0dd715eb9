// Rules by which a G-, M- or T-code calls its macro: the machine definition's macro-call
// table, and whether a code may call from inside a call level.
#pragma once
#include <cstdint>

// Index of the first macro-call table entry with this letter and value, or -1.
long ncFindCallByCode(wchar_t letter, double value);
// The program number an entry's program text names ("O9100" or "9100").
double ncCallByCodeProgram(long index);
// Inside a call level: 1 when the code is not the code of an active level and the current
// level was called by a G-code while this one is not (or conversely) with GMP set; else 0.
int ncCallByCodeAllowed(double value, wchar_t letter);
// Inside a call level: 1 when GMP is set and the letter differs from the letter of the code
// that opened the current level; else 0.
int ncCallByCodeAllowedByLetter(double value, wchar_t letter);
