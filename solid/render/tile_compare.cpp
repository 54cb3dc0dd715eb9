#include "render/tile_compare.h"

#include "tilestock/bass_record.h"

#include <cstring>

namespace {

bool samePoint(const txpos& a, const txpos& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

} // namespace

bool BassTargetOnStockGrid(const SLbass* stock, const SLbass* target)
{
    if (!stock || !target || !stock->pTiles || !target->pTiles)
        return false;
    if (stock == target)
        return true;
    return stock->dTileSize == target->dTileSize && samePoint(stock->BassOriginInWorld, target->BassOriginInWorld) &&
           samePoint(stock->BassOriginInBody, target->BassOriginInBody) &&
           samePoint(stock->BodyOriginInWorld, target->BodyOriginInWorld) &&
           std::memcmp(&stock->MatPosture, &target->MatPosture, sizeof stock->MatPosture) == 0;
}

bool BassSweepsComparison(const tagBassView* r)
{
    return r && r->compareView && BassTargetOnStockGrid(r->bass, r->compareView->target);
}
