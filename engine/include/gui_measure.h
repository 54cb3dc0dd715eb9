// Exported functions of txengine for the measuring window and the view tools beside it: the
// thickness through a picked face, the distance between two elements, the ruler, the
// density slider and the test-log folder.
#pragma once
#include <cstdint>

#include "gui_types.h"

// Thickness: flags[0] mode (0 through the material, 1 through the air in front of the face),
// flags[1] direction mode (0 the picked face's inward normal, 1 the direction in
// trailDbls[0..2]). guiPickMeasureThick measures at the last stock pick of a view: 1 with
// trailDbls[0..2] the first and [3..5] the second point and [6..8] the direction used; 0
// without a pick; 2 when no second point lies inside the stock; 3 for a zero direction;
// -1 for a null block.
GUI_API long guiInitMeasureThick(tagGUIPackParams* block);
GUI_API long guiPickMeasureThick(tagGUIPackParams* block);
// Two elements: ints[0], ints[1] their kinds (0 point, 1 line, 2 plane), trailDbls[0..5] and
// [6..11] point and direction of each; flags[0] 1 when element 1 is active, flags[1] 1 to
// measure the typed elements, 0 to take the last pick as the active one (written back).
// 1 with dbls[0] the value and flags[0] 1 for a value alone (an angle in degrees) or 0 with
// the nearest points in trailDbls[12..17]; 0 without a pick; 2 for a zero direction.
GUI_API long guiInitMeasureTwoElm(tagGUIPackParams* block);
GUI_API long guiPickMeasureTwoElm(tagGUIPackParams* block);

// The ruler drawn over the views: ints[0..3] scale switches, dbls[0..3] tick values,
// trailDbls[0..2] origin, [3..5] direction, dbls[4] length, ints[32..35] colour words.
GUI_API long guiInitRuler();
GUI_API long guiTermRuler();
GUI_API long guiGetRulerInfo(tagGUIPackParams* block);
// Takes the groups of the mask flags[0]: 1 switches, 2 ticks, 4 origin, direction and
// length, 8 colours; 0, or -1 for a null block or a zero direction (group 4 then unchanged).
GUI_API long guiSetRulerInfo(tagGUIPackParams* block);
// An offset in the ruler's axes (along, across, up) turned into model axes.
GUI_API long guiConvertPosRuler(txpos* offset);
// Turns the view to the standard plane that shows the ruler at its length (from above, or
// from the front for a ruler standing up); 0, or -1 for a missing view.
GUI_API long guiStraightViewRuler(long number);
// After a pick: trailDbls[0..2] the point and leadInts[6] 1, with a face also [3..5] its
// normal and leadInts[6] 2; 0 (nothing written without a pick).
GUI_API long guiPickedRuler(tagGUIPackParams* block);

// The density slider of a stock item (ints[0]): leadInts[0] 5, ints[0] lowest, ints[1]
// highest, ints[2] standard, ints[3] the memory-limit number, ints[4] the current number.
GUI_API void guiInitDensitySlider(tagGUIPackParams* block);
// For density ints[1] and the box trailDbls[0..5]: dbls[0] the tile size, dbls[1] the tile
// size x sqrt(2) x 1.2 (both 0 outside the tile stock); 0, a tile-library code, or -1.
GUI_API long guiGetDensitySlider(tagGUIPackParams* block);
GUI_API long guiGetDensityStdNo();

// The folder into which a test item's run logs are written (at most 259 characters kept).
GUI_API void guiInitTestLog(const wchar_t* path);
GUI_API const wchar_t* guiGetTestLog();
