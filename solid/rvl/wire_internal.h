// Helpers that the wireframe files share: element end points, arc angles and sweeps, the
// plane mapping of arcs given by their normal, and building a list aside before it
// replaces the one behind a caller's first record.
#pragma once
#include "sl_angle.h"
#include "sl_wireframe.h"

#include <cstddef>

namespace wire {


inline bool isLine(const tagWireframe* w) { return w->kind == kWfLine; }
inline bool isArc(const tagWireframe* w) { return w->kind == kWfArc; }
inline bool isCircle(const tagWireframe* w) { return w->kind == kWfCircle; }
inline bool isSpline(const tagWireframe* w) { return w->kind == kWfSpline; }
// Lines and spline pieces keep their end points as stored.
inline bool isStraight(const tagWireframe* w) { return isLine(w) || isSpline(w); }

// A new element holding every field of the source but its link.
tagWireframe* cloneElement(const tagWireframe* source);
// Frees what follows the caller's first record, copies the chain's first element into it
// (link included) and frees that element. The chain must be built aside.
void installChain(tagWireframe* head, tagWireframe* chain);

// Degrees in [0, 360) of the direction from (cx, cy) to (x, y).
double angleAround(double cx, double cy, double x, double y);
// Point of an arc's circle at an angle, z 0, not rounded.
txpos arcPoint(const tagWireframe* arc, double angle);
// The rounded end points of an arc.
txpos arcStartPoint(const tagWireframe* arc);
txpos arcEndPoint(const tagWireframe* arc);
double arcSweep(const tagWireframe* arc);
double arcMiddleAngle(const tagWireframe* arc);
// Whether the angle lies on the arc's sweep, widened by a ten-thousandth of it at each end.
bool onSweep(const tagWireframe* arc, double angle);
// Degrees travelled along the arc from its start to the angle, in [0, 360).
double alongArc(const tagWireframe* arc, double angle);
// Start and end as the plane operations see them: lines and spline pieces as stored, arcs
// from their angles (rounded, z 0), circles the origin.
txpos startPoint(const tagWireframe* w);
txpos endPoint(const tagWireframe* w);
txpos middlePoint(const tagWireframe* w);

double planeDistance(const txpos& a, const txpos& b);
// Both axes closer than the tolerance.
bool closeOnBothAxes(const txpos& a, const txpos& b, double tolerance);

// Plane code of a normal: 0 (none or ±z), 1 (+y), 2 (-y), 3 (+x), 4 (-x), -1 any other.
int planeCode(const txpos& normal);
// The plane point (u, v) at depth d placed in the world by the plane code.
txpos placeOnPlane(int code, double u, double v, double d);
txpos placedArcPoint(const tagWireframe* arc, int code, double angle);

// Key of the chaining cell of a point: x/t and y/t rounded (halves up) as "<qx>Y<qy>".
// False when a quotient does not fit a 64-bit integer.
bool cellKey(double x, double y, double tolerance, wchar_t* key, size_t keyChars);

} // namespace wire
