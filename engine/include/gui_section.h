// The section of the grid stock along a line drawn across it: the profile points of the
// material in the vertical plane through the line, to the message list, a text file of
// "POLYGON" point lists or an IGES file of point entities; or the stock cut along the line.
//
// Kinds: 0 compute only, 1 message list, 2 new text file, 3 text file appended to, 4 cut the
// stock along the line, 5 IGES file. Block fields: ints[0] kind, ints[1] step (mm; 0 or
// less: 1 % of the line's length), trailDbls[0..2] first point, trailDbls[3..5] second point
// (x and y used, in the stock's frame), texts[0] polygon name, texts[1..3] the value
// separator, line-end mark and line-feed codes (hexadecimal character codes), paths[0] the
// output file.
#pragma once
#include <cstdint>

#include "gui_types.h"

GUI_API void guiGetSectionInfo(tagGUIPackParams* block);
GUI_API void guiSetSectionInfo(const tagGUIPackParams* block);
GUI_API void guiSetSectionOut(long kind, const wchar_t* path);
GUI_API void guiSetSectionString(const wchar_t* name, const wchar_t* separator, const wchar_t* lineEnd,
                                 const wchar_t* lineFeed);
// Runs the section of the current settings: the number of points (the cut: 0), or a
// negative code (reported as -3915).
GUI_API long guiCalcSectionInfo();
// Frees the kept section points.
GUI_API void guiTermSectionInfo();
