// The after-move cut report: which raised state gives which message, that each state is
// reported once per block, and what the block and run resets clear.
#include "engine/tilestock/tile_fixture.h"
#include "tools/current_tool.h"
#include "tools/cut_warnings.h"

namespace {

// Raises warning states by hand, without making a cut, and compares the message codes that the
// report then puts out. The states live in the one record behind toolCutWarnings(), which the
// raise calls, the report and the resets all share. A state goes from none to raised to reported,
// and a reset brings it back to none. Each test therefore raises first, calls the report for a
// work, and only then reads the codes.
class CutWarnings : public TileEngineTest {
protected:
    void SetUp() override
    {
        TileEngineTest::SetUp();
        toolResetCutWarnings(true);
        // Drops whatever the set-up reported, since the tests compare the whole list of new codes.
        newMessageCodes();
    }
    void TearDown() override
    {
        toolResetCutWarnings(true);
        TileEngineTest::TearDown();
    }
};

TEST_F(CutWarnings, EachRaisedStateGivesItsMessageOnceAndIsMarkedReported)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and reach the states only
        // through the global accessors.
        void (*raise)();
        std::vector<long> expected;
    };
    const Case cases[] = {
        {"feed shank", [] { toolRaiseWorkWarning(kWarnFeedShank, 1); }, {kMsgFeedShankCollision}},
        {"rapid collision", [] { toolRaiseWorkWarning(kWarnRapidCollision, 1); }, {kMsgRapidCollision}},
        {"holder", [] { toolRaiseWorkWarning(kWarnHolder, 1); }, {kMsgHolderCollision}},
        {"attachment", [] { toolRaiseWorkWarning(kWarnAttachment, 1); }, {kMsgAttachmentCollision}},
        {"edge near", [] { toolRaiseWorkWarning(kWarnEdgeNear, 1); }, {kMsgEdgeNear}},
        {"holder near", [] { toolRaiseWorkWarning(kWarnHolderNear, 1); }, {kMsgHolderNear}},
        {"sideways drill in air", [] { toolRaiseWarning(toolCutWarnings().sidewaysDrill); }, {kMsgSidewaysDrillAir}},
        {"sideways drill cutting",
         [] {
             toolRaiseWarning(toolCutWarnings().sidewaysDrill);
             toolCutWarnings().cutHappened = 1;
         },
         {kMsgSidewaysDrillCut}},
        {"oblique chamfer in air", [] { toolRaiseWarning(toolCutWarnings().obliqueChamfer); }, {kMsgObliqueChamferAir}},
        {"steep ramp in air", [] { toolRaiseWarning(toolCutWarnings().steepFaceMillRamp); }, {}},
        {"holder and edge near in report order",
         [] {
             // Raised in the opposite order to the expected codes: the report's own order decides,
             // not the order of raising.
             toolRaiseWorkWarning(kWarnEdgeNear, 1);
             toolRaiseWorkWarning(kWarnHolder, 1);
         },
         {kMsgHolderCollision, kMsgEdgeNear}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its states reported, and a reported state cannot be raised
        // again before a reset.
        toolResetCutWarnings(true);
        c.raise();
        EXPECT_EQ(wrkReportCutWarnings(1, L"W1", toolCurrentTool()), 0);
        EXPECT_EQ(newMessageCodes(), c.expected);
        // Work 0 has no raised row of its own, and work 1 is asked a second time; neither may add
        // a code.
        wrkReportCutWarnings(0, L"W0", toolCurrentTool());
        wrkReportCutWarnings(1, L"W1", toolCurrentTool());
        EXPECT_TRUE(newMessageCodes().empty()) << "reported states stay quiet, other works have none";
    }
    toolResetCutWarnings(true);
    toolRaiseWarning(toolCutWarnings().steepFaceMillRamp);
    wrkReportCutWarnings(0, L"W0", toolCurrentTool());
    EXPECT_EQ(toolCutWarnings().steepFaceMillRamp, kWarnReported) << "a ramp that cut nothing is still marked";
}

TEST_F(CutWarnings, CollisionDetailNamesTheWork)
{
    toolRaiseWorkWarning(kWarnFeedShank, 2);
    wrkReportCutWarnings(2, L"Housing", toolCurrentTool());
    ASSERT_EQ(newMessageCodes(), std::vector<long>{kMsgFeedShankCollision});
    EXPECT_NE(lastDetail().find(L" / Housing"), std::wstring::npos) << std::wstring(lastDetail());
    EXPECT_EQ(toolCutWarnings().collisionMarker, 1);
    EXPECT_TRUE(toolCutWarnings().engAlarmWord & 0x10);
}

TEST_F(CutWarnings, BlockResetAllowsTheNextReportButKeepsTheHolderOptimisationState)
{
    CutWarningStates& s = toolCutWarnings();
    toolRaiseWarning(s.sidewaysDrill);
    toolRaiseWarning(s.holderOptCollision);
    wrkReportCutWarnings(0, L"W", toolCurrentTool());
    EXPECT_EQ(newMessageCodes(), (std::vector<long>{kMsgSidewaysDrillAir, kMsgHolderOptCollision}));

    // The raise returns true only when it takes effect; here the state already stands at reported.
    EXPECT_FALSE(toolRaiseWarning(s.sidewaysDrill)) << "reported in this block";
    toolResetCutWarnings(false);
    EXPECT_EQ(s.holderOptCollision, kWarnReported);
    EXPECT_TRUE(toolRaiseWarning(s.sidewaysDrill));
    // Set after the raise: the report looks at it when it runs, so the same drill state now gives
    // the cutting message instead of the one for air. The holder state, still reported, adds no
    // second code.
    s.cutHappened = 1;
    wrkReportCutWarnings(0, L"W", toolCurrentTool());
    EXPECT_EQ(newMessageCodes(), std::vector<long>{kMsgSidewaysDrillCut});

    toolResetCutWarnings(true);
    EXPECT_EQ(s.holderOptCollision, kWarnNone);
    EXPECT_EQ(s.cutHappened, 0);
}

TEST_F(CutWarnings, WorkIndexOutsideTheTableRaisesNothing)
{
    EXPECT_FALSE(toolRaiseWorkWarning(kWarnHolder, 8));
    EXPECT_FALSE(toolRaiseWorkWarning(kWarnHolder, -1));
    // An index outside the table still returns 0, as an ordinary report does, and puts out no
    // message.
    EXPECT_EQ(wrkReportCutWarnings(8, L"X", toolCurrentTool()), 0);
    EXPECT_TRUE(newMessageCodes().empty());
}

} // namespace
