// The cut-point pick of the 5-axis grid: a replay of the moves in pick mode that finds the move
// and the tool level whose swept triangle holds the picked point.
#include "gridstock/five_axis_pick.h"

#include <algorithm>
#include <cmath>

#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_model.h"
#include "motion/mof_file.h"
#include "motion/motion_state.h"
#include "sl_vec.h"
#include "txl_tool.h"
#include "tools/current_tool.h"
#include "core/engine_status.h"

namespace {

// The point where the line through p along the unit normal n meets the triangle's plane,
// when it lies inside the triangle.
bool meetsTriangle(const txpos& p, const txpos& n, const txpos* t, txpos* hit)
{
    const double d = slvec::Dot(slvec::Sub(p, t[0]), n);
    const txpos x{p.x - d * n.x, p.y - d * n.y, p.z - d * n.z};
    for (int e = 0; e < 3; ++e) {
        const txpos& a = t[e];
        const txpos& b = t[(e + 1) % 3];
        if (slvec::Dot(slvec::Cross(slvec::Sub(b, a), slvec::Sub(x, a)), n) < -1e-9 * std::max(1.0, slvec::Dot(slvec::Sub(b, a), slvec::Sub(b, a))))
            return false;
    }
    *hit = x;
    return true;
}

txpos unitOf(const txpos& v)
{
    const double n = std::sqrt(slvec::Dot(v, v));
    return n > 1e-10 ? slvec::Scale(v, 1 / n) : txpos{0, 0, 0};
}

// The tip on an arc about centre (radius r, in the plane normal to `normal` through start)
// towards the point; the arc's centre when the point lies on its axis.
txpos tipOnArc(const txpos& centre, const txpos& normal, double r, const txpos& start, const txpos& point)
{
    const txpos level = slvec::Add(centre, slvec::Scale(normal, slvec::Dot(slvec::Sub(start, centre), normal)));
    const txpos offset = slvec::Sub(point, level);
    const txpos radial = unitOf(slvec::Sub(offset, slvec::Scale(normal, slvec::Dot(offset, normal))));
    return slvec::Add(level, slvec::Scale(radial, r));
}

// The tip on a straight move at the point's distance from its start along it.
txpos tipOnLine(const txpos& start, const txpos& end, const txpos& point)
{
    const txpos move = slvec::Sub(end, start);
    const double length2 = slvec::Dot(move, move);
    if (!(length2 > 1e-20))
        return start;
    const double t = std::clamp(slvec::Dot(slvec::Sub(point, start), move) / length2, 0.0, 1.0);
    return slvec::Add(start, slvec::Scale(move, t));
}

} // namespace

long grdPickContactPoint(GridPickContact* contact, const txpos* point, const tagToolList* tool)
{
    if (!contact || !point || !tool)
        return kEngFailed;
    GridPickContact& c = *contact;
    const txpos& p = *point;
    if (c.arc && c.arcRadius > 1e-10) {
        const txpos normal = unitOf(slvec::Cross(slvec::Sub(c.moveStart, c.arcCentre), slvec::Sub(c.moveEnd, c.arcCentre)));
        // the ends of a half or whole circle give no plane: the tool's axis does, as an arc
        // cut whole lies normal to it
        const txpos plane = slvec::Dot(normal, normal) > 0.5 ? normal : c.toolAxis;
        c.tip = tipOnArc(c.arcCentre, plane, c.arcRadius, c.moveStart, p);
    } else {
        c.tip = tipOnLine(c.moveStart, c.moveEnd, p);
    }
    const txpos axis = unitOf(c.toolAxis);
    c.axisPoint = slvec::Add(c.tip, slvec::Scale(axis, slvec::Dot(slvec::Sub(p, c.tip), axis)));
    c.axisDistance = std::sqrt(slvec::Dot(slvec::Sub(p, c.axisPoint), slvec::Sub(p, c.axisPoint)));
    c.radius = tool->dia / 2;
    return 0;
}

std::vector<GridPickPoint>& grdPickPoints()
{
    return grdFiveAxisState().pickPoints;
}

void grdStartPickReplay(const std::vector<txpos>& points)
{
    FiveAxisCutState& s = grdFiveAxisState();
    s.pickPoints.clear();
    for (const txpos& p : points)
        s.pickPoints.push_back({p, true, {}});
    s.pickReplay = 1;
    s.pickAllFound = 0;
    s.pickActive = 0;
}

void grdEndPickReplay()
{
    FiveAxisCutState& s = grdFiveAxisState();
    s.pickReplay = 0;
    s.pickAllFound = 0;
}

namespace {

// The contact of a picked point on a triangle that the current move swept.
void recordContact(GridPickPoint& p, const txpos& hit, const txpos& normal, const txpos* t, int32_t highestLevel)
{
    const FiveAxisCutState& s = grdFiveAxisState();
    const PathMotion& path = motPathMotion();
    const tagToolList* tool = toolCurrentTool();
    GridPickContact& c = p.contact;
    c = GridPickContact{};
    c.found = true;
    c.arc = s.arcRadius > 0;
    c.moveStart = s.start, c.moveEnd = c.arc ? s.arcEnd : s.end;
    c.arcCentre = s.arcCentre, c.arcRadius = s.arcRadius;
    c.axes = grdBuildPatchAxes(c.moveStart, c.moveEnd);
    c.toolAxis = {s.posture[2][0], s.posture[2][1], s.posture[2][2]};
    c.contact = hit, c.normal = normal;
    std::copy(t, t + 3, c.triangle);
    c.level = std::max(highestLevel - 1, 0);
    c.toolNumber = tool ? tool->number : static_cast<int32_t>(path.cutting.toolNumber);
    c.feed = path.feedRate, c.spindleSpeed = path.spindleSpeed;
    c.block = mofBlockInHand();
    if (grdPickContactPoint(&c, &p.point, tool) != 0)
        c.tip = c.axisPoint = hit; // no tool to stand at the point: the contact is all there is
}

} // namespace

long grdPickSweptTriangle(int32_t highestLevel, const txpos& outward, const txpos* t)
{
    FiveAxisCutState& s = grdFiveAxisState();
    txpos n = slvec::Cross(slvec::Sub(t[1], t[0]), slvec::Sub(t[2], t[0]));
    const double len = std::sqrt(slvec::Dot(n, n));
    if (!(len > 0))
        return 0;
    n = {n.x / len, n.y / len, n.z / len};
    if (slvec::Dot(n, outward) < 0)
        n = {-n.x, -n.y, -n.z};
    const double reach = 2 / grdModel().sx;
    bool all = true;
    for (GridPickPoint& p : s.pickPoints) {
        if (p.contact.found || !p.active)
            continue;
        txpos hit;
        if (meetsTriangle(p.point, n, t, &hit) && std::fabs(hit.x - p.point.x) <= reach &&
            std::fabs(hit.y - p.point.y) <= reach && std::fabs(hit.z - p.point.z) <= reach) {
            recordContact(p, hit, n, t, highestLevel);
            continue;
        }
        all = false;
    }
    s.pickActive = 0;
    if (all && !s.pickPoints.empty()) {
        s.pickAllFound = 1;
        s.cutAbort = 1; // the rest of the move has nothing left to find
    }
    return 0;
}

long grdPickReplay5Axis(int32_t work, const txpos& point, GridPickContact* contact)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode5Axis || work != g.ownerWork)
        return kEngFailed;
    const txpos origin = grdWorkOrigin(work);
    grdStartPickReplay({slvec::Sub(point, origin)});
    mofReplayPath(3, 0, nullptr);
    grdEndPickReplay();
    *contact = grdPickPoints().front().contact;
    return contact->found ? 1 : 0;
}
