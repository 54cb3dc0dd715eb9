// The MELDAS M2A hook (controller id 9).
#pragma once

class CNCFanucBase;

long hookMeldasM2A(long request, wchar_t* text, void* value, long number, void* word, void* definition, long extra);
// The hook's controller object (its tables and options), for the tests and the fuzz target.
CNCFanucBase& meldasM2AState();
