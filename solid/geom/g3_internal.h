// Shared pieces of the space geometry family (private to txsolid): planes and lines as
// txpos vectors, and the family settings.
#pragma once
#include "sl_g3.h"
#include "sl_vec.h"

inline txpos planeNormal(const SLg3plane& p) { return {p.nx, p.ny, p.nz}; }
inline double planeDistance(const SLg3plane& p, txpos q) { return (slvec::Dot(planeNormal(p), q) + p.d) / p.norm; }
inline txpos linePoint(const SLg3line& l) { return {l.px, l.py, l.pz}; }
inline txpos lineDirection(const SLg3line& l) { return {l.dx, l.dy, l.dz}; }

// Foot of the perpendicular from q on the line.
inline txpos lineFoot(const SLg3line& l, txpos q)
{
    const txpos d = lineDirection(l);
    const double t = slvec::Dot(slvec::Sub(q, linePoint(l)), d) / l.lensq;
    return slvec::Add(linePoint(l), slvec::Scale(d, t));
}

inline double lineDistance(const SLg3line& l, txpos q) { return slvec::Distance(q, lineFoot(l, q)); }

double g3Tolerance();
bool g3UnitVector();
void g3SetLine(SLg3line* l, txpos point, txpos direction);
long g3LocateInCnvx(txpos p, const SLg3cnvx* c);
