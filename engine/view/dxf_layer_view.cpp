// Turning and fitting a 3D view to one layer of the overlay.
#include "gui_dxf.h"

#include "core/engine_lock.h"
#include "dxf/dxf_overlay.h"
#include "sl_view.h"
#include "view/view_navigation.h"
#include "drawing/view_postures.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include "tx_math.h"

namespace {


// The view and the entry's matrix, or false for a missing view or layer.
bool viewAndLayer(long number, long layer, postures** slot, const DxfMatrix** matrix)
{
    const DxfOverlay& o = dxfOverlay();
    *slot = viewSlot(number);
    if (!*slot || !dxfEntryLayer(layer) || o.entryMatrices.size() != o.table.size())
        return false;
    *matrix = &o.entryMatrices[static_cast<size_t>(layer)];
    return true;
}

} // namespace

void guiSetDxfLayerVerticalView(long number, long layer)
{
    CEngineLockGuard lock;
    postures* slot = nullptr;
    const DxfMatrix* m = nullptr;
    if (!viewAndLayer(number, layer, &slot, &m))
        return;
    // The layer's normal is its matrix's Z column; the view's angles turn it (as a row
    // vector, about Z first, then X) onto the view's Z axis, which points at the eye.
    const double length = std::sqrt((*m)[8] * (*m)[8] + (*m)[9] * (*m)[9] + (*m)[10] * (*m)[10]);
    const double nx = (*m)[8] / length, ny = (*m)[9] / length, nz = (*m)[10] / length;
    const double h = std::hypot(nx, ny);
    const double aboutX = std::atan2(-h, nz) * kRadToDeg;
    const double aboutZ = h < 1e-15 ? 0.0 : -90 - std::atan2(ny, nx) * kRadToDeg;
    slSetViewPlane(slot->view, 0); // the plane row with the Z-then-X turn order
    slSetViewAngle(slot->view, aboutX, 0, aboutZ);
    viewRefit(*slot);
}

long guiGetEnableDxfVerticalView()
{
    CEngineLockGuard lock;
    return dxfEntryLayer(dxfOverlay().current) ? 1 : 0;
}

void guiFitDxfLayerView(long number, long layer)
{
    CEngineLockGuard lock;
    postures* slot = nullptr;
    const DxfMatrix* m = nullptr;
    if (!viewAndLayer(number, layer, &slot, &m))
        return;
    const DxfLayer& l = *dxfEntryLayer(layer);
    txpos lo{DBL_MAX, DBL_MAX, DBL_MAX}, hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (const std::vector<txpos>* points : {&l.segments, &l.points})
        for (const txpos& p : *points) {
            const txpos w = dxfApply(*m, p);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    if (lo.x > hi.x)
        return;
    slSetViewRange(slot->view, hi.x, hi.y, hi.z, lo.x, lo.y, lo.z);
    slot->zoom = 1;
}
