// Topology checks of a B-rep against its winged-edge invariants.
#include "sl_brep.h"
#include "sl_geom_status.h"
#include "sl_vec.h"

namespace {

// One report shared by every check: callers get a pointer to it, so they must read it before the
// next check overwrites it.
breperrs g_report{};

bool Alive(uint16_t life)
{
    return (life & kBrepAlive) != 0;
}

// A wel passes when it and every element it names are inside their tables and alive.
bool WelReferencesValid(const tagBreps* s, long w)
{
    // The index is tested before the wel is read. The lambdas below keep the same order, range
    // first and then life, so that no entry outside a table is touched.
    if (w < 0 || w >= s->wcnt)
        return false;
    const tagBrepWels& e = s->wtbl[w];
    auto vertexOk = [s](long v) { return v >= 0 && v < s->vcnt && Alive(s->vtbl[v].life); };
    auto welOk = [s](long x) { return x >= 0 && x < s->wcnt && Alive(s->wtbl[x].life); };
    auto facetOk = [s](long f) { return f >= 0 && f < s->fcnt && Alive(s->ftbl[f].life); };
    return vertexOk(e.vs) && vertexOk(e.ve) && welOk(e.wl) && welOk(e.wr) && facetOk(e.fl) && facetOk(e.fr);
}

// Code -10 stands for a vertex mismatch, -11 for a wel and -12 for a facet. An id stays -1 where
// it does not apply or no single element can be named.
breperrs* Report(int32_t code, long vid, long wid, long fid)
{
    g_report.code = code;
    g_report.vid = static_cast<int32_t>(vid);
    g_report.wid = static_cast<int32_t>(wid);
    g_report.fid = static_cast<int32_t>(fid);
    return &g_report;
}

// Walks one side of wel e: facet f, arriving at vertex a, far vertex b, first neighbour n.
breperrs* CheckSide(const tagBreps* s, long e, long f, long a, long b, long n)
{
    if (!WelReferencesValid(s, n))
        return Report(-11, -1, n, -1);
    const tagBrepWels& nw = s->wtbl[n];
    long next = 0;
    long c = 0;
    // The neighbour must carry on round f from a. If it starts at a, f is on its left; if it ends
    // at a, it is walked backwards and f is on its right. In the box, the left side of wel 0 has a
    // = 1, b = 0, n = 20. Wel 20 runs 4 to 1, so its right facet must be 12, the next wel is 18
    // and c is 4.
    if (nw.vs == a) {
        if (nw.fl != f)
            return Report(-12, -1, -1, nw.fl);
        next = nw.wl;
        c = nw.ve;
    } else if (nw.ve == a) {
        if (nw.fr != f)
            return Report(-12, -1, -1, nw.fr);
        next = nw.wr;
        c = nw.vs;
    } else {
        return nullptr;
    }
    // Round a triangle, e is reached again only through the third wel, so the neighbour must not
    // point straight back at it.
    if (nw.wl == e || nw.wr == e)
        return Report(-11, -1, -1, -1);
    // The check of n showed that next exists and is alive, but not that the elements next names
    // do.
    if (!WelReferencesValid(s, next))
        return Report(-11, -1, n, -1);
    const tagBrepWels& sw = s->wtbl[next];
    // The third wel has to lead from c back to b, name e as its neighbour there and have f on the
    // matching side. Wel 18 of the box runs 0 to 4, so it is walked backwards from 4 to 0, and its
    // right neighbour is wel 0.
    if (sw.vs == c) {
        if (sw.ve != b)
            return Report(-10, sw.ve, -1, -1);
        if (sw.wl != e)
            return Report(-11, -1, sw.wl, -1);
        if (sw.fl != f)
            return Report(-12, -1, -1, sw.fl);
    } else if (sw.ve == c) {
        if (sw.vs != b)
            return Report(-10, sw.vs, -1, -1);
        if (sw.wr != e)
            return Report(-11, -1, sw.wr, -1);
        if (sw.fr != f)
            return Report(-12, -1, -1, sw.fr);
    } else {
        return Report(-10, -1, -1, -1);
    }
    if (sw.wl == n || sw.wr == n)
        return Report(-11, -1, -1, -1);
    return nullptr;
}

// Only the ranges are tested, not whether the elements are alive. This lets the tests index the
// tables directly.
bool FacetIndicesInside(const tagBreps* s, const tagBrepFacets& f)
{
    for (int k = 0; k < 3; ++k)
        if (f.vid[k] < 0 || f.vid[k] >= s->vcnt || f.wid[k] < 0 || f.wid[k] >= s->wcnt)
            return false;
    return true;
}

template <typename Test>
long FirstWrongFacet(const tagBreps* s, long* facet, Test passes)
{
    // The output is cleared before the solid is tested, so a null solid still leaves -1 there.
    if (facet != nullptr)
        *facet = -1;
    if (s == nullptr || facet == nullptr)
        return kSlErrGeneral;
    for (long i = 0; i < s->fcnt; ++i) {
        const tagBrepFacets& f = s->ftbl[i];
        if (!Alive(f.life))
            continue;
        // The range test must come first, because the tests read the tables through these indices.
        if (!FacetIndicesInside(s, f) || !passes(f)) {
            *facet = i;
            return 0;
        }
    }
    // A solid with no live facets also ends here and counts as right.
    return 1;
}

} // namespace

SL_API breperrs* brCHECKtopology(const tagBreps* s)
{
    g_report = breperrs{0, 0, -1, -1, -1};
    for (long e = 0; e < s->wcnt; ++e) {
        const tagBrepWels& w = s->wtbl[e];
        if (!Alive(w.life))
            continue;
        if (w.vs == w.ve)
            return Report(-11, -1, e, -1);
        // The left side is walked on from the end vertex and must close at the start vertex; the
        // right side goes the other way.
        if (breperrs* left = CheckSide(s, e, w.fl, w.ve, w.vs, w.wl))
            return left;
        if (breperrs* right = CheckSide(s, e, w.fr, w.vs, w.ve, w.wr))
            return right;
    }
    return nullptr;
}

SL_API long brIsRightWelFacet(const tagBreps* s, long* facet)
{
    return FirstWrongFacet(s, facet, [s](const tagBrepFacets& f) {
        for (int k = 0; k < 3; ++k) {
            const tagBrepWels& w = s->wtbl[f.wid[k]];
            long a = f.vid[k];
            long b = f.vid[(k + 1) % 3];
            // Two facets share a wel and run along it in opposite directions, so either direction
            // is accepted.
            if (!((w.vs == a && w.ve == b) || (w.vs == b && w.ve == a)))
                return false;
        }
        return true;
    });
}

// A degenerate facet has no side to compare with: it is reported as wrong.
SL_API long brIsRightVrtxFacet(const tagBreps* s, long* facet)
{
    return FirstWrongFacet(s, facet, [s](const tagBrepFacets& f) {
        txpos n = brGETnormal_of_facet(s, &f, 1);
        for (int k = 0; k < 3; ++k) {
            txpos v = nrm8tofpos3(f.nrm[k]);
            // Each stored corner normal must lie within 90 degrees of the facet's own normal. The
            // negated test also fails on exactly 90 degrees and on NaN.
            if (!(n.x * v.x + n.y * v.y + n.z * v.z > 0))
                return false;
        }
        return true;
    });
}
