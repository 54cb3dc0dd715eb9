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

// The report's item block: leadInts[0] (and [3], [5]) the item count; per item i, ints[i]
// its column (-1 left out), flags[i] its kind (1: the user chooses it), texts[i] its name.
// The getter fills it (-1 for a null block); the setter takes the columns by name: an
// unknown name is reported (-3993) and skipped, an item the block does not name is left
// out. Both give 0, or -1 for a null block.
GUI_API long guiGetHoleReportItem(tagGUIPackParams* items);
GUI_API long guiSetHoleReportItem(tagGUIPackParams* items);

// Hole filter 0 lists every hole of the last run; other filters give -1.
GUI_API int guiGetHoleCount(long filter, long* count);
// One hole of the filter: ints[0] its work coordinate (-1 none); dbls[0..2] its entrance in
// work coordinates, dbls[3..5] its direction; leadInts[3] the number of processes and
// texts[i] the cycle of process i (the first 32). Non-zero when there is no such hole.
GUI_API int guiGetHoleData(long index, long filter, tagGUIPackParams* block);
// Makes hole index of the filter the current one: 0, or -1 (no current hole then) when the
// filter has no such hole. A new run starts without a current hole.
GUI_API int guiSetCurHole(long index, long filter);
// The processes of the current hole: 0 and the count (0 without a current hole), -1 for a
// null pointer.
GUI_API int guiGetHoleProcessCount(long* count);
// Process index of the current hole: texts[0] the tool name, texts[1] the cycle; dbls[0]
// the feed, dbls[1] the spindle speed, dbls[2] the cycle's Z level, dbls[3] its R level;
// ints[2] the tool number. -1 without a current hole or such a process.
GUI_API int guiGetHoleProcessData(long index, tagGUIPackParams* block);
