// Argument checks and small placement helpers shared by the collision queries: a query
// refuses non-finite input at its door instead of letting NaN walk the trees.
#pragma once
#include <cmath>

#include "sl_types.h"

inline bool FinitePos(const txpos& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

inline bool FiniteMatrix(const tagSLm4x4s& m)
{
    for (double v : m.m)
        if (!std::isfinite(v))
            return false;
    return true;
}

inline tagSLm4x4s IdentityMatrix()
{
    tagSLm4x4s m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    return m;
}

// m followed by a translation (row-vector convention).
inline tagSLm4x4s Translated(tagSLm4x4s m, const txpos& by)
{
    m.m[12] += by.x;
    m.m[13] += by.y;
    m.m[14] += by.z;
    return m;
}
