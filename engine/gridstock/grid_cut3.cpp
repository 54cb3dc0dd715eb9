// The 3-axis grid's cut: per cell the lowest point of the tool surface over a straight move.
// The tool surface above a cell at tip position t is z(t) + f(d(t)), z linear in t, d the
// cell's distance from the axis (convex in t) and f the radial profile, the lowest outline
// of the tool's cut profile (rising; convex for flat, ball, bull-nose, pointed and tapered
// tips), so the sum is convex on the interval of t where the cell lies under the tool and a
// golden-section search finds its minimum; for a profile that is not convex a coarse scan
// first brackets the lowest sample.
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_image.h"

#include <algorithm>
#include <cmath>

#include <cstring>
#include <cwchar>
#include <string>

#include "analysis/cutting_conditions.h"
#include "analysis/feed_optimizer.h"
#include "analysis/opt_settings.h"
#include "core/axis_table.h"
#include "core/cut_colors.h"
#include "core/engine_state.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/program_text.h"
#include "core/run_options.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "gridstock/grid_model.h"
#include "gridstock/run_reports.h"
#include "gridstock/grid_path_pick.h"
#include "gridstock/holder_check.h"
#include "gridstock/holder_outlines.h"
#include "gridstock/sweep_marks.h"
#include "motion/motion_state.h"
#include "plat_text.h"
#include "sl_bass_pool.h"
#include "motion/col_detail.h"
#include "stockengine/cut_observers.h"
#include "stockengine/stock_readings.h"
#include "sl_vec.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "work/assembly_list.h"
#include "stockengine/stock_engine.h"
#include "tools/current_tool.h"
#include "tools/cut_warnings.h"
#include "work/work_placement.h"
#include "work/work_units.h"
#include "core/engine_status.h"
#include "core/modal_state.h"
#include "tx_math.h"

namespace {

constexpr uint32_t kToolStatusCollision = 0x10;
constexpr long kTextContactName = 503;
constexpr int32_t kGridCutLocation = 0x310;
constexpr int kSearchSteps = 48;
constexpr int kScanSteps = 24;
constexpr double kInvPhi = 0.6180339887498949;

bool finite(const txpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The straight move in the plane: a cell at (px, py) lies under the tool for the t where
// q(t) = qa t^2 + qb t + qc <= radius^2; below kNoPlanarMotion the move runs along the axis.
constexpr double kNoPlanarMotion = 1e-18;
struct PlanarMove {
    txpos a, d;
    double qa;
    // a flat tool, or a move along the axis (a cell's distance from the axis stays as it
    // is): the surface over a cell is z(t) plus a constant, lowest at an end
    bool lowestAtAnEnd;
};

PlanarMove planarMove(const GridCutter& c, const txpos& a, const txpos& b)
{
    const double qa = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
    return {a, {b.x - a.x, b.y - a.y, b.z - a.z}, qa, c.flatBottom() || qa < kNoPlanarMotion};
}

// The interval of t in [0, 1] where the cell lies under the tool; false when it never does.
bool interval(const PlanarMove& m, double px, double py, double r2, double* t0, double* t1)
{
    const double ex = m.a.x - px, ey = m.a.y - py;
    const double qb = 2 * (ex * m.d.x + ey * m.d.y);
    const double qc = ex * ex + ey * ey - r2;
    if (m.qa < kNoPlanarMotion) {
        if (qc > 0)
            return false;
        *t0 = 0, *t1 = 1;
        return true;
    }
    const double disc = qb * qb - 4 * m.qa * qc;
    if (disc < 0)
        return false;
    const double s = std::sqrt(disc);
    *t0 = std::max(0.0, (-qb - s) / (2 * m.qa));
    *t1 = std::min(1.0, (-qb + s) / (2 * m.qa));
    return *t0 <= *t1;
}

double surfaceAt(const GridCutter& c, const PlanarMove& m, double px, double py, double t)
{
    const double dx = m.a.x + t * m.d.x - px, dy = m.a.y + t * m.d.y - py;
    const double r = std::min(std::sqrt(dx * dx + dy * dy), c.radius);
    return m.a.z + t * m.d.z + c.heightAt(r);
}

struct Lowest {
    double z, t;
};

// The lowest tool surface over the cell for t in [t0, t1] and where along the move it lies.
Lowest lowestSurface(const GridCutter& c, const PlanarMove& m, double px, double py, double t0, double t1)
{
    const double z0 = surfaceAt(c, m, px, py, t0), z1 = surfaceAt(c, m, px, py, t1);
    Lowest best = z0 <= z1 ? Lowest{z0, t0} : Lowest{z1, t1};
    if (m.lowestAtAnEnd)
        return best;
    double lo = t0, hi = t1;
    if (!c.convex) {
        // a surface that is not convex: bracket the lowest of a few samples first
        int at = 0;
        for (int k = 1; k < kScanSteps; ++k) {
            const double t = t0 + (t1 - t0) * k / kScanSteps;
            const double f = surfaceAt(c, m, px, py, t);
            if (f < best.z)
                best = {f, t}, at = k;
        }
        if (at > 0) {
            lo = t0 + (t1 - t0) * (at - 1) / kScanSteps;
            hi = t0 + (t1 - t0) * (at + 1) / kScanSteps;
        }
    }
    double x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
    double f1 = surfaceAt(c, m, px, py, x1), f2 = surfaceAt(c, m, px, py, x2);
    for (int i = 0; i < kSearchSteps && hi - lo > 1e-12; ++i) {
        if (f1 <= f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kInvPhi * (hi - lo);
            f1 = surfaceAt(c, m, px, py, x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kInvPhi * (hi - lo);
            f2 = surfaceAt(c, m, px, py, x2);
        }
    }
    if (f1 < best.z)
        best = {f1, x1};
    if (f2 < best.z)
        best = {f2, x2};
    return best;
}

// The cell range [lo, hi] of a coordinate span, clamped to 0..last; false when it misses.
bool cellRange(double from, double to, double origin, double scale, int32_t last, int32_t* lo, int32_t* hi)
{
    const double a = std::ceil((from - origin) * scale - 1e-9);
    const double b = std::floor((to - origin) * scale + 1e-9);
    if (b < 0 || a > last)
        return false;
    *lo = static_cast<int32_t>(std::max(a, 0.0));
    *hi = static_cast<int32_t>(std::min(b, static_cast<double>(last)));
    return *lo <= *hi;
}

// What the tool meets over one cell: the surface's height z, the tip's height there and the
// distance of the cell from the tool axis at that point; atRim when the stock there is cut
// at the rim of a tool whose rim cuts freely.
struct CellContact {
    double z, tip, radial;
    int32_t ix, iy;
    bool atRim = false;
};

// Whether a cell first met at that distance from the axis lies within a cell of the rim:
// the distance in whole cells (rounded) is not below the radius in cells less one.
bool beyondToolRadius(const GridStock& g, const GridCutter& c, double entry)
{
    const auto cells = static_cast<int64_t>(entry * g.sx + 0.5);
    return static_cast<double>(cells) >= c.radius * g.sx - 1.0;
}

// The distance from the tool axis at which the move first covers the cell.
double entryDistance(const PlanarMove& m, double px, double py, double t0)
{
    return std::hypot(m.a.x + t0 * m.d.x - px, m.a.y + t0 * m.d.y - py);
}

// The new height word of a cell the tool surface reaches down to; false when unchanged. A
// protected cell is never cut; a cell standing above the tool's cutting length is cut and
// marked as a contact.
// The height word a tool surface at z leaves in a cell below it.
int32_t heightUnitsOf(const GridStock& g, double z)
{
    const double units = std::clamp((z - g.originZ) * g.hs, 0.0, static_cast<double>(kGridMaxHeight3));
    return static_cast<int32_t>(std::lround(units));
}

bool grdCutCell(GridStock& g, GridCell3& cell, const CellContact& at, double cutLimit, bool write, uint16_t colour,
               GridSweepResult& out)
{
    const int32_t height = cell.height & kGridHeightBits;
    const int32_t target = heightUnitsOf(g, at.z);
    if (target >= height)
        return false;
    const double top = g.originZ + height / g.hs;
    if (cell.height & kGridProtectedBit) {
        ++out.protectedHits;
        if (at.radial < out.nearest)
            out.contactX = at.ix, out.contactY = at.iy;
        out.nearest = std::min(out.nearest, at.radial);
        out.deepest = std::max(out.deepest, top - at.z);
        return false;
    }
    const bool shank = top > at.tip + cutLimit && !at.atRim;
    if (shank)
        ++out.shankHits;
    ++out.lowered;
    out.engaged = std::max(out.engaged, top - at.tip);
    if (write) {
        // the last row's share of the box is not always a half (see grdLastRowShare)
        const int64_t lost = static_cast<int64_t>(height - target) * grdPointQuarters(g, at.ix, at.iy);
        (at.iy == g.ny ? out.removedLastRow : out.removedUnits) += lost;
        cell.height = static_cast<uint16_t>((cell.height & ~kGridHeightBits) | target);
        // a contact keeps the collision kind in the cell's colour, as does a cell already hit
        const bool collision = shank || (cell.top & 0xFF00) == kGridCollisionColour;
        cell.top = collision ? static_cast<uint16_t>((colour & 0x1F) | kGridCollisionColour) : colour;
        if (cell.mark > 31)
            cell.mark = 0;
    }
    return true;
}

double heightOfUnits(const GridStock& g, int32_t units) { return g.originZ + units / g.hs; }

double levelRadius(const CutToolProfile& p, int i) { return std::hypot(p.ring[i][0], p.ring[i][kProfileRing]); }

double spanHeight(const GridCutterSpan& s, double r)
{
    r = std::clamp(r, s.r0, s.r1);
    if (s.rho > 0) {
        const double dx = r - s.cr;
        return s.cz + s.side * std::sqrt(std::max(s.rho * s.rho - dx * dx, 0.0));
    }
    if (std::fabs(s.br - s.ar) < 1e-12)
        return std::min(s.az, s.bz);
    return s.az + (r - s.ar) * (s.bz - s.az) / (s.br - s.ar);
}

GridCutterSpan straightPiece(double ar, double az, double br, double bz)
{
    return {std::min(ar, br), std::max(ar, br), ar, az, br, bz, 0, 0, 0, 0};
}

// The outline from level i to level i + 1. Where the normal above the one level and the
// normal below the next meet at a centre equally far from both points, the segment is that
// arc (the arc steps of rounded tips), split where it turns back in radius; otherwise it is
// straight.
void outlinePieces(const CutToolProfile& p, int i, std::vector<GridCutterSpan>& out)
{
    const int j = i + 1;
    const double pr = levelRadius(p, i), pz = p.z[i], qr = levelRadius(p, j), qz = p.z[j];
    const double ar = p.ringNormalAbove[i][0], az = p.sinAbove[i];
    const double br = p.ringNormalBelow[j][0], bz = p.sinBelow[j];
    const double cross = ar * bz - az * br;
    if (std::fabs(cross) > 1e-9) {
        const double dr = qr - pr, dz = qz - pz;
        const double s = (dr * bz - dz * br) / cross;
        const double cr = pr + s * ar, cz = pz + s * az;
        const double rp = std::hypot(pr - cr, pz - cz), rq = std::hypot(qr - cr, qz - cz);
        if (std::fabs(rp - rq) <= 1e-4 && rq > 1e-9 && std::isfinite(rq)) {
            const double rho = 0.5 * (rp + rq);
            const double from = std::atan2(pz - cz, pr - cr);
            double sweep = std::atan2(qz - cz, qr - cr) - from;
            while (sweep > kPi)
                sweep -= 2 * kPi;
            while (sweep <= -kPi)
                sweep += 2 * kPi;
            // split at the angles where the circle is widest or narrowest
            std::vector<double> cuts{0.0, 1.0};
            for (int k = -2; k <= 2; ++k) {
                const double f = (k * kPi - from) / sweep;
                if (f > 1e-12 && f < 1 - 1e-12)
                    cuts.push_back(f);
            }
            std::sort(cuts.begin(), cuts.end());
            for (size_t k = 0; k + 1 < cuts.size(); ++k) {
                const double a0 = from + sweep * cuts[k], a1 = from + sweep * cuts[k + 1];
                const double x0 = k == 0 ? pr : cr + rho * std::cos(a0), z0 = k == 0 ? pz : cz + rho * std::sin(a0);
                const bool lastCut = k + 2 == cuts.size();
                const double x1 = lastCut ? qr : cr + rho * std::cos(a1), z1 = lastCut ? qz : cz + rho * std::sin(a1);
                GridCutterSpan piece = straightPiece(x0, z0, x1, z1);
                piece.cr = cr, piece.cz = cz, piece.rho = rho;
                piece.side = std::sin(0.5 * (a0 + a1)) >= 0 ? 1.0 : -1.0;
                out.push_back(piece);
            }
            return;
        }
    }
    out.push_back(straightPiece(pr, pz, qr, qz));
}

// Between any two neighbouring end radii of the pieces one piece lies lowest throughout (the
// outline does not cross itself): the lowest surface is that piece over each such span.
std::vector<GridCutterSpan> lowestSpans(const std::vector<GridCutterSpan>& pieces, double radius)
{
    std::vector<double> breaks{0.0, radius};
    for (const GridCutterSpan& p : pieces)
        for (double r : {p.r0, p.r1})
            if (r > 0 && r < radius)
                breaks.push_back(r);
    std::sort(breaks.begin(), breaks.end());
    std::vector<GridCutterSpan> spans;
    for (size_t k = 0; k + 1 < breaks.size(); ++k) {
        const double u = breaks[k], v = breaks[k + 1];
        if (v - u <= 1e-12)
            continue;
        const double m = 0.5 * (u + v);
        const GridCutterSpan* lowest = nullptr;
        double height = 0;
        for (const GridCutterSpan& p : pieces) {
            if (p.r0 > m || p.r1 < m)
                continue;
            const double h = spanHeight(p, m);
            if (!lowest || h < height)
                lowest = &p, height = h;
        }
        if (!lowest)
            continue;
        GridCutterSpan span = *lowest;
        span.r0 = u, span.r1 = v;
        spans.push_back(span);
    }
    return spans;
}

// Whether the surface's slope never falls with the radius (then the sweep's lowest point
// over a cell is found by a plain golden-section search).
bool isConvex(const GridCutter& c)
{
    constexpr int kSamples = 256;
    double previous = c.heightAt(0), slope = -HUGE_VAL;
    for (int k = 1; k <= kSamples; ++k) {
        const double h = c.heightAt(c.radius * k / kSamples);
        const double next = h - previous;
        if (next < slope - 1e-9 * std::max(1.0, c.radius))
            return false;
        slope = next, previous = h;
    }
    return true;
}

// The cutter whose underside is the lowest of the outline pieces out to the radius.
bool cutterOfPieces(const std::vector<GridCutterSpan>& pieces, double radius, GridCutter* out)
{
    if (!(radius > 0) || !std::isfinite(radius))
        return false;
    GridCutter c;
    c.radius = radius;
    c.spans = lowestSpans(pieces, radius);
    if (c.spans.empty())
        return false;
    c.convex = isConvex(c);
    *out = std::move(c);
    return true;
}

// A hole tool moved across its axis, even above the stock.
bool movesSideways(const tagToolList& tool, const txpos& a, const txpos& b)
{
    const bool holeTool = tool.kind == kToolTap || tool.kind == kToolBore || tool.kind == kToolDrill;
    return holeTool && (std::fabs(b.x - a.x) > 1e-10 || std::fabs(b.y - a.y) > 1e-10);
}

// A move the grid does not cut: its message names the tool and the block.
void refuseMove(long code, int32_t site)
{
    toolSetCutDetail(nullptr);
    msgReport(code, 0, msgLocation(kGridCutLocation, site), 0);
}

enum class ClipResult { kUse, kShort, kAbove };

// Moves reaching more than a tenth of the stock's height above its top are clipped to that
// height along the move; a move wholly above it, or too short to matter, is left out. The
// low end is never moved (a move below the stock stays as it is).
ClipResult clipToRange(const GridStock& g, txpos* a, txpos* b)
{
    if (runOptions().optOutputs & kOptZ)
        return ClipResult::kUse;
    const double margin = 0.1 * (g.maxz - g.originZ);
    const double top = g.maxz + margin, bottom = g.originZ - margin;
    const auto inRange = [&](const txpos& p) { return p.z >= bottom && p.z <= top; };
    if (inRange(*a) && inRange(*b))
        return ClipResult::kUse;
    const double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1e-4)
        return ClipResult::kShort;
    if (a->z > top && b->z > top)
        return ClipResult::kAbove;
    txpos* high = a->z > b->z ? a : b;
    const txpos& low = high == a ? *b : *a;
    if (high->z > top) {
        const double f = (top - low.z) / (high->z - low.z);
        *high = {low.x + (high->x - low.x) * f, low.y + (high->y - low.y) * f, top};
    }
    return ClipResult::kUse;
}

// The protected cells a motion ran into, reported on its last step.
struct JigContact {
    bool raised = false;
    double nearest = 0, deepest = 0;
    int32_t ix = 0, iy = 0; // the cell of the nearest contact
    void add(const GridSweepResult& r)
    {
        if (!raised || r.nearest < nearest)
            ix = r.contactX, iy = r.contactY;
        nearest = raised ? std::min(nearest, r.nearest) : r.nearest;
        deepest = raised ? std::max(deepest, r.deepest) : r.deepest;
        raised = true;
    }
};

JigContact& jigContact()
{
    static JigContact c;
    return c;
}

// The name of the first assembly item whose cell box holds the cell, or empty.
std::wstring assemblyNameAt(int32_t ix, int32_t iy)
{
    for (size_t i = 0; i < wrkAssemblyCount(); ++i) {
        const AssemblyItem* item = wrkAssemblyItemAt(i);
        if (!item || ix < item->cellBox[0] || iy < item->cellBox[1] || ix > item->cellBox[2] ||
            iy > item->cellBox[3])
            continue;
        const size_t n = strnlen(item->text.data(), 63);
        return n ? platFromUtf8(std::string(item->text.data(), n)) : std::wstring();
    }
    return {};
}

// A position of the grid's frame as its cell and height.
GridTipCell zmapPosToCell(const GridStock& g, const txpos& p)
{
    return {grdCellX(g, p.x), grdCellY(g, p.y), grdHeight(g, p.z)};
}

// One message for the motion's collision with the jig cells, with its detail record.
void reportJigContact()
{
    JigContact& c = jigContact();
    if (!c.raised)
        return;
    const JigContact contact = c;
    c = JigContact{};
    CutWarningStates& w = toolCutWarnings();
    ++w.gridCollisionCount;
    w.collisionMarker = 1;
    w.engAlarmWord |= kToolStatusCollision;
    toolSetCutDetail(nullptr);
    if (const std::wstring name = assemblyNameAt(contact.ix, contact.iy); !name.empty()) {
        const wchar_t* joint = langGetGuiText(kTextContactName);
        ncSetErrorText((msgDetailText() + (joint && !std::wcschr(joint, L'%') ? joint : L" : ") + name).c_str());
    }
    const long serial = msgReport(kMsgGridProtectedCut, 0, msgLocation(kGridCutLocation, 3), 0);
    if (serial <= 0)
        return;
    const PathMotion& path = motPathMotion();
    if (const ColDetailRecord* r = grdNewColDetail(path.spindleSpeed, ncToolState().currentToolNumber,
                                                   contact.nearest, std::max(contact.deepest, 0.0), path.feedRate,
                                                   path.toolPosition))
        msgSetLinkedRecord(serial, r->serial);
}

} // namespace

txpos grdWorkOrigin(int32_t work)
{
    const WorkItem* item = wrkFindWork(work);
    txpos machine = item ? item->pos : txpos{0, 0, 0};
    wrkToUnframedMachinePos(&machine);
    return machine;
}

double GridCutter::heightAt(double r) const
{
    if (spans.empty()) {
        const double flat = radius - corner;
        if (r <= flat || corner <= 0)
            return 0.0;
        const double e = std::min(r - flat, corner);
        return corner - std::sqrt(corner * corner - e * e);
    }
    const auto it = std::lower_bound(spans.begin(), spans.end(), r,
                                     [](const GridCutterSpan& s, double v) { return s.r1 < v; });
    return spanHeight(it == spans.end() ? spans.back() : *it, r);
}

double GridCutter::lowestHeight() const
{
    if (spans.empty())
        return 0.0;
    double low = HUGE_VAL;
    for (const GridCutterSpan& s : spans) {
        low = std::min({low, spanHeight(s, s.r0), spanHeight(s, s.r1)});
        if (s.rho > 0 && s.side < 0 && s.cr > s.r0 && s.cr < s.r1)
            low = std::min(low, s.cz - s.rho); // an arc's bottom inside the span
    }
    return low;
}

bool GridCutter::flatBottom() const { return spans.empty() ? corner <= 0 : heightAt(radius) <= 0.0; }

bool gridCutterOfProfile(const CutToolProfile& profile, GridCutter* out)
{
    const int levels = std::min(profile.holderStart, kProfileLevels);
    if (levels < 2)
        return false;
    for (int i = 0; i < levels; ++i)
        if (!std::isfinite(levelRadius(profile, i)) || !std::isfinite(profile.z[i]))
            return false;
    std::vector<GridCutterSpan> pieces;
    for (int i = 0; i + 1 < levels; ++i)
        outlinePieces(profile, i, pieces);
    double radius = 0;
    for (int i = 0; i < levels; ++i)
        radius = std::max(radius, levelRadius(profile, i));
    return cutterOfPieces(pieces, radius, out);
}

bool gridCutterOfTool(const tagToolList& tool, GridCutter* out)
{
    if (txlIsTurnTool(&tool) || toolHasNoGridProfile(tool) || !(tool.dia > 0) || !std::isfinite(tool.dia))
        return false;
    if (gridCutterOfProfile(toolShapeBlock(), out)) {
        out->rimCutsFreely = tool.kind == kToolBullnose || tool.kind == kToolMill;
        return true;
    }
    GridCutter flat;
    flat.radius = tool.dia * 0.5;
    *out = flat;
    return true;
}

bool gridHolderOfProfile(const CutToolProfile& profile, GridCutter* out)
{
    const int from = profile.holderStart, to = std::min(profile.levelCount, kProfileLevels);
    if (from < 1 || to - from < 1)
        return false;
    double radius = 0;
    std::vector<GridCutterSpan> pieces;
    for (int i = from; i < to; ++i) {
        const double r = levelRadius(profile, i);
        if (!std::isfinite(r) || !std::isfinite(profile.z[i]))
            return false;
        radius = std::max(radius, r);
        if (i == from) // the holder's bottom face, across the shank
            pieces.push_back(straightPiece(0, profile.z[i], r, profile.z[i]));
        else
            pieces.push_back(straightPiece(levelRadius(profile, i - 1), profile.z[i - 1], r, profile.z[i]));
    }
    return cutterOfPieces(pieces, radius, out);
}

double grdSweptVolume(const GridStock& g, const GridSweepResult& swept)
{
    const double cells = static_cast<double>(swept.removedUnits) / 4 +
                         static_cast<double>(swept.removedLastRow) / 2 * grdLastRowShare(g);
    return cells * g.cellVolume;
}

namespace {

// What every row of one sweep shares, read only: the move, the cutter and the cells' window.
struct SweepPass {
    const GridCutter& cutter;
    PlanarMove m;
    double r2, floor, cutLimit;
    int32_t untouched, x0, x1;
    bool write;
    uint16_t colour;
    bool firstFreeCellOnly; // a probe: free stock matters only until one cell of it is met
};

// Sweeps rows y0..y1 of the window. Rows hold distinct cells, so bands of rows can run at once.
void sweepRows(GridStock& g, const SweepPass& p, int32_t y0, int32_t y1, GridSweepResult& out)
{
    const GridCutter& cutter = p.cutter;
    const PlanarMove& m = p.m;
    for (int32_t iy = y0; iy <= y1; ++iy) {
        const double py = g.originY + iy / g.sx;
        GridCell3* row = &g.cells[static_cast<size_t>(iy) * g.rowLength];
        for (int32_t ix = p.x0; ix <= p.x1; ++ix) {
            GridCell3& cell = row[ix];
            const int32_t before = cell.height & kGridHeightBits;
            if (before <= p.untouched)
                continue;
            if (p.firstFreeCellOnly && out.lowered > 0 && (cell.height & kGridProtectedBit) == 0)
                continue;
            const double px = g.originX + ix / g.sx;
            double t0, t1;
            if (!interval(m, px, py, p.r2, &t0, &t1))
                continue;
            // the exact search only where the surface's lowest possible height over the cell,
            // rounded as a cut rounds it, lies below the cell's top
            if (heightUnitsOf(g, std::min(m.a.z + t0 * m.d.z, m.a.z + t1 * m.d.z) + p.floor) >= before)
                continue;
            const Lowest lowest = lowestSurface(cutter, m, px, py, t0, t1);
            const double ax = m.a.x + lowest.t * m.d.x - px, ay = m.a.y + lowest.t * m.d.y - py;
            const bool atRim = cutter.rimCutsFreely && beyondToolRadius(g, cutter, entryDistance(m, px, py, t0));
            const CellContact at{lowest.z, m.a.z + lowest.t * m.d.z, std::sqrt(ax * ax + ay * ay), ix, iy, atRim};
            if (grdCutCell(g, cell, at, p.cutLimit, p.write, p.colour, out) && p.write &&
                stkCutObserver().cell) // only the load analysis looks at cells
                stkCutObserver().cell(px, py, heightOfUnits(g, before), heightOfUnits(g, cell.height & kGridHeightBits));
        }
    }
}

// Adds the result of the rows after `into`'s: the nearest contact stays the first met in row
// order, as a single pass over the rows finds it, so the split never changes a message.
void mergeLaterRows(GridSweepResult& into, const GridSweepResult& later)
{
    into.lowered += later.lowered;
    into.shankHits += later.shankHits;
    into.protectedHits += later.protectedHits;
    into.removedUnits += later.removedUnits;
    into.removedLastRow += later.removedLastRow;
    if (later.nearest < into.nearest)
        into.nearest = later.nearest, into.contactX = later.contactX, into.contactY = later.contactY;
    into.deepest = std::max(into.deepest, later.deepest);
    into.engaged = std::max(into.engaged, later.engaged);
}

// Below this many cells a band's work is shorter than handing it to a worker and back.
constexpr int64_t kCellsPerBand = 24576;
constexpr int32_t kMaxBands = 64;

// How many bands of rows the pool takes for a window; 1 sweeps here. The load analysis
// must see the written cells in row order, so an observed cut stays on this thread.
int32_t bandCount(const SweepPass& p, int32_t rows)
{
    if (p.write && stkCutObserver().cell)
        return 1;
    const int64_t cells = static_cast<int64_t>(p.x1 - p.x0 + 1) * rows;
    const auto workers = static_cast<int64_t>(slBassThreadPoolGetSize());
    return static_cast<int32_t>(std::clamp<int64_t>(std::min({cells / kCellsPerBand, workers, int64_t{rows}}), 1, kMaxBands));
}

// The window's rows in bands on the pool, merged in row order.
GridSweepResult sweepWindow(GridStock& g, const SweepPass& p, int32_t y0, int32_t y1)
{
    GridSweepResult out;
    const int32_t rows = y1 - y0 + 1, bands = bandCount(p, rows);
    if (bands <= 1) {
        sweepRows(g, p, y0, y1, out);
        return out;
    }
    GridSweepResult results[kMaxBands];
    const auto firstRow = [&](int32_t band) { return y0 + static_cast<int32_t>(int64_t{rows} * band / bands); };
    // the bands neither allocate nor throw: the pool's status is always 0 here
    slBassThreadPoolForEach(bands, [&](int32_t band) { sweepRows(g, p, firstRow(band), firstRow(band + 1) - 1, results[band]); });
    for (int32_t band = 0; band < bands; ++band)
        mergeLaterRows(out, results[band]);
    return out;
}

GridSweepResult sweepTool(const GridCutter& cutter, const txpos& a, const txpos& b, bool write, uint16_t colour,
                          double cutLimit, bool firstFreeCellOnly)
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || g.cells.empty() || !finite(a) || !finite(b) || !(cutter.radius > 0))
        return {};
    const double r = cutter.radius;
    // screening: a surface whose lowest point passes wholly above the stock touches nothing
    const double floor = cutter.lowestHeight();
    if (std::min(a.z, b.z) + floor >= g.maxz)
        return {};
    int32_t x0, x1, y0, y1;
    if (!cellRange(std::min(a.x, b.x) - r, std::max(a.x, b.x) + r, g.originX, g.sx, g.nx, &x0, &x1) ||
        !cellRange(std::min(a.y, b.y) - r, std::max(a.y, b.y) + r, g.originY, g.sx, g.ny, &y0, &y1))
        return {};
    // a cell no higher than the surface's lowest point over the whole move keeps its height
    // wherever the tool passes: the rounding is monotonic, so this skips only cells the finer
    // test would skip, before the cell's interval is solved
    const SweepPass pass{cutter, planarMove(cutter, a, b), r * r, floor, cutLimit,
                         heightUnitsOf(g, std::min(a.z, b.z) + floor), x0, x1, write, colour, firstFreeCellOnly};
    return sweepWindow(g, pass, y0, y1);
}

} // namespace

GridSweepResult grdSweepTool3Axis(const GridCutter& cutter, const txpos& a, const txpos& b, bool write, uint16_t colour,
                                double cutLimit)
{
    return sweepTool(cutter, a, b, write, colour, cutLimit, false);
}

GridSweepResult grdProbeTool3Axis(const GridCutter& cutter, const txpos& a, const txpos& b)
{
    return sweepTool(cutter, a, b, false, 0, std::numeric_limits<double>::infinity(), true);
}

double grdSweepClearance3Axis(const GridCutter& cutter, const txpos& a, const txpos& b)
{
    const GridStock& g = grdModel();
    double least = std::numeric_limits<double>::infinity();
    if (g.mode != kGridMode3Axis || g.cells.empty() || !finite(a) || !finite(b) || !(cutter.radius > 0))
        return least;
    const double r = cutter.radius;
    int32_t x0, x1, y0, y1;
    if (!cellRange(std::min(a.x, b.x) - r, std::max(a.x, b.x) + r, g.originX, g.sx, g.nx, &x0, &x1) ||
        !cellRange(std::min(a.y, b.y) - r, std::max(a.y, b.y) + r, g.originY, g.sx, g.ny, &y0, &y1))
        return least;
    const PlanarMove m = planarMove(cutter, a, b);
    const double lowestOverMove = std::min(a.z, b.z) + cutter.lowestHeight();
    for (int32_t iy = y0; iy <= y1; ++iy) {
        const double py = g.originY + iy / g.sx;
        const GridCell3* row = &g.cells[static_cast<size_t>(iy) * g.rowLength];
        for (int32_t ix = x0; ix <= x1; ++ix) {
            const int32_t units = row[ix].height & kGridHeightBits;
            if (units == 0) // an empty cell: no stock there
                continue;
            const double top = heightOfUnits(g, units);
            // no point over this cell can come nearer than the surface's lowest point
            if (lowestOverMove - top >= least)
                continue;
            const double px = g.originX + ix / g.sx;
            double t0, t1;
            if (interval(m, px, py, r * r, &t0, &t1))
                least = std::min(least, lowestSurface(cutter, m, px, py, t0, t1).z - top);
        }
    }
    return least;
}

bool grdMoveIsClear(const GridCutter& cutter, const txpos& a, const txpos& b, double distance)
{
    const GridStock& g = grdModel();
    GridCutter reach;
    reach.radius = cutter.radius + distance;
    const txpos down{0.0, 0.0, distance};
    // a cell as high as the disc touches it; a quarter height unit absorbs the rounding
    const double touching = g.hs > 0 ? 0.25 / g.hs : 0.0;
    return !(grdSweepClearance3Axis(reach, slvec::Sub(a, down), slvec::Sub(b, down)) <= touching);
}

bool grdCutterReachAt(const GridCutter& cutter, const txpos& a, const txpos& b, int32_t ix, int32_t iy,
                      GridCellReach* out)
{
    const GridStock& g = grdModel();
    if (!finite(a) || !finite(b) || !(cutter.radius > 0) || ix < 0 || iy < 0 || ix > g.nx || iy > g.ny)
        return false;
    const PlanarMove m = planarMove(cutter, a, b);
    const double px = g.originX + ix / g.sx, py = g.originY + iy / g.sx;
    double t0, t1;
    if (!interval(m, px, py, cutter.radius * cutter.radius, &t0, &t1))
        return false;
    const Lowest lowest = lowestSurface(cutter, m, px, py, t0, t1);
    out->height = heightUnitsOf(g, lowest.z);
    out->tip = {m.a.x + lowest.t * m.d.x, m.a.y + lowest.t * m.d.y, m.a.z + lowest.t * m.d.z};
    return true;
}

namespace {

// The tool must protrude past the highest stock under its holder's reach along the move:
// the holder's least clearance over the stock is what the tool could be shorter.
void raiseProtrusionToHolderReach(tagToolList& tool, const txpos& a, const txpos& b)
{
    if (GridCutter holder; gridHolderOfProfile(toolShapeBlock(), &holder)) {
        GridCutter reach;
        reach.radius = holder.radius; // a flat disc at the tip: every cell above it under the holder
        const GridSweepResult under = grdSweepTool3Axis(reach, a, b, false, 0, 0.0);
        if (std::isfinite(under.engaged))
            tool.toolAllowance = std::max(tool.toolAllowance, under.engaged);
    }
}

// The tool-length optimisation: the cutting length must reach the highest material a cut
// met above the tip, and the protrusion clear the stock under the holder (and be at least
// the cutting length).
void updateToolLengthNeeds(tagToolList& tool, const GridSweepResult& swept, const txpos& a, const txpos& b)
{
    if (std::isfinite(swept.engaged))
        tool.edgeAllowance = std::max(tool.edgeAllowance, swept.engaged);
    raiseProtrusionToHolderReach(tool, a, b);
    tool.toolAllowance = std::max(tool.toolAllowance, tool.edgeAllowance);
}

// The user-defined profile's tip, whose stock a rapid is probed for; false when the whole
// tool is probed.
bool rapidProbeTip(const tagToolList& tool, const GridCutter& cutter, GridCutter* tip)
{
    const double radius = tool.param4 / 2;
    if (tool.kind != kToolUserDef || !(radius > 0) || radius >= cutter.radius)
        return false;
    *tip = cutter;
    tip->radius = radius;
    std::erase_if(tip->spans, [&](const GridCutterSpan& s) { return s.r0 >= radius; });
    return true;
}

uint16_t collisionColourOf(uint16_t colour) { return static_cast<uint16_t>((colour & 0x1F) | kGridCollisionColour); }

// A rapid that meets the stock is cut all the same, so that the damage shows, and reported.
// A user-defined profile's rapid is always cut; it is a collision only where its tip
// diameter met the stock. What the cut lowered counts as a contact only then.
GridSweepResult grdRapidProbe3Axis(int32_t work, const tagToolList& tool, const GridCutter& cutter, const txpos& a,
                         const txpos& b, uint16_t colour)
{
    GridCutter tip;
    if (!rapidProbeTip(tool, cutter, &tip)) {
        // probed over the whole tool, the cut is its own probe: a cell it writes is a contact,
        // and without one it writes nothing
        const GridSweepResult swept = grdSweepTool3Axis(cutter, a, b, true, collisionColourOf(colour));
        if (swept.lowered > 0)
            toolRaiseWorkWarning(kWarnRapidCollision, work);
        return swept;
    }
    const GridSweepResult probe = grdProbeTool3Axis(tip, a, b);
    const bool met = probe.lowered > 0 || probe.protectedHits > 0;
    GridSweepResult swept = grdSweepTool3Axis(cutter, a, b, true, met ? collisionColourOf(colour) : colour);
    if (probe.lowered > 0)
        toolRaiseWorkWarning(kWarnRapidCollision, work);
    if (!met)
        swept.lowered = 0;
    return swept;
}

// The holder over the tool, swept along the move, must stay clear of the stock.
void grdHolderCheckMove3Axis(int32_t work, const txpos& a, const txpos& b)
{
    GridCutter holder;
    if (!gridHolderOfProfile(toolShapeBlock(), &holder))
        return;
    const GridSweepResult met = grdProbeTool3Axis(holder, a, b);
    if (met.lowered > 0)
        toolRaiseWorkWarning(kWarnHolder, work);
    if (met.protectedHits > 0)
        jigContact().add(met);
}

// The feed optimisation's near-stock test of a cutting move's step: with the air-cut feed
// and its distance set, the move passed near the stock when the tool widened and lowered by
// the distance met a stock cell (the optimiser asks only of moves that cut nothing).
void recordFeedContact(const GridCutter& cutter, const txpos& a, const txpos& b, const GridSweepResult& swept)
{
    if (!feedOptimizeActive())
        return;
    const GridStock& g = grdModel();
    StockFeedContact& contact = stkFeedContact();
    contact.pitch = g.sx > 0 ? 1.0 / g.sx : 0.0;
    contact.heightStep = g.hs > 0 ? 1.0 / g.hs : 0.0;
    const OptSettings& s = optSettings();
    if (!s.airCut || !(s.airDistance > 0.0) || contact.nearStock)
        return;
    // a step that lowered a cell touched the stock; the move may still count as air
    contact.nearStock = swept.removedUnits + swept.removedLastRow > 0 || !grdMoveIsClear(cutter, a, b, s.airDistance);
}

// A move above the grid cuts nothing, but the air-cut distance may reach down past the grid's
// top to the stock: it is near the stock as a move below would be.
void recordFeedContactAbove(const tagToolList& tool, const txpos& a, const txpos& b)
{
    if (GridCutter cutter; feedOptimizeActive() && gridCutterOfTool(tool, &cutter))
        recordFeedContact(cutter, a, b, GridSweepResult{});
}

// The Z optimisation's measure of a non-cutting move: the least gap between the stock and
// the tool or its holder, the least over the move's steps.
void recordMoveClearance(const GridCutter& cutter, const txpos& a, const txpos& b)
{
    double least = grdSweepClearance3Axis(cutter, a, b);
    if (GridCutter holder; gridHolderOfProfile(toolShapeBlock(), &holder))
        least = std::min(least, grdSweepClearance3Axis(holder, a, b));
    StockClearance& clearance = stkMoveClearance();
    clearance.gap = std::isnan(clearance.gap) ? least : std::min(clearance.gap, least);
    clearance.resolution = grdModel().hs > 0 ? 1.0 / grdModel().hs : 0.0;
}

} // namespace

void grdResetToolLengthNeeds()
{
    if ((engState().ncEngineModeFlags & kModeGrid3Axis) == 0)
        return; // only this edition finds them
    const tagToolMagazine* magazine = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).magazine;
    for (tagToolList* t = magazine ? magazine->toolList : nullptr; t; t = t->next)
        t->edgeAllowance = t->toolAllowance = 0.0;
}


int32_t grdCutMove3Axis(int32_t work, const StockCutMove& move)
{
    const txpos& start = move.start;
    const txpos& end = move.end;
    const int16_t motionType = move.motionType;
    if (work < 0 || work >= kWrkWorkTableSize)
        return kEngFailed;
    GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || work != g.ownerWork)
        return 0;
    const txpos origin = grdWorkOrigin(work);
    txpos a = slvec::Sub(start, origin), b = slvec::Sub(end, origin);
    if (!finite(a) || !finite(b))
        return 0;
    tagToolList* tool = move.tool;
    const bool cutting = motionType == kMotionTypeCutting;
    if (const ClipResult clip = clipToRange(g, &a, &b); clip != ClipResult::kUse) {
        if (clip == ClipResult::kAbove && cutting && tool && !grdPathPickState().running) {
            if (movesSideways(*tool, a, b))
                toolRaiseWarning(toolCutWarnings().sidewaysDrill);
            recordFeedContactAbove(*tool, a, b);
        }
        return 0;
    }
    if (!tool)
        return 0;
    if (GridPathPickState& pick = grdPathPickState(); pick.running) {
        // the replay looks for the move that cut the picked cells and cuts nothing
        if (GridCutter cutter; !pick.hitFound && !txlIsTurnTool(tool) && gridCutterOfTool(*tool, &cutter)) {
            pick.candidateStart = start, pick.candidateEnd = end;
            grdPathPickMove(cutter, a, b);
        }
        return 0;
    }
    if (txlIsTurnTool(tool)) {
        if (grdFirstReportThisRun(kMsgGridTurningTool, tool->number))
            refuseMove(kMsgGridTurningTool, 1);
        return kEngFailed;
    }
    if (toolHasNoGridProfile(*tool)) {
        grdReportToolWithoutProfile(*tool, msgLocation(kGridCutLocation, 4));
        return kEngFailed;
    }
    if (g.referenceDate[0] != 0) {
        // every move is refused; one message a run says why
        if (grdFirstReportThisRun(kMsgStockBlocked, 0))
            refuseMove(kMsgStockBlocked, 2);
        return kEngFailed;
    }
    GridCutter cutter;
    if (!gridCutterOfTool(*tool, &cutter))
        return 0;
    const bool collisionCheck = move.checkCollisions;
    g.moveContact = 0;
    const auto colour = static_cast<uint16_t>(std::max(static_cast<int>(batchCutColour(tool->number, tool->cutColor)), 0));
    GridSweepResult swept;
    if (cutting) {
        anlCheckCuttingMoveBetween(tool, motionType, start, end);
        const bool sideways = movesSideways(*tool, a, b);
        if (sideways)
            toolRaiseWarning(toolCutWarnings().sidewaysDrill);
        const double limit =
            collisionCheck && tool->edgeLength > 0 ? tool->edgeLength : std::numeric_limits<double>::infinity();
        for (int slot = 0; slot < kCutObserverSlots; ++slot)
            if (const CutObserver& o = stkCutObserver(static_cast<CutObserverSlot>(slot)); o.begin)
                o.begin(a, b, cutter.radius);
        swept = grdSweepTool3Axis(cutter, a, b, true, colour, limit);
        for (int slot = 0; slot < kCutObserverSlots; ++slot)
            if (const CutObserver& o = stkCutObserver(static_cast<CutObserverSlot>(slot)); o.end)
                o.end();
        if (swept.shankHits > 0)
            toolRaiseWorkWarning(kWarnFeedShank, work);
        if (swept.lowered > 0) {
            toolCutWarnings().cutHappened = 1;
            const double r = cutter.radius;
            grdImageChanged(grdCellX(g, std::min(a.x, b.x) - r), grdCellY(g, std::min(a.y, b.y) - r),
                            grdCellX(g, std::max(a.x, b.x) + r), grdCellY(g, std::max(a.y, b.y) + r));
        }
        if ((runOptions().optOutputs & kOptT) && engRunState().cuttingRun)
            updateToolLengthNeeds(*tool, swept, a, b);
        recordFeedContact(cutter, a, b, swept);
        const double removed = grdSweptVolume(g, swept);
        stkRemovedVolume() += removed;
        if (stkCutVolumeSwitch() && tool->cutVolumeFlag && engRunState().cuttingRun)
            motRunTotals().runCutVolume += removed;
    } else if (collisionCheck) {
        swept = grdRapidProbe3Axis(work, *tool, cutter, a, b, colour);
        // a tool shortened to the cuts' needs must also keep its holder clear on the rapids
        if ((runOptions().optOutputs & kOptT) && engRunState().cuttingRun)
            raiseProtrusionToHolderReach(*tool, a, b);
    }
    if (!cutting && (runOptions().optOutputs & kOptZ) && engRunState().cuttingRun)
        recordMoveClearance(cutter, a, b);
    if (swept.lowered > 0 || swept.protectedHits > 0)
        g.moveContact = 1;
    if (swept.protectedHits > 0)
        jigContact().add(swept);
    // a rapid that cut met the stock: its end ring takes the contact colour as its cut did
    const bool contact = swept.shankHits > 0 || swept.protectedHits > 0 || (!cutting && swept.lowered > 0);
    grdMarkToolSweep(a, b, tool->kind, cutting, contact);
    // with the leaning-holder check on, that check records the move instead of the holder sweep
    const bool leaningCheck = (runOptions().optOutputs & kOptFmt) != 0;
    if (leaningCheck) {
        const GridTipCell from = zmapPosToCell(g, a), to = zmapPosToCell(g, b);
        grdHolderCheckMove(&to, &from, 0, 0);
    } else if (collisionCheck) {
        grdKeepHolderOutlines(*tool);
        grdHolderCheckMove3Axis(work, a, b);
    }
    if (motStepState().flagWord & kStepFlagLast)
        reportJigContact();
    return 1;
}
