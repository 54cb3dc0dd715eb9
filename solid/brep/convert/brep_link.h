// Building a solid from facets whose vertices are already numbered: wels from the edges,
// wings from the facets, then the checks; shared by the mesh and revolved conversions.
#pragma once
#include <vector>

#include "sl_brep.h"

namespace brep {

struct FacetBuild {
    std::vector<tagBrepFacets> facets; // vid and nrm filled, life 1
    std::vector<tagBrepWels> wels;     // made by LinkAndInstall
    std::vector<tagBrepVrtxs> vertices;
};

// Makes one wel per edge and links every facet into it. On success the target's live tables
// are replaced (count + 1000 records each, boxes and plane normals set) and 0 returned:
// -2000 when an edge already had a facet running the same way, -3000 when one side of an
// edge holds more than five facets, -202 for an open edge or a failed topology check; the
// target is then left as it was.
long LinkAndInstall(tagBreps* target, FacetBuild& build);

} // namespace brep
