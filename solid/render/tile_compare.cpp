// The comparison passes of the tile sweep: target and stock surface points compared pixel by
// pixel where both passes sampled the same place alike.
#include "render/tile_compare.h"

#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

#include <cmath>

namespace {

// A point of a stock's grid frame in the world, as the pass places it.
txpos placed(const SLbass* s, const txpos& grid, bool postured)
{
    txpos p = slvec::Add(grid, s->BassOriginInBody);
    if (postured)
        p = slMultiM4x4(p, &s->MatPosture);
    return slvec::Add(p, s->BodyOriginInWorld);
}

} // namespace

bool BassTargetOnStockGrid(const tagBassView* r, const SLbass* target)
{
    const SLbass* stock = r ? r->bass : nullptr;
    if (!stock || !target || !stock->pTiles || !target->pTiles)
        return false;
    if (stock == target)
        return true;
    const double t = stock->dTileSize;
    if (target->dTileSize != t)
        return false;
    const bool postured = r->postureOn[0] || r->postureOn[1] || r->postureOn[2];
    for (const txpos& g : {txpos{0, 0, 0}, txpos{t, 0, 0}, txpos{0, t, 0}, txpos{0, 0, t}}) {
        const txpos a = placed(stock, g, postured), b = placed(target, g, postured);
        if (slvec::Length(slvec::Sub(a, b)) > 1e-9 * (1 + slvec::Length(a)))
            return false;
    }
    return true;
}

bool BassSweepsComparison(const tagBassView* r)
{
    return r && r->compareView && BassTargetOnStockGrid(r, r->compareView->target);
}
