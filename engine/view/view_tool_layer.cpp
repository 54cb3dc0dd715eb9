// The tool layer: the current tool and its holder of every path, drawn at the tool's tip
// position, so a user sees where the tool stands while a run goes on, steps or stops. A
// station that hangs in the loaded machine model is drawn by the model instead. With the
// spindle-frame switch on, a view that shows the model draws the tool where the model's
// spindle holds it: on a machine whose table moves, the program's position is not there.
#include "view/view_layers.h"

#include "core/axis_table.h"
#include "core/run_options.h"
#include "mchdef/mch_definition.h"
#include "motion/motion_state.h"
#include "motion/vm_link.h"
#include "view/holder_buffer.h"
#include "view/view_colours.h"
#include "view/vm_view.h"
#include "sl_facet_ops.h"
#include "sl_matrix.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "tools/tool_vm_components.h"
#include "txl_biteshape.h"
#include "txl_tool.h"
#include "txl_toolshape.h"

#include <GL/gl.h>

#include <algorithm>
#include <bitset>

namespace {

constexpr int kShowTool = 1, kShowHolder = 2;
constexpr int kShowShaded = 8, kShowWireFrame = 16, kShowTransparent = 32;
constexpr long kDrawShaded = 0x10, kDrawTranslucent = 0x20;
constexpr int kHolderColourIndex = 2;

// The drawing form of the display word: a transparent tool is a shaded one seen through; a
// word that names no form keeps the solid tool a project has always shown.
long drawForm(int show)
{
    long form = 0;
    if ((show & (kShowShaded | kShowTransparent)) || !(show & kShowWireFrame))
        form |= kDrawShaded;
    if (show & kShowTransparent)
        form |= kDrawTranslucent;
    return form;
}

void drawFacets(const tagfacets* facets, int colourIndex, long form)
{
    if (facets)
        txlShowToolFacets(form, facets, colourIndex);
}

void drawStation(long channel, const StationState& station, const txpos& tip, int show, bool modelShown)
{
    tagToolList* tool = station.tool;
    // in the spindle's frame the tool hangs from the set point as the model hangs it
    const bool atSpindle = modelShown && vmPushSpindleFrame(channel, toolCurrentSetIndex(channel));
    if (!atSpindle) {
        glPushMatrix();
        glTranslated(tip.x, tip.y, tip.z);
    }
    if (const tagToolShape* solid = toolMillSolid(channel, tool)) {
        if (atSpindle) {
            const txpos down = toolTipOffset(*tool, station.holder);
            glTranslated(-down.x, -down.y, -down.z);
        }
        if (show & kShowTool)
            drawFacets(solid->toolFacet, viewToolColourIndex(0, tool->cutColor), drawForm(show));
        if ((show & kShowHolder) && station.holder)
            drawFacets(solid->holderFacet, viewToolColourIndex(2, kHolderColourIndex), drawForm(show));
    } else if (const tagBiteShape* bite = toolTurnSolid(tool)) {
        tagSLm4x4s turned;
        const txpos p = toolTurnPlacement(channel, *tool, bite, &turned);
        // a row-vector matrix with its translation in 12..14 is OpenGL's own layout
        tagSLm4x4s back;
        slM4x4pTransn(&back, -p.x, -p.y, -p.z);
        const tagSLm4x4s placed = slM4x4Concate(turned, back);
        glMultMatrixd(placed.m);
        if (show & kShowTool)
            drawFacets(bite->insertFacets, viewToolColourIndex(1, tool->cutColor), drawForm(show));
        if (show & kShowHolder)
            drawFacets(bite->holderFacets, viewToolColourIndex(2, kHolderColourIndex), drawForm(show));
    }
    glPopMatrix();
}

} // namespace

void viewDrawToolLayer(postures& view, uint32_t)
{
    const size_t pathCount = std::min(mchDef().machine.paths.size(), motAllPathMotion().size());
    const size_t current = static_cast<size_t>(std::max(ncCurrentPath(), 0));
    // the holder buffer belongs to the current tool of the grid's path, shown or not
    if (const long channel = current < pathCount ? toolChannelOfPath(static_cast<long>(current)) : -1;
        channel >= 0 && channel < kToolChannels)
        viewDrawHolderBuffer(motAllPathMotion()[current].toolPosition, toolChannelRecord(channel).station.tool);
    const int show = runOptions().draw.toolShow;
    if (!(show & (kShowTool | kShowHolder)))
        return;
    // the forms change the polygon mode, the depth mask and the blending
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_COLOR_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // paths that share a channel share its station: the current path's tip holds it
    std::bitset<kToolChannels> drawn;
    const auto drawPath = [&](size_t path) {
        const long channel = toolChannelOfPath(static_cast<long>(path));
        if (channel < 0 || channel >= kToolChannels || drawn.test(static_cast<size_t>(channel)))
            return;
        drawn.set(static_cast<size_t>(channel));
        const StationState& station = toolChannelRecord(channel).station;
        if (station.tool && station.componentSet == 0)
            drawStation(channel, station, motAllPathMotion()[path].toolPosition, show, !vmViewLayerHidden(view));
    };
    if (current < pathCount)
        drawPath(current);
    for (size_t path = 0; path < pathCount; ++path)
        drawPath(path);
    glPopAttrib();
}
