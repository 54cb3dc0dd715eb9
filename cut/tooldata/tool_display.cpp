// Drawing milling tools with their holders and turning inserts into the current GL
// context, and the colours an insert solid keeps.
#include "draw_support.h"
#include "txl_biteshape.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "txl_toolshape_ex.h"

namespace {

// Draws the tool and holder parts picked by two flag bits, each in a colour given by the caller.
// The entry functions choose the render mode, open translucency, draw the parts and close
// translucency with the same flags. Section-based tools take another path: txlShowToolEx hands
// them to tagToolList::Draw, which draws their solids and does its own opening and closing.
constexpr long kShowTool = 0x1;
constexpr long kShowHolder = 0x2;
constexpr long kUnjoinedOutlineColour = 6;
constexpr long kRenderFlatLines = 2;
constexpr float kOutlinePointSize = 5;

void ShowSolidInColour(const CTxlToolShapeEx* solid, long colour, long flags)
{
    if (!solid)
        return;
    slSetColor(static_cast<int>(colour));
    // Only the shaded bit is passed on; the tool and holder bits have been dealt with by the
    // caller.
    solid->DrawFacet(flags & txl_draw::kShowShaded);
}

// The solid's profile on both sides of the axis.
void ShowOutlineInColour(const CTxlToolShapeEx* solid, long colour)
{
    if (!solid)
        return;
    slSetColor(static_cast<int>(colour));
    solid->DrawSection(0);
    solid->DrawSection(CTxlToolShapeEx::CIRCLEDIVIDEHALF);
}

} // namespace

void tagToolList::Draw(long flags, long edgeColour, long shankColour, long holderColour) const
{
    const long mode = txl_draw::SelectRenderMode(flags);
    txl_draw::BeginTranslucent(flags);
    if (flags & kShowTool) {
        ShowSolidInColour(edgeShapeEx, edgeColour, flags);
        ShowSolidInColour(shankShapeEx, shankColour, flags);
    }
    // A section-based tool has its edge and shank in its own solids, but its holder still comes
    // from millShape, which may be null.
    if ((flags & kShowHolder) && millShape)
        txl_draw::ShowInColour(millShape->holderFacet, holderColour, mode);
    txl_draw::EndTranslucent(flags);
}

// Without an edge solid nothing is drawn, not even the shank. The edge outline changes to
// kUnjoinedOutlineColour when there is no joined tip line, which makes a refused join visible.
void tagToolList::DrawOutline(long edgeColour, long shankColour) const
{
    if (!edgeShapeEx)
        return;
    ShowOutlineInColour(edgeShapeEx, reshapedTipLine.empty() ? kUnjoinedOutlineColour : edgeColour);
    ShowOutlineInColour(shankShapeEx, shankColour);
    // The size has to be set before glBegin, as GL does not accept it between glBegin and glEnd.
    // The points mark the origin, tipPosX on the x axis and shankPosZ on the z axis.
    glPointSize(kOutlinePointSize);
    glBegin(GL_POINTS);
    glVertex3d(0, 0, 0);
    glVertex3d(tipPosX, 0, 0);
    glVertex3d(0, 0, shankPosZ);
    glEnd();
}

long txlShowToolEx(long flags, tagToolList* record, long edgeColour, long shankColour, long holderColour)
{
    if (!record)
        return kTxlOk;
    // This branch must return before BeginTranslucent below, because Draw makes that call itself.
    if (record->IsUserDefToolEx()) {
        record->Draw(flags, edgeColour, shankColour, holderColour);
        return kTxlOk;
    }
    const tagToolShape* shape = record->millShape;
    if (!shape)
        return kTxlOk;
    const long mode = txl_draw::SelectRenderMode(flags);
    txl_draw::BeginTranslucent(flags);
    if (flags & kShowTool) {
        txl_draw::ShowInColour(shape->edgeFacet, edgeColour, mode);
        txl_draw::ShowInColour(shape->shankFacet, shankColour, mode);
    }
    if (flags & kShowHolder)
        txl_draw::ShowInColour(shape->holderFacet, holderColour, mode);
    txl_draw::EndTranslucent(flags);
    return kTxlOk;
}

// The tool and holder bits are not tested here: the set is drawn whichever of them is given.
void txlShowToolFacets(long flags, const tagfacets* set, long colour)
{
    const long mode = txl_draw::SelectRenderMode(flags);
    txl_draw::BeginTranslucent(flags);
    txl_draw::ShowInColour(set, colour, mode);
    txl_draw::EndTranslucent(flags);
}

void txlShowToolOutlineEx(tagToolList* record, long edgeColour, long shankColour)
{
    if (!record)
        return;
    slRender(kRenderFlatLines);
    record->DrawOutline(edgeColour, shankColour);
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

// The stored colours do not affect txlShowBite, which draws with its own arguments. A null solid
// is an error here, while the show functions treat it as nothing to draw.
long txlSetBiteColor(tagBiteShape* solid, long colour1, long colour2)
{
    if (!solid)
        return kTxlErrArgument;
    solid->insertColor = colour1;
    solid->holderColor = colour2;
    return kTxlOk;
}
