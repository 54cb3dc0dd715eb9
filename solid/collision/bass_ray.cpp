// The material of the tile stock along a ray: the ray walks the tile grid cell by cell in the
// stock's body frame, and in each cell meets the Z intervals of material that the cell's
// boards hold (the intervals the collision tree is built from); where it meets them, the
// cell's surface places the crossing on the outline between the boards. The first surface
// is where the ray enters material; the far side of a wall is where it leaves it again.
#include <algorithm>
#include <cmath>

#include "collision/aabb_model.h"
#include "sl_bass_surface.h"
#include "sl_box.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

namespace {

constexpr double kParallel = 1e-12;
// How far outside the grid a start may lie and still count as on it: a picked point on the
// stock's outer face.
constexpr double kStartSlack = 1e-4;

// Parameters where the ray crosses the slab [lo, hi] of one axis; false when it misses.
bool Slab(double p, double d, double lo, double hi, double& t0, double& t1)
{
    if (std::fabs(d) < kParallel)
        return p >= lo && p <= hi;
    double a = (lo - p) / d, b = (hi - p) / d;
    if (a > b)
        std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

// Smallest t in [t0, t1] at which p + t d lies inside one of the cell's Z intervals.
bool CellHit(const IntervalList& z, double top, double pz, double dz, double t0, double t1, double& at)
{
    bool found = false;
    for (size_t k = 0; k < z.size(); k += 2) {
        const double lo = z[k], hi = k + 1 < z.size() ? z[k + 1] : top;
        double a = t0, b = t1;
        if (!Slab(pz, dz, lo, hi, a, b))
            continue;
        if (!found || a < at)
            at = a;
        found = true;
    }
    return found;
}

// The nearest crossings in [from, to] of the ray p + t d with the triangles of `mesh`: where
// it enters material (a triangle facing against it) and where it leaves (one facing along);
// the mesh's points are in the frame whose origin is `origin`.
struct SurfaceCrossings {
    double enter = 1e300, leave = 1e300;
};
SurfaceCrossings SurfaceHits(const SLfacet& mesh, txpos origin, txpos p, txpos d, double from, double to)
{
    SurfaceCrossings hits;
    const txpos q = slvec::Sub(p, origin);
    for (const tagfacetlist* f = mesh.polygons; f; f = f->next) {
        if (f->count != 3)
            continue;
        const txpos& a = f->vertices[0];
        const txpos e1 = slvec::Sub(f->vertices[1], a), e2 = slvec::Sub(f->vertices[2], a);
        const txpos h = slvec::Cross(d, e2);
        const double det = slvec::Dot(e1, h);
        if (std::fabs(det) < kParallel)
            continue;
        const txpos s = slvec::Sub(q, a);
        const double u = slvec::Dot(s, h) / det;
        const txpos k = slvec::Cross(s, e1);
        const double v = slvec::Dot(d, k) / det;
        constexpr double kEdge = 1e-9; // a ray along a shared edge meets one of its triangles
        if (u < -kEdge || v < -kEdge || u + v > 1 + kEdge)
            continue;
        const double t = slvec::Dot(e2, k) / det;
        if (t < from || t > to)
            continue;
        double& nearest = slvec::Dot(slNrm8ToFPos3(f->records[0]), d) < 0 ? hits.enter : hits.leave;
        nearest = std::min(nearest, t);
    }
    return hits;
}

// The crossings of the ray with the cell's own surface in [from, to], built between the
// heights the ray spans there: it puts walls and slopes where the boards' outlines run
// instead of at the cell's edge.
SurfaceCrossings CellCrossings(SLbass* stock, int32_t ix, int32_t iy, txpos p, txpos d, double from, double to)
{
    const BassTiles& tiles = *stock->pTiles;
    const txpos& o = stock->BassOriginInBody;
    const auto height = [&](double t) { return (p.z + t * d.z - o.z) * tiles.dZScale; };
    const double lo = std::min(height(from), height(to)), hi = std::max(height(from), height(to));
    const int h1 = static_cast<int>(std::clamp(std::floor(lo) - 1, 0.0, static_cast<double>(kBassZMax)));
    const int h2 = static_cast<int>(std::clamp(std::ceil(hi) + 1, 0.0, static_cast<double>(kBassZMax)));
    SLfacet* mesh = slCreateFacet();
    if (!mesh)
        return {};
    slCreateSurfaceBass(stock, mesh, ix, iy, h1, h2);
    const SurfaceCrossings hits = SurfaceHits(*mesh, o, p, d, from, to);
    slDestroyFacet(mesh);
    return hits;
}

// Whether the point lies in the material of the cell: straight up from it, the cell's surface is
// first left (a top above it) rather than entered (a floor above it). The surface is built
// over the cell's whole height: built from part way up a run of material it may lack the
// run's top. A cell whose surface cannot be built counts as material, so that a touch
// stops early rather than passing through material.
bool InMaterial(SLbass* stock, int32_t ix, int32_t iy, txpos point)
{
    SLfacet* mesh = slCreateFacet();
    if (!mesh)
        return true;
    const bool built = slCreateSurfaceBass(stock, mesh, ix, iy, 0, static_cast<int>(kBassZMax)) == 0;
    const SurfaceCrossings hits = SurfaceHits(*mesh, stock->BassOriginInBody, point, txpos{0, 0, 1}, 0, 1e300);
    slDestroyFacet(mesh);
    return !built || hits.leave < hits.enter;
}

// Where in the cell the ray meets the material that the cell's Z intervals allow from `at`
// on: where the cell's surface is entered. Without any crossing of the surface the ray runs
// all through the cell either in material (a wall on the cell's edge, a start inside) or
// past it: the intervals hold the material of all four boards, and a slanted wall may fill
// only a corner of the cell that the ray does not pass. False when the ray meets none here.
bool RefineInCell(SLbass* stock, int32_t ix, int32_t iy, txpos p, txpos d, double at, double leave, double& where)
{
    const SurfaceCrossings hits = CellCrossings(stock, ix, iy, p, d, at, leave);
    if (hits.enter <= leave && hits.enter < hits.leave) {
        where = hits.enter;
        return true;
    }
    // A way out before the way in: the ray already was in material at `at`.
    where = at;
    return hits.leave <= leave || InMaterial(stock, ix, iy, slvec::Add(p, slvec::Scale(d, (at + leave) / 2)));
}

// Whether p lies in the box [lo, hi] grown by `slack` on every side.
bool WithinBox(txpos p, txpos lo, txpos hi, double slack)
{
    return p.x >= lo.x - slack && p.y >= lo.y - slack && p.z >= lo.z - slack && p.x <= hi.x + slack &&
           p.y <= hi.y + slack && p.z <= hi.z + slack;
}

int32_t CellOf(double v, double origin, double size, int32_t count)
{
    const double c = std::floor((v - origin) / size);
    return static_cast<int32_t>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
}

} // namespace

SL_API long slCalcThicknessBass(SLbass* stock, txpos start, txpos dir, long mode, double* distance, txpos* hit)
{
    const bool leaving = mode == kBassLeaveMaterial;
    if (!stock || !stock->pTiles || !distance || (mode != kBassFirstSurface && !leaving) || !(slvec::Length(dir) > 0))
        return kAabbErrMissingArgument;
    const BassTiles& tiles = *stock->pTiles;
    if (tiles.nTileCntX <= 0 || tiles.nTileCntY <= 0 || !(tiles.dInvTileSize > 0))
        return kAabbErrMissingArgument;
    const txpos p = slvec::Sub(slMultiM4x4(start, &stock->MatPlacementInv), stock->BodyOriginInWorld);
    const txpos d = slvec::Unit(slMultiM3x3(dir, &stock->MatPostureInv));
    const double size = 1 / tiles.dInvTileSize;
    const txpos& o = stock->BassOriginInBody;
    const double top = stock->MaxInBody.z;
    // the last column and row of tiles lie past the last boards, which bound the material: a
    // wall is left at the latest there
    const int32_t columns = leaving ? tiles.nTileCntX - 1 : tiles.nTileCntX;
    const int32_t rows = leaving ? tiles.nTileCntY - 1 : tiles.nTileCntY;
    const txpos lo{o.x, o.y, stock->MinInBody.z}, hi{o.x + columns * size, o.y + rows * size, top};
    // a wall is measured only from a point on or in the stock: a start outside the grid has
    // no material around it to leave
    if (leaving && !WithinBox(p, lo, hi, kStartSlack))
        return 0;
    double t0 = 0, t1 = 1e300;
    if (!Slab(p.x, d.x, lo.x, hi.x, t0, t1) || !Slab(p.y, d.y, lo.y, hi.y, t0, t1) ||
        !Slab(p.z, d.z, lo.z, hi.z, t0, t1))
        return 0;
    const auto found = [&](double at) {
        *distance = at;
        if (hit)
            *hit = slMultiM4x4(slvec::Add(slvec::Add(p, slvec::Scale(d, at)), stock->BodyOriginInWorld),
                               &stock->MatPlacement);
        return 1L;
    };
    const txpos entry = slvec::Add(p, slvec::Scale(d, t0));
    int32_t ix = CellOf(entry.x, o.x, size, tiles.nTileCntX), iy = CellOf(entry.y, o.y, size, tiles.nTileCntY);
    const int32_t stepX = d.x > 0 ? 1 : -1, stepY = d.y > 0 ? 1 : -1;
    IntervalList z;
    double t = t0, exitAt = t0;
    bool inside = false;
    for (int32_t steps = tiles.nTileCntX + tiles.nTileCntY + 2; steps > 0 && t <= t1; --steps) {
        const double nextX = std::fabs(d.x) < kParallel ? 1e300 : (o.x + (ix + (stepX > 0)) * size - p.x) / d.x;
        const double nextY = std::fabs(d.y) < kParallel ? 1e300 : (o.y + (iy + (stepY > 0)) * size - p.y) / d.y;
        const double leave = std::min({nextX, nextY, t1});
        if (AabbTileColumnIntervals(ix, iy, stock, &z) < 0)
            return kAabbErrMissingArgument;
        double at = 0;
        double surface = 0;
        if (!leaving && !z.empty() && CellHit(z, top, p.z, d.z, t, leave, at) &&
            RefineInCell(stock, ix, iy, p, d, at, leave, surface))
            return found(surface);
        if (leaving) {
            if (t == t0)
                inside = !z.empty() && CellHit(z, top, p.z, d.z, t0, t0, at);
            const SurfaceCrossings crossed = z.empty() ? SurfaceCrossings{} : CellCrossings(stock, ix, iy, p, d, t, leave);
            if (crossed.leave <= leave)
                return found(crossed.leave);
            inside = inside || crossed.enter <= leave;
            exitAt = leave;
        }
        if (nextX <= nextY)
            ix += stepX;
        else
            iy += stepY;
        if (ix < 0 || iy < 0 || ix >= tiles.nTileCntX || iy >= tiles.nTileCntY)
            break;
        t = leave;
    }
    // material that runs to the edge of the grid ends there: its side or its top or bottom
    double at = 0;
    if (leaving && inside && !z.empty() && CellHit(z, top, p.z, d.z, exitAt, exitAt, at))
        return found(exitAt);
    return 0;
}
