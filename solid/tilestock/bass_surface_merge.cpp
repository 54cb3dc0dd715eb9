// Merging the flat parts of a closed surface: the tile grid gives every flat face two
// triangles a tile; faces across an axis (tops, floors, walls) are merged. A vertex is
// removed by moving it onto a neighbour (an edge collapse) only where that leaves the
// surface exactly where it was: a vertex inside one flat piece, or on a straight crease
// between two, moved along the crease. The link condition keeps every edge between exactly
// two triangles, and no triangle may turn over or vanish. A large mesh is merged first in
// runs of triangles on the worker pool, each run keeping the vertices it shares with another
// one, then whole; the runs have a fixed size, so the result does not depend on the pool.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "sl_vec.h"
#include "tilestock/bass_closed_surface.h"
#include "tilestock/bass_thread_pool.h"

namespace {

// Distances below this (mm) count as lying in a plane or on a line.
constexpr double kFlatTolerance = 1e-9;
// A moved triangle keeps at least this share of its doubled area's direction.
constexpr double kMinAreaShare = 1e-6;

// Triangles per run of the first, parallel merge: the tile surface emits them row by row,
// so a run is a band of rows. Measured on a 190,000-tile stock, runs of 2^16 beat 2^13 to
// 2^17 on one worker as on eight.
constexpr size_t kRunTriangles = 1 << 16;

constexpr uint32_t kUnused = UINT32_MAX;

// Drops the points no triangle uses, keeping the order of the rest; returns each old
// point's new number, kUnused for the dropped.
std::vector<uint32_t> DropUnusedPoints(BassClosedSurface& mesh)
{
    std::vector<uint32_t> index(mesh.points.size(), kUnused);
    for (const auto& t : mesh.triangles)
        for (uint32_t v : t)
            index[v] = 0;
    uint32_t kept = 0;
    for (uint32_t v = 0; v < mesh.points.size(); ++v)
        if (index[v] != kUnused) {
            mesh.points[kept] = mesh.points[v];
            index[v] = kept++;
        }
    mesh.points.resize(kept);
    for (auto& t : mesh.triangles)
        for (uint32_t& v : t)
            v = index[v];
    return index;
}

class CoplanarMerge {
public:
    // Only the points marked in `tryFirst` are tried until a collapse changes the
    // surroundings of others; `kept`, when given, marks points that must stay where they are
    // and take no other.
    CoplanarMerge(BassClosedSurface& mesh, std::vector<uint8_t> tryFirst, const std::vector<uint8_t>* kept = nullptr)
        : mesh_(mesh), star_(mesh.points.size()), deadTriangle_(mesh.triangles.size(), 0),
          lockedIn_(mesh.points.size(), 0), retry_(std::move(tryFirst)), kept_(kept)
    {
        for (uint32_t t = 0; t < mesh.triangles.size(); ++t)
            for (uint32_t v : mesh.triangles[t])
                star_[v].push_back(t);
    }

    // Merges until no point can go; the mesh then still holds every point and the removed
    // triangles (see Compact and LiveTriangles).
    void Run()
    {
        for (uint32_t pass = 1, again = 1; again; ++pass) {
            again = 0;
            for (uint32_t v = 0; v < star_.size(); ++v) {
                if (!retry_[v] || star_[v].empty())
                    continue;
                if (lockedIn_[v] == pass || TryRemove(v, pass) != Outcome::Kept)
                    again = 1;
                else
                    retry_[v] = 0;
            }
        }
    }

    // Drops removed triangles and the points no triangle uses, keeping the order of both.
    void Compact()
    {
        mesh_.triangles = LiveTriangles();
        DropUnusedPoints(mesh_);
    }

    // The triangles not removed, in their order.
    std::vector<std::array<uint32_t, 3>> LiveTriangles() const
    {
        std::vector<std::array<uint32_t, 3>> out;
        for (uint32_t t = 0; t < mesh_.triangles.size(); ++t)
            if (!deadTriangle_[t])
                out.push_back(mesh_.triangles[t]);
        return out;
    }

private:
    const txpos& P(uint32_t v) const { return mesh_.points[v]; }
    txpos Normal(const std::array<uint32_t, 3>& t) const
    {
        return slvec::Cross(slvec::Sub(P(t[1]), P(t[0])), slvec::Sub(P(t[2]), P(t[0])));
    }
    static bool Has(const std::array<uint32_t, 3>& t, uint32_t v) { return t[0] == v || t[1] == v || t[2] == v; }
    // The corner of t that is neither a nor b.
    static uint32_t Third(const std::array<uint32_t, 3>& t, uint32_t a, uint32_t b)
    {
        for (uint32_t v : t)
            if (v != a && v != b)
                return v;
        return a;
    }

    // Floors, tops and walls the grid lines up with (normal within 1e-9 rad of an axis). A
    // slanted face keeps its tiles, so that a reader sampling the surface triangle by
    // triangle still finds its heights tile by tile.
    bool AxisFacing(const std::array<uint32_t, 3>& t) const
    {
        const txpos n = Normal(t);
        const double length = slvec::Length(n), limit = kFlatTolerance * length;
        const int small = (std::fabs(n.x) <= limit) + (std::fabs(n.y) <= limit) + (std::fabs(n.z) <= limit);
        return length > 0 && small == 2;
    }

    bool InPlaneOf(const std::array<uint32_t, 3>& t, const txpos& p) const
    {
        const txpos n = Normal(t);
        const double length = slvec::Length(n);
        return length > 0 && std::fabs(slvec::Dot(n, slvec::Sub(p, P(t[0])))) <= kFlatTolerance * length;
    }

    // The neighbours of v across which v's surface bends. False unless the triangles around
    // v form one fan whose every edge at v is shared by exactly two of them.
    bool CreaseNeighbours(uint32_t v, std::vector<uint32_t>& out)
    {
        out.clear();
        edges_.clear();
        for (uint32_t t : star_[v])
            for (uint32_t p : mesh_.triangles[t])
                if (p != v)
                    edges_.emplace_back(p, t);
        std::sort(edges_.begin(), edges_.end());
        for (size_t k = 0; k < edges_.size(); k += 2) {
            if (k + 1 >= edges_.size() || edges_[k + 1].first != edges_[k].first ||
                (k + 2 < edges_.size() && edges_[k + 2].first == edges_[k].first))
                return false;
            const auto& a = mesh_.triangles[edges_[k].second];
            const auto& b = mesh_.triangles[edges_[k + 1].second];
            const uint32_t p = edges_[k].first;
            if (!(AxisFacing(a) && slvec::Dot(Normal(a), Normal(b)) > 0 && InPlaneOf(a, P(Third(b, v, p)))))
                out.push_back(p);
        }
        // Walk round the fan from its first triangle: it must come back having met them all.
        const uint32_t first = star_[v].front();
        uint32_t t = first, p = Third(mesh_.triangles[t], v, v), steps = 0;
        do {
            p = Third(mesh_.triangles[t], v, p);
            const auto at = std::lower_bound(edges_.begin(), edges_.end(), std::pair<uint32_t, uint32_t>{p, 0});
            t = at->second == t ? (at + 1)->second : at->second;
            ++steps;
        } while (t != first && steps <= star_[v].size());
        return t == first && steps == star_[v].size();
    }

    // v between a and b on one straight line.
    bool Between(uint32_t a, uint32_t v, uint32_t b) const
    {
        const txpos da = slvec::Sub(P(a), P(v)), db = slvec::Sub(P(b), P(v));
        const double la = slvec::Length(da), lb = slvec::Length(db);
        return la > 0 && lb > 0 && slvec::Dot(da, db) < 0 &&
               slvec::Length(slvec::Cross(da, db)) <= kFlatTolerance * std::max(la, lb);
    }

    enum class Outcome { Removed, Kept, Blocked };

    // Blocked: a neighbour v could move onto took part in a collapse of this pass.
    Outcome TryRemove(uint32_t v, uint32_t pass)
    {
        std::vector<uint32_t>& creases = creases_;
        if (!CreaseNeighbours(v, creases))
            return Outcome::Kept;
        std::vector<uint32_t>& targets = neighbours_;
        targets.clear();
        if (creases.empty()) {
            // Inside a flat piece: any neighbour will do.
            for (uint32_t t : star_[v])
                for (uint32_t p : mesh_.triangles[t])
                    if (p != v && std::find(targets.begin(), targets.end(), p) == targets.end())
                        targets.push_back(p);
        } else if (creases.size() == 2 && Between(creases[0], v, creases[1])) {
            targets = creases;
        }
        bool blocked = false;
        for (uint32_t u : targets) {
            if (kept_ && (*kept_)[u])
                continue;
            if (lockedIn_[u] == pass)
                blocked = true;
            else if (Collapse(v, u, pass))
                return Outcome::Removed;
        }
        return blocked ? Outcome::Blocked : Outcome::Kept;
    }

    // Moves v onto u when the link condition holds and no moved triangle turns over.
    bool Collapse(uint32_t v, uint32_t u, uint32_t pass)
    {
        uint32_t shared[2], opposite[2], count = 0;
        for (uint32_t t : star_[v]) {
            if (!Has(mesh_.triangles[t], u))
                continue;
            if (count == 2)
                return false;
            shared[count] = t;
            opposite[count++] = Third(mesh_.triangles[t], u, v);
        }
        if (count != 2 || opposite[0] == opposite[1])
            return false;
        // Link condition: u and v have no common neighbour but the two opposite corners.
        ring_.clear();
        for (uint32_t t : star_[v])
            for (uint32_t p : mesh_.triangles[t])
                if (p != v && p != u)
                    ring_.push_back(p);
        std::sort(ring_.begin(), ring_.end());
        for (uint32_t t : star_[u])
            for (uint32_t p : mesh_.triangles[t])
                if (p != u && p != v && p != opposite[0] && p != opposite[1] &&
                    std::binary_search(ring_.begin(), ring_.end(), p))
                    return false;
        for (uint32_t t : star_[v]) {
            if (t == shared[0] || t == shared[1])
                continue;
            std::array<uint32_t, 3> moved = mesh_.triangles[t];
            const txpos before = Normal(moved);
            std::replace(moved.begin(), moved.end(), v, u);
            if (slvec::Dot(Normal(moved), before) <= kMinAreaShare * slvec::Dot(before, before))
                return false;
        }
        for (uint32_t t : shared) {
            deadTriangle_[t] = 1;
            for (uint32_t p : mesh_.triangles[t])
                if (p != v)
                    Unlink(p, t);
        }
        for (uint32_t t : star_[v]) {
            if (t == shared[0] || t == shared[1])
                continue;
            std::replace(mesh_.triangles[t].begin(), mesh_.triangles[t].end(), v, u);
            star_[u].push_back(t);
        }
        for (uint32_t p : ring_)
            lockedIn_[p] = pass, retry_[p] = !(kept_ && (*kept_)[p]);
        lockedIn_[u] = lockedIn_[v] = pass;
        retry_[u] = 1;
        std::vector<uint32_t>().swap(star_[v]);
        return true;
    }

    void Unlink(uint32_t v, uint32_t t)
    {
        auto& s = star_[v];
        s.erase(std::find(s.begin(), s.end(), t));
    }

    BassClosedSurface& mesh_;
    std::vector<std::vector<uint32_t>> star_; // the live triangles around each point
    std::vector<uint8_t> deadTriangle_;
    // The pass in which a point took part in a collapse: each pass moves points whose
    // surroundings no other collapse of the pass has changed.
    std::vector<uint32_t> lockedIn_;
    // Points whose surroundings changed since they were last kept: only they can move now.
    std::vector<uint8_t> retry_;
    const std::vector<uint8_t>* kept_;
    std::vector<uint32_t> creases_, neighbours_, ring_;
    std::vector<std::pair<uint32_t, uint32_t>> edges_; // (neighbour, triangle) around a point
};

// The triangles `from` .. `to` of mesh as a mesh of their own, its points numbered in
// order of first use; `global` gets each one's number in mesh, `kept` marks those that
// triangles outside the run use as well.
BassClosedSurface RunMesh(const BassClosedSurface& mesh, const std::vector<uint8_t>& shared, size_t from, size_t to,
                          std::vector<uint32_t>& global, std::vector<uint8_t>& kept)
{
    BassClosedSurface run;
    std::unordered_map<uint32_t, uint32_t> local;
    run.triangles.reserve(to - from);
    for (size_t t = from; t < to; ++t) {
        std::array<uint32_t, 3> corners;
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = mesh.triangles[t][k];
            auto [it, added] = local.try_emplace(v, static_cast<uint32_t>(global.size()));
            if (added) {
                global.push_back(v);
                kept.push_back(shared[v]);
                run.points.push_back(mesh.points[v]);
            }
            corners[k] = it->second;
        }
        run.triangles.push_back(corners);
    }
    return run;
}

// Merges each run of triangles (run r is starts[r] .. starts[r + 1]) on its own on the pool:
// a point used by two runs stays, since neither sees all of its triangles. The runs'
// remaining triangles follow in run order; returns where each run's now start, and in
// `shared` the points that stayed for it.
std::vector<size_t> MergeWithinRuns(BassClosedSurface& mesh, const std::vector<size_t>& starts,
                                    std::vector<uint8_t>& shared)
{
    const size_t runs = starts.size() - 1;
    constexpr uint32_t kNoRun = UINT32_MAX;
    std::vector<uint32_t> firstRun(mesh.points.size(), kNoRun);
    shared.assign(mesh.points.size(), 0);
    for (uint32_t r = 0; r < runs; ++r)
        for (size_t t = starts[r]; t < starts[r + 1]; ++t)
            for (uint32_t v : mesh.triangles[t]) {
                if (firstRun[v] == kNoRun)
                    firstRun[v] = r;
                else if (firstRun[v] != r)
                    shared[v] = 1;
            }
    std::vector<std::vector<std::array<uint32_t, 3>>> merged(runs);
    BassThreadPool::Instance().ForEachIndex(static_cast<int32_t>(runs), [&](int32_t r) {
        std::vector<uint32_t> global;
        std::vector<uint8_t> kept;
        BassClosedSurface run = RunMesh(mesh, shared, starts[r], starts[r + 1], global, kept);
        std::vector<uint8_t> movable(kept.size());
        for (size_t v = 0; v < kept.size(); ++v)
            movable[v] = !kept[v];
        CoplanarMerge merge(run, std::move(movable), &kept);
        merge.Run();
        std::vector<std::array<uint32_t, 3>>& out = merged[static_cast<size_t>(r)];
        out = merge.LiveTriangles();
        for (auto& t : out)
            for (uint32_t& v : t)
                v = global[v];
    });
    std::vector<size_t> now{0};
    mesh.triangles.clear();
    for (const auto& run : merged) {
        mesh.triangles.insert(mesh.triangles.end(), run.begin(), run.end());
        now.push_back(mesh.triangles.size());
    }
    return now;
}

// Two rounds of run merges: runs of kRunTriangles, then runs from the middle of one to the
// middle of the next, whose insides hold the points the first round had to keep. Returns the
// points the whole mesh's merge has to try: those the second round kept and their
// neighbours, which could not move onto them; every other point was tried with all its
// triangles and targets in view, and stays unless a collapse next to it changes that.
std::vector<uint8_t> MergeRunsOnPool(BassClosedSurface& mesh)
{
    std::vector<size_t> starts;
    for (size_t t = 0; t < mesh.triangles.size(); t += kRunTriangles)
        starts.push_back(t);
    starts.push_back(mesh.triangles.size());
    std::vector<uint8_t> shared;
    const std::vector<size_t> merged = MergeWithinRuns(mesh, starts, shared);
    std::vector<size_t> middles{0};
    for (size_t r = 0; r + 1 < merged.size(); ++r)
        middles.push_back((merged[r] + merged[r + 1]) / 2);
    middles.push_back(mesh.triangles.size());
    MergeWithinRuns(mesh, middles, shared);
    const std::vector<uint32_t> index = DropUnusedPoints(mesh);
    std::vector<uint8_t> nearKept(mesh.points.size(), 0);
    for (uint32_t v = 0; v < index.size(); ++v)
        if (shared[v] && index[v] != kUnused)
            nearKept[index[v]] = 1;
    std::vector<uint8_t> tryFirst = nearKept;
    for (const auto& t : mesh.triangles)
        if (nearKept[t[0]] || nearKept[t[1]] || nearKept[t[2]])
            for (uint32_t v : t)
                tryFirst[v] = 1;
    return tryFirst;
}

} // namespace

void BassMergeFlatFaces(BassClosedSurface& mesh)
{
    std::vector<uint8_t> tryFirst = mesh.triangles.size() > kRunTriangles
                                        ? MergeRunsOnPool(mesh)
                                        : std::vector<uint8_t>(mesh.points.size(), 1);
    CoplanarMerge merge(mesh, std::move(tryFirst));
    merge.Run();
    merge.Compact();
}
