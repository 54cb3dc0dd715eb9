// Program index lookups: where a program of the loaded text starts, by name or number.
#pragma once
#include <cstdint>

// Text position of the program's first block, or -1 when the index has no such program.
int64_t ncFindProgramByName(const wchar_t* name);
int64_t ncFindProgramByNumber(double number);
