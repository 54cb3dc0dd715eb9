// Intersection symbols: where a wel or vertex of one solid meets a facet of the other, and
// the segment each facet pair shares. Coplanar facet pairs give the other facet's edges
// clipped to each facet.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "brep/boolean/boolean_internal.h"
#include "sl_brep_boolean.h"
#include "sl_vec.h"

namespace brb {
namespace {

struct Box {
    txpos lo, hi;
};

Box BoxOf(const Work& w, const Tri& t)
{
    Box b{w.pos[t.v[0]], w.pos[t.v[0]]};
    for (int k = 1; k < 3; ++k) {
        const txpos p = w.pos[t.v[k]];
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

bool Overlap(const Box& a, const Box& b, double m)
{
    return a.lo.x <= b.hi.x + m && b.lo.x <= a.hi.x + m && a.lo.y <= b.hi.y + m && b.lo.y <= a.hi.y + m
           && a.lo.z <= b.hi.z + m && b.lo.z <= a.hi.z + m;
}

txpos Normal(const Work& w, const Tri& t)
{
    return slvec::Unit(slvec::Cross(slvec::Sub(w.pos[t.v[1]], w.pos[t.v[0]]), slvec::Sub(w.pos[t.v[2]], w.pos[t.v[0]])));
}

// One end of a facet's stretch on the other facet's plane: a vertex of the facet (lo == hi)
// or the crossing of its wel lo-hi, not yet entered as a symbol.
struct End {
    int32_t lo, hi;
    txpos p;
    double t;
};

class PairCutter {
public:
    PairCutter(Work& w, long limit) : w_(w), limit_(limit) {}

    long Cut(int64_t ka, int64_t kb)
    {
        const Tri& a = w_.TriOf(ka);
        const Tri& b = w_.TriOf(kb);
        const txpos na = Normal(w_, a), nb = Normal(w_, b);
        if (slvec::Length(na) == 0 || slvec::Length(nb) == 0)
            return kBrepErrInput;
        double da[3], db[3];
        Distances(a, b, nb, da);
        Distances(b, a, na, db);
        if (SameSide(da) || SameSide(db))
            return 0;
        if (AllZero(da) || AllZero(db))
            return Coplanar(ka, kb, na);
        const txpos line = slvec::Cross(na, nb);
        End ea[2], eb[2];
        if (!Ends(a, da, line, ea) || !Ends(b, db, line, eb))
            return 0;
        // The stretch both facets share, its ends entered as symbols on the other facet.
        const bool fromA = ea[0].t >= eb[0].t, toA = ea[1].t <= eb[1].t;
        const End& from = fromA ? ea[0] : eb[0];
        const End& to = toA ? ea[1] : eb[1];
        if (to.t - from.t <= 0)
            return 0;
        int32_t v0 = -1, v1 = -1;
        if (long r = SymbolAt(from.lo, from.hi, fromA ? kb : ka, from.p, &v0); r < 0)
            return r;
        if (long r = SymbolAt(to.lo, to.hi, toA ? kb : ka, to.p, &v1); r < 0)
            return r;
        if (v0 == v1)
            return 0;
        if (Straddles(da) && Straddles(db))
            w_.crossings.insert(EdgeKey(v0, v1));
        w_.cuts[ka].push_back({v0, v1});
        w_.cuts[kb].push_back({v0, v1});
        return 0;
    }

    void StartPair() { perPair_ = 0; }

private:
    void Distances(const Tri& t, const Tri& other, txpos n, double d[3]) const
    {
        const txpos origin = w_.pos[other.v[0]];
        for (int k = 0; k < 3; ++k) {
            d[k] = slvec::Dot(n, slvec::Sub(w_.pos[t.v[k]], origin));
            if (std::fabs(d[k]) < kPlaneTolerance)
                d[k] = 0;
        }
    }
    static bool SameSide(const double d[3])
    {
        return (d[0] > 0 && d[1] > 0 && d[2] > 0) || (d[0] < 0 && d[1] < 0 && d[2] < 0);
    }
    static bool AllZero(const double d[3]) { return d[0] == 0 && d[1] == 0 && d[2] == 0; }
    // Vertices strictly on both sides: the facet passes through the plane, not just onto it.
    static bool Straddles(const double d[3])
    {
        const bool above = d[0] > 0 || d[1] > 0 || d[2] > 0, below = d[0] < 0 || d[1] < 0 || d[2] < 0;
        return above && below;
    }

    // The symbol of wel (a, b) of one solid on facet `facet` of the other (a == b: vertex a
    // lies on it), made once; its vertex is an existing one within the merge distance.
    long SymbolAt(int32_t a, int32_t b, int64_t facet, txpos p, int32_t* vertex)
    {
        if (a == b) {
            *vertex = a;
            return 0;
        }
        const uint64_t key = EdgeKey(a, b) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(facet) * 0xC2B2AE3D27D4EB4FULL;
        auto it = w_.symbolOf.find(key);
        if (it != w_.symbolOf.end()) {
            const Symbol& known = w_.symbols[it->second];
            if (known.pos.x == p.x && known.pos.y == p.y && known.pos.z == p.z) {
                *vertex = known.vertex;
                return 0;
            }
        }
        if (static_cast<long>(w_.symbols.size()) >= limit_ || ++perPair_ >= kBrepMaxSymbolsPerPair)
            return kBrepErrSymbols;
        *vertex = w_.MergedVertex(p);
        const auto index = static_cast<int32_t>(w_.symbols.size());
        w_.symbols.push_back({p, *vertex, index});
        w_.symbolOf[key] = index;
        return 0;
    }

    // Where triangle t crosses the other facet's plane: its two ends along `line`; false
    // when it only touches the plane at a point.
    bool Ends(const Tri& t, const double d[3], txpos line, End e[2]) const
    {
        End found[3];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            if (d[k] == 0) {
                const txpos p = w_.pos[t.v[k]];
                found[n++] = {t.v[k], t.v[k], p, slvec::Dot(p, line)};
                continue;
            }
            const int j = (k + 1) % 3;
            if (d[j] == 0 || (d[k] > 0) == (d[j] > 0))
                continue;
            // Interpolated from the lower-numbered end so both facets of the wel agree.
            const bool lowFirst = t.v[k] < t.v[j];
            const int32_t lo = lowFirst ? t.v[k] : t.v[j], hi = lowFirst ? t.v[j] : t.v[k];
            const double dlo = lowFirst ? d[k] : d[j], dhi = lowFirst ? d[j] : d[k];
            const txpos p = slvec::Add(w_.pos[lo], slvec::Scale(slvec::Sub(w_.pos[hi], w_.pos[lo]), dlo / (dlo - dhi)));
            found[n++] = {lo, hi, p, slvec::Dot(p, line)};
        }
        if (n < 2)
            return false;
        e[0] = e[1] = found[0];
        for (int i = 1; i < n; ++i) {
            if (found[i].t < e[0].t)
                e[0] = found[i];
            if (found[i].t > e[1].t)
                e[1] = found[i];
        }
        return e[1].t > e[0].t;
    }

    // 2-D frame of a plane: the two axes other than the normal's largest, in an order that
    // keeps counter-clockwise turns counter-clockwise.
    static void Frame(txpos n, int* u, int* v)
    {
        const double c[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
        const int ax = c[0] >= c[1] && c[0] >= c[2] ? 0 : c[1] >= c[2] ? 1 : 2;
        const double sign = ax == 0 ? n.x : ax == 1 ? n.y : n.z;
        *u = (ax + 1) % 3;
        *v = (ax + 2) % 3;
        if (sign < 0)
            std::swap(*u, *v);
    }
    static double Axis(txpos p, int a) { return a == 0 ? p.x : a == 1 ? p.y : p.z; }

    // The part of segment p..q inside triangle t, as parameters; false when none.
    bool Clip(const Tri& t, txpos n, txpos p, txpos q, double* t0, double* t1) const
    {
        int u = 0, v = 1;
        Frame(n, &u, &v);
        *t0 = 0;
        *t1 = 1;
        for (int k = 0; k < 3; ++k) {
            const txpos a = w_.pos[t.v[k]], b = w_.pos[t.v[(k + 1) % 3]];
            const double ex = Axis(b, u) - Axis(a, u), ey = Axis(b, v) - Axis(a, v);
            const double len = std::hypot(ex, ey);
            if (len == 0)
                return false;
            // Signed distance to the edge's line, positive inside.
            auto side = [&](txpos x) { return (ex * (Axis(x, v) - Axis(a, v)) - ey * (Axis(x, u) - Axis(a, u))) / len; };
            const double sp = side(p), sq = side(q);
            if (sp < -kPlaneTolerance && sq < -kPlaneTolerance)
                return false;
            if (sp < -kPlaneTolerance || sq < -kPlaneTolerance) {
                const double s = sp / (sp - sq);
                if (sp < -kPlaneTolerance)
                    *t0 = std::max(*t0, s);
                else
                    *t1 = std::min(*t1, s);
            }
        }
        return *t1 > *t0;
    }

    long PointOn(int32_t a, int32_t b, double s, int64_t facet, int32_t* vertex)
    {
        if (s <= 0 || s >= 1) {
            *vertex = s <= 0 ? a : b;
            return 0;
        }
        return SymbolAt(a, b, facet, slvec::Add(w_.pos[a], slvec::Scale(slvec::Sub(w_.pos[b], w_.pos[a]), s)), vertex);
    }

    // Whether wel a-b of facet `key` has a facet of the same plane on its other side: such
    // an edge bounds nothing on the other solid's coplanar facets, which it would only
    // split into ever smaller pieces.
    bool InsideFlatRegion(int64_t key, int32_t a, int32_t b) const
    {
        auto it = neighbours_.find(EdgeKey(a, b) ^ (static_cast<uint64_t>(key / kSideStride) << 63));
        if (it == neighbours_.end())
            return false;
        const txpos n = Normal(w_, w_.TriOf(key));
        for (int64_t other : it->second)
            if (other != key && slvec::Dot(n, Normal(w_, w_.TriOf(other))) > 1 - 1e-12)
                return true;
        return false;
    }

public:
    // The facets on both sides of every wel of the facets near the overlap.
    void Neighbours(const std::vector<int32_t> near[2])
    {
        for (uint8_t side = 0; side < 2; ++side)
            for (int32_t i : near[side]) {
                const Tri& t = w_.tris[side][i];
                for (int k = 0; k < 3; ++k)
                    neighbours_[EdgeKey(t.v[k], t.v[(k + 1) % 3]) ^ (static_cast<uint64_t>(side) << 63)].push_back(TriKey(side, i));
            }
    }

private:
    // Each facet gets the other's edges clipped to it as inner segments.
    long Coplanar(int64_t ka, int64_t kb, txpos na)
    {
        for (int pass = 0; pass < 2; ++pass) {
            const int64_t into = pass == 0 ? ka : kb, from = pass == 0 ? kb : ka;
            const Tri& target = w_.TriOf(into);
            const Tri& edges = w_.TriOf(from);
            for (int k = 0; k < 3; ++k) {
                const int32_t a = edges.v[k], b = edges.v[(k + 1) % 3];
                double t0 = 0, t1 = 0;
                if (InsideFlatRegion(from, a, b) || !Clip(target, na, w_.pos[a], w_.pos[b], &t0, &t1))
                    continue;
                if ((t1 - t0) * slvec::Distance(w_.pos[a], w_.pos[b]) < kMergeDistance)
                    continue;
                int32_t p = -1, q = -1;
                if (long r = PointOn(a, b, t0, into, &p); r < 0)
                    return r;
                if (long r = PointOn(a, b, t1, into, &q); r < 0)
                    return r;
                if (p != q)
                    w_.cuts[into].push_back({p, q});
            }
        }
        return 0;
    }

    Work& w_;
    long limit_;
    std::unordered_map<uint64_t, std::vector<int64_t>> neighbours_;
    long perPair_ = 0;
};

} // namespace

long brbIntersectWelsFacets(Work& w, long limit)
{
    const Box overlap{{w.overlap.minx, w.overlap.miny, w.overlap.minz}, {w.overlap.maxx, w.overlap.maxy, w.overlap.maxz}};
    std::vector<int32_t> near[2];
    std::vector<Box> boxes[2];
    for (int s = 0; s < 2; ++s)
        for (int32_t i = 0; i < static_cast<int32_t>(w.tris[s].size()); ++i) {
            const Box b = BoxOf(w, w.tris[s][i]);
            if (Overlap(b, overlap, kMergeDistance)) {
                near[s].push_back(i);
                boxes[s].push_back(b);
            }
        }
    // Source facets sorted by their low x so each destination facet scans a short run.
    std::vector<size_t> order(near[kSrc].size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return boxes[kSrc][x].lo.x < boxes[kSrc][y].lo.x; });
    double widest = 0;
    for (const Box& b : boxes[kSrc])
        widest = std::max(widest, b.hi.x - b.lo.x);
    PairCutter cutter(w, limit);
    cutter.Neighbours(near);
    for (size_t j = 0; j < near[kDst].size(); ++j) {
        const Box& bb = boxes[kDst][j];
        auto first = std::lower_bound(order.begin(), order.end(), bb.lo.x - widest - kMergeDistance,
                                      [&](size_t x, double v) { return boxes[kSrc][x].lo.x < v; });
        for (auto it = first; it != order.end() && boxes[kSrc][*it].lo.x <= bb.hi.x + kMergeDistance; ++it) {
            if (!Overlap(boxes[kSrc][*it], bb, kMergeDistance))
                continue;
            cutter.StartPair();
            const long r = cutter.Cut(TriKey(kSrc, near[kSrc][*it]), TriKey(kDst, near[kDst][j]));
            if (r < 0)
                return r;
        }
    }
    return static_cast<long>(w.symbols.size());
}

} // namespace brb
