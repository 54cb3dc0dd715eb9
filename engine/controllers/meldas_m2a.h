// The MELDAS M2A hook (controller id 9).
#pragma once
#include <cstdint>

class CNCFanucBase;

long hookMeldasM2A(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
// The hook's controller object (its tables and options), for the tests and the fuzz target.
CNCFanucBase& meldasM2AState();
// Stores a value in the M2A variable of that number: the number, or -1 when no writable
// variable has it.
long meldasM2AWriteVariable(int16_t defined, double value, long number);
