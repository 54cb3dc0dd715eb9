// Keeping the two forms of the turn-centre stock in step. Before milling, every run of
// profile elements that turning changed since the last update becomes a closed region
// between the new surface and the outside of the stock (its ends joined to an enclosing box
// by cut lines that cross no other part of the profile); the region, revolved, is subtracted
// from the B-rep, with shifted retries when the boolean fails. Before turning after milling,
// both profiles are rebuilt from the B-rep.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "plat_text.h"
#include "sl_angle.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "sl_facets.h"
#include "sl_g2.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"
#include "stockcut/tcstock/tc_internal.h"
#include "txl_tcstock.h"

namespace {

constexpr double kBoxMargin = 20.0;
constexpr double kOnElement = 1e-6;
constexpr int kCutLineTries = 36;
constexpr double kCutLineStepDegrees = 5.0;
constexpr double kStageFactors[] = {1, 5, 10, 100};
constexpr txpos kShiftDirections[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {-1, 0, -1}};
constexpr int kBooleanDifference = 2;

// Process-wide retry statistics and where they are logged (nowhere unless asked).
long g_stageCounts[4] = {};
long g_failedUpdates = 0;
std::wstring g_retryLog;

struct RvlDeleter {
    void operator()(tagRvls* r) const { slDestroyRvl(r); }
};
using Rvl = std::unique_ptr<tagRvls, RvlDeleter>;
struct BrepDeleter {
    void operator()(tagBreps* b) const { slDestroyBrep(b); }
};
using Brep = std::unique_ptr<tagBreps, BrepDeleter>;

// A point of the (z, x) half-plane: z along the axis, x the radius.
struct P2 {
    double z, x;
};
P2 Of(const txpos& p) { return {p.z, p.x}; }
txpos Pos(P2 p) { return txpos{p.x, 0, p.z}; }

double Cross(P2 o, P2 a, P2 b) { return (a.z - o.z) * (b.x - o.x) - (a.x - o.x) * (b.z - o.z); }

// Distance of p from the segment ab.
double DistanceToSegment(P2 p, P2 a, P2 b)
{
    const double dz = b.z - a.z, dx = b.x - a.x, len2 = dz * dz + dx * dx;
    double t = len2 > 0 ? ((p.z - a.z) * dz + (p.x - a.x) * dx) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(p.z - (a.z + t * dz), p.x - (a.x + t * dx));
}

// Proper crossing of two segments (touching ends do not count); the point when asked.
bool SegmentsCross(P2 a, P2 b, P2 c, P2 d, P2* at = nullptr)
{
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    const double eps = 1e-12;
    if (!(((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps))))
        return false;
    if (at) {
        const double t = d1 / (d1 - d2);
        *at = {a.z + t * (b.z - a.z), a.x + t * (b.x - a.x)};
    }
    return true;
}

constexpr double kOffOutline = -1.0;

struct Box {
    double zlow, zhigh, xlow, xhigh;
    // Corners in the order the box profile runs (clockwise in (z, x), like the stock).
    P2 corner(int k) const
    {
        const P2 c[4] = {{zhigh, xlow}, {zlow, xlow}, {zlow, xhigh}, {zhigh, xhigh}};
        return c[((k % 4) + 4) % 4];
    }
    // Position along the box outline: edge k from corner k to corner k + 1, t in [0, 4);
    // kOffOutline for a point on no edge.
    double perimeterAt(P2 p) const
    {
        for (int k = 0; k < 4; ++k) {
            const P2 a = corner(k), b = corner(k + 1);
            if (DistanceToSegment(p, a, b) < kOnElement) {
                const double len = std::hypot(b.z - a.z, b.x - a.x);
                return k + (len > 0 ? std::hypot(p.z - a.z, p.x - a.x) / len : 0);
            }
        }
        return kOffOutline;
    }
};

Box EnclosingBox(const tagRvls* base)
{
    double zmin = 0, zmax = 0, xmin = 0, xmax = 0;
    slGetRvlMinMax(base, &zmin, &zmax, &xmin, &xmax);
    const double xlow = xmin <= 0 ? 0 : std::fmax(xmin - kBoxMargin, 0.0);
    return Box{zmin - kBoxMargin, zmax + kBoxMargin, xlow, xmax + kBoxMargin};
}

// An insert fed to the centre stops with its nose's lowest chord a few microns off the axis,
// short of the profile there: a run end that close ends on the axis, and its cut line runs
// along it whether or not the profile before the turning passed through the point.
constexpr double kOnAxis = 0.01;
bool OnAxis(P2 p) { return p.x <= kOnAxis; }

struct RunEnd {
    P2 point;
    std::vector<const tagRvlForms*> onBase; // the base elements the point lies on
    P2 outer{};                              // where its cut line meets the box
};

void FindFormsAtPoint(const tagRvls* base, RunEnd* end)
{
    for (const tagRvlForms* f = base->forms; f && end->onBase.size() < 2; f = f->next)
        if (DistanceToSegment(end->point, Of(f->start), Of(f->end)) < kOnElement)
            end->onBase.push_back(f);
}

bool CrossesProfile(const tagRvls* base, const RunEnd& end, P2 a, P2 b)
{
    for (const tagRvlForms* f = base->forms; f; f = f->next) {
        bool atEnd = false;
        for (const tagRvlForms* g : end.onBase)
            atEnd = atEnd || g == f;
        if (!atEnd && SegmentsCross(a, b, Of(f->start), Of(f->end)))
            return true;
    }
    return false;
}

// Where the ray from p in direction d leaves the box; false when it does not.
bool RayToBox(const Box& box, P2 p, P2 d, P2* out)
{
    double best = INFINITY;
    for (int k = 0; k < 4; ++k) {
        const P2 a = box.corner(k), b = box.corner(k + 1);
        const double ez = b.z - a.z, ex = b.x - a.x;
        const double den = d.z * ex - d.x * ez;
        if (std::fabs(den) < 1e-14)
            continue;
        const double t = ((a.z - p.z) * ex - (a.x - p.x) * ez) / den;
        const double s = ((a.z - p.z) * d.x - (a.x - p.x) * d.z) / den;
        if (t > 1e-9 && s >= -1e-9 && s <= 1 + 1e-9 && t < best)
            best = t;
    }
    if (!std::isfinite(best))
        return false;
    *out = {p.z + best * d.z, p.x + best * d.x};
    return true;
}

// The cut line of a run end: along the axis for an end on it, else the first ray out of the
// material, turned from the element's normal in 5° steps either way, that crosses no other
// part of the base profile.
bool FindCutLine(const tagRvls* base, const Box& box, bool isStart, RunEnd* end)
{
    if (OnAxis(end->point)) {
        end->outer = {isStart ? box.zlow : box.zhigh, 0};
        return true;
    }
    const txpos n = end->onBase.front()->startNormal;
    for (int k = 0; k < kCutLineTries; ++k) {
        const double a = (k % 2 ? -1 : 1) * ((k + 1) / 2) * kCutLineStepDegrees * kPi / 180;
        const P2 d{n.z * std::cos(a) - n.x * std::sin(a), n.z * std::sin(a) + n.x * std::cos(a)};
        P2 hit;
        if (RayToBox(box, end->point, d, &hit) && !CrossesProfile(base, *end, end->point, hit)) {
            end->outer = hit;
            return true;
        }
    }
    return false;
}

// The closed region between the changed stretch q (A to B) and the outside, as points.
std::vector<P2> ChangedRegion(const std::vector<P2>& q, const RunEnd& a, const RunEnd& b, const Box& box)
{
    std::vector<P2> points = q;
    P2 meet;
    if (SegmentsCross(b.point, b.outer, a.point, a.outer, &meet)) {
        points.push_back(meet);
        return points;
    }
    points.push_back(b.outer);
    const double tb = box.perimeterAt(b.outer), ta = box.perimeterAt(a.outer);
    if (tb < 0 || ta < 0)
        return {};
    // Back along the box from B's end to A's end, corner by corner.
    const double walk = std::fmod(tb - ta + 4.0, 4.0);
    int k = static_cast<int>(std::ceil(tb)) - 1;
    for (double d = tb - k; d < walk - 1e-9; d += 1, --k)
        points.push_back(box.corner(k));
    points.push_back(a.outer);
    return points;
}

Rvl RegionProfile(const std::vector<P2>& points)
{
    Rvl region(points.size() >= 3 ? slCreateRvl() : nullptr);
    if (!region)
        return nullptr;
    const tagRvlAux aux{};
    for (size_t i = 0; i < points.size(); ++i) {
        const P2 from = points[i], to = points[(i + 1) % points.size()];
        if (std::hypot(to.z - from.z, to.x - from.x) < 1e-9)
            continue;
        if (slPutRvlForm(&region->forms, kRvlLine, Pos(from), Pos(to), txpos{}, 0, 0, aux, 1) != 0)
            return nullptr;
    }
    if (!region->forms || slReverseRvl(region.get(), kRvlSideOut) != 0)
        return nullptr;
    return region;
}

void WriteRetryLog()
{
    if (g_retryLog.empty())
        return;
    std::FILE* log = std::fopen(platToUtf8(g_retryLog).c_str(), "w");
    if (!log)
        return;
    std::fprintf(log, "failed updates:    %ld\n", g_failedUpdates);
    for (int s = 0; s < 4; ++s)
        std::fprintf(log, "stage %d retries:    %ld  (%lf)\n", s + 1, g_stageCounts[s], kStageFactors[s]);
    std::fclose(log);
}

// The region is revolved and subtracted in three overlapping sectors of the turn (degrees),
// each divided into a third of the stock's divisions: a whole ring of revolved faces meets
// the milled B-rep in more places than the boolean resolves at once.
constexpr double kSectors[3][2] = {{-10, 130}, {100, 250}, {220, 370}};

// The region revolved over one sector and subtracted from `trial`.
long SubtractSector(tagBreps* trial, const tagRvls* region, const double (&sector)[2], double eccentricity)
{
    Brep tool(slCreateBrep());
    std::unique_ptr<SLfacet, decltype(&slDestroyFacet)> mesh(slCreateFacet(), &slDestroyFacet);
    if (!tool || !mesh)
        return kTxlErrNoMemory;
    const long divisions = std::max(1, txlGetTCStockForMillTol() / 3);
    if (const long status = slCnvRvlToDivFacet(mesh.get(), region, sector[0], sector[1], divisions, 1, 0, txpos{}))
        return status;
    if (const long status = slCnvFacetToBrep(tool.get(), mesh.get()); status < 0)
        return status;
    if (eccentricity != 0)
        slTransBrep(tool.get(), txpos{0, -eccentricity, 0});
    return slBooleanBrep(trial, tool.get(), kBooleanDifference, nullptr);
}

// One try: the region moved by `shift`, revolved, subtracted sector by sector from a copy of
// the B-rep that replaces `work` only when every sector's boolean succeeded.
long TrySubtract(tagBreps* work, const tagRvls* region, txpos shift, double eccentricity)
{
    Rvl moved(slCreateRvl());
    Brep trial(slCreateBrep());
    if (!moved || !trial || slCopyRvl(moved.get(), region) != 0 || slCopyBrep(trial.get(), work) != 0)
        return kTxlErrNoMemory;
    slTransRvl(moved.get(), shift);
    for (tagRvlForms* f = moved->forms; f; f = f->next) {
        f->start.x = std::fmax(f->start.x, 0.0);
        f->end.x = std::fmax(f->end.x, 0.0);
    }
    long result = 0;
    for (const auto& sector : kSectors) {
        result = SubtractSector(trial.get(), moved.get(), sector, eccentricity);
        if (result < 0)
            return result;
    }
    slCopyBrep(work, trial.get());
    return result;
}

long SubtractRegion(tagBreps* brep, const tagRvls* region, double unit, double eccentricity)
{
    if (TrySubtract(brep, region, txpos{}, eccentricity) >= 0)
        return 0;
    for (int stage = 0; stage < 4; ++stage) {
        ++g_stageCounts[stage];
        const double m = unit * kStageFactors[stage];
        for (const txpos& d : kShiftDirections)
            if (TrySubtract(brep, region, txpos{d.x * m, d.y * m, d.z * m}, eccentricity) >= 0)
                return 0;
    }
    ++g_failedUpdates;
    WriteRetryLog();
    return kTxlErrRefused;
}

bool Marked(const tagRvlForms* f) { return f && turnMark(f->aux.bytes) == 1.0; }

// One changed run from `first`: its region subtracted from the B-rep; *next gets the element
// after the run.
long UpdateRun(TXLtcstock* s, const Box& box, const tagRvlForms* first, const tagRvlForms** next, double unit)
{
    const tagRvlForms* last = first;
    std::vector<P2> q{Of(first->start)};
    for (const tagRvlForms* f = first; Marked(f); f = f->next) {
        last = f;
        q.push_back(Of(f->end));
    }
    *next = last->next;
    RunEnd a{Of(first->start), {}}, b{Of(last->end), {}};
    FindFormsAtPoint(s->baseRvl, &a);
    FindFormsAtPoint(s->baseRvl, &b);
    const auto located = [](const RunEnd& e) { return !e.onBase.empty() || OnAxis(e.point); };
    if (!located(a) || !located(b) || !FindCutLine(s->baseRvl, box, true, &a) || !FindCutLine(s->baseRvl, box, false, &b))
        return kTxlErrRefused;
    Rvl region = RegionProfile(ChangedRegion(q, a, b, box));
    if (!region)
        return kTxlErrRefused;
    return SubtractRegion(s->brep, region.get(), unit, s->eccentricity);
}

long UpdateBrep(TXLtcstock* s, double unit)
{
    bool any = false;
    for (const tagRvlForms* f = s->turnRvl->forms; f && !any; f = f->next)
        any = Marked(f);
    if (!any)
        return 0;
    if (!s->baseRvl || !s->baseRvl->forms)
        return kTxlErrRefused;
    const Box box = EnclosingBox(s->baseRvl);
    const txpos& o = s->settingPos;
    slTransBrep(s->brep, txpos{-o.x, -o.y, -o.z});
    long status = 0;
    for (const tagRvlForms* f = s->turnRvl->forms; f && status == 0;) {
        if (!Marked(f)) {
            f = f->next;
            continue;
        }
        status = UpdateRun(s, box, f, &f, unit);
    }
    slTransBrep(s->brep, o);
    return status == 0 ? 0 : kTxlErrRefused;
}

} // namespace

TXL_API void txlSetTCStockRetryLog(const wchar_t* path) { g_retryLog = path ? path : L""; }

TXL_API int txlTCStockForMill(TXLtcstock* stock, double unit)
{
    if (!stock || !stock->turnRvl)
        return kTxlErrRefused;
    if (!stock->brep) {
        stock->brep = slCreateBrep();
        if (!stock->brep)
            return static_cast<int>(kTxlErrNoMemory);
        return static_cast<int>(
            slCnvRvlToBrep(stock->brep, stock->turnRvl, txlGetTCStockForMillTol(), stock->settingPos, nullptr));
    }
    const double tolerance = slG2GetTolerance();
    slG2SetTolerance(0.001);
    long status = -1;
    try {
        status = UpdateBrep(stock, unit);
    } catch (const std::bad_alloc&) {
        // a failed update leaves the B-rep as the last successful region left it
    }
    slG2SetTolerance(tolerance);
    return static_cast<int>(status);
}

TXL_API int txlTCStockForTurn(TXLtcstock* stock, double eccentricity)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    if (std::fabs(eccentricity - stock->eccentricity) > 1e-10)
        stock->eccentricity = eccentricity;
    if (!stock->brep)
        return static_cast<int>(kTxlErrArgument);
    // Both profiles are built aside and replace the old ones only when the whole rebuild
    // succeeded: a failed one leaves the stock as it was instead of without material.
    Rvl turn(slCreateRvl()), base(slCreateRvl());
    if (!turn || !base)
        return static_cast<int>(kTxlErrNoMemory);
    const txpos& o = stock->settingPos;
    slTransBrep(stock->brep, txpos{-o.x, -o.y, -o.z});
    const long status = slCnvBrepToRvl(turn.get(), stock->brep, eccentricity);
    slTransBrep(stock->brep, o);
    if (status < 0)
        return static_cast<int>(status);
    if (slCopyRvl(base.get(), turn.get()) != 0)
        return static_cast<int>(kTxlErrArgument);
    slDestroyRvl(stock->turnRvl);
    slDestroyRvl(stock->baseRvl);
    stock->turnRvl = turn.release();
    stock->baseRvl = base.release();
    txlRefreshUpdeteRvlForm(stock);
    return 0;
}

TXL_API int txlTCStockOfBrepFromRVL(TXLtcstock* stock, double unit)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    txlTCStockForMill(stock, unit);
    if (stock->turnRvl)
        TcsCopyBaseFromTurn(stock);
    txlRefreshUpdeteRvlForm(stock);
    return 0;
}
