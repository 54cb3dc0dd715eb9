// The layers' drawing.
#include "view/view_layers.h"

#include "view/tool_path.h"
#include "view/tool_path_filter.h"
#include "view/view_postures.h"
#include "work/work_draw.h"

#include <GL/gl.h>

namespace {

constexpr int kRapidStep = 5;

void setStepColour(int16_t stepType)
{
    if (stepType == kRapidStep)
        glColor3ub(255, 255, 0);
    else
        glColor3ub(0, 255, 255);
}

} // namespace

void viewDrawWorksLayer(postures& view, uint32_t flags) { wrkDrawWorks(&view, flags); }

void viewDrawToolPathLayer(postures& view, uint32_t)
{
    const ToolPathDisplayFilter& filter = view.toolPathFilter;
    if ((filter.flags & kFilterDrawsPath) == 0)
        return;
    const bool rapidsDrawn = (filter.flags & kFilterDrawsRapids) != 0;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    viewForEachToolPathBlock([&](const ToolPathBlock& block) {
        if (block.points.size() < 2)
            return;
        glBegin(GL_LINES);
        for (size_t i = 1; i < block.points.size(); ++i) {
            const ToolPathPoint& from = block.points[i - 1];
            const ToolPathPoint& to = block.points[i];
            if ((to.stepType == kRapidStep && !rapidsDrawn) || !toolPathFilterShows(filter, to))
                continue;
            setStepColour(to.stepType);
            glVertex3d(from.point.x, from.point.y, from.point.z);
            glVertex3d(to.point.x, to.point.y, to.point.z);
        }
        glEnd();
    });
    glPopAttrib();
}
