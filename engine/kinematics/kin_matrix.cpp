// Product, inverse and rotation slots of the kinematics matrices. Everything works on
// copies held by value; nothing allocates, as the composites run for every rotary step.
#include "kinematics/kin_matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Serves both as the size below which an input entry counts as 0 and as the smallest pivot
// accepted.
constexpr double kInverseZero = 1e-6;

double& at(KinM4& m, int r, int c) { return m[4 * r + c]; }
double at(const KinM4& m, int r, int c) { return m[4 * r + c]; }

void swapRows(KinM4& m, int a, int b)
{
    for (int c = 0; c < 4; ++c)
        std::swap(at(m, a, c), at(m, b, c));
}

// Looks only from the diagonal down, as the rows above already hold finished pivots. Taking the
// largest entry limits rounding error and avoids a zero on the diagonal when a lower row has a
// usable one.
int pivotRow(const KinM4& m, int column)
{
    int best = column;
    for (int r = column + 1; r < 4; ++r)
        if (std::fabs(at(m, r, column)) > std::fabs(at(m, best, column)))
            best = r;
    return best;
}

} // namespace

// A shift by (1, 0, 0) as f and kinM4x4RotZ(pi/2) as s send the origin to (0, -1, 0): shifted
// first, then turned.
KinM4 kinM4x4Multiply(const KinM4& f, const KinM4& s)
{
    KinM4 out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += at(s, r, k) * at(f, k, c);
            at(out, r, c) = sum;
        }
    return out;
}

// Gauss-Jordan elimination: each row step that turns the copy into the identity is repeated on
// inv, which ends as the inverse.
KinM4 kinM4x4Inverse(const KinM4& m, bool* singular)
{
    KinM4 a = m;
    // This reaches translations as well: a shift of 5e-7 is missing from the inverse.
    for (double& v : a)
        if (std::fabs(v) < kInverseZero)
            v = 0.0;
    KinM4 inv = kKinIdentity;
    if (singular)
        *singular = false;
    for (int j = 0; j < 4; ++j) {
        const int p = pivotRow(a, j);
        if (std::fabs(at(a, p, j)) < kInverseZero) {
            if (singular)
                *singular = true;
            return kKinIdentity;
        }
        swapRows(a, p, j);
        swapRows(inv, p, j);
        // Copied before the loop, which overwrites the diagonal entry with 1 while later columns
        // still need the divisor.
        const double pivot = at(a, j, j);
        for (int c = 0; c < 4; ++c) {
            at(a, j, c) /= pivot;
            at(inv, j, c) /= pivot;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == j)
                continue;
            // Held by value for the same reason: the entry it comes from becomes 0 during the
            // loop.
            const double factor = at(a, r, j);
            for (int c = 0; c < 4; ++c) {
                at(a, r, c) -= factor * at(a, j, c);
                at(inv, r, c) -= factor * at(inv, j, c);
            }
        }
    }
    return inv;
}

// Positive t turns clockwise seen from +X: pi/2 takes +Y to -Z.
KinM4 kinM4x4RotX(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

// The sine signs sit opposite to those of X and Z; pi/2 takes +X to +Z.
KinM4 kinM4x4RotY(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

KinM4 kinM4x4RotZ(double t)
{
    const double c = std::cos(t), s = std::sin(t);
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

KinM4 kinM4x4RotAxis(double t, double x, double y, double z)
{
    // The floor keeps a zero-length axis from dividing by zero. Any longer axis is scaled to unit
    // length, which the formula below requires.
    const double len = std::max(1e-10, std::sqrt(x * x + y * y + z * z));
    x /= len;
    y /= len;
    z /= len;
    const double c = std::cos(t), s = std::sin(t), v = 1.0 - c;
    return {x * x * v + c,     x * y * v + z * s, x * z * v - y * s, 0,
            x * y * v - z * s, y * y * v + c,     y * z * v + x * s, 0,
            x * z * v + y * s, y * z * v - x * s, z * z * v + c,     0,
            0,                 0,                 0,                 1};
}

KinM4 kinM4x4Translate(const txpos& v)
{
    KinM4 m = kKinIdentity;
    m[3] = v.x;
    m[7] = v.y;
    m[11] = v.z;
    return m;
}

// Swapping rows and columns brings the translation from elements 12, 13 and 14 to 3, 7 and 11.
KinM4 kinFromSL(const tagSLm4x4s& sl)
{
    KinM4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * r + c] = sl.m[4 * c + r];
    return m;
}

// Uses the same index swap as kinFromSL(), so a round trip returns each element to its place.
tagSLm4x4s kinToSL(const KinM4& m)
{
    tagSLm4x4s sl{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            sl.m[4 * c + r] = m[4 * r + c];
    return sl;
}
