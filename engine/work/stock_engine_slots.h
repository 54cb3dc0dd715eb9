// The entry points of the active stock engine and the cut of every work that each
// interpolation step makes through them. Until a stock engine is installed every slot is
// a no-op, so moves run (and can be counted) without a stock.
#pragma once
#include "sl_types.h"

struct StockEngineSlots {
    void (*cutMove)(const txpos& start, const txpos& end) = nullptr;
    long (*loadWork)(const wchar_t* path) = nullptr;
    long (*saveWork)(const wchar_t* path) = nullptr;
    long (*buildFromShape)() = nullptr;
    void (*draw)() = nullptr;
    void (*show)() = nullptr;
    void (*drawVariant1)() = nullptr;
    void (*drawVariant2)() = nullptr;
    void (*gridCell)(int x, int y) = nullptr;
};

StockEngineSlots& wrkStockEngineSlots();
// Cuts the move start→end on every work through the cut slot (nothing without one).
void wrkCutAllWorks(const txpos& start, const txpos& end);
