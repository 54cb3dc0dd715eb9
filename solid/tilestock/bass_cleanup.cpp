// The clean-up of a mesh build: the raster callback keeps the reported pairs of each tile as
// raw nodes; the per-tile pass joins flat pieces, normalises and orders the pairs of each
// board by height, sweeps them (bass_sweep.cpp), writes the survivors into the board
// vectors, tidies those, and empties and counts a board that still breaks the chain rules.
#include "tilestock/bass_cleanup.h"

#include "tilestock/board_bars.h"

namespace {

using namespace bass_node;
using Node = BassRasterNode;

// Used when the first node alone can carry the pair. The node stays linked, because the raw lists
// are walked two nodes at a time, but its position and height now read 0.
void RemoveWithWord(Node* n)
{
    MarkRemoved(n);
    n->word = 0;
}

// Flat pieces that close one another are dropped or fused into one.
void JoinFlatPieces(Node* list)
{
    for (Node* q = list; q; q = q->next->next) {
        Node* p = q->next;
        if (!Joined(q))
            continue;
        // Positions 400 and 624 add up to the full 1024, so the pair closes itself and both nodes
        // go.
        if (Pos(q) + Pos(p) == kBassFullWidth) {
            MarkRemoved(q);
            MarkRemoved(p);
            continue;
        }
        for (Node* b = p->next; b; b = b->next->next) {
            Node* d = b->next;
            if (!Joined(b))
                continue;
            if (Pos(b) + Pos(d) == kBassFullWidth) {
                MarkRemoved(b);
                MarkRemoved(d);
                continue;
            }
            if ((Flags(b) & kBarXBoard) != (Flags(q) & kBarXBoard) || Z(b) != Z(q))
                continue;
            // With q, p at 300, 500 and b, d at 200, 724, q and d add up to 1024, so d takes p's
            // word and the later pair becomes 200, 500. The later pair is the one kept so that the
            // outer loop still reaches it and can fuse it again.
            if (Pos(q) + Pos(d) == kBassFullWidth)
                d->word = p->word;
            else if (Pos(p) + Pos(b) == kBassFullWidth)
                b->word = q->word;
            else
                continue;
            MarkRemoved(q);
            MarkRemoved(p);
            break;
        }
    }
}

// Turns a pair into the form the sweep expects: the first node carries the chain role.
void NormalizePair(Node* q, Node* r)
{
    // The values are read once up front, since the branches rewrite the words and still need the
    // original positions and heights afterwards.
    const int32_t zq = Z(q), zr = Z(r), pq = Pos(q), pr = Pos(r);
    if (zq < zr) {
        // A rising pair is folded only when one end lies on the board's edge: q at 300, height 10
        // with r at 1024, height 20 becomes q alone at position 0, height 20. Other rising pairs
        // stay as they are.
        if (pq != 0 && pr == kBassFullWidth) {
            SetWord(q, 0, zr);
            Toggle(q, 0x28);
            MarkRemoved(r);
        } else if (pq != kBassFullWidth && pr == 0) {
            SetWord(q, 0, zr);
            Toggle(q, kBarUpperSolid);
            RemoveWithWord(r);
        }
    } else if (q->word == r->word) {
        MarkRemoved(q);
        MarkRemoved(r);
    } else if (Class(q) == kBarClassMask) {
        if (pq == kBassFullWidth && pr == 0) {
            Toggle(q, kBarUpperSolid);
            RemoveWithWord(r);
        } else if (pq == kBassFullWidth) {
            // The remaining node measures from the other end: r at 300 leaves q at 724.
            SetPos(q, Mirror(pr));
            Toggle(q, 0x28);
            RemoveWithWord(r);
        } else if (pr == 0) {
            SetZ(q, zr);
            Toggle(q, kBarUpperSolid);
            RemoveWithWord(r);
        } else if (zq > zr) {
            // A falling pair is made to rise by one unit: heights 50 and 40 become 50 and 51. The
            // test makes sure there is room for zq + 1 below the top of the Z range.
            if (zr < static_cast<int32_t>(kBassZMax) - 1 && zq < static_cast<int32_t>(kBassZMax))
                SetZ(r, zq + 1);
            else
                SetZ(q, zr - 1);
        } else if (Signed(q)) {
            // Both heights are equal here, so setting q's position is enough. The sign is toggled
            // after the bytes are copied, so that the two nodes end up with opposite signs.
            r->word = q->word;
            Toggle(q, 0x21);
            TakeBytes(r, q);
            Toggle(q, kBarSign);
            SetPos(q, Mirror(pr));
        } else {
            SetWord(r, Mirror(pr), zq);
            Toggle(r, 0x19);
            Toggle(q, 0x21);
        }
    } else if (Class(r) == kBarClassMask) {
        // All class bits of r are set in this branch, so toggling the mask clears them.
        if (pq == pr) {
            Toggle(r, kBarClassMask);
        } else if (pr == kBassFullWidth && pq == 0) {
            SetPos(q, kBassFullWidth);
            RemoveWithWord(r);
        } else if (pr == kBassFullWidth) {
            SetWord(q, Mirror(pq), zr);
            Toggle(q, 0x28);
            RemoveWithWord(r);
        } else if (pq == 0) {
            SetPos(q, pr);
            Flags(q) |= kBarUpperSolid;
            RemoveWithWord(r);
        } else if (zq > zr) {
            // Here q is the one that moves: heights 50 and 40 become 39 and 40. With r at height 0
            // there is nothing below it, so r goes to 51 instead; if q is also at the top of the
            // range, q drops to 0.
            if (zr != 0 || zq >= static_cast<int32_t>(kBassZMax))
                SetZ(q, zr > 0 ? zr - 1 : 0);
            else
                SetZ(r, zq + 1);
        } else if (Signed(q)) {
            Toggle(q, 0x29);
            SetPos(q, Mirror(pq));
            Toggle(r, 0x11);
        } else {
            q->word = r->word;
            Toggle(r, 0x11);
            TakeBytes(q, r);
            Toggle(r, kBarSign);
            SetPos(r, Mirror(pq));
        }
    }
}

// True when q's pair goes in front of the pair starting at n (both at one height).
bool GoesBefore(Node* q, Node* n)
{
    // Within one height, lower-solid pairs come first, then upper-solid ones, then full-width ones
    // and those with the full-width mark; a pair without a class never moves ahead.
    switch (Class(q)) {
    case kBarUpperSolid:
        return Class(n) != kBarLowerSolid;
    case kBarLowerSolid:
        return true;
    default:
        break;
    }
    const bool nHasRole = Class(n) == kBarUpperSolid || Class(n) == kBarLowerSolid;
    if (Pos(q) == kBassFullWidth)
        return !nHasRole;
    if (Pos(q) == kBassFullWidthMark)
        return !nHasRole && Pos(n) != kBassFullWidth;
    return Class(n) == 0 && Class(q) == kBarClassMask;
}

// Marks the tile for exact comparison when pieces on one board overlap in height.
bool PiecesOverlap(Node* list)
{
    Node* previous = nullptr;
    for (Node* a = list; a; a = a->next->next) {
        if (previous) {
            auto low = [](Node* n) { return Z(n); };
            // A removed second node may have had its word cleared and would read as height 0, so
            // the first node's height stands in for it.
            auto high = [](Node* n) { return Removed(n->next) ? Z(n) : Z(n->next); };
            const bool bothFlat = low(previous) == high(previous) && low(a) == high(a);
            // Heights 10 to 20 followed by 15 to 30 overlap, while 10 to 20 followed by 20 to 30
            // only touch. Two flat pieces are judged by position instead. Comparing neighbours
            // relies on the list being ordered by height.
            if (bothFlat ? (Pos(previous) == 0 && Pos(a) == 0) : high(previous) > low(a))
                return true;
        }
        previous = a;
    }
    return false;
}

void InsertBarOnBoard(SLbass* stock, int32_t tile, Node* n)
{
    BassBarVector* board = BassBoard(stock, (Flags(n) & kBarXBoard) ? 0 : 1, tile);
    if (board)
        BassInsertBar(*board, n->data, n->word);
}

// Bytes 0 to 2 hold the upper face and 3 to 5 the lower one; the flag byte is not copied, so a bar
// keeps its own role when it takes over a face.
void CopyUpper(Node* to, const Node* from) { std::memcpy(to->data, from->data, 3); }
void UpperToLower(Node* to, const Node* from) { std::memcpy(to->data + 3, from->data, 3); }

} // namespace

namespace {

// Keeps each reported pair as two raw nodes at the head of its tile's list; `touch` hears
// of a tile when its list gets its first pair.
template <typename Touch>
void CollectPairs(const BassTiles* tiles, BassNodeLists& lists, Touch&& touch, int count, int* const z,
                  int* const position, tagNrm8x2s* const entries, int* tileColumn, int* tileRow)
{
    uint8_t firstData[12];
    uint32_t firstWord = 0;
    bool haveFirst = false;
    for (int i = 0; i < count; ++i) {
        // The clamped height is also written back to the caller's array. Without the clamp an
        // oversized height would spill into the position bits of the word.
        z[i] = std::clamp(z[i], 0, static_cast<int>(kBassZMax));
        const int32_t column = tileColumn[i], row = tileRow[i];
        if (column < 0 || row < 0 || column >= tiles->nTileCntX || row >= tiles->nTileCntY)
            continue;
        const int32_t n = BassTileNumber(*tiles, column, row);
        if (n < 1 || n > tiles->nTileCount || !lists.Holds(n))
            continue;
        // Position sits above bit 21 and height below it: position 1024 at height 5 packs to
        // 2147483653.
        const uint32_t word = static_cast<uint32_t>(position[i]) << 21 | static_cast<uint32_t>(z[i]);
        if (i % 2 == 0) {
            std::memcpy(firstData, &entries[i], 12);
            firstWord = word;
            haveFirst = true;
            continue;
        }
        if (!haveFirst)
            continue;
        Node*& head = lists.Head(n);
        // Must be tested before the head is set, as an empty list is the only sign that the tile
        // has not been noted yet.
        if (!head)
            touch(n);
        Node* first = lists.TakeNode();
        Node* second = lists.TakeNode();
        std::memcpy(first->data, firstData, 12);
        first->word = firstWord;
        std::memcpy(second->data, &entries[i], 12);
        second->word = word;
        // Whole pairs are pushed at the front, so a list always has an even number of nodes and
        // the newest pair comes first.
        first->next = second;
        second->next = head;
        head = first;
    }
}

} // namespace

void BassCollectRasterPairs(SLbass* stock, int count, int* const z, int* const position, tagNrm8x2s* const entries,
                            int* tileColumn, int* tileRow)
{
    BassTiles* tiles = stock ? stock->pTiles : nullptr;
    if (!tiles || !tiles->pNodeLists)
        return;
    // Links the tile into a chain threaded through pTouchedNext. A tile must enter it once only,
    // since a second entry would overwrite its link and break the chain.
    const auto touch = [tiles](int32_t n) {
        tiles->pTouchedNext[n] = tiles->nTouchedHead;
        tiles->nTouchedHead = n;
    };
    CollectPairs(tiles, *tiles->pNodeLists, touch, count, z, position, entries, tileColumn, tileRow);
}

void BassCollectBandPairs(SLbass* stock, BassNodeLists& lists, std::vector<int32_t>& touched, int count,
                          int* const z, int* const position, tagNrm8x2s* const entries, int* tileColumn,
                          int* tileRow)
{
    const auto touch = [&touched](int32_t n) { touched.push_back(n); };
    CollectPairs(stock->pTiles, lists, touch, count, z, position, entries, tileColumn, tileRow);
}

void BassInsertPairByHeight(BassRasterNode* head, BassRasterNode* q)
{
    Node* r = q->next;
    if (!Joined(q) && !Removed(r))
        NormalizePair(q, r);
    // Two nodes at one position do not both keep a full class mask; q is looked at first, and r
    // only if q does not have it.
    if (Pos(q) == Pos(r) && (Class(q) || Class(r)) && !Removed(r)) {
        Node* middle = Class(q) == kBarClassMask ? q : (Class(r) == kBarClassMask ? r : nullptr);
        if (middle)
            Flags(middle) &= ~kBarClassMask;
    }
    // Catches joined pairs, which skip NormalizePair, and pairs it has just made equal: unsigned q
    // at 300 with all class bits set and r at 724 on one height turn r into 300, so nothing is
    // left between them.
    if (q->word == r->word && !Removed(r)) {
        MarkRemoved(q);
        MarkRemoved(r);
    }
    if (Removed(q))
        return;
    Node* before = head;
    // The cursor rests on the second node of a pair, so an insertion never splits one. If no place
    // is found earlier, the pair goes behind all others of its height.
    for (Node* n = head->next; n; before = n->next, n = n->next->next) {
        if (Z(n) > Z(q))
            break;
        if (Z(n) != Z(q))
            continue;
        if (Joined(q))
            break;
        if (!Joined(n) && !(Pos(n) == 0 && Removed(n->next)) && GoesBefore(q, n))
            break;
    }
    // The rest of the list is hung on r first; the other way round it would be lost.
    r->next = before->next;
    before->next = q;
}

void BassEmitBoardList(SLbass* stock, int32_t tile, BassRasterNode* c)
{
    while (c && Removed(c))
        c = c->next;
    if (!c)
        return;
    int32_t lastPosition = 0;
    auto emit = [&](Node* n) {
        InsertBarOnBoard(stock, tile, n);
        lastPosition = Pos(n);
    };
    // The lowest bar goes out unchanged when a live node follows, and the loop then starts from
    // that node.
    if (c->next && !Removed(c->next)) {
        emit(c);
        c = c->next;
    }
    while (c) {
        Node* s = c->next;
        if (!s) {
            if (!Removed(c))
                emit(c);
            return;
        }
        if (Removed(c)) {
            while (c && Removed(c))
                c = c->next;
            continue;
        }
        if (Removed(s)) {
            c->next = s->next;
            continue;
        }
        // Out of order after the sweep: c at 30 before s at 28 is lowered to 28, and the next
        // round treats the two as level.
        if (Z(c) > Z(s)) {
            SetZ(c, Z(s));
            continue;
        }
        if (Z(c) < Z(s)) {
            if (Class(c) == 0) {
                CopyUpper(c, s);
                // A bar without a class takes the role of the bar above it, or the full mask if
                // that one has no single role.
                const uint8_t role = Class(s) == kBarUpperSolid || Class(s) == kBarLowerSolid ? Class(s) : kBarClassMask;
                Flags(c) |= role;
                emit(c);
            } else if (!(Class(c) == kBarClassMask && Pos(c) == Pos(s) && Pos(c) == lastPosition)) {
                // Skipped only for a full-mask bar whose position equals both the last emitted one
                // and the next, such as 512 between 512 and 512, as it adds no bend to the
                // outline.
                emit(c);
            }
            c = s;
            continue;
        }
        // Both at one height.
        bool walls = Wall(c) && Wall(s);
        if (!walls && Class(c) == kBarLowerSolid && Class(s) == kBarUpperSolid) {
            // One chain ends exactly where the next begins, so c is not emitted and s carries on
            // with c's upper face as its lower one.
            if (Pos(c) == Pos(s)) {
                UpperToLower(s, c);
                Toggle(s, 0x14);
                c = s;
                continue;
            }
            if (Signed(c) != Signed(s))
                Toggle(Pos(c) >= kBassFullWidth ? c : s, kBarSign);
            Toggle(c, kBarWall);
            Toggle(s, kBarWall);
            walls = true;
        }
        if (walls) {
            // Of two level walls at different positions both stay, and the longer one's upper face
            // is passed to the shorter; at equal positions only s survives.
            if (Pos(c) > Pos(s)) {
                UpperToLower(s, c);
                emit(c);
            } else if (Pos(c) < Pos(s)) {
                CopyUpper(c, s);
                emit(c);
            } else {
                UpperToLower(s, c);
                Toggle(s, 0x14);
            }
            c = s;
            continue;
        }
        if (Pos(c) == kBassFullWidth && Pos(s) == kBassFullWidth) {
            SetPos(c, kBassFullWidthMark);
            SetPos(s, kBassFullWidthMark);
        }
        // Must come before the next copy, which overwrites c's upper face; swapped, s would get
        // its own upper face back as its lower one.
        UpperToLower(s, c);
        CopyUpper(c, s);
        if ((Flags(c) | Flags(s)) & kBarSmooth) {
            Flags(c) |= kBarSmooth;
            Flags(s) |= kBarSmooth;
        }
        if (Wall(s)) {
            c = s;
        } else if (Class(c) == kBarLowerSolid || Class(c) == kBarUpperSolid) {
            // Lower followed by upper was dealt with above, so what matches here is upper followed
            // by lower: s takes both bits and c is dropped. Otherwise s is unlinked and c meets
            // the node after it.
            const uint8_t other = Class(c) == kBarLowerSolid ? kBarUpperSolid : kBarLowerSolid;
            if (Class(s) == other) {
                Flags(s) |= Class(c);
                c = s;
            } else {
                c->next = s->next;
            }
        } else {
            if (Class(s) == 0)
                Flags(s) |= kBarClassMask;
            c = s;
        }
    }
}

int BassCleanupTile(SLbass* stock, int32_t tile)
{
    BassNodeLists* lists = stock->pTiles->pNodeLists;
    return lists ? BassCleanupTile(stock, *lists, tile) : 0;
}

int BassCleanupTile(SLbass* stock, BassNodeLists& lists, int32_t tile)
{
    BassTiles* tiles = stock->pTiles;
    // Stack nodes that serve only as list heads, index 0 for the X boards and 1 for the others, so
    // an insertion at the front needs no special case.
    Node heads[2] = {};
    int states[2][2] = {{0, 0}, {0, 0}};
    if (lists.Holds(tile) && lists.Head(tile)) {
        JoinFlatPieces(lists.Head(tile));
        for (Node* q = lists.Head(tile); q;) {
            // Read before the insertion, which relinks the pair's second node into a board list.
            Node* next = q->next->next;
            BassInsertPairByHeight(&heads[(Flags(q) & kBarXBoard) ? 0 : 1], q);
            q = next;
        }
        // The nodes now hang on the local heads; an empty head also lets a later pair report the
        // tile as touched again.
        lists.Head(tile) = nullptr;
    }
    // Done before the sweep, while the nodes still stand in pairs as PiecesOverlap expects.
    if (tiles->pExactCheckTiles && (PiecesOverlap(heads[0].next) || PiecesOverlap(heads[1].next)))
        slSetBitmem(tiles->pExactCheckTiles, tile);
    if (tile <= 0)
        return 0;
    for (int set = 0; set < 2; ++set) {
        if (heads[set].next)
            BassEmitBoardList(stock, tile, BassSweepBoardList(lists, &heads[set], states[set]));
    }
    int rejected = 0;
    // Both boards are checked even if no pairs arrived for them. One that breaks the rules is
    // emptied rather than left with a broken chain, so the result is 0, 1 or 2.
    for (int set = 0; set < 2; ++set) {
        BassBarVector& board = *BassBoard(stock, set, tile);
        BassNormalizeBoardBars(board);
        if (BassCheckBoardBars(board) != kBoardOk) {
            board.clear();
            ++rejected;
        }
    }
    return rejected;
}
