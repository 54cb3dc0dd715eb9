// Polygon services of the tile-stock turning and the solid a polygon sweeps as it turns
// about the axis.
#include "stockcut/turning/turn_revolve.h"

#include <algorithm>
#include <cmath>

#include "sl_angle.h"
#include "sl_brep.h"
#include "sl_facets.h"
#include "sl_matrix.h"
#include "sl_rvl.h"
#include "sl_rvl_ops.h"

namespace turncut {
namespace {

// Compared with a Cross result, twice a triangle's area, so the tolerance is an area rather than a
// distance or an angle.
constexpr double kCollinear = 1e-12;

// Positive when o, a, b turn counter-clockwise with z to the right and x up: (z, x) points (0,0),
// (1,0), (1,1) give 1. Every turn test below relies on this sign.
double Cross(const ZX& o, const ZX& a, const ZX& b)
{
    return (a.z - o.z) * (b.x - o.x) - (a.x - o.x) * (b.z - o.z);
}

} // namespace

// Shoelace sum, signed: positive for counter-clockwise, negative for clockwise, 0 for an empty
// polygon.
double TwiceArea(const Polygon& p)
{
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const ZX& a = p[i];
        const ZX& b = p[(i + 1) % p.size()];
        sum += a.z * b.x - b.z * a.x;
    }
    return sum;
}

// Either winding passes, and turns within the tolerance count for neither side, so collinear or
// repeated points do not spoil convexity.
bool IsConvex(const Polygon& p)
{
    bool left = false, right = false;
    for (size_t i = 0; i < p.size(); ++i) {
        const double c = Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]);
        left = left || c > kCollinear;
        right = right || c < -kCollinear;
    }
    return !(left && right);
}

// The hull comes back clockwise, without collinear or duplicate points; fewer than three points
// are returned merely sorted.
Polygon ConvexHull(std::vector<ZX> points)
{
    std::sort(points.begin(), points.end(), [](const ZX& a, const ZX& b) { return a.z < b.z || (a.z == b.z && a.x < b.x); });
    if (points.size() < 3)
        return points;
    Polygon hull(2 * points.size());
    size_t k = 0;
    // Andrew's monotone chain, counter-clockwise, then reversed.
    for (const ZX& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= kCollinear)
            --k;
        hull[k++] = p;
    }
    // The walk back starts at the second-last point, because the last one already ends the first
    // chain; lower keeps that point from being popped.
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const ZX& p = points[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= kCollinear)
            --k;
        hull[k++] = p;
    }
    // The walk back ends on the first point again, so that repeat is dropped.
    hull.resize(k - 1);
    std::reverse(hull.begin(), hull.end());
    return hull;
}

// Keeps the part with x >= 0; the result is empty when all points lie below the axis.
Polygon ClipAtAxis(const Polygon& p)
{
    Polygon out;
    for (size_t i = 0; i < p.size(); ++i) {
        const ZX& a = p[i];
        const ZX& b = p[(i + 1) % p.size()];
        if (a.x >= 0)
            out.push_back(a);
        if ((a.x < 0) != (b.x < 0)) {
            // The ends lie on different sides, so the divisor is never zero: x from 3 to -1 gives
            // t = 0.75. The new point gets exactly 0.0, free of rounding.
            const double t = a.x / (a.x - b.x);
            out.push_back({a.z + t * (b.z - a.z), 0.0});
        }
    }
    return out;
}

// Only edges that pass through each other count; touching or overlapping ones do not.
bool SelfCrossing(const Polygon& p)
{
    const size_t n = p.size();
    auto properCross = [](const ZX& a, const ZX& b, const ZX& c, const ZX& d) {
        const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
        return ((d1 > kCollinear && d2 < -kCollinear) || (d1 < -kCollinear && d2 > kCollinear)) &&
               ((d3 > kCollinear && d4 < -kCollinear) || (d3 < -kCollinear && d4 > kCollinear));
    };
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            // The first and last edges share a vertex, so they are neighbours too.
            if (i == 0 && j == n - 1)
                continue;
            if (properCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                return true;
        }
    return false;
}

// Ear clipping: n points give n - 2 clockwise triangles, or an empty list when no ear is found.
std::vector<Polygon> Triangulate(Polygon p)
{
    std::vector<Polygon> triangles;
    if (TwiceArea(p) > 0)
        std::reverse(p.begin(), p.end());
    // Strict tests, so the ear's own corners, which give 0, never block it.
    auto inside = [](const ZX& q, const ZX& a, const ZX& b, const ZX& c) {
        return Cross(a, b, q) < 0 && Cross(b, c, q) < 0 && Cross(c, a, q) < 0;
    };
    while (p.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < p.size() && !clipped; ++i) {
            const ZX& a = p[(i + p.size() - 1) % p.size()];
            const ZX& b = p[i];
            const ZX& c = p[(i + 1) % p.size()];
            if (Cross(a, b, c) >= -kCollinear)
                continue; // not a clockwise corner
            bool ear = true;
            for (const ZX& q : p)
                ear = ear && !inside(q, a, b, c);
            if (!ear)
                continue;
            // Copied before the erase, since a, b and c refer into p.
            triangles.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped)
            return {};
    }
    triangles.push_back(p);
    return triangles;
}

// The caller owns the returned set; null means a step failed.
tagfacets* RevolvePolygon(const Polygon& p, const Revolve& r, long colour)
{
    tagRvls* profile = slCreateRvl();
    if (!profile)
        return nullptr;
    long status = 0;
    for (size_t i = 0; i < p.size() && status == 0; ++i) {
        const ZX& a = p[i];
        const ZX& b = p[(i + 1) % p.size()];
        status = slPutRvlForm(&profile->forms, kRvlLine, {a.x, 0, a.z}, {b.x, 0, b.z}, {}, colour, 0, tagRvlAux{}, 1);
    }
    // the cut's normals face out of what stays: away from the revolved solid
    const txpos advance{r.advanceX, 0, r.advanceZ};
    const bool helix = r.advanceX != 0 || r.advanceZ != 0;
    tagfacets* set = status == 0 ? slCreateFacets(0) : nullptr;
    if (set && slCnvRvlToDivFacets(set, profile, r.a0, r.a1, std::max(1L, r.steps), 0, helix ? 1 : 0, advance) != 0)
        set = slDestroyFacets(set);
    // Reached on failure as well, so the temporary profile is always released.
    slDestroyRvl(profile);
    if (set && r.turn != 0) {
        tagSLm4x4s turn;
        // Turns backwards by r.turn degrees: 30 becomes a rotation of 330.
        slM4x4pRotZ(&turn, (360.0 - r.turn) * kDegree);
        slMultiM4x4Facets(set, &turn);
    }
    return set;
}

} // namespace turncut
