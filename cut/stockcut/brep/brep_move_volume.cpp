// The B-rep volume of one linear move: the tool's cutting part revolved in 36 sectors
// (lengthened for a move along its axis), or stretched along the move: the facets that face
// the move go with it, the others stay, and a band joins the two along the edges between
// them, which for a convex tool is exactly the volume it sweeps.
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "stockcut/brep/brep_tool_grid.h"
#include "sl_box.h"
#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_vec.h"
#include "txl_stock_brep.h"
#include "txl_toolshape.h"
#include "txl_types.h"

namespace {

using brepcut::ToolGrid;

struct MeshDeleter {
    void operator()(SLfacet* m) const { slDestroyFacet(m); }
};
using MeshPtr = std::unique_ptr<SLfacet, MeshDeleter>;

struct BrepDeleter {
    void operator()(tagBreps* b) const { slDestroyBrep(b); }
};
using BrepPtr = std::unique_ptr<tagBreps, BrepDeleter>;

tagRvlForms Element(txpos from, txpos to, txpos n0, txpos n1, int colour)
{
    tagRvlForms e{};
    e.start = from;
    e.end = to;
    e.startNormal = n0;
    e.endNormal = n1;
    e.color = static_cast<int16_t>(colour);
    e.kind = kRvlLine;
    return e;
}

// Kinds whose cutting part reaches under a wider part: moving away from the tip they cut.
bool HasUndercut(int32_t kind)
{
    return kind == kToolBullnose || kind == kToolTapered || kind == kToolTSlot || kind == kToolTSlot2
           || kind == kToolBackBore;
}

txpos FacetNormal(const tagBreps* s, int32_t f)
{
    const tagBrepFacets& t = s->ftbl[f];
    const txpos a = s->vtbl[t.vid[0]].pos, b = s->vtbl[t.vid[1]].pos, c = s->vtbl[t.vid[2]].pos;
    return slvec::Cross(slvec::Sub(b, a), slvec::Sub(c, a));
}

txpos Corner(const tagBreps* s, int32_t f, int k)
{
    return s->vtbl[s->ftbl[f].vid[k]].pos;
}

long ColourOf(const tagBreps* s, int32_t f)
{
    return s->ftbl[f].nrm[0].spare;
}

} // namespace

TXL_API long BuildRevolvedToolBrep(tagBreps* brep, const tagToolList* tool, const tagSLm4x4s* placement, txpos base,
                                   double L)
{
    if (brep == nullptr || tool == nullptr || tool->millShape == nullptr)
        return kTxlErrRefused;
    const ToolGrid g(*tool->millShape);
    const int n = g.Rings();
    if (n < 1)
        return kTxlErrRefused;
    std::vector<tagRvlForms> profile;
    try {
        profile.reserve(static_cast<size_t>(n) + 3);
        for (int i = 0; i < n; ++i) {
            if (L > 0 && g.H(i + 1) - g.H(i) < -1e-10)
                break;
            const txpos p0 = g.Point(i, 0), p1 = g.Point(i + 1, 0);
            profile.push_back(Element({p0.x, 0, p0.z}, {p1.x, 0, p1.z}, g.Above(i, 0), g.Below(i + 1, 0), g.Colour()));
        }
        if (profile.empty())
            return kTxlErrRefused;
        txpos last = profile.back().end;
        if (L > 0) {
            const txpos raised{last.x, 0, last.z + L};
            profile.push_back(Element(last, raised, {1, 0, 0}, {1, 0, 0}, g.Colour()));
            last = raised;
        }
        const txpos top{0, 0, last.z};
        profile.push_back(Element(last, top, {0, 0, 1}, {0, 0, 1}, g.Colour()));
        profile.push_back(Element(top, {0, 0, g.H(0)}, {1, 0, 0}, {1, 0, 0}, g.Colour()));
    } catch (const std::bad_alloc&) {
        return kTxlErrSolidNoMemory;
    }
    return slCnvRvlElmToBrep(brep, profile.data(), static_cast<long>(profile.size()), brepcut::kSectors, base, placement);
}

namespace {

// Which facets of s face the move v: those go with it, the others stay.
std::vector<char> FacetsAhead(const tagBreps* s, txpos v)
{
    const double length = slvec::Length(v);
    std::vector<char> ahead(static_cast<size_t>(s->fcnt), 0);
    for (int32_t f = 0; f < s->fcnt; ++f) {
        if ((s->ftbl[f].life & kBrepAlive) == 0)
            continue;
        const txpos n = FacetNormal(s, f);
        ahead[f] = slvec::Dot(n, v) > 1e-12 * slvec::Length(n) * length;
    }
    return ahead;
}

// A wel between a facet that moves and one that stays.
bool OnSilhouette(const tagBrepWels& e, const std::vector<char>& ahead)
{
    return (e.life & kBrepAlive) != 0 && e.fl >= 0 && e.fr >= 0 && ahead[e.fl] != ahead[e.fr];
}

// The band's normal along the loop wel p -> q swept by v (the moving side on the wel's left),
// carrying the colour of the facet that stays there.
tagNrm8s BandNormal(txpos p, txpos q, txpos v, txpos fallback, long colour)
{
    txpos n = slvec::Cross(slvec::Sub(q, p), v);
    if (slvec::Length(n) < 1e-12)
        n = fallback;
    tagNrm8s packed = slFPos3ToNrm8(slvec::Unit(n));
    packed.spare = static_cast<int8_t>(colour);
    return packed;
}

// The silhouette as one closed loop of stretch records, each wel read from the vertex that
// puts the moving side on its left. Empty when the wels between the two sides do not form
// exactly one simple loop: a solid that is not convex seen along the move.
std::vector<bndrys> SilhouetteLoop(const tagBreps* s, const std::vector<char>& ahead, txpos v)
{
    std::unordered_map<int32_t, int32_t> welFrom; // loop vertex -> the loop wel read from it
    for (int32_t w = 0; w < s->wcnt; ++w) {
        const tagBrepWels& e = s->wtbl[w];
        if (OnSilhouette(e, ahead) && !welFrom.emplace(ahead[e.fl] ? e.vs : e.ve, w).second)
            return {};
    }
    if (welFrom.empty())
        return {};
    std::vector<bndrys> loop;
    const int32_t first = welFrom.begin()->first;
    int32_t vid = first;
    do {
        const auto next = welFrom.find(vid);
        if (next == welFrom.end() || loop.size() == welFrom.size())
            return {};
        const tagBrepWels& e = s->wtbl[next->second];
        const bool forward = e.vs == vid;
        bndrys r{};
        r.wid = next->second;
        r.vid = vid;
        vid = forward ? e.ve : e.vs;
        const int32_t stays = forward ? e.fr : e.fl;
        r.nrm2 = BandNormal(s->vtbl[r.vid].pos, s->vtbl[vid].pos, v, FacetNormal(s, stays), ColourOf(s, stays));
        loop.push_back(r);
    } while (vid != first);
    if (loop.size() != welFrom.size())
        return {};
    // each vertex's normal in the band quad before it is that quad's normal
    for (size_t j = 0; j < loop.size(); ++j)
        loop[j].nrm1 = loop[(j + loop.size() - 1) % loop.size()].nrm2;
    return loop;
}

// The stretch for a solid whose silhouette is more than one loop: every facet is copied,
// moved or not, and each silhouette wel gets its band quad; the copies are joined again by
// the facet-to-B-rep conversion.
long StretchFacetByFacet(tagBreps* target, const tagBreps* source, txpos v, const std::vector<char>& ahead)
{
    MeshPtr mesh(slCreateFacet());
    if (!mesh)
        return kTxlErrSolidNoMemory;
    try {
        for (int32_t f = 0; f < source->fcnt; ++f) {
            if ((source->ftbl[f].life & kBrepAlive) == 0)
                continue;
            const txpos shift = ahead[f] ? v : txpos{0, 0, 0};
            brepcut::AddTriangle(mesh.get(), slvec::Add(Corner(source, f, 0), shift), slvec::Add(Corner(source, f, 1), shift),
                                 slvec::Add(Corner(source, f, 2), shift), ColourOf(source, f));
        }
        for (int32_t w = 0; w < source->wcnt; ++w) {
            const tagBrepWels& e = source->wtbl[w];
            if (!OnSilhouette(e, ahead))
                continue;
            // In the facet that stays the edge runs a -> b (fl's loop runs vs -> ve).
            const bool leftStays = !ahead[e.fl];
            const txpos a = source->vtbl[leftStays ? e.vs : e.ve].pos, b = source->vtbl[leftStays ? e.ve : e.vs].pos;
            const long colour = ColourOf(source, leftStays ? e.fl : e.fr);
            const txpos a1 = slvec::Add(a, v), b1 = slvec::Add(b, v);
            brepcut::AddTriangle(mesh.get(), b, a, a1, colour);
            brepcut::AddTriangle(mesh.get(), b, a1, b1, colour);
        }
    } catch (const std::bad_alloc&) {
        return kTxlErrSolidNoMemory;
    }
    const long r = slCnvFacetToBrep(target, mesh.get());
    return r < 0 ? r : 0;
}

} // namespace

// The facets that face the move go with it, the others stay, and a band of two triangles per
// silhouette wel closes the gap: for a convex tool exactly the volume it sweeps. The solid is
// cut along its silhouette loop and stretched in place, so it keeps its own vertices, wels
// and shading normals.
TXL_API long StretchToolBrep(tagBreps* target, const tagBreps* source, txpos P0, txpos P1)
{
    if (target == nullptr || source == nullptr)
        return kTxlErrRefused;
    const txpos v = slvec::Sub(P1, P0);
    try {
        const std::vector<char> ahead = FacetsAhead(source, v);
        std::vector<bndrys> loop = SilhouetteLoop(source, ahead, v);
        if (loop.empty())
            return StretchFacetByFacet(target, source, v, ahead);
        BrepPtr reference(slCreateBrep());
        if (!reference)
            return kTxlErrSolidNoMemory;
        long r = slCopyBrep(target, source);
        if (r == 0)
            r = slCopyBrep(reference.get(), source);
        if (r == 0)
            r = brSTRETCH2obj(target, reference.get(), v, static_cast<long>(loop.size()), loop.data());
        if (r != 0)
            return r < 0 ? r : kTxlErrRefused;
        if (brCHECKtopology(target) != nullptr) {
            brINVALIDmsg(target, L"StretchToolBrep", L"topology ERR");
            return kTxlErrRefused;
        }
    } catch (const std::bad_alloc&) {
        return kTxlErrSolidNoMemory;
    }
    return 0;
}

TXL_API long RebuildFlatBottom(tagBreps* brep, txpos axis)
{
    if (brep == nullptr || brep->fcnt <= 0)
        return kTxlErrRefused;
    const txpos a = slvec::Unit(axis);
    MeshPtr mesh(slCreateFacet());
    if (!mesh)
        return kTxlErrSolidNoMemory;
    std::vector<int32_t> bottom;
    long colour = 0;
    for (int32_t f = 0; f < brep->fcnt; ++f) {
        if ((brep->ftbl[f].life & kBrepAlive) == 0)
            continue;
        const txpos n = slvec::Unit(FacetNormal(brep, f));
        if (slvec::Dot(n, a) < -1 + 1e-9) {
            bottom.push_back(f);
            colour = ColourOf(brep, f);
            continue;
        }
        brepcut::AddTriangle(mesh.get(), Corner(brep, f, 0), Corner(brep, f, 1), Corner(brep, f, 2), ColourOf(brep, f));
    }
    // The rim: the bottom's edges that no other bottom facet shares, chained in order.
    std::unordered_map<int64_t, int32_t> inner;
    auto key = [](int32_t p, int32_t q) { return static_cast<int64_t>(p) << 32 | static_cast<uint32_t>(q); };
    for (int32_t f : bottom)
        for (int k = 0; k < 3; ++k)
            inner[key(brep->ftbl[f].vid[k], brep->ftbl[f].vid[(k + 1) % 3])] = f;
    std::unordered_map<int32_t, int32_t> next;
    for (int32_t f : bottom)
        for (int k = 0; k < 3; ++k) {
            const int32_t p = brep->ftbl[f].vid[k], q = brep->ftbl[f].vid[(k + 1) % 3];
            if (inner.count(key(q, p)) == 0)
                next[p] = q;
        }
    if (next.size() < 3)
        return kTxlErrRefused;
    std::vector<int32_t> rim;
    int32_t at = next.begin()->first;
    for (size_t guard = 0; guard <= next.size(); ++guard) {
        rim.push_back(at);
        auto it = next.find(at);
        if (it == next.end())
            return kTxlErrRefused;
        at = it->second;
        if (at == rim.front())
            break;
    }
    if (at != rim.front() || rim.size() != next.size())
        return kTxlErrRefused;
    // A strip zigzagging between the two sides of the rim, from its farthest point round.
    txpos centre{0, 0, 0};
    for (int32_t v : rim)
        centre = slvec::Add(centre, brep->vtbl[v].pos);
    centre = slvec::Scale(centre, 1.0 / static_cast<double>(rim.size()));
    size_t start = 0;
    for (size_t i = 1; i < rim.size(); ++i)
        if (slvec::Distance(brep->vtbl[rim[i]].pos, centre) > slvec::Distance(brep->vtbl[rim[start]].pos, centre) + 1e-9)
            start = i;
    const size_t m = rim.size();
    auto P = [&](size_t i) { return brep->vtbl[rim[(start + i) % m]].pos; };
    size_t i = 0, j = m - 1;
    for (bool left = true; i + 1 < j; left = !left) {
        if (left) {
            brepcut::AddTriangle(mesh.get(), P(i), P(i + 1), P(j), colour);
            ++i;
        } else {
            brepcut::AddTriangle(mesh.get(), P(i), P(j - 1), P(j), colour);
            --j;
        }
    }
    return slCnvFacetToBrep(brep, mesh.get());
}

TXL_API long txlBuildBrepToolMvVol(tagBreps* volume, tagToolList* tool, long flags, txpos startPos, txpos endPos,
                                   long faceAttr, double, double, const tagSLm4x4s* toolRot,
                                   const tagSLm4x4s* toolRotInv)
{
    if (tool == nullptr || tool->millShape == nullptr)
        return kTxlErrRefused;
    const long horizontal = BuildStretchBoundary(tool, toolRot, toolRotInv, startPos, endPos);
    if (horizontal < 0)
        return horizontal;
    if ((flags & kTxlBrepCut) == 0)
        return 0;
    if (volume == nullptr)
        return kTxlBrepErrNoVolume;
    const tagSLm4x4s rot = toolRot != nullptr ? *toolRot : brepcut::Identity();
    const tagSLm4x4s inv = toolRotInv != nullptr ? *toolRotInv : brepcut::Identity();
    const TXLbrepMove& move = *txlBrepLastMove();
    tagToolShape& shape = *tool->millShape;
    const ToolGrid g(shape);
    long r = 0;
    if (move.axialState != 0) {
        if (move.axialState == -1 && !HasUndercut(tool->kind))
            return 0;
        const double L = slvec::Distance(startPos, endPos) + g.H(g.Rings()) + 0.001;
        const txpos w = slMultiM3x3(slvec::Sub(startPos, endPos), &inv);
        r = BuildRevolvedToolBrep(volume, tool, &rot, w.z > 0 ? endPos : startPos, L);
        if (r != 0)
            return r;
    } else {
        for (tagBreps** cache : {&shape.toolbrep, &shape.toolbrep2}) {
            if (*cache != nullptr)
                continue;
            *cache = slCreateBrep();
            if (*cache == nullptr)
                return kTxlErrSolidNoMemory;
            if ((r = BuildRevolvedToolBrep(*cache, tool, nullptr, {0, 0, 0}, 0)) != 0)
                return r;
        }
        BrepPtr placed(slCreateBrep());
        if (!placed)
            return kTxlErrSolidNoMemory;
        if ((r = slCopyBrep(placed.get(), shape.toolbrep)) != 0)
            return r;
        const txpos P0 = move.fromStart ? startPos : endPos, P1 = move.fromStart ? endPos : startPos;
        slMultMatrixBrep(placed.get(), slM4x4Concate(move.placement, brepcut::Translation(P0)));
        if ((r = StretchToolBrep(volume, placed.get(), P0, P1)) != 0)
            return r;
        if (move.horizontal == 1 && g.H(0) == g.H(1))
            if ((r = RebuildFlatBottom(volume, slMultiM3x3({0, 0, 1}, &rot))) != 0)
                return r;
    }
    brSetMinMax(volume);
    if ((r = brSetFacetPlaneUnitNrm(volume)) != 0)
        return r;
    slSetBrepFattrs(volume, faceAttr);
    return 1;
}
