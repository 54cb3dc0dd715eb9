// The hole check: while it is on, every hole a hole cycle drills in a run is recorded with
// the passes (processes) that made it; the report lists them as a CSV file.
#pragma once
#include <cstdint>

#include "gui_types.h"

// Switches the hole check (bit 0x100 of the simulation settings); it counts from the next
// run on.
GUI_API void guiSetHoleCheck(int16_t on);
GUI_API int16_t guiGetHoleCheck();
// Non-zero when the last run recorded holes.
GUI_API long guiCheckHoleReport();
// Writes the hole-check report of the last run to path: one row per hole and process. 0,
// or a negative code after -1962 was reported with the path (nothing is left at the path
// then).
GUI_API long guiBatchHoleCheckReport(const wchar_t* path);
