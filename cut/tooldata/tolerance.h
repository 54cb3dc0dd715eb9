// Comparisons of the tool checks: "below" and "above" mean by more than 1e-10.
#pragma once
#include <cmath>

namespace txl {

constexpr double kTolerance = 1e-10;

inline bool Below(double x, double y)
{
    return x < y && std::fabs(x - y) > kTolerance;
}

inline bool Above(double x, double y)
{
    return x > y && std::fabs(x - y) > kTolerance;
}

} // namespace txl
