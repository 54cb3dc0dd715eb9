/*
 * Compares the basis values with closed-form ones to 1e-12, first cubic on clamped knots, then
 * quadratic on uniform ones, and ends with a parameter outside the knots.
 */
#include "handlers/spline_basis.h"

#include <gtest/gtest.h>

namespace {

// Textbook cubic B-spline basis on the uniform clamped knots 0,0,0,0,1,1,1,1: Bernstein.
TEST(SplineBasis, SplineBasisMatchesTheBernsteinPolynomials)
{
    const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
    // Both ends count: at u = 1.0 the last function is 1 and the others 0.
    for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
        double basis[4] = {};
        ASSERT_EQ(splineBasisValues(knots, 4, basis, u, 4, 4), 1);
        const double v = 1 - u;
        EXPECT_NEAR(basis[0], v * v * v, 1e-12);
        EXPECT_NEAR(basis[1], 3 * u * v * v, 1e-12);
        EXPECT_NEAR(basis[2], 3 * u * u * v, 1e-12);
        EXPECT_NEAR(basis[3], u * u * u, 1e-12);
    }
    // Uniform quadratic knots 0..5: at u = 2.5 the span [2, 3] gives 1/8, 3/4, 1/8.
    const double uniform[] = {0, 1, 2, 3, 4, 5};
    double basis[3] = {};
    ASSERT_EQ(splineBasisValues(uniform, 3, basis, 2.5, 3, 3), 1);
    EXPECT_NEAR(basis[0], 0.125, 1e-12);
    EXPECT_NEAR(basis[1], 0.75, 1e-12);
    EXPECT_NEAR(basis[2], 0.125, 1e-12);
    double out[4];
    // 1.5 lies past the last knot 1, so the result is 0 and out, never initialised, must not be
    // read.
    EXPECT_EQ(splineBasisValues(knots, 4, out, 1.5, 4, 4), 0);
}

} // namespace
