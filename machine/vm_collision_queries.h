// The mesh-against-mesh query of the collision library, reached through a weak reference:
// a build whose solid library does not export the query yet still links, and a check that
// needs it then reports kVmlErrQueryMissing instead of a pair that was never tested.
#pragma once
#include "sl_facets.h"
#include "vml_machine.h"

SL_API long slCollisionFacetsXFacets(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1, const tagSLm4x4s* m2,
                                     double margin) __attribute__((weak));

// 1 when the placed meshes come within the margin, 0 when not, or a negative status.
inline long vmMeshesWithin(const tagfacets* a, const tagfacets* b, const tagSLm4x4s* ma, const tagSLm4x4s* mb,
                           double margin)
{
    if (slCollisionFacetsXFacets == nullptr)
        return kVmlErrQueryMissing;
    const long hit = slCollisionFacetsXFacets(const_cast<tagfacets*>(a), const_cast<tagfacets*>(b), ma, mb, margin);
    return hit < 0 ? hit : (hit != 0 ? 1 : 0);
}
