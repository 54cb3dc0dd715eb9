// Matrices of the attachment poses and part solids, angles in degrees. Row-vector
// matrices: p times M, and "A then B" is A times B.
#pragma once
#include "sl_matrix.h"
#include "txl_types.h"
#include "tx_math.h"

namespace txl_attach {


inline tagSLm4x4s Identity()
{
    tagSLm4x4s m{};
    slM4x4pReset(&m);
    return m;
}

inline tagSLm4x4s RotX(double degrees)
{
    tagSLm4x4s m{};
    slM4x4pRotX(&m, degrees * kDegToRad);
    return m;
}

inline tagSLm4x4s RotY(double degrees)
{
    tagSLm4x4s m{};
    slM4x4pRotY(&m, degrees * kDegToRad);
    return m;
}

inline tagSLm4x4s RotZ(double degrees)
{
    tagSLm4x4s m{};
    slM4x4pRotZ(&m, degrees * kDegToRad);
    return m;
}

inline tagSLm4x4s Trans(const txpos& v)
{
    tagSLm4x4s m{};
    slM4x4pTransn(&m, v.x, v.y, v.z);
    return m;
}

inline tagSLm4x4s Then(const tagSLm4x4s& a, const tagSLm4x4s& b)
{
    return slM4x4Concate(a, b);
}

} // namespace txl_attach
