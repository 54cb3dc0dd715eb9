// Placement operations of the stock object: moving its anchor, turning it by angles or by a
// matrix, and turning it end for end. The revolved profile turns about the stock's Z axis,
// so an operation that tilts that axis drops the profile (and its facets).
#include <cmath>

#include "sl_bass.h"
#include "sl_matrix.h"
#include "sl_rvl_ops.h"
#include "sl_view_bass.h"
#include "stockcut/stock_internal.h"
#include "txl_stock.h"

namespace {

constexpr double kSmall = 1e-10;

bool tilted(double aboutX, double aboutY) { return std::fabs(aboutX) > kSmall || std::fabs(aboutY) > kSmall; }

} // namespace

TXL_API int txlSetAncPointStock(TXLstock* stock, txpos point)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    if (stock->bass) {
        // the point is a machine-frame shift; the anchor lives in the turned stock's frame
        SLbassPlacementState placed{};
        slGetBassPlacementState(stock->bass, &placed);
        slSetAncPointBass(stock->bass, slMultiM3x3(point, &placed.postureInv));
    }
    if (stock->profile) {
        if (tilted(point.x, point.y))
            StockDropProfile(stock);
        else
            slTransRvl(stock->profile, {0, 0, -point.z});
    }
    return static_cast<int>(kTxlStockOk);
}

TXL_API long txlRotateStock(TXLstock* stock, const txpos* angles, const txpos* centre)
{
    if (!stock)
        return kTxlErrArgument;
    if (!angles)
        return kTxlStockOk;
    if (stock->bass) {
        const double byAxis[3][4] = {{1, 0, 0, angles->x}, {0, 1, 0, angles->y}, {0, 0, 1, angles->z}};
        for (const auto& a : byAxis)
            if (std::fabs(a[3]) > kSmall)
                slRotateBass(stock->bass, a[0], a[1], a[2], a[3]);
    }
    if (stock->profile && tilted(angles->x, angles->y))
        StockDropProfile(stock);
    if (centre) {
        // the anchor that makes the turn go about the centre instead of the body origin
        tagSLm4x4s toCentre, fromCentre;
        slM4x4pTransi(&toCentre, centre->x, centre->y, centre->z);
        slM4x4pTransn(&fromCentre, centre->x, centre->y, centre->z);
        const tagSLm4x4s about =
            slM4x4Concate(slM4x4Concate(toCentre, slM4x4Inverse(txlCreateRotateMcStock(*angles))), fromCentre);
        txlSetAncPointStock(stock, slMultiM4x4({0, 0, 0}, &about));
    }
    return kTxlStockOk;
}

TXL_API long txlRotateStockMt(TXLstock* stock, const tagSLm4x4s* matrix)
{
    if (!stock || !matrix || !stock->bass)
        return kTxlStockOk;
    SLbassPlacementState before{}, after{};
    slSetBassPosture(stock->bass);
    slGetBassPlacementState(stock->bass, &before);
    const tagSLm4x4s turned = slM4x4Concate(before.rotation, *matrix);
    slSetBassRotation(stock->bass, &turned);
    slSetBassPosture(stock->bass);
    slGetBassPlacementState(stock->bass, &after);
    // the posture angles about X and Y tell whether the stock's axis moved
    if (stock->profile && tilted(after.rotA - before.rotA, after.rotB - before.rotB))
        StockDropProfile(stock);
    return kTxlStockOk;
}

TXL_API int txlXReverseStock(TXLstock* stock)
{
    if (!stock)
        return static_cast<int>(kTxlErrArgument);
    if (stock->bass)
        slRotateBass(stock->bass, 1, 0, 0, 180);
    if (stock->profile)
        slMirrorXRvl(stock->profile);
    return static_cast<int>(kTxlStockOk);
}
