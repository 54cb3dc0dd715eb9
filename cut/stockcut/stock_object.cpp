// The stock object's lifecycle, its setting position and its removed-volume count. The
// object owns its tile stock, profile and profile facets; dropping the profile always
// drops the facets with it.
#include <cstdlib>

#include "sl_bass.h"
#include "sl_facets.h"
#include "sl_rvl.h"
#include "stock_internal.h"
#include "txl_stock.h"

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
        return kTxlStockErrArgument;
    StockDropProfile(stock);
    return kTxlStockOk;
}

TXL_API long txlSetStockSettingPos(TXLstock* stock, txpos position)
{
    if (!stock)
        return kTxlStockErrArgument;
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
        return kTxlStockErrArgument;
    *position = stock->settingPos;
    return kTxlStockOk;
}

TXL_API long txlInitStockCutVolume(TXLstock* stock)
{
    if (stock && stock->bass)
        slInitSubtSizeBass(stock->bass);
    return kTxlStockOk;
}

TXL_API long txlGetStockCutVolume(TXLstock* stock, double* volume)
{
    if (stock && stock->bass && volume)
        slGetBassCutVolume(stock->bass, volume);
    return kTxlStockOk;
}
