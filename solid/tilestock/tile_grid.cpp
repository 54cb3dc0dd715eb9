// Forming the tile grid: the tile side from the box area and the items, a grid symmetric
// about the box's centre lines, tile counts, Z scale, empty tile store and reset placement.
#include "tilestock/tile_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "sl_matrix.h"

namespace {

// Tiles per unit area at divisor 1, per unit of item 0.
constexpr double kTilesPerArea = 1000000.0 * 0.03125;
constexpr double kMinFormDivisor = 0.1;
constexpr double kCountRemainderTolerance = 1e-10;

// Counts whole tiles plus one, and one more when a remainder is left: an extent of 10 with d 4
// gives 4, an extent of 8 gives 3. The tolerance ignores rounding noise just above a multiple.
int32_t TileCount(double extent, double d)
{
    double whole = std::trunc(extent / d);
    return static_cast<int32_t>(whole) + 1 + (std::fabs(extent - whole * d) >= kCountRemainderTolerance ? 1 : 0);
}

// One row more than the grid has, plus two bits: 4 columns by 3 rows give (3 + 1) * 4 + 2 = 18.
int TileStateBits(const BassTiles& tiles)
{
    return (tiles.nTileCntY + 1) * tiles.nTileCntX + 2;
}

void ResetPlacement(SLbass* stock, const txpos& origin)
{
    stock->BassOriginInBody = origin;
    stock->BassOriginInWorld = origin;
    stock->BodyOriginInWorld = txpos{0, 0, 0};
    stock->FormOrigin = origin;
    stock->FormSpare = txpos{0, 0, 0};
    stock->dRotA = stock->dRotB = stock->dRotC = 0;
    for (tagSLm4x4s* m : {&stock->MatPlacement, &stock->MatPlacementInv, &stock->MatPosture,
                          &stock->MatPostureInv, &stock->MatRotation})
        slM4x4pReset(m);
}

} // namespace

// The + 1 keeps a flat box from giving a zero side. A 100 by 100 box with factor 1 and divisor 1
// gives sqrt(10001 / 31250), about 0.566. If a is negative the side is 0, which BassFormGrid
// refuses.
double BassTileSizeFor(const txpos& min, const txpos& max, double factor, double divisor)
{
    double dx = max.x - min.x, dy = max.y - min.y;
    double a = dx * dy + 1;
    double g = a < 0 ? 0 : std::sqrt(a / (factor * kTilesPerArea));
    return g / divisor;
}

// The checks come before the first write, so a refused argument leaves the stock as it was. The
// extents run from origin, not from min.
int BassFormGrid(SLbass* stock, const txpos* min, const txpos* max, const txpos* origin, double ex, double ey,
                 double ez, double d)
{
    if (!stock || !stock->pTiles || !min || !max || !origin)
        return kSlBassErrBadArgument;
    // Written negated so that a NaN extent or tile size is refused as well.
    if (!(d < ex) || !(d < ey) || !(ez > 0) || !(d > 0))
        return kSlBassErrBoxTooSmall;
    // Compared as a double before the int32 casts below; the limit also keeps nx * ny within
    // int32.
    if (!(BassPlannedTileCount(ex, ey, d) <= kBassMaxTiles) || !std::isfinite(ez))
        return kSlErrNoMemory;
    const int32_t nx = TileCount(ex, d), ny = TileCount(ey, d);
    const int32_t count = nx * ny;
    BassTiles* tiles = stock->pTiles;
    try {
        tiles->pTouchedNext.assign(static_cast<size_t>(count) + 1, 0);
        stock->dTileSize = d;
        stock->dBarUnit = d / 1024;
        stock->MinInBody = *min;
        stock->MaxInBody = *max;
        ResetPlacement(stock, *origin);
        tiles->nTileCntX = nx;
        tiles->nTileCntY = ny;
        tiles->dInvTileSize = 1 / d;
        // Height ez above the origin lands on kBassZMax, so a taller box has coarser Z steps.
        tiles->dZScale = kBassZMax / ez;
        tiles->dZStep = 1 / tiles->dZScale;
        tiles->nTileCount = count;
        tiles->nTouchedHead = -1;
        tiles->DirtyWindow[0] = -1;
        BassMarkStockRewritten(*tiles);
        stock->FormMin = *min;
        stock->FormMax = *max;
        stock->dFormTileSizeDivisor = stock->dTileSizeDivisor;
        slDestroyBitMem(tiles->pChangedTiles);
        tiles->pChangedTiles = slCreateBitmem();
        if (!tiles->pChangedTiles)
            throw std::bad_alloc();
        // A buffer that cannot be had leaves the set empty; cutting then marks nothing.
        slBuildBitmem(tiles->pChangedTiles, TileStateBits(*tiles));
        delete tiles->pStore;
        // Nulled before the new store is allocated: if new throws, slClearBass in the handler must
        // not meet the deleted pointer.
        tiles->pStore = nullptr;
        auto* store = new BassTileStore;
        // Attached before its lists grow, so the stock still holds the store if a resize throws.
        tiles->pStore = store;
        BassResizeListVector(store->XBoards(), static_cast<size_t>(count) + 1);
        BassResizeListVector(store->YBoards(), static_cast<size_t>(count) + 1);
    } catch (const std::bad_alloc&) {
        slClearBass(stock);
        return kSlErrNoMemory;
    }
    return kSlOk;
}

BassGridPlan BassPlanForm(const SLbass* stock, const txpos& min, const txpos& max)
{
    BassGridPlan plan{};
    plan.d = BassTileSizeFor(min, max, stock->dTileCountFactor, stock->dTileSizeDivisor);
    plan.origin = txpos{0, 0, min.z};
    const double half[2] = {(max.x - min.x) * 0.5, (max.y - min.y) * 0.5};
    const double lows[2] = {min.x, min.y};
    double* outs[2] = {&plan.origin.x, &plan.origin.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Moves the origin outwards so that the centre line falls on a tile edge. For low 0, width
        // 10 and d 2, r is 1, so the origin is -1 and the centre lies 3 tiles from it. When r is 0
        // the origin still moves by one full tile.
        double r = half[axis] - std::trunc(half[axis] / plan.d) * plan.d;
        *outs[axis] = lows[axis] - (plan.d - r);
    }
    plan.ex = max.x - plan.origin.x;
    plan.ey = max.y - plan.origin.y;
    plan.ez = max.z - plan.origin.z;
    return plan;
}

// An upper bound on what TileCount leads to: extents 10 and 8 with d 4 plan 4 * 4 = 16 tiles,
// while 4 * 3 = 12 are formed.
double BassPlannedTileCount(double ex, double ey, double d)
{
    return (std::trunc(ex / d) + 2) * (std::trunc(ey / d) + 2);
}

SL_API int slFormBass(SLbass* stock, txpos* min, txpos* max)
{
    if (!stock || !min || !max)
        return kSlBassErrBadArgument;
    slClearBass(stock);
    // A divisor below 0.1, or NaN, ends here after the clearing, so kSlOk does not prove that a
    // grid was formed.
    if (!(stock->dTileSizeDivisor >= kMinFormDivisor))
        return kSlOk;
    BassGridPlan plan = BassPlanForm(stock, *min, *max);
    return BassFormGrid(stock, min, max, &plan.origin, plan.ex, plan.ey, plan.ez, plan.d);
}

// Takes the caller's origin and tile side as given, without centring; origin also serves as the
// box minimum.
SL_API int slSpecFormBass(SLbass* stock, txpos* corner, txpos* max, txpos* origin, double* tileSize)
{
    if (!stock || !corner || !max || !origin || !tileSize || !(*tileSize > 0))
        return kSlBassErrBadArgument;
    slClearBass(stock);
    return BassFormGrid(stock, origin, max, origin, max->x - origin->x, max->y - origin->y, max->z - origin->z,
                        *tileSize);
}

SL_API long slCalcTileSizeBass(txpos* min, txpos* max, long step, double factor, double* out)
{
    if (!min || !max || !out)
        return kSlErrGeneral;
    *out = BassTileSizeFor(*min, *max, factor, BassStepDivisor(static_cast<double>(step)));
    return kSlOk;
}

// The high corner comes from the tile counts, so it can lie beyond the box: 4 tiles of side 4
// reach 16 for an extent of 10.
SL_API long slGetBassTileSizeInBody(SLbass* stock, txpos& low, txpos& high)
{
    if (!stock || !stock->pTiles)
        return kSlErrGeneral;
    const BassTiles& tiles = *stock->pTiles;
    low = stock->BassOriginInBody;
    high = txpos{low.x + tiles.nTileCntX * stock->dTileSize, low.y + tiles.nTileCntY * stock->dTileSize,
                 low.z + kBassZMax * tiles.dZStep};
    return kSlOk;
}

SL_API double slGetBassTileSize(const SLbass* stock)
{
    return stock && stock->pTiles ? stock->dTileSize : 0.0;
}

SL_API void slBuildBassTileState(SLbass* stock, tagBitmem* bits)
{
    if (!stock || !stock->pTiles || !bits)
        return;
    std::free(bits->bytes);
    bits->bytes = nullptr;
    bits->byteCount = bits->bitCount = 0;
    slBuildBitmem(bits, TileStateBits(*stock->pTiles));
}

SL_API long slSetBassExactCheckTiles(SLbass* stock, tagBitmem* bits)
{
    if (!stock || !stock->pTiles)
        return kSlBassErrNoStock;
    // The stock takes over the new set and destroys the one it held. Passing the held set again
    // must keep it, or the stock would point at freed memory.
    if (stock->pTiles->pExactCheckTiles != bits)
        slDestroyBitMem(stock->pTiles->pExactCheckTiles);
    stock->pTiles->pExactCheckTiles = bits;
    return kSlOk;
}

double BassMaxScaleValue(const SLbass* stock)
{
    if (!stock || !stock->pTiles)
        return 0;
    return std::max(stock->dBarUnit, stock->pTiles->dZStep);
}
