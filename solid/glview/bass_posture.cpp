// The tile stock's posture: its accumulated rotation, the clean posture matrix and angles
// derived from it, and drawing a stock at a placement given for one draw.
#include "sl_angle.h"
#include "sl_bass.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "sl_view_bass.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_thread_pool.h"
#include "tilestock/collinear_bars.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a stock's accumulated rotation into a placement for display. slRotateBass multiplies turns
// into MatRotation only; slSetBassPosture then derives the posture matrix, its inverse and the
// three angles from it, so it has to run after the last turn. slShowBassEx does both for one draw,
// on top of a saved Placement that it puts back afterwards. slOptimModelBass stands apart and
// thins a tile's bar lists.
constexpr double kTiny = 1e-10;

tagSLm4x4s rotation(int first, int second, double radians)
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    const double c = std::cos(radians), s = std::sin(radians);
    m.m[first * 4 + first] = c;
    m.m[first * 4 + second] = s;
    m.m[second * 4 + first] = -s;
    m.m[second * 4 + second] = c;
    return m;
}

tagSLm4x4s rotX(double a)
{
    return rotation(1, 2, a);
}
tagSLm4x4s rotY(double a)
{
    return rotation(2, 0, a);
}
tagSLm4x4s rotZ(double a)
{
    return rotation(0, 1, a);
}

// Without this, noise could decide an angle: for a Z axis turned onto X, (1, 1e-17, 1e-17) would
// give alpha = atan2(-1e-17, 1e-17), or -45 degrees, where the cleaned point gives 0.
txpos cleaned(txpos p)
{
    for (double* v : {&p.x, &p.y, &p.z})
        if (std::fabs(*v) <= kTiny)
            *v = 0;
    return p;
}

// Every placement field that a draw at another placement changes.
struct Placement {
    txpos bodyOrigin;
    tagSLm4x4s posture, placement, rotation, placementInv, postureInv;
    double angles[3];

    explicit Placement(const SLbass* s)
        : bodyOrigin(s->BodyOriginInWorld), posture(s->MatPosture), placement(s->MatPlacement),
          rotation(s->MatRotation), placementInv(s->MatPlacementInv), postureInv(s->MatPostureInv),
          angles{s->dRotA, s->dRotB, s->dRotC}
    {
    }

    void restore(SLbass* s) const
    {
        s->BodyOriginInWorld = bodyOrigin;
        // Not saved but rebuilt as body origin plus offset, the same sum slShowBassEx uses.
        const txpos& b = s->BassOriginInBody;
        s->BassOriginInWorld = {b.x + bodyOrigin.x, b.y + bodyOrigin.y, b.z + bodyOrigin.z};
        s->MatPosture = posture;
        s->MatPlacement = placement;
        s->MatRotation = rotation;
        s->MatPlacementInv = placementInv;
        s->MatPostureInv = postureInv;
        s->dRotA = angles[0];
        s->dRotB = angles[1];
        s->dRotC = angles[2];
    }
};

} // namespace

int slRotateBass(SLbass* stock, double ax, double ay, double az, double angle)
{
    if (!stock)
        return static_cast<int>(kSlBassErrNoStock);
    // A NaN or infinity would spread through the accumulated matrix and stay there for later
    // turns.
    if (!std::isfinite(angle))
        return kSlErrGeneral;
    const double a = angle * kDegree;
    tagSLm4x4s r;
    // Axes are compared exactly: any other vector, (0, 0, 2) for example, yields the identity and
    // the call still returns 0.
    if (ax == 1 && ay == 0 && az == 0)
        r = rotX(a);
    else if (ax == 0 && ay == 1 && az == 0)
        r = rotY(-a);
    else if (ax == 0 && ay == 0 && az == 1)
        r = rotZ(a);
    else
        slM4x4pReset(&r);
    stock->MatRotation = slM4x4Concate(stock->MatRotation, r);
    for (double& v : stock->MatRotation.m)
        if (std::fabs(v) < kTiny)
            v = 0;
    return 0;
}

int slSetBassPosture(SLbass* stock)
{
    if (!stock)
        return static_cast<int>(kSlBassErrNoStock);
    const txpos p1 = cleaned(slMultiM4x4({1, 0, 0}, &stock->MatRotation));
    const txpos p2 = cleaned(slMultiM4x4({0, 0, 1}, &stock->MatRotation));
    const double alpha = std::atan2(-p2.y, p2.z);
    const double beta = std::atan2(p2.x, std::sqrt(p2.y * p2.y + p2.z * p2.z));
    // Where X lands after the turns about Y and X alone. The angle left between q and p1 is the
    // turn about Z.
    const txpos q = {std::cos(beta), std::sin(alpha) * std::sin(beta), -std::cos(alpha) * std::sin(beta)};
    const double lengths = std::sqrt(slvec::Dot(q, q) * slvec::Dot(p1, p1));
    // A rotation that collapses X leaves no turn about Z to measure.
    double gamma = lengths > kTiny ? std::acos(std::clamp(slvec::Dot(q, p1) / lengths, -1.0, 1.0)) : 0;
    if (gamma != 0) {
        // q and p1 are both square to p2, so their cross product lies along it, and an opposite
        // sign means a negative turn. X turned onto Y gives n = (0, 0, 1) with p2 = (0, 0, 1), so
        // gamma stays +90 degrees and dRotC becomes -90.
        const txpos n = {q.y * p1.z - q.z * p1.y, q.z * p1.x - q.x * p1.z, q.x * p1.y - q.y * p1.x};
        if (n.x * p2.x < 0 || n.y * p2.y < 0 || n.z * p2.z < 0)
            gamma = -gamma;
    }
    stock->dRotA = -alpha / kDegree;
    stock->dRotB = -beta / kDegree;
    stock->dRotC = -gamma / kDegree;
    stock->MatPosture = slM4x4Concate(slM4x4Concate(rotZ(gamma), rotY(beta)), rotX(alpha));
    stock->MatPostureInv = slM4x4Inverse(stock->MatPosture);
    return 0;
}

int slOptimModelBass(SLbass* stock, int tile)
{
    if (!BassHasStore(stock) || tile < 1 || tile > stock->pTiles->nTileCntX * stock->pTiles->nTileCntY)
        return 0;
    long removed = 0;
    for (int set = 0; set < 2; ++set)
        if (BassBarVector* bars = BassBoard(stock, set, tile))
            removed += BassRemoveCollinearBars(*bars);
    // Only a real removal marks the stock as rewritten.
    if (removed > 0)
        BassMarkStockRewritten(*stock->pTiles);
    return static_cast<int>(removed);
}

int slShowBassEx(int flags, SLbass* stock, SLview* view, long index, const txpos* origin, const tagSLm4x4s* matrix)
{
    if (!stock)
        return kSlErrGeneral;
    BassThreadPool::Instance().WaitAll();
    // Has to be taken before the first change below. A return added ahead of restore would leave
    // the stock at the temporary placement.
    const Placement saved(stock);
    if (matrix)
        stock->MatRotation = slM4x4Concate(stock->MatRotation, *matrix);
    slSetBassPosture(stock);
    if (origin) {
        stock->BodyOriginInWorld = *origin;
        const txpos& b = stock->BassOriginInBody;
        stock->BassOriginInWorld = {b.x + origin->x, b.y + origin->y, b.z + origin->z};
    }
    slSetBassMc(stock);
    const int result = slShowBass_OLD(flags, stock, view, index, nullptr);
    saved.restore(stock);
    return result;
}
