// Mathematical constants shared by every layer, so each has one spelling.
#pragma once
#include <numbers>

constexpr double kPi = std::numbers::pi;
