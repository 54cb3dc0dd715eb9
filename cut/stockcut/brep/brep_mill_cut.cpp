// The linear cut of a B-rep stock: the move's volume subtracted with the drifting boolean,
// which retries a degenerate cut with the volume shifted by up to 0.08 in the six axis
// directions; then, when asked, the tool's non-cutting parts (or the whole tool with its
// holder) swept along the move against what is left of the stock.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "stockcut/brep/brep_tool_grid.h"
#include "sl_brep.h"
#include "sl_brep_boolean.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "txl_frames.h"
#include "txl_stock_brep.h"

namespace {

constexpr double kShortestMove = 1e-4;
constexpr long kAllDriftDirections = 63;
constexpr double kLargestDrift = 0.08;
constexpr long kCheckWholeTool = 0x800;  // tool and holder against the cut stock
constexpr long kCheckShankHolder = 0x1000;
constexpr double kRingMargin = 1e-10;

using FacetPtr = std::unique_ptr<SLfacet, decltype(&slDestroyFacet)>;

// For a move along the tool axis only some contacts count: the holder's (a corner above the
// top ring) always, the flutes' (a corner below the cutting length) only while the tool
// moves towards its tip; the shank between the two never does.
long AxialInterference(const tagBreps* stock, const SLfacet* tool, const tagSLm4x4s& placement, const txpos& move,
                       const tagToolShape& shape, int axialState, long status)
{
    tagSLm4x4s identity = brepcut::Identity();
    const long n = slCollCountMoveBXMoveF(stock, tool, &identity, &placement, nullptr, &move);
    if (n < 1)
        return status;
    std::vector<tagfacetlist*> contacts;
    std::vector<txpos> points;
    try {
        contacts.assign(static_cast<size_t>(n), nullptr);
        points.resize(static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
        return kTxlErrSolidNoMemory;
    }
    const long listed =
        slCollListMoveBXMoveF(stock, tool, &identity, &placement, nullptr, &move, n, contacts.data(), points.data());
    if (listed < 0)
        return listed;
    const double lo = shape.ringz[shape.edgering], hi = shape.ringz[shape.toolring];
    bool flute = false, holder = false;
    for (const tagfacetlist* polygon : contacts) {
        if (!polygon)
            continue;
        for (int i = 0; i < polygon->count; ++i) {
            const double z = polygon->vertices[i].z;
            if (z < lo - kRingMargin) {
                flute = true;
                break;
            }
            if (z > hi + kRingMargin) {
                holder = true;
                break;
            }
        }
    }
    return holder || (flute && axialState == 1) ? kInterference : status;
}

// The interference check after the cut: the facet set swept from startPos along the move
// against the stock; -1020 on contact, else the cut's status.
long InterferenceCheck(const tagBreps* stock, const tagToolList* tool, long flags, const tagSLm4x4s& toolRot,
                       const txpos& startPos, const txpos& move, long status)
{
    const tagToolShape* shape = tool ? tool->millShape : nullptr;
    const tagfacets* set = !shape ? nullptr : (flags & kCheckWholeTool) ? shape->allFacet : shape->shankHolderFacet;
    if (!set)
        return status;
    FacetPtr facet(slConvFacetsToFacet(set), &slDestroyFacet);
    if (!facet)
        return kTxlErrSolidNoMemory;
    tagSLm4x4s toStart{};
    slM4x4pTransn(&toStart, startPos.x, startPos.y, startPos.z);
    const tagSLm4x4s placement = slM4x4Concate(toolRot, toStart);
    tagSLm4x4s identity = brepcut::Identity();
    txpos contact{};
    if (slCollisionMoveBXMoveF(stock, facet.get(), &identity, &placement, nullptr, &move, &contact) <= 0)
        return status; // a query that cannot run finds no contact
    const int axialState = txlBrepLastMove()->axialState;
    if (axialState == 0)
        return kInterference;
    return AxialInterference(stock, facet.get(), placement, move, *shape, axialState, status);
}

} // namespace

TXL_API long txlMillCutBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            long faceAttr, double feed, double spare, const tagSLm4x4s* toolRot,
                            const tagSLm4x4s* toolRotInv)
{
    if (std::fabs(endPos.x - startPos.x) < kShortestMove && std::fabs(endPos.y - startPos.y) < kShortestMove
        && std::fabs(endPos.z - startPos.z) < kShortestMove)
        return 0;
    if (stock == nullptr)
        return kTxlErrRefused;
    const tagSLm4x4s identity = brepcut::Identity();
    const bool placed = toolRot != nullptr && toolRotInv != nullptr;
    const tagSLm4x4s& rot = placed ? *toolRot : identity;
    const tagSLm4x4s& inv = placed ? *toolRotInv : identity;
    long status = kTxlErrSolidNoMemory;
    if (std::unique_ptr<tagBreps, decltype(&slDestroyBrep)> volume(slCreateBrep(), &slDestroyBrep); volume) {
        status = txlBuildBrepToolMvVol(volume.get(), tool, flags, startPos, endPos, faceAttr, feed, spare, &rot, &inv);
        if (status == 1) {
            txpos unused{};
            status = slBooleanBrepDrift(stock, volume.get(), kBrepDifference, &unused, kAllDriftDirections,
                                        kLargestDrift);
        }
    }
    if (!(flags & (kCheckWholeTool | kCheckShankHolder)))
        return status;
    const txpos move{endPos.x - startPos.x, endPos.y - startPos.y, endPos.z - startPos.z};
    return InterferenceCheck(stock, tool, flags, rot, startPos, move, status);
}

TXL_API long txlTurnCutBrep(tagBreps* stock, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                            long faceAttr, double feed, double spare, const tagSLm4x4s* toolRot,
                            const tagSLm4x4s* toolRotInv)
{
    return txlMillCutBrep(stock, tool, flags, startPos, endPos, faceAttr, feed, spare, toolRot, toolRotInv);
}

TXL_API long txlMillCutBrepByTmf(tagBreps* stock, tagToolList* tool, long flags, const tagTmfcb* list,
                                 const tagTmf* frame, double feed, double spare)
{
    if (list == nullptr || frame == nullptr)
        return 0;
    return txlMillCutBrep(stock, tool, flags, frame->workStart, frame->workEnd, 0, feed, spare, &frame->rotMatrix,
                          &frame->invRotMatrix);
}

TXL_API long txlTurnCutBrepByTmf(tagBreps* stock, tagToolList* tool, long flags, const tagTmfcb* list,
                                 const tagTmf* frame, double feed, double spare)
{
    return txlMillCutBrepByTmf(stock, tool, flags, list, frame, feed, spare);
}
