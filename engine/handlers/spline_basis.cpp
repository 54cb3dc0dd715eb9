// The Cox-de Boor recursion over a small fixed table: the spline moves need orders up to 5.
#include "handlers/spline_basis.h"

#include <algorithm>

// Finds the first non-empty knot span holding u, then raises the basis from order 1 to k and
// writes n values; an order or count out of range, or no such span, returns 0 with basis
// untouched.
int32_t splineBasisValues(const double* knots, int32_t k, double* basis, double u, int32_t firstSpan, int32_t n)
{
    constexpr int kTable = 6;
    if (k < 1 || k > 5 || n > kTable)
        return 0;
    int32_t span = -1;
    for (int32_t i = std::max(firstSpan - 1, 0); i <= n - 1 && span < 0; ++i)
        if (knots[i] < knots[i + 1] && knots[i] <= u && u <= knots[i + 1])
            span = i;
    if (span < 0)
        return 0;
    double table[kTable + 1][kTable + 1] = {};
    table[1][span] = 1.0;
    for (int32_t r = 2; r <= k; ++r)
        for (int32_t j = std::max(span - r + 1, 0); j <= span; ++j) {
            // Repeated knots make a width zero, and that term counts as 0: knots 0, 0, 1, 1 with k
            // = 2, n = 2, u = 0.25 give 0.75 and 0.25.
            const double left = knots[j + r - 1] - knots[j];
            const double right = knots[j + r] - knots[j + 1];
            const double a = left != 0 ? (u - knots[j]) / left * table[r - 1][j] : 0.0;
            const double b = right != 0 ? (knots[j + r] - u) / right * table[r - 1][j + 1] : 0.0;
            table[r][j] = a + b;
        }
    std::copy(table[k], table[k] + n, basis);
    return 1;
}
