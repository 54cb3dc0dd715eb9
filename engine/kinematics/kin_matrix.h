// Kinematics matrices: 4x4 doubles, row-major, applied to column vectors with the
// translation in elements 3, 7 and 11. Product, inverse, rotation slots and the
// conversion to and from the geometry kernel's row-vector form.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/stamped_matrix.h"
#include "sl_types.h"
#include "tx_math.h"

using KinM4 = std::array<double, 16>;
constexpr KinM4 kKinIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// S·F: the transform that applies F first, then S.
KinM4 kinM4x4Multiply(const KinM4& f, const KinM4& s);
// The inverse; entries below 1e-6 in magnitude are dropped first. A singular matrix gives
// the identity and sets *singular (when given), so callers can tell it from a real inverse.
KinM4 kinM4x4Inverse(const KinM4& m, bool* singular = nullptr);
// Rotation slots: Rx(-t), Ry(-t), Rz(-t) (t in radians), and the rotation by -t about an axis.
KinM4 kinM4x4RotX(double t);
KinM4 kinM4x4RotY(double t);
KinM4 kinM4x4RotZ(double t);
KinM4 kinM4x4RotAxis(double t, double x, double y, double z);
KinM4 kinM4x4Translate(const txpos& v);
// The matrix applied to a point (rotation and translation); every step applies a few.
inline txpos posMultiM4x4(const txpos& p, const KinM4& m)
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3],
            m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}
// posMultiM4x4(p, m), sparing the products where m is the identity: there each coordinate
// comes out as itself plus +0 (1·x + 0·y + 0·z + 0, a zero of either sign becoming +0), as
// long as no coordinate is infinite or NaN (0·inf is NaN); such points take the products.
inline txpos posThroughM4(const txpos& p, const StampedM4& m)
{
    if (m.isIdentity() && std::isfinite(p.x + p.y + p.z))
        return {p.x + 0.0, p.y + 0.0, p.z + 0.0};
    return posMultiM4x4(p, m);
}

// Between this convention and tagSLm4x4s (the transpose); the one place that converts.
KinM4 kinFromSL(const tagSLm4x4s& sl);
tagSLm4x4s kinToSL(const KinM4& m);
