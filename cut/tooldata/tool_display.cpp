// Drawing milling tools with their holders and turning inserts into the current GL
// context, and the colours an insert solid keeps.
#include "draw_support.h"
#include "txl_biteshape.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "txl_toolshape_ex.h"

namespace {

constexpr long kShowTool = 0x1;
constexpr long kShowHolder = 0x2;

const tagfacets* SectionFacets(const CTxlToolShapeEx* solid)
{
    return solid ? solid->GetFacet() : nullptr;
}

} // namespace

long txlShowToolEx(long flags, tagToolList* record, long edgeColour, long shankColour, long holderColour)
{
    if (!record)
        return kTxlOk;
    const tagToolShape* shape = record->millShape;
    const bool sectioned = record->IsUserDefToolEx();
    if (!sectioned && !shape)
        return kTxlOk;
    const long mode = txl_draw::SelectRenderMode(flags);
    txl_draw::BeginTranslucent(flags);
    if (flags & kShowTool) {
        if (sectioned) {
            txl_draw::ShowInColour(SectionFacets(record->edgeShapeEx), edgeColour, mode);
            txl_draw::ShowInColour(SectionFacets(record->shankShapeEx), shankColour, mode);
        } else {
            txl_draw::ShowInColour(shape->edgefacet, edgeColour, mode);
            txl_draw::ShowInColour(shape->shankfacet, shankColour, mode);
        }
    }
    if ((flags & kShowHolder) && shape)
        txl_draw::ShowInColour(shape->holderfacet, holderColour, mode);
    txl_draw::EndTranslucent(flags);
    return kTxlOk;
}

long txlShowBite(long flags, tagBiteShape* solid, long colour1, long colour2)
{
    if (!solid)
        return kTxlOk;
    const long mode = txl_draw::SelectRenderMode(flags);
    txl_draw::BeginTranslucent(flags);
    if (flags & kShowTool)
        txl_draw::ShowInColour(solid->insertFacets, colour1, mode);
    if (flags & kShowHolder)
        txl_draw::ShowInColour(solid->holderFacets, colour2, mode);
    txl_draw::EndTranslucent(flags);
    return kTxlOk;
}

long txlSetBiteColor(tagBiteShape* solid, long colour1, long colour2)
{
    if (!solid)
        return kTxlErrArgument;
    solid->insertColor = colour1;
    solid->holderColor = colour2;
    return kTxlOk;
}
