// The layers' drawing.
#include "view/view_layers.h"

#include <algorithm>

#include "analysis/hole_view.h"
#include "cycles/lathe_cycles.h"
#include "dxf/dxf_overlay_draw.h"
#include "view/vm_view.h"

#include "view/tool_circles.h"
#include "view/tool_path.h"
#include "view/tool_path_filter.h"
#include "view/line_colours.h"
#include "drawing/tool_path_records.h"
#include "drawing/view_postures.h"
#include "core/run_options.h"
#include "work/work_draw.h"
#include "core/modal_state.h"

#include <GL/gl.h>

namespace {


// Which steps are highlighted, asked in ascending step order.
class HighlightCursor {
public:
    HighlightCursor() : m_ranges(viewHighlightedToolPathSteps()) {}
    bool covers(size_t step)
    {
        // Ranges are half-open and the cursor only moves forward, so they must be sorted. With
        // ranges 2-5 and 8-9, step 4 is covered, step 5 moves on to the second range and is not,
        // and step 8 is.
        while (m_next < m_ranges.size() && m_ranges[m_next].second <= step)
            ++m_next;
        return m_next < m_ranges.size() && m_ranges[m_next].first <= step;
    }

private:
    std::vector<std::pair<size_t, size_t>> m_ranges;
    size_t m_next = 0;
};

void setStepColour(const ToolPathPoint& step, bool highlighted, const LineColouring& colouring)
{
    if (highlighted) {
        glColor3ub(255, 0, 255);
        return;
    }
    const uint32_t colour = viewLineColourOf(colouring, step);
    // Red sits in the lowest byte: 0x0000FF draws as pure red.
    glColor3ub(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

} // namespace

// The last argument tells the works' drawing whether the machine model is shown in this view.
void viewDrawWorksLayer(postures& view, uint32_t flags) { wrkDrawWorks(&view, flags, !vmViewLayerHidden(view)); }

void viewDrawToolPathLayer(postures& view, uint32_t)
{
    const ToolPathDisplayFilter& filter = view.toolPathFilter;
    // A second switch besides toolPathHidden: the path needs the hide bit clear in the display
    // word and the draw bit set in its filter. Returning here also leaves out the tool circles.
    if ((filter.flags & kFilterDrawsPath) == 0)
        return;
    const bool rapidsDrawn = (filter.flags & kFilterDrawsRapids) != 0;
    const RunOptions& options = runOptions();
    const bool black = view.plotOut && options.plotOutSwitch != 0;
    // Saves the enables, colour and line width changed below, so the layers drawn afterwards do
    // not inherit them.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    if (view.plotOut)
        glLineWidth(static_cast<GLfloat>(std::max(options.plotOutMode, 1)));
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    HighlightCursor highlight;
    const LineColouring colouring = viewAppliedLineColouring();
    size_t firstStep = 0; // the path's step number of the block's first point
    viewForEachToolPathBlock([&](const ToolPathBlock& block) {
        const size_t blockFirst = firstStep;
        // A block of n points holds n - 1 steps. Blocks of 4 and 3 points start at 0 and 3, so the
        // second block's first line is step 4. The count moves on before the early return, and the
        // empty test keeps size() - 1 from wrapping.
        firstStep += block.points.empty() ? 0 : block.points.size() - 1; // the next block repeats the last point
        if (block.points.size() < 2)
            return;
        glBegin(GL_LINES);
        for (size_t i = 1; i < block.points.size(); ++i) {
            const ToolPathPoint& from = block.points[i - 1];
            const ToolPathPoint& to = block.points[i];
            // A step is judged by its end point. GL_LINES takes separate pairs, so a step left out
            // makes a gap and does not join its neighbours.
            if ((to.stepType == kMotionTypeRapid && !rapidsDrawn) || !toolPathFilterShows(filter, to))
                continue;
            if (black)
                glColor3ub(0, 0, 0);
            else
                setStepColour(to, highlight.covers(blockFirst + i), colouring);
            glVertex3d(from.point.x, from.point.y, from.point.z);
            glVertex3d(to.point.x, to.point.y, to.point.z);
        }
        glEnd();
    });
    // Replaces the colour left by the last step drawn before the circles are drawn.
    glColor3ub(192, 192, 192);
    viewDrawToolCircles(filter);
    glPopAttrib();
}

void viewDrawLatheCycleLayer(postures&, uint32_t flags)
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    lcDrawCycleArea(static_cast<int>(flags));
    glPopAttrib();
}

namespace {

std::array<ViewLayer, kViewLayerCount>& layers()
{
    // Until a create function fills it, the entries have no draw function and beginFrame skips
    // them.
    static std::array<ViewLayer, kViewLayerCount> table{};
    return table;
}

// beginFrame calls hidden without a null test, so a layer that always draws still needs a function
// here.
bool neverHidden(const postures&) { return false; }
bool toolPathHidden(const postures& view) { return (view.display[0] & kViewHideToolPath) != 0; }

} // namespace

void viewCreateLayerTable()
{
    // The order is the drawing order, as beginFrame walks the table from front to back.
    layers() = {ViewLayer{"works", viewDrawWorksLayer, neverHidden},
                ViewLayer{"machine model", vmDrawViewLayer, vmViewLayerHidden},
                ViewLayer{"tool", viewDrawToolLayer, neverHidden},
                ViewLayer{"tool path", viewDrawToolPathLayer, toolPathHidden},
                ViewLayer{"dxf overlay", dxfDrawOverlayLayer, dxfOverlayHidden},
                ViewLayer{"holes", holeDrawLayer, holeLayerHidden},
                ViewLayer{"lathe cycle", viewDrawLatheCycleLayer, neverHidden},
                ViewLayer{"watch points", viewDrawWatchPointsLayer, viewWatchPointsHidden},
                ViewLayer{"message marker", viewDrawMessageMarkerLayer, viewMessageMarkerHidden}};
}

// The other entries are left empty and are skipped, so only the machine model is drawn.
void viewCreateMachineLayerTable() { layers() = {ViewLayer{"machine model", vmDrawViewLayer, vmViewLayerHidden}}; }

const std::array<ViewLayer, kViewLayerCount>& viewLayerTable() { return layers(); }

namespace {

struct SectionClip {
    bool on = false;
    double plane[4] = {0, 0, 1, 0};
};

SectionClip& sectionClip()
{
    static SectionClip clip;
    return clip;
}

} // namespace

void viewSetSectionClip(bool on, const double plane[4])
{
    SectionClip& c = sectionClip();
    // A null plane switches the clip off even when on is true. Switching off keeps the old plane
    // stored but unreported.
    c.on = on && plane;
    if (c.on)
        std::copy(plane, plane + 4, c.plane);
}

bool viewSectionClip(double plane[4])
{
    const SectionClip& c = sectionClip();
    // The caller's plane is written only while the clip is on, so the result must be checked
    // before the plane is used.
    if (c.on)
        std::copy(c.plane, c.plane + 4, plane);
    return c.on;
}

namespace {

ViewStockSection& stockSection()
{
    static ViewStockSection section;
    return section;
}

} // namespace

// Stores a copy and draws nothing; views have to be redrawn separately.
void viewSetStockSection(const ViewStockSection& section) { stockSection() = section; }

const ViewStockSection& viewStockSection() { return stockSection(); }
