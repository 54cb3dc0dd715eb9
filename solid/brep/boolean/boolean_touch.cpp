// Where two wedges of material touch along an edge (a tool that grazes the wall of an earlier
// cut along a line does this), the result carries that edge with two facets each way. Each
// wedge gets its own edge: the facets are paired around the edge by the material between
// them, and every vertex whose facets then fall into separate fans gets one copy per fan.
#include <cmath>
#include <unordered_map>
#include <vector>

#include "brep/boolean/boolean_internal.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace brb {
namespace {

// Facets of the kept pieces running along each directed edge.
using EdgeFacets = std::unordered_map<uint64_t, std::vector<int32_t>>;

uint64_t Directed(int32_t a, int32_t b)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
}

EdgeFacets DirectedEdges(const std::vector<Piece>& kept)
{
    EdgeFacets edges;
    edges.reserve(kept.size() * 3);
    for (int32_t i = 0; i < static_cast<int32_t>(kept.size()); ++i)
        for (int k = 0; k < 3; ++k)
            edges[Directed(kept[i].v[k], kept[i].v[(k + 1) % 3])].push_back(i);
    return edges;
}

int32_t ThirdCorner(const Piece& p, int32_t a, int32_t b)
{
    for (int32_t v : p.v)
        if (v != a && v != b)
            return v;
    return p.v[0];
}

// The facet running b -> a that closes the wedge of material behind facet f (running a -> b):
// the first one met turning from f towards its inside.
int32_t WedgePartner(const Work& w, const std::vector<Piece>& kept, int32_t f, const std::vector<int32_t>& back,
                     int32_t a, int32_t b)
{
    const txpos t = slvec::Unit(slvec::Sub(w.pos[b], w.pos[a]));
    auto across = [&](int32_t piece) {
        const txpos c = slvec::Sub(w.pos[ThirdCorner(kept[piece], a, b)], w.pos[a]);
        return slvec::Sub(c, slvec::Scale(t, slvec::Dot(c, t)));
    };
    const txpos u = slvec::Unit(across(f));
    const txpos v = slvec::Cross(t, u); // f's outward side
    int32_t best = back.front();
    double bestAngle = -1;
    for (int32_t g : back) {
        const txpos d = across(g);
        double angle = std::atan2(slvec::Dot(d, v), slvec::Dot(d, u));
        if (angle < 0)
            angle += 2 * kPi;
        if (angle > bestAngle) {
            bestAngle = angle;
            best = g;
        }
    }
    return best;
}

struct Fans {
    std::vector<int32_t> parent;
    int32_t Find(int32_t i)
    {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    }
    void Join(int32_t i, int32_t j) { parent[Find(i)] = Find(j); }
};

// Joins the facets around vertex `at` that share one of its edges: a plain edge joins its two
// facets, a touching edge each facet with its wedge partner.
void JoinAroundVertex(const EdgeFacets& edges, const std::unordered_map<int32_t, int32_t>& partner,
                      const std::vector<Piece>& kept, const std::vector<int32_t>& around, int32_t at, Fans& fans)
{
    for (int32_t i : around)
        for (int k = 0; k < 3; ++k) {
            const int32_t a = kept[i].v[k], b = kept[i].v[(k + 1) % 3];
            if (a != at && b != at)
                continue;
            if (auto p = partner.find(i * 3 + k); p != partner.end()) {
                fans.Join(i, p->second);
                continue;
            }
            const auto ahead = edges.find(Directed(a, b)), back = edges.find(Directed(b, a));
            if (ahead != edges.end() && back != edges.end() && ahead->second.size() == 1 && back->second.size() == 1)
                fans.Join(i, back->second.front());
        }
}

// Gives every fan of facets around `at` after the first its own copy of the vertex. The fans
// are found on the pieces as they came (`before`), the copies written into `kept`.
void SplitVertex(Work& w, const EdgeFacets& edges, const std::unordered_map<int32_t, int32_t>& partner,
                 const std::vector<Piece>& before, std::vector<Piece>& kept, const std::vector<int32_t>& around,
                 int32_t at)
{
    Fans fans;
    fans.parent.resize(kept.size());
    for (int32_t i : around)
        fans.parent[i] = i;
    JoinAroundVertex(edges, partner, before, around, at, fans);
    std::unordered_map<int32_t, int32_t> copyOf; // fan -> its vertex
    for (int32_t i : around) {
        auto [it, fresh] = copyOf.try_emplace(fans.Find(i), at);
        if (fresh && copyOf.size() > 1) {
            w.pos.push_back(w.pos[at]);
            w.indexed.push_back(1);
            it->second = static_cast<int32_t>(w.pos.size() - 1);
        }
        for (int k = 0; k < 3; ++k)
            if (before[i].v[k] == at)
                kept[i].v[k] = it->second;
    }
}

} // namespace

long brbSeparateTouchingEdges(Work& w, std::vector<Piece>& kept)
{
    const EdgeFacets edges = DirectedEdges(kept);
    // (piece * 3 + corner where the edge starts) -> the piece that closes its wedge
    std::unordered_map<int32_t, int32_t> partner;
    std::unordered_map<int32_t, std::vector<int32_t>> ends; // end of a touching edge -> its pieces
    for (const auto& [key, ahead] : edges) {
        const int32_t a = static_cast<int32_t>(key >> 32), b = static_cast<int32_t>(key & 0xFFFFFFFFu);
        const auto back = edges.find(Directed(b, a));
        if (ahead.size() != 2 || back == edges.end() || back->second.size() != 2)
            continue;
        for (int32_t f : ahead) {
            const int32_t g = WedgePartner(w, kept, f, back->second, a, b);
            for (int k = 0; k < 3; ++k) {
                if (kept[f].v[k] == a && kept[f].v[(k + 1) % 3] == b)
                    partner[f * 3 + k] = g;
                if (kept[g].v[k] == b && kept[g].v[(k + 1) % 3] == a)
                    partner[g * 3 + k] = f;
            }
        }
        ends[a], ends[b];
    }
    // copies the binding joined may now meet at a corner alone
    for (int32_t v : w.joinedCopies)
        ends[v];
    if (ends.empty())
        return 0;
    for (int32_t i = 0; i < static_cast<int32_t>(kept.size()); ++i)
        for (int32_t v : kept[i].v)
            if (auto it = ends.find(v); it != ends.end())
                it->second.push_back(i);
    const std::vector<Piece> before = kept;
    for (const auto& [v, around] : ends)
        SplitVertex(w, edges, partner, before, kept, around, v);
    return static_cast<long>(ends.size());
}

} // namespace brb
