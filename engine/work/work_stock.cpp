// The work model's few touches of a work's stock object: freeing it and handing it the
// work's fineness.
#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "txl_stock.h"
#include "work/work_units.h"

namespace {
constexpr int kFinenessItem = 2;
}

void wrkReleaseStock(TXLstock* stock)
{
    // subtractions queued on the pool may still write into the tile stock
    if (stock && slBassThreadPoolGetSize() > 0)
        slBassThreadPoolWait();
    txlDestroyStock(stock);
}

void wrkSetStockFineness(TXLstock* stock, int32_t fineness)
{
    if (stock && stock->bass)
        slSetBassItems(stock->bass, kFinenessItem, fineness);
}

int32_t wrkGetStockFineness(const TXLstock* stock, int32_t fallback)
{
    double fineness = fallback;
    if (stock && stock->bass)
        slGetBassItems(stock->bass, kFinenessItem, &fineness);
    return static_cast<int32_t>(fineness);
}
