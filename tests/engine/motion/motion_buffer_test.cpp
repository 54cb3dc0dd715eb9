// The motion buffer's entry points: what is executed, dropped or captured, and how the
// records that follow a failure still run.
#include "engine/motion/motion_fixture.h"
#include "motion/motion_buffer.h"
#include "motion/motion_executor.h"

namespace {

std::vector<int>& captured()
{
    static std::vector<int> codes;
    return codes;
}

TEST_F(MotionTest, InitialModalRunDropsEveryRecord)
{
    engRunState().runKind = kRunInitialModal;
    moveTo({10, 0, 0});
    EXPECT_TRUE(cuts().empty());
    EXPECT_DOUBLE_EQ(motPathMotion().lastPosition.x, 0.0);
}

TEST_F(MotionTest, CaptureHookTakesRecordsInsteadOfTheExecutor)
{
    captured().clear();
    mofMotionHook() = [](int code, const double*, int16_t, int) -> long {
        captured().push_back(code);
        return 0;
    };
    moveTo({10, 0, 0});
    EXPECT_EQ(captured(), std::vector<int>{403});
    EXPECT_TRUE(cuts().empty());
}

TEST_F(MotionTest, SetPositionMovesTheNextStartWithoutCutting)
{
    mofPutSetPosition({5, 6, 7});
    EXPECT_TRUE(cuts().empty());
    EXPECT_EQ(motRunTotals().cutLength, 0.0);
    moveTo({5, 6, 0});
    EXPECT_DOUBLE_EQ(motionExecState().start.z, 7.0);
    EXPECT_DOUBLE_EQ(motRunTotals().cutLength, 7.0);
}

TEST_F(MotionTest, UnknownKindIsReportedAndLaterRecordsRun)
{
    const double v[1] = {1};
    mofPutMotion(9901, v, kMotionTypePosition, kLineKindNone);
    EXPECT_EQ(reported(), std::vector<long>{kMsgUnknownMotionKind});
    moveTo({10, 0, 0});
    EXPECT_EQ(cuts().size(), 1u);
}

TEST_F(MotionTest, RefusedRecordDoesNotBlockTheRun)
{
    MotionBuffer& b = mofBuffer();
    const int32_t saved = b.capacity;
    b.capacity = 4; // a record needs room for five
    moveTo({10, 0, 0});
    EXPECT_EQ(reported(), std::vector<long>{kMsgMotionBufferFull});
    b.capacity = saved;
    moveTo({10, 0, 0});
    EXPECT_EQ(cuts().size(), 1u);
    EXPECT_EQ(b.count, 0);
}

TEST_F(MotionTest, RecordsKeepTheirHeaderAndValues)
{
    mofClearRecordedMotions();
    moveTo({1, 2, 3}, true);
    ASSERT_EQ(mofRecordedMotions().size(), 1u);
    const MofRecord& r = mofRecordedMotions()[0];
    EXPECT_EQ(r.header.kind, 4);
    EXPECT_EQ(r.header.size, 56 + 24);
    EXPECT_EQ(r.header.flags & kMofFlagRapid, kMofFlagRapid);
    EXPECT_EQ(r.header.plane, 1);
    EXPECT_EQ(r.values, (std::vector<double>{1, 2, 3}));
}

TEST_F(MotionTest, ProgrammedFeedAndSpeedAreKeptPerPath)
{
    const double feed = 250.0, speed = 3000.0;
    mofPutFeedChange(feed);
    mofPutSpindleSpeed(speed);
    EXPECT_DOUBLE_EQ(motPathMotion().feedRate, 250.0);
    EXPECT_DOUBLE_EQ(motPathMotion().spindleSpeed, 3000.0);
}

// The codes are the record file's format: each typed put writes its kind's code and
// exactly that many values, whatever the table or the put functions become.
TEST_F(MotionTest, TypedPutsWriteTheRecordCodesOfTheFile)
{
    struct Case {
        const char* put;
        void (*call)();
        int code;
    };
    const Case cases[] = {
        {"line", [] { mofPutLine({1, 2, 3}, kMotionTypeCutting, kLineKindCutting); }, 403},
        {"arc", [] { mofPutArc(MotionRecordKind::ArcCwZX, ArcRecordValues{}, kMotionTypeCutting, kLineKindCutting); },
         612},
        {"multi-axis move", [] { mofPutMultiAxisMove(MultiAxisRecordValues{}, kMotionTypeRapid, kLineKindRapid); },
         1621},
        {"current position", [] { mofPutCurrentPos(0); }, 4010},
        {"work-offset number", [] { mofPutWorkOffsetNumber(2); }, 4601},
        {"set position", [] { mofPutSetPosition({1, 2, 3}); }, 4703},
        {"table move", [] { mofPutTableMove({0, 0, 0}); }, 4803},
        {"rotary set-up", [] { mofPutRotarySetup(RotarySetupValues{}); }, 4907},
        {"tool definition", [] { mofPutToolDefinition(ToolDefinitionValues{}); }, 5015},
        {"tool station", [] { mofPutToolStation(0, 0); }, 5602},
        {"spindle speed", [] { mofPutSpindleSpeed(1000); }, 6001},
        {"feed change", [] { mofPutFeedChange(100); }, 6101},
        {"stop", [] { mofPutStop(0); }, 6301},
    };
    for (const Case& c : cases) {
        mofClearRecordedMotions();
        c.call();
        ASSERT_EQ(mofRecordedMotions().size(), 1u) << c.put;
        const MofRecord& r = mofRecordedMotions()[0];
        EXPECT_EQ(r.code, c.code) << c.put;
        EXPECT_EQ(r.values.size(), static_cast<size_t>(c.code % 100)) << c.put;
        EXPECT_EQ(r.header.kind, c.code / 100) << c.put;
    }
}

} // namespace
