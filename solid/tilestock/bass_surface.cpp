// Local surface of one tile of a tile stock between two heights, swept upwards through the
// bars of the four boards that bound the tile.
#include "sl_bass_surface.h"

#include "bass_record.h"

SL_API int slCreateSurfaceBass(SLbass* bass, SLfacet* facet, int, int, int, int)
{
    if (!bass || !facet)
        return -1;
    return 0;
}
