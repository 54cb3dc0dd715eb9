#include "sl_angle.h"
#include "sl_matrix.h"
#include "solid/geom/geom_test_util.h"

#include <cmath>

namespace {

tagSLm4x4s makeIdentity()
{
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

TEST(Matrix, RotationsTurnPointsByTheNegativeAngle)
{
    struct Case {
        long (*build)(tagSLm4x4s*, double);
        txpos in;
        txpos out;
    } cases[] = {
        {slM4x4pRotZ, {1, 0, 0}, {0, -1, 0}},
        {slM4x4pRotZ, {0, 1, 0}, {1, 0, 0}},
        {slM4x4pRotX, {0, 1, 0}, {0, 0, -1}},
        {slM4x4pRotY, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        tagSLm4x4s m;
        ASSERT_EQ(c.build(&m, kPi / 2), 0);
        EXPECT_POS_NEAR(slMultiM4x4(c.in, &m), c.out.x, c.out.y, c.out.z, 1e-12);
    }
}

TEST(Matrix, RotIJKMatchesAxisBuildersAndZeroAxisKeepsCosine)
{
    tagSLm4x4s z;
    slM4x4pRotZ(&z, 0.3);
    EXPECT_TRUE(matricesNear(slM4x4RotIJK(0.3, 0, 0, 5), z, 1e-15));

    tagSLm4x4s m;
    slM4x4pRotIJK(&m, 0.3, 0, 0, 0);
    const double c = std::cos(0.3);
    const double expected[16] = {c, 0, 0, 0, 0, c, 0, 0, 0, 0, c, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(m.m[i], expected[i]) << i;
}

TEST(Matrix, ConcateAppliesLeftOperandFirstAndMayWorkInPlace)
{
    tagSLm4x4s t, r;
    slM4x4pTransn(&t, 1, 2, 3);
    slM4x4pRotZ(&r, kPi / 2);
    const txpos p{1, 0, 0};
    const tagSLm4x4s tr = slM4x4Concate(t, r);
    const txpos direct = slMultiM4x4(slMultiM4x4(p, &t), &r);
    EXPECT_POS_NEAR(slMultiM4x4(p, &tr), direct.x, direct.y, direct.z, 1e-12);

    tagSLm4x4s m = t;
    ASSERT_EQ(slM4x4pConcate(&m, &m, &r), 0);
    EXPECT_TRUE(matricesNear(m, tr, 1e-15));
    EXPECT_EQ(slM4x4pConcate(&m, nullptr, &r), -1);
}

TEST(Matrix, Linear3x3ProductDropsTranslation)
{
    tagSLm4x4s t, r, out;
    slM4x4pTransn(&t, 4, 5, 6);
    slM4x4pRotX(&r, 0.5);
    ASSERT_EQ(slM3x3pConcate(&out, &t, &r), 0);
    EXPECT_TRUE(matricesNear(out, r, 1e-15));
}

TEST(Matrix, InverseOfRegularMatrixUndoesIt)
{
    tagSLm4x4s a, b;
    slM4x4pRotIJK(&a, 0.7, 1, 2, 3);
    slM4x4pTransn(&b, 3, -2, 9);
    tagSLm4x4s s;
    slM4x4pScale(&s, 2, 3, 0.5);
    const tagSLm4x4s m = slM4x4Concate(slM4x4Concate(a, s), b);
    long status = 99;
    const tagSLm4x4s inv = slM4x4Inverse(m, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(matricesNear(slM4x4Concate(m, inv), makeIdentity(), 1e-9));
}

TEST(Matrix, InverseTreatsTinyEntriesAsZero)
{
    tagSLm4x4s m;
    slM4x4pScale(&m, 2, 4, 8);
    m.m[1] = 5e-7;
    const tagSLm4x4s inv = slM4x4Inverse(m);
    EXPECT_DOUBLE_EQ(inv.m[0], 0.5);
    EXPECT_DOUBLE_EQ(inv.m[1], 0.0);
    EXPECT_DOUBLE_EQ(inv.m[5], 0.25);
}

TEST(Matrix, SingularInverseGivesIdentityAndIsReported)
{
    tagSLm4x4s zeroRow, tinyScale;
    slM4x4pTransn(&zeroRow, 1, 2, 3);
    zeroRow.m[4] = zeroRow.m[5] = zeroRow.m[6] = 0;
    slM4x4pScale(&tinyScale, 1, 1e-7, 1);
    for (const tagSLm4x4s& m : {zeroRow, tinyScale}) {
        long status = 0;
        EXPECT_TRUE(matricesNear(slM4x4Inverse(m, &status), makeIdentity(), 0));
        EXPECT_EQ(status, -1);
    }
}

TEST(Matrix, RigidInverseComposesToIdentity)
{
    tagSLm4x4s r, t, inv;
    slM4x4pRotIJK(&r, 1.1, 0.3, -1, 2);
    slM4x4pTransn(&t, 5, 6, -7);
    const tagSLm4x4s m = slM4x4Concate(r, t);
    slInvertMatrix(&inv, &m);
    EXPECT_TRUE(matricesNear(slM4x4Concate(inv, m), makeIdentity(), 1e-12));
    EXPECT_TRUE(matricesNear(slM4x4Concate(m, inv), makeIdentity(), 1e-12));
}

TEST(Matrix, MirrorIgnoresItsIntegerArgument)
{
    const tagSLm4x4s a = slM4x4MirrorX(7, 2.0), b = slM4x4MirrorX(0, 2.0);
    EXPECT_TRUE(matricesNear(a, b, 0));
    EXPECT_POS_NEAR(slMultiM4x4({5, 1, 1}, &a), -1, 1, 1, 0);
    EXPECT_POS_NEAR(slMultiM4x4({1, 5, 1}, &(const tagSLm4x4s&)slM4x4MirrorY(0, 1)), 1, -3, 1, 0);
}

TEST(Matrix, NullPointersAreRefused)
{
    txpos p{1, 2, 3};
    tagSLm4x4s m;
    EXPECT_EQ(slM4x4pReset(nullptr), -1);
    EXPECT_EQ(slM4x4pTransPosn(&m, nullptr), -1);
    EXPECT_EQ(slM4x4pTransPosi(nullptr, &p), -1);
    EXPECT_EQ(slMultiM4x4dArray(nullptr, &m), -1);
    EXPECT_EQ(slMultiM3x3fArray(nullptr, &m), -1);
    slInvertMatrix(nullptr, &m); // no crash
}

TEST(Matrix, ArrayFormsTransformInPlace)
{
    tagSLm4x4s m;
    slM4x4pRotZ(&m, 0.1);
    m.m[12] = 0.1;
    float f[3] = {1.1f, 2.2f, 3.3f};
    const txpos exact = slMultiM4x4({double(f[0]), double(f[1]), double(f[2])}, &m);
    ASSERT_EQ(slMultiM4x4fArray(f, &m), 0);
    EXPECT_EQ(f[0], static_cast<float>(exact.x));
    EXPECT_EQ(f[1], static_cast<float>(exact.y));
    EXPECT_EQ(f[2], static_cast<float>(exact.z));

    double d[3] = {1, 2, 3};
    ASSERT_EQ(slMultiM3x3dArray(d, &m), 0);
    const txpos lin = slMultiM3x3_double({1, 2, 3}, m.m);
    EXPECT_DOUBLE_EQ(d[0], lin.x);
    EXPECT_DOUBLE_EQ(d[1], lin.y);
}

TEST(Matrix, PointHelpers)
{
    const txpos s = slAddPoint({1, 2, 3}, {4, 5, 6});
    EXPECT_POS_NEAR(s, 5, 7, 9, 0);
    EXPECT_POS_NEAR(slSubtractPoint({1, 2, 3}, {4, 5, 6}), -3, -3, -3, 0);
    EXPECT_TRUE(std::signbit(slInvertFPos3({0, 1, 0}).x));
}

TEST(Matrix, RoundNumRoundsHalvesAwayFromZero)
{
    struct Case {
        double x;
        int n;
        double expected;
    } cases[] = {{2.5, 0, 3}, {-2.5, 0, -3}, {1234, 2, 1200}, {0.125, -2, 0.13}, {-1250, 2, -1300}};
    for (const auto& c : cases)
        EXPECT_NEAR(slRoundNum(c.x, c.n), c.expected, 1e-12) << c.x << " " << c.n;
}

} // namespace
