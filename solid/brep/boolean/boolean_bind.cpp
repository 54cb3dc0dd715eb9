// Binding of the two solids into one joint numbering, and the compaction of the kept
// pieces into the result solid.
#include <cmath>
#include <cstring>

#include "brep/boolean/boolean_internal.h"
#include "brep/brep_internal.h"
#include "brep/convert/brep_link.h"
#include "sl_box.h"
#include "sl_brep_boolean.h"
#include "sl_vec.h"

namespace brb {

// The cell edge is four merge distances, so points within a merge distance are at most one cell
// apart on each axis. Rounding down keeps cells equally wide across zero: -0.5 goes to cell -1,
// where a plain cast would put it in cell 0. The coordinates must be finite for the cast to be
// defined.
PointIndex::Cell PointIndex::CellOf(txpos p)
{
    auto c = [](double x) { return static_cast<long long>(std::floor(x / (4 * kMergeDistance))); };
    return {c(p.x), c(p.y), c(p.z)};
}

size_t PointIndex::CellHash::operator()(const Cell& c) const
{
    // The products are taken unsigned, where overflow wraps by definition; negative cells are
    // therefore fine.
    return static_cast<size_t>(static_cast<unsigned long long>(c.x) * 0x9E3779B97F4A7C15ULL
                               ^ static_cast<unsigned long long>(c.y) * 0xC2B2AE3D27D4EB4FULL
                               ^ static_cast<unsigned long long>(c.z) * 0x165667B19E3779F9ULL);
}

void PointIndex::Insert(int32_t vertex, txpos p)
{
    cells_[CellOf(p)].push_back(vertex);
    // Vertices are not indexed in numerical order, so the table may have gaps. Find never reads
    // them, as it takes numbers only from the cells.
    if (where_.size() <= static_cast<size_t>(vertex))
        where_.resize(static_cast<size_t>(vertex) + 1);
    where_[vertex] = p;
}

// Returns the nearest indexed vertex strictly closer than distance, or -1. Only the 27 cells
// around the point are searched, so a distance above the cell edge could miss vertices.
int32_t PointIndex::Find(txpos p, double distance) const
{
    const Cell c = CellOf(p);
    int32_t best = -1;
    double bestDistance = distance;
    for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy)
            for (long long dz = -1; dz <= 1; ++dz) {
                auto it = cells_.find({c.x + dx, c.y + dy, c.z + dz});
                if (it == cells_.end())
                    continue;
                for (int32_t v : it->second) {
                    const double d = slvec::Distance(where_[v], p);
                    // The second condition admits an exact match when the distance asked for is 0,
                    // which the strict comparison alone would refuse.
                    if (d < bestDistance || (d == 0 && best < 0)) {
                        best = v;
                        bestDistance = d;
                    }
                }
            }
    return best;
}

int32_t Work::AddVertex(txpos p)
{
    pos.push_back(p);
    indexed.push_back(0);
    const auto v = static_cast<int32_t>(pos.size() - 1);
    IndexVertex(v);
    return v;
}

// The flag keeps a vertex from being entered in its cell twice.
void Work::IndexVertex(int32_t v)
{
    if (indexed[v])
        return;
    indexed[v] = 1;
    points.Insert(v, pos[v]);
}

// The vertex found keeps its own position, so a merged point moves by less than kMergeDistance.
int32_t Work::MergedVertex(txpos p)
{
    const int32_t found = points.Find(p, kMergeDistance);
    if (found >= 0) {
        ++merges;
        return found;
    }
    return AddVertex(p);
}

namespace {

bool Finite(txpos p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool InBox(txpos p, const tagMinMax3& b, double margin)
{
    return p.x >= b.minx - margin && p.x <= b.maxx + margin && p.y >= b.miny - margin && p.y <= b.maxy + margin
           && p.z >= b.minz - margin && p.z <= b.maxz + margin;
}

// Corner numbers are shifted by base into the joint numbering; facet number and side stay with the
// triangle, so InstallResult can find its attributes again. One live facet with a missing, dead or
// repeated corner rejects the whole solid, as does a solid without live facets.
long CollectTriangles(Work& w, uint8_t side, const tagBreps* s, int32_t base)
{
    for (int32_t f = 0; f < s->fcnt; ++f) {
        const tagBrepFacets& facet = s->ftbl[f];
        if ((facet.life & kBrepAlive) == 0)
            continue;
        Tri t{{0, 0, 0}, f, side};
        for (int k = 0; k < 3; ++k) {
            const int32_t v = facet.vid[k];
            if (v < 0 || v >= s->vcnt || (s->vtbl[v].life & kBrepAlive) == 0)
                return kBrepErrInput;
            t.v[k] = base + v;
        }
        if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2])
            return kBrepErrInput;
        w.tris[side].push_back(t);
    }
    return w.tris[side].empty() ? kBrepErrInput : 0;
}

} // namespace

// Source vertices keep their numbers and dst's follow: with 8 source vertices, dst's vertex 5
// becomes 13. Both inputs are only read here.
long brbBuildBindBrep(Work& w, const tagBreps* src, const tagBreps* dst)
{
    w.solid[kSrc] = src;
    w.solid[kDst] = dst;
    w.dstBase = src->vcnt;
    w.pos.reserve(static_cast<size_t>(src->vcnt) + dst->vcnt + 64);
    for (const tagBreps* s : {src, dst})
        for (int32_t v = 0; v < s->vcnt; ++v) {
            if ((s->vtbl[v].life & kBrepAlive) != 0 && !Finite(s->vtbl[v].pos))
                return kBrepErrInput;
            // Dead vertices take a place too; otherwise the numbers would no longer follow from
            // the base alone.
            w.pos.push_back(s->vtbl[v].pos);
        }
    w.indexed.assign(w.pos.size(), 0);
    if (long r = CollectTriangles(w, kSrc, src, 0); r != 0)
        return r;
    if (long r = CollectTriangles(w, kDst, dst, w.dstBase); r != 0)
        return r;
    // Source vertices near the overlap are indexed so that dst's coinciding corners and the
    // intersection points join them.
    // Two wedges of the stock that touch along an edge hold copies of its ends at one place;
    // here they are one vertex again, and the result separates them where they still touch.
    std::vector<int32_t> copyOf(static_cast<size_t>(src->vcnt), -1);
    for (int32_t v = 0; v < src->vcnt; ++v) {
        if ((src->vtbl[v].life & kBrepAlive) == 0 || !InBox(w.pos[v], w.overlap, 4 * kMergeDistance))
            continue;
        const int32_t same = w.points.Find(w.pos[v], kMergeDistance);
        // Only copies at exactly the same place are joined. Source vertices that are merely close
        // stay apart and are both indexed.
        if (same >= 0 && slvec::Distance(w.pos[same], w.pos[v]) == 0) {
            copyOf[v] = same;
            w.joinedCopies.push_back(same);
        } else
            w.IndexVertex(v);
    }
    for (Tri& t : w.tris[kSrc])
        for (int32_t& v : t.v)
            if (copyOf[v] >= 0)
                v = copyOf[v];
    std::vector<int32_t> alias(static_cast<size_t>(dst->vcnt), -1);
    for (int32_t v = 0; v < dst->vcnt; ++v) {
        const int32_t joint = w.dstBase + v;
        if ((dst->vtbl[v].life & kBrepAlive) == 0 || !InBox(w.pos[joint], w.overlap, 4 * kMergeDistance))
            continue;
        // No dst vertex is indexed until this loop is over, so dst's corners can join source
        // vertices but not each other.
        const int32_t same = w.points.Find(w.pos[joint], kMergeDistance);
        if (same >= 0 && same < w.dstBase)
            alias[v] = same;
    }
    for (int32_t v = 0; v < dst->vcnt; ++v)
        if (alias[v] < 0 && (dst->vtbl[v].life & kBrepAlive) != 0 && InBox(w.pos[w.dstBase + v], w.overlap, 4 * kMergeDistance))
            w.IndexVertex(w.dstBase + v);
    for (Tri& t : w.tris[kDst])
        for (int32_t& v : t.v)
            if (alias[v - w.dstBase] >= 0)
                v = alias[v - w.dstBase];
    // Two corners that joined the same source vertex have collapsed the triangle, and the input is
    // refused.
    for (const Tri& t : w.tris[kDst])
        if (t.v[0] == t.v[1] || t.v[1] == t.v[2] || t.v[0] == t.v[2])
            return kBrepErrInput;
    return 0;
}

long InstallResult(Work& w, tagBreps* src, const std::vector<Piece>& kept)
{
    // Nothing kept is a valid result: the solid becomes empty and the call succeeds.
    if (kept.empty()) {
        brep::InstallTables(src, tagBreps{});
        return 0;
    }
    brep::FacetBuild build;
    // Vertices are numbered as the pieces first use them, so unused ones drop out. Corners 3, 40,
    // 7 and then 7, 40, 9 become 0, 1, 2 and 2, 1, 3.
    std::vector<int32_t> renumber(w.pos.size(), -1);
    build.facets.reserve(kept.size());
    for (const Piece& p : kept) {
        const tagBrepFacets& from = w.solid[p.side]->ftbl[p.facet];
        tagBrepFacets f{};
        f.attr = from.attr;
        f.life = kBrepAlive;
        // The flat normal follows the piece's own corner order and serves all three corners.
        txpos n = slvec::Unit(slvec::Cross(slvec::Sub(w.pos[p.v[1]], w.pos[p.v[0]]), slvec::Sub(w.pos[p.v[2]], w.pos[p.v[0]])));
        for (int k = 0; k < 3; ++k) {
            int32_t& r = renumber[p.v[k]];
            if (r < 0) {
                tagBrepVrtxs vertex{};
                vertex.pos = w.pos[p.v[k]];
                vertex.life = kBrepAlive;
                r = static_cast<int32_t>(build.vertices.size());
                build.vertices.push_back(vertex);
            }
            f.vid[k] = r;
            f.nrm[k] = slFPos3ToNrm8(n);
        }
        // An uncut piece that keeps its direction takes the facet's stored normals, which may
        // differ from corner to corner.
        if (p.whole && !p.flipped)
            std::memcpy(f.nrm, from.nrm, sizeof(f.nrm));
        // The computed normals have overwritten this field, so it is carried over from the
        // original facet for cut and flipped pieces too.
        f.nrm[0].spare = from.nrm[0].spare;
        build.facets.push_back(f);
    }
    // Installing comes last because the loop still reads the facets of the solids bound in w. Any
    // failure is reported as kBrepErrStitch.
    const long r = brep::LinkAndInstall(src, build);
    return r == 0 ? 0 : kBrepErrStitch;
}

} // namespace brb
