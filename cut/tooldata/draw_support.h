// Drawing of tool, insert and attachment solids into the current GL context: the render
// mode of a show-flags word and the translucent state around the facets.
#pragma once
#include <GL/gl.h>

#include "sl_color.h"
#include "sl_facet_ops.h"
#include "sl_view.h"

namespace txl_draw {

constexpr long kShowShaded = 0x10;
constexpr long kShowTranslucent = 0x20;
constexpr long kRenderShaded = 257;
constexpr long kRenderLines = 258;

// Selects the render mode of the flags and returns it, for slShowFacets.
inline long SelectRenderMode(long flags)
{
    const long mode = (flags & kShowShaded) ? kRenderShaded : kRenderLines;
    slRender(mode);
    return mode;
}

inline void BeginTranslucent(long flags)
{
    if (!(flags & kShowTranslucent))
        return;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
}

inline void EndTranslucent(long flags)
{
    if (!(flags & kShowTranslucent))
        return;
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// One facet set in its colour number; nothing for a null set.
inline void ShowInColour(const tagfacets* set, long colour, long mode)
{
    if (!set)
        return;
    slSetColor(static_cast<int>(colour));
    slShowFacets(set, mode);
}

} // namespace txl_draw
