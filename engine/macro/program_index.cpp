// Program index lookups. The index is built by the macro program flow; until it exists
// no program is found and callers fall back to the top of the text.
#include "program_index.h"

int64_t ncFindProgramByName(const wchar_t*) { return -1; }
int64_t ncFindProgramByNumber(double) { return -1; }
