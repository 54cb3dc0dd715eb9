// Work edit of the height-grid stock: quarter and half turns about the vertical axis,
// turning a 5-axis grid over, recolouring, and the temporary work file of an edit.
#pragma once
#include <cstdint>
#include "core/engine_status.h"


// Turns the 3-axis grid about the vertical line through its work origin (whole mm): code
// 0 a quarter turn counter-clockwise, 1 a half turn, 2 a quarter turn clockwise; any
// other code changes nothing. 0, -1 without a 3-axis grid, -100 without memory.
long wrkEditTurnGrid(int32_t code);
// Turns the 5-axis grid over by a half turn about the X (code 0) or Y (code 1) axis
// through its work origin. 0, -1 without a 5-axis grid, -100 when the pool is full.
long wrkEditTurnOverGrid5(int32_t code);
// The temporary work file's path while one exists, else empty.
const wchar_t* wrkTempWorkFilePath();

struct postures;
// Pick callback of the work edit on a tile stock, after the view's pick pass: when an edit
// is active and the pass hit the edited work's tile stock, the part cut free that holds the tile
// (scrap) is erased and 1 returned (draw the view again); otherwise 0. It sets the edit's
// pick mode (wrkEditPickMode): 1 after an erase, 0 otherwise.
long wrkEditPickEraseScrap(postures* view);
// The same for the chain of bars at the picked height on both boards of the picked tile.
long wrkEditPickEraseBoard(postures* view);
int32_t wrkEditPickMode();
// Draws the axis triad the edit shows (guiShowAxisWorkEdit) while an edit runs.
void wrkDrawEditTriad(postures* view);
