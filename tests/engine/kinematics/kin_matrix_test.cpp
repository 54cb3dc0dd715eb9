// Kinematics matrices: product order, the inverse with its tiny-entry and singular rules,
// the rotation slots and the forward composite's tilt.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kinematics/kin_axis_values.h"
#include "kinematics/kin_matrix.h"
#include "kinematics/kin_path_record.h"
#include "mchdef/mch_definition.h"

namespace {

// Radians per degree, pi / 180; the rotation builders take radians.
constexpr double kDeg = 0.017453292519943295;

// Compares element by element with an absolute tolerance, so a failure names the element in row
// order: 3, 7 and 11 are the translation.
void expectMatrix(const KinM4& got, const KinM4& want, double tol = 1e-12)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], tol) << "element " << i;
}

// Both products hold the same two factors, so only their order can tell the results apart. Moved
// first, the origin goes to (1, 0, 0) and the quarter turn carries it to (0, 1, 0); turned first,
// it stays put and the move leaves it at (1, 0, 0).
TEST(KinMatrix, ProductAppliesTheFirstArgumentFirst)
{
    const KinM4 t = kinM4x4Translate({1, 0, 0});
    const KinM4 rz90 = kinM4x4RotZ(-90 * kDeg); // right-handed +90
    const txpos a = posMultiM4x4({0, 0, 0}, kinM4x4Multiply(t, rz90));
    const txpos b = posMultiM4x4({0, 0, 0}, kinM4x4Multiply(rz90, t));
    EXPECT_NEAR(a.x, 0, 1e-12);
    EXPECT_NEAR(a.y, 1, 1e-12);
    EXPECT_NEAR(b.x, 1, 1e-12);
    EXPECT_NEAR(b.y, 0, 1e-12);
}

// A point is turned by the upper 3 x 3 and moved by elements 3, 7 and 11; the fourth row
// takes no part.
TEST(KinMatrix, APointIsTurnedThenMovedByElements3And7And11)
{
    // A quarter turn about Z with a move. The point (0, 2, -1) turns to (-2, 0, -1) and moves to
    // (8, 20, 29); the nines in the fourth row would show up in a result if that row were used.
    const KinM4 m = {0, -1, 0, 10, 1, 0, 0, 20, 0, 0, 1, 30, 9, 9, 9, 9};
    const struct {
        txpos in, out;
    } cases[] = {{{0, 0, 0}, {10, 20, 30}}, {{1, 0, 0}, {10, 21, 30}}, {{0, 2, -1}, {8, 20, 29}}};
    for (const auto& c : cases) {
        const txpos p = posMultiM4x4(c.in, m);
        EXPECT_DOUBLE_EQ(p.x, c.out.x);
        EXPECT_DOUBLE_EQ(p.y, c.out.y);
        EXPECT_DOUBLE_EQ(p.z, c.out.z);
    }
}

// Comparing the bit patterns tells -0 from 0 and lets a NaN match itself, neither of which a
// comparison of doubles does.
uint64_t bits(double v)
{
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A stamped matrix holding the identity, however it got there, lets points skip the
// products; everything else keeps them. Either way a point comes out bit for bit as the
// products make it: zeros of either sign, large and tiny values, and points the products
// turn into NaN (0 times an infinite coordinate).
TEST(KinMatrix, AStampedIdentityPassesPointsAsTheProductsWould)
{
    const KinM4 shift = kinM4x4Translate({1, 2, 3});
    // Equal to the identity under ==, but element 1 differs in its sign bit.
    const KinM4 negativeZeros = {1, -0.0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    StampedM4 byDefault, written, reverted(shift), made(kKinIdentity), almost;
    written = shift;
    written = kKinIdentity;
    reverted = kKinIdentity;
    almost = negativeZeros;
    EXPECT_TRUE(byDefault.isIdentity());
    EXPECT_TRUE(written.isIdentity());
    EXPECT_TRUE(reverted.isIdentity());
    EXPECT_TRUE(made.isIdentity());
    EXPECT_FALSE(almost.isIdentity()) << "a -0 off the diagonal is not the identity's bits";
    EXPECT_FALSE(StampedM4(shift).isIdentity());
    const StampedM4 copied = written;
    EXPECT_TRUE(copied.isIdentity());

    // With an infinite x the products make y and z NaN through 0 * inf, so handing the point back
    // unchanged would give the wrong y and z.
    const double inf = INFINITY, nan = NAN;
    const txpos points[] = {{-0.0, -0.0, -0.0}, {0.0, -5.0, -0.0}, {-0.0, 7.0, 1e-310}, {1e308, 1e308, -1e-300},
                            {-12.5, 3.25, 0.1},  {inf, 1, 2},        {1, nan, 2},        {1, 2, -inf}};
    // The first two matrices count as identities and the third does not, so both routes are held
    // to the same products.
    for (const StampedM4* m : {&byDefault, &written, &almost}) {
        for (const txpos& p : points) {
            const txpos got = posThroughM4(p, *m), want = posMultiM4x4(p, *m);
            EXPECT_EQ(bits(got.x), bits(want.x)) << p.x << " " << p.y << " " << p.z;
            EXPECT_EQ(bits(got.y), bits(want.y)) << p.x << " " << p.y << " " << p.z;
            EXPECT_EQ(bits(got.z), bits(want.z)) << p.x << " " << p.y << " " << p.z;
        }
    }
}

TEST(KinMatrix, InverseDropsTinyEntriesFirst)
{
    // The 5e-7 counts as zero, so element 3 of the inverse is exactly 0; kept, it would give
    // -2.5e-7, far outside the tolerance. Element 7 is -3 / 4 = -0.75.
    KinM4 m = {2, 0, 0, 5e-7, 0, 4, 0, 3, 0, 0, 8, 0, 0, 0, 0, 1};
    // Starts at the opposite of the expected answer, so the call has to write the flag even on
    // success.
    bool singular = true;
    expectMatrix(kinM4x4Inverse(m, &singular), {0.5, 0, 0, 0, 0, 0.25, 0, -0.75, 0, 0, 0.125, 0, 0, 0, 0, 1});
    EXPECT_FALSE(singular);
}

TEST(KinMatrix, SingularInverseIsTheIdentityAndSaysSo)
{
    // The 1e-7 on the diagonal is dropped to zero before inverting, which leaves a row of zeros;
    // kept, it would invert to 1e7.
    const KinM4 m = {1, 0, 0, 0, 0, 1e-7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool singular = false;
    expectMatrix(kinM4x4Inverse(m, &singular), kKinIdentity);
    EXPECT_TRUE(singular);
}

TEST(KinMatrix, InverseUndoesAGeneralTransform)
{
    KinM4 m = kinM4x4Multiply(kinM4x4RotAxis(0.7, 1, 2, 3), kinM4x4Translate({4, -5, 6}));
    expectMatrix(kinM4x4Multiply(kinM4x4Inverse(m), m), kKinIdentity, 1e-9);
}

TEST(KinMatrix, AxisRotationMatchesTheSlots)
{
    expectMatrix(kinM4x4RotAxis(0.5, 0, 0, 1), kinM4x4RotZ(0.5));
    // The axis need not have unit length: (0, 0, 7) turns exactly as (0, 0, 1) does.
    expectMatrix(kinM4x4RotAxis(0.5, 0, 0, 7), kinM4x4RotZ(0.5));
    expectMatrix(kinM4x4RotAxis(0.5, 1, 0, 0), kinM4x4RotX(0.5));
    expectMatrix(kinM4x4RotAxis(0.5, 0, 1, 0), kinM4x4RotY(0.5));
}

TEST(KinMatrix, TransposeToTheKernelFormRoundTrips)
{
    const KinM4 m = kinM4x4Multiply(kinM4x4RotX(0.3), kinM4x4Translate({1, 2, 3}));
    // The kernel form holds the translation in elements 12 to 14, so element 3 lands in 12 and 11
    // in 14.
    const tagSLm4x4s sl = kinToSL(m);
    EXPECT_DOUBLE_EQ(sl.m[12], m[3]);
    EXPECT_DOUBLE_EQ(sl.m[14], m[11]);
    expectMatrix(kinFromSL(sl), m);
}

TEST(KinMatrix, ForwardCompositeSetsTheTiltSlot)
{
    // The engine state is shared between tests, so the plane is set here. A null pointer stands
    // for an axis without a rotation, which leaves B's turn as the whole composite.
    kinEngine().machinePlane = kMachinePlaneXY;
    const KinM4 ry30 = kinM4x4RotY(-30 * kDeg); // right-handed Ry(30)
    expectMatrix(kinBuildForwardMatrix(&ry30, nullptr, nullptr), ry30);
    expectMatrix(kinCurrentRecord().bCopySlot, ry30);
}

TEST(KinMatrix, SetupRotationOfPlane13IsAQuarterTurnAboutY)
{
    KinPathRecord r;
    r.setupAngles = {0, -90, 0};
    kinBuildSetupRotation(r);
    kinBuildSetupRotationInverse(r);
    expectMatrix(r.setupRotation, kinM4x4RotY(-90 * kDeg));
    expectMatrix(kinM4x4Multiply(r.setupRotation, r.setupRotationInverse), kKinIdentity);
}

TEST(KinMatrix, SpindleFrameIsTheToolOffsetWhenEverythingElseIsIdentity)
{
    KinPathRecord& r = kinCurrentRecord();
    // The record is a reference into shared state, so it is copied first and put back at the end.
    // The checks in between do not return on failure, so the restore is reached.
    const KinPathRecord saved = r;
    r = KinPathRecord{}; // no transform left by an earlier test
    r.toolOffset = {0, 0, 5};
    for (int16_t side : {0, 1})
        for (int32_t mode : {1520, 1517}) {
            kinEngine().workSideFrame = side;
            r.lengthCompMode = mode;
            kinBuildSpindleFrame();
            expectMatrix(r.spindleFrame, kinM4x4Translate({0, 0, 5}));
        }
    kinEngine().workSideFrame = 0;
    r = saved;
}

} // namespace

namespace {

TEST(KinMatrix, SingularFactorOfTheInverseCompositeIsFlagged)
{
    // The machine definition is shared too, so the entry is saved and restored around the test.
    ToolAngleEntry& setting = mchDef().machine.toolAngles[0];
    const ToolAngleEntry saved = setting;
    setting.set = 1;
    setting.matrix = tagSLm4x4s{{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; // flattens Y
    kinBuildInverseMatrix(nullptr, nullptr, nullptr);
    EXPECT_TRUE(kinCurrentRecord().inverseSingular);
    // The same entry made invertible: the second build must clear the flag the first one raised.
    setting.matrix = tagSLm4x4s{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    kinBuildInverseMatrix(nullptr, nullptr, nullptr);
    EXPECT_FALSE(kinCurrentRecord().inverseSingular);
    setting = saved;
}

} // namespace
