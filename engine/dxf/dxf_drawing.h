// A DXF drawing as the overlay holds it: per layer the segments and points to draw (arcs,
// bulges and block references already expanded), the circles, and the count of each
// entity kind read on it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gui_dxf.h"
#include "sl_types.h"

struct DxfCircle {
    txpos centre;
    double radius;
    int32_t colour; // DXF colour number, the layer's for "by layer"
};

struct DxfLayer {
    std::wstring name;
    int32_t colour = 7;
    // The drawing's own LAYER table switches the layer off (a negative colour) or freezes it.
    bool switchedOff = false;
    std::vector<txpos> segments; // pairs of end points
    std::vector<txpos> points;
    std::vector<DxfCircle> circles;
    std::array<long, kDxfShapeKinds> counts{};
};

struct DxfDrawing {
    std::wstring path;
    std::vector<DxfLayer> layers;
};

// Reads the file into the drawing; false for anything out of shape (see the reader), for
// more than maxLayers layers or for a file without layers.
bool dxfReadOverlay(const wchar_t* path, size_t maxLayers, DxfDrawing* drawing);
