// What lies under a pick inside the stock models, for the pick pane's diagnostic groups
// (start-up switches -debug3, -debug5 and -debugb): the height-grid cell of a 3-axis grid,
// the span list of a 5-axis grid's cell, and the tile of a work's tile stock.
#pragma once
#include "gui_types.h"

// The picked cell of the 3-axis grid: ints 0-2 its column, row and raw height word, int 3
// its height; flags 0-3 its top and mark colour codes and their low five bits. 0, or -1
// (the pack unchanged) without a picked cell of such a grid or for a null pack.
GUI_API long guiGetPickDebug3(tagGUIPackParams* pack);
// The number of spans of the picked cell of the 5-axis grid; 0 without one.
GUI_API long guiGetPickCntDebug5();
// Span entry of that cell: ints 0-2 the column, row and the span's state word, int 3 the
// cell's number in the grid plus one, ints 4-8 the span's top, bottom and top, bottom and
// side attribute words; flags 0-5 the high byte and the low five bits of the three
// attribute words. 0, or -1 for an entry the cell does not have or a null pack.
GUI_API long guiGetPickDebug5(long entry, tagGUIPackParams* pack);
// The tile of the work's tile stock the last pick found: ints 0-2 its column, row and
// number (counted from 1). 0, or -1 without a tile stock or for a null pack.
GUI_API long guiGetPickDebugB(long work, tagGUIPackParams* pack);
