// Conversions between B-reps and facet meshes: the solid's triangles into a mesh, and a
// mesh welded into a closed winged-edge solid.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "brep/brep_internal.h"
#include "brep/convert/brep_link.h"
#include "sl_box.h"
#include "sl_brep.h"
#include "sl_geom_status.h"
#include "sl_vec.h"

namespace {

constexpr double kWeldDistance = 0.0001;
constexpr int kMaxSideFacets = 5;
constexpr long kSpareRecords = 1000;

struct Triangle {
    txpos corner[3];
    tagNrm8s nrm[3];
};

bool ShortEdge(const txpos* p)
{
    for (int k = 0; k < 3; ++k)
        if (slvec::Distance(p[k], p[(k + 1) % 3]) < kWeldDistance)
            return true;
    return false;
}

// Fan triangulation of every polygon from its first vertex, without the triangles that
// have an edge shorter than the weld distance.
long CollectTriangles(const SLfacet* mesh, std::vector<Triangle>& out)
{
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        for (int i = 1; i + 1 < p->count; ++i) {
            Triangle t{{p->vertices[0], p->vertices[i], p->vertices[i + 1]}, {p->records[0], p->records[i], p->records[i + 1]}};
            for (const txpos& c : t.corner)
                if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
                    return kBrepErrInconsistent;
            if (!ShortEdge(t.corner))
                out.push_back(t);
        }
    }
    return out.empty() ? kSlErrGeneral : 0;
}

// 1 keep, 2 reverse, 0 undecided: the geometric normal against every corner's shading normal.
int OrientationVerdict(const Triangle& t)
{
    txpos n = slvec::Cross(slvec::Sub(t.corner[1], t.corner[0]), slvec::Sub(t.corner[2], t.corner[0]));
    int positive = 0, negative = 0;
    for (const tagNrm8s& packed : t.nrm) {
        txpos v = nrm8tofpos3(packed);
        double lengths = slvec::Length(v) * slvec::Length(n);
        if (lengths == 0)
            return 0;
        double c = slvec::Dot(n, v) / lengths;
        if (std::fabs(c) < 0.01)
            return 0;
        (c > 0 ? positive : negative) += 1;
    }
    return positive == 3 ? 1 : negative == 3 ? 2 : 0;
}

// Welds corners closer than the weld distance through a hash grid of that cell size; each
// cell chains its vertices through `next_`, newest first.
class Welder {
public:
    Welder(std::vector<tagBrepVrtxs>& vertices, size_t corners) : vertices_(vertices)
    {
        cells_.reserve(corners / 2 + 16);
        next_.reserve(corners / 2 + 16);
        vertices_.reserve(corners / 2 + 16);
    }

    int32_t Find(txpos p)
    {
        const long long cx = Cell(p.x), cy = Cell(p.y), cz = Cell(p.z);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    auto it = cells_.find(Key(cx + dx, cy + dy, cz + dz));
                    for (int32_t v = it == cells_.end() ? -1 : it->second; v >= 0; v = next_[v])
                        if (slvec::Distance(vertices_[v].pos, p) < kWeldDistance)
                            return v;
                }
        tagBrepVrtxs vertex{};
        vertex.pos = p;
        vertex.life = kBrepAlive;
        vertices_.push_back(vertex);
        const int32_t index = static_cast<int32_t>(vertices_.size() - 1);
        auto [cell, added] = cells_.emplace(Key(cx, cy, cz), index);
        next_.push_back(added ? -1 : cell->second);
        cell->second = index;
        return index;
    }

private:
    static long long Cell(double c)
    {
        double cell = std::floor(c / kWeldDistance);
        return static_cast<long long>(std::fmax(-4e18, std::fmin(4e18, cell)));
    }
    // Cells are told apart by their three numbers; the hash map compares whole keys.
    struct CellKey {
        long long x, y, z;
        bool operator==(const CellKey&) const = default;
    };
    struct CellHash {
        size_t operator()(const CellKey& k) const
        {
            return static_cast<size_t>(static_cast<unsigned long long>(k.x) * 0x9E3779B97F4A7C15ULL
                                       ^ static_cast<unsigned long long>(k.y) * 0xC2B2AE3D27D4EB4FULL
                                       ^ static_cast<unsigned long long>(k.z) * 0x165667B19E3779F9ULL);
        }
    };
    static CellKey Key(long long x, long long y, long long z) { return {x, y, z}; }
    std::vector<tagBrepVrtxs>& vertices_;
    std::unordered_map<CellKey, int32_t, CellHash> cells_;
    std::vector<int32_t> next_;
};

using Build = brep::FacetBuild;

void MakeFacets(const std::vector<Triangle>& triangles, bool followNormals, Build& b)
{
    Welder welder(b.vertices, 3 * triangles.size());
    b.facets.resize(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        const Triangle& t = triangles[i];
        tagBrepFacets& f = b.facets[i];
        std::memset(&f, 0, sizeof(f));
        const int verdict = OrientationVerdict(t);
        for (int k = 0; k < 3; ++k) {
            f.nrm[k] = t.nrm[k];
            f.vid[k] = welder.Find(t.corner[k]);
        }
        if (followNormals && verdict == 2) {
            std::swap(f.vid[1], f.vid[2]);
            std::swap(f.nrm[1], f.nrm[2]);
        }
        f.life = kBrepAlive;
    }
}

unsigned long long EdgeKey(int32_t a, int32_t b)
{
    const auto lo = static_cast<unsigned long long>(a < b ? a : b);
    const auto hi = static_cast<unsigned long long>(a < b ? b : a);
    return lo << 32 | hi;
}

void MakeWels(Build& b)
{
    std::unordered_map<unsigned long long, int32_t> edges;
    edges.reserve(b.facets.size() * 2);
    b.wels.reserve(b.facets.size() * 3 / 2 + 16);
    for (tagBrepFacets& f : b.facets)
        for (int k = 0; k < 3; ++k) {
            const int32_t a = f.vid[k], c = f.vid[(k + 1) % 3];
            auto [it, added] = edges.emplace(EdgeKey(a, c), static_cast<int32_t>(b.wels.size()));
            if (added) {
                tagBrepWels w{};
                w.vs = a;
                w.ve = c;
                w.wl = w.wr = w.fl = w.fr = -1;
                w.life = kBrepAlive;
                b.wels.push_back(w);
            }
            f.wid[k] = it->second;
        }
}

// The other wel of facet f (slot order, skipping slot c) that has vertex v as one end.
int32_t OtherWelAt(const Build& b, const tagBrepFacets& f, int c, int32_t v)
{
    for (int k = 0; k < 3; ++k) {
        if (k == c)
            continue;
        const tagBrepWels& w = b.wels[f.wid[k]];
        if (w.vs == v || w.ve == v)
            return f.wid[k];
    }
    return kSlNoIndex;
}

// Far from every corner position: a difference with it matches no edge direction.
constexpr int kNotInFacet = -9;

int PositionOf(const tagBrepFacets& f, int32_t v)
{
    for (int k = 0; k < 3; ++k)
        if (f.vid[k] == v)
            return k;
    return kNotInFacet;
}

// Links each facet into its wels; false when an edge already has a facet running the same way.
bool LinkFacets(Build& b)
{
    for (size_t a = 0; a < b.facets.size(); ++a) {
        const tagBrepFacets& f = b.facets[a];
        for (int c = 0; c < 3; ++c) {
            tagBrepWels& e = b.wels[f.wid[c]];
            const int diff = PositionOf(f, e.vs) - PositionOf(f, e.ve);
            if (diff == 1 || diff == -2) {
                if (e.fr != -1 || e.wr != -1)
                    return false;
                e.fr = static_cast<int32_t>(a);
                e.wr = OtherWelAt(b, f, c, e.vs);
            } else if (diff == -1 || diff == 2) {
                if (e.fl != -1 || e.wl != -1)
                    return false;
                e.fl = static_cast<int32_t>(a);
                e.wl = OtherWelAt(b, f, c, e.ve);
            } else {
                return false;
            }
        }
    }
    return true;
}

// Tells an edge with more than five facets on one side (-3000) from a plain misorientation.
long ClassifyLinkFailure(const Build& b)
{
    std::vector<int> forward(b.wels.size(), 0), backward(b.wels.size(), 0);
    for (const tagBrepFacets& f : b.facets)
        for (int c = 0; c < 3; ++c) {
            const tagBrepWels& e = b.wels[f.wid[c]];
            const int diff = PositionOf(f, e.vs) - PositionOf(f, e.ve);
            int* side = diff == 1 || diff == -2 ? &backward[f.wid[c]] : diff == -1 || diff == 2 ? &forward[f.wid[c]] : nullptr;
            if (side != nullptr && ++*side > kMaxSideFacets)
                return kBrepLinkCrowdedEdge;
        }
    return kBrepLinkMisoriented;
}

template <typename T>
T* TableOf(const std::vector<T>& records)
{
    const size_t capacity = records.size() + kSpareRecords;
    T* table = static_cast<T*>(std::calloc(capacity, sizeof(T)));
    if (table != nullptr && !records.empty())
        std::memcpy(table, records.data(), records.size() * sizeof(T));
    return table;
}

long Install(tagBreps* s, const Build& b)
{
    tagBreps built{};
    built.ftbl = TableOf(b.facets);
    built.wtbl = TableOf(b.wels);
    built.vtbl = TableOf(b.vertices);
    if (built.ftbl == nullptr || built.wtbl == nullptr || built.vtbl == nullptr) {
        slResetBrep(&built);
        return kSlErrNoMemory;
    }
    built.fcnt = static_cast<int32_t>(b.facets.size());
    built.wcnt = static_cast<int32_t>(b.wels.size());
    built.vcnt = static_cast<int32_t>(b.vertices.size());
    built.fcap = built.fcnt + static_cast<int32_t>(kSpareRecords);
    built.wcap = built.wcnt + static_cast<int32_t>(kSpareRecords);
    built.vcap = built.vcnt + static_cast<int32_t>(kSpareRecords);
    if (brCHECKtopology(&built) != nullptr) {
        slResetBrep(&built);
        return kBrepErrInconsistent;
    }
    brep::InstallTables(s, built);
    brSetMinMax(s);
    return brSetFacetPlaneUnitNrm(s);
}

// Whether m lies on the segment a-b, strictly between its ends.
bool BetweenOnSegment(txpos a, txpos b, txpos m)
{
    const txpos ab = slvec::Sub(b, a), am = slvec::Sub(m, a);
    const double length2 = slvec::Dot(ab, ab);
    if (length2 == 0)
        return false;
    const double t = slvec::Dot(am, ab) / length2;
    return t > 0 && t < 1 && slvec::Length(slvec::Cross(ab, am)) / std::sqrt(length2) < kWeldDistance;
}

// Closes cracks: an open edge a->b facing a chain of open edges b->m1->...->a whose points
// lie on a-b has its facet replaced by pieces split at those points, so that every piece
// has a partner edge. The pieces start at the far corner and keep the facet's winding and
// its corners' normals; a junction takes the far corner's normal. They are appended from
// the b end on, in place of the facet.
bool RepairCracks(Build& b)
{
    constexpr int kLongestChain = 16;
    std::unordered_map<unsigned long long, size_t> directed;
    std::unordered_multimap<int32_t, int32_t> openFrom;
    auto key = [](int32_t a, int32_t c) { return static_cast<unsigned long long>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(c); };
    for (size_t i = 0; i < b.facets.size(); ++i)
        for (int k = 0; k < 3; ++k)
            directed.emplace(key(b.facets[i].vid[k], b.facets[i].vid[(k + 1) % 3]), i);
    for (const auto& [edge, facet] : directed) {
        const int32_t a = static_cast<int32_t>(edge >> 32), c = static_cast<int32_t>(edge & 0xFFFFFFFFu);
        if (directed.count(key(c, a)) == 0)
            openFrom.emplace(a, c);
    }
    std::vector<bool> replaced(b.facets.size(), false);
    const size_t original = b.facets.size();
    for (size_t i = 0; i < original; ++i) {
        for (int k = 0; k < 3; ++k) {
            tagBrepFacets f = b.facets[i];
            const int32_t a = f.vid[k], c = f.vid[(k + 1) % 3], w = f.vid[(k + 2) % 3];
            if (directed.count(key(c, a)) != 0)
                continue;
            std::vector<int32_t> chain; // from c towards a
            int32_t at = c;
            for (int step = 0; step < kLongestChain && at != a; ++step) {
                int32_t next = -1;
                auto range = openFrom.equal_range(at);
                for (auto it = range.first; it != range.second && next < 0; ++it)
                    if (it->second == a || BetweenOnSegment(b.vertices[a].pos, b.vertices[c].pos, b.vertices[it->second].pos))
                        next = it->second;
                if (next < 0)
                    break;
                if (next != a)
                    chain.push_back(next);
                at = next;
            }
            if (at != a || chain.empty())
                continue;
            // Pieces w -> m -> c, ..., w -> a -> chain.back(), from the c end on.
            const tagNrm8s na = f.nrm[k], nc = f.nrm[(k + 1) % 3], nw = f.nrm[(k + 2) % 3];
            const auto append = [&](int32_t from, tagNrm8s nFrom, int32_t to, tagNrm8s nTo) {
                tagBrepFacets piece = f;
                piece.vid[0] = w;
                piece.vid[1] = from;
                piece.vid[2] = to;
                piece.nrm[0] = nw;
                piece.nrm[1] = nFrom;
                piece.nrm[2] = nTo;
                b.facets.push_back(piece);
            };
            append(chain.front(), nw, c, nc);
            for (size_t q = 1; q < chain.size(); ++q)
                append(chain[q], nw, chain[q - 1], nw);
            append(a, na, chain.back(), nw);
            replaced[i] = true;
            break;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < b.facets.size(); ++i)
        if (i >= original || !replaced[i])
            b.facets[kept++] = b.facets[i];
    const bool changed = kept < b.facets.size();
    b.facets.resize(kept);
    return changed;
}

// Triangles whose corner normals all point against them are turned round first. When that
// leaves an edge with two facets running the same way (slivers whose normals were computed
// before their corners were rounded do this), the vertex order as given is tried once more,
// with its cracks closed.
long ConvertTriangles(tagBreps* s, const std::vector<Triangle>& triangles)
{
    Build b;
    MakeFacets(triangles, true, b);
    long status = brep::LinkAndInstall(s, b);
    if (status != -2000)
        return status;
    Build asGiven;
    MakeFacets(triangles, false, asGiven);
    RepairCracks(asGiven);
    long second = brep::LinkAndInstall(s, asGiven);
    return second == 0 ? 0 : status;
}

// Frees the live tables the target holds; its colour and snapshot stay.
void EmptyLiveTables(tagBreps* s)
{
    brep::InstallTables(s, tagBreps{});
}

} // namespace

long brep::LinkAndInstall(tagBreps* target, FacetBuild& b)
{
    MakeWels(b);
    if (!LinkFacets(b))
        return ClassifyLinkFailure(b);
    for (const tagBrepWels& w : b.wels)
        if (w.wl < 0 || w.wr < 0 || w.fl < 0 || w.fr < 0)
            return kBrepErrInconsistent;
    return Install(target, b);
}

SL_API long slCnvFacetToBrep(tagBreps* s, const SLfacet* mesh)
{
    if (s == nullptr || mesh == nullptr)
        return kSlErrGeneral;
    EmptyLiveTables(s);
    try {
        std::vector<Triangle> triangles;
        if (long collected = CollectTriangles(mesh, triangles); collected != 0)
            return collected;
        return ConvertTriangles(s, triangles);
    } catch (const std::bad_alloc&) {
        EmptyLiveTables(s);
        return kSlErrNoMemory;
    }
}

SL_API long slCnvFacetsToBrep(tagBreps* s, const tagfacets* set)
{
    if (s == nullptr || set == nullptr)
        return kSlErrGeneral;
    SLfacet* mesh = slConvFacetsToFacet(set);
    if (mesh == nullptr)
        return kSlErrGeneral;
    long status = slCnvFacetToBrep(s, mesh);
    slDestroyFacet(mesh);
    return status;
}

// Appends the live facets in table order, each linked at the front of the mesh's list.
SL_API long slCnvBrepToFacet(SLfacet* mesh, const tagBreps* s)
{
    if (mesh == nullptr || s == nullptr)
        return kSlErrGeneral;
    for (int32_t i = 0; i < s->fcnt; ++i) {
        const tagBrepFacets& f = s->ftbl[i];
        if ((f.life & kBrepAlive) == 0)
            continue;
        tagfacetlist* polygon = slBeginFacetList(3, static_cast<uint8_t>(f.nrm[0].spare));
        if (polygon == nullptr)
            return kSlErrGeneral;
        for (int k = 0; k < 3; ++k)
            slAddVertexFacetList(polygon, s->vtbl[f.vid[k]].pos, slNrm8ToFPos3(f.nrm[k]), k);
        slEndFacetList(mesh, polygon);
    }
    return slSetMinMaxFacet(mesh);
}

SL_API tagfacets* slCnvBrepToFacets(const tagBreps* s)
{
    if (s == nullptr)
        return nullptr;
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr)
        return nullptr;
    tagfacets* set = slCnvBrepToFacet(mesh, s) == 0 ? slConvFacetToFacets(mesh) : nullptr;
    slDestroyFacet(mesh);
    return set;
}
