// The classic tool solid record: construction, copies that carry the rings only, and the
// release of the facet sets, B-reps and convex pieces it owns.
#include <algorithm>
#include <new>

#include "sl_brep.h"
#include "sl_facets.h"
#include "txl_toolshape.h"

tagToolShape::tagToolShape() : tagToolShapeRings{} {}

tagToolShape::tagToolShape(const tagToolShape& other) : tagToolShapeRings(other) {}

tagToolShape& tagToolShape::operator=(const tagToolShape& other)
{
    Copy(other);
    return *this;
}

tagToolShape::~tagToolShape()
{
    DeletePointer();
}

namespace {

// The radius of no tool shape: a shape's radius is never negative.
constexpr double kNoRadius = -1.0;

void DestroyPieces(tagToolShape*& head)
{
    while (head) {
        tagToolShape* next = head->nextpiece;
        delete head;
        head = next;
    }
}

} // namespace

void tagToolShape::DeleteFacet()
{
    allFacet = slDestroyFacets(allFacet);
    shankHolderFacet = slDestroyFacets(shankHolderFacet);
    toolFacet = slDestroyFacets(toolFacet);
    edgeFacet = slDestroyFacets(edgeFacet);
    shankFacet = slDestroyFacets(shankFacet);
}

void tagToolShape::DeletePointer()
{
    holderFacet = slDestroyFacets(holderFacet);
    DeleteFacet();
    // The revolved B-reps of the cutting part, cached by the B-rep stock cutting.
    toolbrep = slDestroyBrep(toolbrep);
    toolbrep2 = slDestroyBrep(toolbrep2);
    DestroyPieces(edgepieces);
    DestroyPieces(shankpieces);
    DestroyPieces(wideshankpieces);
    DestroyPieces(holderpieces);
}

void tagToolShape::Copy(const tagToolShape& src)
{
    if (this == &src)
        return;
    DeletePointer();
    static_cast<tagToolShapeRings&>(*this) = src;
    nextpiece = nullptr;
}

tagToolShape* txlCreateToolShape()
{
    return new (std::nothrow) tagToolShape();
}

long DestroyToolShape(tagToolShape* model)
{
    delete model;
    return 0;
}

double txlGetToolRadius(const tagToolShape* model, long which)
{
    if (!model)
        return kNoRadius;
    int first = 0, last = 0;
    if (which == 0 || which == 2) {
        last = model->toolring;
    } else if (which == 1) {
        first = model->toolring;
        last = model->ringcount;
    } else {
        return 0.0;
    }
    double largest = 0.0;
    for (int k = std::max(first, 0); k < last && k < kRingCapacity; ++k)
        largest = std::max(largest, model->ringpos[k][0]);
    return largest;
}

long txlSetToolColor(tagToolShape* model, long a, long b, long c)
{
    if (!model)
        return kTxlErrArgument;
    model->color[0] = static_cast<uint8_t>(a);
    model->color[1] = static_cast<uint8_t>(b);
    model->color[2] = static_cast<uint8_t>(c);
    return kTxlOk;
}
