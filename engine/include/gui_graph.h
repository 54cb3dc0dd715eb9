// Exported functions of the cutting graph window: the cut-volume records of the run shown
// against time or length, restricted to one tool, with point and interval picks and a
// user band.
#pragma once
#include "gui_types.h"

// -1 when the graph holds more than 65000 records (a CSV of them is large), else 0.
GUI_API long guiCheckListCntGraph();
// Over the records of the selected tool (all with tool 0): the removed volume (mm3) and the
// time (minutes). 0; -1 when an argument is missing.
GUI_API long guiGetTotalValueGraph(double* volume, double* minutes);
// Axis codes: horizontal 0 seconds, 1 minutes, 2 millimetres; vertical 3 to 8. A null
// pointer is skipped; Set refuses a code outside its range and keeps the old one.
GUI_API void guiGetUnitGraph(long* horizontal, long* vertical);
GUI_API void guiSetUnitGraph(const long* horizontal, const long* vertical);
// Restricts the graph and its totals to the tool; 0 for all tools.
GUI_API void guiSetToolNumGraph(long tool);
GUI_API long guiGetToolNumGraph();
// Pick modes: 0 a point, 1 an interval. Asking for the mode that is on switches it off
// (0); otherwise it is on (1). Both forget the picks.
GUI_API long guiSetPickModeGraph(long mode);
// Point pick (flags[0] 0): -1 when nothing is picked; else dbls[0] the record's volume,
// dbls[2] its time (s), dbls[3] its length, dbls[4] its tool, dbls[6] S, dbls[7] F,
// dbls[8] F / S (0 when S is 0), dbls[9] and dbls[10] the volume and time (s) from the
// first shown record up to it; 0. Interval (flags[0] 1): flags[0] = 1 with dbls[0] and
// dbls[4] for the first end, flags[1] = 1 with dbls[1] and dbls[5] for the second, and with
// both dbls[10] and dbls[11] the volume and time (s) of the records between them, ends
// included; -1 when no end is picked. The block is cleared first.
GUI_API long guiGetPickResultGraph(tagGUIPackParams* block);
// A click at (x, y) pixels from the top left of the width x height drawing picks the shown
// record drawn nearest to it, as the pick mode on takes it (a point, or an interval's
// next end). 0; -1 with no pick mode on, no record shown or no drawing size.
GUI_API long guiPickGraph(long x, long y, long width, long height);
// The point pick's block in the run text (the NC panes show its line); *channel 0, or -1
// and null when no point is picked or its block is unknown.
GUI_API const wchar_t* guiGetGraphObj(int32_t* channel);
// flags[0] = 1 shows the user band from dbls[0] to dbls[1]; anything else hides it.
GUI_API void guiShowUserRectGraph(const tagGUIPackParams* block);
// Draws the shown records into the current GL surface of width x height pixels: the
// quantity of the vertical code against the time or length of the horizontal code, summed
// over the records from the first shown one, with the user band when it is shown. The
// number of records drawn (0 for none).
GUI_API long guiDrawGraph(long width, long height);
