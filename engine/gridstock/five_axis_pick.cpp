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

} // namespace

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
            const PathMotion& path = motPathMotion();
            const tagToolList* tool = toolCurrentTool();
            p.contact = {true, s.start, s.end, grdBuildPatchAxes(s.start, s.end), hit, n, {t[0], t[1], t[2]},
                         std::max(highestLevel - 1, 0),
                         tool ? tool->number : static_cast<int32_t>(path.cutting.toolNumber), path.feedRate,
                         path.spindleSpeed, mofBlockInHand()};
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
