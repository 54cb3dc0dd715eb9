// The leaning tool's holder check on the 3-axis grid. The lattice: rows every fourth cell
// along the lean direction (behind the tool and ahead of it, as far as the grid reaches),
// elements every fourth cell across it; element j of row i keeps the highest stock (cell
// height minus tip height, height units) met at the two sample cells j across on both
// sides, over every tip position of the run. Raising the projection length by one step
// (4 cells / sin(lean)) moves the holder one row ahead and lifts it by the step's rise, so
// the holder's underside is rasterised into the lattice once and each step only shifts it.
#include "gridstock/holder_check.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/message_texts.h"
#include "core/run_options.h"
#include "core/run_report.h"
#include "gridstock/cell_walks.h"
#include "gridstock/grid_model.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/tool_files.h"
#include "tools/tool_posture.h"
#include "txl_attach.h"
#include "txl_holder.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "core/engine_status.h"
#include "tx_math.h"

namespace {

constexpr int32_t kSample = 4;            // cells between samples and between rows
constexpr int32_t kBandFrom = -1;         // a row keeps the stock of the cells nearest to it
constexpr int32_t kEmpty = -999999;       // no stock met yet
constexpr double kDownNormal = -0.05;     // a facet whose normal points lower is underside
constexpr double kFlatNormal = -0.0001;   // down to this a facet counts as level
constexpr int kRevolveSegments = 24;

using Vec = txpos;
// a times the reciprocal of its length (not divided by it: the facets' normals round so).
Vec unit(const Vec& a)
{
    const double n = std::sqrt(slvec::Dot(a, a));
    return n > 0 ? a * (1 / n) : a;
}

struct Facet {
    Vec v[3]{};
};
enum FacetList { kHolderList = 0, kAttachmentList = 1, kBodyList = 2, kListCount = 3 };

// The lean: the tool axis from the tip up, and the two horizontal directions of the lattice.
struct Lean {
    double tilt = 0, rotation = 0; // radians: the axis from the vertical, the direction it leans to
    Vec axis{0, 0, 1}, along{1, 0, 0}, across{0, 1, 0}, side{1, 0, 0};
};

Lean leanOf(double tilt, double rotation)
{
    Lean l;
    l.tilt = tilt, l.rotation = rotation;
    const double st = std::sin(tilt), ct = std::cos(tilt), sr = std::sin(rotation), cr = std::cos(rotation);
    l.along = {cr, sr, 0};
    l.across = {-sr, cr, 0};
    l.axis = {st * cr, st * sr, ct};
    l.side = {ct * cr, ct * sr, -st}; // the tool frame's x after the lean
    return l;
}

struct HolderCheckState {
    bool prepared = false, intakeOpen = false;
    int32_t toolNumber = 0, holderNumber = 0, attachmentNumber = -1;
    double radius = 0, toolLength = 0, edgeLength = 0, holderLength = 0, axialOffset = 0;
    Lean lean;
    double cellsPerUnit = 0, heightsPerUnit = 0;
    int32_t rowsBehind = 0, rowsAhead = 0, elements = 0;
    // cell offsets of each row's band (kSample a row) and of the elements (positive side)
    std::vector<CellPos> rowCells, acrossCells;
    std::vector<int32_t> maxima;                // rows x elements
    std::vector<Facet> lists[kListCount];
    double holderNose = 0; // projection length of the holder's placement as mounted
    std::vector<uint8_t> flags;
    int32_t resultBits = 0;
    double deepestBody = 0;
    int32_t rowCount() const { return rowsBehind + rowsAhead + 1; }
    int32_t& maximum(int32_t row, int32_t element) { return maxima[static_cast<size_t>(row) * elements + element]; }
};

HolderCheckState& state()
{
    static HolderCheckState s;
    return s;
}

// The set-up the check last refused: it is reported once, not on every move.
struct RefusedSetUp {
    bool any = false;
    int32_t toolNumber = 0, attachmentNumber = -1;
    double tilt = 0, rotation = 0;
};
RefusedSetUp& refused()
{
    static RefusedSetUp r;
    return r;
}

bool fmtOn() { return (runOptions().optOutputs & kOptFmt) != 0; }

void report(long code, int32_t item) { msgReport(code, 0, msgLocation(kHolderCheckLocation, item), 0); }

StationState& station() { return toolChannelRecord(toolChannelOfPath(ncCurrentPath())).station; }

// The lean of the mounted tool from the attachment that carries it (vertical without one).
Lean mountedLean(const StationState& s)
{
    const tagAttachment* a = s.attachment ? s.attachment->attachment : nullptr;
    if (!a || !a->pose)
        return leanOf(0, 0);
    const txpos tip = slMultiM3x3(txpos{0, 0, -1}, &a->pose->curMatrix);
    const Vec up{-tip.x, -tip.y, -tip.z};
    const double horizontal = std::hypot(up.x, up.y);
    const double tilt = std::atan2(horizontal, up.z);
    return leanOf(tilt, horizontal > 1e-12 ? std::atan2(up.y, up.x) : 0.0);
}

// The tool's axial origin offset: where its cutter position lies on its axis (0 without one).
double axialOffsetOf(const tagToolList& tool) { return tool.hasCutterXyz == 1 ? tool.cutterXyz[2] : 0.0; }

int32_t attachmentNumberOf(const StationState& s) { return s.attachment ? s.attachment->number : kNoIndex; }

bool sameSetUp(const HolderCheckState& c, const StationState& s)
{
    const Lean l = mountedLean(s);
    return c.toolNumber == s.tool->number && c.attachmentNumber == attachmentNumberOf(s) &&
           std::fabs(c.lean.tilt - l.tilt) < 1e-12 && std::fabs(c.lean.rotation - l.rotation) < 1e-12;
}

// Tool-frame point (z up the axis from the tip) after the lean about the axial origin point.
Vec leaned(const HolderCheckState& c, const Vec& p)
{
    const Vec q{p.x, p.y, p.z + c.axialOffset};
    Vec w = c.lean.side * q.x + c.lean.across * q.y + c.lean.axis * q.z;
    w.z -= c.axialOffset;
    return w;
}

// Keeps a facet (world orientation, relative to the tip, wound about its outward normal)
// when it faces down or stands level with the axis; a facet without area has no face.
void intake(HolderCheckState& c, FacetList list, const Facet& f)
{
    if (!c.intakeOpen)
        return;
    const Vec normal = slvec::Cross(f.v[1] - f.v[0], f.v[2] - f.v[0]);
    if (!(slvec::Dot(normal, normal) > 0))
        return;
    const Vec n = unit(normal);
    if (n.z < kDownNormal || (n.z >= kFlatNormal && n.z <= 0))
        c.lists[list].push_back(f);
}

// The revolved surface of the profile's levels [from, to): sides and the bottom face, each
// triangle wound about its outward normal.
void revolveLevels(HolderCheckState& c, const CutToolProfile& p, int from, int to, FacetList list)
{
    auto ring = [&](int level, int k) {
        const double r = std::hypot(p.ring[level][0], p.ring[level][kProfileRing]);
        const double a = 2 * kPi * k / kRevolveSegments;
        return Vec{r * std::cos(a), r * std::sin(a), p.z[level]};
    };
    for (int k = 0; k < kRevolveSegments; ++k) {
        const Vec centre{0, 0, p.z[from]};
        intake(c, list, {{leaned(c, centre), leaned(c, ring(from, k + 1)), leaned(c, ring(from, k))}});
        for (int i = from + 1; i < to; ++i) {
            const Vec a = ring(i - 1, k), b = ring(i - 1, k + 1), d = ring(i, k), e = ring(i, k + 1);
            intake(c, list, {{leaned(c, a), leaned(c, b), leaned(c, d)}});
            intake(c, list, {{leaned(c, b), leaned(c, e), leaned(c, d)}});
        }
    }
}

// The attachment's parts, placed as the mounted posture places them about the tip, then
// moved as the lean about the axial origin point would place them.
void intakeAttachment(HolderCheckState& c, const StationState& s)
{
    const tagAttachment* a = s.attachment ? s.attachment->attachment : nullptr;
    if (!a)
        return;
    const long channel = toolChannelOfPath(ncCurrentPath());
    txpos tip{};
    toolGetTipOffset(channel, ncCurrentPath(), &tip);
    const Vec shift = (c.lean.axis - Vec{0, 0, 1}) * c.axialOffset;
    for (long part = 0; part < kTxlAttachParts; ++part) {
        const tagfacets* f = a->facets[part];
        tagSLm4x4s placement{};
        slM4x4pReset(&placement);
        if (!f || toolGetAttachmentPartMatrix(&placement, channel, ncCurrentPath(), part, tip.x, tip.y, tip.z) != 0)
            continue;
        for (int32_t t = 0; t < f->triangleCount; ++t) {
            const int32_t slot = f->triangleIndex ? f->triangleIndex[t] : t;
            const double* v = f->vertexChunks[slot / kSlFacetsChunkTriangles] + 9 * (slot % kSlFacetsChunkTriangles);
            Facet facet;
            for (int i = 0; i < 3; ++i) {
                const txpos w = slMultiM4x4(txpos{v[3 * i], v[3 * i + 1], v[3 * i + 2]}, &placement);
                facet.v[i] = Vec{w.x, w.y, w.z} + shift;
            }
            intake(c, kAttachmentList, facet);
        }
    }
}

// The holder's placement as mounted, and the lattice reach its facets need.
void feedFacets(HolderCheckState& c, const StationState& s)
{
    const CutToolProfile& p = toolShapeBlock();
    const int levels = std::min(p.levelCount, kProfileLevels);
    if (p.holderStart >= 1 && p.holderStart < levels) {
        c.holderNose = p.z[p.holderStart];
        revolveLevels(c, p, p.holderStart, levels, kHolderList);
    }
    intakeAttachment(c, s);
    // the tool body above its cutting length
    const int bodyFrom = std::max(p.edgeLevel, 1), bodyTo = p.holderStart >= 1 ? p.holderStart : levels;
    if (bodyTo - bodyFrom >= 1)
        revolveLevels(c, p, bodyFrom, std::min(bodyTo + 1, levels), kBodyList);
}

// Lattice coordinates of a point relative to the tip: rows along, elements across, height units.
Vec latticeOf(const HolderCheckState& c, const Vec& w)
{
    return {slvec::Dot(w, c.lean.along) * c.cellsPerUnit / kSample, slvec::Dot(w, c.lean.across) * c.cellsPerUnit / kSample,
            w.z * c.heightsPerUnit};
}

CellPos cellOffset(const Vec& dir, double cells)
{
    return {grdRound(dir.x * cells), grdRound(dir.y * cells), 0};
}

// Rows and elements as far as the facets reach, ahead as far as the grid reaches.
void buildLattice(HolderCheckState& c, const GridStock& g)
{
    const double diagonal = std::hypot(g.nx + 1.0, g.ny + 1.0) / kSample + 2;
    double behind = 0, ahead = 0, wide = 0;
    for (const auto& list : c.lists)
        for (const Facet& f : list)
            for (const Vec& v : f.v) {
                const Vec l = latticeOf(c, v - c.lean.axis * c.holderNose);
                behind = std::max(behind, -l.x), ahead = std::max(ahead, l.x), wide = std::max(wide, std::fabs(l.y));
            }
    c.rowsBehind = static_cast<int32_t>(std::min(std::ceil(behind) + 1, diagonal));
    c.rowsAhead = static_cast<int32_t>(std::min(std::ceil(ahead) + diagonal, 2 * diagonal));
    c.elements = static_cast<int32_t>(std::min(std::ceil(wide) + 2, diagonal));
    c.rowCells.clear(), c.acrossCells.clear();
    for (int32_t i = -c.rowsBehind; i <= c.rowsAhead; ++i)
        for (int32_t b = kBandFrom; b < kBandFrom + kSample; ++b)
            c.rowCells.push_back(cellOffset(c.lean.along, static_cast<double>(i) * kSample + b));
    for (int32_t j = 0; j < c.elements; ++j)
        c.acrossCells.push_back(cellOffset(c.lean.across, static_cast<double>(j) * kSample));
    c.maxima.assign(static_cast<size_t>(c.rowCount()) * c.elements, kEmpty);
}

// Refuses the set-up with the message, once while it stays the same.
void refuse(const StationState& s, long code, int32_t item)
{
    const Lean l = mountedLean(s);
    RefusedSetUp& r = refused();
    const bool same = r.any && r.toolNumber == s.tool->number && r.attachmentNumber == attachmentNumberOf(s) &&
                      r.tilt == l.tilt && r.rotation == l.rotation;
    if (!same)
        report(code, item);
    r = {true, s.tool->number, attachmentNumberOf(s), l.tilt, l.rotation};
}

bool grdHolderCheckPrepare(HolderCheckState& c, StationState& s, int32_t itemBase)
{
    grdHolderCheckReset();
    if (!s.holder) {
        report(kMsgHolderCheckNoHolder, 5);
        return false;
    }
    const tagToolList& tool = *s.tool;
    const GridStock& g = grdModel();
    if (tool.kind != kToolBall) {
        refuse(s, kMsgHolderCheckNotBall, itemBase);
        return false;
    }
    const double radius = tool.dia / 2, offset = axialOffsetOf(tool);
    if (!(offset < 0 && std::fabs(offset) > radius - g.pitch && std::fabs(offset) < radius + g.pitch)) {
        refuse(s, kMsgHolderCheckOffset, itemBase + 1);
        return false;
    }
    c.toolNumber = tool.number;
    c.holderNumber = s.holder->id;
    c.attachmentNumber = attachmentNumberOf(s);
    c.radius = radius, c.toolLength = tool.length, c.edgeLength = tool.edgeLength;
    c.holderLength = s.holder->length, c.axialOffset = offset;
    c.lean = mountedLean(s);
    c.cellsPerUnit = g.sx, c.heightsPerUnit = g.hs;
    c.intakeOpen = true;
    feedFacets(c, s);
    buildLattice(c, g);
    c.prepared = true;
    refused() = {};
    return true;
}

void sampleAt(HolderCheckState& c, const GridStock& g, const CellPos& at)
{
    for (size_t band = 0; band < c.rowCells.size(); ++band) {
        const auto r = static_cast<int32_t>(band / kSample);
        const CellPos& row = c.rowCells[band];
        for (int32_t j = 0; j < c.elements; ++j) {
            const CellPos& off = c.acrossCells[static_cast<size_t>(j)];
            int32_t& best = c.maximum(r, j);
            for (const int sign : {1, -1}) {
                const int32_t x = at.x + row.x + sign * off.x, y = at.y + row.y + sign * off.y;
                if (x < 0 || y < 0 || x > g.nx || y > g.ny)
                    continue;
                const int32_t top = g.cells[static_cast<size_t>(y) * g.rowLength + x].height & kGridHeightBits;
                best = std::max(best, top - at.z);
            }
        }
    }
}

// The part of the walk whose lattice can still reach the grid (a move from far off walks
// only that far).
bool clipWalk(const GridStock& g, int32_t reach, Vec* a, Vec* b)
{
    double t0 = 0, t1 = 1;
    const double lo[2] = {-static_cast<double>(reach), -static_cast<double>(reach)};
    const double hi[2] = {g.nx + static_cast<double>(reach), g.ny + static_cast<double>(reach)};
    const double p0[2] = {a->x, a->y}, d[2] = {b->x - a->x, b->y - a->y};
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(d[k]) < 1e-12) {
            if (p0[k] < lo[k] || p0[k] > hi[k])
                return false;
            continue;
        }
        double e0 = (lo[k] - p0[k]) / d[k], e1 = (hi[k] - p0[k]) / d[k];
        if (e0 > e1)
            std::swap(e0, e1);
        t0 = std::max(t0, e0), t1 = std::min(t1, e1);
    }
    if (t0 > t1)
        return false;
    const Vec from = *a, span = *b - *a;
    *a = from + span * t0, *b = from + span * t1;
    return true;
}

void grdHolderCheckCollect(HolderCheckState& c, const GridTipCell& current, const GridTipCell& previous)
{
    const GridStock& g = grdModel();
    if (g.mode != kGridMode3Axis || g.cells.empty())
        return;
    if (current.x == previous.x && current.y == previous.y) {
        if (current.z != previous.z) // a plunge or a lift: once, at its lower end
            sampleAt(c, g, current.z < previous.z ? CellPos{current.x, current.y, current.z}
                                                  : CellPos{previous.x, previous.y, previous.z});
        return;
    }
    const int32_t reach = kSample * std::max({c.rowsBehind, c.rowsAhead, c.elements}) + 1;
    Vec a{static_cast<double>(previous.x), static_cast<double>(previous.y), static_cast<double>(previous.z)};
    Vec b{static_cast<double>(current.x), static_cast<double>(current.y), static_cast<double>(current.z)};
    if (!clipWalk(g, reach, &a, &b))
        return;
    for (const CellPos* p = grdLineStepBegin(grdRound(a.x), grdRound(a.y), grdRound(a.z), grdRound(b.x), grdRound(b.y),
                                             grdRound(b.z));
         p; p = grdLineStepNext())
        sampleAt(c, g, *p);
}

// Every lattice point (row, element) covered by the triangle, with its interpolated height.
template <typename Visit>
void grdRasterTriangleCells(const Vec (&t)[3], Visit visit)
{
    const double area = (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    if (std::fabs(area) < 1e-12)
        return;
    const auto lo = [&](auto pick) { return static_cast<int32_t>(std::ceil(std::min({pick(t[0]), pick(t[1]), pick(t[2])}) - 1e-9)); };
    const auto hi = [&](auto pick) { return static_cast<int32_t>(std::floor(std::max({pick(t[0]), pick(t[1]), pick(t[2])}) + 1e-9)); };
    const auto px = [](const Vec& v) { return v.x; };
    const auto py = [](const Vec& v) { return v.y; };
    for (int32_t i = lo(px); i <= hi(px); ++i)
        for (int32_t j = lo(py); j <= hi(py); ++j) {
            const double w1 = ((i - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (j - t[0].y)) / area;
            const double w2 = ((t[1].x - t[0].x) * (j - t[0].y) - (i - t[0].x) * (t[1].y - t[0].y)) / area;
            const double w0 = 1 - w1 - w2;
            if (w0 < -1e-9 || w1 < -1e-9 || w2 < -1e-9)
                continue;
            visit(i, j, w0 * t[0].z + w1 * t[1].z + w2 * t[2].z);
        }
}

// The highest stock recorded at the element on the row; kEmpty beyond the lattice.
int32_t stockAt(HolderCheckState& c, int32_t row, int32_t element)
{
    if (row < -c.rowsBehind || row > c.rowsAhead)
        return kEmpty;
    return c.maximum(row + c.rowsBehind, std::min(std::abs(element), c.elements - 1));
}

double stepRise(const HolderCheckState& c)
{
    return std::cos(c.lean.tilt) / std::fabs(std::sin(c.lean.tilt)) * kSample / c.cellsPerUnit * c.heightsPerUnit;
}

void grdHolderCheckFinish(HolderCheckState& c)
{
    // stock nearer the axis counts farther out too: the holder is widest at its rim
    for (int32_t r = 0; r < c.rowCount(); ++r)
        for (int32_t j = 1; j < c.elements; ++j)
            c.maximum(r, j) = std::max(c.maximum(r, j), c.maximum(r, j - 1));
    const double sine = std::fabs(std::sin(c.lean.tilt));
    const int32_t steps =
        sine < 1e-9 ? 0
                    : std::min(grdRound(c.cellsPerUnit / kSample * (c.toolLength + c.holderLength) * sine), c.rowsAhead);
    // without faces to place every length would read as clear: say that nothing was checked
    if (c.lists[kHolderList].empty() && c.lists[kAttachmentList].empty())
        c.resultBits |= kHolderCheckNoFacets;
    c.flags.assign(static_cast<size_t>(c.resultBits & kHolderCheckNoFacets ? 0 : std::max(steps, 0)), 0);
    const double rise = steps > 0 ? stepRise(c) : 0;
    for (const FacetList list : {kHolderList, kAttachmentList})
        for (const Facet& f : c.lists[list]) {
            Vec t[3];
            for (int i = 0; i < 3; ++i)
                t[i] = latticeOf(c, f.v[i] - c.lean.axis * c.holderNose);
            grdRasterTriangleCells(t, [&](int32_t i, int32_t j, double h) {
                for (int32_t k = 0; k < steps; ++k)
                    if (!c.flags[static_cast<size_t>(k)] && i + k <= c.rowsAhead) {
                        const int32_t stock = stockAt(c, i + k, j);
                        if (stock != kEmpty && stock >= h + k * rise)
                            c.flags[static_cast<size_t>(k)] = 1;
                    }
            });
        }
    for (const Facet& f : c.lists[kBodyList]) {
        Vec t[3];
        for (int i = 0; i < 3; ++i)
            t[i] = latticeOf(c, f.v[i]);
        grdRasterTriangleCells(t, [&](int32_t i, int32_t j, double h) {
            const int32_t stock = stockAt(c, i, j);
            if (stock != kEmpty && stock >= h - 1) {
                c.resultBits |= kHolderCheckBodyHit;
                c.deepestBody = std::max(c.deepestBody, stock - h);
            }
        });
    }
}

std::wstring text(long id)
{
    const wchar_t* t = langGetGuiText(id);
    return t ? t : L"";
}

std::wstring number(double v)
{
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.4lf", v);
    return buffer;
}

struct LogWriter {
    bool ok = true;
    void line(const std::wstring& t)
    {
        if (!ok)
            return;
        ncPendingMessageText() = t;
        ok = runlogWriteLine() == 0;
    }
};

int32_t grdHolderCheckReport(HolderCheckState& c)
{
    const double stepLength = kSample / c.cellsPerUnit / std::max(std::fabs(std::sin(c.lean.tilt)), 1e-300);
    const std::wstring stars(45, L'*');
    LogWriter out;
    out.line(ncPendingMessageText());
    out.line(text(343));
    out.line(stars);
    out.line(text(345) + std::to_wstring(c.toolNumber) + L"  " + text(346) + std::to_wstring(c.holderNumber) + L"  " +
             text(347) + std::to_wstring(c.attachmentNumber));
    out.line(stars);
    out.line(text(344));
    const int32_t steps = static_cast<int32_t>(c.flags.size());
    int32_t lastStart = -1, lastEnd = -1;
    for (int32_t k = 0; k < steps;) {
        if (c.flags[static_cast<size_t>(k)]) {
            ++k;
            continue;
        }
        int32_t end = k;
        while (end < steps - 1 && !c.flags[static_cast<size_t>(end)])
            ++end;
        out.line(number(k * stepLength) + L" " + text(348) + L" " + number(end * stepLength));
        lastStart = k, lastEnd = end;
        k = end + 1;
    }
    const bool checked = (c.resultBits & kHolderCheckNoFacets) == 0;
    if (checked && (steps == 0 || lastStart < 0 || (lastStart == 0 && lastEnd == 0)))
        c.resultBits |= kHolderCheckNoRange;
    std::wstring verdict = text(349);
    if (!checked)
        verdict += L" " + text(351);
    if (c.resultBits & kHolderCheckBodyHit)
        verdict += L" " + text(350);
    if (c.resultBits & kHolderCheckNoRange)
        verdict += L" " + text(352);
    if (c.resultBits == 0)
        verdict += L" " + text(356);
    out.line(verdict);
    if (!out.ok || runlogReopen() != 0) {
        report(-3918, 19);
        return kEngFailed;
    }
    return 0;
}

} // namespace

void grdHolderCheckReset()
{
    HolderCheckState& c = state();
    if (!c.prepared && !c.intakeOpen)
        return;
    c = HolderCheckState{};
}

bool grdHolderCheckPrepared() { return state().prepared; }

int32_t grdHolderCheckMove(const GridTipCell* current, const GridTipCell* previous, int32_t resetRequest,
                           int32_t reportRequest)
{
    HolderCheckState& c = state();
    if (resetRequest) {
        refused() = {};
        grdHolderCheckReset();
        return 1;
    }
    if (reportRequest) {
        if (!c.prepared)
            return 1;
        grdHolderCheckFinish(c);
        const int32_t result = grdHolderCheckReport(c);
        c.flags.clear();
        c.resultBits = 0;
        c.deepestBody = 0;
        return result;
    }
    if (!fmtOn()) {
        grdHolderCheckReset();
        return 1;
    }
    StationState& s = station();
    if (!s.holder || !s.tool) {
        grdHolderCheckReset();
        return 0;
    }
    if (c.prepared && !sameSetUp(c, s)) {
        if (!grdHolderCheckPrepare(c, s, 3))
            return 0;
    } else if (!c.prepared && !grdHolderCheckPrepare(c, s, 1)) {
        return 0;
    }
    if (current && previous)
        grdHolderCheckCollect(c, *current, *previous);
    return 1;
}
