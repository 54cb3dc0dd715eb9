// The first material of the tile stock along a ray: the ray walks the tile grid cell by
// cell in the stock's body frame, and in each cell meets the Z intervals of material that
// the cell's boards hold (the intervals the collision tree is built from).
#include <algorithm>
#include <cmath>

#include "collision/aabb_model.h"
#include "sl_collision_query.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

namespace {

constexpr double kParallel = 1e-12;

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

int32_t CellOf(double v, double origin, double size, int32_t count)
{
    const double c = std::floor((v - origin) / size);
    return static_cast<int32_t>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
}

} // namespace

SL_API long slCalcThicknessBass(SLbass* stock, txpos start, txpos dir, long mode, double* distance, txpos* hit)
{
    if (!stock || !stock->pTiles || !distance || mode != kBassFirstSurface || !(slvec::Length(dir) > 0))
        return kAabbErrMissingArgument;
    const BassTiles& tiles = *stock->pTiles;
    if (tiles.nTileCntX <= 0 || tiles.nTileCntY <= 0 || !(tiles.dInvTileSize > 0))
        return kAabbErrMissingArgument;
    const txpos p = slvec::Sub(slMultiM4x4(start, &stock->MatPlacementInv), stock->BodyOriginInWorld);
    const txpos d = slvec::Unit(slMultiM3x3(dir, &stock->MatPostureInv));
    const double size = 1 / tiles.dInvTileSize;
    const txpos& o = stock->BassOriginInBody;
    const double top = stock->MaxInBody.z;
    double t0 = 0, t1 = 1e300;
    if (!Slab(p.x, d.x, o.x, o.x + tiles.nTileCntX * size, t0, t1) ||
        !Slab(p.y, d.y, o.y, o.y + tiles.nTileCntY * size, t0, t1) ||
        !Slab(p.z, d.z, stock->MinInBody.z, top, t0, t1))
        return 0;
    const txpos entry = slvec::Add(p, slvec::Scale(d, t0));
    int32_t ix = CellOf(entry.x, o.x, size, tiles.nTileCntX), iy = CellOf(entry.y, o.y, size, tiles.nTileCntY);
    const int32_t stepX = d.x > 0 ? 1 : -1, stepY = d.y > 0 ? 1 : -1;
    IntervalList z;
    double t = t0;
    for (int32_t steps = tiles.nTileCntX + tiles.nTileCntY + 2; steps > 0 && t <= t1; --steps) {
        const double nextX = std::fabs(d.x) < kParallel ? 1e300 : (o.x + (ix + (stepX > 0)) * size - p.x) / d.x;
        const double nextY = std::fabs(d.y) < kParallel ? 1e300 : (o.y + (iy + (stepY > 0)) * size - p.y) / d.y;
        const double leave = std::min({nextX, nextY, t1});
        if (AabbTileColumnIntervals(ix, iy, stock, &z) < 0)
            return kAabbErrMissingArgument;
        double at = 0;
        if (!z.empty() && CellHit(z, top, p.z, d.z, t, leave, at)) {
            *distance = at;
            if (hit)
                *hit = slMultiM4x4(slvec::Add(slvec::Add(p, slvec::Scale(d, at)), stock->BodyOriginInWorld),
                                   &stock->MatPlacement);
            return 1;
        }
        if (nextX <= nextY)
            ix += stepX;
        else
            iy += stepY;
        if (ix < 0 || iy < 0 || ix >= tiles.nTileCntX || iy >= tiles.nTileCntY)
            break;
        t = leave;
    }
    return 0;
}
