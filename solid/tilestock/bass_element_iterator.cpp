// The outline iterator over one tile's boards: each chain-opening pair of bars becomes its
// bottom edge, side and top edge in the board's plane; walls hand their side on to the
// next pair through the carried sign.
#include "tilestock/bass_element_iterator.h"

#include <algorithm>

namespace {

bool IsWall(const BassBar& b)
{
    return (b.Aux & kBarWall) != 0;
}

int32_t SignOf(const BassBar& b)
{
    return b.Aux & kBarSign;
}

// Caps the position at the full width, so a larger stored value cannot put a point past the tile's
// far edge.
int32_t Limited(int32_t position)
{
    return std::min(position, kBassFullWidth);
}

} // namespace

bool BassElementIterator::Start(SLbass* s, int32_t tileNumber)
{
    BassBarVector* x = BassBoard(s, 0, tileNumber);
    if (!x || tileNumber < 1)
        return false;
    const BassTiles& t = *s->pTiles;
    stock = s;
    tile = tileNumber;
    unit = s->dTileSize / kBassFullWidth;
    // Tile numbers start at 1 and run along X first: with 4 tiles in X, tile 6 gives column 5 % 4
    // = 1 and row 5 / 4 = 1.
    boardStartX = ((tileNumber - 1) % t.nTileCntX) * s->dTileSize + s->BassOriginInBody.x;
    boardStartY = ((tileNumber - 1) / t.nTileCntX) * s->dTileSize + s->BassOriginInBody.y;
    originZ = s->BassOriginInBody.z;
    board = x;
    cursor = x->begin();
    end = x->end();
    yBoardPending = true;
    carriedSign = 0;
    return true;
}

txpos BassElementIterator::BoardPoint(int32_t position, int32_t sign, uint32_t z) const
{
    // Without the sign the position counts back from the far edge: 256 lands a quarter of the way
    // along with kBarSign, three quarters without it. At full width the sign alone picks the far
    // edge or the near one.
    const double c = (sign == kBarSign ? position : kBassFullWidth - position) * unit;
    const bool xBoard = chainBar && (chainBar->Aux & kBarXBoard);
    return {xBoard ? boardStartX + c : boardStartX, xBoard ? boardStartY : boardStartY + c,
            z * stock->pTiles->dZStep + originZ};
}

bool BassElementIterator::NextPair(const BassBar** a, const BassBar** q)
{
    for (;;) {
        while (cursor != end) {
            // Only the opening bar is consumed. Its partner stays under the cursor, so it can open
            // the next pair itself.
            chainBar = cursor++;
            if ((chainBar->Aux & kBarUpperSolid) && cursor != end) {
                *a = chainBar;
                *q = cursor;
                return true;
            }
        }
        if (!yBoardPending)
            return false;
        yBoardPending = false;
        board = BassBoard(stock, 1, tile);
        if (!board)
            return false;
        cursor = board->begin();
        end = board->end();
    }
}

bool BassElementIterator::Next()
{
    for (;;) {
        segmentFlags = segmentType = 0;
        point0 = point1 = point2 = point3 = {0, 0, 0};
        const BassBar *a = nullptr, *q = nullptr;
        if (!NextPair(&a, &q))
            return false;
        const BassBar* first = board->begin();
        const BassBar* afterQ = q + 1 != end ? q + 1 : nullptr;
        const int32_t pa = a->Position(), pq = q->Position();
        int32_t sign1 = kBarSign, e = kBarSign, position1 = Limited(pa);
        // With both bars at full width there is no side. A wall at the start takes the sign left
        // by the previous pair, and a wall at the end looks ahead to the bar after it.
        if (pa == kBassFullWidth && pq == kBassFullWidth) {
            sign1 = IsWall(*a) ? carriedSign : kBarSign;
            e = IsWall(*q) && afterQ ? SignOf(*afterQ) : kBarSign;
        } else {
            segmentFlags |= kBassSegmentSide;
            // At least one bar is off full width here, and its sign serves both ends of the side,
            // with the first bar preferred.
            sign1 = e = SignOf(pa == kBassFullWidth ? *q : *a);
        }
        point1 = BoardPoint(position1, sign1, a->Z());
        point2 = BoardPoint(Limited(pq), e, q->Z());
        if (!(a->Aux & kBarLowerSolid) && pa > 0) {
            // A wall's bottom edge starts at the preceding bar instead of 0: with that bar at 300
            // and this one at 700 it spans 300 to 700, and it is dropped if nothing is left
            // between them.
            const bool wallAfterBar = IsWall(*a) && a != first;
            const int32_t u = wallAfterBar ? (a - 1)->Position() : 0;
            if (!wallAfterBar || u < pa) {
                segmentFlags |= kBassSegmentBottom;
                point0 = BoardPoint(Limited(u), sign1, a->Z());
            }
        }
        if (!(q->Aux & kBarUpperSolid) && pq > 0) {
            const int32_t v = IsWall(*q) ? (afterQ ? afterQ->Position() : 0) : 0;
            if (!IsWall(*q) || v < pq) {
                segmentFlags |= kBassSegmentTop;
                point3 = BoardPoint(Limited(v), e, q->Z());
            }
        }
        // Stored even when the pair yields no segment, since the next pair may open with a wall
        // that needs it.
        carriedSign = e;
        segmentType = BassElementNextSegment(0, segmentFlags);
        if (segmentType != 0)
            return true;
    }
}

int32_t BassElementNextSegment(int32_t type, int32_t flags)
{
    // Flags 5 (bottom and top) step through 1, 4, 0.
    if (type == 0 && (flags & kBassSegmentBottom))
        return kBassSegmentBottom;
    if (type == 0 || type == kBassSegmentBottom)
        return (flags & kBassSegmentSide) ? kBassSegmentSide : (flags & kBassSegmentTop) ? kBassSegmentTop : 0;
    if (type == kBassSegmentSide)
        return (flags & kBassSegmentTop) ? kBassSegmentTop : 0;
    return 0;
}
