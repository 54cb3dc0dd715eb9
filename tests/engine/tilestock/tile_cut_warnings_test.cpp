// The after-move cut report: which raised state gives which message, that each state is
// reported once per block, and what the block and run resets clear.
#include "engine/tilestock/tile_fixture.h"
#include "tools/current_tool.h"
#include "tools/cut_warnings.h"

namespace {

class CutWarnings : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        wrkResetCutWarnings(true);
        newMessageCodes();
    }
    void TearDown() override
    {
        wrkResetCutWarnings(true);
        TileEngineTest::TearDown();
    }
};

TEST_F(CutWarnings, EachRaisedStateGivesItsMessageOnceAndIsMarkedReported)
{
    struct Case {
        const char* name;
        void (*raise)();
        std::vector<long> expected;
    };
    const Case cases[] = {
        {"feed shank", [] { wrkRaiseWorkWarning(kWarnFeedShank, 1); }, {kMsgFeedShankCollision}},
        {"rapid collision", [] { wrkRaiseWorkWarning(kWarnRapidCollision, 1); }, {kMsgRapidCollision}},
        {"holder", [] { wrkRaiseWorkWarning(kWarnHolder, 1); }, {kMsgHolderCollision}},
        {"attachment", [] { wrkRaiseWorkWarning(kWarnAttachment, 1); }, {kMsgAttachmentCollision}},
        {"edge near", [] { wrkRaiseWorkWarning(kWarnEdgeNear, 1); }, {kMsgEdgeNear}},
        {"holder near", [] { wrkRaiseWorkWarning(kWarnHolderNear, 1); }, {kMsgHolderNear}},
        {"sideways drill in air", [] { wrkRaiseWarning(wrkCutWarnings().sidewaysDrill); }, {kMsgSidewaysDrillAir}},
        {"sideways drill cutting",
         [] {
             wrkRaiseWarning(wrkCutWarnings().sidewaysDrill);
             wrkCutWarnings().cutHappened = 1;
         },
         {kMsgSidewaysDrillCut}},
        {"oblique chamfer in air", [] { wrkRaiseWarning(wrkCutWarnings().obliqueChamfer); }, {kMsgObliqueChamferAir}},
        {"steep ramp in air", [] { wrkRaiseWarning(wrkCutWarnings().steepFaceMillRamp); }, {}},
        {"holder and edge near in report order",
         [] {
             wrkRaiseWorkWarning(kWarnEdgeNear, 1);
             wrkRaiseWorkWarning(kWarnHolder, 1);
         },
         {kMsgHolderCollision, kMsgEdgeNear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wrkResetCutWarnings(true);
        c.raise();
        EXPECT_EQ(wrkReportCutWarnings(1, L"W1", tileCurrentTool()), 0);
        EXPECT_EQ(newMessageCodes(), c.expected);
        wrkReportCutWarnings(0, L"W0", tileCurrentTool());
        wrkReportCutWarnings(1, L"W1", tileCurrentTool());
        EXPECT_TRUE(newMessageCodes().empty()) << "reported states stay quiet, other works have none";
    }
    wrkResetCutWarnings(true);
    wrkRaiseWarning(wrkCutWarnings().steepFaceMillRamp);
    wrkReportCutWarnings(0, L"W0", tileCurrentTool());
    EXPECT_EQ(wrkCutWarnings().steepFaceMillRamp, kWarnReported) << "a ramp that cut nothing is still marked";
}

TEST_F(CutWarnings, CollisionDetailNamesTheWork)
{
    wrkRaiseWorkWarning(kWarnFeedShank, 2);
    wrkReportCutWarnings(2, L"Housing", tileCurrentTool());
    ASSERT_EQ(newMessageCodes(), std::vector<long>{kMsgFeedShankCollision});
    EXPECT_NE(lastDetail().find(L" / Housing"), std::wstring::npos) << std::wstring(lastDetail());
    EXPECT_EQ(wrkCutWarnings().collisionMarker, 1);
    EXPECT_TRUE(wrkCutWarnings().engAlarmWord & 0x10);
}

TEST_F(CutWarnings, BlockResetAllowsTheNextReportButKeepsTheHolderOptimisationState)
{
    CutWarningStates& s = wrkCutWarnings();
    wrkRaiseWarning(s.sidewaysDrill);
    wrkRaiseWarning(s.holderOptCollision);
    wrkReportCutWarnings(0, L"W", tileCurrentTool());
    EXPECT_EQ(newMessageCodes(), (std::vector<long>{kMsgSidewaysDrillAir, kMsgHolderOptCollision}));

    EXPECT_FALSE(wrkRaiseWarning(s.sidewaysDrill)) << "reported in this block";
    wrkResetCutWarnings(false);
    EXPECT_EQ(s.holderOptCollision, kWarnReported);
    EXPECT_TRUE(wrkRaiseWarning(s.sidewaysDrill));
    s.cutHappened = 1;
    wrkReportCutWarnings(0, L"W", tileCurrentTool());
    EXPECT_EQ(newMessageCodes(), std::vector<long>{kMsgSidewaysDrillCut});

    wrkResetCutWarnings(true);
    EXPECT_EQ(s.holderOptCollision, kWarnNone);
    EXPECT_EQ(s.cutHappened, 0);
}

TEST_F(CutWarnings, WorkIndexOutsideTheTableRaisesNothing)
{
    EXPECT_FALSE(wrkRaiseWorkWarning(kWarnHolder, 8));
    EXPECT_FALSE(wrkRaiseWorkWarning(kWarnHolder, -1));
    EXPECT_EQ(wrkReportCutWarnings(8, L"X", tileCurrentTool()), 0);
    EXPECT_TRUE(newMessageCodes().empty());
}

} // namespace
