// The program's transform records through the executor: mirror, scaling, plane and spatial
// rotations, the stack of kind-13 steps with its cancels, and a record that cannot be
// executed.
#include <cmath>
#include <functional>
#include <limits>

#include "core/axis_table.h"
#include "engine/motion/motion_fixture.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_program_transform.h"
#include "motion/motion_executor.h"
#include "motion/run_reset.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

// Block entries of a rotation record: 0 angle, 1..3 point, 4..6 axis or angles, 7 form,
// 8 kind, 13 order code.
struct Rotation {
    double angle;
    txpos point, axis;
    int form, kind;
    double order = 0;
};

void put(const Rotation& r)
{
    double v[14] = {r.angle, r.point.x, r.point.y, r.point.z, r.axis.x, r.axis.y, r.axis.z, double(r.form),
                    double(r.kind), 0, 0, 0, 0, r.order};
    mofPutRecord(MotionRecordKind::Rotation, v, kMotionTypePosition, kLineKindNone);
}

void putValues(MotionRecordKind kind, std::initializer_list<double> values)
{
    double v[16] = {};
    int i = 0;
    for (double x : values)
        v[i++] = x;
    mofPutRecord(kind, v, kMotionTypePosition, kLineKindNone);
}

const Rotation kCancel{0, {0, 0, 0}, {0, 0, 0}, 15, 0};

// S = T(point)·(turn about the axis), as a record of the kind gives it.
KinM4 step(const Rotation& r)
{
    const KinM4 turn = kinM4x4RotAxis(r.angle * kDeg, r.axis.x, r.axis.y, r.axis.z);
    return kinM4x4Multiply(turn, kinM4x4Translate(r.point));
}

// a·b, b applied first.
KinM4 times(const KinM4& a, const KinM4& b) { return kinM4x4Multiply(b, a); }

void expectMatrix(const KinM4& got, const KinM4& want, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << what << " element " << i;
}

class ProgramTransforms : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        motResetRunState();
        kinCurrentRecord() = KinPathRecord{};
    }
    // The executor turns every point by the transforms these tests leave: the next test
    // starts without them.
    void TearDown() override
    {
        kinCurrentRecord() = KinPathRecord{};
        MotionTest::TearDown();
    }
};

TEST_F(ProgramTransforms, StackedStepsComposeAndCancelOneAtATime)
{
    const Rotation s1{30, {1, 2, 3}, {0, 0, 1}, 15, 13}, s2{-45, {0, 5, 0}, {1, 0, 0}, 15, 13},
        s3{60, {0, 0, 0}, {0, 1, 1}, 15, 13};
    const KinPathRecord& r = kinCurrentRecord();
    put(s1);
    put(s2);
    put(s3);
    const KinM4 m1 = step(s1), m12 = times(m1, step(s2)), m123 = times(m12, step(s3));
    expectMatrix(r.tableTransform, m123, "S1·S2·S3");
    EXPECT_EQ(r.stepCount, 3);
    put(kCancel);
    expectMatrix(r.tableTransform, m12, "S1·S2");
    put(kCancel);
    expectMatrix(r.tableTransform, m1, "S1");
    EXPECT_EQ(r.transformFlag, 1);
    put(kCancel);
    expectMatrix(r.tableTransform, kKinIdentity, "identity");
    EXPECT_EQ(r.transformFlag + r.spatialRotationFlag + r.stepCount, 0);
    expectMatrix(times(r.tableTransform, r.tableTransformInverse2), kKinIdentity, "inverse");
}

// A stack begun after a rotation of another kind turns on top of that rotation.
TEST_F(ProgramTransforms, AStackAfterAnotherRotationComposesOntoIt)
{
    const Rotation about{90, {0, 0, 0}, {0, 0, 1}, 15, 11}, stacked{30, {0, 0, 0}, {1, 0, 0}, 15, 13};
    put(about);
    expectMatrix(kinCurrentRecord().tableTransform, kinM4x4RotZ(90 * kDeg), "kind 11");
    expectMatrix(kinCurrentRecord().tableTransformInverse, kinM4x4RotZ(-90 * kDeg), "its inverse");
    put(stacked);
    expectMatrix(kinCurrentRecord().tableTransform, times(step(about), step(stacked)), "composed");
    put(about);
    put(about); // a second kind 11 composes
    const KinPathRecord& r = kinCurrentRecord();
    expectMatrix(times(r.tableTransform, r.tableTransformInverse2), kKinIdentity, "whole inverse");
}

TEST_F(ProgramTransforms, MirrorAndScalingShapeTheProgramTransform)
{
    const KinPathRecord& r = kinCurrentRecord();
    putValues(MotionRecordKind::AxisMirror, {'8', 5, 0});
    EXPECT_NEAR(posMultiM4x4({1, 0, 0}, r.mirrorX).x, 9, 1e-12);
    EXPECT_NEAR(posMultiM4x4({1, 4, 0}, r.programTransform).x, 9, 1e-12);
    putValues(MotionRecordKind::AxisMirror, {-'8', 5, 0});
    expectMatrix(r.programTransform, kKinIdentity, "mirror off");

    putValues(MotionRecordKind::Scaling, {2, 2, 2, 10, 0, 0});
    EXPECT_NEAR(posMultiM4x4({11, 0, 0}, r.programTransform).x, 12, 1e-12);
    expectMatrix(times(r.programTransform, r.programTransformInverse), kKinIdentity, "scaled and back");
    putValues(MotionRecordKind::Scaling, {-1, 0, 0, 0, 0, 0});
    expectMatrix(r.programTransform, kKinIdentity, "scaling off");
}

TEST_F(ProgramTransforms, PlaneAndAxisRotationsAndTheToolAxis)
{
    const KinPathRecord& r = kinCurrentRecord();
    put({25, {1, 2, 3}, {0, 0, 0}, 10, 1});
    KinM4 turn = r.coordRotation;
    turn[3] = turn[7] = turn[11] = 0;
    expectMatrix(turn, kinM4x4RotZ(25 * kDeg), "plane rotation");
    const txpos centre = posMultiM4x4({1, 2, 3}, r.coordRotation);
    EXPECT_NEAR(centre.x, 1.0, 1e-12) << "the plane rotation keeps its centre";
    EXPECT_NEAR(centre.y, 2.0, 1e-12);
    EXPECT_NEAR(centre.z, 3.0, 1e-12);
    EXPECT_EQ(r.spatialRotationFlag, 0);
    put(kCancel);

    put({112, {0, 0, 0}, {0, 35, 0}, 15, 15});
    EXPECT_NEAR(r.toolVector[0], -std::sin(35 * kDeg), 1e-12);
    EXPECT_NEAR(r.toolVector[2], std::cos(35 * kDeg), 1e-12);
    put({111, {0, 0, 0}, {0, 35, 0}, 15, 15});
    EXPECT_NEAR(r.toolVector[1], 1.0, 1e-12);

    put({0, {0, 0, 0}, {20, 35, -50}, 15, 19, 123});
    const KinM4 zyx = r.tableTransform;
    put({0, {0, 0, 0}, {20, 35, -50}, 15, 19, 321});
    const KinM4 xyz = r.tableTransform;
    put({0, {0, 0, 0}, {20, 35, -50}, 15, 19, 0});
    expectMatrix(r.tableTransform, xyz, "order 0 as 321");
    EXPECT_GT(std::fabs(zyx[1] - xyz[1]) + std::fabs(zyx[2] - xyz[2]), 1e-3);

    putValues(MotionRecordKind::RotaryTransformByAxes, {90, 0, 0, 0, 112, 0, 0, 0, ':', 0, 0, 1});
    EXPECT_NEAR(posMultiM4x4({1, 0, 0}, r.tableTransform).y, -1.0, 1e-12);
    putValues(MotionRecordKind::RotaryTransform, {4, 5, 6, 0, 112});
    expectMatrix(r.tableTransform, kinM4x4Translate({4, 5, 6}), "from the identity");
    putValues(MotionRecordKind::RotaryTransform, {1, 0, 0, 1, 112});
    expectMatrix(r.tableTransform, kinM4x4Translate({5, 5, 6}), "command code 1 adds");
}

TEST_F(ProgramTransforms, ARecordWithANonFiniteValueChangesNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    put({30, {0, 0, 0}, {0, 0, 1}, 15, 11});
    const KinM4 before = kinCurrentRecord().tableTransform;
    put({inf, {0, 0, 0}, {0, 0, 1}, 15, 11});
    putValues(MotionRecordKind::Scaling, {std::nan(""), 1, 1, 0, 0, 0});
    EXPECT_EQ(kinCurrentRecord().tableTransform, before);
    EXPECT_EQ(kinCurrentRecord().scaleMatrix, kKinIdentity);
    EXPECT_EQ(reported(), (std::vector<long>{kMsgUnknownMotionKind, kMsgUnknownMotionKind}));
}

} // namespace

// The frame is kept between moves and worked out again only when one of its parts changed:
// by a record, by a matrix written whole, by a whole-record copy bringing an earlier frame
// back, or by another path becoming current. After each change it is the product anew.
TEST_F(ProgramTransforms, TheKeptFrameFollowsEveryChangeOfItsParts)
{
    KinPathRecord& r = kinCurrentRecord();
    KinPathRecord kept;
    const int32_t path = ncCurrentPath();
    const KinM4 slant = times(kinM4x4Translate({0, 0, 7}), kinM4x4RotX(10 * kDeg));
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"scaling", [] { putValues(MotionRecordKind::Scaling, {2, 3, 1, 1, 0, 0}); }},
        {"rotation", [] { put({30, {1, 2, 3}, {0, 0, 1}, 15, 11}); }},
        {"mirror", [] { putValues(MotionRecordKind::AxisMirror, {'9', 4, 0}); }},
        {"copy kept", [&] { kept = r; }},
        {"slant frame", [&] { r.slantFrame = slant; }},
        {"table turned", [&] { r.tableTransform = kinM4x4RotZ(-20 * kDeg); }},
        {"earlier record back", [&] { r = kept; }},
        {"other path", [&] { ncCurrentPath() = path + 1; }},
        {"path back", [&] { ncCurrentPath() = path; }},
        {"record reset", [&] { r = KinPathRecord{}; }},
    };
    for (const auto& c : changes) {
        c.change();
        const KinPathRecord& now = kinCurrentRecord();
        const KinM4 want = times(times(now.tableTransform, now.programTransform), now.slantFrame);
        EXPECT_EQ(kinProgramFrame(), want) << "after " << c.what;
        EXPECT_EQ(kinProgramFrame(), want) << "asked again after " << c.what;
    }
}
