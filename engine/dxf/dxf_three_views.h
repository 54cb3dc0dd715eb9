// The three-view drawing of the overlay: the matrix that stands a plane's layer in the world.
#pragma once
#include "dxf/dxf_overlay.h"
#include "gui_dxf.h"

// The plane's matrix: the layer point moved by the plane's offset, then turned into it.
DxfMatrix dxfPlaneMatrix(const txDxf3ViewDraw& draw, long plane);
// The three-view drawing, or null; read under the engine lock.
const txDxf3ViewDraw* dxfThreeViews();
// Whether the layers' axes are drawn with the overlay; read under the engine lock.
bool dxfLayerAxesShown();
