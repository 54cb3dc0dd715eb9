// The tool circles of the tool-path display.
#include "view/tool_circles.h"

#include "motion/motion_state.h"
#include "sl_view_overlay.h"
#include "view/tool_path_filter.h"

#include <GL/gl.h>

#include <cmath>

namespace {

PagedList<ToolCircle>& circles()
{
    static PagedList<ToolCircle> list;
    return list;
}

} // namespace

bool viewKeepsToolCircle(double x, double y)
{
    const CuttingData& tool = motPathMotion().cutting;
    // The finite test keeps NaN and infinite coordinates out of the list, and so out of the
    // drawing transform.
    return tool.toolValue >= 0 && tool.diameter > 0 && std::isfinite(x) && std::isfinite(y);
}

void viewAddToolCircle(double x, double y, const ToolPathPoint& look)
{
    // The test is repeated here, so a caller may add a circle without asking first.
    if (viewKeepsToolCircle(x, y))
        circles().push_back({{x, y, motionExecState().stepPoint.z}, motPathMotion().cutting.diameter, look});
}

void viewResetToolCircles() { circles().clear(); }

const PagedList<ToolCircle>& viewToolCircles() { return circles(); }

void viewDrawToolCircles(const ToolPathDisplayFilter& filter)
{
    for (const ToolCircle& c : circles()) {
        if (!toolPathFilterShows(filter, c.look))
            continue;
        // Saving and restoring the matrix keeps each circle's shift from adding to the next one's.
        glPushMatrix();
        glTranslated(c.centre.x, c.centre.y, c.centre.z);
        // The list holds diameters but the circle takes a radius: 10 is drawn with 5.
        slDrawInstantCircle(c.diameter / 2);
        glPopMatrix();
    }
}
