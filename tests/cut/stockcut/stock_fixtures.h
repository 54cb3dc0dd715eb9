// Small stocks and work-file headers for the stock object tests: a box tile stock on a
// coarse grid, ready for cutting, the 128-byte header the engine puts before a body, and
// the box a placed stock shows.
#pragma once
#include <algorithm>
#include <cstring>
#include <string>

#include "sl_aabb.h"
#include "sl_bass.h"
#include "sl_bass_build.h"
#include "sl_bass_subtract.h"
#include "sl_matrix.h"
#include "sl_view_bass.h"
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

// The machine-frame box of the stock's tile stock as its placement shows it, after setting
// its posture and its position again: the body box's corners moved by the body origin and
// turned by the placement matrix.
inline void TileStockWorldBox(TXLstock* stock, txpos* lo, txpos* hi)
{
    slSetBassPosture(stock->bass);
    txlSetStockSettingPos(stock, stock->settingPos);
    txpos bmin, bmax;
    slMinMaxBass(&bmin, &bmax, stock->bass);
    SLbassPlacementState placed{};
    slGetBassPlacementState(stock->bass, &placed);
    const txpos o = slGetBodyOriginInWorld(stock->bass);
    *lo = {1e300, 1e300, 1e300}, *hi = {-1e300, -1e300, -1e300};
    for (int corner = 0; corner < 8; ++corner) {
        txpos p{corner & 1 ? bmax.x : bmin.x, corner & 2 ? bmax.y : bmin.y, corner & 4 ? bmax.z : bmin.z};
        p = slMultiM4x4(slAddPoint(p, o), &placed.placement);
        *lo = {std::min(lo->x, p.x), std::min(lo->y, p.y), std::min(lo->z, p.z)};
        *hi = {std::max(hi->x, p.x), std::max(hi->y, p.y), std::max(hi->z, p.z)};
    }
}
