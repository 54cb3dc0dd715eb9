// Stroke limits: the over-travel mark of an axis standing beyond its limit.
#include "engine/motion/motion_fixture.h"
#include "handlers/axis_limit_move.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"

namespace {

class StrokeLimits : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        AxisRecord& x = mchDef().axes.axisRecords[1];
        saved_ = x;
        x.letter = L'X';
        x.reference = kRefX;
        x.limitSet = true;
        x.limitMin = -100.0;
        x.limitMax = 100.0;
    }
    void TearDown() override
    {
        mchDef().axes.axisRecords[1] = saved_;
        MotionTest::TearDown();
    }
    AxisRecord saved_;
};

TEST_F(StrokeLimits, RapidBeyondTheLimitMarksTheAxis)
{
    moveTo({150, 0, 0}, true);
    EXPECT_EQ(axisOverTravelMarks()[0], 1);
    EXPECT_DOUBLE_EQ(axisValues().current[0], 150.0);
}

TEST_F(StrokeLimits, OnlyAWholeIncrementBeyondCounts)
{
    struct Case {
        double x;
        uint8_t marked;
    } cases[] = {{100.0, 0}, {100.0005, 0}, {100.001, 1}, {-100.001, 1}, {-99.0, 0}};
    for (const Case& c : cases) {
        axisOverTravelMarks().fill(0);
        moveTo({0, 0, 0}, true);
        moveTo({c.x, 0, 0}, true);
        EXPECT_EQ(axisOverTravelMarks()[0], c.marked) << c.x;
    }
}

TEST_F(StrokeLimits, LimitsAreReadOnlyForTheFifteenAxes)
{
    double lo = 7, hi = 7;
    EXPECT_TRUE(vmGetAxisLimits(0, &lo, &hi));
    EXPECT_EQ(lo, -100.0);
    lo = hi = 7;
    EXPECT_FALSE(vmGetAxisLimits(15, &lo, &hi));
    EXPECT_EQ(lo, 7.0);
}

} // namespace

namespace {

AxisPositionRecord atX(double x)
{
    AxisPositionRecord r{};
    r[0] = x;
    return r;
}

TEST_F(StrokeLimits, RapidPastTheLimitSplitsOnceAtTheLimit)
{
    for (int kind : {1, 2, 3}) {
        axisLimitCreateChecker(kind);
        CAxisLimitMove& checker = *axisLimitChecker();
        checker.CheckMachineMove(atX(0), atX(150), 0);
        std::vector<AxisPositionRecord> splits;
        ASSERT_TRUE(checker.GetSplitPositions(splits)) << kind;
        ASSERT_EQ(splits.size(), 1u) << kind;
        EXPECT_NEAR(splits[0][0], 100.0, 1e-9) << kind;
    }
    axisLimitChecker().reset();
}

TEST_F(StrokeLimits, CutTargetLeavesARemainderForTheNextBlock)
{
    axisLimitCreateChecker(1);
    CAxisLimitMove& checker = *axisLimitChecker();
    checker.CheckMachineMove(atX(0), atX(150), 1);
    ASSERT_NE(checker.Remainder(), nullptr);
    EXPECT_NEAR((*checker.Remainder())[0], 50.0, 1e-9);
    axisLimitChecker().reset();
}

TEST_F(StrokeLimits, CrossingBothLimitsRecordsOnlyTheUpperOne)
{
    axisLimitCreateChecker(3);
    CAxisLimitMove& checker = *axisLimitChecker();
    checker.CheckMachineMove(atX(-150), atX(150), 0);
    std::vector<AxisPositionRecord> splits;
    ASSERT_TRUE(checker.GetSplitPositions(splits));
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_NEAR(splits[0][0], 100.0, 1e-9);
    axisLimitChecker().reset();
}

TEST_F(StrokeLimits, MoveInsideTheLimitsIsNotSplit)
{
    axisLimitCreateChecker(2);
    CAxisLimitMove& checker = *axisLimitChecker();
    checker.CheckMachineMove(atX(0), atX(50), 0);
    std::vector<AxisPositionRecord> splits;
    ASSERT_TRUE(checker.GetSplitPositions(splits));
    ASSERT_EQ(splits.size(), 1u);
    EXPECT_NEAR(splits[0][0], 50.0, 1e-9); // the end itself
    axisLimitCreateChecker(0);
    EXPECT_EQ(axisLimitChecker(), nullptr);
}

} // namespace
