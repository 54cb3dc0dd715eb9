// Linear and arc moves executed from their records: steps, cuts, end points, sweeps and
// the lengths and times they are accounted with.
#include <cmath>

#include "core/axis_table.h"
#include "core/tool_state.h"
#include "engine/motion/motion_fixture.h"
#include "motion/interpolators.h"
#include "motion/move_accounting.h"
#include "motion/run_reset.h"
#include "sl_angle.h"

namespace {

TEST_F(MotionTest, LinearMoveCutsOneStepAndAccountsLengthAndTime)
{
    moveTo({10, 0, 0});
    ASSERT_EQ(cuts().size(), 1u);
    EXPECT_DOUBLE_EQ(cuts()[0].start.x, 0.0);
    EXPECT_DOUBLE_EQ(cuts()[0].end.x, 10.0);
    EXPECT_DOUBLE_EQ(motPathMotion().lastPosition.x, 10.0);
    EXPECT_DOUBLE_EQ(motRunTotals().cutLength, 10.0);
    EXPECT_NEAR(motRunTotals().cutTime, 0.01, 1e-12);
    EXPECT_EQ(motRunTotals().rapidLength, 0.0);
}

TEST_F(MotionTest, RapidIsAccountedAtTheRapidRateNotAsCutting)
{
    moveTo({0, 0, 120}, true);
    EXPECT_DOUBLE_EQ(motRunTotals().rapidLength, 120.0);
    EXPECT_GT(motRunTotals().rapidTime, 0.0);
    EXPECT_EQ(motRunTotals().cutLength, 0.0);
}

TEST_F(MotionTest, MoveToTheSamePointDoesNotCut)
{
    moveTo({0, 0, 0});
    EXPECT_TRUE(cuts().empty());
}

TEST_F(MotionTest, ArcSweepsFollowDirectionAndTurns)
{
    struct Case {
        bool clockwise;
        txpos end;
        double turns;
        double degrees;
    } cases[] = {
        {false, {0, -10, 0}, 1, 270},  // CCW 0 -> -90
        {true, {0, 10, 0}, 1, -270},   // CW 0 -> 90
        {false, {10, 0, 0}, 1, 360},   // same point: full circle
        {false, {10, 0, 0}, 3, 1080},  // three full circles
    };
    for (const Case& c : cases) {
        motResetRunState();
        moveTo({10, 0, 0});
        arcXY(c.clockwise, c.end, 0, 0, c.turns);
        EXPECT_NEAR(sweptDegrees(), c.degrees, 1e-9) << c.clockwise << " " << c.turns;
        EXPECT_NEAR(motionExecState().stepPoint.x, c.end.x, 1e-12);
        EXPECT_NEAR(motionExecState().stepPoint.y, c.end.y, 1e-12);
    }
}

TEST_F(MotionTest, QuarterArcStepsLandExactlyOnTheEnd)
{
    moveTo({10, 0, 0});
    cuts().clear();
    arcXY(false, {0, 10, 0}, 0, 0);
    EXPECT_EQ(motionExecState().stepCount, 90); // 360 segments a circle, exact quarter
    ASSERT_EQ(cuts().size(), 90u);
    EXPECT_NEAR(cuts()[0].end.x, 10 * std::cos(kPi / 180), 1e-12);
    EXPECT_DOUBLE_EQ(cuts().back().end.x, 0.0);
    EXPECT_DOUBLE_EQ(cuts().back().end.y, 10.0);
    EXPECT_NEAR(motRunTotals().cutLength - 10.0, 5 * kPi, 1e-9);
}

TEST_F(MotionTest, HelicalArcEndsAtItsRiseAndIsAccountedWithIt)
{
    moveTo({10, 0, 0});
    const double before = motRunTotals().cutLength;
    arcXY(false, {0, 10, 5}, 0, 0);
    const txpos end = motPathMotion().lastPosition;
    EXPECT_NEAR(end.x, 0.0, 1e-12);
    EXPECT_NEAR(end.y, 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(end.z, 5.0);
    EXPECT_NEAR(cuts()[cuts().size() / 2].end.z, 2.5, 0.05); // rises evenly
    EXPECT_NEAR(motRunTotals().cutLength - before, std::hypot(5 * kPi, 5.0), 1e-9);
}

TEST_F(MotionTest, ZxArcReadsZThenX)
{
    moveTo({0, 0, 10});
    // counter-clockwise in ZX: end Z, X; centre Z, X.
    const ArcRecordValues v{0, 10, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    mofPutArc(MotionRecordKind::ArcCcwZX, v, kMotionTypeCutting, kLineKindCutting);
    EXPECT_NEAR(motPathMotion().lastPosition.x, 10.0, 1e-12);
    EXPECT_NEAR(motPathMotion().lastPosition.z, 0.0, 1e-12);
    EXPECT_NEAR(sweptDegrees(), 90.0, 1e-9);
}

TEST_F(MotionTest, ArcOffItsCircleIsReportedAndStillRun)
{
    moveTo({10, 0, 0});
    arcXY(false, {0, 11, 0}, 0, 0); // r2 - r1 = 1 > 0.1
    EXPECT_EQ(reported(), std::vector<long>{kMsgArcRadiusMismatch});
    EXPECT_NEAR(motPathMotion().lastPosition.y, 11.0, 1e-12);
    EXPECT_NEAR(cuts().back().end.y, 11.0, 1e-12);
}

TEST_F(MotionTest, ChordRuleGivesSegmentsOfTheSagitta)
{
    ArcSettings& s = motArcSettings();
    const ArcSettings saved = s;
    s.cuttingTolerance = 0.01; // sagitta 0.0035
    s.toolDiameter = 0.0;
    EXPECT_EQ(ncGetArcChordDivision(10.0), 118);
    EXPECT_EQ(ncGetArcChordDivision(0.001), 11); // g clamped to 0.0341
    s = saved;
}

TEST_F(MotionTest, StepsBeyondTheLookAheadSizeStillCut)
{
    engState().lookAheadStackSize = 10;
    moveTo({10, 0, 0});
    cuts().clear();
    arcXY(false, {0, 10, 0}, 0, 0);
    EXPECT_EQ(cuts().size(), 90u);
    EXPECT_TRUE(reported().empty());
    engState().lookAheadStackSize = kLookAheadStackUnit;
}

TEST_F(MotionTest, ToolLifeWarningIsGivenOnce)
{
    ncToolState().currentToolNumber = 7;
    motSetToolLifeLength(7, 15.0);
    moveTo({10, 0, 0});
    EXPECT_TRUE(reported().empty());
    moveTo({20, 0, 0});
    moveTo({30, 0, 0});
    EXPECT_EQ(reported(), std::vector<long>{kMsgToolLifeExceeded});
    EXPECT_DOUBLE_EQ(motToolCutLength(7), 30.0);
    ncToolState().currentToolNumber = 0;
}

TEST_F(MotionTest, FullCircleLengthIsTheCircumference)
{
    motionExecState().kind = MotionRecordKind::ArcCcwXY;
    motionExecState().centre = {0, 0, 0};
    motionExecState().radius = 4.0;
    EXPECT_NEAR(motMoveLength({4, 0, 0}, {4, 0, 0}), 8 * kPi, 1e-12);
    ncModal().feedModal = 0.0;
    EXPECT_EQ(motMoveLength({4, 0, 0}, {4, 0, 0}), -1.0);
}

} // namespace
