// Release of a turning insert's solid.
#include "sl_facets.h"
#include "txl_biteshape.h"

tagBiteShape* txlDestroyBiteShape(tagBiteShape* shape)
{
    if (!shape)
        return nullptr;
    slDestroyFacets(shape->insertFacets);
    slDestroyFacets(shape->holderFacets);
    delete shape;
    return nullptr;
}
