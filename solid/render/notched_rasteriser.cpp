// Kind 30: every board holds material but one corner of the cell is cut off by a wall between
// the two boards meeting there. Kind 31: a saddle, two opposite corners cut; the sweep draws
// it as two halves, each with two adjacent boards made full, and each half keeps the side of
// the cell's diagonal that holds its own cut corner.
#include "render/tile_rasterisers.h"
#include "render/tile_slab_paint.h"

namespace {

// Corners as bits: bit 0 the corner's x, bit 1 its y. Boards 1 and 3 lie at x 0 and 1, boards 0
// and 2 at y 0 and 1; a half's cut corner is the one opposite where its two full boards meet.
int cutCornerOf(const int8_t (&full)[2])
{
    int shared = 0;
    for (int8_t k : full)
        shared |= k == 3 ? 1 : k == 2 ? 2 : 0;
    return 3 ^ shared;
}

} // namespace

void BassSaddleSplit(int cutCorner, BassPieceOutline& o)
{
    const double nx = cutCorner & 1, ny = (cutCorner >> 1) & 1;
    // The diagonal through the other two corners: (u - 0.5) * sx + (v - 0.5) * sy = 0 with
    // (sx, sy) pointing at the cut corner.
    const double sx = nx - 0.5, sy = ny - 0.5;
    auto side = [&](int h, int i) { return (o.u[h][i] - 0.5) * sx + (o.v[h][i] - 0.5) * sy; };
    BassPieceOutline kept;
    bool gap = false;
    for (int i = 0; i < o.n; ++i) {
        if (side(0, i) < -1e-9 && side(1, i) < -1e-9) {
            gap = true;
            continue;
        }
        if (gap && kept.n > 0)
            kept.edge[kept.n - 1] = {BassPieceEdge::Divide, -1, -1};
        gap = false;
        for (int h = 0; h < 2; ++h) {
            kept.u[h][kept.n] = o.u[h][i];
            kept.v[h][kept.n] = o.v[h][i];
        }
        kept.board[kept.n] = o.board[i];
        kept.edge[kept.n] = o.edge[i];
        ++kept.n;
    }
    if (gap && kept.n > 0)
        kept.edge[kept.n - 1] = {BassPieceEdge::Divide, -1, -1};
    // A point dropped at the start of the loop leaves the closing edge crossing the gap.
    if (kept.n > 0 && (side(0, 0) < -1e-9 && side(1, 0) < -1e-9))
        kept.edge[kept.n - 1] = {BassPieceEdge::Divide, -1, -1};
    o = kept;
}

long BassRasterNotchedPiece(BassTileRenderRecord& t, int kind)
{
    BassPieceOutline o = BassOutlineOfActiveBoards(t);
    if (kind == kBassPieceSaddle)
        BassSaddleSplit(cutCornerOf(t.saddleBoards), o);
    t.capSource = BassCapSource(t);
    const long status = BassPaintTilePiece(*t.context, t, o);
    t.capSource = nullptr;
    return status;
}
