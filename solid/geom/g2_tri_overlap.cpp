// Overlap of two plane triangles: their common polygon, the pieces of the first outside
// the second (region 2) and the pieces of the second outside the first (region 3).
#include "sl_g2.h"
#include "sl_geom_status.h"

#include <cstring>
#include <utility>

namespace {

struct Polygon {
    int n = 0;
    double x[9], y[9];
};

double signedArea(const SLg2tri& t)
{
    return (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
}

// A copy whose vertices run counter-clockwise.
SLg2tri counterClockwise(const SLg2tri& t)
{
    SLg2tri c = t;
    if (signedArea(t) < 0) {
        std::swap(c.x[1], c.x[2]);
        std::swap(c.y[1], c.y[2]);
    }
    slG2BuildTri3Vrtx(&c, c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
    return c;
}

// Side of edge i of t: positive inside (left of a counter-clockwise edge).
double side(const SLg2tri& t, int i, double x, double y)
{
    const int j = (i + 1) % 3;
    return (t.x[j] - t.x[i]) * (y - t.y[i]) - (t.y[j] - t.y[i]) * (x - t.x[i]);
}

// Keeps the part of p on one side of edge i of t (inside when `inside`).
Polygon clip(const Polygon& p, const SLg2tri& t, int i, bool inside)
{
    Polygon out;
    for (int k = 0; k < p.n; ++k) {
        const int l = (k + 1) % p.n;
        const double sk = side(t, i, p.x[k], p.y[k]) * (inside ? 1 : -1);
        const double sl = side(t, i, p.x[l], p.y[l]) * (inside ? 1 : -1);
        if (sk >= 0) {
            out.x[out.n] = p.x[k];
            out.y[out.n++] = p.y[k];
        }
        if ((sk >= 0) != (sl >= 0)) {
            const double f = sk / (sk - sl);
            out.x[out.n] = p.x[k] + f * (p.x[l] - p.x[k]);
            out.y[out.n++] = p.y[k] + f * (p.y[l] - p.y[k]);
        }
    }
    return out;
}

Polygon asPolygon(const SLg2tri& t)
{
    Polygon p;
    p.n = 3;
    for (int i = 0; i < 3; ++i) {
        p.x[i] = t.x[i];
        p.y[i] = t.y[i];
    }
    return p;
}

// The pieces of `from` outside `by`: outside edge i and inside the edges before it.
void storePiecesOutside(const SLg2tri& from, const SLg2tri& by, int32_t* counts, double (*rows)[3][2])
{
    int piece = 0;
    for (int i = 0; i < 3; ++i) {
        Polygon p = clip(asPolygon(from), by, i, false);
        for (int j = 0; j < i && p.n > 0; ++j)
            p = clip(p, by, j, true);
        if (p.n < 3)
            continue;
        counts[piece] = p.n;
        for (int k = 0; k < p.n && k < 7; ++k) {
            rows[k][piece][0] = p.x[k];
            rows[k][piece][1] = p.y[k];
        }
        ++piece;
    }
}

int countInside(const SLg2tri& t, const SLg2tri& container)
{
    int n = 0;
    for (int i = 0; i < 3; ++i)
        n += slG2LocVrtxOnTri(t.x[i], t.y[i], &container) == kSlG2Inside;
    return n;
}

} // namespace

long slG2TriXTri(SLg2tri* a, SLg2tri* b, SLg2solTriAxTriB* out)
{
    if (!a || !b || !out)
        return kSlErrGeneral;
    std::memset(out, 0, sizeof *out);
    const SLg2tri ta = counterClockwise(*a), tb = counterClockwise(*b);
    const int aInB = countInside(ta, tb), bInA = countInside(tb, ta);
    if (aInB == 3) {
        out->commonCount = 3;
        out->region2Count[0] = 3;
        return 0;
    }
    if (bInA == 3) {
        out->commonCount = 3;
        out->region3Count[0] = 3;
        return 0;
    }
    if (aInB == 0 && bInA == 0)
        return 0;
    Polygon common = asPolygon(ta);
    for (int i = 0; i < 3 && common.n > 0; ++i)
        common = clip(common, tb, i, true);
    out->commonCount = common.n;
    for (int k = 0; k < common.n && k < 6; ++k) {
        out->common[k][0] = common.x[k];
        out->common[k][1] = common.y[k];
    }
    storePiecesOutside(ta, tb, out->region2Count, out->region2);
    storePiecesOutside(tb, ta, out->region3Count, out->region3);
    return 0;
}
