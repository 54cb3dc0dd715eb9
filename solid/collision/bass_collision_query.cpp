// A collision query of a placed triangle set against the tile stock that removes nothing:
// the tests of a collision job run at once on the caller's thread, once the stock's queued
// work is done.
#include <algorithm>

#include "collision/aabb_collider.h"
#include "sl_bass_collision.h"
#include "sl_bass_pool.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "tilestock/bass_record.h"

namespace {
constexpr double kLeastMargin = 0.01;
} // namespace

SL_API long slColBassXFacets(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* placement, double margin)
{
    if (!stock || !stock->pTiles)
        return kSlBassErrNoStock;
    if (!facets || !placement)
        return kBassColErrNoFacets;
    const tagaabbtreemodel* tree = stock->pTiles->pAabbTree;
    if (!tree || !tree->tree || !tree->tree->nodes)
        return kAabbErrMissingNode;
    slBassThreadPoolWait(); // queued cuts change the material the tests read
    margin = margin == 0 ? 0 : std::max(kLeastMargin, margin);
    tagSLm4x4s m;
    slM4x4pConcate(&m, placement, &stock->MatPostureInv);
    AabbCandidateList candidates;
    if (const long r = AabbAddTransformedFacets(tree->tree->nodes, &candidates, margin, facets, &m))
        return r;
    for (const AabbCandidate& c : candidates) {
        char stale = 0;
        const long r = ColTreeXBass(stock, &c, margin, &stale);
        if (r != 0)
            return r;
    }
    return 0;
}
