// Which pieces stay: the pieces of each solid are flooded into patches across the edges no
// intersection runs along, each patch is placed inside, outside or on the other solid by
// one point, and the operation keeps or drops it (the difference turns dst's kept part).
#include <cmath>
#include <queue>

#include "brep/boolean/boolean_internal.h"
#include "sl_brep_boolean.h"
#include "sl_vec.h"

namespace brb {
namespace {

// Decides which pieces of the two solids make up the result. brbFloodKeepSide gathers each solid's
// pieces, cut or whole, floods them into patches and has ClassifyPoint place one point of each
// patch against the other solid; Keep turns that place and the operation into a yes or no. The
// kept list is then changed in place by brbFlipDestination and brbCollapseShortEdges, so both must
// run after the flood. brbPointInSolid answers the inside question straight from a solid's tables
// through the same OnTriangle and InsideByRays. InsideByRays returns 0 or 1, which must stay equal
// to kOutside and kInside because ClassifyPoint passes it on unchanged.
enum Place { kOutside = 0, kInside = 1, kOnSame = 2, kOnOpposite = 3 };

// Ray directions with no simple ratios between their components, tried in turn.
constexpr txpos kRays[] = {{0.5773912, 0.6101734, 0.5424577}, {-0.3119843, 0.8243117, -0.4724219},
                           {0.7071413, -0.2236591, -0.6708803}, {-0.6152039, -0.5830971, 0.5305331},
                           {0.1373012, -0.9182736, 0.3713217}, {-0.8846021, 0.1702309, -0.4341718},
                           {0.3011311, 0.3310201, -0.8942124}};

// Negative, so that InsideByRays can tell it from a parity of 0 or 1 by sign alone.
constexpr int kOnTriangleEdge = -1;

// Parity of the facets a ray from p crosses; kOnTriangleEdge when it grazes an edge or starts
// on a facet.
template <typename Corners>
int RayParity(txpos p, txpos d, long count, Corners corners)
{
    int hits = 0;
    for (long i = 0; i < count; ++i) {
        txpos a, b, c;
        if (!corners(i, &a, &b, &c))
            continue;
        // Solves p + t*d = a + u*e1 + v*e2 by Cramer's rule; det is zero when the ray runs
        // parallel to the facet or the facet has no area.
        const txpos e1 = slvec::Sub(b, a), e2 = slvec::Sub(c, a);
        const txpos h = slvec::Cross(d, e2);
        const double det = slvec::Dot(e1, h);
        const double scale = slvec::Length(e1) * slvec::Length(e2);
        if (std::fabs(det) <= 1e-12 * scale)
            continue;
        const txpos s = slvec::Sub(p, a);
        const double u = slvec::Dot(s, h) / det;
        const txpos q = slvec::Cross(s, e1);
        const double v = slvec::Dot(d, q) / det;
        const double t = slvec::Dot(e2, q) / det;
        constexpr double kEdge = 1e-9;
        // u and v are fractions of the edges, while t is practically a distance, because the
        // directions in kRays have nearly unit length.
        if (u < -kEdge || v < -kEdge || u + v > 1 + kEdge || t < -kPlaneTolerance)
            continue;
        // A hit this near an edge could be counted by both facets that share it or by neither, so
        // the whole ray is given up.
        if (u < kEdge || v < kEdge || u + v > 1 - kEdge || t < kPlaneTolerance)
            return kOnTriangleEdge;
        ++hits;
    }
    // From inside a closed box a ray leaves through one facet, giving 1; from outside it crosses
    // none or two, giving 0.
    return hits & 1;
}

// Inside by the majority of three clean rays.
template <typename Corners>
int InsideByRays(txpos p, long count, Corners corners)
{
    int votes[2] = {0, 0};
    for (const txpos& d : kRays) {
        const int r = RayParity(p, d, count, corners);
        // The first answer to reach two votes wins: inside, outside, inside returns 1 on the third
        // vote. Grazing rays cast no vote.
        if (r >= 0 && ++votes[r] == 2)
            return r;
    }
    // Reached only when fewer than three rays could vote; a single vote then decides, and a tie or
    // no vote counts as outside.
    return votes[1] > votes[0] ? 1 : 0;
}

// Whether p lies on triangle abc (within the plane tolerance), and which way it faces.
bool OnTriangle(txpos p, txpos a, txpos b, txpos c, txpos* normal)
{
    const txpos n = slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a));
    const double len = slvec::Length(n);
    // A triangle without area has no plane, and the distance below divides by len.
    if (len == 0)
        return false;
    if (std::fabs(slvec::Dot(n, slvec::Sub(p, a))) / len > 10 * kPlaneTolerance)
        return false;
    // Each product is len times twice the area p spans with an edge, so tol carries len too.
    // Points on an edge or corner count as on the triangle.
    const double tol = -1e-9 * len;
    if (slvec::Dot(n, slvec::Cross(slvec::Sub(b, a), slvec::Sub(p, a))) < tol
        || slvec::Dot(n, slvec::Cross(slvec::Sub(c, b), slvec::Sub(p, b))) < tol
        || slvec::Dot(n, slvec::Cross(slvec::Sub(a, c), slvec::Sub(p, c))) < tol)
        return false;
    *normal = n;
    return true;
}

// Where the surfaces coincide both solids have a piece, so only src's copy may stay, or the result
// would hold that surface twice. In a difference src's piece stays when the other solid faces the
// opposite way: a box resting on src removes nothing, and src keeps its top.
bool Keep(long op, uint8_t side, int place)
{
    switch (op) {
    case kBrepUnion:
        return place == kOutside || (side == kSrc && place == kOnSame);
    case kBrepIntersection:
        return place == kInside || (side == kSrc && place == kOnSame);
    default:
        return side == kSrc ? place == kOutside || place == kOnOpposite : place == kInside;
    }
}

} // namespace

// Here side names the solid tested against, not the one p comes from. The surface test must come
// first, since a ray that starts on a facet is rejected by RayParity. Only the direction of normal
// matters, not its length.
int ClassifyPoint(const Work& w, uint8_t side, txpos p, txpos normal)
{
    const std::vector<Tri>& tris = w.tris[side];
    for (const Tri& t : tris) {
        txpos n{};
        if (OnTriangle(p, w.pos[t.v[0]], w.pos[t.v[1]], w.pos[t.v[2]], &n))
            return slvec::Dot(n, normal) > 0 ? kOnSame : kOnOpposite;
    }
    return InsideByRays(p, static_cast<long>(tris.size()), [&](long i, txpos* a, txpos* b, txpos* c) {
        *a = w.pos[tris[i].v[0]];
        *b = w.pos[tris[i].v[1]];
        *c = w.pos[tris[i].v[2]];
        return true;
    });
}

long brbFloodKeepSide(Work& w, const std::unordered_map<int64_t, std::vector<Piece>>& cut, long op, std::vector<Piece>& kept)
{
    for (uint8_t side = 0; side < 2; ++side) {
        std::vector<Piece> pieces;
        pieces.reserve(w.tris[side].size() + 16);
        // A cut triangle is replaced by its pieces, and one without an entry in cut goes in whole,
        // so the pieces together still cover the solid.
        for (int32_t i = 0; i < static_cast<int32_t>(w.tris[side].size()); ++i) {
            auto it = cut.find(TriKey(side, i));
            if (it != cut.end()) {
                pieces.insert(pieces.end(), it->second.begin(), it->second.end());
                continue;
            }
            const Tri& t = w.tris[side][i];
            pieces.push_back({{t.v[0], t.v[1], t.v[2]}, t.facet, side, false, true});
        }
        std::unordered_map<uint64_t, std::vector<int32_t>> byEdge;
        byEdge.reserve(pieces.size() * 2);
        // Two neighbours walk their shared edge in opposite directions, so the flood relies on
        // EdgeKey giving one key for both.
        for (int32_t i = 0; i < static_cast<int32_t>(pieces.size()); ++i)
            for (int k = 0; k < 3; ++k)
                byEdge[EdgeKey(pieces[i].v[k], pieces[i].v[(k + 1) % 3])].push_back(i);
        std::vector<int32_t> patch(pieces.size(), -1);
        for (int32_t seed = 0; seed < static_cast<int32_t>(pieces.size()); ++seed) {
            if (patch[seed] >= 0)
                continue;
            std::vector<int32_t> members;
            std::queue<int32_t> open;
            open.push(seed);
            patch[seed] = seed;
            int32_t largest = seed;
            // Below any real area, so even a patch of zero-area pieces has its seed measured as
            // the largest.
            double largestArea = -1;
            while (!open.empty()) {
                const int32_t i = open.front();
                open.pop();
                members.push_back(i);
                const Piece& p = pieces[i];
                const double area = slvec::Length(slvec::Cross(slvec::Sub(w.pos[p.v[1]], w.pos[p.v[0]]), slvec::Sub(w.pos[p.v[2]], w.pos[p.v[0]])));
                if (area > largestArea) {
                    largestArea = area;
                    largest = i;
                }
                for (int k = 0; k < 3; ++k) {
                    // an edge where two wedges of the solid touch bounds each wedge's patch
                    const uint64_t e = EdgeKey(p.v[k], p.v[(k + 1) % 3]);
                    // The place against the other solid changes only across cut edges, so stopping
                    // there lets one point answer for the whole patch.
                    if (w.cutEdges.count(e) != 0 || byEdge[e].size() > 2)
                        continue;
                    for (int32_t j : byEdge[e])
                        if (patch[j] < 0) {
                            // Marked when queued rather than when taken out, so a piece reached
                            // over two edges enters the queue once.
                            patch[j] = seed;
                            open.push(j);
                        }
                }
            }
            // The centre of the largest piece tends to lie farthest from the cut edges, where
            // tolerances could blur the answer.
            const Piece& r = pieces[largest];
            const txpos a = w.pos[r.v[0]], b = w.pos[r.v[1]], c = w.pos[r.v[2]];
            const txpos centre = slvec::Scale(slvec::Add(slvec::Add(a, b), c), 1.0 / 3);
            const int place = ClassifyPoint(w, side == kSrc ? kDst : kSrc, centre, slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a)));
            if (!Keep(op, side, place))
                continue;
            for (int32_t i : members)
                kept.push_back(pieces[i]);
        }
    }
    return 0;
}

long brbFlipDestination(std::vector<Piece>& kept)
{
    for (Piece& p : kept)
        if (p.side == kDst) {
            // Swapping two corners reverses the winding, so dst's surface faces into the cavity it
            // leaves. A second call would turn it back.
            std::swap(p.v[1], p.v[2]);
            p.flipped = true;
        }
    return 0;
}

long brbCollapseShortEdges(Work& w, std::vector<Piece>& kept)
{
    std::unordered_map<int32_t, int32_t> onto;
    auto find = [&](int32_t v) {
        for (int guard = 0; guard < 64; ++guard) {
            auto it = onto.find(v);
            if (it == onto.end())
                return v;
            v = it->second;
        }
        return v;
    };
    for (const Piece& p : kept)
        for (int k = 0; k < 3; ++k) {
            const int32_t a = find(p.v[k]), b = find(p.v[(k + 1) % 3]);
            // The higher index always goes onto the lower, so chains run downwards and cannot
            // loop: with 9 onto 5 and later 5 onto 2, find(9) gives 2. The surviving vertex keeps
            // its position.
            if (a != b && slvec::Distance(w.pos[a], w.pos[b]) < kCollapseLength)
                onto[a > b ? a : b] = a > b ? b : a;
        }
    if (onto.empty())
        return 0;
    for (Piece& p : kept)
        for (int32_t& v : p.v)
            v = find(v);
    // A triangle with two equal corners has shrunk to a line or a point.
    std::erase_if(kept, [](const Piece& p) { return p.v[0] == p.v[1] || p.v[1] == p.v[2] || p.v[0] == p.v[2]; });
    // Counts the vertices merged away, not the triangles dropped.
    return static_cast<long>(onto.size());
}

} // namespace brb

// Returns 0 for outside, 1 for inside and 2 for on the surface; a null or empty solid contains
// nothing.
SL_API long brbPointInSolid(const tagBreps* solid, txpos point)
{
    if (solid == nullptr || solid->fcnt <= 0)
        return 0;
    auto corners = [solid](long i, txpos* a, txpos* b, txpos* c) {
        const tagBrepFacets& f = solid->ftbl[i];
        // Dead facets, and facets with a vertex index outside the table, are passed over by both
        // the surface test and the rays.
        if ((f.life & kBrepAlive) == 0)
            return false;
        for (int k = 0; k < 3; ++k)
            if (f.vid[k] < 0 || f.vid[k] >= solid->vcnt)
                return false;
        *a = solid->vtbl[f.vid[0]].pos;
        *b = solid->vtbl[f.vid[1]].pos;
        *c = solid->vtbl[f.vid[2]].pos;
        return true;
    };
    for (long i = 0; i < solid->fcnt; ++i) {
        txpos a, b, c, n;
        if (corners(i, &a, &b, &c) && brb::OnTriangle(point, a, b, c, &n))
            return 2;
    }
    return brb::InsideByRays(point, solid->fcnt, corners);
}
