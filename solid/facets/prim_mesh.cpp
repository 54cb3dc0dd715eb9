// Primitive solids as polygon meshes: the mesher front ends, the box, the fillet rings,
// the latitude-longitude sphere and the straight sweep.
#include <cmath>

#include "facets/facet_internal.h"
#include "facets/prim_internal.h"
#include "tx_math.h"

using namespace slfacet;
using slprim::NodeWriter;

namespace {

// Runs the mesher and, on success, the bounding sphere.
long MeshShape(SLfacet* mesh, long sides, long holeSplit, long round, double bottom, double top, double hole,
               double height, double turn, double holeAngle, const slprim::FilletProfile* profile = nullptr)
{
    // Without a profile the mesher gets count 0 and null arrays, and the side runs straight from
    // bottom to top.
    long status = slBuildPrimitiveMesh(mesh, sides, holeSplit, round, profile ? 9 : 0,
                                       profile ? profile->points : nullptr, profile ? profile->normals : nullptr,
                                       bottom, top, hole, height, turn, holeAngle);
    // A refusal code is passed on as it is, and the bounding sphere is measured only for a mesh
    // that was built.
    return status != 0 ? status : slMakeSphere4Facet(mesh);
}

long MeshFillet(SLfacet* mesh, double diameter, double radius, double hole, long holeSplit, double holeAngle)
{
    slprim::FilletProfile p;
    if (mesh == nullptr)
        return kSlFacetNull;
    // Refuses a zero radius, or one whose double exceeds the diameter: diameter 10 allows a radius
    // up to 5.
    if (!slprim::MakeFilletProfile(diameter, radius, &p))
        return kSlErrGeneral;
    long status = slBuildPrimitiveMesh(mesh, 0, holeSplit, 1, 9, p.points, p.normals, p.bottom, p.top, hole,
                                       p.height, 0, holeAngle);
    if (diameter < 0) {
        const tagSLm4x4s flip = slprim::FilletFlipMatrix(radius);
        slMultiM4x4Facet(mesh, &flip);
    }
    return status != 0 ? status : slMakeSphere4Facet(mesh);
}

// Writes a finished node list into the mesh and measures its bounding sphere.
long WriteList(SLfacet* mesh, const NodeWriter& writer, txpos offset)
{
    // An incomplete list is reported before anything is written, so the mesh keeps its former
    // content.
    if (!writer.ok())
        return kSlErrNoMemory;
    long status = slWriteTriangleList(mesh, writer.list(), offset.x, offset.y, offset.z);
    return status != 0 ? status : slMakeSphere4Facet(mesh);
}

// One or two triangles of a sphere band between latitudes phi0 and phi1; the second is left
// out when phi1 is a pole.
long slSphereBand(SLfacet* mesh, double r, double l0, double l1, double phi0, double phi1)
{
    txpos tri[2][3];
    // The number returned decides how many entries of tri are used; at a pole that is one.
    const int count = slprim::SphereBandTriangles(l0, l1, phi0, phi1, tri);
    for (int t = 0; t < count; ++t) {
        tagfacetlist* p = slBeginFacetList(3, 0);
        if (p == nullptr)
            return kSlErrNoMemory;
        for (int k = 0; k < 3; ++k)
            slAddVertexFacetList(p, Scale(tri[t][k], r), tri[t][k], k);
        // The polygon goes to the mesh only after all three corners are set. If a later one cannot
        // be allocated, those already handed over stay there.
        slEndFacetList(mesh, p);
    }
    return 0;
}

} // namespace

long slBox(SLfacet* mesh, double dx, double dy, double dz)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    // Sizes that make no box count as success and leave the mesh untouched, unlike the mesher
    // shapes, which return a refusal code.
    if (!slprim::BoxSizesValid(dx, dy, dz))
        return 0;
    NodeWriter writer;
    if (writer.list() == nullptr)
        return kSlErrNoMemory;
    slprim::EmitBox(&writer, dx, dy, dz);
    slPlacePrimitiveList(writer.list());
    // The list was placed in the line above, hence the zero offset; the sweep passes its placement
    // as an offset instead.
    return WriteList(mesh, writer, {0, 0, 0});
}

long slPrism(SLfacet* mesh, double diameter, double height, long sides, double turnAngle)
{
    // A side count of 0 selects the circle split and smooth normals. Counts of 1, 2 or below 0
    // come back as kSlPrimBadSplit.
    return MeshShape(mesh, sides, 0, 0, diameter, diameter, 0, height, turnAngle, 0);
}

long slPrismEx(SLfacet* mesh, double diameter, double holeDiameter, double height, long sides, double turnAngle,
               long holeSplit, double holeAngle)
{
    return MeshShape(mesh, sides, holeSplit, 0, diameter, diameter, holeDiameter, height, turnAngle, holeAngle);
}

long slPyramid(SLfacet* mesh, double bottomDiameter, double topDiameter, double height, long sides,
               double turnAngle)
{
    // One diameter may be 0 for a pointed solid; if both are, the result is kSlPrimNoDiameter.
    return MeshShape(mesh, sides, 0, 0, bottomDiameter, topDiameter, 0, height, turnAngle, 0);
}

long slPyramidEx(SLfacet* mesh, double bottomDiameter, double topDiameter, double holeDiameter, double height,
                 long sides, double turnAngle, long holeSplit, double holeAngle)
{
    // A pointed end leaves no room for a hole: with a top diameter of 0, any hole the mesher
    // counts as one is refused.
    return MeshShape(mesh, sides, holeSplit, 0, bottomDiameter, topDiameter, holeDiameter, height, turnAngle,
                     holeAngle);
}

long slCylinder(SLfacet* mesh, double diameter, double height)
{
    // The side count of 0 makes the mesher use the circle split, so the roundness follows the
    // process-wide setting.
    return MeshShape(mesh, 0, 0, 1, diameter, diameter, 0, height, 0, 0);
}

long slCylinderEx(SLfacet* mesh, double diameter, double holeDiameter, double height, long holeSplit,
                  double holeAngle)
{
    return MeshShape(mesh, 0, holeSplit, 1, diameter, diameter, holeDiameter, height, 0, holeAngle);
}

long slCone(SLfacet* mesh, double bottomDiameter, double topDiameter, double height)
{
    return MeshShape(mesh, 0, 0, 1, bottomDiameter, topDiameter, 0, height, 0, 0);
}

long slConeEx(SLfacet* mesh, double bottomDiameter, double topDiameter, double holeDiameter, double height,
              long holeSplit, double holeAngle)
{
    // The hole split is separate from the outer one, so a round cone may have, for example, a
    // flat-sided hole of six facets.
    return MeshShape(mesh, 0, holeSplit, 1, bottomDiameter, topDiameter, holeDiameter, height, 0, holeAngle);
}

long slFillet(SLfacet* mesh, double diameter, double radius)
{
    return MeshFillet(mesh, diameter, radius, 0, 0, 0);
}

long slFilletEx(SLfacet* mesh, double diameter, double radius, double holeDiameter, long holeSplit,
                double holeAngle)
{
    // The hole has to fit the narrowest ring of the profile, not just the bottom diameter.
    return MeshFillet(mesh, diameter, radius, holeDiameter, holeSplit, holeAngle);
}

long slSphere(SLfacet* mesh, double radius)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    const long n = slprim::CircleSplit();
    const long bands = n >= 4 ? n / 4 : 0; // fewer than four splits make no band
    const double s = bands > 0 ? 2 * kPi / n : 0;
    for (long i = 0; i < n && bands > 0; ++i) {
        // The closing column returns to longitude 0 instead of 2 pi, so the seam corners have
        // identical coordinates.
        const double l0 = i * s, l1 = i + 1 < n ? (i + 1) * s : 0;
        for (long j = 0; j < bands; ++j) {
            long status = slSphereBand(mesh, radius, l0, l1, j * s, (j + 1) * s);
            // The southern piece mirrors the northern one. It is skipped once the northern has
            // failed, so the first error is the one returned.
            if (status == 0)
                status = slSphereBand(mesh, radius, l0, l1, -j * s, -(j + 1) * s);
            if (status != 0)
                return status;
        }
    }
    // Reached without a band when the split is below 4; the mesh is then measured as it came in.
    return slMakeSphere4Facet(mesh);
}

long slSweep(SLfacet* mesh, const tagfposuv* points, long count, double height)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    long n = slprim::SweepPointCount(points, count, height);
    // Fewer than three distinct points or a height of 0 adds nothing and is no error.
    if (n < 3)
        return 0;
    NodeWriter writer;
    if (writer.list() == nullptr)
        return 0;
    slprim::EmitSweep(&writer, points, n, height);
    return WriteList(mesh, writer, slprim::PlacementOffset());
}
