// The tool's flank and corner marks on the 3-axis grid, from the current tool mask: the
// flank cells across the move take the mark words of the mask's outer ring along the walk
// of the tool axis, and the full mask stamped at the end position writes its corner ring.
#include "gridstock/sweep_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "gridstock/cell_walks.h"
#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_model.h"
#include "gridstock/stock_outline.h"
#include "gridstock/tool_mask.h"
#include "sl_angle.h"
#include "txl_types.h"

namespace {

// Mark kinds: a level move marks a cell only at the cell's own height, a sloped one at any.
constexpr int16_t kMarkAtHeight = 17;
constexpr int16_t kMarkAnyHeight = 20;
// Search kind of the mask's neighbour lookup that needs a corner (mark) word too.
constexpr int32_t kFindCornerCell = 18;
// A descent steeper than this rise over run leaves no corner ring at its end.
constexpr double kSteepDescent = 0.4;
constexpr double kNoLength = 1e-9;

// Kinds whose cross-section is not a straight line through the outer ring: the ball's
// tilts with the move and the shaped tools' follow their outline.
bool hasShapedSection(int32_t kind)
{
    return kind == kToolBall || kind == kToolBullnose || kind == kToolTapered || kind == kToolStepTaper ||
           kind == kToolUserDef;
}

struct TipMark {
    CellPos offset; // from the flank cell the axis walk visits
    uint16_t code;
};

uint16_t markWordAt(const ToolMask& m, int32_t x, int32_t y)
{
    int32_t at[3];
    zmapToolEntryAt(at, x, y);
    return std::abs(at[0]) <= m.border && std::abs(at[1]) <= m.border ? m.at(at[0], at[1]).cornerShade : 0;
}

uint16_t contactCode(uint16_t code) { return static_cast<uint16_t>((code & 0x1F) | kGridCollisionColour); }

// The outer ring's cell across the move (to its left, or to its right for a rising move),
// moved onto the nearest mask cell that carries a mark word: its column, row and height.
CellPos flankCell(const ToolMask& m, const txpos& a, const txpos& b)
{
    const double theta = grdAtan2Safe(b.y - a.y, b.x - a.x);
    const double phi = b.z > a.z ? theta + kPi : theta;
    int32_t at[3];
    gridFindMaskNeighbour(kFindCornerCell, at, grdRound(-m.radius * std::sin(phi)), grdRound(m.radius * std::cos(phi)));
    return {at[0], at[1], at[2]};
}

// The part of the move from a to b whose XY lies within the margin around the grid, its
// heights interpolated; false when none does. Keeps the axis walk within the grid's size.
bool clipToGrid(const GridStock& g, double margin, txpos* a, txpos* b)
{
    const double d[2] = {b->x - a->x, b->y - a->y};
    const double from[2] = {a->x, a->y};
    const double lo[2] = {g.originX - margin, g.originY - margin}, hi[2] = {g.maxx + margin, g.maxy + margin};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 2; ++i) {
        if (std::fabs(d[i]) < kNoLength) {
            if (from[i] < lo[i] || from[i] > hi[i])
                return false;
            continue;
        }
        double u = (lo[i] - from[i]) / d[i], v = (hi[i] - from[i]) / d[i];
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u), t1 = std::min(t1, v);
    }
    if (t0 > t1)
        return false;
    const txpos start = *a, delta{b->x - a->x, b->y - a->y, b->z - a->z};
    *a = {start.x + t0 * delta.x, start.y + t0 * delta.y, start.z + t0 * delta.z};
    *b = {start.x + t1 * delta.x, start.y + t1 * delta.y, start.z + t1 * delta.z};
    return true;
}

// The two flanks' marks along the walk of the tool axis from the start cell to the end cell.
void markFlanks(const ToolMask& m, txpos a, txpos b, bool contact)
{
    const GridStock& g = grdModel();
    const CellPos r = flankCell(m, a, b);
    if (!clipToGrid(g, (m.radius + 1) / g.sx, &a, &b))
        return;
    const TipMark marks[2] = {{{0, 0, 0}, markWordAt(m, r.x, r.y)}, {{-2 * r.x, -2 * r.y, 0}, markWordAt(m, -r.x, -r.y)}};
    const int16_t kind = std::fabs(b.z - a.z) > kNoLength ? kMarkAnyHeight : kMarkAtHeight;
    const int32_t x0 = grdCellX(g, a.x) + r.x, y0 = grdCellY(g, a.y) + r.y, z0 = grdHeight(g, a.z) + r.z;
    const int32_t x1 = grdCellX(g, b.x) + r.x, y1 = grdCellY(g, b.y) + r.y, z1 = grdHeight(g, b.z) + r.z;
    for (const CellPos* p = grdLineStepBegin(x0, y0, z0, x1, y1, z1); p; p = grdLineStepNext())
        for (const TipMark& t : marks)
            if (t.code != 0)
                gridMarkCellColor(contact ? contactCode(t.code) : t.code, kind, p->x + t.offset.x,
                                  p->y + t.offset.y, p->z + t.offset.z);
}

// The current tool's mask at the grid's scales; one set-up is tried per tool and grid.
bool maskForGrid(const GridStock& g)
{
    ToolMask& m = gridToolMask();
    if (m.builtSx != g.sx || m.builtHs != g.hs)
        zmapSetupToolShape();
    return m.valid && m.builtSx == g.sx && m.builtHs == g.hs;
}

} // namespace

void grdMarkToolSweep(const txpos& a, const txpos& b, int32_t toolKind, bool cutting, bool contact)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || g.cells.empty() || !maskForGrid(g))
        return;
    ToolMask& m = gridToolMask();
    const double run = std::hypot(b.x - a.x, b.y - a.y);
    const bool planar = run > kNoLength;
    const bool belowTop = std::min(a.z, b.z) <= g.maxz;
    if (cutting && planar && belowTop && !hasShapedSection(toolKind))
        markFlanks(m, a, b, contact);
    if (b.z > g.maxz)
        return;
    const bool steepDescent = planar && b.z < a.z && a.z - b.z >= kSteepDescent * run;
    m.cutMode = steepDescent ? kMaskCutModeSteep : kMaskCutModeSetUp;
    m.contactColour = contact;
    zmapToolContactCells(0, grdCellX(g, b.x), grdCellY(g, b.y), grdHeight(g, b.z));
    m.contactColour = false;
}
