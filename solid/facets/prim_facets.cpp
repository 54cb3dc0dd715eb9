// Primitive solids as new triangle sets: the twins of the mesh primitives (same
// triangles, in emission order, normals kept as floats) and the sphere lune.
#include <cmath>

#include "facets/facet_internal.h"
#include "facets/prim_internal.h"
#include "tx_math.h"

using slprim::NodeWriter;

namespace {

// Builds triangle sets for boxes, prisms, cones, fillets, sweeps and spheres. The profile shapes
// pass their sizes to the shared mesher, while the box and the sweep emit a node list that is then
// converted into a set. Spheres take another path: the set is created at its exact triangle count,
// then filled band by band through this write position. NewSphereSet must run before the first
// band, and because the position is shared by the whole process, two sphere builds must not
// overlap. Refused sizes and failed allocations both come back as null.
int32_t g_sphereWrite = 0; // triangle the next sphere band write fills

// The mesher sees a round shape with no side count, so the circle split sets its sides. A negative
// diameter counts by its magnitude in the profile, and its sign only decides the flip afterwards.
tagfacets* FilletFacets(double diameter, double radius, double hole, int32_t holeSplit, double holeAngle)
{
    slprim::FilletProfile p;
    if (!slprim::MakeFilletProfile(diameter, radius, &p))
        return nullptr;
    tagfacets* set = slBuildPrimitiveFacets(0, holeSplit, 1, 9, p.points, p.normals, p.bottom, p.top, hole,
                                            p.height, 0, holeAngle);
    if (set != nullptr && diameter < 0) {
        const tagSLm4x4s flip = slprim::FilletFlipMatrix(radius);
        slMultiM4x4Facets(set, &flip);
    }
    return set;
}

tagfacets* WriteSet(const NodeWriter& writer, txpos offset)
{
    // A writer that ran out of memory holds a shortened list, which must not become a set.
    if (!writer.ok())
        return nullptr;
    return slBuildFacetsFromNodes(writer.list(), offset.x, offset.y, offset.z);
}

// A set sized for `columns` sphere columns of the circle split; null when that fails.
tagfacets* NewSphereSet(long columns, long split)
{
    g_sphereWrite = 0;
    double count = double(columns) * double(slprim::SphereColumnTriangles(split));
    // The limit keeps nine values per triangle within a 32-bit count: at most 238609294 triangles.
    // The negated test also refuses NaN.
    if (!(count <= INT32_MAX / 9))
        return nullptr;
    return slCreateFacets(static_cast<long>(count));
}

// Northern and southern pieces of every band of one column between two longitudes.
void WriteSphereColumn(tagfacets* set, double r, double l0, double l1, long split)
{
    // A quarter of the split covers equator to pole. Split 8 gives two bands of 45 degrees in each
    // hemisphere; a split below 4 gives none.
    const long bands = split >= 4 ? split / 4 : 0;
    const double s = bands > 0 ? 2 * kPi / split : 0;
    for (long j = 0; j < bands; ++j) {
        slSphereBandFacets(set, r, l0, l1, j * s, (j + 1) * s);
        // The negative latitudes run away from the equator as well, so the second latitude is the
        // one nearer the pole, as the band code expects.
        slSphereBandFacets(set, r, l0, l1, -j * s, -(j + 1) * s);
    }
}

tagfacets* FinishSphere(tagfacets* set)
{
    slSetMinMaxFacets(set);
    slMakeSphere4Facets(set);
    return set;
}

} // namespace

namespace slprim {

bool IsPole(double phi)
{
    // The tolerance absorbs the rounding of (j + 1) * s, which need not hit pi / 2 exactly.
    return std::fabs(std::fabs(phi) - kPi / 2) <= 1e-10;
}

namespace {

// The poles are one exact point for every longitude, so the triangles meeting there share
// their corner exactly and the sphere stays closed.
txpos SphereDirection(double phi, double lambda)
{
    if (IsPole(phi))
        return {0, 0, phi > 0 ? 1.0 : -1.0};
    return {std::cos(lambda) * std::cos(phi), std::sin(lambda) * std::cos(phi), std::sin(phi)};
}

} // namespace

int SphereBandTriangles(double l0, double l1, double phi0, double phi1, txpos d[2][3])
{
    // The corners a, b lie on the first latitude and c, e on the second, with a and e at l0 and b
    // and c at l1.
    const txpos a = SphereDirection(phi0, l0), b = SphereDirection(phi0, l1);
    const txpos c = SphereDirection(phi1, l1), e = SphereDirection(phi1, l0);
    // Walking east, then toward the pole, turns the other way south of the equator.
    const bool south = phi1 < phi0;
    d[0][0] = a, d[0][1] = south ? c : b, d[0][2] = south ? b : c;
    d[1][0] = a, d[1][1] = south ? e : c, d[1][2] = south ? c : e;
    // At a pole c and e are the same point, so the second triangle has no area. It is still filled
    // in, but callers must use only the returned number.
    return IsPole(phi1) ? 1 : 2;
}

long SphereColumnTriangles(long split)
{
    // Counted band by band: a split that is not a multiple of 4 never reaches the pole, and
    // its last band then writes two triangles per hemisphere instead of one.
    const long bands = split >= 4 ? split / 4 : 0;
    const double s = bands > 0 ? 2 * kPi / split : 0;
    long count = 0;
    for (long j = 0; j < bands; ++j)
        count += IsPole((j + 1) * s) ? 1 : 2;
    // Doubled for the two hemispheres. Split 8 has one band of two triangles and a polar band of
    // one, so a column writes 2 * 3 = 6 and the full sphere 48. The count must match what the
    // bands write, since it sizes the set.
    return 2 * count;
}

} // namespace slprim

long slSphereBandFacets(tagfacets* set, double radius, double lambda0, double lambda1, double phi0, double phi1)
{
    if (set == nullptr || g_sphereWrite < 0)
        return kSlFacetNull;
    txpos d[2][3];
    const int count = slprim::SphereBandTriangles(lambda0, lambda1, phi0, phi1, d);
    for (int t = 0; t < count; ++t) {
        if (g_sphereWrite >= set->triangleCount)
            return kSlFacetNull; // never past the triangles the builder reserved
        const txpos v[3] = {slvec::Scale(d[t][0], radius), slvec::Scale(d[t][1], radius),
                            slvec::Scale(d[t][2], radius)};
        // The unit directions double as corner normals, which is why they are kept apart from the
        // scaled points.
        slInputFposAryFacets(set, g_sphereWrite++, v, d[t], 0, 1);
    }
    return 0;
}

tagfacets* slBoxFacets(double dx, double dy, double dz)
{
    if (!slprim::BoxSizesValid(dx, dy, dz))
        return nullptr;
    NodeWriter writer;
    slprim::EmitBox(&writer, dx, dy, dz);
    // Checked before the placement step, which works on the list itself.
    if (!writer.ok())
        return nullptr;
    slPlacePrimitiveList(writer.list());
    // The list has already been placed, so a further offset would move the box twice.
    return WriteSet(writer, {0, 0, 0});
}

tagfacets* slPrismFacets(double diameter, double height, int32_t sides, double turnAngle)
{
    // Equal end diameters make the side upright. With 0 sides the mesher falls back to the circle
    // split and smooth normals; 1, 2 or a negative number gives null.
    return slBuildPrimitiveFacets(sides, 0, 0, 0, nullptr, nullptr, diameter, diameter, 0, height, turnAngle, 0);
}

tagfacets* slPrismExFacets(double diameter, double holeDiameter, double height, int32_t sides, double turnAngle,
                           int32_t holeSplit, double holeAngle)
{
    return slBuildPrimitiveFacets(sides, holeSplit, 0, 0, nullptr, nullptr, diameter, diameter, holeDiameter,
                                  height, turnAngle, holeAngle);
}

tagfacets* slPyramidFacets(double bottomDiameter, double topDiameter, double height, int32_t sides,
                           double turnAngle)
{
    // Either end may have diameter 0 and then gets no cap; if both do, the mesher refuses the
    // shape.
    return slBuildPrimitiveFacets(sides, 0, 0, 0, nullptr, nullptr, bottomDiameter, topDiameter, 0, height,
                                  turnAngle, 0);
}

tagfacets* slPyramidExFacets(double bottomDiameter, double topDiameter, double holeDiameter, double height,
                             int32_t sides, double turnAngle, int32_t holeSplit, double holeAngle)
{
    return slBuildPrimitiveFacets(sides, holeSplit, 0, 0, nullptr, nullptr, bottomDiameter, topDiameter,
                                  holeDiameter, height, turnAngle, holeAngle);
}

tagfacets* slCylinderFacets(double diameter, double height)
{
    // No side count is passed, so the circle split applies, and the mesher then smooths the side
    // whatever the round argument says.
    return slBuildPrimitiveFacets(0, 0, 1, 0, nullptr, nullptr, diameter, diameter, 0, height, 0, 0);
}

tagfacets* slCylinderExFacets(double diameter, double holeDiameter, double height, int32_t holeSplit,
                              double holeAngle)
{
    return slBuildPrimitiveFacets(0, holeSplit, 1, 0, nullptr, nullptr, diameter, diameter, holeDiameter, height,
                                  0, holeAngle);
}

tagfacets* slConeFacets(double bottomDiameter, double topDiameter, double height)
{
    return slBuildPrimitiveFacets(0, 0, 1, 0, nullptr, nullptr, bottomDiameter, topDiameter, 0, height, 0, 0);
}

tagfacets* slConeExFacets(double bottomDiameter, double topDiameter, double holeDiameter, double height,
                          int32_t holeSplit, double holeAngle)
{
    // A hole split of 0 gives the hole the circle split and smooth normals; any other accepted
    // value gives flat facets.
    return slBuildPrimitiveFacets(0, holeSplit, 1, 0, nullptr, nullptr, bottomDiameter, topDiameter, holeDiameter,
                                  height, 0, holeAngle);
}

tagfacets* slFilletFacets(double diameter, double radius)
{
    return FilletFacets(diameter, radius, 0, 0, 0);
}

tagfacets* slFilletExFacets(double diameter, double radius, double holeDiameter, int32_t holeSplit,
                            double holeAngle)
{
    return FilletFacets(diameter, radius, holeDiameter, holeSplit, holeAngle);
}

tagfacets* slSphereFacets(double radius)
{
    const long n = slprim::CircleSplit();
    tagfacets* set = NewSphereSet(n > 0 ? n : 0, n);
    if (set == nullptr)
        return nullptr;
    const double s = n > 0 ? 2 * kPi / n : 0;
    // The last column ends at longitude 0 instead of 2 pi, so its corners equal those of the first
    // column exactly and no seam opens.
    for (long i = 0; i < n && set->triangleCount > 0; ++i)
        WriteSphereColumn(set, radius, i * s, i + 1 < n ? (i + 1) * s : 0, n);
    return FinishSphere(set);
}

tagfacets* slSpherePartFacets(double radius, double firstLongitude, double secondLongitude)
{
    const long n = slprim::CircleSplit();
    const double lo = std::fmin(firstLongitude, secondLongitude) * kPi / 180;
    const double hi = std::fmax(firstLongitude, secondLongitude) * kPi / 180;
    // One column per full step plus one for the rest. With split 36, a span of 95 degrees gives 1
    // + 9 = 10 columns: nine of 10 degrees and one of 5.
    const double rows = n > 0 ? 1 + std::trunc(std::fabs(hi - lo) * n / (2 * kPi)) : 0;
    // Tested as a double because converting an oversized or NaN value to an integer is undefined.
    if (!(rows <= INT32_MAX))
        return nullptr;
    const long k = static_cast<long>(rows);
    tagfacets* set = NewSphereSet(k, n);
    if (set == nullptr)
        return nullptr;
    const double s = n > 0 ? 2 * kPi / n : 0;
    // The last column ends at hi itself, not at a multiple of the step. Only the curved surface is
    // written; the two cut sides stay open.
    for (long i = 0; i < k && set->triangleCount > 0; ++i)
        WriteSphereColumn(set, radius, lo + i * s, i + 1 < k ? lo + (i + 1) * s : hi, n);
    return FinishSphere(set);
}

tagfacets* slSweepFacets(const tagfposuv* points, int32_t count, double height)
{
    long n = slprim::SweepPointCount(points, count, height);
    if (n < 3)
        return nullptr;
    NodeWriter writer;
    if (writer.list() == nullptr)
        return nullptr;
    // Passes n, not count, so a repeated closing point does not add a side of zero width.
    slprim::EmitSweep(&writer, points, n, height);
    return WriteSet(writer, slprim::PlacementOffset());
}
