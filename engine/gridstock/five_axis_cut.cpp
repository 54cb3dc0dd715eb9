// The 5-axis grid's cut of a straight move: the ring solid of the tool at both ends, its
// silhouette band and end caps scan-converted and merged into the stacked cells.
#include "gridstock/five_axis_cut.h"
#include "gridstock/grid_image.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "analysis/cutting_conditions.h"
#include "core/axis_table.h"
#include "core/message_list.h"
#include "core/run_options.h"
#include "motion/motion_state.h"
#include "gridstock/cell_spans.h"
#include "gridstock/five_axis_arc.h"
#include "gridstock/five_axis_interference.h"
#include "gridstock/grid_cut3.h"
#include "gridstock/grid_model.h"
#include "gridstock/run_reports.h"
#include "tools/tool_contact_report.h"
#include "sl_angle.h"
#include "sl_vec.h"
#include "tools/channel_tools.h"
#include "tools/cut_profile.h"
#include "tools/tool_files.h"
#include "txl_attach.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"
#include "stockengine/stock_engine.h"
#include "stockengine/tool_frame.h"
#include "kinematics/kin_work_frame.h"
#include "tools/cut_warnings.h"
#include "work/work_units.h"
#include "core/engine_status.h"
#include "core/modal_state.h"
#include "tx_math.h"

namespace {

constexpr double kSteepLimit = 0.08715574274766; // sin 5 degrees
constexpr double kGridLimit = 1e8;               // grid units kept well inside int32
constexpr int32_t kFiveAxisLocation = 0x87;

bool finite(const txpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
txpos unit(const txpos& v)
{
    const double n = std::sqrt(slvec::Dot(v, v));
    return n > 1e-300 ? slvec::Scale(v, 1 / n) : txpos{0, 0, 0};
}

// A tool-frame vector in the model.
txpos toModel(const FiveAxisCutState& s, const txpos& v)
{
    const auto& m = s.posture;
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}
txpos toToolFrame(const FiveAxisCutState& s, const txpos& v)
{
    const auto& m = s.posture;
    return {slvec::Dot(v, {m[0][0], m[0][1], m[0][2]}), slvec::Dot(v, {m[1][0], m[1][1], m[1][2]}), slvec::Dot(v, {m[2][0], m[2][1], m[2][2]})};
}

// A model position in grid units, clamped so that the integer conversion never overflows.
void toGrid(const GridStock& g, const txpos& p, double* out)
{
    const double v[3] = {(p.x - g.originX) * g.sx, (p.y - g.originY) * g.sx, (p.z - g.originZ) * g.hs};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(v[i], -kGridLimit, kGridLimit);
}

// Both ends of the move in grid units and as the cells they fall in (rounded half away
// from zero).
void grdMoveEndsToGrid(const GridStock& g, FiveAxisCutState& s, const txpos& start, const txpos& end)
{
    toGrid(g, start, s.startGrid);
    toGrid(g, end, s.endGrid);
    s.startCell = {grdRound(s.startGrid[0]), grdRound(s.startGrid[1]), grdRound(s.startGrid[2])};
    s.endCell = {grdRound(s.endGrid[0]), grdRound(s.endGrid[1]), grdRound(s.endGrid[2])};
}

txpos cornerAt(const double* tip, const txpos& offset)
{
    return {std::clamp(tip[0] + offset.x, -kGridLimit, kGridLimit), std::clamp(tip[1] + offset.y, -kGridLimit, kGridLimit),
            std::clamp(tip[2] + offset.z, -kGridLimit, kGridLimit)};
}

uint16_t grdClassifyNormal(const txpos& n)
{
    uint16_t flags = n.z >= 0 ? kFacetUp : kFacetDown;
    if (std::fabs(n.z) < kSteepLimit)
        flags |= kFacetVertical;
    return flags;
}

uint16_t shadeOf(const txpos& n) { return static_cast<uint16_t>(shadeFromNormal(n.x, n.y, n.z)); }

// The columns whose grid point lies under a triangle (grid units), each with the height of
// the triangle's plane there. Faces standing upright are left out: every column inside the
// sweep's outline also crosses its lower and upper faces, which are not upright.
template <class Sink>
void scanTriangle(const txpos* c, Sink&& sink)
{
    const GridStock& g = grdModel();
    const txpos n = slvec::Cross(slvec::Sub(c[1], c[0]), slvec::Sub(c[2], c[0]));
    const double area = std::sqrt(slvec::Dot(n, n));
    if (!(area > 0) || std::fabs(n.z) < 1e-9 * area)
        return;
    const double lowY = std::min({c[0].y, c[1].y, c[2].y}), highY = std::max({c[0].y, c[1].y, c[2].y});
    const auto firstRow = static_cast<int32_t>(std::max(0.0, std::ceil(lowY - 1e-9)));
    const auto lastRow = static_cast<int32_t>(std::min<double>(g.ny, std::floor(highY + 1e-9)));
    for (int32_t iy = firstRow; iy <= lastRow; ++iy) {
        double xa = 1e300, xb = -1e300;
        for (int e = 0; e < 3; ++e) {
            const txpos &p = c[e], &q = c[(e + 1) % 3];
            if (iy < std::min(p.y, q.y) - 1e-9 || iy > std::max(p.y, q.y) + 1e-9)
                continue;
            const double x = std::fabs(q.y - p.y) < 1e-12 ? p.x : p.x + (q.x - p.x) * (iy - p.y) / (q.y - p.y);
            const double x2 = std::fabs(q.y - p.y) < 1e-12 ? q.x : x;
            xa = std::min({xa, x, x2}), xb = std::max({xb, x, x2});
        }
        const auto firstColumn = static_cast<int32_t>(std::max(0.0, std::ceil(xa - 1e-9)));
        const auto lastColumn = static_cast<int32_t>(std::min<double>(g.nx, std::floor(xb + 1e-9)));
        for (int32_t ix = firstColumn; ix <= lastColumn; ++ix)
            sink(ix, iy, c[0].z - (n.x * (ix - c[0].x) + n.y * (iy - c[0].y)) / n.z);
    }
}

// One triangle in grid units through the move's cell routine.
void grdFillTriangle(const txpos* c, const txpos& outward, int64_t& counter)
{
    const FiveAxisCutState& s = grdFiveAxisState();
    const GridStock& g = grdModel();
    if (s.cutAbort || g.abort)
        return;
    ++counter;
    if (s.pickReplay || s.sweptTriangles) {
        txpos model[3];
        for (int i = 0; i < 3; ++i)
            model[i] = {g.originX + c[i].x / g.sx, g.originY + c[i].y / g.sx, g.originZ + c[i].z / g.hs};
        if (s.sweptTriangles) {
            const bool outwardOrder = slvec::Dot(slvec::Cross(slvec::Sub(model[1], model[0]), slvec::Sub(model[2], model[0])), outward) >= 0;
            s.sweptTriangles->push_back(outwardOrder ? std::array<txpos, 3>{model[0], model[1], model[2]}
                                                     : std::array<txpos, 3>{model[0], model[2], model[1]});
            return;
        }
        grdPickSweptTriangle(s.triangleLevel, outward, model);
        return;
    }
    const uint16_t shade = shadeOf(outward);
    const uint16_t shades[2] = {shade, shade};
    const uint16_t flags = static_cast<uint16_t>(grdClassifyNormal(outward) | shade);
    const GridCellCallback routine = s.cellRoutine ? s.cellRoutine : grdSweepCellWrite;
    scanTriangle(c, [&](int32_t ix, int32_t iy, double z) {
        const int32_t h = grdRound(std::clamp(z, -1.0, kGridMaxHeight3 + 1.0));
        const int32_t heights[2] = {h, h};
        routine(ix, iy, heights, shades, flags & ~kFacetVertical, s.extraWord);
    });
}

// The four corners of face (level, point): (l, p), (l, p + 1), (l + 1, p + 1), (l + 1, p).
void faceCorners(const FiveAxisCutState& s, const double* tip, int32_t l, int32_t p, txpos* c)
{
    const int32_t q = (p + 1) % kRingPoints;
    c[0] = cornerAt(tip, s.ringGrid[l][p]);
    c[1] = cornerAt(tip, s.ringGrid[l][q]);
    c[2] = cornerAt(tip, s.ringGrid[l + 1][q]);
    c[3] = cornerAt(tip, s.ringGrid[l + 1][p]);
}

void grdFillQuad(const FiveAxisCutState& s, const double* tip, int32_t l, int32_t p, int64_t& counter)
{
    txpos c[4];
    faceCorners(s, tip, l, p, c);
    grdFiveAxisState().triangleLevel = l + 1;
    const txpos t1[3] = {c[0], c[1], c[2]}, t2[3] = {c[0], c[2], c[3]};
    grdFillTriangle(t1, s.faceNormal[l][p], counter);
    grdFillTriangle(t2, s.faceNormal[l][p], counter);
}

void fillDisk(const FiveAxisCutState& s, const double* tip, int32_t level, const txpos& normal, int64_t& counter)
{
    const txpos centre = cornerAt(tip, slvec::Scale(slvec::Add(s.ringGrid[level][0], s.ringGrid[level][12]), 0.5));
    grdFiveAxisState().triangleLevel = level;
    for (int32_t p = 0; p < kRingPoints; ++p) {
        const txpos t[3] = {centre, cornerAt(tip, s.ringGrid[level][p]),
                                 cornerAt(tip, s.ringGrid[level][(p + 1) % kRingPoints])};
        grdFillTriangle(t, normal, counter);
    }
}

// Which side of the move a face looks to: 1 towards, -1 away, 0 along it.
int faceSide(const txpos& normal, const txpos& move)
{
    const double d = slvec::Dot(normal, move);
    const double tol = 1e-9 * std::sqrt(slvec::Dot(move, move));
    return d > tol ? 1 : (d < -tol ? -1 : 0);
}

// The faces of the body at a pose whose side is not `skip`.
void fillBody(const double* tip, int skipSide)
{
    FiveAxisCutState& s = grdFiveAxisState();
    for (int32_t l = 0; l + 1 < s.levelCount; ++l)
        for (int32_t p = 0; p < kRingPoints; ++p)
            if (skipSide == 0 || faceSide(s.faceNormal[l][p], s.move) != skipSide)
                grdFillQuad(s, tip, l, p, s.capTriangles);
    if (skipSide == 0 || faceSide(s.topNormal, s.move) != skipSide)
        fillDisk(s, tip, s.levelCount - 1, s.topNormal, s.capTriangles);
    if (s.openBottom && (skipSide == 0 || faceSide(s.bottomNormal, s.move) != skipSide))
        fillDisk(s, tip, 0, s.bottomNormal, s.capTriangles);
}

// The faces on either side of an edge; the top disk is face (levelCount - 1, *).
txpos normalOf(const FiveAxisCutState& s, int32_t l, int32_t p)
{
    return l >= s.levelCount - 1 ? s.topNormal : s.faceNormal[l][(p + kRingPoints) % kRingPoints];
}

void addEdgeIfSilhouette(FiveAxisCutState& s, const txpos& f1, const txpos& f2, SilhouetteEdge e)
{
    if (faceSide(f1, s.move) == faceSide(f2, s.move))
        return;
    const txpos a = s.ringModel[e.levelA][e.pointA], b = s.ringModel[e.levelB][e.pointB];
    if (slvec::Dot(slvec::Sub(a, b), slvec::Sub(a, b)) < 1e-18 || static_cast<int32_t>(s.silhouette.size()) >= kMaxSilhouetteNodes)
        return;
    s.silhouette.push_back(e);
}

// The edges of the ring solid whose two faces look to different sides of the move.
void findSilhouette(FiveAxisCutState& s)
{
    s.silhouette.clear();
    for (int32_t l = 0; l < s.levelCount; ++l)
        for (int16_t p = 0; p < kRingPoints; ++p)
            addEdgeIfSilhouette(s, l == 0 ? s.bottomNormal : s.faceNormal[l - 1][p], normalOf(s, l, p),
                                {static_cast<int16_t>(l), p, static_cast<int16_t>(l), static_cast<int16_t>((p + 1) % kRingPoints)});
    for (int32_t l = 0; l + 1 < s.levelCount; ++l)
        for (int16_t p = 0; p < kRingPoints; ++p)
            addEdgeIfSilhouette(s, s.faceNormal[l][(p + kRingPoints - 1) % kRingPoints], s.faceNormal[l][p],
                                {static_cast<int16_t>(l), p, static_cast<int16_t>(l + 1), p});
}

// Distinct cells under the silhouette's points: a silhouette that collapses onto fewer than
// four of them has no band worth the name.
int32_t distinctVertices(const FiveAxisCutState& s)
{
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const SilhouetteEdge& e : s.silhouette)
        for (const auto& [l, p] : {std::pair{e.levelA, e.pointA}, std::pair{e.levelB, e.pointB}}) {
            const txpos c = cornerAt(s.startGrid, s.ringGrid[l][p]);
            cells.emplace_back(grdRound(c.x), grdRound(c.y));
        }
    std::sort(cells.begin(), cells.end());
    return static_cast<int32_t>(std::unique(cells.begin(), cells.end()) - cells.begin());
}

// The band: each silhouette edge swept from the start pose to the end pose.
void fillBand(FiveAxisCutState& s)
{
    const auto& top = s.ringModel.back();
    const txpos centre = slvec::Add(slvec::Scale(slvec::Add(s.start, s.end), 0.5), slvec::Scale(slvec::Add(top[0], top[12]), 0.25));
    for (const SilhouetteEdge& e : s.silhouette) {
        const txpos a = s.ringModel[e.levelA][e.pointA], b = s.ringModel[e.levelB][e.pointB];
        txpos n = unit(slvec::Cross(slvec::Sub(b, a), s.move));
        const txpos mid = slvec::Add(s.start, slvec::Add(slvec::Scale(slvec::Add(a, b), 0.5), slvec::Scale(s.move, 0.5)));
        if (slvec::Dot(n, slvec::Sub(mid, centre)) < 0)
            n = slvec::Scale(n, -1);
        const txpos sa = cornerAt(s.startGrid, s.ringGrid[e.levelA][e.pointA]);
        const txpos sb = cornerAt(s.startGrid, s.ringGrid[e.levelB][e.pointB]);
        const txpos ea = cornerAt(s.endGrid, s.ringGrid[e.levelA][e.pointA]);
        const txpos eb = cornerAt(s.endGrid, s.ringGrid[e.levelB][e.pointB]);
        const txpos t1[3] = {sa, sb, eb}, t2[3] = {sa, eb, ea};
        s.triangleLevel = std::max(e.levelA, e.levelB);
        grdFillTriangle(t1, n, s.bandTriangles);
        grdFillTriangle(t2, n, s.bandTriangles);
    }
}

void mergeTouchedCells()
{
    GridStock& g = grdModel();
    int32_t guard = g.touchedCount;
    for (int32_t cell = g.touchedFirst; cell != 0 && guard-- > 0;)
        cell = zmapMergeSweepIntoCells(cell);
    g.touchedFirst = g.touchedLastHit = g.touchedCount = 0;
}

// A report whose detail names what went wrong: the detail is shown beside the message's
// text, so the text takes no value of it.
void reportWithDetail(long code, long location, const wchar_t* detail)
{
    ncSetErrorText(detail);
    msgReport(code, 0, location, 0);
}

void reportSilhouetteTooShort(int32_t vertices)
{
    wchar_t detail[32];
    std::swprintf(detail, 32, L"vrtxcnt:%ld", static_cast<long>(vertices));
    reportWithDetail(kMsgSubtractFailed, 0x11000000 | kFiveAxisLocation, detail);
}

int64_t recordCount()
{
    const GridStock& g = grdModel();
    return static_cast<int64_t>(g.firstPool2Record) + static_cast<int64_t>(g.pool2.size());
}

void freeRecord(uint32_t n)
{
    GridStock& g = grdModel();
    CellRecord* r = gridCellPtr(static_cast<int32_t>(n));
    r->span = CellSpan{};
    r->link = g.freeHead;
    g.freeHead = n;
    ++g.freeCount;
}

void reportDamagedChain(int32_t head, uint32_t link)
{
    wchar_t detail[64];
    std::swprintf(detail, 64, L"5AxisWork nz5=%ld chain=%X", static_cast<long>(head), static_cast<unsigned>(link));
    reportWithDetail(kEngOperationFailed, 0x1000000 | kFiveAxisLocation, detail);
}

// The last span record of a cell (whose link is 0 or a hit link); null for a chain longer
// than the records there are, which only a damaged work file leaves.
CellRecord* lastSpanRecord(int32_t head)
{
    const int64_t limit = recordCount();
    CellRecord* r = gridCellPtr(head);
    for (int64_t steps = 0; r->link != 0 && !(r->link & ~kLinkNumber); ++steps) {
        if (steps > limit || static_cast<int64_t>(r->link) >= limit) {
            reportDamagedChain(head, r->link);
            return nullptr;
        }
        r = gridCellPtr(static_cast<int32_t>(r->link));
    }
    return r;
}

// Hangs a fresh pair behind the cell's spans and appends the cell to the touched list.
bool newPair(int32_t head, CellRecord* last, int32_t low, int32_t high, uint16_t shade, uint16_t extra)
{
    const int32_t a = zmapAllocCellRecord();
    if (a == 0)
        return false;
    const int32_t b = zmapAllocCellRecord();
    if (b == 0) {
        freeRecord(static_cast<uint32_t>(a));
        return false;
    }
    CellRecord* ra = gridCellPtr(a);
    CellRecord* rb = gridCellPtr(b);
    ra->span = {static_cast<uint16_t>(low), static_cast<uint16_t>(low), shade, shade, 0, extra};
    rb->span = {static_cast<uint16_t>(high), static_cast<uint16_t>(high), shade, shade, 0, extra};
    ra->link = kLinkHit | static_cast<uint32_t>(b);
    rb->link = 0;
    zmapAppendTouchedCell(head, b);
    last->link = kLinkHit | static_cast<uint32_t>(a);
    ++grdFiveAxisState().pairsWritten;
    return true;
}

} // namespace

FiveAxisCutState& grdFiveAxisState()
{
    static FiveAxisCutState state;
    return state;
}

double grdAtan2Safe(double y, double x)
{
    if (std::fabs(x) < 1e-7)
        return y < 0 ? -kPi / 2 : kPi / 2;
    return std::atan2(y, x);
}

void grdSweepCellWrite(int32_t ix, int32_t iy, const int32_t* heights, const uint16_t* shades, uint16_t flags,
                       uint16_t extra)
{
    GridStock& g = grdModel();
    FiveAxisCutState& s = grdFiveAxisState();
    if (g.abort || s.cutAbort || ix < 0 || iy < 0 || ix > g.nx || iy > g.ny)
        return;
    // A face that is not steep meets the column at its height over the cell (the pair's
    // upper height; the lower one reaches towards the neighbour cell); a steep face covers
    // its whole height range in the column.
    const bool steep = (flags & kFacetVertical) != 0;
    const int32_t high = std::clamp(steep ? std::max(heights[0], heights[1]) : heights[0], 0, kGridMaxHeight3);
    const int32_t low = std::clamp(steep ? std::min(heights[0], heights[1]) : heights[0], 0, kGridMaxHeight3);
    const uint16_t shade = shades[0] & kAttrShade;
    const int32_t head = grdHeadRecord(g, ix, iy);
    CellRecord* last = lastSpanRecord(head);
    if (!last) {
        s.cutAbort = 1;
        return;
    }
    if (!(last->link & kLinkHit)) {
        if (!newPair(head, last, low, high, shade, extra))
            s.cutAbort = 1;
        return;
    }
    CellRecord* a = gridCellPtr(static_cast<int32_t>(last->link & kLinkNumber));
    CellRecord* b = gridCellPtr(static_cast<int32_t>(a->link & kLinkNumber));
    if (low < a->span.bottom) {
        a->span.top = a->span.bottom = static_cast<uint16_t>(low);
        a->span.topAttr = a->span.bottomAttr = shade;
    }
    if (high > b->span.top) {
        b->span.top = b->span.bottom = static_cast<uint16_t>(high);
        b->span.topAttr = b->span.bottomAttr = shade;
    }
}

void grdDropSweepPairs()
{
    GridStock& g = grdModel();
    if (g.mode != kGridMode5Axis)
        return;
    const int64_t limit = recordCount();
    for (int32_t iy = 0; iy <= g.ny; ++iy)
        for (int32_t ix = 0; ix <= g.nx; ++ix) {
            CellRecord* r = gridCellPtr(grdHeadRecord(g, ix, iy));
            for (int64_t steps = 0; r->link != 0 && steps <= limit; ++steps) {
                if (r->link & kLinkHit) {
                    const uint32_t a = r->link & kLinkNumber;
                    const CellRecord* ra = gridCellPtr(static_cast<int32_t>(a));
                    if (ra->link & kLinkHit)
                        freeRecord(ra->link & kLinkNumber);
                    freeRecord(a);
                }
                if (r->link & ~kLinkNumber) {
                    r->link = 0;
                    break;
                }
                if (static_cast<int64_t>(r->link) >= limit) {
                    r->link = 0;
                    break;
                }
                r = gridCellPtr(static_cast<int32_t>(r->link));
            }
        }
    g.touchedFirst = g.touchedLastHit = g.touchedCount = 0;
}

void grdSweepModelTriangle(const txpos* corners, const txpos& outward, int32_t highestLevel)
{
    grdFiveAxisState().triangleLevel = highestLevel;
    const GridStock& g = grdModel();
    txpos c[3];
    for (int i = 0; i < 3; ++i) {
        double v[3];
        toGrid(g, corners[i], v);
        c[i] = {v[0], v[1], v[2]};
    }
    grdFillTriangle(c, outward, grdFiveAxisState().capTriangles);
}

void grdMergeSweptCells()
{
    if (grdFiveAxisState().cutAbort || grdModel().abort) {
        grdDropSweepPairs();
        return;
    }
    mergeTouchedCells();
    GridStock& g = grdModel();
    if (g.changed) {
        toolReportAskedContact(kFiveAxisLocation);
        grdImageChanged(g.changedMin[0], g.changedMin[1], g.changedMax[0], g.changedMax[1]);
        g.changed = 0; // the next merge starts a fresh rectangle
    }
    if (grdModel().abort)
        grdDropSweepPairs();
}

void grdFillSilhouetteA(const double* tipGrid) { fillBody(tipGrid, 1); }
void grdFillSilhouetteB(const double* tipGrid) { fillBody(tipGrid, -1); }
void grdFillCap(const double* tipGrid) { fillBody(tipGrid, 0); }

void grdFillRings(const double* tipGrid)
{
    FiveAxisCutState& s = grdFiveAxisState();
    for (int32_t l = 0; l < s.silhouetteRing; ++l)
        for (int32_t p = 0; p < kRingPoints; ++p)
            grdFillQuad(s, tipGrid, l, p, s.capTriangles);
    fillDisk(s, tipGrid, s.silhouetteRing, s.topNormal, s.capTriangles);
    if (s.openBottom)
        fillDisk(s, tipGrid, 0, s.bottomNormal, s.capTriangles);
}

void grdFillTopRing(const double* fromGrid, const double* toGrid)
{
    FiveAxisCutState& s = grdFiveAxisState();
    const int32_t l = s.silhouetteRing;
    for (int32_t p = 0; p < kRingPoints; ++p) {
        const int32_t q = (p + 1) % kRingPoints;
        const txpos n = s.faceNormal[std::max(l - 1, 0)][p];
        const txpos sa = cornerAt(fromGrid, s.ringGrid[l][p]), sb = cornerAt(fromGrid, s.ringGrid[l][q]);
        const txpos ea = cornerAt(toGrid, s.ringGrid[l][p]), eb = cornerAt(toGrid, s.ringGrid[l][q]);
        const txpos t1[3] = {sa, sb, eb}, t2[3] = {sa, eb, ea};
        s.triangleLevel = l;
        grdFillTriangle(t1, n, s.capTriangles);
        grdFillTriangle(t2, n, s.capTriangles);
    }
}

namespace {

double ringRadius(const CutToolProfile& p, int32_t l) { return std::hypot(p.ring[l][0], p.ring[l][kProfileRing]); }

txpos profilePoint(const CutToolProfile& p, int32_t l, int32_t k)
{
    return {p.ring[l][k], p.ring[l][kProfileRing + k], p.z[l]};
}

// The outward normal of face (l, k) in the tool frame, from its two diagonals.
txpos profileFaceNormal(const CutToolProfile& p, int32_t l, int32_t k)
{
    const int32_t q = (k + 1) % kRingPoints;
    const txpos n = unit(slvec::Cross(slvec::Sub(profilePoint(p, l + 1, q), profilePoint(p, l, k)),
                               slvec::Sub(profilePoint(p, l + 1, k), profilePoint(p, l, q))));
    if (slvec::Dot(n, n) > 0)
        return n;
    const double a = 15.0 * (k + 0.5) * kDegToRad;
    return {std::cos(a), std::sin(a), 0};
}

// The first level of the largest radius: the ring an axial move drags along its path.
int32_t widestLevel(const CutToolProfile& p, int32_t first, int32_t levels)
{
    int32_t best = 0;
    for (int32_t l = 1; l < levels; ++l)
        if (ringRadius(p, first + l) > ringRadius(p, first + best) + 1e-9)
            best = l;
    return best;
}

// The ring table of the profile's tool levels at the state's posture; false without a body.
} // namespace

bool grdInstallRingTable(const CutToolProfile& p, int32_t first, int32_t last)
{
    FiveAxisCutState& s = grdFiveAxisState();
    const GridStock& g = grdModel();
    last = std::min({last, p.levelCount - 1, kProfileLevels - 1});
    first = std::max(first, 0);
    const int32_t levels = last - first + 1;
    if (levels < 2 || levels > kMaxRingSlots)
        return false;
    s.levelCount = levels;
    s.ringModel.resize(static_cast<size_t>(levels));
    s.ringGrid.resize(static_cast<size_t>(levels));
    s.faceNormal.resize(static_cast<size_t>(levels));
    for (int32_t l = 0; l < levels; ++l)
        for (int32_t k = 0; k < kRingPoints; ++k) {
            const txpos m = toModel(s, profilePoint(p, first + l, k));
            s.ringModel[l][k] = m;
            s.ringGrid[l][k] = {m.x * g.sx, m.y * g.sx, m.z * g.hs};
            if (l + 1 < levels)
                s.faceNormal[l][k] = toModel(s, profileFaceNormal(p, first + l, k));
        }
    s.topNormal = toModel(s, {0, 0, 1});
    s.bottomNormal = toModel(s, {0, 0, -1});
    s.openBottom = ringRadius(p, first) > 1e-9;
    s.silhouetteRing = widestLevel(p, first, levels);
    return true;
}

namespace {

// The posture of the current path: the tool frame's axes in the machine (and the model,
// which the grid keeps unrotated). False when the axes are not finite unit vectors.
bool installPosture(FiveAxisCutState& s)
{
    const tagSLm4x4s m = stkToolToMachine();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            s.posture[i][j] = m.m[i * 4 + j];
        const txpos axis{s.posture[i][0], s.posture[i][1], s.posture[i][2]};
        if (!finite(axis) || std::fabs(slvec::Dot(axis, axis) - 1) > 1e-6)
            return false;
    }
    return true;
}

// Elevation, azimuth, direction bits and the axial flag of the move in the tool frame.
void classifyMove(FiveAxisCutState& s)
{
    txpos v = toToolFrame(s, s.move);
    if (std::fabs(v.z) < 1e-10)
        v.z = 0;
    s.toolFrameMove = v;
    const double lateral = std::hypot(v.x, v.y);
    s.elevation = grdAtan2Safe(std::fabs(v.z), lateral);
    s.elevationDegrees = std::fabs(s.elevation) / kDegToRad;
    s.sinElevation = std::sin(s.elevation);
    s.azimuth = grdAtan2Safe(v.y, v.x);
    if (s.azimuth < 0)
        s.azimuth += 2 * kPi;
    s.directionBits = static_cast<uint16_t>((v.z < 0 ? 2 : (v.z > 0 ? 4 : 0)) | (lateral > 0 ? 8 : 0));
    s.axial = 0;
    if (v.z != 0 && s.elevationDegrees > 89.9)
        s.axial = v.z < 0 ? 1 : -1;
}

void fillAxialCaps(FiveAxisCutState& s)
{
    if (s.axial > 0) {
        grdFillCap(s.startGrid);
        grdFillTopRing(s.startGrid, s.endGrid);
        grdFillRings(s.endGrid);
    } else {
        grdFillRings(s.startGrid);
        grdFillTopRing(s.startGrid, s.endGrid);
        grdFillCap(s.endGrid);
    }
}

// The warning states of an interference check's result word.
void raiseInterferenceWarnings(int32_t work, bool rapid, uint16_t word)
{
    if (word & kInterferenceHolderHit)
        toolRaiseWorkWarning(kWarnHolder, work);
    else if (word & kInterferenceHolderNear)
        toolRaiseWorkWarning(kWarnHolderNear, work);
    if (word & kInterferenceToolHit)
        toolRaiseWorkWarning(rapid ? kWarnRapidCollision : kWarnFeedShank, work);
    else if (word & kInterferenceToolNear)
        toolRaiseWorkWarning(kWarnEdgeNear, work);
}

// A part of the attachment met material: the attachment state; came within one cell only:
// the 5-axis grid state.
void raiseAttachmentWarnings(int32_t work, uint16_t word)
{
    if (word & kInterferenceAttachmentHit)
        toolRaiseWorkWarning(kWarnAttachment, work);
    else if (word & kInterferenceAttachmentNear)
        toolRaiseWorkWarning(kWarnFiveAxisGrid, work);
}

bool attachmentMounted()
{
    const StationState& station = toolChannelRecord(toolChannelOfPath(ncCurrentPath())).station;
    return station.attachment && station.attachment->attachment;
}

bool isHoleTool(int32_t kind) { return kind == kToolTap || kind == kToolBore || kind == kToolDrill; }

void reportTurningTool(const tagToolList& tool)
{
    if (!grdFirstReportThisRun(kMsgGridTurningTool, tool.number))
        return;
    const std::wstring detail = toolDetailText(static_cast<int>(tool.number));
    msgReport(kMsgGridTurningTool, 0, 0x1000000 | kFiveAxisLocation, 0, detail.c_str());
}

// A move's vector, known in the machine from `from`, as the work on the tables sees it: the
// straight moves reach the grid turned with the tables, so the arc's points must be too.
txpos onWork(const txpos& from, const txpos& vector)
{
    return slvec::Sub(kinWorkPoint(slvec::Add(from, vector)), kinWorkPoint(from));
}

constexpr int kNoModelAxis = -1;

// The model axis a unit vector lies along (its sign in *sign), kNoModelAxis when none.
int modelAxisOf(const txpos& v, double* sign)
{
    const double c[3] = {v.x, v.y, v.z};
    for (int k = 0; k < 3; ++k)
        if (std::fabs(std::fabs(c[k]) - 1) <= 1e-10) {
            *sign = std::copysign(1.0, c[k]);
            return k;
        }
    return kNoModelAxis;
}

// The arc class of the current move when it goes whole into the exact arc envelope: a flat
// or ball end mill on a plane arc about the tool's own axis, without a rise along it, whose
// plane the tables leave on a model plane. 0 otherwise.
uint32_t arcClassOfMove(const FiveAxisCutState& s)
{
    const CurrentMove& m = motionExecState();
    if (!motIsArcKind(m.kind) || (s.toolKind != kToolFlat && s.toolKind != kToolBall) || s.toolFrameMove.z != 0)
        return 0;
    const ArcKindAxes axes = motArcKindAxes(m.kind);
    const double rise = (axes.normal == 0 ? m.end.x - m.start.x : axes.normal == 1 ? m.end.y - m.start.y : m.end.z - m.start.z);
    if (std::fabs(rise) > 1e-10)
        return 0;
    const txpos machineNormal{axes.normal == 0 ? 1.0 : 0.0, axes.normal == 1 ? 1.0 : 0.0, axes.normal == 2 ? 1.0 : 0.0};
    double normalSign = 1;
    const int normal = modelAxisOf(onWork(m.start, machineNormal), &normalSign);
    if (normal == kNoModelAxis)
        return 0;
    const double axisComponent = s.posture[2][normal];
    if (std::fabs(std::fabs(axisComponent) - 1) > 1e-10)
        return 0;
    // a table that turns the plane over reverses the arc's sense about the model axis
    const bool clockwise = motIsClockwiseArc(m.kind) == (normalSign > 0);
    uint32_t cls = kArcClassSet | (clockwise ? kArcClockwise : kArcCounterClockwise);
    cls |= normal == 2 ? kArcAxisZ : normal == 1 ? kArcAxisY : kArcAxisX;
    if (axisComponent < 0)
        cls |= kArcToolNegative;
    return cls;
}

// The radial section of the profile's levels from the tip to `last`.
ArcToolSection sectionOf(const CutToolProfile& p, int32_t last)
{
    ArcToolSection section;
    for (int32_t l = 0; l <= std::min(last, kMaxRingSlots - 1); ++l) {
        section.radius.push_back(ringRadius(p, l));
        section.height.push_back(p.z[l]);
    }
    return section;
}

// What the checks of a move look at: the tool and its holder, and a mounted attachment.
struct MoveChecks {
    int32_t work;
    bool tool, attachment;
};

// The or of the words `check` gives with each chord between the arc's samples taken as the
// state's move in turn; the state's move is restored after them.
template <typename Check>
uint16_t alongArc(FiveAxisCutState& s, const ArcSweep& sweep, Check check)
{
    const txpos start = s.start, end = s.end;
    const double radius = s.arcRadius;
    uint16_t word = 0;
    for (int32_t i = 0; i + 1 < sweep.sampleCount; ++i) {
        grdPrepareMove5Axis(grdArcModelOf(sweep.arcClass, sweep.samplePoint[i]),
                            grdArcModelOf(sweep.arcClass, sweep.samplePoint[i + 1]));
        word |= check();
    }
    grdPrepareMove5Axis(start, end);
    s.arcRadius = radius;
    return word;
}

// The arc's interference checks along its chords, the cutting portion's envelope already
// cut: the shank's stages against what it left, then (once they met material) the whole
// tool's envelope, then the holder's stages.
void checkArc(FiveAxisCutState& s, const MoveChecks& checks, const ArcSweep& sweep,
              const std::vector<InterferenceStage>& shankStages)
{
    const CutToolProfile& p = toolShapeBlock();
    const int32_t top = p.holderStart - 1, edge = std::min(p.edgeLevel, top);
    if (checks.tool) {
        uint16_t word = 0;
        if (!shankStages.empty()) {
            word = alongArc(s, sweep, [&] { return grdSweepCheckStages(shankStages, p); });
            if (word != 0 && edge < top)
                grdCutArcEnvelope(sectionOf(p, top), s.arcClass, s.start, s.arcEnd, s.arcCentre);
        }
        word |= alongArc(s, sweep, [&] { return grdSweepCheckHolderStages(kMotionTypeCutting, p, false); });
        raiseInterferenceWarnings(checks.work, false, word);
    }
    if (checks.attachment)
        raiseAttachmentWarnings(checks.work, alongArc(s, sweep, grdSweepCheckAttachment));
}

// The arc's first step cuts and checks the whole arc; its later steps find the class word set.
bool cutAsArc(FiveAxisCutState& s, const MoveChecks& checks)
{
    const CurrentMove& m = motionExecState();
    if (m.stepIndex > 0)
        return s.arcClass != 0;
    s.arcClass = arcClassOfMove(s);
    if (s.arcClass == 0 || toolBuildCutProfile(0, 0) != 0)
        return s.arcClass = 0, false;
    const txpos end = slvec::Add(s.start, onWork(m.start, slvec::Sub(m.end, m.start)));
    const txpos centre = slvec::Add(s.start, onWork(m.start, slvec::Sub(m.centre, m.start)));
    grdModel().nonCuttingContact = 0;
    s.arcCentre = centre, s.arcEnd = end;
    // the arc lies normal to the tool's axis: its radius is the start's distance from that axis
    const txpos axis{s.posture[2][0], s.posture[2][1], s.posture[2][2]};
    const txpos offset = slvec::Sub(s.start, centre);
    const txpos radial = slvec::Sub(offset, slvec::Scale(axis, slvec::Dot(offset, axis)));
    s.arcRadius = std::sqrt(slvec::Dot(radial, radial));
    const CutToolProfile& p = toolShapeBlock();
    const std::vector<InterferenceStage> shank =
        checks.tool ? grdShankStagesOfCut(0, s.toolKind, p) : std::vector<InterferenceStage>{};
    const int32_t top = p.holderStart - 1;
    ArcSweep sweep;
    if (grdCutArcEnvelope(sectionOf(p, shank.empty() ? top : std::min(p.edgeLevel, top)), s.arcClass, s.start, end,
                          centre, &sweep) == 0)
        checkArc(s, checks, sweep, shank);
    return true;
}

// Sweeps the profile's levels from the tip to `last` along the state's move into the stock:
// false when the sweep could not finish.
bool sweepLevels(const FiveAxisCutState& s, const CutToolProfile& p, int32_t last)
{
    return !grdInstallRingTable(p, 0, last) || grdSweepMove5Axis(s.start, s.end) == 0;
}

// Cuts the state's move with the profile's tool levels and raises the warnings of what the
// sweep met. Given the stages that check the tool above its cutting portion, they look at the
// material that part goes into: on a plunge the cutting portion clears its way along the
// axis, so the stages run before the cut; on any other move the cutting portion is cut
// first and the stages run against what it left. The whole tool is cut either way, so what
// is cut does not depend on the check. The stages' result word.
uint16_t grdCutMove5AxisShape(const FiveAxisCutState& s, const CutToolProfile& profile,
                              const std::vector<InterferenceStage>& shankStages)
{
    GridStock& g = grdModel();
    g.nonCuttingContact = 0;
    const int32_t top = profile.holderStart - 1;
    uint16_t word = 0;
    if (shankStages.empty()) {
        sweepLevels(s, profile, top);
    } else if (s.axial > 0) {
        word = grdSweepCheckStages(shankStages, profile);
        sweepLevels(s, profile, top);
    } else if (const int32_t edge = std::min(profile.edgeLevel, top); sweepLevels(s, profile, edge)) {
        word = grdSweepCheckStages(shankStages, profile);
        // stages that found no material within a cell leave nothing more for the tool to cut
        if (word != 0 && edge < top)
            sweepLevels(s, profile, top);
    }
    if (isHoleTool(s.toolKind) && s.axial == 0)
        toolRaiseWarning(toolCutWarnings().sidewaysDrill);
    if (g.nonCuttingContact)
        toolRaiseWarning(toolCutWarnings().gridWarning);
    return word;
}

} // namespace

void grdPrepareMove5Axis(const txpos& start, const txpos& end)
{
    FiveAxisCutState& s = grdFiveAxisState();
    s.start = start, s.end = end, s.move = slvec::Sub(end, start);
    s.arcRadius = 0;
    classifyMove(s);
}

long grdSweepMove5Axis(const txpos& start, const txpos& end)
{
    if (const long status = grdSweepSurfaces5Axis(start, end); status != 0) {
        grdDropSweepPairs();
        return status;
    }
    grdMergeSweptCells();
    return grdModel().abort ? kEngFailed : 0;
}

long grdSweepSurfaces5Axis(const txpos& start, const txpos& end)
{
    FiveAxisCutState& s = grdFiveAxisState();
    GridStock& g = grdModel();
    s.bandTriangles = s.capTriangles = 0;
    s.silhouette.clear();
    g.touchedFirst = g.touchedLastHit = g.touchedCount = 0;
    if (g.mode != kGridMode5Axis || g.abort || s.levelCount < 2 || !finite(start) || !finite(end))
        return 0;
    s.start = start, s.end = end, s.move = slvec::Sub(end, start);
    grdMoveEndsToGrid(g, s, start, end);
    if (s.axial != 0) {
        fillAxialCaps(s);
        return 0;
    }
    if (slvec::Dot(s.move, s.move) == 0) {
        grdFillCap(s.startGrid);
        return 0;
    }
    findSilhouette(s);
    fillBand(s);
    s.silhouetteVertices = distinctVertices(s);
    if (s.silhouetteVertices <= 3) {
        reportSilhouetteTooShort(s.silhouetteVertices);
        return kMsgSubtractFailed;
    }
    grdFillSilhouetteA(s.startGrid);
    grdFillSilhouetteB(s.endGrid);
    return 0;
}

int32_t grdCutMove5Axis(int32_t work, const StockCutMove& move)
{
    const txpos& start = move.start;
    const txpos& end = move.end;
    const int16_t motionType = move.motionType;
    if (work < 0 || work >= kWrkWorkTableSize)
        return kEngFailed;
    GridStock& g = grdModel();
    FiveAxisCutState& s = grdFiveAxisState();
    if (g.mode != kGridMode5Axis || work != g.ownerWork || g.abort)
        return 0;
    if (motionType != kMotionTypeCutting && motionType != kMotionTypeRapid)
        return 0;
    if (s.pickReplay && s.pickAllFound)
        return 0;
    s.cellRoutine = grdSweepCellWrite;
    s.pickSegment[0] = start, s.pickSegment[1] = end;
    s.bandTriangles = s.capTriangles = s.pairsWritten = 0;
    s.cutAbort = 0;
    s.extraWord = 0;
    tagToolList* tool = move.tool;
    const bool checks = move.checkCollisions && !s.pickReplay;
    const bool attachment = checks && attachmentMounted();
    if (!tool && !attachment)
        return 0;
    if (tool && txlIsTurnTool(tool)) {
        reportTurningTool(*tool);
        return kEngFailed;
    }
    if (tool && toolHasNoGridProfile(*tool)) {
        grdReportToolWithoutProfile(*tool, 0x1000000 | kFiveAxisLocation);
        return kEngFailed;
    }
    const txpos origin = grdWorkOrigin(work);
    if (!finite(slvec::Sub(start, origin)) || !finite(slvec::Sub(end, origin)))
        return 0;
    s.toolKind = tool ? tool->kind : 0;
    if (!installPosture(s))
        return 0;
    grdPrepareMove5Axis(slvec::Sub(start, origin), slvec::Sub(end, origin));
    if (!tool) {
        raiseAttachmentWarnings(work, grdSweepCheckAttachment());
        return 1;
    }
    const bool rapid = motionType == kMotionTypeRapid;
    grdPrepareToolAxis(*tool, !rapid, s.axial); // every move asks anew, arcs included
    anlCheckCuttingMove(tool, motionType, s.axial);
    if (!rapid && cutAsArc(s, {work, checks, attachment}))
        return 1;
    if (toolBuildCutProfile(0, 0) != 0)
        return rapid ? 1 : 0; // a rapid never removes material
    const CutToolProfile& profile = toolShapeBlock();
    if (rapid) {
        if (checks)
            raiseInterferenceWarnings(work, rapid, grdSweepCheckToolHolder(motionType, profile));
    } else {
        const std::vector<InterferenceStage> shank =
            checks ? grdShankStagesOfCut(s.axial, s.toolKind, profile) : std::vector<InterferenceStage>{};
        const uint16_t word = grdCutMove5AxisShape(s, profile, shank);
        if (checks)
            raiseInterferenceWarnings(work, rapid, word | grdSweepCheckHolderStages(motionType, profile, !shank.empty()));
    }
    if (attachment)
        raiseAttachmentWarnings(work, grdSweepCheckAttachment());
    return 1;
}
