// Simple solids built straight into polygon meshes (box, divided box, cylinder or cone,
// tube, latitude-longitude sphere), the fan split of polygons into triangles, and the
// element buffer through which callers collect triangles for a triangle set.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "facets/facet_internal.h"
#include "tx_math.h"

using namespace slfacet;

namespace {

// Adds one flat triangle (the normal on all three vertices).
long AddFlatTriangle(SLfacet* mesh, txpos a, txpos b, txpos c, txpos normal, long colour)
{
    const txpos v[3] = {a, b, c};
    return slAddFacet(mesh, v, &normal, 3, colour, 0);
}

// Moves a finished mesh to its position and measures its box and bounding sphere.
long PlaceMesh(SLfacet* mesh, txpos position, bool sphere)
{
    long status = slTransFacet(mesh, position);
    if (status == 0)
        status = slSetMinMaxFacet(mesh);
    if (status == 0 && sphere)
        status = slMakeSphere4Facet(mesh);
    return status;
}

// Cos and sin of angle i * step, exact at angle 0.
txpos CircleDirection(long i, double step)
{
    if (i == 0)
        return {1, 0, 0};
    return {std::cos(i * step), std::sin(i * step), 0};
}

} // namespace

long slBuildFacetBox(SLfacet* mesh, double sizeX, double sizeY, double sizeZ, long colour, txpos position)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    slResetFacet(mesh);
    const double a = sizeX / 2, b = sizeY / 2, c = sizeZ / 2;
    struct Face {
        txpos normal;
        txpos p[4]; // triangles (p0, p1, p2) and (p0, p2, p3)
    };
    const Face faces[6] = {
        {{1, 0, 0}, {{a, b, -c}, {a, b, c}, {a, -b, c}, {a, -b, -c}}},
        {{-1, 0, 0}, {{-a, -b, -c}, {-a, -b, c}, {-a, b, c}, {-a, b, -c}}},
        {{0, 1, 0}, {{-a, b, c}, {a, b, c}, {a, b, -c}, {-a, b, -c}}},
        {{0, -1, 0}, {{-a, -b, -c}, {a, -b, -c}, {a, -b, c}, {-a, -b, c}}},
        {{0, 0, 1}, {{a, -b, c}, {a, b, c}, {-a, b, c}, {-a, -b, c}}},
        {{0, 0, -1}, {{-a, -b, -c}, {-a, b, -c}, {a, b, -c}, {a, -b, -c}}},
    };
    for (const Face& f : faces) {
        long status = AddFlatTriangle(mesh, f.p[0], f.p[1], f.p[2], f.normal, colour);
        if (status == 0)
            status = AddFlatTriangle(mesh, f.p[0], f.p[2], f.p[3], f.normal, colour);
        if (status != 0)
            return status;
    }
    return PlaceMesh(mesh, position, true);
}

namespace {

// One face of the divided box: a grid of cells over two axes of the box, at a fixed value
// of the third. corner(u, v) gives the point of grid node (u, v).
template <typename Corner>
void AddGridFace(SLfacet* mesh, long cellsU, long cellsV, txpos normal, long colour, Corner corner)
{
    for (long u = 0; u < cellsU; ++u) {
        for (long v = 0; v < cellsV; ++v) {
            txpos p00 = corner(u, v), p10 = corner(u + 1, v), p11 = corner(u + 1, v + 1);
            txpos p01 = corner(u, v + 1);
            // A triangle that cannot be made is skipped; the box is still usable.
            AddFlatTriangle(mesh, p00, p10, p11, normal, colour);
            AddFlatTriangle(mesh, p00, p11, p01, normal, colour);
        }
    }
}

} // namespace

long slBuildFacetDividedBox(SLfacet* mesh, double sizeX, double sizeY, double sizeZ, long cellsX,
                            long cellsY, long cellsZ, long colour, txpos position)
{
    if (mesh == nullptr || cellsX <= 0 || cellsY <= 0 || cellsZ <= 0)
        return kSlFacetNull;
    const double x0 = position.x - sizeX / 2, y0 = position.y - sizeY / 2, z0 = position.z - sizeZ / 2;
    const double dx = sizeX / cellsX, dy = sizeY / cellsY, dz = sizeZ / cellsZ;
    const double x1 = position.x + sizeX / 2, y1 = position.y + sizeY / 2, z1 = position.z + sizeZ / 2;
    auto X = [&](long i) { return x0 + i * dx; };
    auto Y = [&](long j) { return y0 + j * dy; };
    auto Z = [&](long l) { return z0 + l * dz; };
    AddGridFace(mesh, cellsX, cellsY, {0, 0, 1}, colour, [&](long i, long j) { return txpos{X(i), Y(j), z1}; });
    AddGridFace(mesh, cellsY, cellsX, {0, 0, -1}, colour, [&](long j, long k) { return txpos{X(k), Y(j), z0}; });
    AddGridFace(mesh, cellsY, cellsZ, {1, 0, 0}, colour, [&](long k, long l) { return txpos{x1, Y(k), Z(l)}; });
    AddGridFace(mesh, cellsZ, cellsY, {-1, 0, 0}, colour, [&](long l, long m) { return txpos{x0, Y(m), Z(l)}; });
    AddGridFace(mesh, cellsZ, cellsX, {0, 1, 0}, colour, [&](long m, long i) { return txpos{X(i), y1, Z(m)}; });
    AddGridFace(mesh, cellsX, cellsZ, {0, -1, 0}, colour, [&](long i, long l) { return txpos{X(i), y0, Z(l)}; });
    long status = slSetMinMaxFacet(mesh);
    if (status != 0)
        return status;
    return slMakeSphere4Facet(mesh);
}

namespace {

// Adds one polygon of count vertices with per-vertex normals; -1 when it cannot be made.
long AddPolygon(SLfacet* mesh, const txpos* vertices, const txpos* normals, long count, long colour)
{
    if (count < 3)
        return kSlErrGeneral;
    return slAddFacet(mesh, vertices, normals, count, colour, 1);
}

// A disc of n vertices at height z, radius r, walking the angles i * step.
long AddDisc(SLfacet* mesh, long n, double r, double z, double step, txpos normal, long colour)
{
    txpos* vertices = static_cast<txpos*>(std::calloc(n > 0 ? n : 1, sizeof(txpos)));
    txpos* normals = static_cast<txpos*>(std::calloc(n > 0 ? n : 1, sizeof(txpos)));
    long status = kSlErrGeneral;
    if (vertices != nullptr && normals != nullptr) {
        for (long i = 0; i < n; ++i) {
            txpos d = CircleDirection(i, step);
            vertices[i] = {r * d.x, r * d.y, z};
            normals[i] = normal;
        }
        status = AddPolygon(mesh, vertices, normals, n, colour);
    }
    std::free(vertices);
    std::free(normals);
    return status;
}

// Quadrilateral i of a band between two rings: (r0 at z0, angle i), (r0 at z0, angle j),
// (r1 at z1, angle j), (r1 at z1, angle i), with radial normals times `facing`. A band
// facing the axis (a tube's inner wall) runs the other way round, so that its winding
// agrees with its normals and the tube stays a closed, outward-facing solid.
long AddBandQuad(SLfacet* mesh, long i, long n, double step, double r0, double z0, double r1, double z1,
                 double facing, long colour)
{
    txpos di = CircleDirection(i, step), dj = CircleDirection((i + 1) % n, step);
    txpos v[4] = {{r0 * di.x, r0 * di.y, z0}, {r0 * dj.x, r0 * dj.y, z0},
                  {r1 * dj.x, r1 * dj.y, z1}, {r1 * di.x, r1 * di.y, z1}};
    txpos nv[4] = {Scale(di, facing), Scale(dj, facing), Scale(dj, facing), Scale(di, facing)};
    if (facing < 0) {
        std::swap(v[1], v[3]);
        std::swap(nv[1], nv[3]);
    }
    return AddPolygon(mesh, v, nv, 4, colour);
}

// Quadrilateral i of a flat ring between radii R and r at height z (angles negated below).
long AddRingQuad(SLfacet* mesh, long i, long n, double step, double R, double r, double z, txpos normal,
                 long colour)
{
    txpos di = CircleDirection(i, step), dj = CircleDirection((i + 1) % n, step);
    const txpos v[4] = {{R * di.x, R * di.y, z}, {R * dj.x, R * dj.y, z},
                        {r * dj.x, r * dj.y, z}, {r * di.x, r * di.y, z}};
    return slAddFacet(mesh, v, &normal, 4, colour, 0);
}

long FinishRound(SLfacet* mesh, txpos position, bool sphere)
{
    long status = slTessFacet(mesh);
    return status != 0 ? status : PlaceMesh(mesh, position, sphere);
}

} // namespace

long slBuildFacetCylinder(SLfacet* mesh, double topDiameter, double bottomDiameter, double height,
                          long colour, long segments, txpos position)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    slResetFacet(mesh);
    if (segments < 3)
        return kSlErrGeneral;
    const double step = 2 * kPi / segments, r1 = topDiameter / 2, r2 = bottomDiameter / 2;
    long status = AddDisc(mesh, segments, r1, height, step, {0, 0, 1}, colour);
    if (status == 0)
        status = AddDisc(mesh, segments, r2, 0, -step, {0, 0, -1}, colour);
    for (long i = 0; i < segments && status == 0; ++i)
        status = AddBandQuad(mesh, i, segments, step, r2, 0, r1, height, 1, colour);
    return status != 0 ? status : FinishRound(mesh, position, true);
}

long slBuildFacetCylinderEx(SLfacet* mesh, double outerDiameter, double innerDiameter, double height,
                            long colour, long segments, txpos position)
{
    if (mesh == nullptr)
        return kSlFacetNull;
    slResetFacet(mesh);
    if (segments <= 0)
        return slTessFacet(mesh);
    const double step = 2 * kPi / segments, R = outerDiameter / 2, r = innerDiameter / 2;
    long status = 0;
    for (long i = 0; i < segments && status == 0; ++i)
        status = AddRingQuad(mesh, i, segments, step, R, r, height, {0, 0, 1}, colour);
    for (long i = 0; i < segments && status == 0; ++i)
        status = AddRingQuad(mesh, i, segments, -step, R, r, 0, {0, 0, -1}, colour);
    for (long i = 0; i < segments && status == 0; ++i)
        status = AddBandQuad(mesh, i, segments, step, R, 0, R, height, 1, colour);
    for (long i = 0; i < segments && status == 0; ++i)
        status = AddBandQuad(mesh, i, segments, step, r, 0, r, height, -1, colour);
    return status != 0 ? status : FinishRound(mesh, position, false);
}

namespace {

constexpr double kLatitudeStep = 0.17453292519943295;  // 10 degrees
constexpr double kLongitudeStep = 0.2617993877991494;  // 15 degrees
constexpr double kQuarterTurn = kPi / 2;

txpos SphereDirection(double theta, double phi)
{
    return {std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta), std::sin(phi)};
}

long AddSphereTriangle(SLfacet* mesh, double r, const txpos* directions)
{
    const txpos v[3] = {Scale(directions[0], r), Scale(directions[1], r), Scale(directions[2], r)};
    return slAddFacet(mesh, v, directions, 3, 0, 1);
}

} // namespace

long slConvertSpheretoFacet(SLfacet* destination, const SLfacet* source, const tagSLm4x4s* matrix)
{
    if (destination == nullptr || source == nullptr || matrix == nullptr)
        return kSlFacetNull;
    const double r = source->sphereRadius;
    SLfacet sphere{};
    for (int b = 0; b < 18; ++b) {
        const double phi0 = b * kLatitudeStep - kQuarterTurn, phi1 = (b + 1) * kLatitudeStep - kQuarterTurn;
        for (int i = 0; i < 24; ++i) {
            const double t0 = i * kLongitudeStep, t1 = (i + 1) * kLongitudeStep;
            txpos p00 = SphereDirection(t0, phi0), p10 = SphereDirection(t1, phi0);
            txpos p01 = SphereDirection(t0, phi1), p11 = SphereDirection(t1, phi1);
            if (b == 0) {
                const txpos tri[3] = {{0, 0, -1}, p11, p01};
                AddSphereTriangle(&sphere, r, tri);
            } else if (b == 17) {
                const txpos tri[3] = {{0, 0, 1}, p00, p10};
                AddSphereTriangle(&sphere, r, tri);
            } else {
                const txpos first[3] = {p00, p10, p01}, second[3] = {p10, p11, p01};
                AddSphereTriangle(&sphere, r, first);
                AddSphereTriangle(&sphere, r, second);
            }
        }
    }
    slTransFacet(&sphere, source->sphereCenter);
    slMultiM4x4Facet(&sphere, matrix);
    // The sphere's polygons go in front of what the destination holds.
    tagfacetlist* tail = sphere.polygons;
    if (tail != nullptr) {
        while (tail->next != nullptr)
            tail = tail->next;
        tail->next = destination->polygons;
        destination->polygons = sphere.polygons;
        sphere.polygons = nullptr;
    }
    slResetFacet(&sphere);
    slSetMinMaxFacet(destination);
    return 0;
}

long slTessFacet(SLfacet* mesh)
{
    if (mesh == nullptr || mesh->polygons == nullptr)
        return kSlErrGeneral;
    SLfacet* scratch = slCreateFacet();
    if (scratch == nullptr)
        return kSlErrGeneral;
    for (const tagfacetlist* p = mesh->polygons; p != nullptr; p = p->next) {
        for (int i = 0; i + 2 < p->count; ++i) {
            const int k[3] = {0, i + 1, i + 2};
            txpos v[3], n[3];
            for (int c = 0; c < 3; ++c) {
                v[c] = p->vertices[k[c]];
                n[c] = UnpackNormal(p->records[k[c]]);
            }
            long status = slAddFacet(scratch, v, n, 3, static_cast<uint8_t>(p->records[0].spare), 1);
            if (status != 0) {
                slDestroyFacet(scratch);
                return status;
            }
        }
    }
    slResetFacet(mesh);
    mesh->polygons = scratch->polygons;
    scratch->polygons = nullptr;
    slDestroyFacet(scratch);
    long status = slSetMinMaxFacet(mesh);
    return status != 0 ? status : slMakeSphere4Facet(mesh);
}

tagfacetelmlists* slCreateFacetElmList()
{
    return static_cast<tagfacetelmlists*>(std::calloc(1, sizeof(tagfacetelmlists)));
}

tagfacetelmlists* slDestroyFacetElmList(tagfacetelmlists* block)
{
    std::free(block);
    return nullptr;
}

long slAddFacetElmList(tagfacetelmlists* block, txpos v0, txpos v1, txpos v2, txpos n0, txpos n1, txpos n2)
{
    if (block == nullptr || block->elementCount < 0 || block->elementCount >= kSlFacetElmCapacity)
        return kSlErrGeneral;
    tagfacetelm& e = block->elements[block->elementCount++];
    const txpos v[3] = {v0, v1, v2}, n[3] = {n0, n1, n2};
    for (int k = 0; k < 3; ++k) {
        e.vertices[3 * k] = v[k].x;
        e.vertices[3 * k + 1] = v[k].y;
        e.vertices[3 * k + 2] = v[k].z;
        e.normals[3 * k] = static_cast<float>(n[k].x);
        e.normals[3 * k + 1] = static_cast<float>(n[k].y);
        e.normals[3 * k + 2] = static_cast<float>(n[k].z);
    }
    return 0;
}

tagfacets* slBuildFacetFromElm(const tagfacetelmlists* block, long colour)
{
    if (block == nullptr)
        return nullptr;
    long total = 0;
    for (const tagfacetelmlists* b = block; b != nullptr; b = b->nextBlock)
        total += b->elementCount;
    tagfacets* set = slCreateFacets(total);
    if (set == nullptr)
        return nullptr;
    long t = 0;
    for (const tagfacetelmlists* b = block; b != nullptr; b = b->nextBlock)
        for (int32_t k = 0; k < b->elementCount; ++k, ++t)
            slInputArrayFacets(set, t, b->elements[k].vertices, b->elements[k].normals, colour, 1);
    return set;
}
