// Measuring the simulated stock: the last pick of a view (point and face normal) and the
// material test along a line that the thickness and two-element measurements use.
#pragma once
#include "sl_types.h"

struct ViewPickPoint {
    bool valid = false;
    int32_t work = -1;
    txpos point{}, normal{};
};
// The last stock pick of any view; set by guiPickTxView.
ViewPickPoint& viewLastPick();
// Records the hit of a view's stock pick (the stock's stored pick as a world point).
void viewRecordPick(int32_t work);
// Records a pick of the work's grid image at a world point (the picked cell's centre at the
// material's height): the face shown there (the side facing `towardViewer` when it is not
// the top) gives the normal, the point is moved onto it.
void viewRecordGridPick(int32_t work, const txpos& world, const txpos& towardViewer);

// Draws the ruler into the current frame of a main view while it is shown.
void viewDrawRuler();
