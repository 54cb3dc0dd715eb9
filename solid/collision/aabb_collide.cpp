// Tree-pair traversal: one relative transform carries model 2 into model 1's frame, box
// pairs are culled by the separating-axis test of two oriented boxes, and surviving leaf
// pairs go to the triangle tests or to the tile-stock leaf test. Stops at the first contact.
#include <algorithm>
#include <cmath>

#include "collision/aabb_collider.h"
#include "collision/tri_tests.h"
#include "tilestock/bass_record.h"
#include "tilestock/bass_thread_pool.h"
#include "sl_geom_status.h"

namespace {

constexpr double kSeparationEps = 1e-7;
constexpr double kSmallestMargin = 0.01;
constexpr double kMotionEps = 1e-10;

// Holds for a rotation plus a translation without scale: the 3 by 3 part is inverted by
// transposing it, and the translation becomes -t times that transpose. A pure shift by (5, 0, 0)
// inverts to (-5, 0, 0).
tagSLm4x4s RigidInverse(const tagSLm4x4s& m)
{
    tagSLm4x4s inv{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            inv.m[r * 4 + c] = m.m[c * 4 + r];
    for (int c = 0; c < 3; ++c)
        inv.m[12 + c] = -(m.m[12] * inv.m[c] + m.m[13] * inv.m[4 + c] + m.m[14] * inv.m[8 + c]);
    inv.m[15] = 1;
    return inv;
}

// Row-vector product: p (a b) = (p a) b.
tagSLm4x4s Product(const tagSLm4x4s& a, const tagSLm4x4s& b)
{
    tagSLm4x4s out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                out.m[r * 4 + c] += a.m[r * 4 + k] * b.m[k * 4 + c];
    return out;
}

void SetRelativeTransform(tagaabbtreecollider& c)
{
    // With row vectors the left factor acts first: a point of model 2 goes through matrix2 into
    // the common frame, then through the inverse of matrix1. Shifts of (12, 0, 0) for model 2 and
    // (10, 0, 0) for model 1 leave T = (2, 0, 0).
    const tagSLm4x4s m = Product(c.matrix2, RigidInverse(c.matrix1));
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            c.R[r * 3 + k] = m.m[r * 4 + k];
            c.absR[r * 3 + k] = std::fabs(c.R[r * 3 + k]);
        }
    for (int k = 0; k < 3; ++k)
        c.T[k] = m.m[12 + k];
}

bool Done(const tagaabbtreecollider& c)
{
    return (c.flags & kAabbFlagContact) && (c.flags & kAabbFlagStopAtFirst);
}

void StorePair(tagaabbtreecollider& c, long first, long second)
{
    if (c.pairs && c.pairCount + 1 < c.pairCapacity) {
        c.pairs[2 * c.pairCount] = first;
        c.pairs[2 * c.pairCount + 1] = second;
    }
    // Counts contacts even when they are not stored, so pairCount can exceed the number of pairs
    // written.
    ++c.pairCount;
    c.flags |= kAabbFlagContact;
}

// A later nonzero code replaces an earlier one, and zero leaves it in place. Recording an error
// does not stop the walk over the other branches.
void NoteError(tagaabbtreecollider& c, long status)
{
    if (status != 0)
        c.error = status;
}

void Vertices(const tagaabbtreecollider& c, bool first, long triangle, txpos out[3])
{
    // For sets, the leaf's number goes through triangleIndex to a slot of nine consecutive
    // doubles; for meshes it indexes a table of facet pointers. Corners stay in their own model's
    // frame, so callers carry those of model 2.
    if (c.mode & (kAabbModeSets | kAabbModeBassSet)) {
        const tagfacets* set = first ? c.set1 : c.set2;
        const double* v = slFacetsVertexSlot(set, set->triangleIndex[triangle]);
        for (int k = 0; k < 3; ++k)
            out[k] = txpos{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
        return;
    }
    const txpos* v = (first ? c.triangles1 : c.triangles2)[triangle]->vertices;
    std::copy(v, v + 3, out);
}

// Contact is reported through StorePair, not the return value: 0 means the test ran, hit or miss,
// and anything else is an error for NoteError.
long CollideTriPair(tagaabbtreecollider& c, long i, double margin, long j)
{
    if (!(c.mode & (kAabbModeMeshes | kAabbModeSets)))
        return kSlErrGeneral;
    txpos v[3], u[3];
    Vertices(c, true, i, v);
    Vertices(c, false, j, u);
    for (txpos& p : u)
        p = AabbCarry(c, p);
    const long r = TriTriIntersectMargin(&v[1], &v[2], &u[0], &u[1], &u[2], margin, &c, &v[0]);
    if (r < 0)
        return r;
    if (r > 0)
        StorePair(c, i, j);
    return 0;
}

// The leaf's tiles against one mesh triangle, every material interval of every tile.
long CollideTriBassLeaf(tagaabbtreecollider& c, const tagoptaabbtreenode& leaf, double margin, long j)
{
    if (!(c.mode & (kAabbModeBassMesh | kAabbModeBassSet)))
        return kSlErrGeneral;
    txpos u[3];
    Vertices(c, false, j, u);
    for (txpos& p : u)
        p = AabbCarry(c, p);
    // Has to stay ahead of the tile reads below, because work still queued in the pool could
    // otherwise run alongside them.
    BassThreadPool::Instance().WaitAll();
    SLbass* stock = c.stock;
    // Seeded from the query, so once one leaf has met a changed tile ColTreeXBass skips that
    // lookup for later leaves. The walks set staleTile but do not clear it.
    char stale = static_cast<char>(c.staleTile != 0);
    AabbCandidate candidate{&leaf, {u[0], u[1], u[2]}};
    const long r = ColTreeXBass(stock, &candidate, margin, &stale);
    if (stale)
        c.staleTile = 1;
    if (r < 0)
        return kSlErrGeneral;
    if (r > 0) {
        // The pair holds model 2's triangle first, then the number of the block's corner tile (x0,
        // y0), which need not be the tile touched.
        const AabbTileBlock b = AabbDecodeBlock(leaf);
        StorePair(c, j, BassTileNumber(*stock->pTiles, b.x0, b.y0));
    }
    return 0;
}

// Of the four child pairs of two inner nodes, three recurse and the last is taken by the loop,
// which saves stack depth. When one side is a leaf, just the other side is split. An inner node
// needs both children, since a null one is recorded as an error.
void CollideTrees(tagaabbtreecollider& c, const tagoptaabbtreenode* a, double margin, const tagoptaabbtreenode* b)
{
    for (;;) {
        if (!a || !b) {
            c.error = kAabbErrMissingNode;
            return;
        }
        const long overlap = AabbBoxBoxOverlap(&c, a->box, b->box, margin);
        // Zero means the boxes are apart and drops the whole pair of subtrees; a negative value is
        // an error code, which NoteError keeps.
        if (overlap <= 0) {
            NoteError(c, overlap);
            return;
        }
        if (a->IsLeaf() && b->IsLeaf()) {
            NoteError(c, CollideTriPair(c, a->Triangle(), margin, b->Triangle()));
            return;
        }
        if (a->IsLeaf()) {
            CollideTrees(c, a, margin, b->Second());
            b = b->First();
        } else if (b->IsLeaf()) {
            CollideTrees(c, a->Second(), margin, b);
            a = a->First();
        } else {
            CollideTrees(c, a->Second(), margin, b->Second());
            if (Done(c))
                return;
            CollideTrees(c, a->Second(), margin, b->First());
            if (Done(c))
                return;
            CollideTrees(c, a->First(), margin, b->Second());
            a = a->First();
            b = b->First();
        }
        if (Done(c))
            return;
    }
}

// A's box is a chain, one box per Z interval: the first that meets B lets the walk go on.
long ChainOverlap(tagaabbtreecollider& c, const tagoptaabbtreenode* a, const tagaabbnodebox* b, double margin)
{
    for (const tagaabbnodebox* box = a->box; box; box = box->next) {
        const long r = AabbBoxBoxOverlap(&c, box, b, margin);
        if (r != 0)
            return r;
    }
    return a->box ? 0 : kAabbErrMissingBox;
}

void CollideBassTree(tagaabbtreecollider& c, const tagoptaabbtreenode* a, double margin,
                     const tagoptaabbtreenode* b)
{
    for (;;) {
        if (!a || !b) {
            c.error = kAabbErrMissingNode;
            return;
        }
        // Comes before the box test so that an empty leaf ends its branch as a miss; ChainOverlap
        // reports a node without boxes as an error.
        if (a->IsEmptyBassLeaf())
            return;
        const long overlap = ChainOverlap(c, a, b->box, margin);
        if (overlap <= 0) {
            NoteError(c, overlap);
            return;
        }
        if (a->IsLeaf() && b->IsLeaf()) {
            NoteError(c, CollideTriBassLeaf(c, *a, margin, b->Triangle()));
            return;
        }
        if (a->IsLeaf()) {
            CollideBassTree(c, a, margin, b->Second());
            b = b->First();
        } else if (b->IsLeaf()) {
            CollideBassTree(c, a->Second(), margin, b);
            a = a->First();
        } else {
            CollideBassTree(c, a->Second(), margin, b->Second());
            if (Done(c))
                return;
            CollideBassTree(c, a->Second(), margin, b->First());
            if (Done(c))
                return;
            CollideBassTree(c, a->First(), margin, b->Second());
            a = a->First();
            b = b->First();
        }
        if (Done(c))
            return;
    }
}

// Sweeps B's box along the relative motion against A's box; the overlap's entry and exit.
void CollideMovingRoots(tagaabbtreecollider& c, const tagoptaabbtreenode* a, double margin,
                        const tagoptaabbtreenode* b)
{
    *c.entryFraction = 0;
    *c.exitFraction = 1;
    if (!a || !b) {
        c.error = kAabbErrMissingNode;
        return;
    }
    const long overlap = AabbBoxBoxOverlap(&c, a->box, b->box, margin);
    if (overlap < 0) {
        c.error = overlap;
        return;
    }
    if (overlap > 0) {
        c.flags |= kAabbFlagContact;
        return;
    }
    const tagaabbnodebox& ba = *a->box;
    const tagaabbnodebox& bb = *b->box;
    const txpos centre = AabbCarry(c, txpos{bb.cx, bb.cy, bb.cz});
    const double ca[3] = {ba.cx, ba.cy, ba.cz}, ea[3] = {ba.hx, ba.hy, ba.hz};
    const double cb[3] = {centre.x, centre.y, centre.z}, f[3] = {bb.hx, bb.hy, bb.hz};
    const double v[3] = {c.relativeMotion.x, c.relativeMotion.y, c.relativeMotion.z};
    double& entry = *c.entryFraction;
    double& exit = *c.exitFraction;
    for (int i = 0; i < 3; ++i) {
        // Half width of B's turned box along axis i of A. With half sizes of 1 and a turn of 45
        // degrees about the third axis, it is 0.707 + 0.707 = 1.414.
        const double eb = f[0] * c.absR[i] + f[1] * c.absR[3 + i] + f[2] * c.absR[6 + i];
        const double aMin = ca[i] - ea[i], aMax = ca[i] + ea[i], bMin = cb[i] - eb, bMax = cb[i] + eb;
        // B moves towards the negative side here, so if it already lies below A it can only move
        // away. With aMax = 1, bMin = 3 and v = -4, entry becomes (1 - 3) / -4 = 0.5. The next
        // branch mirrors this.
        if (v[i] < -kMotionEps) {
            if (aMin > bMax)
                return;
            if (bMin > aMax)
                entry = std::max(entry, (aMax - bMin) / v[i]);
            if (aMin < bMax)
                exit = std::min(exit, (aMin - bMax) / v[i]);
        } else if (v[i] > kMotionEps) {
            if (bMin > aMax)
                return;
            if (aMin > bMax)
                entry = std::max(entry, (aMin - bMax) / v[i]);
            if (bMin < aMax)
                exit = std::min(exit, (aMax - bMin) / v[i]);
        } else if (aMin > bMax || bMin > aMax) {
            return;
        }
        // All three axes must overlap during one common stretch of the motion. An early return
        // leaves partly narrowed fractions behind, so entry and exit mean something only when the
        // contact flag is set.
        if (entry > exit)
            return;
    }
    c.flags |= kAabbFlagContact;
}

const tagoptaabbtreenode* Root(const tagaabbtreemodel* model)
{
    return (model && model->tree && model->tree->nodes) ? model->tree->nodes : nullptr;
}

} // namespace

txpos AabbCarry(const tagaabbtreecollider& c, const txpos& p)
{
    const double* R = c.R;
    return txpos{p.x * R[0] + p.y * R[3] + p.z * R[6] + c.T[0], p.x * R[1] + p.y * R[4] + p.z * R[7] + c.T[1],
                 p.x * R[2] + p.y * R[5] + p.z * R[8] + c.T[2]};
}

// Returns 1 for overlap, 0 for apart, or an error code when a box is missing. The margin widens A
// alone, so it counts once. Aligned boxes with half sizes of 1 and centres 2 apart give 2 - 2 = 0
// and count as overlapping.
long AabbBoxBoxOverlap(tagaabbtreecollider* c, const tagaabbnodebox* a, const tagaabbnodebox* b, double margin)
{
    if (!a || !b)
        return kAabbErrMissingBox;
    const bool firstTest = c->boxTests == 0;
    ++c->boxTests;
    const double e[3] = {a->hx + margin, a->hy + margin, a->hz + margin};
    const double f[3] = {b->hx, b->hy, b->hz};
    const txpos bc = AabbCarry(*c, txpos{b->cx, b->cy, b->cz});
    const double D[3] = {bc.x - a->cx, bc.y - a->cy, bc.z - a->cz};
    // Q[i][j] = axis i of A . axis j of B = R[j][i].
    auto Q = [c](int i, int j) { return c->R[j * 3 + i]; };
    auto aQ = [c](int i, int j) { return c->absR[j * 3 + i]; };
    for (int i = 0; i < 3; ++i)
        if (std::fabs(D[i]) - (e[i] + f[0] * aQ(i, 0) + f[1] * aQ(i, 1) + f[2] * aQ(i, 2)) > kSeparationEps)
            return 0;
    for (int j = 0; j < 3; ++j) {
        const double t = D[0] * Q(0, j) + D[1] * Q(1, j) + D[2] * Q(2, j);
        if (std::fabs(t) - (e[0] * aQ(0, j) + e[1] * aQ(1, j) + e[2] * aQ(2, j) + f[j]) > kSeparationEps)
            return 0;
    }
    // Leaving out the nine edge axes may report 1 for boxes that are really apart, which costs
    // extra descents but loses no contact. The first pair of a query, recognised by the counter
    // that AabbTreeCollide zeroes, gets the full test regardless.
    if (c->fullBoxTest == 0 && !firstTest)
        return 1;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Distance along the cross product of A's axis i and B's axis j. The axis is not
            // normalised, as both sides scale alike. For parallel edges both sides shrink to about
            // zero, and the epsilon stops rounding from faking a separation.
            const double t = std::fabs(D[i2] * Q(i1, j) - D[i1] * Q(i2, j));
            const double ra = e[i1] * aQ(i2, j) + e[i2] * aQ(i1, j);
            const double rb = f[j1] * aQ(i, j2) + f[j2] * aQ(i, j1);
            if (t - (ra + rb) > kSeparationEps)
                return 0;
        }
    }
    return 1;
}

long AabbTreeCollide(tagaabbtreecollider* c)
{
    if (!c)
        return kAabbErrMissingArgument;
    double margin = c->margin;
    // Zero is kept as an exact test, while any other value under the minimum, negative ones
    // included, is raised: 0.004 becomes 0.01.
    if (margin != 0 && margin < kSmallestMargin)
        margin = kSmallestMargin;
    c->margin = margin;
    c->boxTests = c->triangleTests = 0;
    c->spareCounters[0] = c->spareCounters[1] = 0;
    SetRelativeTransform(*c);
    const tagoptaabbtreenode* a = Root(c->mode & (kAabbModeBassMesh | kAabbModeBassSet) && c->stock && c->stock->pTiles
                                           ? c->stock->pTiles->pAabbTree
                                           : c->tree1);
    const tagoptaabbtreenode* b = Root(c->tree2);
    if (c->mode & kAabbModeMeshes) {
        CollideTrees(*c, a, margin, b);
    } else if (c->mode & kAabbModeBassMesh) {
        CollideBassTree(*c, a, margin, b);
    } else if (c->mode & kAabbModeMovingRoots) {
        c->relativeMotion = txpos{c->motion2.x - c->motion1.x, c->motion2.y - c->motion1.y, c->motion2.z - c->motion1.z};
        CollideMovingRoots(*c, a, margin, b);
    } else if (c->mode & kAabbModeSets) {
        CollideTrees(*c, a, margin, b);
    } else if (c->mode & kAabbModeBassSet) {
        CollideBassTree(*c, a, margin, b);
    } else {
        c->error = kAabbErrUnknownMode;
    }
    // An error outranks any contact found. Otherwise a hit returns the whole flags word, so
    // contact plus stop-at-first gives 1 + 2 = 3. Flags, pairCount and error are not reset on
    // entry; their starting values come from the caller.
    if (c->error != 0)
        return c->error;
    return (c->flags & kAabbFlagContact) ? c->flags : 0;
}
