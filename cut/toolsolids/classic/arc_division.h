// Division of profile and holder arcs into rings: the arc through two points with a
// signed radius, and the number of steps it is divided into under the process-wide
// division switch (chord sagitta rule, or 10-degree steps).
#pragma once

namespace txl {

// An arc in the (x, z) profile plane, stored counter-clockwise: from angle start over
// sweep (0 to 2 pi) about the centre.
struct ProfileArc {
    double cx, cz;
    double radius;
    double start;
    double sweep;
};

// The arc from (x1, z1) to (x2, z2) with a signed radius: positive puts the centre to the
// left of the chord (counter-clockwise from the first point), negative to the right (the
// stored arc then runs counter-clockwise from the second point to the first).
ProfileArc BuildProfileArc(double x1, double z1, double x2, double z2, double radius);
double ArcSweep(double x1, double z1, double x2, double z2, double radius);
// Steps for a sweep (radians): at most about 51.7 degrees each (a chord's sagitta stays
// within a tenth of the radius), or 10 degrees each; never fewer than 5.
int ArcSteps(double sweep, bool byDegrees);
// ArcSteps under the process-wide division switch.
int ArcDivisionSteps(double sweep);

} // namespace txl
