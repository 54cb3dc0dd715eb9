// Spheres against triangles: the walk down a triangle set's tree that keeps the nearest
// triangle within the radius, and the test against one polygon. Both rest on the closest
// point of a triangle to a point.
#include <cfloat>
#include <cmath>

#include "collision/aabb_model.h"
#include "collision/query_checks.h"
#include "sl_collision_query.h"
#include "sl_vec.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_geom_status.h"

namespace {

using slvec::Dot;
using slvec::Sub;

// A triangle at squared distance e is within reach when e - r² stays below this.
constexpr double kReachTolerance = 1e-10;

// The state of one query, passed by reference down the whole walk. The entry function sets the
// sphere in the set's own coordinates; the leaves lower nearest as closer triangles turn up. The
// radius never shrinks with it, so boxes are pruned against the same limit throughout.
struct tagaabbspherecollider {
    txpos centre;
    double squaredRadius;
    double nearest;
    long nearestTriangle;
    txpos closest;
    long result;  // bit 0 a triangle within the radius; -1 a missing node
    tagfacets* set;
    tagaabbtreemodel* tree;
};

txpos AddScaled(const txpos& a, const txpos& d, double f)
{
    return txpos{a.x + d.x * f, a.y + d.y * f, a.z + d.z * f};
}

// The point of triangle abc closest to p, by its vertex, edge and face regions in turn.
txpos ClosestPointOnTri(const txpos& p, const txpos& a, const txpos& b, const txpos& c)
{
    // The early returns depend on their order, since later tests assume the earlier regions are
    // ruled out. With a (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 is 2, d3 is -2 and vc is
    // -8, so the edge ab answers at 2 / 4 of its length: (1,0,0).
    const txpos ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
    const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const txpos bp = Sub(p, b);
    const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return AddScaled(a, ab, d1 / (d1 - d3));
    const txpos cp = Sub(p, c);
    const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return AddScaled(a, ac, d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
        return AddScaled(b, Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here the projection of p falls inside the face, and va, vb, vc are the unnormalised weights
    // of a, b and c. In the same triangle p (0.5,0.5,1) gives 8, 4 and 4, hence (0.5,0.5,0).
    const double denom = 1 / (va + vb + vc);
    return AddScaled(AddScaled(a, ab, vb * denom), ac, vc * denom);
}

double SquaredDistanceToBox(const txpos& p, const tagaabbnodebox& b)
{
    const double pc[3] = {p.x, p.y, p.z}, bc[3] = {b.cx, b.cy, b.cz}, h[3] = {b.hx, b.hy, b.hz};
    // Only the axes where p lies outside the box add to the sum, so a point inside gets 0. For
    // half sizes of 1 about the origin, (3,2,0) gives 4 + 1 = 5.
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double out = std::fabs(pc[i] - bc[i]) - h[i];
        if (out > 0)
            sum += out * out;
    }
    return sum;
}

void SphereAtLeaf(tagaabbspherecollider& c, long triangle)
{
    const double* v = slFacetsVertexSlot(c.set, c.set->triangleIndex[triangle]);
    const txpos k = ClosestPointOnTri(c.centre, txpos{v[0], v[1], v[2]}, txpos{v[3], v[4], v[5]},
                                      txpos{v[6], v[7], v[8]});
    const txpos gap = Sub(k, c.centre);
    const double e = Dot(gap, gap);
    if (e - c.squaredRadius >= kReachTolerance)
        return;
    // The strict comparison keeps the first triangle found when two are equally near.
    if (std::sqrt(e) < c.nearest) {
        c.nearest = std::sqrt(e);
        c.nearestTriangle = triangle;
        c.closest = k;
    }
    c.result |= 1;
}

void ColSphereXFacetNode(tagaabbspherecollider& c, const tagoptaabbtreenode* node)
{
    // Recursion takes the first child and the loop goes on with the second, so the stack grows
    // only along first children.
    for (;;) {
        if (!node || !node->box) {
            c.result = -1;
            return;
        }
        if (SquaredDistanceToBox(c.centre, *node->box) > c.squaredRadius)
            return;
        if (node->IsLeaf()) {
            SphereAtLeaf(c, node->Triangle());
            return;
        }
        ColSphereXFacetNode(c, node->First());
        node = node->Second();
    }
}

} // namespace

SL_API long slCollisionSphereXFacets(tagfacets* set, const txpos* centre, double radius, const tagSLm4x4s* m,
                                     double* distance)
{
    // Writing the radius test as a negated >= also refuses NaN; a radius of 0 is allowed.
    if (!set || !centre || !set->aabbTree || !set->aabbTree->tree || !FinitePos(*centre) || !(radius >= 0) ||
        !std::isfinite(radius) || (m && !FiniteMatrix(*m)))
        return kSlErrGeneral;
    tagaabbspherecollider c{};
    c.centre = *centre;
    // The centre is taken back through the inverse instead of moving the triangles, so radius and
    // distance are lengths in the set's coordinates.
    if (m) {
        const tagSLm4x4s inverse = slM4x4Inverse(*m);
        c.centre = slMultiM4x4(*centre, &inverse);
    }
    c.squaredRadius = radius * radius;
    c.nearest = DBL_MAX;
    c.set = set;
    c.tree = set->aabbTree;
    ColSphereXFacetNode(c, set->aabbTree->tree->nodes);
    // A missing node's -1 has bit 0 set as well, and a later |= 1 leaves it at -1, so it passes
    // this check and is returned. On 0 the caller's distance stays untouched.
    if (!(c.result & 1))
        return 0;
    if (distance)
        *distance = c.nearest;
    return c.result;
}

SL_API long slColSphereXFacetList(const SLg3sphere* sphere, const tagfacetlist* polygon)
{
    // Unusable input reads as no contact, not as an error code.
    if (!sphere || !polygon || polygon->count < 3 || !polygon->vertices)
        return 0;
    const txpos centre{sphere->cx, sphere->cy, sphere->cz};
    const txpos* v = polygon->vertices;
    const txpos gap = Sub(ClosestPointOnTri(centre, v[0], v[1], v[2]), centre);
    const double r = sphere->r;
    // Touching counts as contact, with no added tolerance.
    return r * r >= Dot(gap, gap) ? 1 : 0;
}
