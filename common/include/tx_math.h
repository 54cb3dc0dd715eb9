// Mathematical constants shared by every layer, so each has one spelling.
#pragma once
#include <numbers>

constexpr double kPi = std::numbers::pi;
constexpr double kDegToRad = kPi / 180; // radians in one degree
constexpr double kRadToDeg = 180 / kPi; // degrees in one radian
