// The tool circles of the tool-path display.
#include "view/tool_circles.h"

#include "motion/motion_state.h"
#include "view/tool_path_filter.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr int kCircleSegments = 32;

PagedList<ToolCircle>& circles()
{
    static PagedList<ToolCircle> list;
    return list;
}

} // namespace

void viewAddToolCircle(double x, double y, const ToolPathPoint& look)
{
    const CuttingData& tool = motPathMotion().cutting;
    if (tool.toolValue < 0 || !(tool.diameter > 0) || !std::isfinite(x) || !std::isfinite(y))
        return;
    circles().push_back({{x, y, motionExecState().stepPoint.z}, tool.diameter, look});
}

void viewResetToolCircles() { circles().clear(); }

const PagedList<ToolCircle>& viewToolCircles() { return circles(); }

void viewDrawToolCircles(const ToolPathDisplayFilter& filter)
{
    constexpr double kTurn = 6.283185307179586;
    for (const ToolCircle& c : circles()) {
        if (!toolPathFilterShows(filter, c.look))
            continue;
        const double r = c.diameter / 2;
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < kCircleSegments; ++i) {
            const double a = kTurn * i / kCircleSegments;
            glVertex3d(c.centre.x + r * std::cos(a), c.centre.y + r * std::sin(a), c.centre.z);
        }
        glEnd();
    }
}
