// Drawing a section-based tool solid into the caller's current GL context: its mesh and the
// outline of one component. Both work on the shown shape: the profile as the user defined
// it (the define shape) unless that is hidden or there is none.
#include <GL/gl.h>

#include "sl_facet_ops.h"
#include "txl_toolshape_ex.h"

namespace {

constexpr long kShowShadedKeepColour = 257;
constexpr long kShowLinesKeepColour = 258;

} // namespace

const CTxlToolShapeEx& CTxlToolShapeEx::ShownShape() const
{
    const CTxlToolShapeEx* shown = this;
    if (!hidedefshape)
        while (shown->defineshape)
            shown = shown->defineshape;
    return *shown;
}

void CTxlToolShapeEx::DrawFacet(bool shaded) const
{
    const CTxlToolShapeEx& shown = ShownShape();
    if (shown.facet)
        slShowFacets(shown.facet, shaded ? kShowShadedKeepColour : kShowLinesKeepColour);
}

void CTxlToolShapeEx::DrawSection(unsigned long k) const
{
    const std::vector<ToolVertex>& component = ShownShape().components.at(k);
    if (component.empty())
        return;
    glBegin(GL_LINE_LOOP);
    for (const ToolVertex& v : component)
        glVertex3d(v.pos.x, v.pos.y, v.pos.z);
    glEnd();
}
