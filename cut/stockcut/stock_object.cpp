// The stock object's lifecycle, its setting position and its removed-volume count. The
// object owns its tile stock, profile and profile facets; dropping the profile always
// drops the facets with it.
#include <cmath>
#include <cstdlib>

#include "sl_bass.h"
#include "sl_bass_analysis.h"
#include "sl_bass_subtract.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "stockcut/stock_internal.h"
#include "txl_stock.h"
#include "tx_math.h"

namespace {

constexpr double kZeroAngle = 1e-10;

} // namespace

void StockDropProfile(TXLstock* stock)
{
    stock->profile = slDestroyRvl(stock->profile);
    stock->profileFacets = slDestroyFacets(stock->profileFacets);
}

void StockDropAll(TXLstock* stock)
{
    stock->bass = slDestroyBass(stock->bass);
    StockDropProfile(stock);
}

TXL_API TXLstock* txlCreateStock()
{
    return static_cast<TXLstock*>(std::calloc(1, sizeof(TXLstock)));
}

TXL_API TXLstock* txlDestroyStock(TXLstock* stock)
{
    if (stock) {
        StockDropAll(stock);
        std::free(stock);
    }
    return nullptr;
}

TXL_API long txlResetStock(TXLstock* stock)
{
    if (stock)
        StockDropAll(stock);
    return kTxlStockOk;
}

TXL_API long txlDestroyStockRvl(TXLstock* stock)
{
    if (!stock)
        return kTxlErrArgument;
    StockDropProfile(stock);
    return kTxlStockOk;
}

TXL_API long txlSetStockSettingPos(TXLstock* stock, txpos position)
{
    if (!stock)
        return kTxlErrArgument;
    if (stock->bass) {
        slPositionBass(stock->bass, position);
        slSetBassMc(stock->bass);
    }
    stock->settingPos = position;
    return kTxlStockOk;
}

TXL_API long txlGetStockSettingPos(TXLstock* stock, txpos* position)
{
    if (!stock || !position)
        return kTxlErrArgument;
    *position = stock->settingPos;
    return kTxlStockOk;
}

// Both wait for the moves already queued on the stock, so that the count starts and ends
// between two moves and is never read while a worker adds to it.
TXL_API long txlInitStockCutVolume(TXLstock* stock)
{
    if (stock && stock->bass) {
        slBassSubtractGetResult(stock->bass);
        slInitSubtSizeBass(stock->bass);
    }
    return kTxlStockOk;
}

TXL_API long txlGetStockCutVolume(TXLstock* stock, double* volume)
{
    if (stock && stock->bass && volume) {
        slBassSubtractGetResult(stock->bass);
        slGetBassCutVolume(stock->bass, volume);
    }
    return kTxlStockOk;
}

TXL_API void txlRequestApplyMillCutStockRvl(TXLstock* stock)
{
    if (stock)
        stock->profileRequest = 1;
}

TXL_API long txlApplyMillCutStockRvl(TXLstock* stock)
{
    if (!stock || !stock->bass || !stock->profile || !stock->profileRequest)
        return kTxlStockOk;
    stock->profileRequest = 0;
    // Cells of half a tile: fine enough that a milled face moves the outline by at most
    // half a tile, coarse enough that the raster stays small.
    return slApplyMillCutRvl(stock->profile, stock->bass, slGetBassTileSize(stock->bass) / 2);
}

// Rotations about X by -x, then Y by +y, then Z by -z degrees, each applied after the
// ones before; angles of at most 1e-10 are skipped.
TXL_API tagSLm4x4s txlCreateRotateMcStock(txpos angles)
{
    tagSLm4x4s m, r;
    slM4x4pReset(&m);
    if (std::fabs(angles.x) > kZeroAngle) {
        slM4x4pRotX(&r, -angles.x * kDegToRad);
        slM4x4pConcate(&m, &m, &r);
    }
    if (std::fabs(angles.y) > kZeroAngle) {
        slM4x4pRotY(&r, angles.y * kDegToRad);
        slM4x4pConcate(&m, &m, &r);
    }
    if (std::fabs(angles.z) > kZeroAngle) {
        slM4x4pRotZ(&r, -angles.z * kDegToRad);
        slM4x4pConcate(&m, &m, &r);
    }
    return m;
}
