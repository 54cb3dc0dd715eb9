// Picking the overlay: every shown layer's segments and points projected through the
// current GL matrices; the nearest within the pick distance wins.
#include "dxf/dxf_pick.h"

#include <GL/gl.h>

#include <array>
#include <cmath>

#include "dxf/dxf_overlay.h"
#include "dxf/dxf_overlay_draw.h"

namespace {

constexpr double kPickPixels = 4.0;

struct Projector {
    std::array<double, 16> modelview{}, projection{};
    std::array<GLint, 4> viewport{};

    Projector()
    {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview.data());
        glGetDoublev(GL_PROJECTION_MATRIX, projection.data());
        glGetIntegerv(GL_VIEWPORT, viewport.data());
    }
    // Window x, y of a world point; false behind the eye.
    bool window(const txpos& p, double* x, double* y) const
    {
        const std::array<double, 4> in{p.x, p.y, p.z, 1};
        std::array<double, 4> eye{}, clip{};
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                eye[static_cast<size_t>(r)] += modelview[static_cast<size_t>(k * 4 + r)] * in[static_cast<size_t>(k)];
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                clip[static_cast<size_t>(r)] += projection[static_cast<size_t>(k * 4 + r)] * eye[static_cast<size_t>(k)];
        if (clip[3] <= 0)
            return false;
        *x = viewport[0] + viewport[2] * (clip[0] / clip[3] + 1) / 2;
        *y = viewport[1] + viewport[3] * (clip[1] / clip[3] + 1) / 2;
        return true;
    }
};

struct Nearest {
    double distance = kPickPixels;
    txpos world{0, 0, 0};
    long entry = -1;
};

// The segment a-b against the pick point: the nearest of its points in the window.
void trySegment(const Projector& view, double px, double py, const txpos& a, const txpos& b, long entry, Nearest* best)
{
    double ax, ay, bx, by;
    if (!view.window(a, &ax, &ay) || !view.window(b, &bx, &by))
        return;
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::fmin(1, std::fmax(0, ((px - ax) * dx + (py - ay) * dy) / length2)) : 0;
    const double d = std::hypot(ax + t * dx - px, ay + t * dy - py);
    if (d >= best->distance)
        return;
    best->distance = d;
    best->world = txpos{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    best->entry = entry;
}

Nearest nearestEntity(double px, double py)
{
    const DxfOverlay& o = dxfOverlay();
    const Projector view;
    Nearest best;
    for (size_t i = 0; i < o.table.size() && i < o.entryLayers.size(); ++i) {
        DxfMatrix m;
        if (!o.table[i].visible || !dxfDrawnEntryMatrix(i, &m))
            continue;
        const DxfLayer& layer = *o.entryLayers[i];
        for (size_t k = 0; k + 1 < layer.segments.size(); k += 2)
            trySegment(view, px, py, dxfApply(m, layer.segments[k]), dxfApply(m, layer.segments[k + 1]),
                       static_cast<long>(i), &best);
        for (const txpos& p : layer.points)
            trySegment(view, px, py, dxfApply(m, p), dxfApply(m, p), static_cast<long>(i), &best);
    }
    return best;
}

} // namespace

DxfPick& dxfLastPick()
{
    static DxfPick pick;
    return pick;
}

void dxfRecordPick(const postures& view, int x, int y, const txpos* stockHit)
{
    DxfPick& pick = dxfLastPick();
    pick = DxfPick{};
    const Nearest entity = dxfOverlayHidden(view) ? Nearest{} : nearestEntity(x + 0.5, y + 0.5);
    if (entity.entry >= 0) {
        pick.dxf = true;
        pick.world = entity.world;
        pick.entry = entity.entry;
    } else if (stockHit) {
        pick.stock = true;
        pick.world = *stockHit;
    }
}
