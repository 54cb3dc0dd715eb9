// The path pick of the 3-axis grid: the run's moves replayed through the cut slot, which then
// reports the first move whose tool surface lies at a picked cell's height.
#include "gridstock/grid_path_pick.h"

#include <algorithm>
#include <cmath>

#include "core/run_state.h"
#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_model.h"
#include "motion/mof_file.h"
#include "motion/motion_state.h"
#include "tools/cut_profile.h"
#include "txl_tool.h"
#include "stockengine/stock_engine.h"
#include "tools/current_tool.h"
#include "core/engine_status.h"

GridPathPickState& grdPathPickState()
{
    static GridPathPickState state;
    return state;
}

long gridCellCallbackPathPick(const GridTipCell* cell, uint16_t /*colour*/, uint16_t /*mark*/, int32_t /*limit*/)
{
    const GridStock& g = grdModel();
    if (!cell || cell->x < 0 || cell->y < 0 || cell->x > g.nx || cell->y > g.ny)
        return 0;
    GridPathPickState& s = grdPathPickState();
    for (GridPathPickPoint& p : s.points)
        if (p.selected && p.cell.x == cell->x && p.cell.y == cell->y && p.cell.z == std::max(cell->z, 0)) {
            s.hitFound = true;
            p.hit = true;
            s.hitCell = s.toolCell;
        }
    return 0;
}

namespace {

// The contact of every selected point still without one, seen from the tool at the hit: the
// distance and direction in plan from the tool's axis, the level of the tool's profile that
// reaches that far, and whether the point lies within the cutting length.
void grdPickGridContacts(const GridCutter& cutter, const txpos& tip)
{
    GridPathPickState& s = grdPathPickState();
    const GridStock& g = grdModel();
    const CutToolProfile& profile = toolShapeBlock();
    const tagToolList* tool = toolCurrentTool();
    const double cutting = tool && tool->edgeLength > 0 ? tool->edgeLength : INFINITY;
    for (GridPathPickPoint& p : s.points) {
        if (!p.selected || p.contact.found)
            continue;
        GridPathContact& c = p.contact;
        c.found = true;
        c.moveStart = s.candidateStart, c.moveEnd = s.candidateEnd;
        c.axes = grdBuildPatchAxes(c.moveStart, c.moveEnd);
        c.toolCell = s.hitCell, c.toolPoint = tip;
        const double dx = (p.cell.x - s.hitCell.x) / g.sx, dy = (p.cell.y - s.hitCell.y) / g.sx;
        c.distance = std::hypot(dx, dy);
        c.direction = grdAtan2Safe(dy, dx);
        c.radius = cutter.radius, c.diameter = 2 * cutter.radius;
        c.level = -1;
        for (int i = 0; i < profile.levelCount && c.level < 0; ++i)
            if (std::hypot(profile.ring[i][0], profile.ring[i][kProfileRing]) >= c.distance - 1e-9)
                c.level = i;
        const double z = g.originZ + p.cell.z / g.hs;
        c.flags = z <= tip.z + cutting ? kPathPickCuttingPart : kPathPickAboveCut;
        c.aboveCut = c.flags == kPathPickAboveCut ? z - (tip.z + cutting) : 0;
        const PathMotion& path = motPathMotion();
        c.toolNumber = tool ? tool->number : static_cast<int32_t>(path.cutting.toolNumber);
        c.feed = path.feedRate, c.spindleSpeed = path.spindleSpeed;
        c.arc = motIsArcKind(motionExecState().kind);
        c.arcRadius = c.arc ? motionExecState().radius : 0;
        c.block = mofBlockInHand();
    }
}

} // namespace

void grdPathPickMove(const GridCutter& cutter, const txpos& a, const txpos& b)
{
    GridPathPickState& s = grdPathPickState();
    const GridStock& g = grdModel();
    for (const GridPathPickPoint& p : s.points) {
        GridCellReach reach;
        if (!p.selected || s.hitFound || !grdCutterReachAt(cutter, a, b, p.cell.x, p.cell.y, &reach))
            continue;
        s.toolCell = {grdCellX(g, reach.tip.x), grdCellY(g, reach.tip.y), grdHeight(g, reach.tip.z)};
        const GridTipCell met{p.cell.x, p.cell.y, reach.height};
        gridCellCallbackPathPick(&met, 0, 16, 0);
        if (s.hitFound)
            grdPickGridContacts(cutter, reach.tip);
    }
}

long grdPathPickReplay(int32_t work, const std::vector<txpos>& points)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || work != g.ownerWork || g.cells.empty())
        return kEngFailed;
    GridPathPickState& s = grdPathPickState();
    s = GridPathPickState{};
    const txpos origin = grdWorkOrigin(work);
    for (const txpos& world : points) {
        const txpos p{world.x - origin.x, world.y - origin.y, world.z - origin.z};
        const GridTipCell cell{grdCellX(g, p.x), grdCellY(g, p.y), std::max(grdHeight(g, p.z), 0)};
        if (std::isfinite(p.x + p.y + p.z) && cell.x >= 0 && cell.y >= 0 && cell.x <= g.nx && cell.y <= g.ny)
            s.points.push_back({p, cell, true, false, {}});
    }
    if (s.points.empty())
        return kEngFailed;
    // the replay runs every record through the 3-axis cut, which hands its cells to the pick
    // while the pick runs; the cut slot the run had comes back afterwards
    StockEngineSlots& slots = stkSlots();
    const StockCutSlot cut = slots.cut;
    slots.cut = grdCutMove3Axis;
    s.running = true;
    mofReplayPath(3, 0, nullptr);
    s.running = false;
    slots.cut = cut;
    return s.hitFound ? 1 : 0;
}
