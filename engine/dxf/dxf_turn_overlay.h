// The overlay as the turning mode shows and compares it: the shown layers of the loaded
// drawings laid in the turning plane (drawing X along the spindle, drawing Y as the radius),
// placed at the turning stock's setting position moved by the overlay's translation.
#pragma once
#include <vector>

#include "dxf/dxf_overlay.h"

struct dxfTurnOverlay {
    std::vector<const DxfLayer*> objects; // their segments and points are the drawables
    txpos placement{0, 0, 0};             // machine coordinates of the drawing's origin
    DxfMatrix matrix = DxfOverlay::identity();
};

// The turning overlay for a stock set at settingPos (the placement is filled in any case);
// false while no layer is shown (no drawing loaded, the overlay switched off or every layer
// hidden). Call under the engine lock.
bool dxfGetTurnOverlay(const txpos& settingPos, dxfTurnOverlay* overlay);
// Draws it as lines and points in colour 10 with lighting and depth test off.
void dxfDrawTurnOverlay(const dxfTurnOverlay& overlay);
