// The DXF overlay as a layer of the 3D views.
#pragma once
#include <cstdint>

struct postures;

// Draws every shown layer entry of the overlay with its matrix (in display mode 2 the
// layers standing in the three-view planes with their plane's); call under the engine lock.
void dxfDrawOverlayLayer(postures& view, uint32_t flags);
bool dxfOverlayHidden(const postures& view);
