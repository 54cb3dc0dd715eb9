// Placement of a tile stock in the world (move, position, anchor, placement matrices) and
// the view-section settings the renderer reads.
#include <cmath>

#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

namespace {

// Three origins are kept in step here: the body in the world, the tile grid in the world, and the
// grid relative to the body. The moving functions change origins only, so slSetBassMc has to run
// after them before MatPlacement or its inverse is used again. slSetBassViewSec depends on that
// inverse to bring a section point into grid coordinates.
constexpr double kAxisTolerance = 1e-10;

using namespace slvec;

} // namespace

// Both origins shift by the same v, so BassOriginInBody, their difference, needs no change.
SL_API int slTransBass(SLbass* stock, txpos v)
{
    if (!stock)
        return static_cast<int>(kSlBassErrNoStock);
    stock->BodyOriginInWorld = Add(stock->BodyOriginInWorld, v);
    stock->BassOriginInWorld = Add(stock->BassOriginInWorld, v);
    return 0;
}

// With BassOriginInBody.x at -5 and p.x at 100, the grid origin lands at x 95.
SL_API int slPositionBass(SLbass* stock, txpos p)
{
    if (!stock)
        return static_cast<int>(kSlBassErrNoStock);
    stock->BodyOriginInWorld = p;
    stock->BassOriginInWorld = Add(stock->BassOriginInBody, p);
    return 0;
}

// Moves the anchor while the grid stays where it is in the world. With a.x = 10, body limits of 0
// and 50 become -10 and 40.
SL_API int slSetAncPointBass(SLbass* stock, txpos a)
{
    if (!stock)
        return static_cast<int>(kSlBassErrNoStock);
    stock->BodyOriginInWorld = Add(stock->BodyOriginInWorld, a);
    // Needs the body origin already moved by the line above.
    stock->BassOriginInBody = Sub(stock->BassOriginInWorld, stock->BodyOriginInWorld);
    stock->MinInBody = Sub(stock->MinInBody, a);
    stock->MaxInBody = Sub(stock->MaxInBody, a);
    return 0;
}

SL_API txpos slGetBassOriginInBody(SLbass* stock) { return stock ? stock->BassOriginInBody : txpos{0, 0, 0}; }
SL_API txpos slGetBodyOriginInWorld(SLbass* stock) { return stock ? stock->BodyOriginInWorld : txpos{0, 0, 0}; }
SL_API txpos slGetBassOriginInWorld(SLbass* stock) { return stock ? stock->BassOriginInWorld : txpos{0, 0, 0}; }

// Turns the stock about its body origin: shift to zero, apply MatPosture, shift back.
SL_API int slSetBassMc(SLbass* stock)
{
    if (!stock)
        return static_cast<int>(kSlBassErrNoStock);
    const txpos& o = stock->BodyOriginInWorld;
    tagSLm4x4s toOrigin, back;
    slM4x4pTransn(&toOrigin, -o.x, -o.y, -o.z);
    slM4x4pTransn(&back, o.x, o.y, o.z);
    slM4x4pConcate(&stock->MatPlacement, &toOrigin, &stock->MatPosture);
    slM4x4pConcate(&stock->MatPlacement, &stock->MatPlacement, &back);
    stock->MatPlacementInv = slM4x4Inverse(stock->MatPlacement);
    return 0;
}

// Succeeds only if the turned axis still lies along a grid axis; on false the outputs stay
// unwritten. If the inverse posture takes +X to -Y, the result is Y with reverse 1.
SL_API bool slConvertAxisBassViewSec(const SLbass* stock, long axis, long reverse, long& outAxis, long& outReverse)
{
    if (!stock)
        return false;
    const double s = reverse ? -1.0 : 1.0;
    txpos u = axis == kBassAxisX ? txpos{s, 0, 0} : axis == kBassAxisY ? txpos{0, s, 0} : txpos{0, 0, s};
    txpos w = slMultiM4x4(u, &stock->MatPostureInv);
    auto small = [](double v) { return std::fabs(v) < kAxisTolerance; };
    if (small(w.y) && small(w.z)) {
        outAxis = kBassAxisX;
        outReverse = w.x <= 0 ? 1 : 0;
    } else if (!small(w.x)) {
        return false;
    } else if (small(w.z)) {
        outAxis = kBassAxisY;
        outReverse = w.y <= 0 ? 1 : 0;
    } else if (small(w.y)) {
        outAxis = kBassAxisZ;
        outReverse = w.z <= 0 ? 1 : 0;
    } else {
        return false;
    }
    return true;
}

SL_API void slSetBassViewSec(SLbass* stock, int active, int axis, const txpos& point, long reverse, int colour)
{
    if (!stock || !stock->pTiles || !stock->pTiles->pViewSection)
        return;
    txpos s = axis == kBassAxisX ? txpos{point.x, 0, 0}
              : axis == kBassAxisY ? txpos{0, point.y, 0}
                                   : txpos{0, 0, point.z};
    BassViewSection& view = *stock->pTiles->pViewSection;
    view.Pos = Sub(slMultiM4x4(s, &stock->MatPlacementInv), stock->BassOriginInWorld);
    // Preset because an oblique posture leaves both unwritten; the requested axis and direction
    // then stand.
    long outAxis = axis, outReverse = reverse;
    slConvertAxisBassViewSec(stock, axis, reverse, outAxis, outReverse);
    view.nActive = active;
    view.nAxis = static_cast<int32_t>(outAxis);
    view.nReverse = static_cast<int32_t>(outReverse);
    view.nColour = colour;
}
