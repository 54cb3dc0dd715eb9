// The tool's flank and corner marks on the 3-axis grid, from the current tool mask: the
// flank cells across the move take the mark words of the mask's outer ring along the walk
// of the tool axis, and the full mask stamped at the end position writes its corner ring.
#include "gridstock/sweep_marks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gridstock/cell_walks.h"
#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_model.h"
#include "gridstock/stock_outline.h"
#include "gridstock/tool_mask.h"
#include "gridstock/scan_convert.h"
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

// The move's facing angle: its direction, reversed for a rising move, in [0, 2 pi).
double facing(const txpos& a, const txpos& b)
{
    const double theta = std::fmod(grdAtan2Safe(b.y - a.y, b.x - a.x) + 2 * kPi, 2 * kPi);
    return b.z > a.z ? std::fmod(theta + kPi, 2 * kPi) : theta;
}

// The cell of a ring of the radius across the move (to the left of its facing), moved onto
// the nearest mask cell that carries a mark word: its column, row and height.
CellPos flankCell(int32_t radius, const txpos& a, const txpos& b)
{
    const double phi = facing(a, b);
    int32_t at[3];
    gridFindMaskNeighbour(kFindCornerCell, at, grdRound(-radius * std::sin(phi)), grdRound(radius * std::cos(phi)));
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
    const CellPos r = flankCell(m.radius, a, b);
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

// The unit normal of the plane through p0, p1 and p1 + v; zero when they are in line.
txpos grdPlaneNormal(const txpos& p0, const txpos& p1, const txpos& v)
{
    const txpos e{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, f{e.x + v.x, e.y + v.y, e.z + v.z};
    const txpos n{e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return len > 0 ? txpos{n.x / len, n.y / len, n.z / len} : txpos{0, 0, 0};
}

// The sector (15-degree steps) the row across the move starts in: the facing turned a
// quarter anticlockwise; sector 0 with a step or less is passed for sector 1 when the move
// does not face exactly along +X.
int32_t moveSector(const MaskStage& st, double phi)
{
    int32_t s = static_cast<int32_t>(std::floor(std::fmod(phi + kPi / 2, 2 * kPi) / (kPi / 12))) % 24;
    if (s == 0 && phi != 0 && st.sectorSteps[0] <= 1)
        s = 1;
    return s;
}

// The stage's ring faces from the sector on, each shaded by the plane it sweeps along the move.
void shadeSectorFaces(MaskStage& st, uint16_t base, double pitch, const txpos& move, int32_t sector)
{
    const double r = st.radius / pitch;
    const auto ringPoint = [r](int32_t k) {
        const double angle = (k % 24) * kPi / 12;
        return txpos{r * std::cos(angle), r * std::sin(angle), 0};
    };
    for (int k = 0; k < kMaskStageFaces; ++k) {
        const txpos n = grdPlaneNormal(ringPoint(sector + k), ringPoint(sector + k + 1), move);
        st.shades[static_cast<size_t>(k)] = static_cast<uint16_t>(base + shadeFromNormal(n.x, n.y, n.z));
    }
}

// A sloped move after another move with a vertical component: the row of cells across the
// trailing half of the tool's outer corner at the move's end take the shades of its faces
// (where a cell's height is the row's).
void markEndRow(ToolMask& m, const txpos& a, const txpos& b, bool contact)
{
    if (m.stages.empty() || m.stages.front().chain.empty())
        return;
    const GridStock& g = grdModel();
    MaskStage& st = m.stages.front();
    const double phi = facing(a, b);
    m.cutSector = moveSector(st, phi);
    shadeSectorFaces(st, m.shadeBase, g.sx, {b.x - a.x, b.y - a.y, b.z - a.z}, m.cutSector);
    const CellPos r = flankCell(st.radius, a, b);
    std::vector<CellStep> steps(static_cast<size_t>(zmapToolRowCapacity(0)));
    std::vector<int32_t> shades(steps.size());
    const int32_t n = zmapToolRowLookup(0, r.x, r.y, steps.data(), shades.data());
    CellPos cell{grdCellX(g, b.x) + r.x, grdCellY(g, b.y) + r.y, grdHeight(g, b.z) + r.z};
    auto colour = static_cast<uint16_t>(st.shades[0]);
    for (int32_t i = 0; i < n; ++i) {
        const CellStep& s = steps[static_cast<size_t>(i)];
        cell = {cell.x + s.dx, cell.y + s.dy, cell.z + s.dz};
        colour = static_cast<uint16_t>(colour + shades[static_cast<size_t>(i)]);
        gridMarkCellColor(contact ? contactCode(colour) : colour, kMarkAtHeight, cell.x, cell.y, cell.z);
    }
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
    const bool vertical = std::fabs(b.z - a.z) > kNoLength;
    const bool afterVertical = std::exchange(grdModel().lastMoveVertical, vertical);
    if (cutting && planar && belowTop && !hasShapedSection(toolKind)) {
        if (vertical && afterVertical)
            markEndRow(m, a, b, contact);
        markFlanks(m, a, b, contact);
    }
    if (b.z > g.maxz)
        return;
    const bool steepDescent = planar && b.z < a.z && a.z - b.z >= kSteepDescent * run;
    m.cutMode = steepDescent ? kMaskCutModeSteep : kMaskCutModeSetUp;
    m.contactColour = contact;
    zmapToolContactCells(0, grdCellX(g, b.x), grdCellY(g, b.y), grdHeight(g, b.z));
    m.contactColour = false;
}
