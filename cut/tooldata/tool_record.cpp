// The tool record's life cycle and accessors. Copies never share the owned solids: the
// copy starts without solids, so each record frees only what it built.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "sl_facets.h"
#include "tooldata/box_union.h"
#include "tooldata/keyword_tables.h"
#include "txl_biteshape.h"
#include "txl_tool.h"
#include "txl_toolshape.h"
#include "txl_toolshape_ex.h"

// Manages the solids a tool record owns through raw pointers and gives access to them. Assignment
// and destruction free them through DeleteShape. The facet getters prefer the section-based solids
// and fall back to the classic millShape, while the box functions choose by IsUserDefToolEx.
CTxlToolFacetsEx::~CTxlToolFacetsEx()
{
    slDestroyFacets(toolFacet);
    slDestroyFacets(toolHolderFacet);
    slDestroyFacets(shankHolderFacet);
}

tagToolList::tagToolList() : tagToolListData{}
{
    InitParams();
}

// A member added outside tagToolListData must be listed both here and in operator=, or copies lose
// it.
tagToolList::tagToolList(const tagToolList& other)
    : tagToolListData(other), tipLine(other.tipLine), shankLine(other.shankLine), shankParams(other.shankParams),
      tipParams(other.tipParams), reshapedTipLine(other.reshapedTipLine), reshapedShankLine(other.reshapedShankLine)
{
}

tagToolList& tagToolList::operator=(const tagToolList& other)
{
    // Without this test, assigning a record to itself would destroy its own solids.
    if (this == &other)
        return *this;
    DeleteShape();
    static_cast<tagToolListData&>(*this) = other;
    tipLine = other.tipLine;
    shankLine = other.shankLine;
    shankParams = other.shankParams;
    tipParams = other.tipParams;
    reshapedTipLine = other.reshapedTipLine;
    reshapedShankLine = other.reshapedShankLine;
    return *this;
}

tagToolList::~tagToolList()
{
    DeleteShape();
}

void tagToolList::InitParams()
{
    // Only the tagToolListData part is reset; the tip and shank lines keep their contents.
    static_cast<tagToolListData&>(*this) = tagToolListData{};
}

void tagToolList::DeleteShapeCore()
{
    // The pointers are left dangling here, so the caller must clear them at once, as DeleteShape
    // does.
    delete millShape;
    txlDestroyBiteShape(biteShape);
}

void tagToolList::DeleteShape()
{
    DeleteShapeCore();
    millShape = nullptr;
    biteShape = nullptr;
    DeleteShapeCoreEx();
}

// Can run alone: txlBuildToolShape drops the section-based solids this way when a tool has only a
// classic solid. The cleared pointers make the getters fall back to millShape.
void tagToolList::DeleteShapeCoreEx()
{
    delete edgeShapeEx;
    delete shankShapeEx;
    delete facetsEx;
    edgeShapeEx = nullptr;
    shankShapeEx = nullptr;
    facetsEx = nullptr;
}

void tagToolList::Copy(const tagToolList& other)
{
    if (this == &other)
        return;
    *this = other;
    // The target stands alone afterwards. If it is still linked in a list, save its next before
    // the call, or the records behind it are lost.
    next = nullptr;
}

bool tagToolList::IsUserDefToolEx() const
{
    return kind == kToolFaceMill || (kind == kToolChamfer && param4 > 1e-10);
}

double tagToolList::GetMaxEdgeDia(bool insertDrillValue) const
{
    double result = 0.0;
    // For a user-defined tool, param3 holds the largest diameter below the edge, whereas dia also
    // covers the shank part of the profile.
    if (kind >= kFirstMillKind)
        result = kind == kToolUserDef ? param3 : dia;
    if (insertDrillValue && (biteKind == kBiteLDrill || biteKind == kBiteInnerDrill || biteKind == kBiteLCDrill))
        result = biteParams[2].value;
    return result;
}

bool tagToolList::GetToolDefLang(wchar_t* text) const
{
    const wchar_t* keyword = txl::FindKeyword(txl_tooldeflang, kind);
    // Emptied first, so that a false result still leaves a valid string. The caller's buffer must
    // have room for the longest keyword.
    text[0] = L'\0';
    if (!keyword)
        return false;
    std::wcscpy(text, keyword);
    return true;
}

namespace {

tagMinMax3 FacetsBox(const tagfacets* set)
{
    tagMinMax3 box{};
    txpos lo{}, hi{};
    // A missing set or a failed query leaves the all-zero box.
    if (set && slGetMinMaxFacets(&lo, &hi, set) == 0)
        box = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    return box;
}

tagMinMax3 ShapeExBox(const CTxlToolShapeEx* shape)
{
    const txpos lo = shape->GetMin(), hi = shape->GetMax();
    return {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
}

} // namespace

tagMinMax3 tagToolList::GetMinMax() const
{
    if (IsUserDefToolEx()) {
        // The edge solid is required: without it the box is empty even if a shank exists.
        if (!edgeShapeEx)
            return {};
        tagMinMax3 box = ShapeExBox(edgeShapeEx);
        if (shankShapeEx)
            txl::WidenBox(box, ShapeExBox(shankShapeEx));
        return box;
    }
    return millShape ? FacetsBox(millShape->toolFacet) : tagMinMax3{};
}

tagMinMax3 tagToolList::GetEdgeMinMax() const
{
    if (IsUserDefToolEx())
        return edgeShapeEx ? ShapeExBox(edgeShapeEx) : tagMinMax3{};
    return millShape ? FacetsBox(millShape->edgeFacet) : tagMinMax3{};
}

// The facet getters give null for a tool whose solid is not built.
tagfacets* tagToolList::GetFacet() const
{
    return facetsEx ? facetsEx->toolHolderFacet : millShape ? millShape->allFacet : nullptr;
}

tagfacets* tagToolList::GetToolFacet() const
{
    return facetsEx ? facetsEx->toolFacet : millShape ? millShape->toolFacet : nullptr;
}

tagfacets* tagToolList::GetShankHolderFacet() const
{
    return facetsEx ? facetsEx->shankHolderFacet : millShape ? millShape->shankHolderFacet : nullptr;
}

tagfacets* tagToolList::GetEdgeFacet() const
{
    // Tests edgeShapeEx itself, not facetsEx, so the edge is available before the combined facets
    // are built.
    return edgeShapeEx ? edgeShapeEx->GetFacet() : millShape ? millShape->edgeFacet : nullptr;
}

tagfacets* tagToolList::GetShankFacet() const
{
    return shankShapeEx ? shankShapeEx->GetFacet() : millShape ? millShape->shankFacet : nullptr;
}
