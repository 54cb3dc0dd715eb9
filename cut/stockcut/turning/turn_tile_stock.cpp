// Turning on the stock object: a turning move cuts the revolved profile in the turning
// plane and, by revolution, the tile stock: the cutting part of the insert, swept over the
// move and turned about the spindle axis in quarter-turn chunks (helically for a thread),
// is subtracted from the tile stock chunk by chunk.
#include <cmath>
#include <memory>
#include <vector>

#include "sl_bass_analysis.h"
#include "sl_bass_subtract.h"
#include "sl_facets.h"
#include "sl_g2.h"
#include "sl_matrix.h"
#include "sl_rvl_ops.h"
#include "sl_vec.h"
#include "stockcut/turning/turn_revolve.h"
#include "txl_biteshape.h"
#include "txl_stock.h"
#include "txl_tool.h"
#include "txl_turning.h"

namespace {

using turncut::Polygon;
using turncut::Revolve;
using turncut::ZX;

constexpr long kErrNotInPlane = -1031;
constexpr long kModeProfile = 1;
constexpr long kModeTile = 2;
constexpr double kShortMove = 0.001;
constexpr double kShortSweep2 = 1.0001e-6;
constexpr double kMaxThreadTurns = 1e5;
constexpr long kArcDivisionsPerTurn = 36;

// How finely the tile stock is revolved: a whole-degree step and the steps of one chunk
// (a quarter turn plus one step of overlap). Set once at start-up.
struct Division {
    long stepDegrees = 10;
    long stepsPerChunk = 10;
};
Division g_division;

struct FacetsDeleter {
    void operator()(tagfacets* set) const { slDestroyFacets(set); }
};
using FacetsPtr = std::unique_ptr<tagfacets, FacetsDeleter>;

// A copy of the insert's two outline lists turned by the tool rotation, put back on leaving.
class TurnedOutlines {
public:
    TurnedOutlines(tagBiteShape* shape, const tagSLm4x4s* rotation)
        : shape_(shape), outline_(shape->rvlOutline), bite_(shape->rvlBite)
    {
        if (!rotation)
            return;
        shape->rvlOutline = slCopyRvlForm(outline_);
        shape->rvlBite = slCopyRvlForm(bite_);
        slRotRvlform(shape->rvlOutline, rotation);
        slRotRvlform(shape->rvlBite, rotation);
    }
    TurnedOutlines(const TurnedOutlines&) = delete;
    TurnedOutlines& operator=(const TurnedOutlines&) = delete;
    ~TurnedOutlines()
    {
        if (shape_->rvlOutline != outline_) {
            slFreeRvlForm(shape_->rvlOutline);
            slFreeRvlForm(shape_->rvlBite);
        }
        shape_->rvlOutline = outline_;
        shape_->rvlBite = bite_;
    }

private:
    tagBiteShape* shape_;
    tagRvlForms* outline_;
    tagRvlForms* bite_;
};

bool ShortMove(const txpos& s, const txpos& e)
{
    return std::fabs(e.x - s.x) < kShortMove && std::fabs(e.z - s.z) < kShortMove;
}

bool IsTouch(long result)
{
    return result <= kTurnTouchMarked && result >= kTurnTouchSideways;
}

long CutProfile(TXLstock* stock, tagBiteShape* shape, long flags, const txpos& s, const txpos& e, const txpos& c,
                long attribute, double lead, double startAngle, const tagSLm4x4s* rotation, long kind)
{
    const TurnedOutlines turned(shape, rotation);
    const long result = txlTurnCutRvl(stock->profile, shape, flags, s, e, c, attribute, lead, startAngle, kind);
    if (result > 0 || IsTouch(result))
        stock->facetsCurrent = 0;
    return result;
}

// The cutting part of the insert outline (turned by the tool rotation) as a polygon, gaps
// between its elements closed by straight sides; running clockwise.
Polygon CuttingOutline(const tagBiteShape& shape, const tagSLm4x4s* rotation)
{
    Polygon p;
    auto push = [&p](const txpos& q) {
        if (p.empty() || std::fabs(p.back().z - q.z) > 1e-10 || std::fabs(p.back().x - q.x) > 1e-10)
            p.push_back({q.z, q.x});
    };
    for (const tagRvlForms* f = shape.rvlOutline; f; f = f->next) {
        if (f->state != kBiteCutting)
            continue;
        const txpos a = rotation ? slMultiM4x4(f->start, rotation) : f->start;
        const txpos b = rotation ? slMultiM4x4(f->end, rotation) : f->end;
        push(a);
        push(b);
    }
    if (p.size() > 1 && std::fabs(p.back().z - p.front().z) <= 1e-10 && std::fabs(p.back().x - p.front().x) <= 1e-10)
        p.pop_back();
    if (turncut::TwiceArea(p) > 0)
        std::reverse(p.begin(), p.end());
    return p;
}

// The convex pieces the outline is swept in: itself, or its triangles.
std::vector<Polygon> ConvexPieces(const Polygon& outline)
{
    if (turncut::IsConvex(outline))
        return {outline};
    return turncut::Triangulate(outline);
}

Polygon Placed(const Polygon& piece, const txpos& at)
{
    Polygon out;
    out.reserve(piece.size());
    for (const ZX& p : piece)
        out.push_back({p.z + at.z, p.x + at.x});
    return out;
}

// Below the axis the region is cut by its mirror image; the solid of revolution keeps x >= 0.
Polygon ToRevolvedSide(Polygon p, const txpos& s, const txpos& e)
{
    if ((s.x < 0 && e.x < 1e-10) || (e.x < 0 && s.x < 1e-10)) {
        for (ZX& q : p)
            q.x = -q.x;
        std::reverse(p.begin(), p.end());
    }
    return turncut::ClipAtAxis(p);
}

// Where the revolves of one move go: to the subtraction, or in feature mode to the
// feature search, which adds up its hits and leaves the stock as it is.
struct RevolveTarget {
    SLbass* bass;
    bool feature;
    txpos start, end;               // the move in the stock frame (feature search)
    const tagSLm4x4s* rotation;     // the tool rotation (feature search)
    long hits = 0;
};

// Hands one revolve to the subtraction (the facets are copied there) or the feature search.
long Subtract(RevolveTarget& target, const Polygon& profile, const Revolve& r, long colour)
{
    FacetsPtr set(turncut::RevolvePolygon(profile, r, colour));
    if (!set)
        return kTxlErrNoMemory;
    if (target.feature) {
        const long found = slFeatureBass(target.bass, set.get(), target.start, target.end, target.rotation, nullptr);
        if (found < 0)
            return found;
        target.hits += found;
        return 0;
    }
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    slBassSubtractPush(target.bass, set.get(), &identity, nullptr);
    return 0;
}

// The profile revolved a full turn in four chunks, each one step longer than a quarter so
// that neighbouring chunks overlap.
long RevolvePlain(RevolveTarget& target, const Polygon& profile, double startAngle, long colour)
{
    if (profile.size() < 3)
        return 0;
    const double step = static_cast<double>(g_division.stepDegrees);
    for (int k = 0; k < 4; ++k) {
        const Revolve r{k * 90.0, (k + 1) * 90.0 + step, g_division.stepsPerChunk, 0, 0, -startAngle};
        if (const long status = Subtract(target, profile, r, colour); status < 0)
            return status;
    }
    return 0;
}

struct SweepCall {
    RevolveTarget* target;
    const std::vector<Polygon>* pieces;
    double startAngle;
    long colour;
    long status;
};

// One straight stretch of the move: each piece's region is the hull of the piece at both
// ends (the piece at the start alone for a stretch too short to sweep).
void SweepStretch(void* context, txpos s, txpos e, txpos, txpos, long, txpos, double, long* stop)
{
    auto* call = static_cast<SweepCall*>(context);
    const double dx = e.x - s.x, dz = e.z - s.z;
    const bool still = dx * dx + dz * dz < kShortSweep2;
    for (const Polygon& piece : *call->pieces) {
        std::vector<ZX> points = Placed(piece, s);
        if (!still) {
            const Polygon atEnd = Placed(piece, e);
            points.insert(points.end(), atEnd.begin(), atEnd.end());
        }
        const Polygon region = ToRevolvedSide(turncut::ConvexHull(points), s, e);
        if (const long status = RevolvePlain(*call->target, region, call->startAngle, call->colour); status < 0) {
            call->status = status;
            *stop = kRvlStopDivision;
            return;
        }
    }
}

// A thread: each piece turned helically, a quarter at a time, one lead per turn.
long RevolveThread(RevolveTarget& target, const std::vector<Polygon>& pieces, const txpos& s, const txpos& e, double lead,
                   double startAngle, long colour)
{
    if (!(lead > 0))
        return kTxlErrArgument;
    const double turns = std::fabs((e.z - s.z) / lead);
    if (!(turns <= kMaxThreadTurns))
        return kTxlErrArgument;
    const double advanceZ = (e.z - s.z) / turns, advanceX = (e.x - s.x) / turns;
    const double whole = std::floor(turns);
    const double fraction = turns - whole;
    for (const Polygon& piece : pieces) {
        const Polygon profile = ToRevolvedSide(Placed(piece, s), s, s);
        if (profile.size() < 3)
            continue;
        for (double t = 0; t < whole + (fraction >= 1e-10 ? 1 : 0); t += 1) {
            const double last = t < whole ? 360.0 : fraction * 360.0;
            Polygon moved = profile;
            for (ZX& q : moved)
                q.z += t * advanceZ, q.x += t * advanceX;
            for (int k = 0; k < 4 && k * 90.0 < last; ++k) {
                const double a1 = std::fmin((k + 1) * 90.0, last);
                const long steps = std::max(1L, std::lround((a1 - k * 90.0) / g_division.stepDegrees));
                const Revolve r{k * 90.0, a1, steps, advanceZ, advanceX, -startAngle};
                if (const long status = Subtract(target, moved, r, colour); status < 0)
                    return status;
            }
        }
    }
    return 0;
}

long CutTileStock(TXLstock* stock, tagBiteShape* shape, long flags, const txpos& s, const txpos& e, const txpos& c,
                  long colour, double lead, double startAngle, const tagSLm4x4s* rotation)
{
    if (!stock->bass || !shape)
        return kTxlErrArgument;
    const Polygon outline = CuttingOutline(*shape, rotation);
    if (outline.size() < 3 || turncut::SelfCrossing(outline))
        return kTxlErrArgument;
    const std::vector<Polygon> pieces = ConvexPieces(outline);
    if (pieces.empty())
        return kTxlErrArgument;
    if (shape->buildState != 0 || !shape->outline)
        return 0;
    RevolveTarget target{stock->bass, (flags & kTxlCutFeature) != 0, s, e, rotation};
    if ((flags & kTurnThread) && std::fabs(e.z - s.z) > 1e-10) {
        const long status = RevolveThread(target, pieces, s, e, lead, startAngle, colour);
        return status < 0 ? status : target.hits;
    }
    long kind = 0;
    if (flags & kTurnLinear)
        kind = kRvlLine;
    else if (flags & kTurnArcCw)
        kind = kRvlArcCw;
    else if (flags & kTurnArcCcw)
        kind = kRvlArcCcw;
    if (kind == 0)
        return 0;
    const double length2 = kind == kRvlLine ? (e.x - s.x) * (e.x - s.x) + (e.z - s.z) * (e.z - s.z) : 1.0;
    if (length2 <= 1e-6)
        return 0;
    SweepCall call{&target, &pieces, startAngle, colour, 0};
    slRvlDivideWith(kind, s, e, c, kind == kRvlLine ? 1 : kArcDivisionsPerTurn, SweepStretch, &call);
    return call.status < 0 ? call.status : target.hits;
}

// Start, end and centre into the stock frame and the turning plane; the arc's kind from the
// side its centre lies on.
long ToTurningPlane(const TXLstock& stock, const tagSLm4x4s* plane, long flags, long* kind, txpos* s, txpos* e, txpos* c)
{
    *s = slvec::Sub(*s, stock.settingPos);
    *e = slvec::Sub(*e, stock.settingPos);
    *c = slvec::Sub(*c, stock.settingPos);
    const bool arc = *kind == kRvlArcCw || *kind == kRvlArcCcw || (flags & (kTurnArcCw | kTurnArcCcw));
    if (txlTurnConvZXMove(s, e, arc ? c : nullptr, plane) != 1)
        return kErrNotInPlane;
    if (*kind == kRvlArcCw || *kind == kRvlArcCcw)
        *kind = slG2LeftRight(e->z - s->z, e->x - s->x, c->z - s->z, c->x - s->x) < 0 ? kRvlArcCw : kRvlArcCcw;
    return 0;
}

} // namespace

TXL_API long txlSetDivCntTurnCutStock(long count)
{
    if (count < 1)
        return kTxlErrArgument;
    if (count > 360)
        count = 360;
    while (360 % count != 0)
        ++count;
    g_division.stepDegrees = 360 / count;
    g_division.stepsPerChunk = (g_division.stepDegrees + 90) / g_division.stepDegrees;
    return 0;
}

TXL_API void txlGetDivTurnCutStock(long* stepDegrees, long* stepsPerChunk)
{
    if (stepDegrees)
        *stepDegrees = g_division.stepDegrees;
    if (stepsPerChunk)
        *stepsPerChunk = g_division.stepsPerChunk;
}

TXL_API long txlLinTurnStock(TXLstock* stock, tagToolList* tool, long flags, txpos start, txpos end, txpos centre,
                             long attribute, double lead, double startAngle, const tagSLm4x4s* plane,
                             const tagSLm4x4s* rotation, long mode, long kind)
{
    if (!stock || !tool || !tool->biteShape)
        return kTxlErrRefused;
    tagBiteShape* shape = tool->biteShape;
    if (mode & kModeTile)
        kind = kRvlLine;
    if (const long status = ToTurningPlane(*stock, plane, flags, &kind, &start, &end, &centre); status != 0)
        return status;
    if (ShortMove(start, end))
        return 0;
    if ((flags & kTxlCutFeature) && !(stock->bass && slNeedSearchFeatureBass(stock->bass, tool->cutColor)))
        return 0;
    long profileResult = 0;
    long gate = 1;
    // In feature mode nothing is removed: the profile is left alone (a move run again over
    // a finished profile would cut nothing and so never reach the feature search).
    if ((mode & kModeProfile) && stock->profile && !(flags & kTxlCutFeature)) {
        profileResult =
            CutProfile(stock, shape, flags, start, end, centre, attribute, lead, startAngle, rotation, kind);
        gate = profileResult == 0 && (flags & kTurnThread) ? 1 : profileResult;
    }
    // The faces the revolve leaves take the tool's cut colour, as a milling cut's do.
    if ((mode & kModeTile) && gate > 0 && stock->bass)
        return CutTileStock(stock, shape, flags, start, end, centre, tool->cutColor, lead, startAngle, rotation);
    return profileResult;
}

TXL_API long txlArcTurnStock(TXLstock* stock, tagToolList* tool, long flags, txpos start, txpos end, txpos centre,
                             long attribute, double lead, double startAngle, const tagSLm4x4s* plane,
                             const tagSLm4x4s* rotation, long mode)
{
    if (!stock || !tool || !tool->biteShape)
        return kTxlErrRefused;
    long kind = kRvlArcCw;
    if (const long status = ToTurningPlane(*stock, plane, flags, &kind, &start, &end, &centre); status != 0)
        return status;
    if (ShortMove(start, end) || !(mode & kModeProfile) || !stock->profile)
        return 0;
    return CutProfile(stock, tool->biteShape, flags, start, end, centre, attribute, lead, startAngle, rotation, 0);
}
