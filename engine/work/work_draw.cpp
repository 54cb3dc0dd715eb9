// Drawing and picking the works in a 3D view.
#include "work/work_draw.h"

#include "sl_bass.h"
#include "sl_bass_pool.h"
#include "sl_view_bass.h"
#include "view/view_postures.h"
#include "work/stock_engine_slots.h"
#include "work/tile_stock.h"
#include "work/work_units.h"

void wrkDrawWorks(postures* view, uint32_t flags)
{
    const WrkDrawSlot draw = wrkStockEngineSlots().draw;
    if (!draw || !view)
        return;
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work)
        draw(work, view, flags);
}

long wrkViewStockCount()
{
    long count = 1;
    for (int32_t work = 0; work < kWrkWorkTableSize; ++work)
        if (wrkTileBassOf(work))
            count = work + 1;
    return count;
}

namespace {

// The stock with every queued subtraction landed, or null.
SLbass* settledStock(int32_t work)
{
    SLbass* stock = wrkTileBassOf(work);
    if (stock)
        slBassThreadPoolWait();
    return stock;
}

} // namespace

void wrkTileDrawStock(int32_t work, postures* view, uint32_t flags)
{
    if (SLbass* stock = view ? settledStock(work) : nullptr)
        slShowBass_OLD(static_cast<int>((flags | kViewDrawTileMode) & ~static_cast<uint32_t>(kBassShowPick)), stock,
                       view->view, work, nullptr);
}

long wrkTilePickStock(int32_t work, postures* view)
{
    SLbass* stock = view ? settledStock(work) : nullptr;
    if (!stock)
        return -1;
    if (slShowBass_OLD(kBassShowPick | kBassShowTileMode, stock, view->view, work, nullptr) != 0)
        return -1;
    long column = 0, row = 0;
    double z = 0;
    if (slGetBassPick(stock, &column, &row, &z) != 1)
        return 0;
    view->pickWork = work;
    view->pickTile[0] = static_cast<int32_t>(column);
    view->pickTile[1] = static_cast<int32_t>(row);
    view->pickZ = z;
    return 1;
}
