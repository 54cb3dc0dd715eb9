// Closed surfaces of a section-based tool and their sweep along a move (see the header).
#include "toolsolids/sectioned/closed_surface.h"

#include <array>
#include <cmath>
#include <map>

#include "sl_vec.h"

namespace txl::sectioned {

namespace {

constexpr double kTol = 1e-10;

// Positive when o, a, b turn from +x towards +z; the size is twice the triangle's area.
double Cross2(const txpos& o, const txpos& a, const txpos& b)
{
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

bool InTriangle2(const txpos& p, const txpos& a, const txpos& b, const txpos& c)
{
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a simple polygon in the (x, z) plane; counter-clockwise triangles out
// whichever way the polygon runs.
// A polygon that offers no ear (self-crossing) is finished as a fan, so the loop is bounded.
std::vector<std::array<size_t, 3>> Triangulate(const std::vector<txpos>& pts)
{
    // n points give n - 2 triangles: a pentagon loses two ears, and its last three points go
    // through the fan loop at the end.
    std::vector<std::array<size_t, 3>> out;
    std::vector<size_t> ring;
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        area += Cross2({0, 0, 0}, pts[i], pts[(i + 1) % pts.size()]);
    for (size_t i = 0; i < pts.size(); ++i)
        ring.push_back(area >= 0 ? i : pts.size() - 1 - i);
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t k = 0; k < ring.size() && !clipped; ++k) {
            const size_t a = ring[(k + ring.size() - 1) % ring.size()], b = ring[k], c = ring[(k + 1) % ring.size()];
            // A straight corner (zero area) is clipped without the emptiness test. Its flat
            // triangle keeps the edges on both sides of the vertex, so LinkNeighbours can still
            // pair them.
            if (Cross2(pts[a], pts[b], pts[c]) < 0)
                continue;
            bool empty = true;
            // Vertices at the same place as an ear corner are ignored, or a polygon touching
            // itself at a point could block its own ears.
            for (size_t q : ring)
                if (q != a && q != b && q != c && !SamePos(pts[q], pts[a]) && !SamePos(pts[q], pts[b]) &&
                    !SamePos(pts[q], pts[c]) && InTriangle2(pts[q], pts[a], pts[b], pts[c]) &&
                    Cross2(pts[a], pts[b], pts[c]) > 0) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            out.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(k));
            clipped = true;
        }
        if (!clipped)
            break;
    }
    for (size_t k = 1; k + 1 < ring.size(); ++k)
        out.push_back({ring[0], ring[k], ring[k + 1]});
    return out;
}

} // namespace

bool SamePos(const txpos& a, const txpos& b)
{
    return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol && std::fabs(a.z - b.z) <= kTol;
}

// Looks at coinciding corners only; three distinct points on a line pass, and PlaneNormal gives
// them a zero normal.
bool IsDegenerate(const txpos& a, const txpos& b, const txpos& c)
{
    return SamePos(a, b) || SamePos(b, c) || SamePos(a, c);
}

txpos PlaneNormal(const txpos& a, const txpos& b, const txpos& c)
{
    const txpos n = slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a));
    const double len = std::sqrt(slvec::Dot(n, n));
    return len > 0 ? txpos{n.x / len, n.y / len, n.z / len} : txpos{0, 0, 0};
}

// The given normals are kept per corner, while the face normal comes from the winding and decides
// in SweepSurface what moves. So the corner order must face outwards.
void AddTriangle(ClosedSurface& s, const txpos& a, const txpos& b, const txpos& c, const txpos& na,
                 const txpos& nb, const txpos& nc)
{
    if (IsDegenerate(a, b, c))
        return;
    s.triangles.push_back({{a, b, c}, {na, nb, nc}, PlaneNormal(a, b, c)});
}

// Call it after the last triangle is added and before SweepSurface. Neighbours are found by the
// reversed edge with exactly equal coordinates, so shared corners must hold the same numbers, not
// merely agree within kTol. If a directed edge occurs twice the first triangle keeps it; -1 means
// no partner.
void LinkNeighbours(ClosedSurface& s)
{
    using Key = std::array<double, 6>;
    auto key = [](const txpos& a, const txpos& b) { return Key{a.x, a.y, a.z, b.x, b.y, b.z}; };
    std::map<Key, int> edges;
    for (size_t t = 0; t < s.triangles.size(); ++t)
        for (int j = 0; j < 3; ++j)
            edges.emplace(key(s.triangles[t].p[j], s.triangles[t].p[(j + 1) % 3]), static_cast<int>(t));
    s.neighbours.assign(s.triangles.size(), {-1, -1, -1});
    for (size_t t = 0; t < s.triangles.size(); ++t)
        for (int j = 0; j < 3; ++j) {
            const auto it = edges.find(key(s.triangles[t].p[(j + 1) % 3], s.triangles[t].p[j]));
            if (it != edges.end())
                s.neighbours[t][j] = it->second;
        }
}

// Joins component k to k + 1 for k up to and including last; component CIRCLEDIVIDE - 1 wraps
// round to 0. Points are paired by index as far as the shorter component goes.
void AddComponentStrips(ClosedSurface& s, const CTxlToolShapeEx::Components& c, unsigned long first,
                        unsigned long last)
{
    for (unsigned long k = first; k <= last; ++k) {
        const auto& ca = c[k];
        const auto& cb = c[(k + 1) % CTxlToolShapeEx::CIRCLEDIVIDE];
        for (size_t i = 1; i < ca.size() && i < cb.size(); ++i) {
            const ToolVertex &a = ca[i - 1], &b = cb[i - 1], &p = ca[i], &d = cb[i];
            // A segment uses the second normal of its start and the first of its end, so two
            // segments meeting at a vertex can be shaded differently there.
            AddTriangle(s, a.pos, b.pos, p.pos, a.nrm[1], b.nrm[1], p.nrm[0]);
            AddTriangle(s, p.pos, b.pos, d.pos, p.nrm[0], b.nrm[1], d.nrm[0]);
        }
    }
}

// A closed line of three corners has four vertices, the least accepted. Triangulation works on a
// copy flattened to y = 0; the triangles take the original positions.
void AddCutFace(ClosedSurface& s, const std::vector<ToolVertex>& line)
{
    if (line.size() < 4)
        return;
    std::vector<txpos> pts;
    for (size_t i = 0; i + 1 < line.size(); ++i) // the last vertex closes onto the first
        pts.push_back({line[i].pos.x, 0.0, line[i].pos.z});
    // Counter-clockwise in (x, z) is a triangle facing -Y, away from the front half.
    const txpos n{0, -1, 0};
    for (const auto& t : Triangulate(pts))
        AddTriangle(s, line[t[0]].pos, line[t[1]].pos, line[t[2]].pos, n, n, n);
}

tagfacetelms MakeElm(const txpos& a, const txpos& b, const txpos& c, const txpos& na, const txpos& nb,
                     const txpos& nc)
{
    tagfacetelms e{};
    const txpos* p[3] = {&a, &b, &c};
    const txpos* n[3] = {&na, &nb, &nc};
    for (int k = 0; k < 3; ++k) {
        e.pos[k][0] = p[k]->x;
        e.pos[k][1] = p[k]->y;
        e.pos[k][2] = p[k]->z;
        e.nrm[k][0] = static_cast<float>(n[k]->x);
        e.nrm[k][1] = static_cast<float>(n[k]->y);
        e.nrm[k][2] = static_cast<float>(n[k]->z);
    }
    return e;
}

// Triangles facing along m are moved by m, the rest stay, and quads close the gap between them. A
// cube of 12 triangles moved along one axis moves 2, and their 4 border edges add 8, giving 20.
// Appends to out and needs the links from LinkNeighbours.
void SweepSurface(const ClosedSurface& s, const txpos& m, std::vector<tagfacetelms>& out)
{
    const size_t n = s.triangles.size();
    std::vector<char> front(n);
    // A face parallel to the move counts as back. With a zero move nothing is front and the
    // surface is copied in place.
    for (size_t t = 0; t < n; ++t)
        front[t] = slvec::Dot(s.triangles[t].face, m) > kTol;
    out.reserve(out.size() + n + n / 4);
    for (size_t t = 0; t < n; ++t) {
        const ClosedSurface::Triangle& tri = s.triangles[t];
        const txpos o = front[t] ? m : txpos{0, 0, 0};
        out.push_back(MakeElm(slvec::Add(tri.p[0], o), slvec::Add(tri.p[1], o), slvec::Add(tri.p[2], o), tri.n[0], tri.n[1], tri.n[2]));
        if (!front[t])
            continue;
        // The edge a->b between this front triangle (moved) and a back one (left in place)
        // sweeps the quad a, b, b+m, a+m, which pairs both copies of the edge.
        for (int j = 0; j < 3; ++j) {
            const int u = s.neighbours[t][j];
            if (u < 0 || front[static_cast<size_t>(u)])
                continue;
            const txpos& a = tri.p[j];
            const txpos& b = tri.p[(j + 1) % 3];
            const txpos am = slvec::Add(a, m), bm = slvec::Add(b, m);
            const txpos q = PlaneNormal(a, b, bm);
            out.push_back(MakeElm(a, b, bm, q, q, q));
            out.push_back(MakeElm(a, bm, am, q, q, q));
        }
    }
}

} // namespace txl::sectioned
