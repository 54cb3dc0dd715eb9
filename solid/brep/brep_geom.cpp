// Element geometry of a B-rep: facet and plane normals, the kept boxes, colours, shells,
// and the whole-solid measures and transforms. Dead facets and wels are no part of the
// solid: boxes, normals and measures leave them as they are (their indices may be stale).
#include <cmath>
#include <limits>
#include <vector>

#include "sl_box.h"
#include "sl_brep.h"
#include "sl_g3.h"
#include "sl_geom_status.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tx_math.h"

namespace {

// Computes normals, boxes, colours and whole-solid measures from the vertex positions and the
// index tables. Kept boxes and plane normals do not refresh on their own: the transforms here end
// in brSetMinMax, and other code that moves vertices must rebuild them itself. Volume, surface and
// centre of gravity are sums over live facets and store nothing. A facet's colour lives in the
// spare byte of its first corner normal, which the transforms therefore have to preserve.
struct BoxGrower {
    // Starts turned inside out, so the first point sets all six sides. Without a point it stays
    // that way, with min above max.
    tagMinMax3 box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    void Add(txpos p)
    {
        box.minx = std::fmin(box.minx, p.x);
        box.miny = std::fmin(box.miny, p.y);
        box.minz = std::fmin(box.minz, p.z);
        box.maxx = std::fmax(box.maxx, p.x);
        box.maxy = std::fmax(box.maxy, p.y);
        box.maxz = std::fmax(box.maxz, p.z);
    }
    tagMinMax3 WithMargin() const
    {
        return {box.minx - kBrepBoxMargin, box.miny - kBrepBoxMargin, box.minz - kBrepBoxMargin,
                box.maxx + kBrepBoxMargin, box.maxy + kBrepBoxMargin, box.maxz + kBrepBoxMargin};
    }
};

txpos Corner(const tagBreps* s, const tagBrepFacets& f, int k)
{
    return s->vtbl[f.vid[k]].pos;
}

// (P0 x P1) . P2: six times the signed volume of the origin and the facet.
double SixTetraVolume(const tagBreps* s, const tagBrepFacets& f)
{
    // For corners (1,0,0), (0,1,0), (0,0,1) the cross product is (0,0,1) and the result 1, a
    // volume of 1/6. The sign follows the corner order, and a facet in a plane through the origin
    // gives 0.
    return slvec::Dot(slvec::Cross(Corner(s, f, 0), Corner(s, f, 1)), Corner(s, f, 2));
}

} // namespace

SL_API txpos nrm8tofpos3(tagNrm8s n)
{
    return {n.x / 127.0, n.y / 127.0, n.z / 127.0};
}

SL_API txpos brGETnormal_of_facet(const tagBreps* s, const tagBrepFacets* f, wchar_t unit)
{
    txpos p0 = Corner(s, *f, 0);
    // The unscaled length is twice the facet's area, which slSurfaceBrep builds on: (0,0,0),
    // (2,0,0), (0,3,0) gives (0,0,6), an area of 3. The direction follows the corner order by the
    // right-hand rule.
    txpos n = slvec::Cross(slvec::Sub(Corner(s, *f, 1), p0), slvec::Sub(Corner(s, *f, 2), p0));
    if (unit != 0) {
        double length = slvec::Length(n);
        n = {n.x / length, n.y / length, n.z / length};
    }
    return n;
}

SL_API txpos slGetNrmFacetBrep(const tagBreps* s, long facet, wchar_t unit)
{
    return brGETnormal_of_facet(s, &s->ftbl[facet], unit);
}

SL_API void brSetPlaneUnitNrm(tagBreps* s, long facet)
{
    tagBrepFacets& f = s->ftbl[facet];
    // Asks for the unscaled normal, so that a facet without area gets a zero pnrm instead of a
    // division by 0.
    txpos n = brGETnormal_of_facet(s, &f, 0);
    double length = slvec::Length(n);
    f.pnrm = length == 0 ? txpos{0, 0, 0} : txpos{n.x / length, n.y / length, n.z / length};
}

SL_API long brSetFacetPlaneUnitNrm(tagBreps* s)
{
    if (s == nullptr)
        return kSlErrGeneral;
    for (long i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive)
            brSetPlaneUnitNrm(s, i);
    return 0;
}

SL_API long brIsValidPlaneFacetNrm(const tagBreps* s, long facet)
{
    if (s == nullptr || facet < 0 || facet >= s->fcnt)
        return kSlErrGeneral;
    // Tests whether the kept normal lies on the side given by the corner order. A zero pnrm yields
    // 0, and so does a facet without area, whose NaN product fails the comparison.
    txpos n = brGETnormal_of_facet(s, &s->ftbl[facet], 1);
    return slvec::Dot(n, s->ftbl[facet].pnrm) > 0 ? 1 : 0;
}

// An empty solid keeps the box of the origin point.
SL_API void brSetObjMinMax(tagBreps* s)
{
    BoxGrower g;
    for (long i = 0; i < s->vcnt; ++i)
        g.Add(s->vtbl[i].pos);
    if (s->vcnt == 0)
        g.Add({0, 0, 0});
    s->minmax = g.WithMargin();
}

SL_API void brSetFacetMinMax(tagBreps* s, long facet)
{
    tagBrepFacets& f = s->ftbl[facet];
    BoxGrower g;
    for (int k = 0; k < 3; ++k)
        g.Add(Corner(s, f, k));
    f.minmax = g.WithMargin();
}

SL_API void brSetWelMinMax(tagBreps* s, long wel)
{
    tagBrepWels& w = s->wtbl[wel];
    BoxGrower g;
    g.Add(s->vtbl[w.vs].pos);
    g.Add(s->vtbl[w.ve].pos);
    w.minmax = g.WithMargin();
}

SL_API long brSetMinMax(tagBreps* s)
{
    if (s == nullptr)
        return kSlErrGeneral;
    brSetObjMinMax(s);
    for (long i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive)
            brSetFacetMinMax(s, i);
    for (long i = 0; i < s->wcnt; ++i)
        if (s->wtbl[i].life & kBrepAlive)
            brSetWelMinMax(s, i);
    return 0;
}

SL_API long slChangeColorBrep(tagBreps* s, long colour)
{
    if (s == nullptr)
        return kSlErrGeneral;
    // Only the low byte is kept, so 300 becomes 44. A colour of 200 is stored as -56 and is 200
    // again once read as unsigned, as brSet4Color does.
    for (long i = 0; i < s->fcnt; ++i)
        s->ftbl[i].nrm[0].spare = static_cast<int8_t>(colour & 0xFF);
    return 0;
}

SL_API long slChangeColorBrepFacet(tagBreps* s, long facet, long colour)
{
    if (s == nullptr)
        return kSlErrGeneral;
    s->ftbl[facet].nrm[0].spare = static_cast<int8_t>(colour & 0xFF);
    return 0;
}

SL_API SLg3tri brGetGeomFacet(const tagBreps* s, long facet)
{
    const tagBrepFacets& f = s->ftbl[facet];
    const txpos p0 = Corner(s, f, 0), p1 = Corner(s, f, 1), p2 = Corner(s, f, 2);
    // The kept normal is passed on, not worked out again, so pnrm must be up to date with the
    // corners.
    txpos normal = f.pnrm;
    SLg3tri tri{};
    slG3BuildTri1Nrm3Vrtx(&tri, &normal, p0.x, p0.y, p0.z, p1.x, p1.y, p1.z, p2.x, p2.y, p2.z);
    return tri;
}

SL_API SLg3lseg brGetGeomWel(const tagBreps* s, long wel)
{
    const txpos a = s->vtbl[s->wtbl[wel].vs].pos, b = s->vtbl[s->wtbl[wel].ve].pos;
    SLg3lseg segment{};
    slG3BuildLSeg2Vrtx(&segment, a.x, a.y, a.z, b.x, b.y, b.z);
    return segment;
}

// Greedy colouring: each facet in turn takes the first choice not marked by a neighbour. Three
// wels mark at most three choices, so one of the four is left; with choices 0 and 2 marked, choice
// 1 is taken. The four values must differ, because a neighbour marks just the first match: with 5,
// 5, 6, 7 a neighbour coloured 5 still leaves the second 5 free.
SL_API long brSet4Color(tagBreps* s, long c0, long c1, long c2, long c3)
{
    if (s == nullptr)
        return kSlErrGeneral;
    auto colourOf = [&](long facet) { return static_cast<uint8_t>(s->ftbl[facet].nrm[0].spare); };
    // Clears old colours, which would otherwise block choices for facets that come earlier. A
    // choice of 0 is blocked by a neighbour not coloured yet.
    for (long i = 0; i < s->fcnt; ++i)
        s->ftbl[i].nrm[0].spare = 0;
    const uint8_t choices[4] = {static_cast<uint8_t>(c0 & 0xFF), static_cast<uint8_t>(c1 & 0xFF),
                                static_cast<uint8_t>(c2 & 0xFF), static_cast<uint8_t>(c3 & 0xFF)};
    for (long j = 0; j < s->fcnt; ++j) {
        bool used[4] = {false, false, false, false};
        for (int32_t w : s->ftbl[j].wid) {
            if (w < 0 || w >= s->wcnt)
                continue;
            const tagBrepWels& wel = s->wtbl[w];
            const long neighbour = wel.fl == j ? wel.fr : wel.fl;
            if (neighbour < 0 || neighbour >= s->fcnt)
                continue;
            for (int c = 0; c < 4; ++c)
                if (choices[c] == colourOf(neighbour)) {
                    used[c] = true;
                    break;
                }
        }
        for (int c = 0; c < 4; ++c)
            if (!used[c]) {
                s->ftbl[j].nrm[0].spare = static_cast<int8_t>(choices[c]);
                break;
            }
    }
    return 0;
}

SL_API long slSetBrepFattrs(tagBreps* s, long value)
{
    for (long i = 0; i < s->fcnt; ++i)
        s->ftbl[i].attr = static_cast<int32_t>(value);
    return 0;
}

// Connected shells: flood fills over facets across their wels. No facets, no shells.
SL_API long slCountObjBrep(const tagBreps* s)
{
    if (s == nullptr)
        return kBrepErrNoSolid;
    std::vector<char> seen(static_cast<size_t>(s->fcnt), 0);
    std::vector<long> stack;
    long shells = 0;
    for (long start = 0; start < s->fcnt; ++start) {
        if (seen[start])
            continue;
        ++shells;
        seen[start] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            long f = stack.back();
            stack.pop_back();
            for (int32_t w : s->ftbl[f].wid) {
                if (w < 0 || w >= s->wcnt)
                    continue;
                for (int32_t n : {s->wtbl[w].fl, s->wtbl[w].fr})
                    if (n >= 0 && n < s->fcnt && !seen[n]) {
                        // Marked when pushed, not when popped, so a facet enters the stack only
                        // once even if several wels lead to it.
                        seen[n] = 1;
                        stack.push_back(n);
                    }
            }
        }
    }
    return shells;
}

// Over a closed surface the signed tetrahedra outside the solid cancel, so the origin may lie
// anywhere; with holes in the surface the sum depends on where it lies. The absolute value allows
// for facets that all wind inwards.
SL_API double slVolumeBrep(const tagBreps* s)
{
    double sum = 0;
    for (long i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive)
            sum += SixTetraVolume(s, s->ftbl[i]) / 6.0;
    return std::fabs(sum);
}

SL_API double slSurfaceBrep(const tagBreps* s)
{
    double sum = 0;
    for (long i = 0; i < s->fcnt; ++i)
        if (s->ftbl[i].life & kBrepAlive)
            sum += 0.5 * slvec::Length(brGETnormal_of_facet(s, &s->ftbl[i], 0));
    return sum;
}

SL_API txpos slGravityBrep(const tagBreps* s)
{
    txpos sum{0, 0, 0};
    for (long i = 0; i < s->fcnt; ++i) {
        const tagBrepFacets& f = s->ftbl[i];
        if ((f.life & kBrepAlive) == 0)
            continue;
        // The centroid of the tetrahedron formed with the origin is a quarter of the corner sum,
        // weighted here by its volume. With m at 1/6 and a corner sum of (1,1,1), dividing by a
        // total volume of 1/6 leaves (0.25, 0.25, 0.25).
        double m = SixTetraVolume(s, f) / 6.0;
        txpos corners = slvec::Add(slvec::Add(Corner(s, f, 0), Corner(s, f, 1)), Corner(s, f, 2));
        sum = slvec::Add(sum, slvec::Scale(corners, m / 4.0));
    }
    double volume = slVolumeBrep(s);
    // A solid of zero volume reports the origin. Coordinates closer to 0 than 1e-8 are then set to
    // exactly 0.
    txpos g = volume > 0 ? slvec::Scale(sum, 1.0 / volume) : txpos{0, 0, 0};
    for (double* c : {&g.x, &g.y, &g.z})
        if (std::fabs(*c) < 1e-8)
            *c = 0;
    return g;
}

SL_API long slMinMaxBrep(txpos* min, txpos* max, const tagBreps* s)
{
    if (min == nullptr || max == nullptr || s == nullptr)
        return kSlErrGeneral;
    // This is the tight box, without the margin of the kept one. With no vertices, min holds the
    // largest double and max its negative.
    BoxGrower g;
    for (long i = 0; i < s->vcnt; ++i)
        g.Add(s->vtbl[i].pos);
    *min = {g.box.minx, g.box.miny, g.box.minz};
    *max = {g.box.maxx, g.box.maxy, g.box.maxz};
    return 0;
}

SL_API long slTransBrep(tagBreps* s, txpos offset)
{
    if (s == nullptr)
        return kSlErrGeneral;
    // A shift leaves the normals as they are, so only the boxes need rebuilding.
    for (long i = 0; i < s->vcnt; ++i)
        s->vtbl[i].pos = slvec::Add(s->vtbl[i].pos, offset);
    return brSetMinMax(s);
}

SL_API long slRotateBrep(tagBreps* s, double i, double j, double k, double degrees)
{
    if (s == nullptr)
        return kSlErrGeneral;
    // the matrix turns row vectors by the negative of its angle
    if (const long r = slMultMatrixBrep(s, slM4x4RotIJK(-degrees * kDegToRad, i, j, k)); r != 0)
        return r;
    return brSetMinMax(s);
}

// Points are row vectors, with the shift in m[12] to m[14]. The matrix is expected to be a turn
// with a shift: normals pass through the same 3x3 part, and pnrm is not brought back to unit
// length. s must not be null; slRotateBrep tests that before it calls.
SL_API long slMultMatrixBrep(tagBreps* s, tagSLm4x4s matrix)
{
    const double* m = matrix.m;
    auto rotate = [m](txpos p) {
        return txpos{p.x * m[0] + p.y * m[4] + p.z * m[8], p.x * m[1] + p.y * m[5] + p.z * m[9],
                     p.x * m[2] + p.y * m[6] + p.z * m[10]};
    };
    for (long i = 0; i < s->vcnt; ++i)
        s->vtbl[i].pos = slvec::Add(rotate(s->vtbl[i].pos), {m[12], m[13], m[14]});
    for (long i = 0; i < s->fcnt; ++i) {
        tagBrepFacets& f = s->ftbl[i];
        if ((f.life & kBrepAlive) == 0)
            continue;
        for (tagNrm8s& n : f.nrm) {
            // The conversion assigns a whole new value, so spare, which holds the colour in the
            // first normal, has to be put back.
            int8_t spare = n.spare;
            n = slFPos3ToNrm8(slvec::Unit(rotate(nrm8tofpos3(n))));
            n.spare = spare;
        }
        f.pnrm = rotate(f.pnrm);
    }
    return brSetMinMax(s);
}
