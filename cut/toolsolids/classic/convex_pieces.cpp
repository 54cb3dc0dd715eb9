// Convex pieces of a classic tool solid: runs of rings whose profile turns one way only,
// each kept as a small solid of its own for the per-move cutting and collision steps.
#include <algorithm>
#include <cmath>
#include <new>

#include "toolsolids/classic/ring_builder.h"

namespace txl {

namespace {

struct PieceEnd {
    int last;      // last ring of the piece
    int nextStart; // first ring of the next piece
    double widest; // largest radius visited
};

struct Tolerances {
    double height;
    double smooth;
};

// Walks from ring b to the end of its convex piece, never beyond ring limit. With the
// shank rule a crease at the limit (the tool's top ring) ends the piece one ring below.
PieceEnd WalkPiece(const tagToolShape* s, int b, int limit, Tolerances tol, bool shankRule)
{
    double widest = 0.0, arcRadius = -1.0;
    bool shrinking = false;
    for (int i = b + 1;; ++i) {
        const double r = s->ringpos[i][0];
        widest = std::max(widest, r);
        if (std::fabs(s->ringz[i] - s->ringz[b]) <= tol.height) {
            if (i == limit)
                return {i, i, widest};
            continue;
        }
        if (std::fabs(s->upnrmz[i] - s->downnrmz[i]) < tol.smooth) {
            if (s->ringmark[i] == kRingOnArc) {
                if (arcRadius < 0.0) {
                    arcRadius = r;
                    shrinking = false;
                } else if (r >= arcRadius) {
                    arcRadius = r;
                } else {
                    shrinking = true;
                }
            }
            if (i == limit)
                return {i, i, widest};
            continue;
        }
        if (i == limit)
            return shankRule && i - 1 > b ? PieceEnd{i - 1, i, widest} : PieceEnd{i, i, widest};
        const double next = s->ringpos[i + 1][0];
        if (next <= r && std::fabs(s->ringz[i + 1] - s->ringz[i]) <= tol.height)
            return {i, i + 1, widest};
        if (std::fabs(next - r) >= 1e-10 || shrinking)
            return {i, i, widest};
    }
}

void CopyRing(tagToolShape* piece, int to, const tagToolShape* s, int from)
{
    std::copy_n(s->ringpos[from], kRingSlots, piece->ringpos[to]);
    std::copy_n(s->upnrm[from], kRingSlots, piece->upnrm[to]);
    std::copy_n(s->downnrm[from], kRingSlots, piece->downnrm[to]);
    piece->ringz[to] = s->ringz[from];
    piece->upnrmz[to] = s->upnrmz[from];
    piece->downnrmz[to] = s->downnrmz[from];
    piece->ringmark[to] = s->ringmark[from];
}

// Appends the piece of rings b to e to the list at head.
void AddPiece(tagToolShape*& head, const tagToolShape* s, int b, int e, int div, bool holder)
{
    tagToolShape* piece = new (std::nothrow) tagToolShape();
    if (!piece)
        return;
    piece->Copy(*s);
    tagToolShape** link = &head;
    while (*link)
        link = &(*link)->nextpiece;
    *link = piece;
    int a = 1;
    if (b > 0) {
        std::fill_n(piece->ringpos[0], kRingSlots, 0.0);
        std::fill_n(piece->upnrm[0], kRingSlots, 0.0);
        std::fill_n(piece->downnrm[0], kRingSlots, 0.0);
        piece->upnrmz[0] = piece->downnrmz[0] = -1.0;
        piece->ringmark[0] = kRingPlain;
        piece->ringz[0] = s->ringz[b];
        a = s->ringz[b + 1] == s->ringz[b] ? b + 1 : b;
    }
    for (int k = a; k <= e; ++k)
        CopyRing(piece, k - a + 1, s, k);
    if (a == b && b > 0) {
        std::fill_n(piece->downnrm[1], kRingSlots, 0.0);
        piece->downnrmz[1] = -1.0;
    }
    const int last = e - a + 1;
    std::copy_n(piece->downnrm[last], kRingSlots, piece->upnrm[last]);
    piece->upnrmz[last] = piece->downnrmz[last];
    piece->ringcount = e - a + 2;
    piece->edgering = piece->tipring = last;
    if (holder)
        piece->toolring = 0;
    (void)div;
}

} // namespace

void SplitToolPieces(tagToolShape* s, int div)
{
    int b = 0;
    double widestEdge = 0.0;
    while (b < s->edgering) {
        const PieceEnd end = WalkPiece(s, b, s->edgering, {1e-10, 0.001}, false);
        AddPiece(s->edgepieces, s, b, end.last, div, false);
        widestEdge = std::max(widestEdge, end.widest);
        b = end.nextStart;
    }
    while (b < s->toolring) {
        const PieceEnd end = WalkPiece(s, b, s->toolring, {1e-10, 1e-10}, true);
        AddPiece(s->shankpieces, s, b, end.last, div, false);
        if (end.widest > widestEdge)
            AddPiece(s->wideshankpieces, s, b, end.last, div, false);
        b = end.nextStart;
    }
}

void SplitHolderPieces(tagToolShape* s, int div)
{
    int b = s->toolring;
    while (b < s->ringcount - 1) {
        const PieceEnd end = WalkPiece(s, b, s->ringcount - 1, {1e-4, 1e-10}, false);
        AddPiece(s->holderpieces, s, b, end.last, div, true);
        b = end.nextStart;
    }
}

} // namespace txl
