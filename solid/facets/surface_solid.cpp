// Surface solids: flat polygons with per-vertex normals and a colour, kept newest first,
// built as boxes and regular frustums, placed with a row-vector matrix and drawn with
// vertex arrays.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "sl_color.h"
#include "sl_geom_status.h"
#include "sl_surface_solid.h"
#include "sl_view.h"
#include "tx_math.h"

namespace {

// Side count that bars and cones use until slSetDivideCntSolid changes it; 48 sides put the
// corners 360 / 48 = 7.5 degrees apart.
constexpr int32_t kDefaultDivideCount = 48;
constexpr int32_t kCoordinatesPerVertex = 3;
constexpr long kShowCullBack = 0x20;
constexpr long kShowKeepColour = 0x100;
// Turns smaller than this (degrees) leave the solid alone.
constexpr double kSmallestTurn = 1e-10;
// Normal components this small are written as 0.
constexpr double kSnapToZero = 1e-10;

// A solid from slCreateSolid passes. Any other coordinate count is refused because the arrays are
// copied and walked as txpos, three doubles to a vertex.
bool Usable(const tagSolid* solid)
{
    return solid != nullptr && solid->coordinates == kCoordinatesPerVertex;
}

// The copy belongs to the caller and is released with std::free. For a count of 0 malloc may
// return null, so slAddSurfSolid treats null as a failure only when the count is positive.
txpos* CopyOf(const txpos* points, long count)
{
    auto* copy = static_cast<txpos*>(std::malloc(sizeof(txpos) * static_cast<size_t>(count)));
    if (copy)
        std::memcpy(copy, points, sizeof(txpos) * static_cast<size_t>(count));
    return copy;
}

// Accepts a half-built surface, since free ignores null arrays. It does not unlink the surface, so
// the list must already point past it.
void FreeSurface(tagSolidSurface* surface)
{
    std::free(surface->vertices);
    std::free(surface->normals);
    std::free(surface);
}

// Applies f to every vertex and normal of every surface; -1 at a surface without arrays
// (the surfaces before it stay changed).
template <typename F>
long ForEachPoint(tagSolid* solid, F f)
{
    if (!Usable(solid))
        return kSlErrGeneral;
    for (tagSolidSurface* s = solid->surfaces; s; s = s->next) {
        if (!s->vertices || !s->normals)
            return kSlErrGeneral;
        for (int32_t i = 0; i < s->count; ++i)
            f(s->vertices[i], s->normals[i]);
    }
    return 0;
}

// Turns about the z axis through the coordinate origin, counter-clockwise for positive angles: 90
// degrees takes (1, 0, 0) to (0, 1, 0). A rotation keeps lengths, so the same formula serves the
// normals.
long TurnAboutZ(tagSolid* solid, double degrees)
{
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    // The braced value is complete before it is assigned, so the new y is still worked out from
    // the old x.
    auto turn = [c, s](txpos& p) { p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z}; };
    return ForEachPoint(solid, [&](txpos& v, txpos& n) {
        turn(v);
        turn(n);
    });
}

// Clears rounding residue: cos(pi / 2) comes out near 6e-17 in doubles and is stored as a plain 0.
double Snapped(double v)
{
    return std::fabs(v) < kSnapToZero ? 0.0 : v;
}

txpos SideNormal(double angle)
{
    return {Snapped(std::cos(angle)), Snapped(std::sin(angle)), 0};
}

// A regular frustum of n sides: top polygon of radius rt at origin z + height, bottom of
// radius rb at origin z; every face counter-clockwise seen from outside.
long SolidBuildFrustum(tagSolid* solid, double rt, double rb, double height, long n, double turn, long colour,
                  txpos o)
{
    if (!Usable(solid) || n < 3)
        return kSlErrGeneral; // fewer than three sides enclose nothing
    // The bottom is stored back to front so that it runs counter-clockwise when seen from below.
    // With n = 4, corner 0 goes to index 3 and corner 3 to index 0.
    std::vector<txpos> top, bottom, up, down;
    try {
        top.resize(n), bottom.resize(n), up.assign(n, {0, 0, 1}), down.assign(n, {0, 0, -1});
    } catch (const std::bad_alloc&) {
        return kSlErrNoMemory;
    }
    const double step = 2.0 * kPi / static_cast<double>(n);
    for (long k = 0; k < n; ++k) {
        const double t = static_cast<double>(k) * step;
        top[k] = {o.x + rt * std::cos(t), o.y + rt * std::sin(t), o.z + height};
        bottom[n - 1 - k] = {o.x + rb * std::cos(t), o.y + rb * std::sin(t), o.z};
    }
    // Undoes the reversed storage, so that bottomAt(k) lies at the same angle as top[k].
    auto bottomAt = [&](long k) { return bottom[n - 1 - k]; };
    // Side k joins corner k - 1 to corner k. The last pass has k = n, where the remainder makes
    // here 0 and closes the ring: for n = 4 it joins corner 3 to corner 0.
    for (long k = 1; k <= n; ++k) {
        const long here = k % n;
        const txpos quad[4] = {bottomAt(k - 1), bottomAt(here), top[here], top[k - 1]};
        // The normal points through the middle of the side, half a step before corner k. With n =
        // 4 the first side spans 0 to 90 degrees and its normal lies at 45.
        const txpos normal = SideNormal(static_cast<double>(k) * step - step / 2.0);
        const txpos normals[4] = {normal, normal, normal, normal};
        slAddSurfSolid(solid, 4, quad, normals, colour);
    }
    slAddSurfSolid(solid, n, top.data(), up.data(), colour);
    slAddSurfSolid(solid, n, bottom.data(), down.data(), colour);
    return std::fabs(turn) > kSmallestTurn ? TurnAboutZ(solid, turn) : 0;
}

} // namespace

tagSolid* slCreateSolid()
{
    auto* solid = static_cast<tagSolid*>(std::calloc(1, sizeof(tagSolid)));
    if (solid) {
        solid->divideCount = kDefaultDivideCount;
        solid->coordinates = kCoordinatesPerVertex;
    }
    return solid;
}

// The result is null in every case, so a caller can assign it back over its own pointer.
tagSolid* slDestroySolid(tagSolid* solid)
{
    if (!solid)
        return nullptr;
    while (tagSolidSurface* s = solid->surfaces) {
        // The head moves on before the surface is freed, because next is read from that surface.
        solid->surfaces = s->next;
        FreeSurface(s);
    }
    std::free(solid);
    return nullptr;
}

// Affects bars and cones built later; surfaces already in the solid stay as they are. The value is
// not checked here: below 3, SolidBuildFrustum refuses to build.
void slSetDivideCntSolid(tagSolid* solid, long count)
{
    if (solid)
        solid->divideCount = static_cast<int32_t>(count);
}

// Both arrays are copied, so the caller keeps its own and may pass locals, as the builders here
// do. The surface is linked in as the last step, so a failure leaves the solid unchanged.
long slAddSurfSolid(tagSolid* solid, long count, const txpos* vertices, const txpos* normals, long colour)
{
    if (!Usable(solid) || !vertices || !normals || count < 0)
        return kSlErrGeneral;
    auto* s = static_cast<tagSolidSurface*>(std::calloc(1, sizeof(tagSolidSurface)));
    if (s) {
        s->vertices = CopyOf(vertices, count);
        s->normals = CopyOf(normals, count);
    }
    if (!s || (count > 0 && (!s->vertices || !s->normals))) {
        if (s)
            FreeSurface(s);
        return kSlErrNoMemory;
    }
    s->count = static_cast<int32_t>(count);
    s->colour = static_cast<int32_t>(colour);
    s->next = solid->surfaces;
    solid->surfaces = s;
    return 0;
}

// The sizes do not follow the x, y, z order: a runs along x, b along z and c along y. With a = 2,
// b = 3, c = 4 and o at zero, the opposite corner is (2, 4, 3).
long slBuildSolidBox(tagSolid* solid, double a, double b, double c, long colour, txpos o)
{
    const double X = o.x + a, Y = o.y + c, Z = o.z + b;
    // For positive sizes the corners of each face run counter-clockwise seen from outside, in
    // agreement with its normal. Back-face culling in slShowSolid depends on that order, so
    // reordering corners can make a face vanish.
    const struct {
        txpos normal;
        txpos corners[4];
    } faces[] = {
        {{0, -1, 0}, {{o.x, o.y, o.z}, {X, o.y, o.z}, {X, o.y, Z}, {o.x, o.y, Z}}},
        {{0, 1, 0}, {{o.x, Y, Z}, {X, Y, Z}, {X, Y, o.z}, {o.x, Y, o.z}}},
        {{0, 0, 1}, {{o.x, o.y, Z}, {X, o.y, Z}, {X, Y, Z}, {o.x, Y, Z}}},
        {{1, 0, 0}, {{X, o.y, o.z}, {X, Y, o.z}, {X, Y, Z}, {X, o.y, Z}}},
        {{-1, 0, 0}, {{o.x, o.y, o.z}, {o.x, o.y, Z}, {o.x, Y, Z}, {o.x, Y, o.z}}},
        {{0, 0, -1}, {{o.x, o.y, o.z}, {o.x, Y, o.z}, {X, Y, o.z}, {X, o.y, o.z}}},
    };
    for (const auto& f : faces) {
        const txpos normals[4] = {f.normal, f.normal, f.normal, f.normal};
        slAddSurfSolid(solid, 4, f.corners, normals, colour);
    }
    return 0;
}

long slBuildSolidBar(tagSolid* solid, double diameter, double height, long colour, txpos origin)
{
    // Tested here because divideCount is read from the solid before SolidBuildFrustum makes its
    // own check.
    if (!solid)
        return kSlErrGeneral;
    return SolidBuildFrustum(solid, diameter / 2.0, diameter / 2.0, height, solid->divideCount, 0, colour, origin);
}

long slBuildSolidCone(tagSolid* solid, double topDiameter, double bottomDiameter, double height, long colour,
                      txpos origin)
{
    if (!solid)
        return kSlErrGeneral;
    return SolidBuildFrustum(solid, topDiameter / 2.0, bottomDiameter / 2.0, height, solid->divideCount, 0, colour, origin);
}

// The diameter is that of the circle through the corners: 4 sides and diameter 2 give edges of
// about 1.414. Corner 0 starts on the +x side, and turnAngle is in degrees.
long slBuildSolidPrism(tagSolid* solid, double diameter, double height, long sides, double turnAngle, long colour,
                       txpos origin)
{
    return SolidBuildFrustum(solid, diameter / 2.0, diameter / 2.0, height, sides, turnAngle, colour, origin);
}

long slBuildSolidPyramid(tagSolid* solid, double topDiameter, double bottomDiameter, double height, long sides,
                         double turnAngle, long colour, txpos origin)
{
    return SolidBuildFrustum(solid, topDiameter / 2.0, bottomDiameter / 2.0, height, sides, turnAngle, colour, origin);
}

// The translation sits in m[12] to m[14] and is added to vertices but not to normals, which are
// directions. Normals go through the 3x3 part without being rescaled, so they keep unit length
// when that part is a rotation. Elements 3, 7, 11 and 15 are not read.
long slMultiM4x4Solid(tagSolid* solid, const tagSLm4x4s* matrix)
{
    if (!matrix)
        return kSlErrGeneral;
    const double* m = matrix->m;
    auto linear = [m](const txpos& p) {
        return txpos{p.x * m[0] + p.y * m[4] + p.z * m[8], p.x * m[1] + p.y * m[5] + p.z * m[9],
                     p.x * m[2] + p.y * m[6] + p.z * m[10]};
    };
    return ForEachPoint(solid, [&](txpos& v, txpos& n) {
        const txpos turned = linear(v);
        v = {turned.x + m[12], turned.y + m[13], turned.z + m[14]};
        n = linear(n);
    });
}

long slShowSolid(const tagSolid* solid, long flags)
{
    if (!solid)
        return kSlErrGeneral;
    slRender(flags);
    const bool cull = (flags & kShowCullBack) != 0;
    if (cull) {
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const tagSolidSurface* s = solid->surfaces; s; s = s->next) {
        if (!(flags & kShowKeepColour))
            slSetColor(s->colour);
        // GL reads the solid's own arrays during glDrawArrays. Stride 0 means tightly packed
        // vertices, and GL_POLYGON expects a convex outline, which surfaces passed to
        // slAddSurfSolid must therefore have.
        glVertexPointer(solid->coordinates, GL_DOUBLE, 0, s->vertices);
        glNormalPointer(GL_DOUBLE, 0, s->normals);
        glDrawArrays(GL_POLYGON, 0, s->count);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (cull)
        glDisable(GL_CULL_FACE);
    return 0;
}
