// Plane polygons of the turning plane (z along the axis, x the radius) and their solids of
// revolution as triangle sets: what the tile stock is cut with when it turns.
#pragma once
#include <vector>

struct tagfacets;

namespace turncut {

struct ZX {
    double z, x;
};
using Polygon = std::vector<ZX>;

// Twice the signed area: negative for a polygon running clockwise (z right, x up).
double TwiceArea(const Polygon& p);
bool IsConvex(const Polygon& p);
// The convex hull, clockwise; fewer than 3 points when the points span no area.
Polygon ConvexHull(std::vector<ZX> points);
// The part of a convex polygon at x >= 0.
Polygon ClipAtAxis(const Polygon& p);
// Triangles of a simple polygon (ear clipping); empty when it cannot be split.
std::vector<Polygon> Triangulate(Polygon p);
// Whether two edges of the closed polygon cross (neighbours sharing their corner aside).
bool SelfCrossing(const Polygon& p);

// One revolve of a polygon of the turning plane (clockwise, z right, x up) about the Z axis
// from angle a0 to a1 (degrees) in the given steps, closed by the polygon at both ends; with
// a helical advance (dz, dx per full turn, measured from angle 0) the polygon moves on as it
// turns; the whole solid is then turned about Z by `turn` degrees. Its normals face away
// from the solid, out of the stock the revolve is cut from. Null when it cannot be made.
struct Revolve {
    double a0, a1;
    long steps;
    double advanceZ = 0, advanceX = 0;
    double turn = 0;
};
tagfacets* RevolvePolygon(const Polygon& p, const Revolve& r, long colour);

} // namespace turncut
