// Multi-axis records through the executor: the rotary part is divided by the settled step
// angle, the last step lands on the end, the angles roll over into one turn, and a record
// that cannot be executed moves nothing.
#include <cmath>
#include <limits>

#include "handlers/report_state.h"
#include "engine/motion/motion_fixture.h"
#include "core/run_options.h"
#include "kinematics/kin_path_record.h"
#include "kinematics/kin_types.h"
#include "kinematics/kin_work_frame.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"
#include "motion/motion_buffer.h"
#include "motion/motion_executor.h"
#include "motion/run_reset.h"
#include "motion/rotary_step.h"

namespace {

struct MultiAxisMove {
    txpos end;
    double da, db, dc, step;
    int32_t mode = 1520;
};

void put(const MultiAxisMove& move, int16_t motionType = kMotionTypeCutting)
{
    MultiAxisRecordValues v{};
    v[0] = move.end.x, v[1] = move.end.y, v[2] = move.end.z;
    v[3] = move.da, v[4] = move.db, v[5] = move.dc;
    v[6] = move.step;
    v[10] = move.mode;
    mofPutMultiAxisMove(v, motionType, motionType == kMotionTypeRapid ? kLineKindRapid : kLineKindCutting);
}

class FiveAxisMoves : public MotionTest {
protected:
    // A fresh run for the next case: the path at the origin, the angles at 0.
    static void restart()
    {
        motResetRunState();
        cuts().clear();
        msgRebuildFilteredList(0);
    }

    void TearDown() override
    {
        motRotaryStepSettings() = RotaryStepSettings{};
        MotionTest::TearDown();
    }
};

TEST_F(FiveAxisMoves, TheRotaryPartIsDividedByTheStepAngle)
{
    const int capped = mofBuffer().capacity - 10;
    struct Case {
        const char* name;
        MultiAxisMove move;
        int steps;
    };
    const Case cases[] = {
        {"10 degrees of A in steps of 3", {{30, 0, 0}, 10, 0, 0, 3}, 3},
        {"a step larger than the turn", {{30, 0, 0}, 10, 0, 0, 12}, 1},
        {"the largest of the three turns counts", {{30, 0, 0}, 4, -90, 20, 5}, 18},
        {"no turn: one straight step", {{30, 0, 0}, 0, 0, 0, 5}, 1},
        {"a step of 360 or more is never divided", {{30, 0, 0}, 0, 0, 700, 360}, 1},
        {"a huge turn stays below the buffer", {{30, 0, 0}, 0, 0, 1e12, 5}, capped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        put(c.move);
        EXPECT_EQ(motionExecState().stepCount, c.steps);
        ASSERT_EQ(cuts().size(), static_cast<size_t>(c.steps));
        EXPECT_NEAR(cuts().front().end.x, 30.0 / c.steps, 1e-9);
        const txpos last = cuts().back().end;
        EXPECT_EQ(last.x, 30.0) << "the last step lands on the end exactly";
        EXPECT_EQ(motPathMotion().lastPosition.x, 30.0);
        for (double angle : kinCurrentRecord().angleCache) {
            EXPECT_GE(angle, 0.0);
            EXPECT_LT(angle, 360.0);
        }
    }
}

TEST_F(FiveAxisMoves, AnglesRollOverIntoOneTurn)
{
    kinCurrentRecord().angleCache = {350, 10, 0};
    put({{0, 0, 0}, 20, -30, -0.5, 5});
    EXPECT_NEAR(kinCurrentRecord().angleCache[0], 10, 1e-12);
    EXPECT_NEAR(kinCurrentRecord().angleCache[1], 340, 1e-12);
    EXPECT_NEAR(kinCurrentRecord().angleCache[2], 359.5, 1e-12);
}

TEST_F(FiveAxisMoves, ARecordWithoutAStepAngleOnlySetsTheKinematics)
{
    kinCurrentRecord().angleCache = {0, 0, 40};
    put({{30, 0, 0}, 0, 0, 90, 0});
    EXPECT_TRUE(cuts().empty());
    EXPECT_EQ(kinCurrentRecord().angleCache[2], 40);
}

TEST_F(FiveAxisMoves, ARecordWithANonFiniteValueMovesNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const MultiAxisMove moves[] = {
        {{inf, 0, 0}, 0, 0, 90, 5},
        {{30, 0, 0}, 0, 0, nan, 5},
        {{30, 0, 0}, -inf, 0, 0, 5},
        {{30, 0, 0}, 0, 0, 90, nan},
    };
    for (const MultiAxisMove& move : moves) {
        restart();
        put(move);
        EXPECT_TRUE(cuts().empty());
        EXPECT_EQ(reported(), std::vector<long>{kMsgUnknownMotionKind});
        EXPECT_EQ(motPathMotion().lastPosition.x, 0.0);
        EXPECT_EQ(kinCurrentRecord().angleCache[2], 0.0);
        for (double v : axisValues().target)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(RotaryStepAngle, TheStepIsSettledByTypeAndMode)
{
    struct Case {
        double step;
        int16_t type;
        int32_t code;
        double divide;
        RotaryStepSettings settings;
        double settled;
    };
    const Case cases[] = {
        {0, kMotionTypeCutting, 1520, 0, {}, 360},                  // not divided
        {720, kMotionTypeCutting, 1517, 0, {}, 720},                // a whole turn or more stays
        {5, kMotionTypeCutting, 1517, 0.05, {false, false}, 1.2},   // a setting below 0.1: the fallback
        {5, kMotionTypeCutting, 1522, 2.0, {false, false}, 2.0},    // tip-turning modes take the setting
        {5, kMotionTypeCutting, 1510, 2.0, {false, false}, 5},      // others keep their own
        {12, kMotionTypeRapid, 1510, 2.0, {true, false}, 12},       // rapids only when optimising
        {12, kMotionTypeRapid, 1510, 2.0, {true, true}, 2.0},
        {12, kMotionTypeRapid, 1519, 2.0, {true, false}, 2.0},
        {12, kMotionTypeCutting, 1510, 2.0, {false, false, true, false}, 2.0}, // a replayed cut
        {12, kMotionTypeRapid, 1510, 2.0, {false, false, true, true}, 12},     // replayed rapids keep theirs
    };
    for (const Case& c : cases) {
        runOptions().debug.doubles[0] = c.divide;
        motRotaryStepSettings() = c.settings;
        double step = c.step;
        EXPECT_EQ(motRotaryStepAngle(&step, c.type, c.code), 0);
        EXPECT_EQ(step, c.settled) << c.step << " type " << c.type << " code " << c.code;
    }
    runOptions().debug.doubles[0] = 0.0;
    motRotaryStepSettings() = RotaryStepSettings{};
}

} // namespace

namespace {

// Kinds 14 (a tool attachment's angles) and 15 (rotary axes about a moving pivot): the
// tool point moves straight in steps and both the point and the angles end exactly where
// the record says, whatever the rounding of the increments.
TEST_F(FiveAxisMoves, TurningMovesEndAtTheirEndPointAndAngles)
{
    struct Case {
        const char* name;
        MotionRecordKind kind;
        double values[16];
        size_t steps;
    };
    // 0-2 end, 3-5 deltas, 6-8 start angles, 9 step angle; kind 14: 14 attachment kind;
    // kind 15: 10-12 pivot offset, 13 pivot length.
    const Case cases[] = {
        {"attachment angles in one step", MotionRecordKind::AttachmentRotationMove,
         {10, 20, 0, 7, 0, 0.1, 3, 0, 0, 3, 0, 0, 0, 0, 0, 0}, 1},
        {"pivot turn in steps of 3", MotionRecordKind::RotaryPivotMove,
         {0.3, 0.1, 0, 10, 0, -20.2, 5, 0, 350, 3, 0, 0, 0, 0}, 6},
        {"pivot turn about a pivot length", MotionRecordKind::RotaryPivotMove,
         {1, 0, 0, 0, 9.9, 0, 0, 0, 0, 3, 1, 2, 3, 50}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        kinEngine().slots[0] = kinTableABC;
        kinCurrentRecord().angleCache = {0, 0, 0};
        mofPutRecord(c.kind, c.values, kMotionTypeCutting, kLineKindCutting);
        ASSERT_EQ(cuts().size(), c.steps);
        const txpos last = motionExecState().stepPoint;
        EXPECT_EQ(last.x, c.values[0]);
        EXPECT_EQ(last.y, c.values[1]);
        // the tables carry the work: the cut ends where the turned work has the end point
        const txpos onWork = kinWorkPoint(last), cutEnd = cuts().back().end;
        EXPECT_NEAR(cutEnd.x, onWork.x, 1e-12);
        EXPECT_NEAR(cutEnd.y, onWork.y, 1e-12);
        EXPECT_NEAR(cutEnd.z, onWork.z, 1e-12);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(kinCurrentRecord().angleCache[i], c.values[6 + i] + c.values[3 + i]) << i;
        EXPECT_EQ(kinCurrentRecord().indexMode, 0);
        kinEngine().slots[0] = nullptr;
    }
}

TEST_F(FiveAxisMoves, ATurningMoveWithANonFiniteValueMovesNothing)
{
    double values[16] = {10, 0, 0, std::nan(""), 0, 0, 0, 0, 0, 3};
    mofPutRecord(MotionRecordKind::RotaryPivotMove, values, kMotionTypeCutting, kLineKindCutting);
    EXPECT_TRUE(cuts().empty());
    EXPECT_EQ(reported(), std::vector<long>{kMsgUnknownMotionKind});
}

} // namespace

namespace {

// Rapid turns (kind 16) and every turn about a pivot (kind 15) add each axis's turn times its
// rotary rate (minutes a degree) to the run's rotary-time total; a turn at feed is timed by
// its feed, and an axis without a rate takes no time.
TEST_F(FiveAxisMoves, RotaryTurnsAddTheirTimeAtTheRotaryRates)
{
    double* rates = mchDef().rates.rotaryRate;
    const double kept[3] = {rates[0], rates[1], rates[2]};
    struct Case {
        const char* name;
        MotionRecordKind kind;
        int16_t motionType;
        double deltas[3];
        double minutes;
    };
    const Case cases[] = {
        {"a rapid turn of all three", MotionRecordKind::MultiAxisMove, kMotionTypeRapid, {90, -18, 0}, 0.025 + 0.01},
        {"a turn at feed", MotionRecordKind::MultiAxisMove, kMotionTypeCutting, {90, -18, 0}, 0.0},
        {"a pivot turn at feed", MotionRecordKind::RotaryPivotMove, kMotionTypeCutting, {-90, 0, 45}, 0.025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rates[0] = 1.0 / 3600, rates[1] = 1.0 / 1800, rates[2] = 0; // minutes a degree; C has none
        restart();
        if (c.kind == MotionRecordKind::MultiAxisMove) {
            put({{10, 0, 0}, c.deltas[0], c.deltas[1], c.deltas[2], 5}, c.motionType);
        } else {
            double values[16] = {10, 0, 0, c.deltas[0], c.deltas[1], c.deltas[2], 0, 0, 0, 5};
            mofPutRecord(c.kind, values, c.motionType, kLineKindCutting);
        }
        EXPECT_NEAR(motRunTotals().rotaryTime, c.minutes, 1e-12);
        // the run's report counts it with the other times
        EXPECT_NEAR(reportRunFiguresNow().otherTime, c.minutes, 1e-12);
    }
    for (int i = 0; i < 3; ++i)
        rates[i] = kept[i];
}

} // namespace

namespace {

// On a C table the cut sees the step where the turned work has it; under a five-axis length
// compensation the step points are the work's already and reach the cut as they are.
TEST_F(FiveAxisMoves, TheCutSeesTheStepOnTheTurnedWorkUnlessATipModeKeepsIt)
{
    struct Case {
        int32_t lengthCompMode;
        txpos end;
    };
    for (const Case& c : {Case{1520, {0, 30, 0}}, Case{1517, {30, 0, 0}}}) {
        SCOPED_TRACE(c.lengthCompMode);
        restart();
        kinEngine().slots[0] = kinTableC;
        kinCurrentRecord().lengthCompMode = c.lengthCompMode;
        put({{30, 0, 0}, 0, 0, 90, 90});
        ASSERT_EQ(cuts().size(), 1u);
        EXPECT_NEAR(cuts().back().end.x, c.end.x, 1e-9);
        EXPECT_NEAR(cuts().back().end.y, c.end.y, 1e-9);
        EXPECT_NEAR(cuts().back().end.z, c.end.z, 1e-9);
        kinEngine().slots[0] = nullptr;
    }
}

} // namespace
