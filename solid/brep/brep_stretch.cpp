// Stretching a B-rep along a move: the surface is cut along a closed loop of wels, the
// moving side translated, and the gap closed with two triangles per loop wel.
#include <new>
#include <utility>
#include <vector>

#include "sl_brep.h"
#include "sl_geom_status.h"
#include "sl_vec.h"

namespace {


// Opens a solid along a loop of wels, shifts the part on the left of the loop by the move, and
// wires new facets into the gap. Run reserves and numbers the new elements, wires the bands, hands
// the moving side over to the copied loop vertices, turns the loop wel copies round to them, and
// last walks the wels to set positions. The order matters, since each step reads links that the
// earlier ones leave in place. The loop records carry the new numbers between the steps. Solid and
// reference must number their vertices alike, because positions are looked up in one by the
// other's numbers.
class Stretch {
public:
    Stretch(tagBreps* s, tagBreps* reference, txpos move, long n, bndrys* loop)
        : s_(s), ref_(reference), move_(move), n_(n), b_(loop)
    {
    }

    long Run()
    {
        if (long reserved = Reserve(); reserved < 0)
            return reserved;
        for (long j = 0; j < n_; ++j)
            Band(j);
        // All hand-overs finish before the first MoveLoopWel. Each one looks up the previous wel's
        // wid2 from the old loop vertex, which stays an end of that wel only until MoveLoopWel
        // changes it.
        for (long j = 0; j < n_; ++j)
            if (!HandOverMovingSide(j))
                return kBrepErrInconsistent;
        for (long j = 0; j < n_; ++j)
            MoveLoopWel(j);
        return MoveMovingSide();
    }

private:
    long Next(long j) const { return (j + 1) % n_; }
    // Adding n_ keeps the remainder from going negative: with n_ = 4, Prev(0) is 3 % 4 = 3.
    long Prev(long j) const { return (j + n_ - 1) % n_; }
    bool ValidWel(long w) const { return w >= 0 && w < s_->wcnt; }

    // Every new element is reserved before anything changes; a failure takes back the counts.
    long Reserve()
    {
        const tagBreps before = *s_;
        const int32_t refVertices = ref_->vcnt;
        // Lowering the counts is enough to drop the new elements, because no existing wel or facet
        // refers to them yet.
        auto undo = [&](long status) {
            s_->vcnt = before.vcnt;
            s_->wcnt = before.wcnt;
            s_->fcnt = before.fcnt;
            ref_->vcnt = refVertices;
            return status;
        };
        for (long j = 0; j < n_; ++j) {
            const long v = brADDvrtx(s_, 1);
            if (v < 0)
                return undo(v);
            const long r = brADDvrtx(ref_, 1);
            if (r < 0)
                return undo(r);
            const long w = brADDwel(s_, 3);
            if (w < 0)
                return undo(w);
            const long f = brADDfacet(s_, 2);
            if (f < 0)
                return undo(f);
            // The copy starts at the reference position of its loop vertex. The reference gets the
            // same record, so that Spread finds a base position under the copy's number.
            s_->vtbl[v] = ref_->vtbl[b_[j].vid];
            ref_->vtbl[r] = ref_->vtbl[b_[j].vid];
            b_[j].movedVid = static_cast<int32_t>(v);
            b_[j].wid1 = static_cast<int32_t>(w);
            b_[j].wid2 = static_cast<int32_t>(w + 1);
            b_[j].wid3 = static_cast<int32_t>(w + 2);
            b_[j].fid1 = static_cast<int32_t>(f);
            b_[j].fid2 = static_cast<int32_t>(f + 1);
        }
        return 0;
    }

    void StoreNewWel(long index, int32_t vs, int32_t ve, int32_t wl, int32_t wr, int32_t fl, int32_t fr)
    {
        tagBrepWels w{};
        w.vs = vs;
        w.ve = ve;
        w.wl = wl;
        w.wr = wr;
        w.fl = fl;
        w.fr = fr;
        w.life = kBrepAlive;
        s_->wtbl[index] = w;
    }

    void StoreNewFacet(long index, const int32_t (&vid)[3], const int32_t (&wid)[3], const tagNrm8s (&nrm)[3])
    {
        tagBrepFacets f{};
        for (int k = 0; k < 3; ++k) {
            f.vid[k] = vid[k];
            f.wid[k] = wid[k];
            f.nrm[k] = nrm[k];
        }
        f.life = kBrepAlive;
        s_->ftbl[index] = f;
    }

    // The band of loop wel j: the moved copy of the wel, the side and diagonal wels, two
    // facets whose first normal (nrm2 of j) carries their colour.
    void Band(long j)
    {
        bndrys& r = b_[j];
        const bndrys& rn = b_[Next(j)];
        const bndrys& rp = b_[Prev(j)];
        tagBrepWels z = brSTNDRZwel(s_, r.vid, r.wid);
        long before = 0;
        tagBrepWels l = brLEFT2swel(s_, z, &before);
        // The left neighbour's turn around r.vid now leads to wid2, which makes wid2 the end mark
        // for the walk in HandOverMovingSide.
        l.wr = r.wid2;
        brUPDATEswel(s_, l, before);
        // Copied before z changes: wid2 keeps the old left facet and wing, while r.wid keeps the
        // right ones. Both still end at the old vertices here.
        tagBrepWels moved = z;
        moved.wr = r.wid1;
        moved.fr = r.fid1;
        brUPDATEswel(s_, moved, r.wid2);
        // Around r.vid the turn now runs from the previous loop wel over wid1 and wid3 to r.wid.
        // Neighbours are named by their reserved numbers, so their bands need not be wired yet.
        StoreNewWel(r.wid1, r.vid, r.movedVid, rp.wid3, r.wid3, rp.fid2, r.fid1);
        StoreNewWel(r.wid3, r.vid, rn.movedVid, r.wid2, r.wid, r.fid1, r.fid2);
        z.wl = rn.wid1;
        z.fl = r.fid2;
        brUPDATEswel(s_, z, r.wid);
        // For a loop wel A-B with copies A' and B', fid1 is A, B', A' and fid2 is A, B, B',
        // sharing the diagonal wid3 from A to B'. In both, wid[k] joins vid[k] to the next corner.
        StoreNewFacet(r.fid1, {r.vid, rn.movedVid, r.movedVid}, {r.wid3, r.wid2, r.wid1}, {r.nrm2, rn.nrm1, r.nrm2});
        StoreNewFacet(r.fid2, {r.vid, rn.vid, rn.movedVid}, {r.wid, rn.wid1, r.wid3}, {r.nrm2, rn.nrm1, rn.nrm1});
    }

    // The wels and facets of the moving side around loop vertex j move over to its copy.
    bool HandOverMovingSide(long j)
    {
        const bndrys& r = b_[j];
        // Seen from r.vid, the previous wel's wid2 still has its old wing, so its wr is the first
        // wel of the moving side.
        long u = brSTNDRZwel(s_, r.vid, b_[Prev(j)].wid2).wr;
        // A turn cannot hold more wels than the solid has, so reaching wcnt steps means the links
        // never lead to wid2.
        for (long steps = 0; u != r.wid2; ++steps) {
            if (!ValidWel(u) || steps >= s_->wcnt)
                return false;
            tagBrepWels t = brSTNDRZwel(s_, r.vid, u);
            if (t.fr < 0 || t.fr >= s_->fcnt)
                return false;
            t.vs = r.movedVid;
            brUPDATEswel(s_, t, u);
            // This covers the facet after each visited wel. The one before the first wel belongs
            // to the previous loop wel and gets its corner in MoveLoopWel.
            for (int32_t& v : s_->ftbl[t.fr].vid)
                if (v == r.vid)
                    v = r.movedVid;
            u = t.wr;
        }
        return true;
    }

    void MoveLoopWel(long j)
    {
        const bndrys& r = b_[j];
        const bndrys& rn = b_[Next(j)];
        tagBrepWels w = brSTNDRZwel(s_, r.vid, r.wid2);
        w.vs = r.movedVid;
        w.ve = rn.movedVid;
        brUPDATEswel(s_, w, r.wid2);
        // The old facet of the moving side still names the original wel. Corners that a hand-over
        // has already changed match neither old vertex and stay as they are.
        tagBrepFacets& f = s_->ftbl[w.fl];
        for (int k = 0; k < 3; ++k) {
            if (f.vid[k] == r.vid)
                f.vid[k] = r.movedVid;
            if (f.vid[k] == rn.vid)
                f.vid[k] = rn.movedVid;
            if (f.wid[k] == r.wid)
                f.wid[k] = r.wid2;
        }
    }

    // Visits the wels around vertex a after wel `from` up to wel `until`, moving every
    // unvisited far end.
    bool Spread(long a, long from, long until, std::vector<char>& visited, std::vector<std::pair<long, long>>& work)
    {
        long u = brSTNDRZwel(s_, a, from).wr;
        for (long steps = 0; u != until; ++steps) {
            if (!ValidWel(u) || steps >= s_->wcnt)
                return false;
            tagBrepWels t = brSTNDRZwel(s_, a, u);
            if (t.ve < 0 || t.ve >= s_->vcnt)
                return false;
            if (!visited[t.ve]) {
                visited[t.ve] = 1;
                // The base is the reference position, not the solid's current one, and the visited
                // mark makes the move apply once per vertex.
                s_->vtbl[t.ve].pos = slvec::Add(ref_->vtbl[t.ve].pos, move_);
                work.emplace_back(t.ve, u);
            }
            u = t.wr;
        }
        return true;
    }

    long MoveMovingSide()
    {
        std::vector<char> visited;
        std::vector<std::pair<long, long>> work;
        try {
            visited.assign(static_cast<size_t>(s_->vcnt), 0);
        } catch (const std::bad_alloc&) {
            return kSlErrGeneral;
        }
        // Marking the old loop vertices first keeps them in place and stops the walk from crossing
        // to the side that stays.
        for (long j = 0; j < n_; ++j)
            visited[b_[Next(j)].vid] = 1;
        // The arc between two successive loop wels now holds the band, so this pass reaches the
        // vertex copies, and the stack below goes on from them.
        for (long j = 0; j < n_; ++j)
            if (!Spread(b_[Next(j)].vid, b_[j].wid, b_[Next(j)].wid, visited, work))
                return kBrepErrInconsistent;
        while (!work.empty()) {
            auto [a, w] = work.back();
            work.pop_back();
            // Starting and ending at the wel that led to the vertex makes a full turn around it
            // without that wel.
            if (!Spread(a, w, w, visited, work))
                return kBrepErrInconsistent;
        }
        return 0;
    }

    tagBreps* s_;
    tagBreps* ref_;
    txpos move_;
    long n_;
    bndrys* b_;
};

} // namespace

SL_API long brSTRETCH2obj(tagBreps* solid, tagBreps* reference, txpos move, long n, bndrys* loop)
{
    // A count below 1 is refused because Next and Prev take a remainder by it.
    if (solid == nullptr || reference == nullptr || loop == nullptr || n < 1)
        return kSlErrGeneral;
    try {
        return Stretch(solid, reference, move, n, loop).Run();
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
}
