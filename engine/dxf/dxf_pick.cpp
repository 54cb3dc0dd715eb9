// Picking the overlay: every shown layer's segments and points projected through the
// current GL matrices; the nearest within the pick distance wins.
#include "dxf/dxf_pick.h"

#include <cmath>

#include "dxf/dxf_overlay.h"
#include "dxf/dxf_overlay_draw.h"
#include "drawing/window_projector.h"

namespace {

constexpr double kPickPixels = 4.0;

struct Nearest {
    // Starting at the pick limit lets the one comparison in trySegment serve both as the range
    // test and as the contest between candidates; a tie keeps the earlier one.
    double distance = kPickPixels;
    txpos world{0, 0, 0};
    long entry = -1;
};

// The segment a-b against the pick point: the nearest of its points in the window.
void trySegment(const WindowProjector& view, double px, double py, const txpos& a, const txpos& b, long entry, Nearest* best)
{
    double d = 0, t = 0;
    if (!view.segmentDistance(a, b, px, py, &d, &t) || d >= best->distance)
        return;
    best->distance = d;
    // t runs along the segment from a, so x from 10 to 30 with t = 0.25 gives 15.
    best->world = txpos{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    best->entry = entry;
}

Nearest nearestEntity(double px, double py)
{
    const DxfOverlay& o = dxfOverlay();
    const WindowProjector view;
    Nearest best;
    for (size_t i = 0; i < o.table.size() && i < o.entryLayers.size(); ++i) {
        DxfMatrix m;
        // The same tests and matrix as the drawing uses, so a layer that stands in no shown plane
        // cannot be picked either.
        if (!o.table[i].visible || !dxfDrawnEntryMatrix(i, &m))
            continue;
        const DxfLayer& layer = *o.entryLayers[i];
        for (size_t k = 0; k + 1 < layer.segments.size(); k += 2)
            trySegment(view, px, py, dxfApply(m, layer.segments[k]), dxfApply(m, layer.segments[k + 1]),
                       static_cast<long>(i), &best);
        // A point goes in as a segment of no length: whatever t comes back, the result is the
        // point itself.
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
    // The halves aim at the pixel's centre: pixel 10 is tested at 10.5. A hidden overlay gives
    // entry -1 and leaves the pick to the stock.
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
