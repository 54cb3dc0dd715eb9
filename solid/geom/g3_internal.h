// Small vector helpers and shared pieces of the space geometry family (private to txsolid).
#pragma once
#include "sl_g3.h"

#include <cmath>

struct V3 {
    double x, y, z;
};

inline V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 scale(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(V3 a) { return std::sqrt(dot(a, a)); }

inline V3 planeNormal(const SLg3plane& p) { return {p.nx, p.ny, p.nz}; }
inline double planeDistance(const SLg3plane& p, V3 q) { return (dot(planeNormal(p), q) + p.d) / p.norm; }
inline V3 linePoint(const SLg3line& l) { return {l.px, l.py, l.pz}; }
inline V3 lineDirection(const SLg3line& l) { return {l.dx, l.dy, l.dz}; }

// Foot of the perpendicular from q on the line.
inline V3 lineFoot(const SLg3line& l, V3 q)
{
    const V3 d = lineDirection(l);
    const double t = dot(sub(q, linePoint(l)), d) / l.lensq;
    return add(linePoint(l), scale(d, t));
}

inline double lineDistance(const SLg3line& l, V3 q) { return length(sub(q, lineFoot(l, q))); }

double g3Tolerance();
bool g3UnitVector();
void g3SetLine(SLg3line* l, V3 point, V3 direction);
long g3LocateInCnvx(V3 p, const SLg3cnvx* c);
