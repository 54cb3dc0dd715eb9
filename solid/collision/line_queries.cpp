// Rays against boxes (a given box, a model's root box, the tile stock's root boxes) and
// segments against a triangle set through its tree: the nearest crossing, its world point
// and the crossed triangle's normal.
#include <cfloat>
#include <cmath>

#include "collision/aabb_collider.h"
#include "collision/query_checks.h"
#include "sl_collision_query.h"
#include "sl_vec.h"
#include "sl_matrix.h"
#include "tilestock/bass_record.h"
#include "sl_geom_status.h"

namespace {

using slvec::Add;
using slvec::Dot;
using slvec::Scale;
using slvec::Sub;

// Below this cosine the stored vertex normal disagrees with the triangle's winding.
constexpr double kNormalAgreement = -0.05;
constexpr double kZeroLength = 1e-10;

bool RayUsable(const txpos* start, const txpos* dir)
{
    return start && dir && FinitePos(*start) && FinitePos(*dir);
}

const tagaabbnodebox* RootBox(const tagaabbtreemodel* tree)
{
    return tree && tree->tree && tree->tree->nodes ? tree->tree->nodes[0].box : nullptr;
}

long RayXRootBox(const tagaabbtreemodel* tree, const txpos* start, const txpos* dir, double* t, txpos* hit)
{
    const tagaabbnodebox* box = RootBox(tree);
    if (!box || !RayUsable(start, dir))
        return kAabbErrMissingArgument;
    return ColSegmentXBox(start, dir, box, t, hit);
}

// The nearest entry into any box of a chain.
long RayXChain(const tagaabbnodebox* chain, const txpos& start, const txpos& dir, double* t, txpos* hit)
{
    long found = 0;
    double nearest = DBL_MAX;
    for (const tagaabbnodebox* box = chain; box; box = box->next) {
        double entry = 0;
        txpos point{};
        if (ColSegmentXBox(&start, &dir, box, &entry, &point) && entry < nearest) {
            nearest = entry;
            *t = entry;
            *hit = point;
            found = 1;
        }
    }
    return found;
}

// The segment walk's record: start and unit direction in the set's frame (m is rigid, so
// lengths agree with world lengths), the segment's half vector and centre.
bool SetUpSegment(tagaabbsegcollider& c, tagfacets* set, const txpos& p0, const txpos& p1, const tagSLm4x4s* m)
{
    const txpos span = Sub(p1, p0);
    const double length = std::sqrt(Dot(span, span));
    if (!(length > kZeroLength) || !std::isfinite(length) || (m && !FiniteMatrix(*m)))
        return false;
    c.limit = length;
    c.start = p0;
    c.direction = Scale(span, 1 / length);
    if (m) {
        const tagSLm4x4s inverse = slM4x4Inverse(*m);
        c.start = slMultiM4x4(p0, &inverse);
        c.direction = slMultiM3x3(c.direction, &inverse);
    }
    c.mode = 2;
    c.set = set;
    c.tree = set->aabbTree;
    c.nearest = DBL_MAX;
    c.half = Scale(c.direction, length / 2);
    c.centre = Add(c.start, c.half);
    c.absHalf = txpos{std::fabs(c.half.x), std::fabs(c.half.y), std::fabs(c.half.z)};
    return true;
}

// 1 after a hit, -1 after a broken tree, 0 otherwise; the record holds the nearest hit.
long WalkSegment(tagaabbsegcollider& c, tagfacets* set, const txpos* p0, const txpos* p1, const tagSLm4x4s* m)
{
    if (!set || !p0 || !p1 || !set->aabbTree || !set->aabbTree->tree || !SetUpSegment(c, set, *p0, *p1, m))
        return kSlErrGeneral;
    AabbCollideSegTree(&c, set->aabbTree->tree->nodes);
    return (c.result & 1) ? c.result : 0;
}

// The triangle's unit normal turned, if need be, to agree with its first stored vertex normal.
long AgreeingNormal(const tagfacets* set, long triangle, txpos* normal)
{
    const long status = slGetNrmFacets(normal, set, triangle, 1);
    if (status != 0)
        return status;
    const float* n = slFacetsNormalSlot(set, set->triangleIndex[triangle]);
    const txpos stored{n[0], n[1], n[2]};
    const double storedLength = std::sqrt(Dot(stored, stored));
    if (storedLength > kZeroLength && Dot(*normal, stored) / storedLength <= kNormalAgreement)
        *normal = Scale(*normal, -1);
    return 0;
}

} // namespace

SL_API long slColLineXMinMax(const txpos* min, const txpos* max, const txpos* start, const txpos* dir, double* t,
                             txpos* hit)
{
    if (!min || !max || !t || !hit || !RayUsable(start, dir) || !FinitePos(*min) || !FinitePos(*max))
        return kAabbErrMissingArgument;
    const tagaabbnodebox box{(min->x + max->x) / 2, (min->y + max->y) / 2, (min->z + max->z) / 2,
                             (max->x - min->x) / 2, (max->y - min->y) / 2, (max->z - min->z) / 2, nullptr};
    return ColSegmentXBox(start, dir, &box, t, hit);
}

SL_API long slColLineXFacetMinMax(const SLfacet* mesh, const txpos* start, const txpos* dir, double* t, txpos* hit)
{
    return mesh ? RayXRootBox(mesh->aabbTree, start, dir, t, hit) : kAabbErrMissingArgument;
}

SL_API long slColLineXFacetsMinMax(const tagfacets* set, const txpos* start, const txpos* dir, double* t,
                                   txpos* hit)
{
    return set ? RayXRootBox(set->aabbTree, start, dir, t, hit) : kAabbErrMissingArgument;
}

// The stock's root chain holds one box per material interval along Z: a ray that passes
// above the lowest one may still enter a higher one, so every box of the chain is tested.
SL_API long slColLineXBassMinMax(SLbass* stock, txpos start, txpos dir, double* t, txpos* hit)
{
    if (!stock || !t || !hit || !stock->pTiles || !RayUsable(&start, &dir))
        return kAabbErrMissingArgument;
    const tagaabbnodebox* chain = RootBox(stock->pTiles->pAabbTree);
    if (!chain)
        return kAabbErrMissingArgument;
    const txpos& anchor = stock->BodyOriginInWorld;
    const txpos localStart = Sub(slMultiM4x4(start, &stock->MatPlacementInv), anchor);
    const txpos localDir = slMultiM3x3(dir, &stock->MatPostureInv);
    txpos local{};
    if (!RayXChain(chain, localStart, localDir, t, &local))
        return 0;
    *hit = slMultiM4x4(Add(local, anchor), &stock->MatPlacement);
    return 1;
}

SL_API long slCollisionSegXFacets(tagfacets* set, const txpos* p0, const txpos* p1, const tagSLm4x4s* m, double* t)
{
    tagaabbsegcollider c{};
    const long r = WalkSegment(c, set, p0, p1, m);
    if ((c.result & 1) && t)
        *t = c.nearest;  // also after a broken tree: the nearest found before it
    return r;
}

SL_API long slCollisionSegXFacetsEx(tagfacets* set, const txpos* p0, const txpos* p1, const tagSLm4x4s* m,
                                    txpos* hit, txpos* normal)
{
    tagaabbsegcollider c{};
    const long r = WalkSegment(c, set, p0, p1, m);
    if (r <= 0)
        return r;
    if (hit) {
        const txpos span = Sub(*p1, *p0);
        *hit = Add(*p0, Scale(span, c.nearest / std::sqrt(Dot(span, span))));
    }
    if (normal && c.nearestTriangle >= 0 && c.nearestTriangle < set->triangleCount) {
        txpos n{};
        const long status = AgreeingNormal(set, c.nearestTriangle, &n);
        if (status != 0)
            return status;
        *normal = m ? slMultiM3x3(n, m) : n;
    }
    return r;
}
