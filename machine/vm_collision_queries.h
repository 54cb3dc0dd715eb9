// The mesh-against-mesh query of the collision library, as the machine check asks it.
#pragma once
#include "sl_collision_query.h"
#include "sl_facets.h"

// 1 when the placed meshes come within the margin, 0 when not, or a negative status.
inline long vmMeshesWithin(const tagfacets* a, const tagfacets* b, const tagSLm4x4s* ma, const tagSLm4x4s* mb,
                           double margin)
{
    const long hit = slCollisionFacetsXFacets(const_cast<tagfacets*>(a), const_cast<tagfacets*>(b), ma, mb, margin);
    return hit < 0 ? hit : (hit != 0 ? 1 : 0);
}
