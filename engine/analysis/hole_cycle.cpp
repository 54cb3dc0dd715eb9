// The hole report's current process and its cycle: the reference points of the cycle that
// made it (initial point, R point, bottom, the first pecks), the levels where the tool
// stops, and the move object that steps a tool through the cycle for the detail view.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/hole_cycle.h"
#include "analysis/hole_list.h"
#include "core/controller_select.h"
#include "core/engine_lock.h"
#include "core/program_text.h"
#include "gui_hole.h"
#include "core/engine_status.h"

namespace {

// Turns the current hole's chosen process into I, R and Z points, peck depths and a list of stops,
// and answers the report's queries from them. One HoleReport holds the process index and the
// stops; the hole itself comes from holHoleList(). guiInitHoleReport has to run first, since it
// creates the moves object; then a hole is made current, and guiSetCurProcess picks the process
// and lays out the stops that step() walks. The detail queries rebuild the geometry through
// currentCycle instead of reading the stops, so they follow the hole list as it stands.
constexpr long kHoleDetailQuery = 7016;
constexpr int kMostMarks = 64;
constexpr int kShownPecks = 3;

// The tool's stops of one cycle, in the order it reaches them, and where the view's tool is.
struct HoleCycleMoves {
    std::vector<txpos> points;
    size_t step = 0;
};

struct HoleReport {
    std::unique_ptr<HoleCycleMoves> moves;
    // Index into the current hole's processes, -1 for none. It is not tied to a hole, so
    // currentCycle checks it against whichever hole is current.
    long process = -1;
};

HoleReport& report()
{
    static HoleReport r;
    return r;
}

txpos along(const txpos& from, const txpos& axis, double distance)
{
    return {from.x + axis.x * distance, from.y + axis.y * distance, from.z + axis.z * distance};
}

double distanceAlong(const txpos& p, const txpos& from, const txpos& axis)
{
    return (p.x - from.x) * axis.x + (p.y - from.y) * axis.y + (p.z - from.z) * axis.z;
}

struct CycleGeometry {
    txpos axis, entrance, i, r, z;
    double depth = 0; // from R to the bottom
    double peck = 0;
};

// The geometry of the current process, or false without one.
bool currentCycle(CycleGeometry* g)
{
    const HoleRecord* hole = holHoleList().Current();
    const long index = report().process;
    if (!hole || index < 0 || static_cast<size_t>(index) >= hole->processes.size())
        return false;
    const HoleProcess& p = hole->processes[index];
    g->axis = hole->direction; // out of the hole
    g->entrance = HoleList::Entrance(*hole);
    g->r = p.start;
    g->z = p.end;
    // The two program levels differ by a plain length along the axis: initial level 50 and R level
    // 2 put I 48 out from the start.
    g->i = along(p.start, g->axis, p.initialLevel - p.rLevel);
    // The axis points out of the hole, so a bottom below R has a negative distance. An end on the
    // entrance side of R gives depth 0.
    g->depth = std::max(0.0, -distanceAlong(p.end, p.start, g->axis));
    g->peck = p.peckDepth;
    return true;
}

// The bottom of peck k (from 1), never past the hole's bottom.
txpos peckBottom(const CycleGeometry& g, int k)
{
    if (!(g.peck > 0))
        return g.z;
    // Depth 10 with peck 4 gives 4, 8, then 10, because the third peck's 12 is cut to the depth.
    return along(g.r, g.axis, -std::min(g.depth, k * g.peck));
}

// Option 1 gives the height over the hole's entrance in z, with x and y 0: a point 5 inside the
// hole becomes {0, 0, -5}. Other options keep the machine point.
txpos shown(const CycleGeometry& g, const txpos& p, int16_t option)
{
    if (option != 1)
        return p;
    return {0, 0, distanceAlong(p, g.entrance, g.axis)};
}

void put(txpos* out, const txpos& value)
{
    if (out)
        *out = value;
}

void layOutMoves()
{
    HoleReport& r = report();
    if (!r.moves)
        return;
    // Cleared before the geometry is asked for, so a failed choice leaves an empty list, which
    // step() and holeCycleShown take as no cycle.
    r.moves->points.clear();
    r.moves->step = 0;
    CycleGeometry g;
    if (!currentCycle(&g))
        return;
    std::vector<txpos>& points = r.moves->points;
    points = {g.i, g.r};
    // Depth 10 with peck 4 gives the stops I, R, 4, R, 8, R, Z, I, the numbers being depths below
    // R. The strict comparison leaves a peck that lands on the bottom to the Z stop, and the size
    // limit bounds the list for a tiny peck.
    if (g.peck > 0)
        for (int k = 1; k * g.peck < g.depth && static_cast<int>(points.size()) < kMostMarks; ++k) {
            points.push_back(peckBottom(g, k));
            points.push_back(g.r);
        }
    points.push_back(g.z);
    points.push_back(g.i);
}

void step(long by, bool toEnd)
{
    CEngineLockGuard lock;
    HoleCycleMoves* m = report().moves.get();
    if (!m || m->points.empty())
        return;
    const long last = static_cast<long>(m->points.size()) - 1;
    // With toEnd the sign of by picks the first or last stop; otherwise the move is held inside
    // the list, so stepping past an end stays there.
    const long at = toEnd ? (by < 0 ? 0 : last) : std::clamp(static_cast<long>(m->step) + by, 0L, last);
    m->step = static_cast<size_t>(at);
}

} // namespace

bool holeCycleShown(HoleCycleView* view)
{
    CEngineLockGuard lock;
    const HoleCycleMoves* m = report().moves.get();
    CycleGeometry g;
    // The stops stay when another hole is made current, so the geometry is checked again before
    // the view is filled.
    if (!m || m->points.empty() || !currentCycle(&g))
        return false;
    view->stops = m->points;
    view->step = m->step;
    view->i = g.i;
    view->r = g.r;
    view->z = g.z;
    view->axis = g.axis;
    view->toolDiameter = holHoleList().Current()->processes[static_cast<size_t>(report().process)].toolDiameter;
    return true;
}

void guiInitHoleReport()
{
    CEngineLockGuard lock;
    // No index is below SIZE_MAX, so this clears the current hole.
    holHoleList().SetCurrent(SIZE_MAX);
    report().moves = std::make_unique<HoleCycleMoves>();
    report().process = -1;
}

long guiTermHoleReport()
{
    CEngineLockGuard lock;
    holHoleList().SetCurrent(SIZE_MAX);
    report().moves.reset();
    report().process = -1;
    return 0;
}

int guiSetCurProcess(long index, int16_t)
{
    CEngineLockGuard lock;
    const HoleRecord* hole = holHoleList().Current();
    const bool known = hole && index >= 0 && static_cast<size_t>(index) < hole->processes.size();
    report().process = known ? index : -1;
    // Runs for an unknown index too, so that the previous process's stops do not remain.
    layOutMoves();
    return known ? 0 : kEngFailed;
}

const wchar_t* guiGetHoleObj(int32_t* channel)
{
    CEngineLockGuard lock;
    const HoleRecord* hole = holHoleList().Current();
    const long process = report().process;
    if (!hole || process < 0 || static_cast<size_t>(process) >= hole->processes.size())
        return prgObjectAt(0, channel);
    return prgObjectAt(hole->processes[static_cast<size_t>(process)].blockPosition, channel);
}

void guiHoleCycleInit() { step(-1, true); }
void guiHoleCyclePre() { step(-1, false); }
void guiHoleCycleNext() { step(1, false); }
void guiHoleCycleEnd() { step(1, true); }

int guiHoleIsIntermittent()
{
    CEngineLockGuard lock;
    CycleGeometry g;
    return currentCycle(&g) && g.peck > 0 ? 1 : 0;
}

int guiEnableHoleDetail()
{
    CEngineLockGuard lock;
    int32_t answer = 0;
    cncHookRequestText(kHoleDetailQuery, reinterpret_cast<wchar_t*>(&answer));
    return (answer & 0xFFFF) == 1 ? 1 : 0;
}

void guiGetHoleDetailPos(int16_t option, txpos* i, txpos* r, txpos* z)
{
    CEngineLockGuard lock;
    CycleGeometry g;
    if (!currentCycle(&g)) {
        put(i, {0, 0, 0});
        put(r, {0, 0, 0});
        put(z, {0, 0, 0});
        return;
    }
    put(i, shown(g, g.i, option));
    put(r, shown(g, g.r, option));
    put(z, shown(g, g.z, option));
}

void guiGetHoleDetailOption(int16_t option, txpos* p1, txpos* p2, txpos* p3)
{
    CEngineLockGuard lock;
    CycleGeometry g;
    txpos* out[kShownPecks] = {p1, p2, p3};
    const bool known = currentCycle(&g);
    // Pecks count from 1. Without a peck depth all three points are the hole's bottom.
    for (int k = 0; k < kShownPecks; ++k)
        put(out[k], known ? shown(g, peckBottom(g, k + 1), option) : txpos{0, 0, 0});
}

int guiGetHoleMarkPoints(tagGUIPackParams* block)
{
    if (!block)
        return kEngFailed;
    CEngineLockGuard lock;
    block->ints[0] = 0;
    CycleGeometry g;
    if (!currentCycle(&g))
        return 0;
    const HoleProcess& p = holHoleList().Current()->processes[report().process];
    int count = 0;
    const double toward = p.zLevel < p.rLevel ? -1.0 : 1.0; // the program's drilling sense
    // R level 2, Z level -8 and peck 4 over a depth of 10 give -2, -6, then Z. Stopping at 63
    // leaves room for Z as the 64th value.
    if (g.peck > 0)
        for (int k = 1; k * g.peck < g.depth && count < kMostMarks - 1; ++k)
            block->dbls[count++] = p.rLevel + toward * k * g.peck;
    block->dbls[count++] = p.zLevel;
    block->ints[0] = count;
    return 0;
}
