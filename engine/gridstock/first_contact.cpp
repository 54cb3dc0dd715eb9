// The first-contact probes of both grid modes: the walk of a move through the cells until the
// tool surface meets material, and the touch point it leaves for the macro variables.
#include "gridstock/first_contact.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/tool_state.h"
#include "gridstock/cell_spans.h"
#include "gridstock/grid_model.h"
#include "gridstock/tool_mask.h"
#include "stockengine/stock_readings.h"
#include "tools/cut_profile.h"
#include "tools/current_tool.h"
#include "stockengine/tool_frame.h"
#include "tx_format.h"
#include "core/engine_status.h"

namespace {

constexpr long kToolNumberText = 9129;
constexpr long kNoTNumberLocation = 0x100011E;
constexpr long kNoToolLocation = 0x200011E;
constexpr long kTiltedLocation = 0x100011F;
constexpr double kNoContact = -1; // the path never meets material

// -7012 with the commanded T number in the block text.
void reportNoTool(long location = 0)
{
    // Location 0 means the caller has no place of its own: T number 0 then reports
    // kNoTNumberLocation, any other number kNoToolLocation. The block text is set before the
    // message goes out; without a format text it is set empty.
    const int32_t number = ncToolState().currentToolNumber;
    wchar_t text[64] = {};
    if (const wchar_t* format = langGetGuiText(kToolNumberText))
        TxFormatV(text, 64, format, static_cast<int>(number));
    ncSetErrorBlockText(text);
    if (location == 0)
        location = number == 0 ? kNoTNumberLocation : kNoToolLocation;
    msgReport(kMsgNoCuttingTool, 0, location, 0);
}

// Both limits are inclusive: columns run from 0 to nx and rows from 0 to ny, so there is one more
// of each than nx and ny say.
bool inGrid(const GridStock& g, int32_t x, int32_t y) { return x >= 0 && x <= g.nx && y >= 0 && y <= g.ny; }

// A 3-axis cell reaches a height; protected (jig) cells do not count as stock.
bool reaches(int32_t x, int32_t y, int32_t height)
{
    // A position off the grid answers false, so a tool overhanging the border touches nothing
    // there.
    const GridStock& g = grdModel();
    if (!inGrid(g, x, y))
        return false;
    const GridCell3& c = g.cells[static_cast<size_t>(x + y * g.rowLength)];
    return !(c.height & kGridProtectedBit) && (c.height & kGridHeightBits) >= height;
}

int32_t gridHeightAt(int32_t x, int32_t y)
{
    // There is no range check here, so the caller tests inGrid first. The protected bit is masked
    // away, so unlike in reaches a jig cell gives its height too.
    const GridStock& g = grdModel();
    return g.cells[static_cast<size_t>(x + y * g.rowLength)].height & kGridHeightBits;
}

CellPos toCell(double x, double y, double z)
{
    const GridStock& g = grdModel();
    return {grdCellX(g, x), grdCellY(g, y), grdHeight(g, z)};
}

// Columns, rows and height units are mixed as plain numbers, so the result is only good for ratios
// of lengths along the same line. The differences are taken in double, which keeps them from
// overflowing.
double length3(const CellPos& a, const CellPos& b)
{
    return std::sqrt(std::pow(double(a.x) - b.x, 2) + std::pow(double(a.y) - b.y, 2) + std::pow(double(a.z) - b.z, 2));
}

double length2(const CellPos& a, const CellPos& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

std::vector<CellStep>& stepBuffer()
{
    // The buffer keeps its capacity between moves. Its contents last only until the next
    // probeAlong on the same thread.
    static thread_local std::vector<CellStep> steps;
    return steps;
}

// Walks c0 to c1 probing the mask at each cell: the first contact's fraction of the
// whole move (over column, row and height), or -1.
double probeAlong(const CellPos& from, const CellPos& c0, const CellPos& c1)
{
    std::vector<CellStep>& steps = stepBuffer();
    const int64_t units = std::llabs(int64_t(c1.x) - from.x) + std::llabs(int64_t(c1.y) - from.y);
    // Room for one entry per column and row between the ends plus two, capped at 2^24 + 2. A move
    // of 3 columns and 4 rows gets 9 entries.
    steps.resize(static_cast<size_t>(std::min<int64_t>(units, 1 << 24) + 2));
    const int32_t n = grdLineStepChanges(steps.data(), static_cast<int32_t>(steps.size()), from.x, from.y, from.z,
                                         c1.x, c1.y, c1.z);
    const double whole = length3(c0, c1);
    CellPos c = from;
    for (int32_t i = 0; i < n; ++i) {
        // The entries are increments, so each must be added before the probe. The fraction counts
        // from c0 even when the walk starts further along at `from`.
        c = {c.x + steps[i].dx, c.y + steps[i].dy, c.z + steps[i].dz};
        if (zmapMaskProbe(c.x, c.y, c.z))
            return whole > 0 ? length3(c, c0) / whole : 0.0;
    }
    return kNoContact;
}

// The outline of the outer ring as unit steps from its first point around.
std::vector<CellStep> outerOutline(const std::array<CellPos, 24>& q)
{
    std::vector<CellStep> outline;
    CellStep buf[512];
    for (int k = 1; k <= 24; ++k) {
        // Index k % 24 joins the last point back to the first and so closes the ring. Only the
        // steps are kept, not the cells, which lets the outline be followed from any cell of the
        // path.
        const CellPos &a = q[static_cast<size_t>(k - 1)], &b = q[static_cast<size_t>(k % 24)];
        const int32_t n = grdLineStepChanges(buf, 512, a.x, a.y, a.z, b.x, b.y, b.z);
        outline.insert(outline.end(), buf + 1, buf + n);
    }
    return outline;
}

// The horizontal move: the outline's first point walks the path, the outline is followed
// around from every walked cell; then the mask refines from the centre at that contact.
double horizontalContact(const CellPos& c0, const CellPos& c1, GridContactState& st)
{
    const ToolMask& m = gridToolMask();
    // rings.back() needs at least one ring; zmapFirstContactAlongLine checks that before it calls.
    const std::array<CellPos, 24>& q = m.rings.back();
    const std::vector<CellStep> outline = outerOutline(q);
    const CellPos* cell = grdLineStepBegin(c0.x + q[0].x, c0.y + q[0].y, c0.z + q[0].z, c1.x + q[0].x, c1.y + q[0].y,
                                           c1.z + q[0].z);
    bool hit = false;
    CellPos walked{};
    for (; cell && !hit; cell = grdLineStepNext()) {
        // A copy is needed: after a hit on the outline the loop still advances the walker once
        // before it sees `hit`, and the centre is worked out from the cell where the hit happened.
        walked = *cell;
        if (reaches(walked.x, walked.y, walked.z)) {
            st.contact = st.probe = walked;
            hit = true;
            break;
        }
        CellPos o = walked;
        for (const CellStep& s : outline) {
            o = {o.x + s.dx, o.y + s.dy, o.z + s.dz};
            if (reaches(o.x, o.y, o.z)) {
                st.contact = st.probe = o;
                hit = true;
                break;
            }
        }
    }
    if (!hit)
        return 1.0;
    // The path was walked by outline point 0, so its offset is taken off again to get the tool
    // centre. With c0 at column 100, c1 at 200 and the centre now at 130, f is 0.3; if the mask
    // first touches at 134, the answer becomes 0.34.
    const CellPos centre{walked.x - q[0].x, walked.y - q[0].y, walked.z - q[0].z};
    const double planar = length2(c0, c1);
    const double f = planar > 0 ? length2(centre, c0) / planar : 0.0;
    if (f >= 1)
        return f;
    const double refined = probeAlong(centre, c0, c1);
    return refined >= 0 ? refined : f;
}

double plungeContact(const CellPos& c0, const CellPos& c1, GridContactState& st)
{
    const CellPos* hit = zmapTouchProfileRings(c0.x, c0.y, c0.z);
    (void)hit;
    // The caller has set st.gap to this same depth and the quads can only lower it. With depth 50
    // and a smallest gap of 20 the answer is 0.4 and the contact drops by 20; with no smaller gap
    // it is 1. An upward move always answers 1.
    const int32_t depth = c0.z - c1.z;
    if (depth <= 0 || st.gap > depth)
        return 1.0;
    // A negative gap means that the tool surface is already below the stock height at the start.
    if (st.gap < 0)
        return 0.0;
    st.contact.z -= st.gap;
    st.probe = st.contact;
    return static_cast<double>(st.gap) / depth;
}

// Walks one edge into a cell list.
void walkEdge(const CellPos& a, const CellPos& b, std::vector<CellPos>& cells)
{
    // The line walker takes no handle, so one walk runs at a time. Copying the cells out lets
    // zmapTouchQuad hold both edges and still walk the lines between them.
    cells.clear();
    for (const CellPos* c = grdLineStepBegin(a.x, a.y, a.z, b.x, b.y, b.z); c; c = grdLineStepNext())
        cells.push_back(*c);
}

bool sameSideOff(const GridStock& g, const CellPos& a, const CellPos& b)
{
    // With both ends beyond the same border the whole line between them is outside. Ends beyond
    // different borders are kept, since that line may cross the grid.
    return (a.x < 0 && b.x < 0) || (a.y < 0 && b.y < 0) || (a.x > g.nx && b.x > g.nx) || (a.y > g.ny && b.y > g.ny);
}

// The ruled quad between two edges: the first cell whose stock reaches it, tracking the gap.
const CellPos* zmapTouchQuad(const CellPos& a0, const CellPos& a1, const CellPos& b0, const CellPos& b1)
{
    static thread_local std::vector<CellPos> first, second, join;
    static thread_local CellPos found;
    const GridStock& g = grdModel();
    GridContactState& st = zmapContactState();
    // Edges are walked whole, however long: a long edge is never skipped.
    walkEdge(a0, a1, first);
    walkEdge(b0, b1, second);
    const size_t n = std::max(first.size(), second.size());
    for (size_t k = 0; k < n; ++k) {
        // The shorter edge repeats cells so that both edges finish together: with 10 and 4 cells,
        // k = 5 pairs cell 5 with cell 2.
        const CellPos& p = first[k == n - 1 ? first.size() - 1 : k * first.size() / n];
        const CellPos& q = second[k == n - 1 ? second.size() - 1 : k * second.size() / n];
        if (sameSideOff(g, p, q))
            continue;
        walkEdge(p, q, join);
        for (const CellPos& c : join) {
            if (!inGrid(g, c.x, c.y))
                continue;
            // Positive while the tool is above the stock: surface 120 over height 100 gives 20.
            // st.gap carries over from quad to quad, so it must be set before the first one.
            const int32_t gap = c.z - gridHeightAt(c.x, c.y);
            if (gap < st.gap) {
                st.gap = gap;
                st.contact = c;
            }
            if (gap <= 0) {
                // The search ends at the first touching cell, so a gap of zero or less need not be
                // the smallest of the surface. `found` is overwritten by the next hit on this
                // thread.
                found = c;
                return &found;
            }
        }
    }
    return nullptr;
}

// A tool-frame vector in the model by the posture's rotation (rows: the tool axes' images).
txpos turned(const tagSLm4x4s& m, double x, double y, double z)
{
    // Only the rotation part is used and no shift is added, so the function suits directions as
    // well as offsets from the tip.
    return {x * m.m[0] + y * m.m[4] + z * m.m[8], x * m.m[1] + y * m.m[5] + z * m.m[9],
            x * m.m[2] + y * m.m[6] + z * m.m[10]};
}

double cosAngle(const txpos& a, const txpos& b)
{
    // A vector of zero length gives 0, which the facing test of the tilted probe does not count as
    // backwards.
    const double n = std::sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z));
    return n > 0 ? (a.x * b.x + a.y * b.y + a.z * b.z) / n : 0.0;
}

double squared(const CellPos& a, const CellPos& b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The squared distance from a along a to b at which a ring point's path first enters
// material of the stacked cells; -1 when it never does.
double ringPointContact(const GridStock& g, const CellPos& a, const CellPos& b)
{
    // A path that changes column or row is walked cell by cell. Cells off the grid are passed over
    // without ending the walk, as the path may enter the grid later.
    if (a.x != b.x || a.y != b.y) {
        for (const CellPos* c = grdLineStepBegin(a.x, a.y, a.z, b.x, b.y, b.z); c; c = grdLineStepNext())
            if (inGrid(g, c->x, c->y) && zmapStackHit(c->x, c->y, c->z) == 1.0)
                return squared(*c, a);
        return kNoContact;
    }
    if (!inGrid(g, a.x, a.y))
        return kNoContact;
    // A purely vertical path stays in one column, so its spans are searched directly. From 500
    // down to 300 with a span top at 420 the result is 80 squared, 6400.
    const long h = zmapStackCrossing(a.x, a.y, a.z, b.z);
    return h >= 0 ? (double(a.z) - h) * (double(a.z) - h) : kNoContact;
}

} // namespace

GridContactState& zmapContactState()
{
    // One state for all threads, unlike the thread-local buffers here. Results have to be read
    // before the next contact call.
    static GridContactState state;
    return state;
}

const CellPos* zmapMaskProbe(int32_t column, int32_t row, int32_t height)
{
    const ToolMask& m = gridToolMask();
    GridContactState& st = zmapContactState();
    for (int32_t r = 0; r <= m.radius; ++r)
        for (int32_t c = 0; c <= m.rowExtent[static_cast<size_t>(r)]; ++c) {
            // Only a quarter of the mask is looped over and mirrored into the other three. Cells
            // on the axes are tested more than once, which does not change the answer.
            const int32_t mirrors[4][2] = {{c, r}, {-c, r}, {-c, -r}, {c, -r}};
            for (const auto& mm : mirrors) {
                const ToolMaskCell& cell = m.at(mm[0], mm[1]);
                if (cell.shade == 0)
                    continue;
                const CellPos p{column + mm[0], row + mm[1], height + cell.height};
                if (reaches(p.x, p.y, p.z)) {
                    st.probe = p;
                    // This is the first touching cell in scan order, from the middle row outwards,
                    // not the deepest one. The pointer is to the shared state, so the next hit
                    // overwrites it.
                    return &st.probe;
                }
            }
        }
    return nullptr;
}

const CellPos* zmapTouchProfileRings(int32_t column, int32_t row, int32_t height)
{
    const ToolMask& m = gridToolMask();
    const auto shifted = [&](const CellPos& p) { return CellPos{p.x + column, p.y + row, p.z + height}; };
    // Each quad spans two neighbouring rings and two neighbouring points. Writing j + 1 < size
    // keeps the unsigned count from wrapping when there are no rings, and a single ring gives no
    // quad.
    for (size_t j = 0; j + 1 < m.rings.size(); ++j)
        for (size_t k = 0; k < 24; ++k) {
            const size_t k1 = (k + 1) % 24;
            const CellPos* hit = zmapTouchQuad(shifted(m.rings[j][k]), shifted(m.rings[j + 1][k]), shifted(m.rings[j][k1]),
                                           shifted(m.rings[j + 1][k1]));
            if (hit)
                return hit;
        }
    return nullptr;
}

double zmapFirstContactAlongLine(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const GridStock& g = grdModel();
    const ToolMask& m = gridToolMask();
    GridContactState& st = zmapContactState();
    // a grid built since the tool's set-up (or at other scales) needs the mask again
    if (g.mode == kGridMode3Axis && (!m.valid || m.builtSx != g.sx || m.builtHs != g.hs) && toolCurrentTool())
        zmapSetupToolShape();
    if (g.mode != kGridMode3Axis || !m.valid || m.rings.empty()) {
        reportNoTool();
        return 0.0;
    }
    // Leaving here keeps the contact state and the touch point of the previous call.
    for (double v : {x0, y0, z0, x1, y1, z1})
        if (!std::isfinite(v))
            return 0.0;
    const CellPos c0 = toCell(x0, y0, z0), c1 = toCell(x1, y1, z1);
    st.probe = st.contact = c0;
    // The full descent is the starting value for the smallest gap; plungeContact relies on it.
    st.gap = c0.z - c1.z;
    double result = 1.0;
    // The given coordinates are compared, not the cells, so a sideways move shorter than a cell
    // still counts as planar. The length checks in horizontalContact and probeAlong cover that
    // case.
    const bool planar = x0 != x1 || y0 != y1;
    if (!planar && z0 == z1) {
        zmapTouchProfileRings(c0.x, c0.y, c0.z);
    } else if (!planar) {
        result = plungeContact(c0, c1, st);
    } else if (z0 == z1) {
        result = horizontalContact(c0, c1, st);
    } else {
        const double f = probeAlong(c0, c0, c1);
        result = f >= 0 ? f : 1.0;
        // The mask probe may have left its touching cell here; for a sloping move the start cell
        // goes back in, and so becomes the touch point below.
        st.probe = c0;
    }
    // The reverse of toCell: columns and rows share the scale sx, heights use hs. The point is
    // therefore only as fine as the grid.
    stkTouchPoint() = {st.probe.x / g.sx + g.originX, st.probe.y / g.sx + g.originY, st.probe.z / g.hs + g.originZ};
    return result;
}

double zmapStackHit(int32_t column, int32_t row, int32_t height)
{
    static thread_local std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    const int32_t n = gridGetCellStack(column, row, spans.data(), &hit);
    // Both comparisons are strict: in a span from 100 to 200 a height of 150 hits, while 100 and
    // 200 only graze the skin and do not.
    for (int32_t i = 0; i < (n < 0 ? kMaxCellSpans : n); ++i)
        if (spans[static_cast<size_t>(i)].bottom < height && height < spans[static_cast<size_t>(i)].top)
            return 1.0;
    return 0.0;
}

long zmapStackCrossing(int32_t column, int32_t row, int32_t h0, int32_t h1)
{
    static thread_local std::vector<CellSpan> spans(kMaxCellSpans);
    CellRecord hit{};
    const int32_t n = gridGetCellStack(column, row, spans.data(), &hit);
    const int32_t count = n < 0 ? kMaxCellSpans : n;
    // Going up, material is entered through a span's bottom; going down, through its top, so the
    // search runs from the highest span. With spans 100-200 and 300-400, 50 to 350 gives 100 and
    // 450 to 50 gives 400. Spans of no thickness are skipped.
    if (h1 > h0) {
        for (int32_t i = 0; i < count; ++i)
            if (spans[static_cast<size_t>(i)].top != spans[static_cast<size_t>(i)].bottom &&
                h0 < spans[static_cast<size_t>(i)].bottom && spans[static_cast<size_t>(i)].bottom < h1)
                return spans[static_cast<size_t>(i)].bottom;
    } else {
        for (int32_t i = count - 1; i >= 0; --i)
            if (spans[static_cast<size_t>(i)].top != spans[static_cast<size_t>(i)].bottom &&
                h1 < spans[static_cast<size_t>(i)].top && spans[static_cast<size_t>(i)].top < h0)
                return spans[static_cast<size_t>(i)].top;
    }
    return kEngFailed;
}

double zmapFirstContactTilted(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const GridStock& g = grdModel();
    if (ncToolState().currentToolNumber == 0 || !toolCurrentTool()) {
        reportNoTool(kTiltedLocation);
        return 0.0;
    }
    for (double v : {x0, y0, z0, x1, y1, z1})
        if (!std::isfinite(v))
            return 0.0;
    const CutToolProfile& p = toolShapeBlock();
    if (g.mode != kGridMode5Axis || p.levelCount < 1)
        return 0.0;
    const CellPos c0 = toCell(x0, y0, z0), c1 = toCell(x1, y1, z1);
    if (c0.x == c1.x && c0.y == c1.y && c0.z == c1.z)
        return 0.0;
    const double whole = length3(c0, c1);
    // The direction stays in model units because the normals do too; a difference of cells would
    // be skewed by the separate height scale.
    const txpos u{x1 - x0, y1 - y0, z1 - z0};
    // The ring points are placed by the posture's rotation about the tip, which the move's
    // two ends carry.
    const tagSLm4x4s m = stkToolToMachine();
    double best = -1;
    for (int32_t i = 0; i < std::min(p.edgeLevel, p.levelCount) && i < kProfileLevels; ++i)
        for (int32_t k = 0; k < kProfileRing; ++k) {
            const txpos above = turned(m, p.ringNormalAbove[i][k], p.ringNormalAbove[i][kProfileRing + k], p.sinAbove[i]);
            const txpos below = turned(m, p.ringNormalBelow[i][k], p.ringNormalBelow[i][kProfileRing + k], p.sinBelow[i]);
            // The limit is a little past a right angle, about 93 degrees, so points moving along
            // the surface are still tested. Both normals must turn away, which keeps a corner with
            // one side facing the move.
            if (cosAngle(above, u) <= -0.05 && cosAngle(below, u) <= -0.05)
                continue; // this point faces backwards: the points ahead meet the stock first
            const txpos at = turned(m, p.ring[i][k], p.ring[i][kProfileRing + k], p.z[i]);
            // The offset is rounded once and added to both ends, so every ring point's path has
            // the same cell length as the tip's. That is why one `whole` serves them all.
            const CellPos offset{grdRound(at.x * g.sx), grdRound(at.y * g.sx), grdRound(at.z * g.hs)};
            const CellPos a{c0.x + offset.x, c0.y + offset.y, c0.z + offset.z};
            const CellPos b{c1.x + offset.x, c1.y + offset.y, c1.z + offset.z};
            const double d = ringPointContact(g, a, b);
            if (d >= 0 && (best < 0 || d < best))
                best = d;
        }
    // The smallest squared distance wins and the root is taken once: 6400 on a move 200 long gives
    // 80 / 200 = 0.4.
    return best >= 0 ? std::sqrt(best) / whole : 1.0;
}
