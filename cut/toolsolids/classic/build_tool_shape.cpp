// The classic tool solid build: ring profile of tool, bush and holder, convex pieces,
// facet sets and undercut flags. A failed build keeps the tool's previous solids.
#include <memory>
#include <new>

#include "toolsolids/classic/ring_builder.h"
#include "txl_biteshape.h"
#include "txl_toolshape.h"

namespace {

// Some ring narrower than the one before it, over rings first to last - 1.
bool Narrows(const tagToolShape* s, int first, int last)
{
    double previous = 0.0;
    for (int k = first; k < last; ++k) {
        if (s->ringpos[k][0] < previous)
            return true;
        previous = s->ringpos[k][0];
    }
    return false;
}

// Whether the holder's outline can step or turn, so that the holder check must sweep it
// piece by piece: a bush under the holder makes any holder step out above the bush, and
// one sweep of the whole outline would take only the bush's radius up the move.
bool HasPieces(int32_t holderKind, bool bush)
{
    return bush || holderKind == kHolderStep || holderKind == kHolderTStep || holderKind == kHolderUser ||
           holderKind == kHolderCombine;
}

} // namespace

long txlBuildToolShape(tagToolList* tool, tagHolderList* holders, long undercut, double pitch, long div)
{
    if (!tool || tool->kind < kFirstMillKind || div < 1 || div > kRingPoints)
        return kTxlErrArgument;
    // Face mills and tipped chamfers cut with their section-based solids; the classic solid
    // below carries their shank and holder.
    const bool sectionBased = tool->IsUserDefToolEx();
    if (sectionBased) {
        tool->ConvertFacemill();
        const long status = tool->BuildShapeEx();
        if (status != kTxlOk)
            return status;
    }
    std::unique_ptr<tagToolShape> shape(new (std::nothrow) tagToolShape());
    if (!shape)
        return kTxlErrNoMemory;
    txlSetToolColor(shape.get(), tool->cutColor, 0, 6);

    txl::RingBuilder rings{shape.get(), static_cast<int>(div), undercut, pitch};
    const tagHolderList* holder = nullptr;
    if (txl::BuildToolRings(rings, *tool)) {
        const bool found = txl::BuildHolderRings(rings, *tool, holders, &holder);
        if (found && tool->kind == kToolUserDef)
            txl::SplitToolPieces(shape.get(), rings.div);
        if (found && HasPieces(holder->kind, tool->hasBush != 0))
            txl::SplitHolderPieces(shape.get(), rings.div);
    } else {
        shape->ringcount = 0;
    }
    if (shape->ringcount > 0)
        txl::BuildRingFacets(shape.get(), rings.div);
    const int32_t kind = tool->kind;
    shape->undercut = kind == kToolBullnose || kind == kToolTSlot || kind == kToolTSlot2 || kind == kToolBackBore ||
                      (kind == kToolUserDef && Narrows(shape.get(), 0, shape->toolring));
    shape->holdernarrow = Narrows(shape.get(), shape->toolring, shape->ringcount);

    delete tool->millShape;
    tool->biteShape = txlDestroyBiteShape(tool->biteShape);
    if (!sectionBased)
        tool->DeleteShapeCoreEx();
    tool->millShape = shape.release();
    return sectionBased ? tool->BuildShapeFacetEx() : kTxlOk;
}
