// Kind 20: the slab touches three boards. The single board (the one between the other two)
// holds material all along; the two boards facing each other hold it from their ends at the
// single board out to their bars, and one wall crosses the cell between those two ends.
#include "render/tile_rasterisers.h"
#include "render/tile_slab_paint.h"

long BassRasterBandPiece(BassTileRenderRecord& t)
{
    t.capSource = BassCapSource(t);
    const long status = BassPaintTilePiece(*t.context, t, BassOutlineOfActiveBoards(t));
    t.capSource = nullptr;
    return status;
}
