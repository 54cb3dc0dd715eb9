// The DXF overlay as a layer of the 3D views.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dxf/dxf_overlay.h"

struct postures;

// Draws every shown layer entry of the overlay with its matrix (in display mode 2 the
// layers standing in the three-view planes with their plane's); call under the engine lock.
void dxfDrawOverlayLayer(postures& view, uint32_t flags);
bool dxfOverlayHidden(const postures& view);
// The layer's segments and points from its arrays, with the vertex array enabled.
void dxfDrawLayerEntities(const DxfLayer& layer);
// The matrix an entry is drawn with (its plane's in display mode 2); false when it is not
// drawn in that mode (it stands in no shown plane).
bool dxfDrawnEntryMatrix(size_t entry, DxfMatrix* matrix);
