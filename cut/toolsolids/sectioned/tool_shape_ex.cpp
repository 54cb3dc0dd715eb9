// Release of a section-based tool solid and its move-volume facets.
#include "sl_facets.h"
#include "txl_toolshape_ex.h"

CTxlToolShapeEx::~CTxlToolShapeEx()
{
    slDestroyFacets(facets);
    slDestroyFacets(frontVolumeFacets);
    slDestroyFacets(backVolumeFacets);
}
