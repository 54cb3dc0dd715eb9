// NURBS interpolation: the blocks of a curve give its control points, weights and knots;
// each span of the rational B-spline is put as a chain of straight cutting records.
#pragma once
#include <array>

#include "sl_types.h"

constexpr int kNurbsMaxOrder = 5;
// More pieces than this per span make the chord longer instead: a huge span in a fine
// work would otherwise put millions of records for one block.
constexpr int kNurbsMaxPiecesPerSpan = 10000;

struct NurbsControlPoint {
    double x = 0.0, y = 0.0, z = 0.0, weight = 1.0;
};

// The window of one span: order control points and 2 x order knots.
struct NurbsSpan {
    int order = 0;
    std::array<NurbsControlPoint, kNurbsMaxOrder> points{};
    std::array<double, 2 * kNurbsMaxOrder> knots{};
    double spanStep = 0.0; // the chord length of the output
};

// The point of the span at parameter t; false when the span is empty (its two knots equal),
// t lies outside it or the weighted basis sums to zero.
bool nurbsPointAt(const NurbsSpan& span, double t, txpos* point);
// The number of straight pieces the span is put as: its sampled box diagonal over the
// chord length, at least 4 and at most kNurbsMaxPiecesPerSpan.
int nurbsPieceCount(const NurbsSpan& span);
// Puts the span as nurbsPieceCount pieces (one record at its start and one per piece).
void nurbsEvaluateSpan(const NurbsSpan& span);
// No curve is in progress at the start of a run.
void ncResetNurbsState();
