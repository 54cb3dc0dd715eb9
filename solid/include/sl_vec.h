// Vector arithmetic on txpos for every library: sums, differences, products, lengths and
// unit vectors. Written once so every caller rounds the same way: each component is one
// expression in a fixed order, and the unit vector divides by the length.
#pragma once
#include <cmath>

#include "sl_types.h"

namespace slvec {

inline txpos Add(txpos a, txpos b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline txpos Sub(txpos a, txpos b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline txpos Scale(txpos a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline txpos Neg(txpos a) { return {-a.x, -a.y, -a.z}; }
inline double Dot(txpos a, txpos b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline txpos Cross(txpos a, txpos b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(txpos a) { return std::sqrt(Dot(a, a)); }
inline double Distance(txpos a, txpos b) { return Length(Sub(a, b)); }

// a divided by its length; a zero vector comes back unchanged.
inline txpos Unit(txpos a)
{
    const double length = Length(a);
    return length > 0 ? txpos{a.x / length, a.y / length, a.z / length} : a;
}

} // namespace slvec

// The same sums, differences and products written as operators, for formulas that read
// better that way.
inline txpos operator+(txpos a, txpos b) { return slvec::Add(a, b); }
inline txpos operator-(txpos a, txpos b) { return slvec::Sub(a, b); }
inline txpos operator*(txpos a, double s) { return slvec::Scale(a, s); }
