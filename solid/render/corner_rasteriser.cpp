// Kind 10: the slab touches two boards. Adjacent boards hold a corner piece: the material runs
// along both from the corner they share and one wall joins their ends. Two boards facing each
// other across the cell hold a strip along each, joined by a wall at each end of the strips.
#include "render/tile_rasterisers.h"
#include "render/tile_slab_paint.h"

long BassRasterCornerPiece(BassTileRenderRecord& t)
{
    return BassPaintTilePiece(*t.context, t, BassOutlineOfActiveBoards(t));
}
