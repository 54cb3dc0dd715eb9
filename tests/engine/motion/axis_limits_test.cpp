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

namespace {

// All fifteen axes with limits of +-10 and names that tell them apart in the reports.
class FifteenStrokes : public MotionTest {
protected:
    void SetUp() override
    {
        MotionTest::SetUp();
        saved_ = mchDef().axes.axisRecords;
        for (int n = 1; n <= kMachineAxes; ++n) {
            AxisRecord& a = mchDef().axes.axisRecords[static_cast<size_t>(n)];
            a.limitSet = true;
            a.limitMin = -10.0;
            a.limitMax = 10.0;
            a.name = L"axis" + std::to_wstring(n - 1);
        }
        axisOverTravelMarks().fill(0);
    }
    void TearDown() override
    {
        mchDef().axes.axisRecords = saved_;
        MotionTest::TearDown();
    }
    // The axes reported beyond their stroke, by the names in the messages' texts, in order.
    static std::vector<int> reportedAxes()
    {
        std::vector<int> axes;
        for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
            for (int i = kMachineAxes - 1; i >= 0 && n->msg.code == kMsgAxisBeyondStroke; --i)
                if (std::wstring(n->msg.text).find(L"axis" + std::to_wstring(i)) != std::wstring::npos) {
                    axes.push_back(i);
                    break;
                }
        return axes;
    }
    decltype(MchAxes::axisRecords) saved_;
};

// Each step reports every axis it moved beyond the stroke, in axis order, once until the
// reset: axes in both halves of the flags, a flag of any nonzero value, an axis beyond its
// stroke that did not move, and one reported already.
TEST_F(FifteenStrokes, EveryMovedAxisBeyondItsStrokeIsReportedOnceInAxisOrder)
{
    AxisValueStore& s = axisValues();
    s.moved.fill(0);
    s.current.fill(0.0);
    for (const size_t beyond : {1u, 6u, 7u, 8u, 12u, 14u, 3u})
        s.current[beyond] = beyond % 2 ? 20.0 : -20.0;
    for (const size_t moved : {0u, 1u, 2u, 6u, 7u, 8u, 12u, 14u})
        s.moved[moved] = moved == 7 ? 2 : 1; // axis 3 stands beyond but did not move
    s.moved[kMachineAxes] = 1;                // a further value's flag is no axis's
    axisOverTravelMarks()[12] = 1;            // reported before
    axisCheckStrokeOver();
    EXPECT_EQ(reportedAxes(), (std::vector<int>{1, 6, 7, 8, 14}));
    const std::array<uint8_t, kMachineAxes> marks = axisOverTravelMarks();
    for (int i = 0; i < kMachineAxes; ++i)
        EXPECT_EQ(marks[static_cast<size_t>(i)], i == 1 || i == 6 || i == 7 || i == 8 || i == 12 || i == 14) << i;
    axisCheckStrokeOver(); // marked: quiet
    EXPECT_EQ(reportedAxes().size(), 5u);
}

} // namespace
