// Small stocks and work-file headers for the stock object tests: a box tile stock on a
// coarse grid, ready for cutting, and the 128-byte header the engine puts before a body.
#pragma once
#include <cstring>
#include <string>

#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "txl_stock.h"

// Four 32-byte fields padded with blanks, a zero in the last byte.
inline std::string WorkFileHeader(const char* bodyWord = "WORK_FILE2", const char* first = "TARVEX_FILE_HEADER")
{
    std::string header(kTxlStockHeaderBytes, ' ');
    const char* fields[4] = {first, "TILE", "14.0$", bodyWord};
    for (int i = 0; i < 4; ++i)
        std::memcpy(header.data() + 32 * i, fields[i], std::strlen(fields[i]));
    header[kTxlStockHeaderBytes - 1] = '\0';
    return header;
}

// A stock object over a box from the origin to the sizes, with its subtraction engine and
// collision tree. `fineness` is the tile-size step (1 coarse .. 14 fine).
inline TXLstock* MakeBoxStock(double sx, double sy, double sz, double fineness = 1)
{
    TXLstock* stock = txlCreateStock();
    stock->bass = slCreateBass();
    tagBassItems items{0, -1, fineness};
    slSetBassAllItems(stock->bass, &items);
    if (slBuildBassBox(stock->bass, sx, sy, sz, 3, txpos{0, 0, 0}) != 0)
        return txlDestroyStock(stock);
    slBassSubtractInit(stock->bass);
    slBuildAABBTreeModelBass(stock->bass);
    return stock;
}
