// The work edit of a work's stock (the engine's edit slots do the steps): its kinds of step,
// the temporary work file of an edit, the picks that erase parts of the stock, the triad.
#pragma once
#include <cstdint>
#include "core/engine_status.h"

// The steps of a work edit (the GUI's edit types).
enum WorkEditStep : int16_t {
    kEditMove = 0,
    kEditTurn = 1,
    kEditTurnOver = 2,
    kEditRecolour = 4,
    kEditReset = 10,
    kEditBegin = 11,
};

// The codes of a turn about the vertical axis and of a turn-over.
enum TurnCode : int32_t { kQuarterCounterClockwise = 0, kHalfTurn = 1, kQuarterClockwise = 2 };
enum TurnOverCode : int32_t { kOverAboutX = 0, kOverAboutY = 1 };

// The temporary work file's path while one exists, else empty.
const wchar_t* wrkTempWorkFileName();

struct postures;
struct txpos;
// Pick callback of the work edit on a tile stock, after the view's pick pass: when an edit
// is active and the pass hit the edited work's tile stock, the part cut free that holds the tile
// (scrap) is erased and 1 returned (draw the view again); otherwise 0. It sets the edit's
// pick mode (wrkEditPickMode): 1 after an erase, 0 otherwise.
long wrkEditPickEraseScrap(postures* view);
// The same for the chain of bars at the picked height on both boards of the picked tile.
long wrkEditPickEraseBoard(postures* view);
int32_t wrkEditPickMode();
// The work being edited, or -1 while no edit runs.
int32_t wrkEditedWork();
// The edited work's box as the edit places it (its reference point at the origin); false
// while no edit runs or the work has no stock.
bool wrkEditedWorkBox(txpos* lo, txpos* hi);
// Draws the axis triad the edit shows (guiShowAxisWorkEdit) while an edit runs.
void wrkDrawEditTriad(postures* view);
