// Cutting of facets along their segments: the points on shared wels are spread to the
// facets on both sides, then each queued facet becomes the planar arrangement of its
// boundary and segments, every region of which is ear-clipped into triangles.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "brep/boolean/boolean_internal.h"
#include "sl_brep_boolean.h"
#include "sl_geom_status.h"
#include "sl_vec.h"

namespace brb {
namespace {

// Parameter of p along a..b and its distance from that line.
void Along(txpos a, txpos b, txpos p, double* s, double* off)
{
    const txpos ab = slvec::Sub(b, a), ap = slvec::Sub(p, a);
    const double l2 = slvec::Dot(ab, ab);
    *s = l2 > 0 ? slvec::Dot(ap, ab) / l2 : 0;
    *off = slvec::Length(slvec::Sub(ap, slvec::Scale(ab, *s)));
}

bool Inside(const Work& w, int32_t a, int32_t b, int32_t p)
{
    if (p == a || p == b)
        return false;
    double s = 0, off = 0;
    Along(w.pos[a], w.pos[b], w.pos[p], &s, &off);
    const double len = slvec::Distance(w.pos[a], w.pos[b]);
    return off < kMergeDistance && s * len > kMergeDistance && (1 - s) * len > kMergeDistance;
}

// Of the facet's edges that `holds` accepts, the one nearest to point p; -1 for none.
template <typename Holds>
int NearestEdge(const Work& w, const Tri& t, int32_t p, Holds holds)
{
    int nearest = -1;
    double nearestOff = 0;
    for (int k = 0; k < 3; ++k) {
        const int32_t a = t.v[k], b = t.v[(k + 1) % 3];
        if (!holds(a, b))
            continue;
        double along = 0, off = 0;
        Along(w.pos[a], w.pos[b], w.pos[p], &along, &off);
        if (nearest < 0 || off < nearestOff) {
            nearest = k;
            nearestOff = off;
        }
    }
    return nearest;
}

void AddUnique(std::vector<int32_t>& list, int32_t v)
{
    if (std::find(list.begin(), list.end(), v) == list.end())
        list.push_back(v);
}

struct P2 {
    double x, y;
};

double Cross(P2 o, P2 a, P2 b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The arrangement of one facet: local vertices with 2-D positions, undirected edges.
class Arrangement {
public:
    Arrangement(Work& w, const Tri& t) : w_(w), t_(t)
    {
        const txpos n = slvec::Cross(slvec::Sub(w.pos[t.v[1]], w.pos[t.v[0]]), slvec::Sub(w.pos[t.v[2]], w.pos[t.v[0]]));
        const double c[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
        const int ax = c[0] >= c[1] && c[0] >= c[2] ? 0 : c[1] >= c[2] ? 1 : 2;
        const double sign = ax == 0 ? n.x : ax == 1 ? n.y : n.z;
        u_ = (ax + 1) % 3;
        v_ = (ax + 2) % 3;
        if (sign < 0)
            std::swap(u_, v_);
    }

    long Build(const std::vector<Segment>* segments)
    {
        for (int k = 0; k < 3; ++k)
            Local(t_.v[k]);
        std::vector<std::pair<int32_t, int32_t>> inner;
        if (segments != nullptr)
            for (const Segment& s : *segments) {
                if (s.a == s.b)
                    continue;
                const int along = AlongEdge(s);
                if (along >= 0)
                    alongEdges_.push_back({along, s});
                else
                    inner.push_back({s.a, s.b});
            }
        BuildBoundary();
        for (auto [a, b] : inner) {
            Local(a);
            Local(b);
        }
        AddCrossings(inner);
        for (auto [a, b] : inner)
            AddSplit(a, b, true);
        MarkAlongEdges();
        RemoveDangling();
        return Bridge();
    }

    long Triangulate(std::vector<Piece>& out);
    bool ClipRegion(std::vector<int> poly, double flat, std::vector<Piece>& out, double* covered) const;

private:
    int Local(int32_t joint)
    {
        auto it = std::find(ids_.begin(), ids_.end(), joint);
        if (it != ids_.end())
            return static_cast<int>(it - ids_.begin());
        ids_.push_back(joint);
        const txpos p = w_.pos[joint];
        const double c[3] = {p.x, p.y, p.z};
        xy_.push_back({c[u_], c[v_]});
        return static_cast<int>(ids_.size() - 1);
    }

    // The facet edge k both ends of s lie on, or -1.
    int AlongEdge(const Segment& s) const
    {
        for (int k = 0; k < 3; ++k) {
            const int32_t a = t_.v[k], b = t_.v[(k + 1) % 3];
            auto on = [&](int32_t p) { return p == a || p == b || Inside(w_, a, b, p); };
            if (on(s.a) && on(s.b))
                return k;
        }
        return kSlNoIndex;
    }

    // Every point an edge's list holds splits the edge here as in the facet across it, so
    // the two sides match. A point within reach of two edges (near a corner, or anywhere on a
    // sliver) splits both; the wedge between them is left as a dangling edge.
    void BuildBoundary()
    {
        for (int k = 0; k < 3; ++k) {
            const int32_t a = t_.v[k], b = t_.v[(k + 1) % 3];
            std::vector<std::pair<double, int32_t>> run{{0.0, a}};
            auto it = w_.edgePoints.find(EdgeKey(a, b));
            if (it != w_.edgePoints.end())
                for (int32_t p : it->second) {
                    if (p == t_.v[0] || p == t_.v[1] || p == t_.v[2])
                        continue;
                    double s = 0, off = 0;
                    Along(w_.pos[a], w_.pos[b], w_.pos[p], &s, &off);
                    run.push_back({s, p});
                }
            std::sort(run.begin(), run.end());
            run.push_back({1.0, b});
            for (size_t i = 0; i + 1 < run.size(); ++i) {
                boundary_[k].push_back({run[i].second, run[i + 1].second});
                AddEdge(Local(run[i].second), Local(run[i + 1].second));
            }
        }
    }

    void AddEdge(int a, int b)
    {
        if (a == b)
            return;
        for (auto [x, y] : edges_)
            if ((x == a && y == b) || (x == b && y == a))
                return;
        edges_.push_back({a, b});
    }

    // Proper crossings of inner segments become vertices of both.
    void AddCrossings(const std::vector<std::pair<int32_t, int32_t>>& inner)
    {
        for (size_t i = 0; i < inner.size(); ++i)
            for (size_t j = i + 1; j < inner.size(); ++j) {
                const P2 a = xy_[Local(inner[i].first)], b = xy_[Local(inner[i].second)];
                const P2 c = xy_[Local(inner[j].first)], d = xy_[Local(inner[j].second)];
                const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
                if (!((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) || !((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                    continue;
                const double s = d3 / (d3 - d4);
                const txpos pa = w_.pos[inner[i].first], pb = w_.pos[inner[i].second];
                Local(w_.MergedVertex(slvec::Add(pa, slvec::Scale(slvec::Sub(pb, pa), s))));
            }
    }

    // Edge a..b split at every local vertex lying inside it.
    void AddSplit(int32_t a, int32_t b, bool inner)
    {
        std::vector<std::pair<double, int32_t>> run{{0.0, a}, {1.0, b}};
        for (int32_t p : ids_)
            if (Inside(w_, a, b, p)) {
                double s = 0, off = 0;
                Along(w_.pos[a], w_.pos[b], w_.pos[p], &s, &off);
                run.push_back({s, p});
            }
        std::sort(run.begin(), run.end());
        for (size_t i = 0; i + 1 < run.size(); ++i) {
            if (run[i].second == run[i + 1].second)
                continue;
            AddEdge(Local(run[i].second), Local(run[i + 1].second));
            if (inner)
                w_.cutEdges.insert(EdgeKey(run[i].second, run[i + 1].second));
        }
    }

    // Boundary pieces covered by a segment that runs along the facet's edge.
    void MarkAlongEdges()
    {
        for (const auto& [k, s] : alongEdges_) {
            const txpos a = w_.pos[t_.v[k]], b = w_.pos[t_.v[(k + 1) % 3]];
            double sa = 0, sb = 0, off = 0;
            Along(a, b, w_.pos[s.a], &sa, &off);
            Along(a, b, w_.pos[s.b], &sb, &off);
            if (sa > sb)
                std::swap(sa, sb);
            for (auto [x, y] : boundary_[k]) {
                double sx = 0, sy = 0;
                Along(a, b, w_.pos[x], &sx, &off);
                Along(a, b, w_.pos[y], &sy, &off);
                const double mid = (sx + sy) / 2;
                if (mid > sa && mid < sb)
                    w_.cutEdges.insert(EdgeKey(x, y));
            }
        }
    }

    // Inner edges with a loose end cannot bound a region.
    void RemoveDangling()
    {
        for (size_t guard = 0; guard <= edges_.size(); ++guard) {
            std::vector<int> degree(ids_.size(), 0);
            for (auto [a, b] : edges_) {
                ++degree[a];
                ++degree[b];
            }
            const size_t before = edges_.size();
            std::erase_if(edges_, [&](const std::pair<int, int>& e) { return degree[e.first] == 1 || degree[e.second] == 1; });
            if (edges_.size() == before)
                return;
        }
    }

    int Root(std::vector<int>& parent, int x) const
    {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    }

    bool Visible(int a, int b) const
    {
        const P2 p = xy_[a], q = xy_[b];
        for (auto [x, y] : edges_) {
            if (x == a || x == b || y == a || y == b)
                continue;
            const P2 c = xy_[x], d = xy_[y];
            const double d1 = Cross(p, q, c), d2 = Cross(p, q, d), d3 = Cross(c, d, p), d4 = Cross(c, d, q);
            if (((d1 >= 0 && d2 <= 0) || (d1 <= 0 && d2 >= 0)) && ((d3 >= 0 && d4 <= 0) || (d3 <= 0 && d4 >= 0)))
                return false;
        }
        return true;
    }

    // Joins every loose group of edges to the rest by one visible edge, so that each region
    // is one polygon without holes.
    long Bridge()
    {
        const int n = static_cast<int>(ids_.size());
        std::vector<int> parent(static_cast<size_t>(n));
        std::iota(parent.begin(), parent.end(), 0);
        std::vector<char> used(static_cast<size_t>(n), 0);
        for (auto [a, b] : edges_) {
            parent[Root(parent, a)] = Root(parent, b);
            used[a] = used[b] = 1;
        }
        // a corner whose edges all went as dangling belongs to no group
        const int first = static_cast<int>(std::find(used.begin(), used.end(), 1) - used.begin());
        if (first == n)
            return 0;
        for (int guard = 0; guard < n; ++guard) {
            const int main = Root(parent, first);
            int loose = -1;
            for (int i = 0; i < n && loose < 0; ++i)
                if (used[i] && Root(parent, i) != main)
                    loose = Root(parent, i);
            if (loose < 0)
                return 0;
            double best = 1e300;
            int ba = -1, bb = -1;
            std::vector<std::pair<double, std::pair<int, int>>> pairs;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    if (used[i] && used[j] && Root(parent, i) == loose && Root(parent, j) != loose)
                        pairs.push_back({std::hypot(xy_[i].x - xy_[j].x, xy_[i].y - xy_[j].y), {i, j}});
            std::sort(pairs.begin(), pairs.end());
            for (const auto& [d, ij] : pairs)
                if (Visible(ij.first, ij.second)) {
                    best = d;
                    ba = ij.first;
                    bb = ij.second;
                    break;
                }
            if (ba < 0 || best <= 0)
                return kBrepErrStitch;
            edges_.push_back({ba, bb});
            parent[Root(parent, ba)] = Root(parent, bb);
        }
        return kBrepErrStitch;
    }

    std::vector<std::vector<int>> Faces() const;

    Work& w_;
    const Tri& t_;
    int u_ = 0, v_ = 1;
    std::vector<int32_t> ids_;
    std::vector<P2> xy_;
    std::vector<std::pair<int, int>> edges_;
    std::vector<std::pair<int32_t, int32_t>> boundary_[3];
    std::vector<std::pair<int, Segment>> alongEdges_;
};

// Region cycles: each half-edge is followed by the next one clockwise around its end.
std::vector<std::vector<int>> Arrangement::Faces() const
{
    const int n = static_cast<int>(ids_.size());
    std::vector<std::vector<int>> around(static_cast<size_t>(n));
    for (auto [a, b] : edges_) {
        around[a].push_back(b);
        around[b].push_back(a);
    }
    for (int v = 0; v < n; ++v)
        std::sort(around[v].begin(), around[v].end(), [&](int p, int q) {
            return std::atan2(xy_[p].y - xy_[v].y, xy_[p].x - xy_[v].x) < std::atan2(xy_[q].y - xy_[v].y, xy_[q].x - xy_[v].x);
        });
    std::vector<std::vector<char>> seen(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v)
        seen[v].assign(around[v].size(), 0);
    std::vector<std::vector<int>> faces;
    const size_t halfEdges = 2 * edges_.size();
    for (int v = 0; v < n; ++v)
        for (size_t i = 0; i < around[v].size(); ++i) {
            if (seen[v][i])
                continue;
            std::vector<int> cycle;
            int a = v;
            size_t ai = i;
            for (size_t guard = 0; guard <= halfEdges && !seen[a][ai]; ++guard) {
                seen[a][ai] = 1;
                cycle.push_back(a);
                const int b = around[a][ai];
                const auto& ring = around[b];
                const size_t back = static_cast<size_t>(std::find(ring.begin(), ring.end(), a) - ring.begin());
                ai = (back + ring.size() - 1) % ring.size();
                a = b;
            }
            faces.push_back(std::move(cycle));
        }
    return faces;
}

double Area(const std::vector<P2>& xy, const std::vector<int>& poly)
{
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const P2 p = xy[poly[i]], q = xy[poly[(i + 1) % poly.size()]];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

// Whether p lies inside or on triangle abc (counter-clockwise).
bool InTriangle(P2 a, P2 b, P2 c, P2 p, double eps)
{
    return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

// Ear clipping of one region, taking at each step the best-shaped ear, so that runs of
// collinear points are used up by real triangles rather than left as a flat remainder.
bool Arrangement::ClipRegion(std::vector<int> poly, double flat, std::vector<Piece>& out, double* covered) const
{
    while (poly.size() > 3) {
        const size_t n = poly.size();
        size_t best = n;
        double bestShape = 0;
        for (size_t i = 0; i < n; ++i) {
            const int a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
            const double turn = Cross(xy_[a], xy_[b], xy_[c]);
            if (turn <= flat)
                continue;
            bool ear = true;
            for (size_t j = 0; j < n && ear; ++j) {
                const int q = poly[j];
                if (q != a && q != b && q != c)
                    ear = !InTriangle(xy_[a], xy_[b], xy_[c], xy_[q], flat);
            }
            if (!ear)
                continue;
            auto sq = [&](int u, int v) { return std::pow(xy_[u].x - xy_[v].x, 2) + std::pow(xy_[u].y - xy_[v].y, 2); };
            const double shape = turn / (sq(a, b) + sq(b, c) + sq(c, a));
            if (best == n || shape > bestShape) {
                best = i;
                bestShape = shape;
            }
        }
        if (best == n)
            return false;
        const int a = poly[(best + n - 1) % n], b = poly[best], c = poly[(best + 1) % n];
        out.push_back({{ids_[a], ids_[b], ids_[c]}, t_.facet, t_.side, false, false});
        *covered += Cross(xy_[a], xy_[b], xy_[c]) / 2;
        poly.erase(poly.begin() + static_cast<long>(best));
    }
    const double last = Cross(xy_[poly[0]], xy_[poly[1]], xy_[poly[2]]);
    if (last <= flat)
        return false;
    out.push_back({{ids_[poly[0]], ids_[poly[1]], ids_[poly[2]]}, t_.facet, t_.side, false, false});
    *covered += last / 2;
    return true;
}

long Arrangement::Triangulate(std::vector<Piece>& out)
{
    const double total = Cross(xy_[0], xy_[1], xy_[2]) / 2;
    if (!(total > 0))
        return kBrepErrInput;
    // Points merged within the merge distance may move a piece's corners by that much.
    double perimeter = 0;
    for (int k = 0; k < 3; ++k)
        perimeter += std::hypot(xy_[(k + 1) % 3].x - xy_[k].x, xy_[(k + 1) % 3].y - xy_[k].y);
    const double slack = std::fmax(total * 1e-9, perimeter * kMergeDistance);
    const double flat = total * 1e-12;
    double covered = 0;
    for (const std::vector<int>& poly : Faces()) {
        if (Area(xy_, poly) <= flat)
            continue;
        if (!ClipRegion(poly, flat, out, &covered))
            return kBrepErrStitch;
    }
    return std::fabs(covered - total) <= slack ? 0 : kBrepErrStitch;
}

bool EndsSegmentAt(const Work& w, int64_t key, int32_t p)
{
    const auto it = w.cuts.find(key);
    return it != w.cuts.end()
           && std::any_of(it->second.begin(), it->second.end(), [p](const Segment& s) { return s.a == p || s.b == p; });
}

// A point put on an edge splits the facets on both sides of it. Where the facet across is a
// sliver, the point may lie within reach of its other long edge as well, even across it: it
// goes on that edge too, as on the other facets there, or the sliver split on one edge alone
// is twisted and the facets around it no longer close. A facet whose own segments end at the
// point keeps it on its nearest edge only. The points put on facet t's edge k are `points`;
// those put on its other edges here go into `added` as well.
void SpreadOverSliver(Work& w, int64_t key, int k, const std::vector<int32_t>& points,
                      std::unordered_map<uint64_t, std::vector<int32_t>>& added)
{
    const Tri& t = w.TriOf(key);
    for (int32_t p : points) {
        if (EndsSegmentAt(w, key, p))
            continue;
        for (int j = 1; j < 3; ++j) {
            const int32_t a = t.v[(k + j) % 3], b = t.v[(k + j + 1) % 3];
            if (!Inside(w, a, b, p))
                continue;
            std::vector<int32_t>& list = w.edgePoints[EdgeKey(a, b)];
            if (std::find(list.begin(), list.end(), p) != list.end())
                continue;
            list.push_back(p);
            added[EdgeKey(a, b)].push_back(p);
        }
    }
}

} // namespace

long brbQueueCutFacets(Work& w, std::unordered_set<int64_t>& queue)
{
    for (const auto& [key, segments] : w.cuts) {
        const Tri& t = w.TriOf(key);
        for (const Segment& s : segments)
            for (int32_t p : {s.a, s.b}) {
                // Near a corner a point may lie within reach of two edges: it goes on the
                // nearer one only, or the corner between them would be cut off.
                const int nearest = NearestEdge(w, t, p, [&](int32_t a, int32_t b) { return Inside(w, a, b, p); });
                if (nearest >= 0)
                    AddUnique(w.edgePoints[EdgeKey(t.v[nearest], t.v[(nearest + 1) % 3])], p);
            }
    }
    for (const auto& [key, segments] : w.cuts)
        queue.insert(key);
    // Each pass queues the facets on the edges that got points in the pass before; a
    // sliver's other edge that gets one then splits the facet across it in the next pass.
    std::unordered_map<uint64_t, std::vector<int32_t>> fresh = w.edgePoints;
    while (!fresh.empty()) {
        std::unordered_map<uint64_t, std::vector<int32_t>> added;
        for (uint8_t s = 0; s < 2; ++s)
            for (int32_t i = 0; i < static_cast<int32_t>(w.tris[s].size()); ++i) {
                const Tri& t = w.tris[s][i];
                for (int k = 0; k < 3; ++k)
                    if (const auto on = fresh.find(EdgeKey(t.v[k], t.v[(k + 1) % 3])); on != fresh.end()) {
                        queue.insert(TriKey(s, i));
                        SpreadOverSliver(w, TriKey(s, i), k, on->second, added);
                    }
            }
        fresh = std::move(added);
    }
    return 0;
}

long brbRetriangulateFacet(Work& w, const Tri& t, const std::vector<Segment>* segments, std::vector<Piece>& out)
{
    Arrangement arrangement(w, t);
    if (long r = arrangement.Build(segments); r < 0)
        return r;
    return arrangement.Triangulate(out);
}

long brbCutFacets(Work& w, const std::unordered_set<int64_t>& queue, std::unordered_map<int64_t, std::vector<Piece>>& pieces)
{
    for (int64_t key : queue) {
        auto it = w.cuts.find(key);
        std::vector<Piece>& out = pieces[key];
        if (long r = brbRetriangulateFacet(w, w.TriOf(key), it == w.cuts.end() ? nullptr : &it->second, out); r < 0)
            return r;
    }
    return 0;
}

} // namespace brb
