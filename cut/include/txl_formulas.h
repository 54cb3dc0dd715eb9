// Tool geometry formulas (derived sizes of tapers, drill points and shanks) and the
// packing of a user-defined profile into a tool record's two parameter areas.
#pragma once
#include "txl_tool.h"

// Angles are degrees.
TXL_API double txlGetTaperBallDia(double angle, double r);
TXL_API double txlGetDrillEdgeLen(double a, double b, double c);
TXL_API double txlGetDrillAngle(double x, double a);
TXL_API double txlGetTaperShankDia(double d, double l, double angle);
TXL_API double txlGetStepTaperShankDia(double d, double l1, double angle1, double l2, double angle2);
TXL_API double txlGetShankDia(long kind, double a, double b, double angle, double c, double d, double e);

// Stores the first count items (at most 96) in the record; the slots after them hold end
// marks (letter -1).
TXL_API void txlPackUdefPrm(tagToolList* record, const udefps* items, long count);
// Takes the profile out of the record into items (room for 96); for a milling tool the
// zero points at both ends are trimmed and the rest packed again. Returns the number of
// items taken out before trimming.
TXL_API long txlUnPackUdefPrm(tagToolList* record, udefps* items);
