// Walks over one tree driven by a primitive: a tool's placed triangles down the tile-stock
// tree (candidates for the bar test), the bar test of one candidate, a segment down a mesh
// tree keeping the nearest hit, and a ray against one box.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "collision/aabb_collider.h"
#include "collision/tri_tests.h"
#include "tilestock/bass_record.h"
#include "sl_geom_status.h"

namespace {

constexpr double kRayEps = 1e-10;

tagaabbnodebox TriangleBox(const txpos v[3])
{
    const double lx = std::min({v[0].x, v[1].x, v[2].x}), hx = std::max({v[0].x, v[1].x, v[2].x});
    const double ly = std::min({v[0].y, v[1].y, v[2].y}), hy = std::max({v[0].y, v[1].y, v[2].y});
    const double lz = std::min({v[0].z, v[1].z, v[2].z}), hz = std::max({v[0].z, v[1].z, v[2].z});
    return tagaabbnodebox{(lx + hx) / 2, (ly + hy) / 2, (lz + hz) / 2, (hx - lx) / 2, (hy - ly) / 2, (hz - lz) / 2,
                          nullptr};
}

// Both boxes must be given along the same axes. A gap equal to the margin still counts as meeting:
// centres 5 apart with half sizes of 2 and 2 leave a gap of 1, which a margin of 1 accepts.
bool BoxesApart(const tagaabbnodebox& a, const tagaabbnodebox& b, double margin)
{
    return std::fabs(a.cx - b.cx) - (a.hx + b.hx) > margin || std::fabs(a.cy - b.cy) - (a.hy + b.hy) > margin ||
           std::fabs(a.cz - b.cz) - (a.hz + b.hz) > margin;
}

txpos Place(const double* v, const tagSLm4x4s* m)
{
    // Without a placement the coordinates are taken to be in the tree's frame already.
    if (!m)
        return txpos{v[0], v[1], v[2]};
    const double* a = m->m;
    return txpos{v[0] * a[0] + v[1] * a[4] + v[2] * a[8] + a[12], v[0] * a[1] + v[1] * a[5] + v[2] * a[9] + a[13],
                 v[0] * a[2] + v[1] * a[6] + v[2] * a[10] + a[14]};
}

// Adds a leaf at most once per triangle, however many boxes of its chain are met. A null or empty
// node ends the branch without an error, and the second child's candidates come before the
// first's.
void CollectTriLeaves(const txpos v[3], AabbCandidateList* list, double margin, const tagoptaabbtreenode* node,
                      const tagaabbnodebox& triBox)
{
    while (node && !node->IsEmptyBassLeaf()) {
        const tagaabbnodebox* meeting = node->box;
        while (meeting && BoxesApart(*meeting, triBox, margin))
            meeting = meeting->next;
        if (!meeting)
            return;
        if (node->IsLeaf()) {
            // Every box of the chain that the triangle's box meets gets the exact test: the
            // triangle may reach a higher interval of the leaf only.
            for (const tagaabbnodebox* b = meeting; b; b = b->next)
                if (!BoxesApart(*b, triBox, margin) && TriBoxOverlap(*b, v[0], v[1], v[2], margin)) {
                    list->push_back(AabbCandidate{node, {v[0], v[1], v[2]}});
                    return;
                }
            return;
        }
        CollectTriLeaves(v, list, margin, node->Second(), triBox);
        node = node->First();
    }
}

// Separating-axis test on the box's three axes and their cross products with the segment. The
// caller must have filled centre, half and absHalf consistently, absHalf being the absolute
// components of half. The comparisons are strict, so a segment that touches a face is kept.
bool SegmentMissesBox(const tagaabbsegcollider& c, const tagaabbnodebox& b)
{
    const double d[3] = {c.centre.x - b.cx, c.centre.y - b.cy, c.centre.z - b.cz};
    const double e[3] = {b.hx, b.hy, b.hz};
    const double h[3] = {c.half.x, c.half.y, c.half.z};
    const double ah[3] = {c.absHalf.x, c.absHalf.y, c.absHalf.z};
    for (int i = 0; i < 3; ++i)
        if (std::fabs(d[i]) > e[i] + ah[i])
            return true;
    return std::fabs(h[1] * d[2] - h[2] * d[1]) > e[1] * ah[2] + e[2] * ah[1] ||
           std::fabs(h[2] * d[0] - h[0] * d[2]) > e[0] * ah[2] + e[2] * ah[0] ||
           std::fabs(h[0] * d[1] - h[1] * d[0]) > e[0] * ah[1] + e[1] * ah[0];
}

bool SegTriangle(const tagaabbsegcollider& c, long triangle, txpos out[3])
{
    if (c.mode == 1) {
        const txpos* v = c.triangles[triangle]->vertices;
        std::copy(v, v + 3, out);
        return true;
    }
    if (c.mode == 2) {
        const double* v = slFacetsVertexSlot(c.set, c.set->triangleIndex[triangle]);
        for (int k = 0; k < 3; ++k)
            out[k] = txpos{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
        return true;
    }
    return false;
}

// Subtrees are not pruned by the nearest hit so far, because hits counts each triangle struck,
// including those farther away. An unknown mode ends the branch without a hit.
void SegWalk(tagaabbsegcollider& c, const tagoptaabbtreenode* node)
{
    while (node) {
        ++c.boxTests;
        if (!node->box || SegmentMissesBox(c, *node->box))
            return;
        if (!node->IsLeaf()) {
            SegWalk(c, node->First());
            node = node->Second();
            continue;
        }
        txpos v[3];
        if (!SegTriangle(c, node->Triangle(), v))
            return;
        ++c.triangleTests;
        double t = 0;
        if (ColSegXTri(c.start, c.direction, c.limit, v[0], v[1], v[2], &t, nullptr, nullptr)) {
            // The strict comparison keeps the first triangle found when two hits share the same t.
            // The caller has to start nearest at a value large enough for a real hit to beat.
            if (t < c.nearest) {
                c.nearest = t;
                c.nearestTriangle = node->Triangle();
            }
            ++c.hits;
            c.result |= 1;
        }
        return;
    }
}

} // namespace

// Appends to the list without clearing it, so several tools can be collected in one list. One leaf
// may appear many times, once for each triangle that reaches it.
long AabbAddTransformedFacets(tagoptaabbtreenode* root, AabbCandidateList* list, double margin,
                              const tagfacets* tool, const tagSLm4x4s* placement)
{
    for (int32_t t = 0; t < tool->triangleCount; ++t) {
        const double* raw = slFacetsVertexSlot(tool, t);
        const txpos v[3] = {Place(raw, placement), Place(raw + 3, placement), Place(raw + 6, placement)};
        CollectTriLeaves(v, list, margin, root, TriangleBox(v));
    }
    return 0;
}

long ColTreeXBass(SLbass* stock, const AabbCandidate* candidate, double margin, char* stale)
{
    const tagaabbnodebox triBox = TriangleBox(candidate->v);
    const AabbTileBlock b = AabbDecodeBlock(*candidate->leaf);
    const BassTiles& tiles = *stock->pTiles;
    const double d = 1 / tiles.dInvTileSize;
    const txpos& o = stock->BassOriginInBody;
    IntervalList intervals;
    for (int32_t y = b.y0; y < b.y0 + b.h; ++y)
        for (int32_t x = b.x0; x < b.x0 + b.w; ++x) {
            // One changed tile is enough, so the lookup stops once the flag is set. Tiles after
            // the first contact are not looked at, since the function returns there.
            if (!*stale && tiles.pChangedTiles)
                *stale = static_cast<char>(AabbTileChanged(stock, BassTileNumber(tiles, x, y)));
            if (AabbTileBoardsEmpty(stock, x, y))
                continue;
            if (AabbTileColumnIntervals(x, y, stock, &intervals) < 0)
                return kSlErrGeneral;
            for (size_t k = 0; k + 1 < intervals.size(); k += 2) {
                // Consecutive interval values form the bottom and top of one bar. With o.x = 0, d
                // = 2 and x = 3 the bar is centred at 7 and spans 6 to 8; values 4 and 10 give a
                // centre height of 7 and a half height of 3.
                const tagaabbnodebox box{o.x + (x + 0.5) * d,
                                         o.y + (y + 0.5) * d,
                                         (intervals[k] + intervals[k + 1]) / 2,
                                         d / 2,
                                         d / 2,
                                         (intervals[k + 1] - intervals[k]) / 2,
                                         nullptr};
                if (BoxesApart(box, triBox, margin))
                    continue;
                if (TriBoxOverlap(box, candidate->v[0], candidate->v[1], candidate->v[2], margin))
                    return 1;
            }
        }
    return 0;
}

// Sets result to -1 for a missing tree and otherwise leaves it alone until a hit sets its lowest
// bit, so the caller initialises it along with the counters.
void AabbCollideSegTree(tagaabbsegcollider* c, const tagoptaabbtreenode* root)
{
    if (!root) {
        c->result = -1;
        return;
    }
    SegWalk(*c, root);
}

long ColSegmentXBox(const txpos* start, const txpos* direction, const tagaabbnodebox* box, double* t, txpos* point)
{
    const double s[3] = {start->x, start->y, start->z};
    const double d[3] = {direction->x, direction->y, direction->z};
    const double lo[3] = {box->cx - box->hx, box->cy - box->hy, box->cz - box->hz};
    const double hi[3] = {box->cx + box->hx, box->cy + box->hy, box->cz + box->hz};
    // Starting at 0 discards what lies behind the start point, and a start inside the box gives t
    // = 0. Nothing limits the far end, so hits beyond the length of direction are accepted too.
    double enter = 0, exit = DBL_MAX;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kRayEps) {
            if (s[i] < lo[i] || s[i] > hi[i])
                return 0;
            continue;
        }
        // Entry and exit in units of direction, swapped when the ray runs towards the negative
        // side. From 0 with d = 2, a box from 4 to 6 gives 2 and 3, so enter becomes 2.
        double a = (lo[i] - s[i]) / d[i], b = (hi[i] - s[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
        if (enter > exit)
            return 0;
    }
    if (point)
        *point = txpos{s[0] + enter * d[0], s[1] + enter * d[1], s[2] + enter * d[2]};
    if (t)
        *t = enter;
    return 1;
}
