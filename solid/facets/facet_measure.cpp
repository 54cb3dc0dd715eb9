// Measures of meshes and triangle sets: boxes, bounding spheres, volume and centre of
// gravity, face normals, degenerate triangles, and the solid-angle inside test.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "facets/facet_internal.h"
#include "sl_box.h"
#include "tx_math.h"

using namespace slfacet;

namespace {

// One absolute tolerance serves three tests: the edge planes of the inside test, degenerate
// triangles and equal points. Changing it shifts all three, and it does not scale with the model.
constexpr double kSameTolerance = 1e-10;
constexpr double kGravityZero = 1e-8;

// Walks the chunks directly, where chunkValues counts doubles and each vertex takes three. A set
// without vertices leaves box.empty true, which callers must check.
RunningBox SetBox(const tagfacets* set)
{
    RunningBox box;
    for (int32_t c = 0; c < set->chunkCount; ++c)
        for (int32_t i = 0; i + 2 < set->chunkValues[c]; i += 3)
            box.Add(set->vertexChunks[c] + i);
    return box;
}

// The empty box is inverted, min above max, so merging it with a real box by min and max yields
// the real box.
void EmptyBox(txpos* min, txpos* max)
{
    *min = {DBL_MAX, DBL_MAX, DBL_MAX};
    *max = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
}

txpos Vertex(const double* v, int k)
{
    return {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
}

txpos Middle(txpos a, txpos b)
{
    return Scale(slAddPoint(a, b), 0.5);
}

// One edge plane of the inside test: false when the edge is degenerate as seen from the
// point (the plane is then null and the caller handles it).
bool EdgePlane(txpos a, txpos b, txpos* plane)
{
    *plane = Cross(a, b);
    // The cross product has length |a| |b| sin(angle), which falls to zero when the point lies on
    // the line through the edge.
    double length = Length(*plane);
    if (length < kSameTolerance)
        return false;
    *plane = Scale(*plane, 1.0 / length);
    return true;
}

double ClampedAngle(txpos a, txpos b)
{
    // Rounding can push the dot product of two unit vectors just past 1, for which acos would
    // return NaN and spoil the whole sum.
    return std::acos(std::clamp(Dot(a, b), -1.0, 1.0));
}

// Result of one triangle of the inside test: 1 when the point lies on it, 0 when it adds
// its signed solid angle to the sum.
int AddSolidAngle(const txpos* p, txpos normal, txpos point, double* sum)
{
    // Corners must be tested first. At a corner the edge test below would get a zero vector, hence
    // a zero dot product, and report the point as not on the triangle.
    for (int k = 0; k < 3; ++k)
        if (IsSamePos(p[k], point))
            return 1;
    txpos a[3] = {slSubtractPoint(p[0], point), slSubtractPoint(p[1], point), slSubtractPoint(p[2], point)};
    txpos m[3];
    static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (int e = 0; e < 3; ++e) {
        if (!EdgePlane(a[kEdges[e][0]], a[kEdges[e][1]], &m[e])) {
            // Point on the line of this edge: inside when it lies between its ends.
            txpos from = slSubtractPoint(point, p[kEdges[e][0]]);
            // Seen from a point between the ends, the two vectors oppose. With ends at 0 and 4,
            // point 1 gives 1 * -3 = -3, a hit; point 5 gives 5 * 1 = 5, a miss. A miss adds
            // nothing, as the triangle is seen edge-on.
            txpos to = slSubtractPoint(point, p[kEdges[e][1]]);
            return Dot(from, to) < 0 ? 1 : 0;
        }
    }
    double alpha = ClampedAngle(m[1], m[2]);
    double beta = ClampedAngle(m[1], m[0]);
    double gamma = ClampedAngle(m[2], m[0]);
    // Each angle of the spherical triangle is pi minus the angle between two edge planes, and the
    // solid angle is their sum minus pi. For corners on the three unit axes seen from the origin,
    // all are pi/2, giving 3 * pi/2 - pi = pi/2, an eighth of the full 4 pi.
    double omega = (kPi - alpha) + (kPi - beta) + (kPi - gamma) - kPi;
    // The sign comes from the stored normal, not from the winding: a face whose normal points away
    // from the point counts as positive.
    double toward = Dot(Scale(a[0], 1.0 / Length(a[0])), normal);
    *sum += toward >= 0 ? omega : -omega;
    return 0;
}

} // namespace

// Measures without changing the mesh and without the margin that slSetMinMaxFacet sets. A mesh
// with no vertices gives the inverted box and still returns 0.
long slMinMaxFacet(txpos* min, txpos* max, const SLfacet* mesh)
{
    if (mesh == nullptr || min == nullptr || max == nullptr)
        return kSlFacetNull;
    RunningBox box;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        for (int i = 0; i < p->count; ++i)
            box.Add(p->vertices[i]);
    if (box.empty)
        EmptyBox(min, max);
    else
        *min = box.min, *max = box.max;
    return 0;
}

namespace {

// Box of the vertices of one polygon, or of a whole mesh, on the kernel's running box.
void FeedPolygon(const tagfacetlist* p)
{
    for (int i = 0; i < p->count; ++i)
        slCompPoint3DMinMaxD(p->vertices[i]);
}

void StoreBox(const tagMinMax3& box, txpos* min, txpos* max)
{
    *min = {box.minx, box.miny, box.minz};
    *max = {box.maxx, box.maxy, box.maxz};
}

} // namespace

long slSetMinMaxFacet(SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    if (mesh->polygons == nullptr)
        return 0; // no vertex to measure: the box stays as it was
    slSetMarginMinMaxD(kSlFacetBoxMargin);
    // The running box is state inside the kernel, since no box object is passed. Each measurement
    // must go init, feed, get, and finish before the next starts; here the whole mesh comes first,
    // then the polygons one by one.
    slInitMinMaxD();
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        FeedPolygon(p);
    tagMinMax3 box;
    slGet3DMinMaxD(&box);
    StoreBox(box, &mesh->boxMin, &mesh->boxMax);
    for (tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        if (p->count > 0) {
            slInitMinMaxD();
            FeedPolygon(p);
            slGet3DMinMaxD(&box);
        }
        StoreBox(box, &p->boxMin, &p->boxMax);
    }
    return 0;
}

long slGetMinMaxFacets(txpos* min, txpos* max, const tagfacets* set)
{
    if (min == nullptr || max == nullptr || set == nullptr)
        return kSlFacetNull;
    RunningBox box = SetBox(set);
    if (box.empty)
        EmptyBox(min, max);
    else
        *min = box.min, *max = box.max;
    return 0;
}

long slSetMinMaxFacets(tagfacets* set)
{
    if (set == nullptr)
        return kSlFacetNull;
    return slGetMinMaxFacets(&set->boxMin, &set->boxMax, set);
}

// Works from the stored box, so slSetMinMaxFacet must have run since the last change of the
// vertices. The centre is the middle of the box, which encloses every vertex but need not give the
// smallest sphere.
long slMakeSphere4Facet(SLfacet* mesh)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    txpos centre = Middle(mesh->boxMin, mesh->boxMax);
    double radius = 0;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next)
        for (int i = 0; i < p->count; ++i)
            radius = std::max(radius, Length(slSubtractPoint(p->vertices[i], centre)));
    mesh->sphereCenter = centre;
    mesh->sphereRadius = static_cast<float>(radius);
    return 0;
}

// Measures the box afresh, so no earlier call is needed, and leaves the stored boxMin and boxMax
// alone. For an empty set the inverted limits cancel, giving centre 0 and radius 0.
long slMakeSphere4Facets(tagfacets* set)
{
    if (set == nullptr)
        return kSlErrGeneral;
    txpos min, max;
    long status = slGetMinMaxFacets(&min, &max, set);
    if (status != 0)
        return status;
    txpos centre = Middle(min, max);
    double radius = 0;
    for (int32_t c = 0; c < set->chunkCount; ++c)
        for (int32_t i = 0; i + 2 < set->chunkValues[c]; i += 3)
            radius = std::max(radius, Length(slSubtractPoint(Vertex(set->vertexChunks[c] + i, 0), centre)));
    set->sphereCenter = centre;
    set->sphereRadius = static_cast<float>(radius);
    return 0;
}

long slMakeSphere4FacetList(tagfacetlist* polygon)
{
    return polygon == nullptr ? kSlFacetNull : 0;
}

namespace {

// Signed volumes of the tetrahedra (origin, P0, P1, P2) of every polygon, and the sum of
// their volume-weighted centroids.
double SignedVolume(const SLfacet* mesh, txpos* moment)
{
    double volume = 0;
    txpos m{0, 0, 0};
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        // Only the first three vertices of a polygon are used, so larger polygons must be split
        // with slTessFacet beforehand for the sums to cover the whole surface.
        if (p->count < 3)
            continue;
        const txpos* v = p->vertices;
        // The sign follows the winding, so over a closed mesh the parts of the tetrahedra outside
        // the solid cancel, wherever the origin lies.
        double vi = Dot(Cross(v[0], v[1]), v[2]) / 6.0;
        volume += vi;
        // A tetrahedron's centroid is the sum of its corners over 4, and the origin adds nothing.
        // For the three unit axis points vi is 1/6 and each moment component 1/24; dividing by the
        // volume gives 1/4.
        m = slAddPoint(m, Scale(slAddPoint(slAddPoint(v[0], v[1]), v[2]), vi / 4.0));
    }
    if (moment != nullptr)
        *moment = m;
    return volume;
}

} // namespace

double slVolumeFacet(const SLfacet* mesh)
{
    // The absolute value makes the result independent of whether the polygons wind outward or
    // inward.
    return std::fabs(SignedVolume(mesh, nullptr));
}

txpos slGravityFacet(const SLfacet* mesh)
{
    txpos moment;
    double volume = std::fabs(SignedVolume(mesh, &moment));
    // The moment keeps its sign while the volume has lost it, so the mesh must be closed, wound
    // outward and of non-zero volume.
    txpos g = Scale(moment, 1.0 / volume);
    double* c[3] = {&g.x, &g.y, &g.z};
    // Clears rounding noise around zero: a coordinate of 3e-12 is returned as exactly 0.
    for (double* v : c)
        if (std::fabs(*v) < kGravityZero)
            *v = 0;
    return g;
}

// Uses the first three vertices, so the polygon must exist and have at least three. Unnormalised,
// the length is twice the area of that triangle. Collinear vertices return a zero or near-zero
// cross product, and the zero vector is never divided.
txpos slGetNrmFacet(const tagfacetlist* polygon, int16_t normalise)
{
    const txpos* v = polygon->vertices;
    txpos n = Cross(slSubtractPoint(v[1], v[0]), slSubtractPoint(v[2], v[0]));
    if (normalise) {
        double length = Length(n);
        if (length > 0)
            n = Scale(n, 1.0 / length);
    }
    return n;
}

long slGetNrmFacets(txpos* normal, const tagfacets* set, long t, int16_t normalise)
{
    if (normal == nullptr || set == nullptr || t < 0 || t >= set->triangleCount)
        return kSlFacetNull;
    txpos v[3];
    slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
    // This must come before the division by the length below. On failure the caller's normal is
    // left untouched.
    if (slCheckTriangleDegenerate(v[0], v[1], v[2]))
        return kSlErrGeneral;
    txpos n = Cross(slSubtractPoint(v[1], v[0]), slSubtractPoint(v[2], v[0]));
    *normal = normalise ? Scale(n, 1.0 / Length(n)) : n;
    return 0;
}

// Returns the number of degenerate triangles. A null set gives an error code instead, so callers
// must tell that apart from a count.
long slCheckFacetsDegenerate(const tagfacets* set)
{
    if (set == nullptr)
        return kSlErrGeneral;
    long count = 0;
    for (int32_t t = 0; t < set->triangleCount; ++t) {
        txpos v[3];
        slGetFposVertexFacets(&v[0], &v[1], &v[2], set, t);
        count += slCheckTriangleDegenerate(v[0], v[1], v[2]);
    }
    return count;
}

long slCheckTriangleDegenerate(txpos p0, txpos p1, txpos p2)
{
    // The cross product measures twice the area, not the shape. A right triangle with legs of 1e-6
    // gives 1e-12 and counts as degenerate although its angles are fine.
    txpos n = Cross(slSubtractPoint(p1, p0), slSubtractPoint(p2, p0));
    return std::fabs(n.x) < kSameTolerance && std::fabs(n.y) < kSameTolerance &&
           std::fabs(n.z) < kSameTolerance;
}

// Compares axis by axis, limit included. Equality does not chain: 0 and 0.8e-10 match, as do
// 0.8e-10 and 1.6e-10, but 0 and 1.6e-10 do not.
long IsSamePos(txpos a, txpos b)
{
    return std::fabs(a.x - b.x) <= kSameTolerance && std::fabs(a.y - b.y) <= kSameTolerance &&
           std::fabs(a.z - b.z) <= kSameTolerance;
}

// Sums the signed solid angles of all triangles as seen from the point. The set has to be closed
// with outward normals for the sum to be meaningful. A point on a corner or edge returns true at
// once.
bool slIsInsideFacetsSphereProjection(const tagfacets* set, txpos point)
{
    if (set == nullptr || set->triangleCount <= 0)
        return false;
    double sum = 0;
    for (int32_t t = 0; t < set->triangleCount; ++t) {
        int32_t slot = set->triangleIndex[t];
        const double* vs = slFacetsVertexSlot(set, slot);
        const float* ns = slFacetsNormalSlot(set, slot);
        txpos p[3] = {Vertex(vs, 0), Vertex(vs, 1), Vertex(vs, 2)};
        if (AddSolidAngle(p, txpos{ns[0], ns[1], ns[2]}, point, &sum))
            return true;
    }
    // The sum is about 4 pi for a point inside and about 0 outside, where near and far faces
    // cancel. The limit of 2 pi lies halfway, which leaves wide room for rounding.
    return sum > 2 * kPi - 1e-10;
}
