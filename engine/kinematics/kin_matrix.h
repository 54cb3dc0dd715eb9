// Kinematics matrices: 4x4 doubles, row-major, applied to column vectors with the
// translation in elements 3, 7 and 11. Product, inverse, rotation slots and the
// conversion to and from the geometry kernel's row-vector form.
#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// A matrix that carries a stamp naming its value: every assignment of a new value takes a
// stamp no value had before, and copying the matrix copies its stamp with it, so the same
// stamp always means the same value, bit for bit, even across whole-record copies. Readers
// that keep something worked out from it compare stamps instead of the 128 bytes. It can
// only be written whole: an element written in place would keep a stale stamp. The
// identity (bit for bit) always has stamp 0, whichever way it was written, so that records
// of them need no start-up code and a point need not go through one (isIdentity).
class StampedM4 {
public:
    constexpr StampedM4() = default;
    explicit StampedM4(const KinM4& m) : m_(m), stamp_(stampOf(m)) {}
    // The same value written again keeps its stamp: what was worked out from it still holds.
    StampedM4& operator=(const KinM4& m)
    {
        if (std::memcmp(m_.data(), m.data(), sizeof m_) != 0) {
            m_ = m;
            stamp_ = stampOf(m);
        }
        return *this;
    }
    operator const KinM4&() const { return m_; }
    const KinM4& value() const { return m_; }
    double operator[](size_t i) const { return m_[i]; }
    uint64_t stamp() const { return stamp_; }
    bool isIdentity() const { return stamp_ == 0; }
    friend bool operator==(const StampedM4& a, const KinM4& b) { return a.m_ == b; }

private:
    static uint64_t stampOf(const KinM4& m)
    {
        return std::memcmp(m.data(), kKinIdentity.data(), sizeof m) == 0 ? 0 : nextStamp();
    }
    static uint64_t nextStamp();
    KinM4 m_ = kKinIdentity;
    uint64_t stamp_ = 0;
};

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
