// Move prisms and the tests of fixed triangles against them. The prism is convex, so a
// triangle outside one face's half-space misses it at once; one crossing some face plane
// is tested edge by edge; one behind every face lies inside.
#include "collision/move_prism.h"

#include <algorithm>
#include <cmath>

#include "collision/tri_tests.h"
#include "sl_facets.h"
#include "sl_g3.h"
#include "sl_vec.h"

namespace {

using slvec::Add;
using slvec::Cross;
using slvec::Dot;
using slvec::Length;
using slvec::Scale;
using slvec::Sub;

// Tolerances on cosines, not distances.
constexpr double kFrontCosine = -0.001;
constexpr double kOutsideCosine = 0.001;
constexpr double kTiny = 1e-10;
constexpr double kInwardDistance = 1e-9;

// Cosine between a face's normal m and the direction from its first vertex to u. A
// vertex on the first vertex lies in the face's plane.
double FaceCosine(const txpos& m, double mLength, const txpos& f0, const txpos& u)
{
    const txpos w = Sub(u, f0);
    const double wLength = Length(w);
    if (wLength < kTiny)
        return 0;
    return Dot(m, w) / (mLength * wLength);
}

SLg3tri GeometricTriangle(const txpos v[3])
{
    SLg3tri t{};
    slG3BuildTri3Vrtx(&t, v[0].x, v[0].y, v[0].z, v[1].x, v[1].y, v[1].z, v[2].x, v[2].y, v[2].z);
    return t;
}

// Where segment a-b crosses the triangle's plane inside or on the triangle.
bool SegmentCrossesTriangle(const txpos& a, const txpos& b, const SLg3tri& t, txpos* at)
{
    SLg3lseg s{};
    slG3BuildLSeg2Vrtx(&s, a.x, a.y, a.z, b.x, b.y, b.z);
    SLg3sol sol{};
    slG3SolLSegXTri(&s, &t, &sol);
    if (sol.code == 0)
        return false;
    *at = txpos{sol.x, sol.y, sol.z};
    return true;
}

double DistanceToLine(const txpos& p, const txpos& a, const txpos& b)
{
    const txpos ab = Sub(b, a);
    const double length = Length(ab);
    return length < kTiny ? Length(Sub(p, a)) : Length(Cross(Sub(p, a), ab)) / length;
}

// Fraction of a crossing at h on the face's edge i (from vertex i to vertex i + 1).
double FaceEdgeFraction(const PrismFace& f, int i, const txpos& h)
{
    switch (f.kind) {
    case PrismFaceKind::StartCap:
        return 0;
    case PrismFaceKind::EndCap:
        return 1;
    case PrismFaceKind::SideAtStart:
        if (i == 0)
            return 0;
        break;
    case PrismFaceKind::SideAtEnd:
        if (i == 2)
            return 1;
        break;
    }
    const double edge = Length(Sub(f.v[(i + 1) % 3], f.v[i]));
    if (edge < kTiny)
        return 1;
    const double r = Length(Sub(h, f.v[i])) / edge;
    return i == 1 ? r : 1 - r;
}

// Fraction of a crossing at h inside the face, by its distance from the face's start edge.
double FaceInteriorFraction(const PrismFace& f, const txpos& h)
{
    switch (f.kind) {
    case PrismFaceKind::StartCap:
        return 0;
    case PrismFaceKind::EndCap:
        return 1;
    case PrismFaceKind::SideAtStart: {
        const double reference = DistanceToLine(f.v[2], f.v[0], f.v[1]);
        return reference < kTiny ? 1 : DistanceToLine(h, f.v[0], f.v[1]) / reference;
    }
    case PrismFaceKind::SideAtEnd: {
        const double reference = DistanceToLine(f.v[1], f.v[2], f.v[0]);
        return reference < kTiny ? 1 : 1 - DistanceToLine(h, f.v[2], f.v[0]) / reference;
    }
    }
    return 1;
}

PrismFace Face(const txpos& a, const txpos& b, const txpos& c, PrismFaceKind kind)
{
    PrismFace f{{a, b, c}, kind, {}};
    f.box = TriangleBox(f.v);
    return f;
}

} // namespace

PrismBox GrownBox(const txpos& min, const txpos& max)
{
    const double g = kSlFacetBoxMargin;
    return PrismBox{{min.x - g, min.y - g, min.z - g}, {max.x + g, max.y + g, max.z + g}};
}

PrismBox TriangleBox(const txpos v[3])
{
    const txpos min{std::min({v[0].x, v[1].x, v[2].x}), std::min({v[0].y, v[1].y, v[2].y}),
                    std::min({v[0].z, v[1].z, v[2].z})};
    const txpos max{std::max({v[0].x, v[1].x, v[2].x}), std::max({v[0].y, v[1].y, v[2].y}),
                    std::max({v[0].z, v[1].z, v[2].z})};
    return GrownBox(min, max);
}

bool BoxWithin(const PrismBox& inner, const PrismBox& outer)
{
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.min.z >= outer.min.z &&
           inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

bool BoxesMeet(const PrismBox& a, const PrismBox& b)
{
    return !(a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y ||
             a.max.z < b.min.z || b.max.z < a.min.z);
}

MovePrism BuildMovePrism(const txpos t[3], const txpos& d)
{
    MovePrism p{};
    for (int i = 0; i < 3; ++i) {
        const txpos& a = t[i];
        const txpos& b = t[(i + 1) % 3];
        p.faces[2 * i] = Face(a, b, Add(a, d), PrismFaceKind::SideAtStart);
        p.faces[2 * i + 1] = Face(Add(a, d), b, Add(b, d), PrismFaceKind::SideAtEnd);
    }
    p.faces[6] = Face(t[0], t[2], t[1], PrismFaceKind::StartCap);
    p.faces[7] = Face(Add(t[0], d), Add(t[1], d), Add(t[2], d), PrismFaceKind::EndCap);
    const txpos end[3] = {Add(t[0], d), Add(t[1], d), Add(t[2], d)};
    p.centre = Scale(Add(Add(Add(t[0], t[1]), Add(t[2], end[0])), Add(end[1], end[2])), 1.0 / 6);
    const PrismBox a = TriangleBox(t), b = TriangleBox(end);
    p.box = PrismBox{{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
                     {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
    return p;
}

bool ColMoveTriXTri(const PrismFace& face, const txpos u[3], txpos* point, double* fraction)
{
    const SLg3tri f = GeometricTriangle(face.v), t = GeometricTriangle(u);
    bool found = false;
    double smallest = -1;
    auto note = [&](const txpos& h, double at) {
        if (point && !found)
            *point = h;
        found = true;
        if (smallest < 0 || at < smallest)
            smallest = at;
    };
    for (int i = 0; i < 3; ++i) {
        txpos h{};
        if (SegmentCrossesTriangle(face.v[i], face.v[(i + 1) % 3], t, &h)) {
            note(h, fraction ? FaceEdgeFraction(face, i, h) : 0);
            if (!fraction)
                return true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        txpos h{};
        if (SegmentCrossesTriangle(u[i], u[(i + 1) % 3], f, &h)) {
            note(h, fraction ? FaceInteriorFraction(face, h) : 0);
            if (!fraction)
                return true;
        }
    }
    if (fraction)
        *fraction = smallest;
    return found;
}

// The face's normal turned outward, false for a face without area (a side of a move along
// its edge), which bounds nothing. A face whose plane leaves the prism's centre in front of
// it faces inward; a flat prism's centre lies on every face, so its caps keep their
// opposite orientations.
bool OutwardNormal(const MovePrism& prism, const PrismFace& f, txpos* m, double* length)
{
    *m = Cross(Sub(f.v[1], f.v[0]), Sub(f.v[2], f.v[0]));
    *length = Length(*m);
    if (*length < kTiny)
        return false;
    if (Dot(*m, Sub(prism.centre, f.v[0])) / *length > kInwardDistance)
        *m = Scale(*m, -1);
    return true;
}

bool ColTriXPrism(const FixedTriangle& u, const MovePrism& prism, txpos* point)
{
    bool crossed = false, bounded = false;
    for (const PrismFace& f : prism.faces) {
        txpos m{};
        double mLength = 0;
        if (!OutwardNormal(prism, f, &m, &mLength))
            continue;
        bounded = true;
        int inFront = 0;
        bool outside = false;
        for (const txpos& v : u.v) {
            const double c = FaceCosine(m, mLength, f.v[0], v);
            if (c > kFrontCosine) {
                ++inFront;
                outside = outside || c >= kOutsideCosine;
            }
        }
        if (inFront == 3 && outside)
            return false;
        if (inFront == 0)
            continue;
        crossed = true;
        if (ColMoveTriXTri(f, u.v, point, nullptr))
            return true;
    }
    // A prism without a face of any area (a point triangle) encloses nothing.
    if (crossed || !bounded)
        return false;
    if (point)
        *point = Scale(Add(Add(u.v[0], u.v[1]), u.v[2]), 1.0 / 3);
    return true;
}

bool PointInsidePrism(const MovePrism& prism, const txpos& p)
{
    bool bounded = false;
    for (const PrismFace& f : prism.faces) {
        txpos m{};
        double mLength = 0;
        if (!OutwardNormal(prism, f, &m, &mLength))
            continue;
        bounded = true;
        if (FaceCosine(m, mLength, f.v[0], p) > kFrontCosine)
            return false;
    }
    return bounded;
}

bool ColPrismXFacet(const MovePrism& prism, const FixedTriangles& fixed, const PrismBox& fixedBox, txpos* point)
{
    for (const FixedTriangle& u : fixed)
        if (BoxesMeet(u.box, prism.box) && ColTriXPrism(u, prism, point))
            return true;
    // No face of A crosses the prism: it is either apart from A or wholly inside it.
    return PrismInsideClosed(prism, fixed, fixedBox, point);
}

bool PrismInsideClosed(const MovePrism& prism, const FixedTriangles& fixed, const PrismBox& fixedBox, txpos* point)
{
    if (!BoxWithin(prism.box, fixedBox))
        return false;
    const PrismFace& start = prism.faces[6];
    const txpos centre = Scale(Add(Add(start.v[0], start.v[1]), start.v[2]), 1.0 / 3);
    if (!PointInsideClosed(centre, fixed))
        return false;
    if (point)
        *point = centre;
    return true;
}

bool PointInsideClosed(const txpos& p, const FixedTriangles& fixed)
{
    // Skewed directions make a ray through a shared edge or vertex unlikely; the vote
    // outweighs one ray that still meets one.
    static const txpos kRays[3] = {{0.5773, 0.5774, 0.5776}, {-0.6123, 0.3536, 0.7071}, {0.2672, -0.8018, -0.5345}};
    int inside = 0;
    for (const txpos& ray : kRays) {
        long crossings = 0;
        for (const FixedTriangle& u : fixed) {
            double t = -1;
            if (ColSegXTri(p, ray, 0, u.v[0], u.v[1], u.v[2], &t, nullptr, nullptr) && t > 0)
                ++crossings;
        }
        inside += crossings % 2;
    }
    return inside >= 2;
}

txpos BackProjectContact(const txpos& point, const txpos t[3], const txpos& d)
{
    const SLg3tri tri = GeometricTriangle(t);
    txpos onT{};
    return SegmentCrossesTriangle(point, Sub(point, Scale(d, 2)), tri, &onT) ? onT : point;
}
