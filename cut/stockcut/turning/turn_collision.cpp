// The collision check of a turning piece: after the cut, the tool's facet solids moved
// along the piece against the revolved stock. A cutting move only asks whether the holder
// runs into the stock; a rapid move whose tool touches it is told apart by the part that
// does: the holder, the insert itself (a slightly shrunk copy, so that grazing contact does
// not count), or only the insert's edge running in along its own approach direction,
// which is allowed.
#include <cmath>
#include <memory>

#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_g3.h"
#include "stockcut/turning/turn_cut_state.h"
#include "txl_biteshape.h"

namespace turncut {
namespace {

constexpr double kShrink = 0.99;

struct MeshDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
struct SetDeleter {
    void operator()(tagfacets* s) const { slDestroyFacets(s); }
};

// 1 collision, 0 none, negative when the check could not run.
long Collides(const tagRvls* stock, const tagfacets* set, const txpos& s, const txpos& e)
{
    if (!set)
        return 0;
    std::unique_ptr<SLfacet, MeshDeleter> mesh(slConvFacetsToFacet(set));
    if (!mesh)
        return kTxlErrRefused;
    tagSLm4x4s place{};
    place.m[0] = place.m[5] = place.m[10] = place.m[15] = 1.0;
    place.m[12] = s.x, place.m[13] = s.y, place.m[14] = s.z;
    const txpos move{e.x - s.x, e.y - s.y, e.z - s.z};
    txpos at{};
    return slCollisionMoveRXMoveF(stock, mesh.get(), nullptr, &place, nullptr, &move, &at) > 0 ? 1 : 0;
}

std::unique_ptr<tagfacets, SetDeleter> Shrunk(const tagfacets* set)
{
    std::unique_ptr<tagfacets, SetDeleter> copy(set ? slCopyFacets(set) : nullptr);
    txpos lo{}, hi{};
    if (!copy || slGetMinMaxFacets(&lo, &hi, copy.get()) != 0)
        return nullptr;
    const txpos c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    slTransFacets(copy.get(), txpos{-c.x, -c.y, -c.z});
    slScaleFacets(copy.get(), kShrink);
    slTransFacets(copy.get(), c);
    return copy;
}

// The rapid move's verdict once the whole tool was found touching.
long RapidTouch(const TurnCutState& state, const txpos& s, const txpos& e)
{
    const tagBiteShape& shape = *state.shape;
    if (Collides(state.stock, shape.holderFacets, s, e) == 1)
        return kTurnTouchHolder;
    const auto insert = Shrunk(shape.insertFacets);
    if (!insert)
        return state.result; // nothing could be decided
    if (Collides(state.stock, insert.get(), s, e) == 1)
        return kTurnTouchInsert;
    double ux = e.x - s.x, uy = e.y - s.y, uz = e.z - s.z;
    if (slG3UnitVector(&ux, &uy, &uz) != 0)
        return state.result;
    const bool alongApproach = std::fabs(-shape.placeCos - ux) < 1e-10 && std::fabs(shape.placeSin - uz) < 1e-10;
    return alongApproach ? 0 : kTurnTouchSideways;
}

} // namespace

void CheckTurnCollision(TurnCutState& state, const txpos& s, const txpos& e)
{
    const tagBiteShape& shape = *state.shape;
    long verdict = 0;
    if (state.flags & kTurnCutting)
        verdict = Collides(state.stock, shape.holderFacets, s, e) == 1 ? kTurnTouchHolder : 0;
    else if (Collides(state.stock, shape.toolFacets, s, e) == 1)
        verdict = RapidTouch(state, s, e);
    if (verdict != 0)
        state.result = verdict;
    else if (state.result < 0)
        state.result = 0;
}

} // namespace turncut
