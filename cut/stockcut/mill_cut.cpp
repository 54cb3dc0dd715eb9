// The milling cut of one linear move into the tile stock.
#include "txl_stock.h"

TXL_API long txlLinMillStock(TXLstock*, tagToolList* tool, long, txpos, txpos, const tagSLm4x4s* posture,
                             const tagSLm4x4s* toolFrame, long* direction, long, double, long* cutResult,
                             long* checkResult)
{
    if (!tool || !posture || !toolFrame || !direction)
        return kTxlStockErrCall;
    if (cutResult)
        *cutResult = 0;
    if (checkResult)
        *checkResult = 0;
    return kTxlStockOk;
}
