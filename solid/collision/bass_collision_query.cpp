// Collision queries of a placed triangle set or polygon mesh against the tile stock that
// remove nothing: the tests of a collision job run at once on the caller's thread, once the
// stock's queued work is done.
#include <algorithm>
#include <memory>

#include "collision/aabb_collider.h"
#include "sl_bass_collision.h"
#include "sl_bass_pool.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "tilestock/bass_record.h"

namespace {
constexpr double kLeastMargin = 0.01;

struct SetDeleter {
    void operator()(tagfacets* set) const { slDestroyFacets(set); }
};
using SetPtr = std::unique_ptr<tagfacets, SetDeleter>;

// The tests of every triangle of the placed set against the stock's leaves its box reaches;
// counter (may be null) adds the leaves reached, the triangle tests run and the contact.
long CollideWithStock(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* placement, double margin,
                      tagdbgcolcounter* counter)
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
    if (counter)
        counter->boxTests += static_cast<long>(candidates.size());
    for (const AabbCandidate& c : candidates) {
        char stale = 0;
        const long r = ColTreeXBass(stock, &c, margin, &stale);
        if (counter)
            ++counter->triangleTests;
        if (r != 0) {
            if (counter && r > 0)
                ++counter->contacts;
            return r;
        }
    }
    return 0;
}

// A polygon mesh as the triangle set the stock's queries read.
SetPtr AsSet(const SLfacet* mesh)
{
    return SetPtr(mesh ? slConvFacetToFacets(mesh) : nullptr);
}

} // namespace

SL_API long slColBassXFacets(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* placement, double margin)
{
    return CollideWithStock(stock, facets, placement, margin, nullptr);
}

SL_API long slColBassXFacets_DbgCounter(SLbass* stock, const tagfacets* facets, const tagSLm4x4s* placement,
                                        double margin, tagdbgcolcounter* counter)
{
    return CollideWithStock(stock, facets, placement, margin, counter);
}

SL_API long slColBassXFacet(SLbass* stock, const SLfacet* mesh, const tagSLm4x4s* placement, double margin)
{
    return slColBassXFacet_DbgCounter(stock, mesh, placement, margin, nullptr);
}

SL_API long slColBassXFacet_DbgCounter(SLbass* stock, const SLfacet* mesh, const tagSLm4x4s* placement,
                                       double margin, tagdbgcolcounter* counter)
{
    const SetPtr set = AsSet(mesh);
    return CollideWithStock(stock, set.get(), placement, margin, counter);
}

SL_API long slColDistBassXFacet(SLbass* stock, const SLfacet* mesh, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                const txpos* dir, txpos* out)
{
    const SetPtr set = AsSet(mesh);
    return slColDistBassXFacets(stock, set.get(), mA, mB, dir, out);
}
