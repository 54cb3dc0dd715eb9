// The values of a work-offset set by axis letter (X, Y, Z, A, B, C, U, V, W), for the
// dialects whose variables name an axis by its address instead of a column number.
#pragma once

// False for a letter that is no axis or a set beyond the table; *out is then untouched.
bool axisGetValueByLetter(int set, wchar_t letter, double* out);
bool axisSetValueByLetter(int set, wchar_t letter, double value);
