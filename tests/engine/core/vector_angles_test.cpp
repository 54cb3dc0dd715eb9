#include "core/vector_angles.h"

#include <gtest/gtest.h>

namespace {

// Angles near 180 are shown as exactly 180 (a move straight down reads as 180 from +Z, not
// 179.99999); a vector without length has no angle.
TEST(VectorAngles, NearlyOppositeDirectionsAreExactly180AndALengthlessOneHasNone)
{
    const struct {
        double u[3], v[3];
        double degrees;
    } cases[] = {
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{1, 0, 0}, {-1, 1e-7, 0}, 180},   // within 0.0001 of 180
        {{1, 0, 0}, {-1, 1e-4, 0}, 180 - 0.0057295779},
        {{0, 0, 2}, {0, 3, 0}, 90},
        {{1, 1, 0}, {1, 0, 0}, 45},
        {{0, 0, 0}, {1, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const double a = vecAngleDeg(c.u, c.v);
        if (c.degrees == 180)
            EXPECT_EQ(a, 180.0) << c.v[1];
        else
            EXPECT_NEAR(a, c.degrees, 1e-7) << c.v[1];
    }
    const PatchAxes down = grdBuildPatchAxes({5, 5, 10}, {5, 5, -10});
    EXPECT_EQ(down.direction.z, -1);
    EXPECT_EQ(down.angleZ, 180.0);
    EXPECT_EQ(down.angleX, 90.0);
    EXPECT_EQ(down.angleY, 90.0);
}

} // namespace
