// Building the 3-axis grid's tool mask, the current tool's footprint of surface heights and
// shades around its centre, once per tool.
#include "gridstock/tool_mask.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "core/message_list.h"
#include "motion/motion_state.h"
#include "sl_angle.h"
#include "tools/cut_profile.h"
#include "tools/cut_tool_setup.h"
#include "gridstock/grid_model.h"
#include "gridstock/scan_convert.h"
#include "gridstock/stock_outline.h"
#include "core/engine_status.h"

namespace {

constexpr int32_t kMaskLocation = 292;
constexpr size_t kMaxMaskStages = 48;

// Rounds to the nearest integer with halves up, for v >= 0 only, because the cast truncates
// towards zero: 2.4 gives 2 and 2.5 gives 3.
int32_t rd(double v) { return static_cast<int32_t>(v + 0.5); }

// Angle 0 gives the horizontal (0, -1, 0) and 90 degrees gives (0, 0, 1), facing up. The result
// has unit length and its z is never negative.
MaskNormal normalOf(double angle) { return {0, -std::cos(angle), std::fabs(std::sin(angle))}; }

// Turns the normal about the tool axis by phi before shading it. With the phi of zmapPutMaskPoint
// the horizontal part of normalOf's result points at the axis for angles below 90 degrees: at the
// mask's right-hand point phi is 90 degrees and (0, -1, 0) becomes (-1, 0, 0).
uint16_t shadeCode(const ToolMask& m, const MaskNormal& n, double phi)
{
    const double c = std::cos(phi), s = std::sin(phi);
    return static_cast<uint16_t>(m.shadeBase + shadeFromNormal(c * n.x + s * n.y, -s * n.x + c * n.y, n.z));
}

void zmapPutMaskPoint(const MaskRing& r, int32_t x, int32_t y)
{
    const int32_t mirrors[4][2] = {{x, y}, {-x, y}, {-x, -y}, {x, -y}};
    for (int i = 0; i < 4; ++i) {
        // On an axis, images 1 and 3 coincide with images 0 and 2, so they are left out.
        if ((x == 0 || y == 0) && (i == 1 || i == 3))
            continue;
        const int32_t mx = mirrors[i][0], my = mirrors[i][1];
        if (std::abs(mx) > r.mask.border || std::abs(my) > r.mask.border)
            continue;
        ToolMaskCell& c = r.mask.at(mx, my);
        // Rings are drawn from the rim inward, and for a ball an inner ring must not overwrite a
        // covered cell. Leaving at once is enough because the mirror images are written together.
        if (r.kind == kToolKindBall && !r.outer && c.shade != 0)
            return;
        const double at = std::fabs(static_cast<double>(mx)) < 1e-7 ? (my >= 0 ? kPi / 2 : -kPi / 2) : std::atan2(my, mx);
        const double phi = kPi / 2 - at;
        c.height = r.height;
        c.shade = shadeCode(r.mask, r.n1, phi);
        // Height and shade come from the last ring to reach the cell, the corner shade from the
        // first corner ring that did.
        if (r.flag == 0 && c.cornerShade == 0)
            c.cornerShade = shadeCode(r.mask, r.n2, phi);
    }
}

bool covered(const ToolMask& m, int32_t x, int32_t y)
{
    return std::abs(x) <= m.border && std::abs(y) <= m.border && m.at(x, y).shade != 0;
}

void recordOutline(const MaskRing& r, int32_t x, int32_t y)
{
    r.mask.outline.push_back({x, y, 0});
    // The lookups use this point to answer for cells one step off the outline on the diagonal;
    // each newly recorded ring replaces it.
    if (x == y)
        r.mask.diagonal = x;
}

// One octant point serves two rows by symmetry. zmapToolContactCells walks each row only up to the
// extent kept here.
void widenRow(ToolMask& m, int32_t x, int32_t y)
{
    if (y < m.width)
        m.rowExtent[static_cast<size_t>(y)] = std::max(m.rowExtent[static_cast<size_t>(y)], x);
    if (x < m.width)
        m.rowExtent[static_cast<size_t>(x)] = std::max(m.rowExtent[static_cast<size_t>(x)], y);
}

} // namespace

// An integer circle walk over one octant, mirrored into the others. For rr = 3 it visits (3,0),
// (3,1) and (2,2); a recorded ring also gets the step cells (3,2) and (2,3), so that its outline
// never moves diagonally.
void zmapDrawMaskRing(const MaskRing& r, int32_t rr)
{
    int32_t x = rr, y = 0, err = rr;
    const bool recording = r.flag == 0 || r.outer;
    while (x >= y) {
        zmapPutMaskPoint(r, x, y);
        zmapPutMaskPoint(r, y, x);
        if (recording)
            recordOutline(r, x, y);
        if (r.outer) {
            widenRow(r.mask, x, y);
        } else if (x < r.mask.radius) {
            // Neighbouring circles leave single cells between them. An inner ring fills the next
            // cell outward if it is still uncovered, which works only because larger rings are
            // drawn first.
            if (!covered(r.mask, x + 1, y))
                zmapPutMaskPoint(r, x + 1, y);
            if (!covered(r.mask, y + 1, x))
                zmapPutMaskPoint(r, y + 1, x);
        }
        err -= 2 * y + 1;
        ++y;
        if (err < 0) {
            if (r.outer)
                widenRow(r.mask, x, y);
            if (recording) {
                zmapPutMaskPoint(r, x, y);
                recordOutline(r, x, y);
                zmapPutMaskPoint(r, y, x);
            }
            err += 2 * x - 2;
            --x;
        }
    }
}

namespace {

// The index of the level that forms the mask's rim; levels above it are not drawn. With five
// levels, a bullnose or mill ends at 2, a tap at 3 and a bore at 1. The caller must have ruled out
// an empty profile.
int32_t lastLevel(const GridToolProfile& p)
{
    const int32_t tipEnd = static_cast<int32_t>(p.levels.size()) - 1;
    switch (p.kind) {
    case kToolKindBullnose:
    case kToolKindMill:
        return std::max(tipEnd - 2, 0);
    case kToolKindTap:
        return std::max(tipEnd - 1, 0);
    case kToolKindBore:
        return std::min(1, tipEnd);
    default:
        return tipEnd;
    }
}

} // namespace

void zmapFixMaskEdges(ToolMask& m, uint16_t ToolMaskCell::*word)
{
    const int32_t R = m.radius;
    // The four axis values are read before the loop, which overwrites cells on these same lines.
    // Covered cells in the outermost rows and columns then share one value along each flat run of
    // the rim.
    const uint16_t top = m.at(0, R).*word, bottom = m.at(0, -R).*word;
    const uint16_t right = m.at(R, 0).*word, left = m.at(-R, 0).*word;
    for (int32_t i = -R; i <= R; ++i) {
        if (m.at(i, R).shade)
            m.at(i, R).*word = top;
        if (m.at(i, -R).shade)
            m.at(i, -R).*word = bottom;
        if (m.at(R, i).shade)
            m.at(R, i).*word = right;
        if (m.at(-R, i).shade)
            m.at(-R, i).*word = left;
    }
}

namespace {

// The rings the contact tests walk: the 3-axis set-up fills them as the 5-axis cut core does.
void fillRingTable(ToolMask& m, const GridToolProfile& p, int32_t L, double s, double h)
{
    // Levels 0 to L, each as 24 points 15 degrees apart, already in grid units.
    m.rings.assign(static_cast<size_t>(L) + 1, {});
    for (int32_t j = 0; j <= L; ++j) {
        const GridToolLevel& lv = p.levels[static_cast<size_t>(j)];
        for (int k = 0; k < 24; ++k) {
            const double a = k * kPi / 12;
            m.rings[static_cast<size_t>(j)][static_cast<size_t>(k)] = {
                grdRound(lv.radius * std::cos(a) * s), grdRound(lv.radius * std::sin(a) * s), grdRound(lv.z * h)};
        }
    }
}

long allocateMask(ToolMask& m, int32_t width)
{
    // The mask lives beside the grid in the model memory: past it the tool cannot be masked.
    const int64_t bytes = static_cast<int64_t>(width) * width * 8 + static_cast<int64_t>(width) * (4 + 48 * 40);
    // The count is in 64 bits because the widest mask allowed, 200003 cells, needs about 3.2e11
    // bytes for its cells alone. A width of 103 needs 84872 + 198172 = 283044 bytes.
    if (bytes > std::max<int64_t>(grdModel().budget, 0))
        return kMsgToolMaskNoMemory;
    try {
        if (width > m.capacity) {
            // A wider mask first releases the old one, so that both are not held together. A
            // narrower one reuses the storage.
            gridFreeToolMask();
            m.capacity = width;
        }
        // All cells must start with shade 0, since a nonzero shade is what marks a cell as
        // covered; the extent -1 likewise makes an untouched row empty.
        m.cells.assign(static_cast<size_t>(width) * width, ToolMaskCell{});
        m.rowExtent.assign(static_cast<size_t>(width), -1);
        m.outline.clear();
        m.stageLevels.clear();
        m.stages.clear();
    } catch (const std::bad_alloc&) {
        gridFreeToolMask();
        return kMsgToolMaskNoMemory;
    }
    return 0;
}

// Rings from level j's radius down to level j - 1's, interpolating height and angle.
void drawInterpolatedRings(ToolMask& m, const GridToolProfile& p, const std::vector<int32_t>& ring, int32_t j,
                           int32_t L, double h, double s)
{
    const GridToolLevel &hi = p.levels[static_cast<size_t>(j)], &lo = p.levels[static_cast<size_t>(j - 1)];
    const int32_t r0 = ring[static_cast<size_t>(j)], r1 = ring[static_cast<size_t>(j - 1)];
    // Equal grid radii would divide by zero. From radius 10 at z 4 to radius 6 at z 0 the slope is
    // 1, so ring 8 lies at z 2.
    const double heightSlope = r1 != r0 ? (lo.z - hi.z) / (r1 - r0) : 0.0;
    const double angleSlope = r1 != r0 ? (lo.angleAbove - hi.angleBelow) / (r1 - r0) : 0.0;
    const double c = p.diameter / 2;
    // The rim at level L is already drawn, so the walk starts one ring further in. The lower
    // radius is left to the next pair of levels, except at level 1, which has none after it.
    const int32_t from = j == L ? r0 - 1 : r0, to = j == 1 ? r1 : r1 + 1;
    for (int32_t k = from; k >= to; --k) {
        double zk = (k - r0) * heightSlope + hi.z;
        if (p.kind == kToolKindBall) {
            // A ball's height comes from the sphere instead of the slope: radius 5, scale 2 and
            // ring 6 give q = 3 and z = 1. The limit to c keeps a ring rounded past the radius on
            // the sphere.
            const double q = std::min(c, k / s);
            zk = c - std::sqrt(std::fabs(c * c - q * q));
        }
        const MaskNormal n = normalOf((k - r0) * angleSlope + hi.angleBelow);
        zmapDrawMaskRing({m, p.kind, false, 1, rd(zk * h), n, n}, k);
    }
}

// Records a corner level as the next stage (at most 48) with the outline of its ring just drawn.
void addStage(ToolMask& m, int32_t level, int32_t radius, int32_t height)
{
    if (m.stageLevels.size() >= kMaxMaskStages)
        return;
    m.stageLevels.push_back(level);
    MaskStage st;
    st.level = level, st.radius = radius, st.height = height;
    m.stages.push_back(std::move(st));
    // The stage must already be in the list, as it is passed by index.
    zmapBuildStageOutline(static_cast<int32_t>(m.stages.size()) - 1);
}

} // namespace

ToolMask& gridToolMask()
{
    // One mask for the whole program: the build fills it, and the lookups and the contact walk
    // read it.
    static ToolMask mask;
    return mask;
}

void gridFreeToolMask()
{
    ToolMask& m = gridToolMask();
    // Swapping with an empty vector gives the memory back, where clear() would keep it. Radius,
    // border and width are left alone, so a build may set them before allocateMask calls this.
    std::vector<ToolMaskCell>().swap(m.cells);
    std::vector<int32_t>().swap(m.rowExtent);
    m.outline.clear();
    m.stageLevels.clear();
    m.stages.clear();
    m.capacity = 0;
    m.valid = 0;
    m.builtSx = m.builtHs = 0;
    // The view holds a pointer into the cells just released, so it has to be emptied too.
    grdCurrentToolMask() = {};
}

// Draws the rim ring first, then goes down the levels towards the tip with a ring at each corner
// and interpolated rings between. `valid` is cleared at the start and set at the very end, so a
// build that stops early leaves no usable mask.
long zmapBuildToolMask(const GridToolProfile& p)
{
    ToolMask& m = gridToolMask();
    const GridStock& g = grdModel();
    m.valid = 0;
    // Written as a negation so that a NaN scale is refused as well. This exit reports no message.
    if (p.levels.empty() || !(g.sx > 0)) {
        return kEngFailed;
    }
    const double s = g.sx, h = g.hs;
    const int32_t L = lastLevel(p);
    const double radius = p.kind == kToolKindUserDefined ? p.diameter / 2 : p.levels[static_cast<size_t>(L)].radius;
    // a refused tool is not tried again at the same scales by the cut (one message)
    const auto refuse = [&] {
        gridFreeToolMask();
        // Must follow the release, which resets both scales to 0.
        m.builtSx = s, m.builtHs = h;
        msgReport(kMsgToolMaskNoMemory, 0, kMaskLocation, 0);
        return kMsgToolMaskNoMemory;
    };
    if (!std::isfinite(radius) || radius < 0 || radius * s > 100000)
        return refuse();
    m.radius = rd(radius * s);
    // One spare cell lies around the rim, with the centre cell in the middle: radius 50 gives
    // border 51 and width 103.
    m.border = m.radius + 1;
    m.width = 2 * m.radius + 3;
    m.edgeHeight = rd(p.edgeLength * h);
    if (allocateMask(m, m.width) != 0)
        return refuse();
    std::vector<int32_t> ring(p.levels.size());
    for (size_t i = 0; i < p.levels.size(); ++i)
        ring[i] = rd(p.levels[i].radius * s);
    const GridToolLevel& outer = p.levels[static_cast<size_t>(L)];
    // Flag 0 makes the rim a corner ring with a second shade; equal angles mean a smooth rim and
    // no stage.
    const bool outerCorner = outer.angleAbove != outer.angleBelow;
    const MaskNormal second = p.kind == kToolKindBore ? MaskNormal{0, -1, 0} : normalOf(outer.angleAbove);
    zmapDrawMaskRing({m, p.kind, true, outerCorner ? 0 : 1, rd(outer.z * h), normalOf(outer.angleBelow), second}, m.radius);
    if (outerCorner)
        addStage(m, L, m.radius, rd(outer.z * h));
    bool skip = false;
    for (int32_t j = L; j >= 1; --j) {
        if (skip) {
            skip = false;
            continue;
        }
        const GridToolLevel& lv = p.levels[static_cast<size_t>(j)];
        if (std::fabs(lv.angleAbove - lv.angleBelow) > 1e-6 && j != L) {
            // Two levels on the same grid radius would draw the same ring. The higher one gives
            // way: level j is passed over if it lies above level j - 1, otherwise level j - 1 is.
            if (p.kind == kToolKindUserDefined && ring[static_cast<size_t>(j)] == ring[static_cast<size_t>(j - 1)]) {
                if (lv.z > p.levels[static_cast<size_t>(j - 1)].z)
                    continue;
                skip = true;
            }
            // The outline must hold this corner's ring alone when addStage runs.
            m.outline.clear();
            zmapDrawMaskRing({m, p.kind, false, 0, rd(lv.z * h), normalOf(lv.angleBelow), normalOf(lv.angleAbove)},
                     ring[static_cast<size_t>(j)]);
            addStage(m, j, ring[static_cast<size_t>(j)], rd(lv.z * h));
        }
        drawInterpolatedRings(m, p, ring, j, L, h, s);
    }
    // Comes after all the rings, since a later ring could overwrite the evened-out shades.
    zmapFixMaskEdges(m, &ToolMaskCell::shade);
    fillRingTable(m, p, L, s, h);
    m.builtSx = s, m.builtHs = h;
    m.valid = 1;
    grdCurrentToolMask() = {m.cells.data(), m.width, m.border};
    return 0;
}

GridStampCallback& zmapCellSlot()
{
    static GridStampCallback slot = nullptr;
    return slot;
}

void zmapToolContactCells(int32_t value, int32_t cx, int32_t cy, int32_t cz)
{
    const ToolMask& m = gridToolMask();
    if (!m.valid)
        return;
    const GridStampCallback cell = zmapCellSlot();
    const bool corners = m.cutMode != kMaskCutModeSteep;
    const auto code = [&](uint16_t shade) {
        // Keeps the low five bits of the shade and replaces the colour above them: 0x0123 keeps
        // 0x03.
        return m.contactColour ? static_cast<uint16_t>((shade & 0x1F) | kGridCollisionColour) : shade;
    };
    // Walks one quadrant and mirrors it about the tool's centre at (cx, cy); the test on q keeps
    // axis cells from being visited twice. Without a callback in the slot the corner marks are
    // still made.
    for (int32_t f = 0; f <= m.radius; ++f) {
        for (int32_t e = 0; e <= m.rowExtent[static_cast<size_t>(f)]; ++e) {
            const int32_t quadrants[4][2] = {{e, f}, {-e, f}, {e, -f}, {-e, -f}};
            for (int q = 0; q < 4; ++q) {
                if ((q == 1 && e == 0) || (q == 2 && f == 0) || (q == 3 && (e == 0 || f == 0)))
                    continue;
                const int32_t x = quadrants[q][0], y = quadrants[q][1];
                const ToolMaskCell& c = m.at(x, y);
                if (c.shade == 0)
                    continue;
                if (cell)
                    cell(cx + x, cy + y, cz + c.height, code(c.shade), 16, value);
                if (c.cornerShade != 0 && corners)
                    gridMarkCellColor(code(c.cornerShade), 17, cx + x, cy + y, cz + c.height);
            }
        }
    }
}

namespace {

// The order decides ties: the first covered cell wins, starting at +x and going round towards +y.
constexpr int32_t kAround[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

void answer(const ToolMask& m, int32_t* out, int32_t x, int32_t y)
{
    out[0] = x, out[1] = y;
    // A position outside the mask answers with height 0 instead of reading past the cells.
    out[2] = std::abs(x) <= m.border && std::abs(y) <= m.border ? m.at(x, y).height : 0;
}

bool firstCoveredAround(const ToolMask& m, int32_t* out, int32_t x, int32_t y)
{
    for (const auto& d : kAround)
        if (covered(m, x + d[0], y + d[1])) {
            answer(m, out, x + d[0], y + d[1]);
            return true;
        }
    return false;
}

} // namespace

// Tries the cell itself, then the outline's diagonal point, then the eight cells around. With the
// diagonal at 35, an uncovered (36, 36) answers (35, 35). If nothing is covered, the position
// asked for comes back.
void zmapToolEntryAt(int32_t* out, int32_t x, int32_t y)
{
    const ToolMask& m = gridToolMask();
    if (covered(m, x, y))
        return answer(m, out, x, y);
    if (x == y && std::abs(x - m.diagonal) == 1)
        return answer(m, out, m.diagonal, m.diagonal);
    if (!firstCoveredAround(m, out, x, y))
        answer(m, out, x, y);
}

void gridFindMaskNeighbour(int32_t kind, int32_t* out, int32_t x, int32_t y)
{
    const ToolMask& m = gridToolMask();
    const auto hit = [&](int32_t px, int32_t py) {
        if (!covered(m, px, py))
            return false;
        // Kind 16 accepts any covered cell, other kinds only one with a corner shade;
        // zmapToolContactCells passes the same 16 with surface cells and 17 with corners.
        return kind == 16 || m.at(px, py).cornerShade != 0;
    };
    if (x == y && std::abs(x - m.diagonal) == 1)
        return answer(m, out, m.diagonal, m.diagonal);
    if ((x == 0 || y == 0) && hit(x, y))
        return answer(m, out, x, y);
    const int32_t sx = x >= 0 && y >= 0 ? 1 : (x < 0 && y >= 0 ? -1 : (x <= 0 ? -1 : 1));
    const int32_t sy = y >= 0 ? 1 : -1;
    // Steps away from the centre, diagonally first: (7, -3) tries (8, -4), (8, -3) and (7, -4).
    const int32_t outward[3][2] = {{sx, sy}, {sx, 0}, {0, sy}};
    for (const auto& d : outward)
        if (hit(x + d[0], y + d[1]))
            return answer(m, out, x + d[0], y + d[1]);
    if (!covered(m, x, y) && firstCoveredAround(m, out, x, y))
        return;
    answer(m, out, x, y);
}

namespace {

constexpr int kRingY90 = kProfileRing + 6; // the y of ring point 6, at 90 degrees

// The angle of a profile segment's outward normal from its cosine and sine.
double normalAngle(double cosine, double sine)
{
    // A cosine near zero of either sign gives exactly 90 degrees. The sine's sign is dropped, so
    // the angle stays within 0 to 180 degrees.
    return std::fabs(cosine) < 1e-7 ? kPi / 2 : std::atan2(std::fabs(sine), cosine);
}

} // namespace

GridToolProfile zmapProfileOfTool(const CutToolProfile& p, int32_t kind, double diameter, double edgeLength)
{
    GridToolProfile out{kind, diameter, edgeLength, {}};
    // At 90 degrees a ring point's y is the full radius and its normal's y the full radial part,
    // so one point describes the level.
    for (int32_t i = 0; i <= p.tipEnd && i < kProfileLevels; ++i)
        out.levels.push_back({p.ring[i][kRingY90], p.z[i], normalAngle(p.ringNormalAbove[i][kRingY90], p.sinAbove[i]),
                              normalAngle(p.ringNormalBelow[i][kRingY90], p.sinBelow[i])});
    return out;
}

void zmapSetupToolShape()
{
    ToolMask& m = gridToolMask();
    m.cutMode = kMaskCutModeSetUp;
    const CuttingData& c = motPathMotion().cutting;
    const CutToolProfile& p = toolShapeBlock();
    // Without a usable tool the mask is only switched off; its memory stays for the next one.
    if (c.toolValue < 0 || p.tipEnd < 0 || p.tipEnd >= kProfileLevels) {
        m.valid = 0;
        return;
    }
    const auto kind = static_cast<int32_t>(std::trunc(c.toolValue / static_cast<double>(kToolKindFactor)));
    // A channel outside 0 to 11 takes the colour of channel 0.
    const auto channel = static_cast<size_t>(c.toolChannel >= 0 && c.toolChannel < 12 ? c.toolChannel : 0);
    // Has to be set before the build, which adds it to each shade it writes. The colour goes above
    // the low byte: 3 becomes 0x0300.
    m.shadeBase = static_cast<uint16_t>(toolCutState().cutColour[channel] << 8);
    zmapBuildToolMask(zmapProfileOfTool(p, kind, c.diameter, c.edgeLength));
}
