// The swept surface of a tool, holder or attachment part along a straight move, built as prism
// faces in the sweep builder's element lists.
#include "gridstock/sweep_prisms.h"

#include <cmath>

#include "sl_facets.h"
#include "sl_matrix.h"
#include "core/engine_status.h"
#include "sl_vec.h"

namespace {

// Serves two scales: raw cross products, which shrink with a triangle's area, and the z of unit
// normals. Perpendicular edges 1e-6 long give a cross product of 1e-12, so such a triangle counts
// as having no normal.
constexpr double kTiny = 1e-10;

bool moves(const SweepBuilder& b)
{
    const txpos& d = b.displacement;
    return d.x != 0 || d.y != 0 || d.z != 0;
}

// A side face of a prism counts when it has a normal, is not vertical and does not look back.
bool sideFace(txpos& m, const txpos& a, const txpos& bb, const txpos& a2, const SweepBuilder& b)
{
    // The order matters: m is filled only when the first test succeeds, and the later tests read
    // it. An edge parallel to the move spans no area with it, so it ends here without a face.
    return sweepTriangleNormal(&m, a, bb, a2) == 0 && std::fabs(m.z) > kTiny && slvec::Dot(m, b.direction) >= -kTiny;
}

struct Face {
    txpos p[4];
    int corners; // 3 or 4
};

// The normal of corners 0 to 2 stands for the whole face, so a quad is judged and stored by its
// first half; a face without that normal adds nothing.
void storeOrSweep(const Face& f, const SweepRingStack& stack, SweepBuilder& b)
{
    txpos n;
    if (sweepTriangleNormal(&n, f.p[0], f.p[1], f.p[2]) != 0)
        return;
    const auto store = [&] {
        sweepAddElement(f.p[0], f.p[1], f.p[2], n, b);
        if (f.corners == 4)
            sweepAddElement(f.p[0], f.p[2], f.p[3], n, b);
    };
    if (!moves(b)) {
        store();
        return;
    }
    const double ahead = slvec::Dot(n, b.direction);
    // A face exactly perpendicular to the motion has ahead = 0: the coarse pass counts it as not
    // forward (0 <= 1e-10), the exact pass sweeps it (0 is not below -1e-10).
    if (stack.exact ? ahead < -kSweepForwardLimit : ahead <= kSweepForwardLimit) {
        if (stack.keepStartPose)
            store();
        return;
    }
    if (f.corners == 3)
        sweepAddTrianglePrism(f.p[0], f.p[1], f.p[2], n, b);
    else
        sweepAddQuadPrism(f.p[0], f.p[1], f.p[2], f.p[3], n, b);
}

} // namespace

// On failure `out` stays unwritten, so callers must test the result before reading it. Corners
// (0,0,0), (1,0,0), (0,1,0) give (0,0,1): counter-clockwise corners look at the viewer.
long sweepTriangleNormal(txpos* out, const txpos& v0, const txpos& v1, const txpos& v2)
{
    const txpos a = slvec::Sub(v1, v0), c = slvec::Sub(v2, v0);
    const txpos n{a.y * c.z - a.z * c.y, a.z * c.x - a.x * c.z, a.x * c.y - a.y * c.x};
    if (std::fabs(n.x) < kTiny && std::fabs(n.y) < kTiny && std::fabs(n.z) < kTiny)
        return kEngFailed;
    const double len = std::sqrt(slvec::Dot(n, n));
    *out = {n.x / len, n.y / len, n.z / len};
    return 0;
}

void sweepAddElement(const txpos& v0, const txpos& v1, const txpos& v2, const txpos& normal, SweepBuilder& b)
{
    // The first list is made on demand. If no list can be had, here or when a full one needs a
    // successor, the triangle is dropped without a report.
    if (!b.currentList) {
        b.firstList = b.currentList = slCreateFacetElmList();
        if (!b.currentList)
            return;
    }
    if (b.currentList->elementCount >= kSlFacetElmCapacity) {
        tagfacetelmlists* next = slCreateFacetElmList();
        if (!next)
            return;
        b.currentList->nextBlock = next;
        b.currentList = next;
    }
    slAddFacetElmList(b.currentList, v0, v1, v2, normal, normal, normal);
}

void sweepAddTrianglePrism(const txpos& p0, const txpos& p1, const txpos& p2, const txpos& n, SweepBuilder& b)
{
    const txpos& d = b.displacement;
    const txpos p[3] = {p0, p1, p2};
    // Each edge spans a parallelogram with the move. For corners (0,0,0), (1,0,0), (0,1,0) moved
    // by (1,0,1), with b.direction along the move, the first edge's face is vertical and left out;
    // the other two give two elements each, and the caps below bring the total to six.
    for (int e = 0; e < 3; ++e) {
        const txpos &pa = p[e], &pb = p[(e + 1) % 3];
        const txpos pa2 = slvec::Add(pa, d), pb2 = slvec::Add(pb, d);
        txpos m, m2;
        if (!sideFace(m, pa, pb, pa2, b))
            continue;
        sweepAddElement(pa, pb, pa2, m, b);
        if (sweepTriangleNormal(&m2, pb, pb2, pa2) == 0)
            sweepAddElement(pb, pb2, pa2, m2, b);
    }
    if (std::fabs(n.z) > kTiny) {
        sweepAddElement(slvec::Add(p0, d), slvec::Add(p1, d), slvec::Add(p2, d), n, b);
        // The start cap closes the prism from behind, so its corners run the other way round and
        // its normal is negated to match.
        sweepAddElement(p0, p2, p1, slvec::Neg(n), b);
    }
}

void sweepAddQuadPrism(const txpos& p0, const txpos& p1, const txpos& p2, const txpos& p3, const txpos& n,
                       SweepBuilder& b)
{
    const txpos& d = b.displacement;
    const txpos p[4] = {p0, p1, p2, p3};
    for (int e = 0; e < 4; ++e) {
        const txpos &pa = p[e], &pb = p[(e + 1) % 4];
        const txpos pa2 = slvec::Add(pa, d), pb2 = slvec::Add(pb, d);
        txpos m;
        if (!sideFace(m, pa, pb, pa2, b))
            continue;
        sweepAddElement(pa, pb, pa2, m, b);
        sweepAddElement(pb, pb2, pa2, m, b);
    }
    if (std::fabs(n.z) > kTiny) {
        sweepAddElement(slvec::Add(p0, d), slvec::Add(p1, d), slvec::Add(p2, d), n, b);
        sweepAddElement(slvec::Add(p0, d), slvec::Add(p2, d), slvec::Add(p3, d), n, b);
        // Both caps split along the diagonal from corner 0 to corner 2, the start cap with
        // reversed corners to look backward.
        sweepAddElement(p0, p3, p2, slvec::Neg(n), b);
        sweepAddElement(p0, p2, p1, slvec::Neg(n), b);
    }
}

void sweepAddRingStackFaces(const SweepRingStack& stack, SweepBuilder& b)
{
    const auto& R = stack.rings;
    const size_t m = R.size();
    if (m == 0)
        return;
    // The first ring's corner count is used for all the rings, so every ring needs at least that
    // many corners.
    const size_t q = R[0].size();
    size_t firstBand = 0;
    if (stack.tipClosure && m > 1) {
        // This fan replaces both the bottom disc and the band between rings 0 and 1, which is why
        // the bands then start at ring 1. Corner k + 1 comes before k so that the normals point
        // down and out. A single ring has no ring 1 and uses the bottom centre.
        for (size_t k = 0; k < q; ++k)
            storeOrSweep({{R[0][0], R[1][(k + 1) % q], R[1][k]}, 3}, stack, b);
        firstBand = 1;
    } else {
        for (size_t k = 0; k < q; ++k)
            storeOrSweep({{stack.bottomCentre, R[0][(k + 1) % q], R[0][k]}, 3}, stack, b);
    }
    for (size_t j = firstBand; j + 1 < m; ++j)
        for (size_t k = 0; k < q; ++k) {
            const size_t k1 = (k + 1) % q;
            storeOrSweep({{R[j][k], R[j][k1], R[j + 1][k1], R[j + 1][k]}, 4}, stack, b);
        }
    for (size_t k = 0; k < q; ++k)
        storeOrSweep({{R[m - 1][k], R[m - 1][(k + 1) % q], stack.topCentre}, 3}, stack, b);
}

namespace {

// Copies the builder's rings and leaves `exact` off, so perpendicular faces are not swept. The tip
// closure asked for takes effect only when the builder's levels start at 0.
SweepRingStack hexagonStack(const SweepBuilder& b, bool tipClosure)
{
    SweepRingStack stack;
    stack.rings.assign(static_cast<size_t>(b.ringCount), {});
    for (int32_t n = 0; n < b.ringCount; ++n)
        stack.rings[static_cast<size_t>(n)].assign(std::begin(b.rings[n]), std::end(b.rings[n]));
    stack.bottomCentre = b.bottomCentre, stack.topCentre = b.topCentre;
    stack.tipClosure = tipClosure && b.firstLevel == 0;
    stack.keepStartPose = true;
    return stack;
}

} // namespace

void sweepBuildElementListA(SweepBuilder& b)
{
    // The faces must be in the element lists before the rasteriser is called on the builder.
    sweepAddRingStackFaces(hexagonStack(b, true), b);
    sweepRasterElementsToBlocks(b, kSweepTool);
}

void sweepBuildElementListB(SweepBuilder& b)
{
    sweepAddRingStackFaces(hexagonStack(b, false), b);
    sweepRasterElementsToBlocks(b, b.kind);
}

void sweepBuildToolElements(SweepBuilder& b, const tagfacets& part, const tagSLm4x4s& placement)
{
    for (int32_t t = 0; t < part.triangleCount; ++t) {
        txpos v[3];
        if (slGetFposVertexFacets(&v[0], &v[1], &v[2], &part, t) != 0)
            continue;
        // Placing the corners before taking the normal lets the normal follow the placement's
        // rotation, so it can be compared with the move's direction. This method only fills the
        // element lists; rasterising them is left to the caller.
        for (txpos& p : v)
            p = slvec::Add(slMultiM4x4(p, &placement), b.start);
        txpos n;
        if (sweepTriangleNormal(&n, v[0], v[1], v[2]) != 0)
            continue;
        if (!moves(b))
            sweepAddElement(v[0], v[1], v[2], n, b);
        else if (slvec::Dot(n, b.direction) > kSweepForwardLimit)
            sweepAddTrianglePrism(v[0], v[1], v[2], n, b);
    }
}
