// Polygon services of the tile-stock turning and the solid a convex polygon sweeps as it
// turns about the axis: side faces between consecutive angles, and two fan-triangulated
// caps where the revolve starts and ends.
#include "stockcut/turning/turn_revolve.h"

#include <algorithm>
#include <cmath>

#include "sl_facets.h"

namespace turncut {
namespace {

constexpr double kDegree = M_PI / 180.0;
constexpr double kTinyArea2 = 1e-24;
constexpr double kCollinear = 1e-12;

double Cross(const ZX& o, const ZX& a, const ZX& b)
{
    return (a.z - o.z) * (b.x - o.x) - (a.x - o.x) * (b.z - o.z);
}

txpos Sub(const txpos& a, const txpos& b)
{
    return txpos{a.x - b.x, a.y - b.y, a.z - b.z};
}

txpos CrossV(const txpos& a, const txpos& b)
{
    return txpos{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const txpos& a, const txpos& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

struct Triangle {
    txpos v[3];
    txpos n;
};

// The triangle wound so that its normal agrees with outward; nothing for a sliver.
void AddTriangle(std::vector<Triangle>* out, txpos a, txpos b, txpos c, const txpos& outward)
{
    txpos n = CrossV(Sub(b, a), Sub(c, a));
    const double area2 = Dot(n, n);
    if (area2 < kTinyArea2)
        return;
    if (Dot(n, outward) < 0) {
        std::swap(b, c);
        n = txpos{-n.x, -n.y, -n.z};
    }
    const double length = std::sqrt(area2);
    out->push_back({{a, b, c}, txpos{n.x / length, n.y / length, n.z / length}});
}

// A polygon point turned to the angle and moved on by the helix.
txpos Turned(const ZX& p, double degrees, const Revolve& r)
{
    const double f = degrees / 360.0;
    const double radius = p.x + f * r.advanceX;
    const double angle = (degrees + r.turn) * kDegree;
    return txpos{radius * std::cos(angle), radius * std::sin(angle), p.z + f * r.advanceZ};
}

void AddCap(std::vector<Triangle>* out, const Polygon& p, double degrees, const Revolve& r, double side)
{
    // Out of the solid at this end: against the turning direction at the start, along it at the end.
    const double angle = (degrees + r.turn) * kDegree;
    const txpos outward{side * std::sin(angle), side * -std::cos(angle), 0};
    const txpos first = Turned(p[0], degrees, r);
    for (size_t i = 1; i + 1 < p.size(); ++i)
        AddTriangle(out, first, Turned(p[i], degrees, r), Turned(p[i + 1], degrees, r), outward);
}

} // namespace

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
    for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        const ZX& p = points[i];
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= kCollinear)
            --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    std::reverse(hull.begin(), hull.end());
    return hull;
}

Polygon ClipAtAxis(const Polygon& p)
{
    Polygon out;
    for (size_t i = 0; i < p.size(); ++i) {
        const ZX& a = p[i];
        const ZX& b = p[(i + 1) % p.size()];
        if (a.x >= 0)
            out.push_back(a);
        if ((a.x < 0) != (b.x < 0)) {
            const double t = a.x / (a.x - b.x);
            out.push_back({a.z + t * (b.z - a.z), 0.0});
        }
    }
    return out;
}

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
            if (i == 0 && j == n - 1)
                continue;
            if (properCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n]))
                return true;
        }
    return false;
}

std::vector<Polygon> Triangulate(Polygon p)
{
    std::vector<Polygon> triangles;
    if (TwiceArea(p) > 0)
        std::reverse(p.begin(), p.end());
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

tagfacets* RevolveConvex(const Polygon& p, const Revolve& r, long colour)
{
    std::vector<Triangle> triangles;
    const long steps = std::max(1L, r.steps);
    const double step = (r.a1 - r.a0) / static_cast<double>(steps);
    const size_t n = p.size();
    for (long k = 0; k < steps; ++k) {
        const double t0 = r.a0 + k * step, t1 = k + 1 == steps ? r.a1 : r.a0 + (k + 1) * step;
        const double tm = (0.5 * (t0 + t1) + r.turn) * kDegree;
        for (size_t i = 0; i < n; ++i) {
            const ZX& a = p[i];
            const ZX& b = p[(i + 1) % n];
            // Clockwise polygon: the outside of edge a-b lies to its left, (dz, -dx) turned.
            const double dz = b.z - a.z, dx = b.x - a.x;
            const txpos outward{dz * std::cos(tm), dz * std::sin(tm), -dx};
            const txpos a0 = Turned(a, t0, r), a1 = Turned(a, t1, r), b0 = Turned(b, t0, r), b1 = Turned(b, t1, r);
            AddTriangle(&triangles, a0, a1, b1, outward);
            AddTriangle(&triangles, a0, b1, b0, outward);
        }
    }
    AddCap(&triangles, p, r.a0, r, 1.0);
    AddCap(&triangles, p, r.a1, r, -1.0);
    tagfacets* set = slCreateFacets(static_cast<long>(triangles.size()));
    if (!set)
        return nullptr;
    for (size_t t = 0; t < triangles.size(); ++t) {
        const Triangle& tr = triangles[t];
        slInputFposFacets(set, static_cast<long>(t), tr.v[0], tr.v[1], tr.v[2], tr.n, tr.n, tr.n, colour, 0);
    }
    return set;
}

} // namespace turncut
