// The shared vector arithmetic must round exactly as the private copies it replaced did:
// the work files and STL bytes of a run depend on the last bit of these results.
#include "sl_angle.h"
#include "sl_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include "tx_math.h"

namespace {

// A vector whose unit vector divided by its length differs in the last bit from one
// multiplied by 1/length.
constexpr txpos kRounding{-5.566166674539299, -1.2422481269885584, -0.0837551723629879};

TEST(SharedVectors, RoundAsOneExpressionPerComponentInTheWrittenOrder)
{
    // read at run time: clang folds a constant a*b + c as one fused operation, which the
    // arithmetic of a run never does, and the case would then test other numbers
    const volatile double rounding[3] = {kRounding.x, kRounding.y, kRounding.z};
    const txpos a{rounding[0], rounding[1], rounding[2]}, b{0.1, -7.25, 3.3};
    struct Case {
        const char* what;
        double got, expected;
    };
    const txpos cross = slvec::Cross(a, b), unit = slvec::Unit(a);
    const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const Case cases[] = {
        {"dot", slvec::Dot(a, b), a.x * b.x + a.y * b.y + a.z * b.z},
        {"cross x", cross.x, a.y * b.z - a.z * b.y},
        {"cross y", cross.y, a.z * b.x - a.x * b.z},
        {"cross z", cross.z, a.x * b.y - a.y * b.x},
        {"length", slvec::Length(a), length},
        {"distance", slvec::Distance(a, b), slvec::Length(slvec::Sub(a, b))},
        {"unit x (divided)", unit.x, a.x / length},
        {"operator +", (a + b).y, slvec::Add(a, b).y},
        {"operator -", (a - b).z, slvec::Sub(a, b).z},
        {"operator *", (a * 0.3).x, slvec::Scale(a, 0.3).x},
        {"negated", slvec::Neg(a).x, -a.x},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_NE(unit.x, a.x * (1 / length)) << "the case no longer tells the two forms apart";
}

TEST(SharedVectors, ZeroVectorKeepsItsUnitAndPiIsTheNearestDouble)
{
    const txpos zero{0, 0, 0};
    EXPECT_EQ(slvec::Unit(zero).x, 0.0);
    EXPECT_EQ(kPi, 3.14159265358979323846);
    EXPECT_EQ(kDegree, 0.017453292519943295);
    EXPECT_EQ(kDegree, kPi / 180.0);
}

} // namespace
