// Working plane, the mappings of an XY program onto another plane, and the word conversion
// that every move runs while a mapping is in force.
#pragma once

constexpr long kMsgPlaneChangeUnderComp = -2023;
constexpr long kMsgPlaneChangeInFrame = -2086;

// Rewrites the block's X, Y, Z, I, J, K (and R for arcs) by the mapping in force; 1 when the
// mapping reverses the sense of rotation.
int ncApplyAxisConversion(int forArc);
