// Derived sizes of milling tools: ball-taper tangent diameter, drill and chamfer point
// lengths and angles, and the shank diameter of each kind. Angles are degrees.
#include <cmath>

#include "txl_formulas.h"
#include "tx_math.h"

namespace {


// Stateless trigonometry on angles in degrees, which TanDeg alone turns into radians for the
// tangent formulas. txlGetShankDia picks by tool kind between a value passed in and the two taper
// functions, so what its arguments mean depends on the kind.
double TanDeg(double angle)
{
    return std::tan(angle * kDegToRad);
}

} // namespace

double txlGetTaperBallDia(double angle, double r)
{
    // An angle of 0 gives the full ball diameter 2r; r = 3 with angle 30 gives 6 * tan 30 =
    // 3.4641.
    return 2.0 * r * TanDeg(45.0 - angle / 2.0);
}

double txlGetDrillEdgeLen(double a, double b, double c)
{
    const double h = a / 2.0;
    double e;
    if (h >= 90.0)
        e = 0.0;
    else if (h <= 0.0)
        e = 0.99 * c;
    else
        e = (b / 2.0) / TanDeg(h);
    // The point stays shorter than c: a = 118, b = 10 gives about 3.004, but with c = 2 the result
    // is 1.98.
    return e < c ? e : 0.99 * c;
}

double txlGetDrillAngle(double x, double a)
{
    return 2.0 * std::fabs(std::atan2(a / 2.0, x)) / kDegToRad;
}

double txlGetTaperShankDia(double d, double l, double angle)
{
    return d + 2.0 * TanDeg(angle) * l;
}

double txlGetStepTaperShankDia(double d, double l1, double angle1, double l2, double angle2)
{
    return d + 2.0 * (TanDeg(angle1) * l1 + TanDeg(angle2) * l2);
}

double txlGetShankDia(long kind, double a, double b, double angle, double c, double d, double e)
{
    switch (kind) {
    case kToolFlat: case kToolBall: case kToolBullnose: case kToolTap: case kToolBore: case kToolDrill:
    case kToolMill: case kToolUserDef: case kToolBallTaper: case kToolChamfer:
        return a;
    case kToolTapered: case kToolFlatTaper:
        return txlGetTaperShankDia(a, b, angle);
    case kToolStepTaper:
        return txlGetStepTaperShankDia(a, b, angle, c, d);
    case kToolTSlot: case kToolTSlot2: case kToolBackBore:
        return e;
    default:
        return 0.0;
    }
}
