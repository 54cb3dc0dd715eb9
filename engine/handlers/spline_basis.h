// The B-spline basis of the curved moves: the values of the basis functions of one order at a
// parameter, from the knot vector, by the Cox-de Boor recursion.
#pragma once
#include <cstdint>

// B-spline basis values of order k (up to 5) at u; 1 when written, 0 when no span holds u.
int32_t splineBasisValues(const double* knots, int32_t k, double* basis, double u, int32_t firstSpan, int32_t n);
