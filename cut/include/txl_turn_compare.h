// The turned stock held against the target profile of the finished part (a wireframe in the
// XY frame of drawings: x axial, y the radius) within two tolerances.
#pragma once
#include "txl_types.h"

struct tagRvls;
struct tagWireframe;

// Colours of the compared profile's elements.
constexpr int kTurnCompareNone = 0;
constexpr int kTurnCompareFirst = 2;  // marked by the pass against the offset by a
constexpr int kTurnCompareSecond = 6; // marked by the pass against the offset by b

// Replaces out's elements with a copy of the stock's profile coloured by where each stretch
// lies against the target offset by a and by b: 0 done; -1 for a null argument, no memory or
// a failed pass; the offset construction's own failure unchanged (-10, -11).
TXL_API long txlCompTurn(const tagRvls* stock, const tagWireframe* target, double a, double b, tagRvls* out);
