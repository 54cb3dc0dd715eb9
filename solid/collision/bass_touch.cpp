// Tile stock against a placed mesh: how far the mesh must move back against a direction to
// be clear of the material, and how far a probe can travel along a direction before it
// touches the stock's surface. Neither moves the stock: a re-placed stock is answered by
// carrying the mesh into the stock's own placement instead, so the stock's matrices are
// never written.
#include <algorithm>
#include <cmath>
#include <limits>

#include "sl_bass_collision.h"
#include "sl_collision_query.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_vec.h"
#include "tilestock/bass_record.h"

namespace {

constexpr double kZeroComponent = 1e-10;
constexpr double kFacingAway = -0.05;
// A retraction that finds no free placement within this many tile sizes gives up.
constexpr long kRetractCoarseSteps = 100000;

tagSLm4x4s translated(const tagSLm4x4s& m, const txpos& v)
{
    tagSLm4x4s t;
    slM4x4pTransn(&t, v.x, v.y, v.z);
    return slM4x4Concate(m, t);
}

// Contact of the set placed by m with the stock placed additionally by mA (rigid): the same
// as the set placed by m followed by the inverse of mA against the stock as it stands.
long contact(SLbass* stock, const tagfacets* set, const tagSLm4x4s* mA, const tagSLm4x4s& m, double margin)
{
    if (!mA)
        return slColBassXFacets(stock, set, &m, margin);
    const tagSLm4x4s relative = slM4x4Concate(m, slM4x4Inverse(*mA));
    return slColBassXFacets(stock, set, &relative, margin);
}

} // namespace

SL_API long slColDistBassXFacets(SLbass* stock, const tagfacets* set, const tagSLm4x4s* mA, const tagSLm4x4s* mB,
                                 const txpos* dir, txpos* out)
{
    if (!stock)
        return kSlBassErrNoStock;
    if (!set || !mB)
        return kBassColErrNoFacets;
    if (!dir || !out)
        return kAabbErrMissingArgument;
    txpos d = *dir;
    for (double* c : {&d.x, &d.y, &d.z})
        if (std::fabs(*c) <= kZeroComponent)
            *c = 0;
    const double length = slvec::Length(d);
    if (!(length > 0))
        return kAabbErrMissingArgument;
    const txpos u{-d.x / length, -d.y / length, -d.z / length};
    const double tile = slGetBassTileSize(stock);
    *out = {0, 0, 0};
    if (!(tile > 0))
        return kSlBassErrNoStock;
    tagSLm4x4s m = *mB;
    long k = 0; // tenths of a tile
    long result = contact(stock, set, mA, m, tile);
    for (long steps = 0; result > 0; ++steps) {
        if (steps >= kRetractCoarseSteps) {
            result = kColErrSearchUnbounded;
            break;
        }
        m = translated(m, slvec::Scale(u, tile));
        k += 10;
        result = contact(stock, set, mA, m, tile);
    }
    while (result == 0 && k > 0) {
        const tagSLm4x4s back = translated(m, slvec::Scale(u, -tile / 10));
        const long r = contact(stock, set, mA, back, tile / 10);
        if (r != 0) {
            result = r < 0 ? r : 0;
            break;
        }
        m = back;
        --k;
    }
    *out = slvec::Scale(u, static_cast<double>(k) * tile / 10);
    return result < 0 ? result : 0;
}

namespace {

// The distance along the unit direction from a point to the stock's material: to where the
// ray enters the stock's box, then on to the first material. 1 with *best lowered to it
// when smaller, 0 when the ray misses, or the failure of either query.
long TouchDistance(SLbass* stock, txpos point, txpos dir, double* best)
{
    double t = 0;
    txpos entry{};
    const long r = slColLineXBassMinMax(stock, point, dir, &t, &entry);
    if (r <= 0)
        return r;
    double d = 0;
    const long found = slCalcThicknessBass(stock, entry, dir, kBassFirstSurface, &d, nullptr);
    if (found == 1)
        *best = std::min(*best, t + d);
    return found;
}

} // namespace

SL_API long slTouchBassXFacets(SLbass* stock, const tagfacets* probe, txpos anchor, const tagSLm4x4s* postureChange,
                               txpos shift, const tagSLm4x4s* probeMatrix, txpos dir, double* distance)
{
    if (!stock || !probe)
        return kSlErrGeneral;
    if (!distance || !(slvec::Length(dir) > 0))
        return kSlErrGeneral;
    dir = slvec::Unit(dir);
    // The stock re-placed: turned by postureChange about its placed origin, which goes to
    // the anchor. Probe points and the direction are carried back into its placement.
    const txpos origin = slMultiM4x4(stock->BodyOriginInWorld, &stock->MatPlacement);
    tagSLm4x4s back;
    slM4x4pReset(&back);
    if (postureChange)
        back = slM4x4Inverse(*postureChange);
    const auto toStock = [&](const txpos& world) {
        return slvec::Add(slMultiM3x3(slvec::Sub(world, anchor), &back), origin);
    };
    const txpos stockDir = slvec::Unit(slMultiM3x3(dir, &back));
    tagSLm4x4s probeM;
    slM4x4pReset(&probeM);
    if (probeMatrix)
        probeM = *probeMatrix;
    double best = std::numeric_limits<double>::max();
    bool touched = false;
    for (int32_t t = 0; t < probe->triangleCount; ++t) {
        const double* v = slFacetsVertexSlot(probe, probe->triangleIndex[t]);
        const txpos p[3] = {{v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}};
        // Triangles facing away from the direction are skipped; side-on, forward and
        // degenerate ones are probed.
        const txpos n = slMultiM3x3(slvec::Cross(slvec::Sub(p[1], p[0]), slvec::Sub(p[2], p[0])), &probeM);
        const double nl = slvec::Length(n);
        if (nl >= 1e-10 && slvec::Dot(n, dir) / nl <= kFacingAway)
            continue;
        const txpos points[6] = {p[0], p[1], p[2], slvec::Scale(slvec::Add(p[0], p[1]), 0.5),
                                 slvec::Scale(slvec::Add(p[1], p[2]), 0.5), slvec::Scale(slvec::Add(p[2], p[0]), 0.5)};
        for (const txpos& q : points) {
            const long r = TouchDistance(stock, toStock(slvec::Add(slMultiM4x4(q, &probeM), shift)), stockDir, &best);
            if (r < 0)
                return r;
            touched = touched || r == 1;
        }
    }
    if (!touched)
        return 0;
    *distance = best;
    return 1;
}
