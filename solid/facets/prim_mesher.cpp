// The profile mesher behind the prism, pyramid, cylinder, cone and fillet primitives: a
// solid between z = 0 and z = height whose side runs through rings of points round the Z
// axis, with an optional profile between bottom and top and an optional coaxial hole.
// One emission serves both the polygon-mesh and the triangle-set builders.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "facets/facet_internal.h"
#include "facets/prim_internal.h"
#include "tx_math.h"

using namespace slfacet;

namespace slprim {
namespace {

// Turns a shape description into triangles and the triangles into a mesh or a triangle set.
// EmitShape validates the input and derives radii, counts and angles, then builds rings of points
// and emits caps or annuli, the hole wall and the side into the writer. The two builders at the
// end convert that list, apply the turn and measure the box, in that order. Refusals come before
// the first triangle is emitted, so a refused shape leaves the writer's list without triangles.
// This limit separates a real size from zero throughout.
constexpr double kTiny = 1e-10;

double NormalisedDegrees(double degrees)
{
    // fmod keeps the sign of its argument: 450 gives 90, while -90 stays -90 and needs the added
    // 360 to become 270.
    double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

double Snap(double v)
{
    // Removes rounding noise such as radius * cos(pi / 2), which is about 3e-16 for radius 5, so
    // points on an axis get an exact 0.
    return std::fabs(v) < kTiny ? 0.0 : v;
}

txpos SnappedUnit(txpos n)
{
    double length = Length(n);
    // A zero vector, as from a collapsed side, is returned as zero instead of being divided by its
    // length.
    if (length > 0)
        n = Scale(n, 1.0 / length);
    return {Snap(n.x), Snap(n.y), Snap(n.z)};
}

using Ring = std::vector<txpos>;

// Ring of n + 1 points (the last repeats the first) at angles j * 2pi / n + start.
Ring MakeRing(long n, double radius, double z, double start = 0)
{
    // The extra point lets side loops read j + 1 without wrapping. Caps and annuli wrap their
    // index instead and do not use it.
    Ring ring(n + 1);
    for (long j = 0; j <= n; ++j) {
        double a = j * 2 * kPi / n + start;
        ring[j] = {Snap(radius * std::cos(a)), Snap(radius * std::sin(a)), z};
    }
    return ring;
}

// Ring of normals with radial part `radial` and axial part `axial` at the ring's angles.
Ring MakeNormalRing(long n, double radial, double axial, double start = 0)
{
    Ring ring(n + 1);
    for (long j = 0; j <= n; ++j) {
        double a = j * 2 * kPi / n + start;
        // The parts are used as given and not normalised, so the caller must pass a radial and an
        // axial part that form a unit vector.
        ring[j] = {radial * std::cos(a), radial * std::sin(a), axial};
    }
    return ring;
}

// n1 counts the outer sides and n2 the hole's; rb, rt and rh are radii, halved from the diameters.
// The units differ: turn is in degrees, holeAngle in radians.
struct Derived {
    long n1, n2;
    bool smooth;
    double rb, rt, rh, turn, holeAngle;
};

bool AllFinite(const Shape& s)
{
    for (double v : {s.bottomDiameter, s.topDiameter, s.holeDiameter, s.height, s.turnAngle, s.holeAngle})
        if (!std::isfinite(v))
            return false;
    return true;
}

long Validate(const Shape& s, Derived* d)
{
    // A size or angle that is not a number would reach integer conversions of the zipper.
    if (!AllFinite(s))
        return kSlErrGeneral;
    long split = CircleSplit();
    d->n1 = s.sideCount != 0 ? s.sideCount : split;
    d->n2 = s.holeSplit != 0 ? s.holeSplit : split;
    // The round flag matters only with an explicit side count; a side taken from the circle split
    // is smooth in any case.
    d->smooth = s.sideCount != 0 ? s.round != 0 : true;
    d->rb = s.bottomDiameter / 2, d->rt = s.topDiameter / 2, d->rh = s.holeDiameter / 2;
    d->turn = NormalisedDegrees(s.turnAngle);
    d->holeAngle = NormalisedDegrees(s.holeAngle) * kPi / 180.0;
    // Only both ends together are refused, since a single zero diameter makes a point.
    if (s.bottomDiameter <= kTiny && s.topDiameter <= kTiny)
        return kSlPrimNoDiameter;
    // Written as a negated comparison, so negative heights fail as well as tiny ones.
    if (!(s.height > kTiny))
        return kSlPrimNoHeight;
    // A count of 0 here means a circle split of 0, which cannot divide a circle either.
    if (d->n1 < 3 || d->n2 < 3)
        return kSlPrimBadSplit;
    // A profile needs at least three items because EmitSide joins item 1 to the bottom and item n
    // - 2 to the top; with two items these would be the wrong way round.
    if (s.profileCount < 0 || s.profileCount == 1 || s.profileCount == 2 || s.profileCount > kSlPrimMaxProfile ||
        (s.profileCount > 0 && (s.profilePoints == nullptr || s.profileNormals == nullptr)))
        return kSlErrGeneral;
    return 0;
}

// Side band between a lower ring L and an upper ring U with their normal rings.
void EmitBand(NodeWriter* w, const Derived& d, const Ring& L, const Ring& U, const Ring& NL, const Ring& NU,
              bool apexTop)
{
    for (long j = 0; j < d.n1; ++j) {
        if (d.smooth) {
            // Two triangles as six corners, each with its own ring normal, so neighbouring sides
            // share normals along their common edge and look curved.
            const txpos* corners[6][2] = {{&U[j + 1], &NU[j + 1]}, {&U[j], &NU[j]}, {&L[j], &NL[j]},
                                          {&L[j], &NL[j]}, {&L[j + 1], &NL[j + 1]}, {&U[j + 1], &NU[j + 1]}};
            for (auto& c : corners) {
                w->Normal(*c[1]);
                w->Vertex(*c[0]);
            }
            continue;
        }
        // The normal needs an edge that has a length. At a point on top the upper edge vanishes,
        // so the lower one is used; otherwise the upper edge also serves a solid that comes to a
        // point at the bottom. Both products point outward.
        txpos n = apexTop ? Cross(slSubtractPoint(L[j + 1], L[j]), slSubtractPoint(U[j + 1], L[j + 1]))
                          : Cross(slSubtractPoint(U[j], U[j + 1]), slSubtractPoint(L[j], U[j]));
        n = SnappedUnit(n);
        w->FlatTriangle(n, U[j + 1], U[j], L[j]);
        w->FlatTriangle(n, L[j], L[j + 1], U[j + 1]);
    }
}

struct Rings {
    Ring bottom, top, sideNormals;
    std::vector<Ring> items, itemNormals;
};

void EmitSide(NodeWriter* w, const Shape& s, const Derived& d, const Rings& r)
{
    // Taken from the shape's top diameter and used for every band, also those below the last one.
    bool apexTop = s.topDiameter <= kTiny;
    long n = s.profileCount;
    if (n == 0) {
        EmitBand(w, d, r.bottom, r.top, r.sideNormals, r.sideNormals, apexTop);
        return;
    }
    // Items 0 and n-1 are the bottom and top rings; their normals come from the profile.
    EmitBand(w, d, r.bottom, r.items[1], r.itemNormals[0], r.itemNormals[1], apexTop);
    // Joins the inner items. Nine items give six bands here and eight with the first and last,
    // which use the exact bottom and top rings.
    for (long k = 1; k + 2 < n; ++k)
        EmitBand(w, d, r.items[k], r.items[k + 1], r.itemNormals[k], r.itemNormals[k + 1], apexTop);
    EmitBand(w, d, r.items[n - 2], r.top, r.itemNormals[n - 2], r.itemNormals[n - 1], apexTop);
}

void MakeRings(const Shape& s, const Derived& d, Rings* r)
{
    r->bottom = MakeRing(d.n1, d.rb, 0);
    r->top = MakeRing(d.n1, d.rt, s.height);
    double cosPhi = 1, sinPhi = 0;
    if (d.rt != d.rb) {
        // Tilts the normal with the slope. Radii 10 and 0 at height 10 give 135 - 90 = 45 degrees,
        // so the radial and axial parts are both about 0.707. Equal radii skip this and keep an
        // exact 1 and 0.
        double phi = std::atan2(s.height, d.rt - d.rb) - kPi / 2;
        cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    }
    r->sideNormals = MakeNormalRing(d.n1, cosPhi, sinPhi);
    for (long i = 0; i < s.profileCount; ++i) {
        // A profile item holds a diameter and a height, hence the halving of the first value only.
        // Its normal is a radial and an axial part.
        r->items.push_back(MakeRing(d.n1, s.profilePoints[i][0] / 2, s.profilePoints[i][1]));
        r->itemNormals.push_back(MakeNormalRing(d.n1, s.profileNormals[i][0], s.profileNormals[i][1]));
    }
}

void EmitCaps(NodeWriter* w, const Shape& s, const Derived& d, const Rings& r)
{
    for (long j = 0; j < d.n1; ++j) {
        // Wraps to point 0, so the last triangle of the fan closes on exactly the first corner.
        long j1 = (j + 1) % d.n1;
        if (s.topDiameter > kTiny)
            w->FlatTriangle({0, 0, 1}, {0, 0, s.height}, r.top[j], r.top[j1]);
        if (s.bottomDiameter > kTiny)
            w->FlatTriangle({0, 0, -1}, {0, 0, 0}, r.bottom[j1], r.bottom[j]);
    }
}

// Annulus between outer ring O (n1 points) and hole ring H (n2 points), zipped by always
// advancing on the ring whose next triangle keeps the turn direction.
void EmitAnnulus(NodeWriter* w, const Derived& d, const Ring& O, const Ring& H, bool top)
{
    const long n1 = d.n1, n2 = d.n2;
    const txpos normal{0, 0, top ? 1.0 : -1.0};
    long j = 0;
    // Picks the hole edge that meets angle 0, where the outer ring starts. With n2 = 8 and a hole
    // angle of 100 degrees, 100 / 45 gives 2 and k0 is 5: that point lies at 325 degrees and the
    // next at 10. The outer modulo brings a value of -1 back to 7.
    long k0 = ((n2 - static_cast<long>(d.holeAngle / (2 * kPi / n2)) - 1) % n2 + n2) % n2;
    long k = k0;
    bool outerDone = false, holeDone = false;
    // Each step moves one unfinished ring by one point, so the zip takes n1 + n2 triangles: 4
    // outer and 8 hole sides make 12.
    for (long step = 0; step < n1 + n2 && !(outerDone && holeDone); ++step) {
        long k1 = (k + 1) % n2, j1 = (j + 1) % n1;
        // Turn direction of outer point, hole point, next hole point. From (10,0) over (5,0) to
        // (3.5,3.5) it is -17.5, so the hole advances; at zero or above that triangle would be
        // flat or reversed, and the outer ring moves instead. A finished ring is passed over.
        double c = (H[k].x - O[j].x) * (H[k1].y - H[k].y) - (H[k].y - O[j].y) * (H[k1].x - H[k].x);
        if ((c < 0 && !holeDone) || outerDone) {
            if (top)
                w->FlatTriangle(normal, O[j], H[k1], H[k]);
            else
                w->FlatTriangle(normal, O[j], H[k], H[k1]);
            if (!holeDone) {
                k = k1;
                holeDone = k == k0;
            }
        } else {
            if (top)
                w->FlatTriangle(normal, O[j], O[j1], H[k]);
            else
                w->FlatTriangle(normal, O[j], H[k], O[j1]);
            j = j1;
            // Back at point 0 the outer ring has gone round once; the hole ring ends likewise at
            // k0, its own start.
            outerDone = j == 0;
        }
    }
}

void EmitHoleWall(NodeWriter* w, const Shape& s, const Derived& d, const Ring& Hb, const Ring& Ht)
{
    // A radial part of -1 points the normals at the axis, since the solid lies outside the hole.
    const Ring Hn = MakeNormalRing(d.n2, -1, 0, d.holeAngle);
    for (long k = 0; k < d.n2; ++k) {
        // Tests the requested split and not d.n2, which is already filled in: only a hole left to
        // the circle split is smoothed.
        if (s.holeSplit == 0) {
            const long idx[6] = {k, k + 1, k + 1, k + 1, k, k};
            const Ring* ring[6] = {&Ht, &Ht, &Hb, &Hb, &Hb, &Ht};
            for (int c = 0; c < 6; ++c) {
                w->Normal(Hn[idx[c]]);
                w->Vertex((*ring[c])[idx[c]]);
            }
            continue;
        }
        txpos n = SnappedUnit(Cross(slSubtractPoint(Ht[k + 1], Ht[k]), slSubtractPoint(Hb[k + 1], Ht[k + 1])));
        w->FlatTriangle(n, Ht[k], Ht[k + 1], Hb[k + 1]);
        w->FlatTriangle(n, Hb[k + 1], Hb[k], Ht[k]);
    }
}

long EmitSolid(const Shape& s, const Derived& d, NodeWriter* w)
{
    Rings r;
    MakeRings(s, d, &r);
    // A hole this small counts as none, and the ends are closed with full caps.
    if (s.holeDiameter < kTiny) {
        // With a hole of 0 these tests catch negative diameters: a top diameter of -5 is refused
        // here.
        if (s.holeDiameter > s.bottomDiameter || s.holeDiameter > s.topDiameter)
            return kSlPrimHoleTooWide;
        for (long i = 0; i < s.profileCount; ++i)
            if (s.holeDiameter > s.profilePoints[i][0])
                return kSlPrimHoleWiderThanProfile;
        EmitCaps(w, s, d, r);
        EmitSide(w, s, d, r);
        return 0;
    }
    double narrowest = std::min(d.rb, d.rt);
    for (long i = 0; i < s.profileCount; ++i)
        narrowest = std::min(narrowest, s.profilePoints[i][0] / 2);
    // Compares the hole with the nearest distance of a flat side from the axis, not with the
    // corner radius. Four sides at radius 10 leave 7.07, so a hole radius of 7 passes and 7.1 is
    // refused.
    if (d.rh >= std::cos(kPi / d.n1) * narrowest)
        return kSlPrimHoleDoesNotFit;
    // Both hole rings start at the same angle, so equal indices lie above each other and the wall
    // is vertical.
    const Ring Hb = MakeRing(d.n2, d.rh, 0, d.holeAngle);
    const Ring Ht = MakeRing(d.n2, d.rh, s.height, d.holeAngle);
    EmitAnnulus(w, d, r.top, Ht, true);
    EmitAnnulus(w, d, r.bottom, Hb, false);
    EmitHoleWall(w, s, d, Hb, Ht);
    EmitSide(w, s, d, r);
    return 0;
}

} // namespace

long EmitShape(const Shape& shape, NodeWriter* writer, double* turn)
{
    Derived d{};
    long status = Validate(shape, &d);
    if (status != 0)
        return status;
    *turn = d.turn;
    // The rings are vectors and may throw; the exception is turned into a code here because
    // callers work with status values. The writer marks its own failures, which are tested
    // afterwards.
    try {
        status = EmitSolid(shape, d, writer);
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    if (status == 0 && !writer->ok())
        return kSlErrNoMemory;
    if (status == 0)
        slPlacePrimitiveList(writer->list());
    return status;
}

tagSLm4x4s TurnMatrix(double degrees)
{
    // With the translation in elements 12 to 14, x becomes m[0]x + m[4]y and y becomes m[1]x +
    // m[5]y. For 90 degrees m[1] is 1 and m[4] is -1, so (1,0) goes to (0,1).
    const double a = -degrees * kPi / 180.0;
    tagSLm4x4s m{};
    m.m[0] = std::cos(a), m.m[1] = -std::sin(a);
    m.m[4] = std::sin(a), m.m[5] = std::cos(a);
    m.m[10] = m.m[15] = 1;
    return m;
}

bool MakeFilletProfile(double diameter, double radius, FilletProfile* p)
{
    const double D = std::fabs(diameter), r = std::fabs(radius), e = D - 2 * r;
    // A top diameter of exactly 0 is allowed; the negated tests refuse NaN too.
    if (!(e >= 0) || !(r > 0))
        return false;
    for (int k = 0; k < 9; ++k) {
        // Nine steps of pi / 16 cover a quarter circle from 0 to pi / 2 inclusive.
        const double theta = k * kPi / 16;
        if (radius > 0) {
            // A positive radius bulges outward. Diameter 20 and radius 3 run from diameter 20 at
            // height 0 to 14 at height 3.
            p->points[k][0] = e + 2 * r * std::cos(theta);
            p->points[k][1] = r * std::sin(theta);
            p->normals[k][0] = std::cos(theta);
            p->normals[k][1] = std::sin(theta);
        } else {
            // A negative radius gives a hollow curve between the same end points, with the arc's
            // centre outside the solid. The normals point at that centre, starting at (0,1) and
            // ending at (1,0).
            const double psi = 3 * kPi / 2 - theta;
            p->points[k][0] = 2 * (r * std::cos(psi) + r) + e;
            p->points[k][1] = r * std::sin(psi) + r;
            p->normals[k][0] = -std::cos(psi);
            p->normals[k][1] = -std::sin(psi);
        }
    }
    p->bottom = D, p->top = e, p->height = r;
    return true;
}

tagSLm4x4s FilletFlipMatrix(double radius)
{
    tagSLm4x4s m{};
    // Negating both x and z is a half turn about Y, not a mirror, so the triangles keep their
    // winding. The offset in element 14 brings z = 0 to the radius and z = radius to 0.
    m.m[0] = -1, m.m[5] = 1, m.m[10] = -1;
    m.m[14] = std::fabs(radius), m.m[15] = 1;
    return m;
}

} // namespace slprim

using slprim::NodeWriter;
using slprim::Shape;

long slBuildPrimitiveMesh(SLfacet* mesh, long sideCount, long holeSplit, long round, long profileCount,
                          const double (*profilePoints)[2], const double (*profileNormals)[2],
                          double bottomDiameter, double topDiameter, double holeDiameter, double height,
                          double turnAngle, double holeAngle)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    const Shape shape{sideCount,      holeSplit,   round,        profileCount, profilePoints, profileNormals,
                      bottomDiameter, topDiameter, holeDiameter, height,       turnAngle,     holeAngle};
    NodeWriter writer;
    double turn = 0;
    long status = slprim::EmitShape(shape, &writer, &turn);
    if (status != 0)
        return status;
    // The box is measured again even when writing fails, before the error is returned.
    if (slWriteTriangleList(mesh, writer.list(), 0, 0, 0) != 0) {
        slSetMinMaxFacet(mesh);
        return kSlErrGeneral;
    }
    if (turn > 1e-10) {
        const tagSLm4x4s m = slprim::TurnMatrix(turn);
        slMultiM4x4Facet(mesh, &m);
    }
    // Measured after the turn, which changes the extent in x and y.
    slSetMinMaxFacet(mesh);
    return 0;
}

tagfacets* slBuildPrimitiveFacets(long sideCount, long holeSplit, long round, long profileCount,
                                  const double (*profilePoints)[2], const double (*profileNormals)[2],
                                  double bottomDiameter, double topDiameter, double holeDiameter,
                                  double height, double turnAngle, double holeAngle)
{
    const Shape shape{sideCount,      holeSplit,   round,        profileCount, profilePoints, profileNormals,
                      bottomDiameter, topDiameter, holeDiameter, height,       turnAngle,     holeAngle};
    NodeWriter writer;
    double turn = 0;
    // Every refusal becomes null here, so a caller that needs the reason has to use the mesh
    // builder.
    if (slprim::EmitShape(shape, &writer, &turn) != 0)
        return nullptr;
    tagfacets* set = slBuildFacetsFromNodes(writer.list(), 0, 0, 0);
    if (set == nullptr)
        return nullptr;
    if (turn > 1e-10) {
        const tagSLm4x4s m = slprim::TurnMatrix(turn);
        slMultiM4x4Facets(set, &m);
    }
    slSetMinMaxFacets(set);
    return set;
}
