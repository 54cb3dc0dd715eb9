// The default fixed-function GL state of the system's views.
#pragma once
#include "sl_types.h"

// Flat shading, render mode, line width 1, identity model-view, unpack alignment 1,
// clamped 2D textures with sphere-map coordinates, two directional lights (not switched
// on), a shiny front material, a 2/0xAAAA line stipple and a 1/1 polygon offset.
SL_API void slGLSetDefaultState();
