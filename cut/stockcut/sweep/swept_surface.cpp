// Emission of a swept surface: cells at the start or end of the move, caps, and the
// strips along every edge whose two neighbours are placed apart.
#include "stockcut/sweep/swept_surface.h"

#include <cmath>

#include "sl_angle.h"
#include "sl_g3.h"
#include "sl_vec.h"

namespace txl {

namespace {

using namespace slvec;

// A ring point with its two normals.
struct RingPoint {
    int k, i;
};

class SurfaceWriter {
public:
    SurfaceWriter(const SweptSurface& s, TriangleBlockList& out) : s_(s), out_(out) {}

    txpos P(int k, int i) const
    {
        const double* pos = s_.tool->ringpos[k];
        const int j = i % kSweepPoints;
        return {pos[j], pos[kRingPoints + j], s_.tool->ringz[k]};
    }
    txpos X(int k, int i, bool atEnd) const { return atEnd ? Add(P(k, i), s_.move) : P(k, i); }
    txpos Up(int k, int i) const
    {
        const int j = i % kSweepPoints;
        return {s_.tool->upnrm[k][j], s_.tool->upnrm[k][kRingPoints + j], s_.tool->upnrmz[k]};
    }
    txpos Down(int k, int i) const
    {
        const int j = i % kSweepPoints;
        return {s_.tool->downnrm[k][j], s_.tool->downnrm[k][kRingPoints + j], s_.tool->downnrmz[k]};
    }

    void Push(txpos a, txpos b, txpos c, txpos na, txpos nb, txpos nc)
    {
        out_.Push(TriangleRecord{{a, b, c}, {na, nb, nc}});
    }

    // Cell i of band k: vertices on ring k take its "below" normal, on ring k - 1 "above".
    void Cell(int k, int i, bool atEnd)
    {
        Push(X(k, i, atEnd), X(k - 1, i, atEnd), X(k, i + 1, atEnd), Down(k, i), Up(k - 1, i), Down(k, i + 1));
        if (k - 1 != 0)
            Push(X(k, i + 1, atEnd), X(k - 1, i, atEnd), X(k - 1, i + 1, atEnd), Down(k, i + 1), Up(k - 1, i),
                 Up(k - 1, i + 1));
    }

    void Cap(int k, bool atEnd, bool up)
    {
        const txpos centre = atEnd ? Add(txpos{0, 0, s_.tool->ringz[k]}, s_.move) : txpos{0, 0, s_.tool->ringz[k]};
        const txpos n{0, 0, up ? 1.0 : -1.0};
        for (int i = 0; i < kSweepPoints; ++i) {
            if (up)
                Push(X(k, i, atEnd), X(k, i + 1, atEnd), centre, n, n, n);
            else
                Push(X(k, i + 1, atEnd), X(k, i, atEnd), centre, n, n, n);
        }
    }

    // The strip joining edge a -> b of the element placed at the end to the same edge at
    // the start, where the neighbour lies.
    void Strip(RingPoint a, RingPoint b, txpos na, txpos nb, StripNormals kind)
    {
        const txpos pa = P(a.k, a.i), pb = P(b.k, b.i);
        if (pa.x == pb.x && pa.y == pb.y && pa.z == pb.z)
            return;
        const txpos qa = Add(pa, s_.move), qb = Add(pb, s_.move);
        txpos nA = na, nB = nb;
        switch (kind) {
        case StripNormals::Ring: break;
        case StripNormals::Horizontal:
            nA = Angular(a.i);
            nB = Angular(b.i);
            break;
        case StripNormals::Up: nA = nB = txpos{0, 0, 1}; break;
        case StripNormals::Geometric: {
            const txpos n = Cross(Sub(qa, qb), Sub(pa, qb));
            const double len = Length(n);
            if (len > 1e-30)
                nA = nB = txpos{n.x / len, n.y / len, n.z / len};
            break;
        }
        }
        Push(qb, qa, pa, nB, nA, nA);
        Push(qb, pa, pb, nB, nA, nB);
    }

    static txpos Angular(int i)
    {
        const double phi = (i % kSweepPoints) * 2.0 * kPi / kSweepPoints;
        return {std::cos(phi), std::sin(phi), 0.0};
    }

private:
    const SweptSurface& s_;
    TriangleBlockList& out_;
};

} // namespace

void EmitSweptSurface(const SweptSurface& s, TriangleBlockList& out)
{
    SurfaceWriter w(s, out);
    const int bottom = s.bottomRing, top = s.topRing;
    if (top < bottom || (top == bottom && bottom == 0))
        return;
    // Each cell's placement is decided once; the strips below read it again per edge.
    bool atEnd[kRingCapacity][kSweepPoints];
    for (int k = bottom + 1; k <= top; ++k)
        for (int i = 0; i < kSweepPoints; ++i)
            atEnd[k][i] = s.cellAtEnd(k, i);
    for (int k = bottom + 1; k <= top; ++k)
        for (int i = 0; i < kSweepPoints; ++i)
            w.Cell(k, i, atEnd[k][i]);
    w.Cap(top, s.topCapAtEnd, true);
    if (bottom > 0)
        w.Cap(bottom, s.floorCapAtEnd, false);

    // Meridian edges at point i of band k, between cells i - 1 and i.
    for (int k = bottom + 1; k <= top; ++k) {
        for (int i = 0; i < kSweepPoints; ++i) {
            const int left = (i + kSweepPoints - 1) % kSweepPoints;
            const bool here = atEnd[k][i], before = atEnd[k][left];
            if (here == before)
                continue;
            const StripNormals kind = s.stripNormals(k, i, true);
            if (here)
                w.Strip({k, i}, {k - 1, i}, w.Down(k, i), w.Up(k - 1, i), kind);
            else
                w.Strip({k - 1, i}, {k, i}, w.Up(k - 1, i), w.Down(k, i), kind);
        }
    }
    // Ring edges on ring k between the element below (a band or the floor cap) and the
    // element above (a band or the top cap); ring 0, the axis tip, has no edges.
    for (int k = bottom > 0 ? bottom : 1; k <= top; ++k) {
        for (int i = 0; i < kSweepPoints; ++i) {
            const bool below = k == bottom ? s.floorCapAtEnd : atEnd[k][i];
            const bool above = k == top ? s.topCapAtEnd : atEnd[k + 1][i];
            if (below == above)
                continue;
            const StripNormals kind = s.stripNormals(k, i, false);
            if (below)
                w.Strip({k, i + 1}, {k, i}, w.Down(k, i + 1), w.Down(k, i), kind);
            else
                w.Strip({k, i}, {k, i + 1}, w.Up(k, i), w.Up(k, i + 1), kind);
        }
    }
}

bool CellFacesMove(const tagToolShape* tool, int k, int i, double h, double dz)
{
    const double* upper = tool->ringpos[k];
    const double* lower = tool->ringpos[k - 1];
    const int j = (i + 1) % kSweepPoints;
    double ax = upper[i] - upper[j], ay = upper[kRingPoints + i] - upper[kRingPoints + j], az = 0.0;
    double bx = lower[i] - upper[i], by = lower[kRingPoints + i] - upper[kRingPoints + i];
    double bz = tool->ringz[k - 1] - tool->ringz[k];
    if (Length({ax, ay, az}) <= 0.0 || Length({bx, by, bz}) <= 0.0)
        return false;
    slG3UnitVector(&ax, &ay, &az);
    slG3UnitVector(&bx, &by, &bz);
    double nx, ny, nz;
    slG3OuterProduct(ax, ay, az, bx, by, bz, &nx, &ny, &nz);
    return ny * h + nz * dz > 0.0;
}

} // namespace txl
