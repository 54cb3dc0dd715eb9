// The recorded holes drawn in the 3D views, and the pick of the hole nearest the cursor.
#include "analysis/hole_view.h"

#include <GL/gl.h>

#include <vector>

#include "analysis/hole_list.h"
#include "analysis/hole_state.h"
#include "drawing/window_projector.h"

namespace {

constexpr double kPickPixels = 4.0;
constexpr float kAxisWidth = 2.0f, kEntranceSize = 6.0f;

// The current hole is known by its address, so the record passed in must be an element of the hole
// list itself; a copy would not be seen as current. Being current wins over the marked bit.
void setHoleColour(const HoleRecord& hole, long state)
{
    if (&hole == holHoleList().Current())
        glColor3ub(255, 0, 0);
    else if (state & kHoleStateMarked)
        glColor3ub(255, 255, 0);
    else
        glColor3ub(0, 200, 0);
}

} // namespace

bool holeLayerHidden(const postures&) { return !holeDisplayShown() || holHoleList().Holes().empty(); }

void holeDrawLayer(postures&, uint32_t)
{
    const std::vector<HoleRecord>& holes = holHoleList().Holes();
    // This call resizes the states to the hole list, so one index serves both vectors in the loop
    // below.
    const std::vector<long>& states = holeDisplayStates();
    // drawn over the stock: a hole's axis lies inside the material it was drilled into
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(kAxisWidth);
    glPointSize(kEntranceSize);
    for (size_t i = 0; i < holes.size(); ++i) {
        const txpos top = HoleList::Entrance(holes[i]), bottom = HoleList::Bottom(holes[i]);
        setHoleColour(holes[i], states[i]);
        glBegin(GL_LINES);
        glVertex3d(top.x, top.y, top.z);
        glVertex3d(bottom.x, bottom.y, bottom.z);
        glEnd();
        glBegin(GL_POINTS);
        glVertex3d(top.x, top.y, top.z);
        glEnd();
    }
    glPopAttrib();
}

bool holeRecordPick(double x, double y)
{
    HoleList& list = holHoleList();
    if (!holeDisplayShown() || list.Holes().empty())
        return false;
    const WindowProjector view;
    // The limit starts at the pick distance and shrinks to each nearer hole. The test is strict: a
    // hole exactly 4 pixels away is not picked, and of two equally near holes the earlier one
    // stays.
    double best = kPickPixels;
    // The list size is no valid index and so stands for "nothing picked"; the current hole then
    // stays as it was.
    size_t picked = list.Holes().size();
    for (size_t i = 0; i < list.Holes().size(); ++i) {
        double distance = 0, t = 0;
        const HoleRecord& hole = list.Holes()[i];
        if (view.segmentDistance(HoleList::Entrance(hole), HoleList::Bottom(hole), x, y, &distance, &t) && distance < best) {
            best = distance;
            picked = i;
        }
    }
    if (picked == list.Holes().size())
        return false;
    list.SetCurrent(picked);
    return true;
}
