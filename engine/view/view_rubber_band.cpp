// The rubber band of a view: a rectangle the user drags open over the view, drawn over the
// frame, and the box of the surfaces the view shows inside it (read from the depth buffer).
#include "gui_modelcomp.h"
#include "gui_view.h"

#include "core/engine_lock.h"
#include "sl_view.h"
#include "drawing/frame_outside_lock.h"
#include "view/view_draw.h"
#include "view/view_layers.h"
#include "view/view_navigation.h"
#include "drawing/view_postures.h"
#include "view/view_slots.h"

#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <vector>
#include "core/engine_status.h"

namespace {

// Window y from the top to the engine's y from the bottom.
int32_t fromBottom(const postures& slot, long y) { return slot.height - 1 - static_cast<int32_t>(y); }

struct BandRect {
    int32_t x0, y0, x1, y1; // inclusive, inside the window
};

// The band from its fixed corner to the free one (the band's own by default).
BandRect bandRect(const postures& slot, const int32_t* free = nullptr)
{
    const int32_t* f = free ? free : slot.bandFree;
    const auto clampX = [&](int32_t x) { return std::clamp(x, 0, slot.width - 1); };
    const auto clampY = [&](int32_t y) { return std::clamp(y, 0, slot.height - 1); };
    return {clampX(std::min(slot.bandFixed[0], f[0])), clampY(std::min(slot.bandFixed[1], f[1])),
            clampX(std::max(slot.bandFixed[0], f[0])), clampY(std::max(slot.bandFixed[1], f[1]))};
}

// The world box of the pixels of the rectangle that hold a surface; false when none does.
bool visibleBox(const BandRect& r, txpos* lo, txpos* hi)
{
    const int w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
    std::vector<float> depth(static_cast<size_t>(w) * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(r.x0, r.y0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    txpos a{DBL_MAX, DBL_MAX, DBL_MAX}, b{-DBL_MAX, -DBL_MAX, -DBL_MAX};
    bool any = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = depth[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            GLdouble p[3];
            if (d >= 1.0f || !gluUnProject(r.x0 + x + 0.5, r.y0 + y + 0.5, d, model, projection, viewport, &p[0],
                                           &p[1], &p[2]))
                continue;
            a = {std::min(a.x, p[0]), std::min(a.y, p[1]), std::min(a.z, p[2])};
            b = {std::max(b.x, p[0]), std::max(b.y, p[1]), std::max(b.z, p[2])};
            any = true;
        }
    if (any) {
        *lo = a;
        *hi = b;
    }
    return any;
}

} // namespace

void viewDrawRubberBand(const postures& slot)
{
    if (slInit2DGL() != 0)
        return;
    const BandRect r = bandRect(slot);
    glColor3ub(255, 255, 255);
    glBegin(GL_LINE_LOOP);
    glVertex2d(r.x0 + 0.5, r.y0 + 0.5);
    glVertex2d(r.x1 + 0.5, r.y0 + 0.5);
    glVertex2d(r.x1 + 0.5, r.y1 + 0.5);
    glVertex2d(r.x0 + 0.5, r.y1 + 0.5);
    glEnd();
    slTerm2DGL();
}

long guiBeginRubberBandTxView(long number, long x, long y)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    slot->rubberBand = true;
    slot->bandFixed[0] = slot->bandFree[0] = static_cast<int32_t>(x);
    slot->bandFixed[1] = slot->bandFree[1] = fromBottom(*slot, y);
    return 0;
}

long guiDrawRubberBandTxView(long number, long x, long y)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot || !slot->rubberBand)
        return kEngFailed;
    const int32_t free[2] = {static_cast<int32_t>(x), fromBottom(*slot, y)};
    if (free[0] == slot->bandFree[0] && free[1] == slot->bandFree[1])
        return kEngFailed;
    slot->bandFree[0] = free[0];
    slot->bandFree[1] = free[1];
    return viewRedraw(number, 0);
}

long guiEndRubberBandTxView(long number)
{
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    slot->rubberBand = false;
    return viewRedraw(number, 0);
}

long guiAreaZoomTxView(long number, long x, long y)
{
    constexpr int32_t kSmallestBand = 10;
    CEngineLockGuard lock;
    postures* slot = viewSlot(number);
    if (!slot)
        return kEngFailed;
    if (!slot->rubberBand)
        return 0;
    const int32_t free[2] = {static_cast<int32_t>(x), fromBottom(*slot, y)};
    const BandRect r = bandRect(*slot, free);
    const double w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (w <= kSmallestBand || h <= kSmallestBand)
        return 0;
    // the band's middle to the window's, then its extent to the window's
    viewPan(*slot, (slot->width / 2.0 - (r.x0 + r.x1) / 2.0) / slot->width,
            ((r.y0 + r.y1) / 2.0 - slot->height / 2.0) / slot->height);
    viewScaleVolume(*slot, std::min(slot->width / w, slot->height / h));
    slot->rubberBand = false;
    return viewRedraw(number, 0);
}

void guiGetRubberBandAreaModelComp(long number, txpos* corner1, txpos* corner2)
{
    CEngineLockGuard lock;
    postures* slot = viewSlotToDraw(number);
    if (!slot || !slot->rubberBand || !corner1 || !corner2 || !slBeginDraw(slot->view, 1))
        return;
    slRender(viewRenderMode(*slot));
    viewDrawWorksLayer(*slot, 0); // the stocks alone: the path and the machine are no surface of the part
    txpos lo{}, hi{};
    if (visibleBox(bandRect(*slot), &lo, &hi)) {
        *corner1 = lo;
        *corner2 = hi;
    }
    slEndDraw(slot->view, 0);
}
