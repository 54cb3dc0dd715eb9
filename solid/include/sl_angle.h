// The degree in radians (over the common π), declared once for every library so that every angle
// conversion starts from the same double.
#pragma once
#include "tx_math.h"

constexpr double kDegree = kPi / 180;
