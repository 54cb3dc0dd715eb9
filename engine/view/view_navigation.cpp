// Turning, panning and zooming a view by drags and keys. Every call locks for itself; the
// drag's state is the view's "dragging" flag, which only selects fast drawing.
#include "core/engine_lock.h"
#include "gui_view.h"
#include "sl_view.h"
#include "view/view_draw.h"
#include "view/view_navigation.h"
#include "drawing/view_postures.h"

#include <algorithm>
#include <cmath>
#include "core/engine_status.h"

namespace {

constexpr long kPhaseStart = 1, kPhaseMove = 0;
constexpr uint32_t kDrawFast = 0x400; // only the columns over changed tiles are drawn again

// Runs the drag phase on the view; move is called for phase 0 with the deltas.
template <class Move>
long dragPhase(long number, long phase, long dx, long dy, Move move)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    if (phase == kPhaseStart) {
        slot->dragging = true;
        return 0;
    }
    if (phase == kPhaseMove) {
        if (dx == 0 && dy == 0)
            return kEngFailed;
        move(*slot, static_cast<double>(dx), static_cast<double>(dy));
        return viewRedraw(number, slot->dragging ? kDrawFast : 0);
    }
    slot->dragging = false;
    viewNormaliseAngles(*slot);
    return viewRedraw(number, 0);
}

void turn(postures& slot, double dx, double dy)
{
    viewTurn(slot, dy * 360 / slot.height, dx * 450 / slot.width);
}

void pan(postures& slot, double dx, double dy) { viewPan(slot, dx / slot.width, dy / slot.height); }

// A drag of d pixels scales the visible extent by 1 - d / 100, never below 0.3 of it.
void zoom(postures& slot, double, double dy)
{
    constexpr double kSmallestExtent = 0.3;
    viewScaleVolume(slot, 1 / std::max(kSmallestExtent, 1 - dy * 0.01));
}

} // namespace

void viewTurn(postures& slot, double aboutX, double aboutZ)
{
    double a[3];
    slGetViewAngle(slot.view, &a[0], &a[1], &a[2]);
    slSetViewAngle(slot.view, a[0] + aboutX, a[1], a[2] + aboutZ);
    viewRefit(slot);
}

void viewRefit(postures& slot)
{
    const SLview& v = *slot.view;
    slSetViewRange(slot.view, v.rangeMax.x, v.rangeMax.y, v.rangeMax.z, v.rangeMin.x, v.rangeMin.y, v.rangeMin.z);
    if (slot.zoom != 1)
        slSetViewZoom(slot.view, slot.zoom);
}

void viewFitAllViews()
{
    CEngineLockGuard lock;
    for (long number = 0; number < kViewMainSlots; ++number) {
        if (postures* slot = viewSlot(number)) {
            slot->zoom = 1;
            viewRefit(*slot);
        }
    }
}

void viewNormaliseAngles(postures& slot)
{
    double a[3];
    slGetViewAngle(slot.view, &a[0], &a[1], &a[2]);
    for (double& angle : a) {
        angle = std::fmod(angle, 360.0);
        if (angle > 180)
            angle -= 360;
        else if (angle <= -180)
            angle += 360;
    }
    slSetViewAngle(slot.view, a[0], a[1], a[2]);
    viewRefit(slot);
}

void viewPan(postures& slot, double fx, double fy) { slSetViewScroll(slot.view, fx, fy); }

void viewScaleVolume(postures& slot, double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    slot.zoom *= factor;
    slSetViewZoom(slot.view, factor);
}

long guiRotateTxView(long number, long phase, long dx, long dy) { return dragPhase(number, phase, dx, dy, turn); }

long guiScrollTxView(long number, long phase, long dx, long dy) { return dragPhase(number, phase, dx, dy, pan); }

long guiZoomTxView(long number, long phase, long dx, long dy) { return dragPhase(number, phase, dx, dy, zoom); }

long guiRotateKeyTxView(long number, double a, double b)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot || !std::isfinite(a) || !std::isfinite(b))
        return kEngFailed;
    viewTurn(*slot, a, b);
    return viewRedraw(number, 0);
}

long guiZoomKeyTxView(long number, long key)
{
    constexpr double kSmallestExtent = 0.3;
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    if (key == 0) {
        slot->zoom = 1;
        viewRefit(*slot);
    } else {
        viewScaleVolume(*slot, 1 / std::max(kSmallestExtent, static_cast<double>(key) * 0.1));
    }
    return viewRedraw(number, 0);
}

long guiScrollKeyTxView(long number, long dx, long dy)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot || (dx == 0 && dy == 0))
        return kEngFailed;
    if (dx != 0)
        viewPan(*slot, dx / 10.0, 0);
    else
        viewPan(*slot, 0, dy / 10.0);
    return viewRedraw(number, 0);
}
