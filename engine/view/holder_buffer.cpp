// The holder buffer's display: the chosen outline as a line through its cell points, drawn
// over everything (it lies on the holder's surface) in one colour.
#include "view/holder_buffer.h"

#include <GL/gl.h>

#include "gui_view_colours.h"
#include "sl_types.h"

namespace {

constexpr GLubyte kHolderBufferColour[3] = {255, 128, 0}; // orange: neither a cut colour nor the tool's

} // namespace

HolderOutlines& viewHolderOutlines()
{
    static HolderOutlines outlines;
    return outlines;
}

void viewDrawHolderBuffer(const txpos& tip, const tagToolList* tool)
{
    txHolderDdabuf3Setting display;
    guiGetHolderDdabuf3Setting(display);
    const HolderOutlines& outlines = viewHolderOutlines();
    if (!display.enabled || !display.shown || !tool || tool != outlines.tool || display.type < 0 || display.type >= kHolderOutlineCount ||
        !(outlines.cellsPerMm > 0) || !(outlines.unitsPerMm > 0))
        return;
    const HolderOutline& outline = outlines.lists[display.type];
    if (outline.steps.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1.5f);
    glColor3ubv(kHolderBufferColour);
    glBegin(GL_LINE_STRIP);
    HolderOutlineStep at = outline.origin;
    for (const HolderOutlineStep& step : outline.steps) {
        at.dx += step.dx, at.dy += step.dy, at.dh += step.dh;
        glVertex3d(tip.x + at.dx / outlines.cellsPerMm, tip.y + at.dy / outlines.cellsPerMm,
                   tip.z + at.dh / outlines.unitsPerMm);
    }
    glEnd();
    glPopAttrib();
}
