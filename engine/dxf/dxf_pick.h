// The overlay's part of a view pick: the drawn segment or point nearest the window point,
// kept with the stock's hit of the same pick for adjusting the overlay by picked points.
#pragma once
#include "sl_types.h"

struct postures;

struct DxfPick {
    bool dxf = false;   // the pick lay on an overlay entity
    bool stock = false; // a stock was hit
    txpos world{0, 0, 0};
    long entry = -1;    // the entity's layer-table entry
};

DxfPick& dxfLastPick();
// Records the pick at the window point (x, y from the bottom) of the view whose context is
// current: the overlay entity within a few pixels, else the stock's hit point when given.
void dxfRecordPick(const postures& view, int x, int y, const txpos* stockHit);
