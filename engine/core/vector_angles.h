// Angles of directions, in degrees, as the pick results show them: a swept patch's move
// direction and its angles to the Z, X and Y axes.
#pragma once
#include "sl_types.h"

// The angle between u and v in degrees (0 to 180); opposite directions give exactly 180.
// 0 when either vector has no length.
double vecAngleDeg(const double u[3], const double v[3]);

// A swept patch's direction and its angles to the axes.
struct PatchAxes {
    txpos direction{};  // unit vector; zero for a move without length
    double angleZ = 0, angleX = 0, angleY = 0;
};

// Fills the record's angles from its direction.
void vecAnglesToAxes(PatchAxes* record);

// The patch axes of a move from a to b.
PatchAxes grdBuildPatchAxes(const txpos& a, const txpos& b);
