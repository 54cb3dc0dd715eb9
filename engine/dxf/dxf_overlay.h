// The overlay of DXF drawings over the 3D views: the loaded drawings, the layer table
// (one entry per layer of every drawing, in load order), the placements and the display
// switches. Everything here is read and changed under the engine lock.
#pragma once
#include <array>
#include <vector>

#include "dxf/dxf_drawing.h"
#include "gui_dxf.h"

using DxfMatrix = std::array<double, 16>; // column-major, as GL takes it

struct DxfOverlay {
    std::vector<DxfDrawing> drawings;
    std::vector<txDxfLayerDraw> table;
    std::vector<const DxfLayer*> entryLayers; // per entry of the table
    std::vector<DxfMatrix> entryMatrices;     // per entry: overall placement times the layer's
    txDxfStdSettingParam standard;
    int32_t lineWidth = 1;
    bool shown = true;
    int32_t mode = 1; // 1 layer placement, 2 three-view planes
    long current = -1;
    txpos translation{0, 0, 0}, rotation{0, 0, 0};
    DxfMatrix matrix = identity();
    bool gravity = false;       // the centre-of-gravity coordinates: the overlay stands free
    DxfMatrix base = identity(); // without them it follows the machine table

    static DxfMatrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
};

DxfOverlay& dxfOverlay();
// The layer of a table entry, or null for an index outside the table.
const DxfLayer* dxfEntryLayer(long entry);
// The matrix of a translation and A, B, C rotations in degrees (about X, then Y, then Z).
DxfMatrix dxfPlacementMatrix(const txpos& translation, const txpos& rotation);
DxfMatrix dxfMultiply(const DxfMatrix& a, const DxfMatrix& b);
txpos dxfApply(const DxfMatrix& m, const txpos& p);
// Rebuilds the overall matrix and every entry's matrix (the drawn state).
void dxfRebuildMatrices();
// Recomputes the base transform from the gravity switch and the table, and the matrices.
void dxfComputeGravityTransform();
// Resets the display state: placement, matrices and switches; the drawings stay.
void dxfResetDisplay();
