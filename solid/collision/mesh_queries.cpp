// Static queries between two placed meshes or triangle sets: contact within a margin (with
// optional debug counters), moving root boxes, and the stepping distance search. Each
// query checks its arguments, fills one collider on the stack and runs one traversal.
#include <algorithm>
#include <cmath>

#include "collision/aabb_collider.h"
#include "collision/query_checks.h"
#include "sl_collision_query.h"
#include "sl_matrix.h"
#include "sl_vec.h"

namespace {

constexpr double kSmallestStep = 0.1;
constexpr long kCoarseSteps = 10;  // fine steps per coarse step
// The counter's pair buffer holds 32 pairs: the collider is never told it holds more.
constexpr long kDebugPairCapacity = sizeof(tagdbgcolcounter::pairs) / (2 * sizeof(long));
// Beyond the geometric bound the search also stops after this many fine steps.
constexpr double kMaxSearchSteps = 1e7;

bool TreeReady(const tagaabbtreemodel* tree)
{
    return tree && tree->tree && tree->tree->nodes;
}

bool MeshReady(const SLfacet* mesh)
{
    return mesh && TreeReady(mesh->aabbTree) && mesh->triangleIndex;
}

bool SetReady(const tagfacets* set)
{
    return set && TreeReady(set->aabbTree);
}

bool PlacementsUsable(const tagSLm4x4s* m1, const tagSLm4x4s* m2)
{
    return m1 && m2 && FiniteMatrix(*m1) && FiniteMatrix(*m2);
}

tagaabbtreecollider Collider(long mode, const tagSLm4x4s& m1, const tagSLm4x4s& m2, double margin)
{
    // Zeroing leaves the pair list null, its capacity 0 and the counters at 0, which is the state
    // a query without a debug counter runs in. With the stop-at-first flag the answer tells
    // whether there is contact, not how many triangles touch.
    tagaabbtreecollider c{};
    c.mode = mode;
    c.flags = kAabbFlagStopAtFirst;
    c.fullBoxTest = 1;
    c.margin = margin;
    c.matrix1 = m1;
    c.matrix2 = m2;
    return c;
}

tagaabbtreecollider MeshCollider(long mode, const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s& m1,
                                 const tagSLm4x4s& m2, double margin)
{
    // The collider copies the matrices but only borrows the trees and triangle arrays, so both
    // meshes must stay alive and unchanged until the traversal has returned.
    tagaabbtreecollider c = Collider(mode, m1, m2, margin);
    c.tree1 = mesh1->aabbTree;
    c.tree2 = mesh2->aabbTree;
    c.triangles1 = mesh1->triangleIndex;
    c.triangles2 = mesh2->triangleIndex;
    return c;
}

tagaabbtreecollider SetCollider(long mode, tagfacets* set1, tagfacets* set2, const tagSLm4x4s& m1,
                                const tagSLm4x4s& m2, double margin)
{
    tagaabbtreecollider c = Collider(mode, m1, m2, margin);
    c.tree1 = set1->aabbTree;
    c.tree2 = set2->aabbTree;
    c.set1 = set1;
    c.set2 = set2;
    return c;
}

// Runs the traversal; with a counter, its pair buffer serves as the pair list and the
// traversal's counters and last triangle details are added to it.
long CollideCounted(tagaabbtreecollider& c, tagdbgcolcounter* counter)
{
    if (counter) {
        c.pairCapacity = kDebugPairCapacity;
        c.pairs = counter->pairs;
    }
    const long r = AabbTreeCollide(&c);
    if (!counter)
        return r;
    // These totals are added to, so a counter reused over several queries accumulates and has to
    // be zeroed by the caller beforehand. The outcome, distance and points below are replaced by
    // each query. All of it is filled in even when r is a failure.
    counter->contacts += c.pairCount;
    counter->boxTests += c.boxTests;
    counter->triangleTests += c.triangleTests;
    counter->idleCounters[0] += c.spareCounters[0];
    counter->idleCounters[1] += c.spareCounters[1];
    counter->idleCounters[2] += c.debugCounter;
    counter->outcome = c.debugOutcome;
    counter->distance = c.debugDistance;
    std::copy(c.debugPoints, c.debugPoints + 2, counter->capsulePoints);
    std::copy(c.debugPoints + 2, c.debugPoints + 7, counter->contactPoints);
    return r;
}

long MeshContact(long mode, const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1, const tagSLm4x4s* m2,
                 double margin, tagdbgcolcounter* counter)
{
    // The trees and placements are checked before the collider is filled from them. A NaN margin
    // is refused because every ordered comparison with it would be false; an infinite or negative
    // one gets through here.
    if (!MeshReady(mesh1) || !MeshReady(mesh2) || !PlacementsUsable(m1, m2) || std::isnan(margin))
        return kAabbErrMissingArgument;
    tagaabbtreecollider c = MeshCollider(mode, mesh1, mesh2, *m1, *m2, margin);
    return CollideCounted(c, counter);
}

long SetContact(long mode, tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1, const tagSLm4x4s* m2,
                double margin, tagdbgcolcounter* counter)
{
    if (!SetReady(set1) || !SetReady(set2) || !PlacementsUsable(m1, m2) || std::isnan(margin))
        return kAabbErrMissingArgument;
    tagaabbtreecollider c = SetCollider(mode, set1, set2, *m1, *m2, margin);
    return CollideCounted(c, counter);
}

bool MovingArgumentsUsable(const tagSLm4x4s* m1, const tagSLm4x4s* m2, const txpos* move1, const txpos* move2,
                           const double* entry, const double* exit, double margin)
{
    return PlacementsUsable(m1, m2) && move1 && move2 && FinitePos(*move1) && FinitePos(*move2) && entry && exit &&
           !std::isnan(margin);
}

// The sweep compares the boxes in mesh 1's frame, so the displacements, given in world
// coordinates, are turned into that frame first.
long MovingRoots(tagaabbtreecollider& c, const txpos* move1, const txpos* move2, double* entry, double* exit)
{
    // Only the 3x3 part is applied to the moves, since a displacement turns with the frame but
    // must not pick up its offset. If matrix1 turns +X to +Y, a world move of (0, 5, 0) becomes
    // (5, 0, 0), wherever mesh 1 stands.
    const tagSLm4x4s toFrame1 = slM4x4Inverse(c.matrix1);
    c.motion1 = slMultiM3x3(*move1, &toFrame1);
    c.motion2 = slMultiM3x3(*move2, &toFrame1);
    c.entryFraction = entry;
    c.exitFraction = exit;
    return AabbTreeCollide(&c);
}

// Radius of a tree's root box and its centre placed by m.
void PlacedRoot(const tagaabbtreemodel* tree, const tagSLm4x4s& m, txpos* centre, double* radius)
{
    // The root node must have a box, which SearchStepBound tests before calling. The radius is the
    // box's half diagonal, so the sphere covers the box in any rotation: half extents 1, 2 and 2
    // give 3.
    const tagaabbnodebox& b = *tree->tree->nodes[0].box;
    const double* a = m.m;
    *centre = txpos{b.cx * a[0] + b.cy * a[4] + b.cz * a[8] + a[12], b.cx * a[1] + b.cy * a[5] + b.cz * a[9] + a[13],
                    b.cx * a[2] + b.cy * a[6] + b.cz * a[10] + a[14]};
    *radius = std::sqrt(b.hx * b.hx + b.hy * b.hy + b.hz * b.hz);
}

// Fine steps after which mesh 2, moved either way along the line, can no longer meet mesh
// 1: the distance of the placed root boxes' centres plus both radii and the coarse margin.
double SearchStepBound(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s& m1, const tagSLm4x4s& m2,
                       double s)
{
    // A bound of 0 for unusable meshes keeps the search from running on; the contact query then
    // reports the error itself.
    if (!MeshReady(mesh1) || !MeshReady(mesh2) || !mesh1->aabbTree->tree->nodes[0].box ||
        !mesh2->aabbTree->tree->nodes[0].box)
        return 0;
    txpos c1, c2;
    double r1, r2;
    PlacedRoot(mesh1->aabbTree, m1, &c1, &r1);
    PlacedRoot(mesh2->aabbTree, m2, &c2, &r2);
    const double gap = std::sqrt((c1.x - c2.x) * (c1.x - c2.x) + (c1.y - c2.y) * (c1.y - c2.y) +
                                 (c1.z - c2.z) * (c1.z - c2.z));
    // Centres 50 apart with radii 3 and 7 and s = 0.5 give 120 steps, plus 30, so 150. The coarse
    // margin takes up 10 of those 30 steps; the other 20 let the search overshoot by two coarse
    // steps.
    const double steps = (gap + r1 + r2) / s + 3 * kCoarseSteps;
    return std::isfinite(steps) ? std::min(steps, kMaxSearchSteps) : kMaxSearchSteps;
}

} // namespace

SL_API long slCollisionFacetXFacet(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                   const tagSLm4x4s* m2, double margin)
{
    return MeshContact(kAabbModeMeshes, mesh1, mesh2, m1, m2, margin, nullptr);
}

SL_API long slCollisionFacetsXFacets(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1, const tagSLm4x4s* m2,
                                     double margin)
{
    return SetContact(kAabbModeSets, set1, set2, m1, m2, margin, nullptr);
}

SL_API long slCollisionFacetXFacet_DbgCounter(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                              const tagSLm4x4s* m2, double margin, tagdbgcolcounter* counter)
{
    // A null counter is accepted: CollideCounted then runs the traversal without a pair list.
    return MeshContact(kAabbModeDebug | kAabbModeMeshes, mesh1, mesh2, m1, m2, margin, counter);
}

SL_API long slCollisionFacetsXFacets_DbgCounter(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1,
                                                const tagSLm4x4s* m2, double margin, tagdbgcolcounter* counter)
{
    return SetContact(kAabbModeDebug | kAabbModeSets, set1, set2, m1, m2, margin, counter);
}

SL_API long slColMovingAABBXAABB(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                 const tagSLm4x4s* m2, const txpos* move1, const txpos* move2, double* entry,
                                 double* exit, double margin)
{
    if (!MeshReady(mesh1) || !MeshReady(mesh2) || !MovingArgumentsUsable(m1, m2, move1, move2, entry, exit, margin))
        return kAabbErrMissingArgument;
    tagaabbtreecollider c = MeshCollider(kAabbModeMovingRoots, mesh1, mesh2, *m1, *m2, margin);
    return MovingRoots(c, move1, move2, entry, exit);
}

SL_API long slColMovingAABBXAABBs(tagfacets* set1, tagfacets* set2, const tagSLm4x4s* m1, const tagSLm4x4s* m2,
                                  const txpos* move1, const txpos* move2, double* entry, double* exit,
                                  double margin)
{
    if (!SetReady(set1) || !SetReady(set2) || !MovingArgumentsUsable(m1, m2, move1, move2, entry, exit, margin))
        return kAabbErrMissingArgument;
    tagaabbtreecollider c = SetCollider(kAabbModeMovingRoots, set1, set2, *m1, *m2, margin);
    return MovingRoots(c, move1, move2, entry, exit);
}

// Moves mesh 2 along the direction in coarse steps until it is clear, then back in fine steps to
// the last free placement; out is that displacement from m2. If the meshes start apart, the coarse
// loop does not move anything and out points against the direction, closing the gap. A usable
// result comes with a positive return value, the contact that ended the stepping back;
// kColErrSearchUnbounded or a query's error marks a failure.
SL_API long slColDistFacetXFacet(const SLfacet* mesh1, const SLfacet* mesh2, const tagSLm4x4s* m1,
                                 const tagSLm4x4s* m2, txpos* direction, double step, txpos* out)
{
    // m2 is tested here because it is copied before the first query; a null m1 is left for the
    // query to refuse.
    if (!direction || !out || !m2)
        return kAabbErrMissingArgument;
    const double length = std::sqrt(direction->x * direction->x + direction->y * direction->y +
                                    direction->z * direction->z);
    if (!(length > 0) || !std::isfinite(length))
        return kAabbErrMissingArgument;
    // Steps of 0.02, 0, NaN or infinity, and negative ones, all become 0.1, while 0.5 stays as it
    // is.
    const double s = std::isfinite(step) && step > kSmallestStep ? step : kSmallestStep;
    const double coarse = kCoarseSteps * s;
    const txpos d = slvec::Scale(*direction, 1 / length);
    *out = txpos{0, 0, 0};
    const double bound = m1 ? SearchStepBound(mesh1, mesh2, *m1, *m2, s) : 0;
    tagSLm4x4s placed = *m2;
    long k = 0;
    long r;
    // The query runs before the bound is tested, so r is set even when the bound is 0. With s =
    // 0.5 each pass moves mesh 2 by 5 units and adds 10 to k.
    while ((r = slCollisionFacetXFacet(mesh1, mesh2, m1, &placed, coarse)) > 0 && k <= bound) {
        placed = Translated(placed, slvec::Scale(d, coarse));
        k += kCoarseSteps;
    }
    if (r == 0) {
        // k·s·d stays the last placement found free: the first step back does not count.
        placed = Translated(placed, slvec::Scale(d, -s));
        // The margin drops from the coarse step to the fine one, so mesh 2 can come closer than
        // the first loop allowed. With s = 0.5 and k = 20 on entry, if placements 19 to 16 are
        // free and 15 touches, k ends at 16 and out is 8 units along d.
        while ((r = slCollisionFacetXFacet(mesh1, mesh2, m1, &placed, s)) == 0 && -k <= bound) {
            --k;
            placed = Translated(placed, slvec::Scale(d, -s));
        }
    }
    *out = slvec::Scale(d, static_cast<double>(k) * s);
    // Leaving either loop beyond the bound means no change between contact and free was found; out
    // then only tells where the search stopped. A failed query keeps its own error code.
    if (r >= 0 && std::abs(static_cast<double>(k)) > bound)
        return kColErrSearchUnbounded;
    return r;
}
