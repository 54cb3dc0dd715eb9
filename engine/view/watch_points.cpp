// The watch-points layer: each shown point of the coordinate watch set as a small square with
// its name beside it, laid over the scene so a point inside the stock stays visible.
#include "view/view_layers.h"

#include "core/run_options.h"
#include "drawing/view_postures.h"
#include "sl_view.h"
#include "sl_view_overlay.h"

#include <GL/gl.h>

#include <vector>

namespace {

constexpr float kWatchColour[3] = {1.0f, 0.5f, 0.0f};
constexpr int kNameOffset = 8; // pixels right of and above the square

struct ShownPoint {
    txpos window; // x right, y up, as the 2D overlay counts
    const std::wstring* name;
};

// The window points of the shown watch points, projected while the scene's matrices hold.
std::vector<ShownPoint> projectShownPoints()
{
    const RunOptions& o = runOptions();
    std::vector<ShownPoint> shown;
    for (int i = 0; i < o.watchPointCount; ++i) {
        const WatchPoint& w = o.watchPoints[i];
        if (w.on)
            shown.push_back({slGetGLScreenPoint3f(w.position), &w.name});
    }
    return shown;
}

} // namespace

void viewDrawWatchPointsLayer(postures& view, uint32_t)
{
    const std::vector<ShownPoint> shown = projectShownPoints();
    if (shown.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    for (const ShownPoint& p : shown) {
        tagSLintpos fromTop{static_cast<long>(p.window.x), static_cast<long>(view.height - p.window.y)};
        slDrawMarkGL(view.view, &fromTop, 0, kSlMarkSquare, const_cast<float*>(kWatchColour));
    }
    if (slInit2DGL() == 0) {
        glColor3fv(kWatchColour);
        for (const ShownPoint& p : shown)
            slDrawStringGL(view.view, p.name->c_str(), static_cast<int>(p.window.x) + kNameOffset,
                           static_cast<int>(p.window.y) + kNameOffset);
        slTerm2DGL();
    }
    glPopAttrib();
}

bool viewWatchPointsHidden(const postures&) { return !runOptions().watchDisplay; }
