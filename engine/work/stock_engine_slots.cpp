// The stock engine's slot table; empty until a stock engine fills it.
#include "stock_engine_slots.h"

StockEngineSlots& wrkStockEngineSlots()
{
    static StockEngineSlots slots;
    return slots;
}

void wrkCutAllWorks(const txpos& start, const txpos& end)
{
    if (auto cut = wrkStockEngineSlots().cutMove)
        cut(start, end);
}
