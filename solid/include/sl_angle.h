// π and the degree in radians, declared once for every library so that every angle
// conversion starts from the same double.
#pragma once
#include <numbers>

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;
