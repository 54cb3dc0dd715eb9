// The preview tool's solid.
#include "tools/tool_preview.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "tools/channel_tools.h"
#include "tools/holder_combine.h"
#include "tools/preview_outline.h"
#include "tools/tool_gui_state.h"
#include "txl_biteshape.h"
#include "txl_checks.h"
#include "txl_holder.h"
#include "txl_magazine.h"
#include "txl_outlines.h"
#include "txl_tool.h"
#include "txl_toolshape.h"

tagToolList& toolPreviewShapeTool()
{
    static tagToolList tool;
    return tool;
}

long toolBuildPreviewShape(const tagToolList& tool)
{
    tagToolList& copy = toolPreviewShapeTool();
    copy = tool; // releases the solid of the copy before
    copy.next = nullptr;
    const long check = txlChkMillParams(&copy);
    if (check < 0)
        return check;
    if (!txlIsMillTool(&copy))
        return 0;
    copy.millShape = txlCreateToolShape();
    const long built = copy.millShape ? toolBuildShape(toolLastToolChannel(), &copy) : -1;
    if (built != 0)
        copy.DeleteShape();
    return built;
}

namespace {

constexpr long kEdgeColour = 2, kShankColour = 3, kHolderColour = 4, kOutlineColour = 7;
constexpr long kShapeDivisions = 36;

// The preview solid's holder: the one its tool names among the last tool channel's.
tagHolderList* previewToolHolder(const tagToolList& tool)
{
    tagToolMagazine* magazine = toolGuiMagazine(toolLastToolChannel());
    return magazine ? txlGetHolderList(magazine, tool.holderNo) : nullptr;
}

// The holder as the solid a tool in it shows: the rings of a hair-thin flat end mill held by
// it, drawn without the tool. A holder whose rings cannot be made keeps its outline.
void drawPreviewHolder(tagHolderList& holder)
{
    constexpr double kThin = 1e-3;
    constexpr long kHolderShaded = 0x2 | 0x10;
    tagToolList tool;
    tool.kind = kToolFlat;
    tool.dia = tool.shankDia = tool.length = tool.edgeLength = kThin;
    tool.holderNo = holder.id;
    if (txlBuildToolShape(&tool, &holder, 1, 0.0, kShapeDivisions) != 0 || !tool.millShape ||
        tool.millShape->ringcount <= tool.millShape->toolring + 1) {
        txlDrawHolderOutline(&holder, 0.0);
        return;
    }
    glPushMatrix();
    glTranslated(0.0, 0.0, -tool.length); // the holder's end where the outline has it
    txlShowToolEx(kHolderShaded, &tool, kEdgeColour, kShankColour, kHolderColour);
    glPopMatrix();
}

// The profile the user edits, over the solid it gives: each point with the line that ends
// there, the chosen one thick. The ring's closing line, from the last point back to the
// first, is left out (only the first point is drawn): the solid closes the profile along
// the axis, not across it. The lines lie in the solid's middle plane, so they are drawn
// unhidden.
void drawPreviewLines()
{
    const CTxOutlines& outline = pvPreviewOutline();
    if (outline.GetCount() == 0)
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    const long chosen = pvSelectedLine();
    for (unsigned i = 0; i < outline.GetCount(); ++i)
        outline.DrawEdge(i, i == 0 ? CTxEdge::DRAW_VERTEX : CTxEdge::DRAW_ALL, static_cast<long>(i) == chosen);
}

} // namespace

void toolDrawPreviewProfile(long kind)
{
    if (kind != kPreviewMill && kind != kPreviewInsert && kind != kPreviewHolder)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    if (kind == kPreviewMill) {
        tagToolList& tool = toolPreviewShapeTool();
        txlShowToolEx(0x1 | 0x2 | 0x10, &tool, kEdgeColour, kShankColour, kHolderColour);
        // a face mill's or tipped chamfer's profile with the points its insert and shank are
        // placed by, drawn over the solid
        if (tool.IsUserDefToolEx())
            txlShowToolOutlineEx(&tool, kOutlineColour, kOutlineColour);
    }
    else if (kind == kPreviewInsert)
        txlShowBite(0x1 | 0x2 | 0x10, toolPreviewInsert().biteShape, kEdgeColour, kHolderColour);
    else if (CHolderCombine& combine = CHolderCombine::GetInstance(); combine.IsEnable())
        combine.DrawOutLine(); // a combined holder is being edited: its pieces, not the last plain holder
    else if (tagHolderList* holder = toolShownPreviewHolder())
        drawPreviewHolder(*holder);
    if (kind != kPreviewInsert)
        drawPreviewLines();
    glPopAttrib();
}

namespace {

// The placed outline's box of the built preview insert.
bool insertBox(txpos* lo, txpos* hi)
{
    const tagBiteShape* shape = toolPreviewInsert().biteShape;
    if (!shape || shape->buildState != 0 || !(shape->box[3] > shape->box[0]) || !(shape->box[5] > shape->box[2]))
        return false;
    *lo = {shape->box[0], shape->box[1], shape->box[2]};
    *hi = {shape->box[3], shape->box[4], shape->box[5]};
    return true;
}

// The box of the edited profile's lines as the solid turns them: false without lines.
bool previewLinesBox(txpos* lo, txpos* hi)
{
    const CTxOutlines& outline = pvPreviewOutline();
    if (outline.GetCount() < 2)
        return false;
    const txpos min = outline.GetMin(), max = outline.GetMax();
    const double radius = std::max(std::fabs(min.x), std::fabs(max.x));
    *lo = {-radius, -radius, min.z};
    *hi = {radius, radius, max.z};
    return true;
}

// The box of the combined holder being edited, turned about its axis: its pieces stacked
// on the candidate chosen beside them.
bool combinationBox(txpos* lo, txpos* hi)
{
    txpos min{}, max{};
    if (!CHolderCombine::GetInstance().GetMinMax(&min, &max))
        return false;
    *lo = {-max.x, -max.x, 0.0};
    *hi = {max.x, max.x, max.z};
    return true;
}

// The box of the solid, holder or insert the preview shows.
bool shownBox(long kind, txpos* lo, txpos* hi)
{
    double radius = 0.0, height = 0.0;
    if (kind == kPreviewMill) {
        const tagToolList& tool = toolPreviewShapeTool();
        if (!tool.millShape)
            return false;
        radius = tool.GetMaxEdgeDia(false) / 2.0;
        height = tool.length;
        if (const tagHolderList* holder = previewToolHolder(tool)) {
            radius = std::max(radius, holder->maxDia / 2.0);
            height += holder->length;
        }
    } else if (kind == kPreviewHolder && CHolderCombine::GetInstance().IsEnable()) {
        return combinationBox(lo, hi);
    } else if (kind == kPreviewHolder) {
        const tagHolderList* holder = toolShownPreviewHolder();
        if (!holder)
            return false;
        radius = holder->maxDia / 2.0;
        height = holder->length;
    } else if (kind == kPreviewInsert) {
        return insertBox(lo, hi);
    } else {
        return false;
    }
    if (!(radius > 0.0) || !(height > 0.0))
        return false;
    *lo = {-radius, -radius, 0.0};
    *hi = {radius, radius, height};
    return true;
}

} // namespace

// The profile's lines count while they are edited: a profile the solid builder refuses
// still shows where its lines run.
bool toolPreviewBox(long kind, txpos* lo, txpos* hi)
{
    const bool shown = shownBox(kind, lo, hi);
    txpos a{}, b{};
    if ((kind != kPreviewMill && kind != kPreviewHolder) || !previewLinesBox(&a, &b))
        return shown;
    if (!shown) {
        *lo = a;
        *hi = b;
        return true;
    }
    *lo = {std::min(lo->x, a.x), std::min(lo->y, a.y), std::min(lo->z, a.z)};
    *hi = {std::max(hi->x, b.x), std::max(hi->y, b.y), std::max(hi->z, b.z)};
    return true;
}
