// The second half of turning a packet cell into bars: cutting the pieces at the interval
// bounds and emitting them through an emitter that keeps the chain rules of a board
// (ascending Z, start / middle / end bars, wall pairs at equal height). Intervals with
// material across the whole tile become full-width bars at their bottom and top only.
#include <algorithm>

#include "tilestock/bass_packet.h"
#include "sl_geom_status.h"

namespace {

// These marks share the flag byte with the bar bits; the flat mark even travels on into a bar's
// Aux, where the emitter tests it for later ends at the same height.
constexpr uint8_t kPieceStart = 0x01;   // piece begins where its item or a gap begins
constexpr uint8_t kPieceFlatBound = 0x02; // piece without height at a run bound
constexpr uint8_t kCapFlagMask = 0x8a;
// Both of these bits are set on a cap in any case, so the mask above really decides only whether
// bit 0x80 is taken over.
constexpr uint8_t kCapFlags = 0x0a;
constexpr int32_t kTop = static_cast<int32_t>(kBassZMax);

enum EndType { kEndInner = 0, kEndRunFirst = 1, kEndRunLast = 2 };

void SetFlag(BassPacketEnd& e, uint8_t bits) { e.flags |= bits; }
// The complement is formed in 32 bits, so the attribute bytes above the low flag byte survive.
void ClearFlag(BassPacketEnd& e, uint8_t bits) { e.flags &= ~static_cast<uint32_t>(bits); }

// Ascending Z is what the emitter needs, as it drops ends below its last bar. At the same lower
// end a flat piece (100 to 100) comes before a tall one (100 to 150); between equal heights the
// larger position goes first.
bool PieceOrder(const BassBoardPiece& x, const BassBoardPiece& y)
{
    if (x.item.a.z != y.item.a.z)
        return x.item.a.z < y.item.a.z;
    if (x.item.b.z != y.item.b.z)
        return x.item.b.z < y.item.b.z;
    return x.item.a.position > y.item.a.position;
}

// Only the marked outer bounds of a run open or close a chain. Where one height is both bounds,
// the first wins.
int EndTypeAt(const BassBoardInterval& iv, int32_t h)
{
    if ((iv.marks & kIntervalRunFirst) && h == iv.zFrom)
        return kEndRunFirst;
    if ((iv.marks & kIntervalRunLast) && h == iv.zTo)
        return kEndRunLast;
    return kEndInner;
}

// The normal points straight along Z on both sides of the bar. Z and position stay zero because
// Emit gets them as arguments. The cell must hold at least one item, whose flags are read.
BassPacketEnd CapEnd(const BassPacketCell& cell, int8_t normalZ)
{
    BassPacketEnd e{};
    e.bar[2] = static_cast<uint8_t>(normalZ);
    e.bar[5] = static_cast<uint8_t>(normalZ);
    e.flags = (cell.items.front().a.Flags() & kCapFlagMask) | kCapFlags;
    return e;
}

// Appends bars to a board while keeping its chain rules.
class BassBarEmitter {
public:
    explicit BassBarEmitter(BassBarVector& out) : out_(out) {}

    // Height reached so far, -1 while the board has no bar. The piece code reads it too, to trim
    // pieces that begin below it.
    int32_t lastZ = -1;
    int32_t error = 0;

    // Decides in turn whether the end is dropped, merged into the last bar or added, then which
    // class the new bar gets (start, middle or end), and closes the open chain before a new start
    // is appended.
    void Emit(int32_t z, int32_t p, const BassPacketEnd& end, int type)
    {
        // The unsigned comparison also catches negative positions.
        if (static_cast<uint32_t>(p) > kBassFullWidth) {
            error = -1;
            return;
        }
        const bool haveBar = lastZ >= 0 && !out_.empty();
        if (haveBar && z < lastZ)
            return;
        const uint8_t e = end.Flags();
        if (haveBar && z == lastZ && !NewBarAtSameHeight(p, e, type)) {
            MergeIntoLast(p, end);
            return;
        }
        uint8_t n;
        // The first bar of a board is a start whatever its type, as no chain is open that it could
        // continue.
        if (type == kEndRunFirst || !haveBar) {
            n = static_cast<uint8_t>((e & ~kBarLowerSolid) | kBarUpperSolid);
        } else if (type == kEndRunLast) {
            // An end bar needs an open chain below it; without one it is dropped.
            if (!(out_.back().Aux & kBarUpperSolid))
                return;
            n = static_cast<uint8_t>((e & ~kBarUpperSolid) | kBarLowerSolid);
        } else {
            n = e | kBarClassMask;
        }
        if (haveBar && z == lastZ) {
            const BassBar& last = out_.back();
            // Two edges of opposite side cannot share a height: with the last bar at Z 500, the
            // new one goes in at 501 as the start of a new chain. If that would pass the top, the
            // chain is only closed.
            if (last.Position() < kBassFullWidth && p < kBassFullWidth && ((last.Aux ^ e) & kBarSign)) {
                ++z;
                n &= ~kBarLowerSolid;
                if (z > kTop) {
                    Finish();
                    return;
                }
            } else {
                // Otherwise the two form a wall pair. The new bar loses its lower material, so
                // Finish below turns a middle bar before it into an end, and end and start stand
                // at equal Z.
                n = static_cast<uint8_t>((n & ~kBarLowerSolid) | kBarWall);
                out_.back().Aux |= kBarWall;
            }
        }
        // A merge can raise the second bar of a wall pair to the position of the first, for
        // example 300 and 200 becoming 300 and 300. The step then has no width, so once Z moves on
        // the pair is folded into one middle bar with the upper normal of the second.
        if (z > lastZ && out_.size() >= 2) {
            BassBar& last = out_.back();
            BassBar& before = out_[out_.size() - 2];
            if ((last.Aux & kBarWall) && (before.Aux & kBarWall) && last.Position() == before.Position()) {
                before.Aux = static_cast<uint8_t>((before.Aux & ~kBarWall) | kBarClassMask);
                std::memcpy(before.U, last.U, 3);
                out_.pop_back();
            }
        }
        // A bar without material below starts a chain, so the one before it must be closed first.
        if (!(n & kBarLowerSolid))
            Finish();
        BassBar bar{};
        bar.SetWord(p, static_cast<uint32_t>(z));
        std::memcpy(reinterpret_cast<uint8_t*>(&bar) + 4, end.bar, 8);
        bar.Aux = n;
        // The upper flag bytes carry the attributes: flags 0x04030221 give spare 2, AttrL 3 and
        // AttrU 4.
        bar.spare = static_cast<uint8_t>(end.flags >> 8);
        bar.AttrL = static_cast<uint8_t>(end.flags >> 16);
        bar.AttrU = static_cast<uint8_t>(end.flags >> 24);
        out_.push_back(bar);
        lastZ = z;
    }

    // Closes the open chain: a middle bar becomes its end, a dangling start is removed.
    void Finish()
    {
        if (lastZ < 0 || out_.empty())
            return;
        BassBar& last = out_.back();
        if (last.Aux & kBarLowerSolid) {
            if ((last.Aux & kBarClassMask) == kBarClassMask)
                last.Aux &= ~kBarUpperSolid;
            return;
        }
        // The last bar is a start with nothing above it. Once it is gone, the bar below has lost
        // its wall partner and must lose the wall bit too. Unless the board is now empty, lastZ
        // keeps the removed bar's height, so lower ends are still dropped.
        out_.pop_back();
        if (out_.empty())
            lastZ = -1;
        else
            out_.back().Aux &= ~kBarWall;
    }

private:
    // At the last bar's height: a new bar (true) or a merge into the last bar (false).
    bool NewBarAtSameHeight(int32_t p, uint8_t e, int type) const
    {
        const BassBar& last = out_.back();
        const int32_t q = last.Position();
        const uint8_t f = last.Aux;
        if (q < kBassFullWidth && p < kBassFullWidth && ((f ^ e) & kBarSign))
            return true;
        // An inner end at another position makes a step only if exactly one side is flat at a run
        // bound: a flat end without lower material over an unmarked bar, or an unmarked end over a
        // marked bar. Equal positions and the ends of a run merge.
        if ((f & kBarLowerSolid) && type != kEndRunFirst && type != kEndRunLast && p != q) {
            if (e & kPieceFlatBound)
                return !(e & kBarLowerSolid) && !(f & kPieceFlatBound);
            return (f & kPieceFlatBound) != 0;
        }
        return false;
    }

    // At a shared height the larger position wins and the smooth bit is kept once set. The marks
    // of the end decide which normal it supplies: a beginning piece gives the upper one, an
    // unmarked end meeting a flat-marked bar gives the lower one.
    void MergeIntoLast(int32_t p, const BassPacketEnd& end)
    {
        BassBar& last = out_.back();
        const uint8_t e = end.Flags();
        if (p > last.Position())
            last.SetWord(p, last.Z());
        if (e & kBarSmooth)
            last.Aux |= kBarSmooth;
        const int8_t* lower = reinterpret_cast<const int8_t*>(end.bar + 3);
        if (e & kPieceStart) {
            std::memcpy(last.U, lower, 3);
        } else if (e & kPieceFlatBound) {
            // A flat piece replaces the upper normal only if its own has no part along the board,
            // which is component 0 on an X board and 1 on a Y board.
            const int along = (last.Aux & kBarXBoard) ? 0 : 1;
            if (lower[along] == 0)
                std::memcpy(last.U, lower, 3);
            last.Aux |= kPieceFlatBound;
        } else if (last.Aux & kPieceFlatBound) {
            std::memcpy(last.L, lower, 3);
        }
    }

    BassBarVector& out_;
};

// Cutting can itself produce flat pieces: an item from 100 to 200 cut by an interval ending at 100
// leaves a piece from 100 to 100. It is marked only at an outer bound of a run; elsewhere the mark
// is cleared, as the piece may have inherited it.
void MarkPiece(BassPacketItem& p, const BassBoardInterval& iv)
{
    const bool flat = p.a.z == p.b.z;
    if (flat && ((p.a.z == iv.zFrom && (iv.marks & kIntervalRunFirst)) ||
                 (p.a.z == iv.zTo && (iv.marks & kIntervalRunLast)))) {
        SetFlag(p.a, kPieceFlatBound);
        SetFlag(p.b, kPieceFlatBound);
        ClearFlag(p.a, kPieceStart);
    } else {
        ClearFlag(p.a, kPieceFlatBound);
        ClearFlag(p.b, kPieceFlatBound);
    }
}

// Cuts an item at the bounds of the intervals from index i on; returns the last index reached.
int BassBoardCutItem(std::vector<BassBoardPiece>& pieces, int i, BassPacketItem item,
                     const std::vector<BassBoardInterval>& intervals)
{
    const int n = static_cast<int>(intervals.size());
    ClearFlag(item.a, kPieceStart | kPieceFlatBound);
    ClearFlag(item.b, kPieceStart | kPieceFlatBound);
    // A flat item is never cut. It goes whole to interval i, or is left out when it lies in the
    // gap below it.
    if (item.a.z == item.b.z) {
        if (item.a.z < intervals[i].zFrom)
            return i;
        SetFlag(item.a, kPieceFlatBound);
        SetFlag(item.b, kPieceFlatBound);
        pieces.push_back({item, i});
        return i;
    }
    SetFlag(item.a, kPieceStart);
    BassPacketItem p = item;
    if (item.a.z < intervals[i].zFrom)
        BassPacketInterpolate(item, intervals[i].zFrom, p.a);
    // An item from 0 to 300 over the intervals 0 to 100 and 150 to 400 gives the pieces 0 to 100
    // and 150 to 300. The second gets the start mark because a gap precedes it; where intervals
    // touch, the next piece takes over the cut end unmarked.
    while (intervals[i].zTo < item.b.z) {
        BassPacketInterpolate(item, intervals[i].zTo, p.b);
        MarkPiece(p, intervals[i]);
        pieces.push_back({p, i});
        ++i;
        p.a = p.b;
        // The index may be one past the last interval here; the caller brings it back into range.
        if (i == n || intervals[i].zFrom > item.b.z)
            return i;
        if (p.a.z < intervals[i].zFrom) {
            BassPacketInterpolate(item, intervals[i].zFrom, p.a);
            SetFlag(p.a, kPieceStart);
        }
    }
    p.b.z = item.b.z;
    p.b.position = item.b.position;
    p.b.flags = item.b.flags;
    ClearFlag(p.b, kPieceStart | kPieceFlatBound);
    MarkPiece(p, intervals[i]);
    pieces.push_back({p, i});
    return i;
}

// Tells whether material fills the tile on the other side of a touching bound too, in which case
// no full-width bar belongs there. For the edge kinds, these are just the signs that the
// `boundary` test in BassBoardEmitPiece turns away.
bool ContinuesFullWidth(const BassBoardInterval& iv, bool endSigned)
{
    return iv.kind == kIntervalFullWidth || (iv.kind == kIntervalStartEdge && !endSigned) ||
           (iv.kind == kIntervalFarEdge && endSigned);
}

int BassBoardEmitPiece(BassBarEmitter& emitter, BassBoardPiece piece, const std::vector<BassBoardInterval>& intervals,
                       int index)
{
    const BassBoardInterval& iv = intervals[index];
    BassPacketEnd& a = piece.item.a;
    BassPacketEnd& b = piece.item.b;
    if (a.z == b.z) {
        const int t = EndTypeAt(iv, a.z);
        if (iv.kind == kIntervalFullWidth) {
            emitter.Emit(a.z, kBassFullWidth, a, t);
            return 0;
        }
        // The side that carries material at this interval's edge is emitted as it stands;
        // the other side only when it reaches the far end, turned to count from this edge.
        const bool wantSigned = iv.kind == kIntervalStartEdge;
        if (a.Signed() == wantSigned) {
            emitter.Emit(a.z, a.position, a, t);
            if (b.Signed() == wantSigned)
                emitter.Emit(b.z, b.position, b, t);
        } else if (b.Signed() == wantSigned) {
            emitter.Emit(b.z, b.position, b, t);
        } else if (a.position == kBassFullWidth || b.position == kBassFullWidth) {
            // Both ends change side together with their position: one at full width turns to 0,
            // one at 0 to full width.
            for (BassPacketEnd* e : {&a, &b})
                e->flags = wantSigned ? (e->flags | kBarSign) : (e->flags & ~static_cast<uint32_t>(kBarSign));
            emitter.Emit(a.z, kBassFullWidth - a.position, a, t);
            emitter.Emit(b.z, kBassFullWidth - b.position, b, t);
        }
        return 0;
    }
    // A piece with height has to lie on one side throughout; mixed signs end the whole board with
    // an error.
    if (a.Signed() != b.Signed())
        return kSlErrGeneral;
    const int ta = EndTypeAt(iv, a.z), tb = EndTypeAt(iv, b.z);
    const int n = static_cast<int>(intervals.size());
    if (iv.kind == kIntervalFullWidth) {
        // Inside a full-width interval a piece matters only where it touches a bound; anything
        // between adds no bar.
        if (a.z == iv.zFrom) {
            const bool continues = index > 0 && intervals[index - 1].zTo == iv.zFrom &&
                                   ContinuesFullWidth(intervals[index - 1], a.Signed());
            if (!continues) {
                a.flags = (a.flags & ~static_cast<uint32_t>(kBarLowerSolid)) | 0x22;
                emitter.Emit(a.z, kBassFullWidth, a, ta);
            }
        }
        if (b.z == iv.zTo) {
            const bool continues = index + 1 < n && intervals[index + 1].zFrom == iv.zTo &&
                                   ContinuesFullWidth(intervals[index + 1], b.Signed());
            if (!continues) {
                b.flags = (b.flags & ~static_cast<uint32_t>(kBarUpperSolid)) | 0x12;
                emitter.Emit(b.z, kBassFullWidth, b, tb);
            }
        }
        return 0;
    }
    const bool boundary = (iv.kind == kIntervalStartEdge && a.Signed()) || (iv.kind == kIntervalFarEdge && !a.Signed());
    if (!boundary)
        return 0;
    const int32_t last = emitter.lastZ;
    if (b.z < last)
        return 0;
    if (a.z >= last) {
        emitter.Emit(a.z, a.position, a, ta);
    } else if (b.z > last) {
        // The piece begins below the last bar, so it joins at that height instead. With the last
        // bar at 120, a piece from Z 100 to 200 with positions 1000 to 2000 is emitted at 120 with
        // position 1200, then at 200.
        BassPacketEnd x = a;
        BassPacketInterpolate(piece.item, last, x);
        emitter.Emit(last, x.position, x, kEndInner);
    }
    emitter.Emit(b.z, b.position, b, tb);
    return 0;
}

} // namespace

// Sets position, both normals and Z of `out` but leaves its flags, so callers keep or set the
// marks themselves.
void BassPacketInterpolate(const BassPacketItem& item, int32_t z, BassPacketEnd& out)
{
    const BassPacketEnd& a = item.a;
    const BassPacketEnd& b = item.b;
    if (z == a.z || a.z == b.z) {
        out.position = a.position;
        std::memcpy(out.bar, a.bar, 3);
        std::memcpy(out.bar + 3, a.bar, 3);
    } else if (z == b.z) {
        out.position = b.position;
        std::memcpy(out.bar, b.bar + 3, 3);
        std::memcpy(out.bar + 3, b.bar + 3, 3);
    } else {
        const int64_t r = static_cast<int64_t>(z) - a.z;
        const int64_t s = static_cast<int64_t>(b.z) - a.z;
        if (a.position == b.position) {
            out.position = a.position;
        } else {
            // Multiplying in 64 bits before dividing keeps the precision without overflow.
            int64_t p = a.position + (static_cast<int64_t>(b.position) - a.position) * r / s;
            // 0 and full width are kept for real ends on the tile border, so a cut between
            // differing positions stays one unit inside: from 0 to 10 over Z 0 to 100, the cut at
            // Z 5 computes 0 and becomes 1.
            out.position = p == 0 ? 1 : (p == kBassFullWidth ? kBassFullWidth - 1 : static_cast<int32_t>(p));
        }
        for (int c = 0; c < 3; ++c) {
            // The bytes are signed, so they are widened as int8_t; blending them unsigned would
            // turn -1 into 255.
            const int64_t upper = static_cast<int8_t>(a.bar[c]);
            const int64_t lower = static_cast<int8_t>(b.bar[3 + c]);
            const auto v = static_cast<uint8_t>(static_cast<int8_t>(upper + (lower - upper) * r / s));
            out.bar[c] = v;
            out.bar[3 + c] = v;
        }
    }
    out.z = z;
}

int BassBoardEmitBars(BassBoardWork& work, const BassPacketCell& cell, std::vector<BassBoardPiece>& pieces,
                      BassBarVector& out)
{
    const auto& intervals = work.intervals;
    // Without intervals `out` is left as it was, not cleared.
    if (intervals.empty())
        return 0;
    const int n = static_cast<int>(intervals.size());
    out.clear();
    BassBarEmitter emitter(out);
    // Material that fills the tile from the very bottom needs a start bar even if no item lies
    // there; the cap at the top closes it in the same way.
    if (intervals.front().zFrom == 0 && intervals.front().kind == kIntervalFullWidth)
        emitter.Emit(0, kBassFullWidth, CapEnd(cell, 127), kEndRunFirst);
    pieces.clear();
    int k = 0;
    for (const BassPacketItem& item : cell.items) {
        // The search resumes at the interval the previous item reached and steps back when this
        // item begins lower, so items need not be strictly sorted.
        int i = k;
        while (i > 0 && intervals[i].zFrom > item.a.z)
            --i;
        while (i < n && intervals[i].zTo < item.a.z)
            ++i;
        if (i == n || intervals[i].zFrom > item.b.z)
            continue;
        // A flat item on the top bound of an edge interval belongs to the full-width interval that
        // follows, where it becomes a full-width bar.
        if (item.a.z == item.b.z && item.a.z == intervals[i].zTo && intervals[i].kind != kIntervalFullWidth &&
            i + 1 < n && intervals[i + 1].kind == kIntervalFullWidth)
            ++i;
        k = std::min(BassBoardCutItem(pieces, i, item, intervals), n - 1);
    }
    // Pieces arise item by item, so their heights jump back; unsorted, the emitter would drop the
    // lower ones.
    std::sort(pieces.begin(), pieces.end(), PieceOrder);
    // An error returns at once, with the bars emitted so far still in `out` and the chain not
    // closed.
    for (const BassBoardPiece& piece : pieces)
        if (int r = BassBoardEmitPiece(emitter, piece, intervals, piece.interval))
            return r;
    if (intervals.back().zTo == kTop && intervals.back().kind == kIntervalFullWidth)
        emitter.Emit(kTop, kBassFullWidth, CapEnd(cell, -127), kEndRunLast);
    if (emitter.lastZ >= 0)
        emitter.Finish();
    return 0;
}
