// Small comparison helpers shared by the geometry kernel tests.
#pragma once
#include "sl_types.h"

#include <gtest/gtest.h>

#define EXPECT_POS_NEAR(p, ex, ey, ez, tol) \
    do {                                    \
        const txpos p_ = (p);               \
        EXPECT_NEAR(p_.x, (ex), (tol));     \
        EXPECT_NEAR(p_.y, (ey), (tol));     \
        EXPECT_NEAR(p_.z, (ez), (tol));     \
    } while (0)

inline bool matricesNear(const tagSLm4x4s& a, const tagSLm4x4s& b, double tol)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > tol)
            return false;
    return true;
}
