// Turning a vertex pair into the run of rows it covers.
#include "render/pair_spans.h"

namespace {

constexpr double kTiny = 1e-10;

bool fullPosition(const BassVertex& v) { return v.position == kBassFullWidth; }

// Board mode: the rows of the run, or false when the pair draws nothing.
bool boardRun(const tagBassView* r, const BassVertexPair& p, int32_t& s, int32_t& t)
{
    const BassVertex &a = p.first, &b = p.second;
    if (a.row > b.row)
        return false;
    const bool firstInside = a.rowFraction > kTiny, lastInside = b.rowFraction < -kTiny;
    if (!r->axialView && fullPosition(a) && fullPosition(b) && !p.onPlane) {
        // A face lying flat across the board: only the side of its fold that is seen.
        if (!p.fold)
            return false;
        if (r->lowNear) {
            s = a.row + firstInside;
            t = p.foldRow - (p.foldFraction < -kTiny);
        } else {
            s = p.foldRow + (p.foldFraction > kTiny);
            t = b.row - lastInside;
        }
        return true;
    }
    s = a.row + firstInside;
    t = b.row - lastInside;
    return true;
}

void tileRun(const BassVertexPair& p, int32_t& s, int32_t& t)
{
    const BassVertex &a = p.first, &b = p.second;
    if (a.row <= b.row) {
        s = a.row + (a.screen.y - a.row > 0.1);
        t = b.row;
    } else {
        s = b.row + (b.screen.y - b.row > 0.1);
        t = a.row;
    }
}

} // namespace

long BassRenderPairSpans(tagBassView* r, const BassVertexPair& pair, BassFreeRowList& list)
{
    if (r->mode != kBassBoardMode)
        return BassRenderTilePairSpans(r, pair, list);
    int32_t s = 0, t = -1;
    if (!boardRun(r, pair, s, t) || s > t || (s < 0 && t < 0))
        return 0;
    return BassCoverFreeRows(list, s, t, [&](int32_t from, int32_t to) { BassWriteBoardRows(r, pair, from, to); });
}

long BassRenderTilePairSpans(tagBassView* r, const BassVertexPair& pair, BassFreeRowList& list)
{
    int32_t s = 0, t = -1;
    tileRun(pair, s, t);
    if (s > t || (s < 0 && t < 0))
        return 0;
    return BassCoverFreeRows(list, s, t, [&](int32_t from, int32_t to) { BassWriteTileRows(r, pair, s, from, to); });
}
