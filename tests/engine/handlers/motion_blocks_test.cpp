// Moves, arcs, feeds, stops and tool changes of FANUC-style blocks, end to end through the
// block parser and the fixture definition.
#include <cmath>
#include <string>

#include "core/controller_status.h"
#include "core/status_items.h"
#include "engine/handlers/handler_fixture.h"
#include "handlers/arc_geometry.h"
#include "handlers/axis_limit_move.h"
#include "handlers/handler_support.h"
#include "handlers/tool_change.h"
#include "mchdef/mch_definition.h"
#include "ncdata/nc_status_items.h"
#include "ncdata/parser_context.h"
#include "support/record_codes.h"

namespace {

TEST_F(HandlerBlocks, LinearMovesFollowAbsoluteAndIncrementalMode)
{
    auto rapid = withCode(run(L"G90 G00 X10. Y5."), kLineRecord);
    ASSERT_EQ(rapid.size(), 1u);
    EXPECT_EQ(rapid[0].header.motionType, kMotionTypeRapid);
    EXPECT_TRUE(rapid[0].header.flags & kMofFlagRapid);
    expectPoint(rapid[0].values, 10, 5, 0);

    const auto cut = run(L"G01 Z-1. F100.");
    const auto feed = withCode(cut, kFeedChangeRecord);
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_DOUBLE_EQ(feed[0].values[0], 100.0);
    const auto line = withCode(cut, kLineRecord);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].header.motionType, kMotionTypeCutting);
    expectPoint(line[0].values, 10, 5, -1);

    const auto incremental = withCode(run(L"G91 X5."), kLineRecord);
    ASSERT_EQ(incremental.size(), 1u);
    EXPECT_TRUE(incremental[0].header.flags & kMofFlagIncremental);
    expectPoint(incremental[0].values, 15, 5, -1);
    EXPECT_TRUE(reported().empty());
}

// A rapid split at the X stroke: its pieces are absolute positions, while the block's mode
// stays the program's, for the pieces' successors as for the modal state.
TEST_F(HandlerBlocks, RapidSplitAtTheStrokeKeepsTheProgramsMode)
{
    AxisRecord& x = mchDef().axes.axisRecords[1];
    const AxisRecord kept = x;
    struct Case {
        const wchar_t* block;
        int32_t mode; // the modal mode after the block
    } cases[] = {{L"G91 G00 X5. Y2.", 1}, {L"G90 G00 X6. Y2.", 0}};
    for (int kind : {1, 2, 3}) {
        startRun();
        for (const Case& c : cases) {
            run(L"G90 G00 X1. Y0 Z0");
            x.limitSet = true;
            x.limitMin = ncModal().machinePos.x - 100.0;
            x.limitMax = ncModal().machinePos.x + 3.0; // at X4.: the rapid crosses it
            axisLimitCreateChecker(kind);
            const auto pieces = withCode(run(c.block), kLineRecord);
            ASSERT_FALSE(pieces.empty()) << kind << " " << c.block;
            EXPECT_NEAR(pieces[0].values[0], 4.0, 1e-6) << kind << " " << c.block;
            for (const MofRecord& r : pieces)
                EXPECT_FALSE(r.header.flags & kMofFlagIncremental) << kind << " " << c.block;
            EXPECT_EQ(ncModal().incrementalMode, c.mode) << kind << " " << c.block;
            axisLimitChecker().reset();
        }
        const auto after = withCode(run(L"G91 G00 Y1."), kLineRecord);
        ASSERT_EQ(after.size(), 1u) << kind;
        EXPECT_TRUE(after[0].header.flags & kMofFlagIncremental) << kind;
        run(L"G90");
    }
    x = kept;
}

TEST_F(HandlerBlocks, ValuesWithoutPointCountInLeastIncrements)
{
    struct Case {
        const wchar_t* block;
        double x;
    } cases[] = {{L"G90 G00 X12", 0.012}, {L"G00 X12.", 12.0}, {L"G00 X-3", -0.003}, {L"G00 X.5", 0.5}};
    for (const Case& c : cases) {
        const auto moves = withCode(run(c.block), kLineRecord);
        ASSERT_EQ(moves.size(), 1u) << c.block;
        EXPECT_NEAR(moves[0].values[0], c.x, 1e-12) << c.block;
    }
}

TEST_F(HandlerBlocks, BlockWithoutMotionWordsPutsNoMove)
{
    run(L"G90 G00 X1. Y2. Z3.");
    EXPECT_TRUE(withCode(run(L"G01 F200."), kLineRecord).empty());
    EXPECT_EQ(ncModal().motionCode, kMoveCutting);
}

struct ArcCase {
    const char* name;
    const wchar_t* block;
    int code;
    double centreU, centreV; // plane coordinates of the centre
};

TEST_F(HandlerBlocks, ArcsTakeTheirCentreFromRadiusOrCentreWords)
{
    const double above = std::sqrt(36.0 - 25.0);
    const ArcCase cases[] = {
        {"radius half circle", L"G02 X10. Y0 R5.", kArcCwXYRecord, 5, 0},
        {"short arc below the chord", L"G02 X10. Y0 R6.", kArcCwXYRecord, 5, -above},
        {"negative radius: longer arc", L"G02 X10. Y0 R-6.", kArcCwXYRecord, 5, above},
        {"counter-clockwise", L"G03 X10. Y0 R6.", kArcCcwXYRecord, 5, above},
        {"centre words", L"G02 X10. Y0 I5. J0", kArcCwXYRecord, 5, 0},
        {"centre words without point", L"G02 X10. Y0 I5000", kArcCwXYRecord, 5, 0},
    };
    for (const ArcCase& c : cases) {
        startRun();
        run(L"G90 G17 G00 X0 Y0 Z0");
        const auto arcs = run(c.block);
        ASSERT_EQ(arcs.size(), 1u) << c.name;
        EXPECT_EQ(arcs[0].code, c.code) << c.name;
        EXPECT_EQ(arcs[0].header.motionType, kMotionTypeCutting) << c.name;
        EXPECT_NEAR(arcs[0].values[kArcEndU], 10.0, 1e-9) << c.name;
        EXPECT_NEAR(arcs[0].values[kArcCentreU], c.centreU, 1e-9) << c.name;
        EXPECT_NEAR(arcs[0].values[kArcCentreV], c.centreV, 1e-9) << c.name;
        // end-to-centre vector in X/Y/Z
        EXPECT_NEAR(arcs[0].values[kArcVectorX], c.centreU - 10.0, 1e-9) << c.name;
        EXPECT_NEAR(arcs[0].values[kArcVectorY], c.centreV, 1e-9) << c.name;
        EXPECT_NEAR(ncModal().programPos.x, 10.0, 1e-12) << c.name;
    }
}

TEST_F(HandlerBlocks, RadiusTooSmallForTheChordIsReportedAndDropped)
{
    run(L"G90 G17 G00 X0 Y0 Z0");
    EXPECT_TRUE(run(L"G02 X10. Y0 R4.").empty());
    EXPECT_EQ(reported(), std::vector<long>{kMsgArcRadiusTooSmall});
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 0.0); // the tool stays where it was

    // within the tolerance the arc is kept, its centre on the chord line
    const auto arcs = run(L"G02 X10. Y0 R4.95");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].values[kArcCentreU], 4.95, 1e-9);
    EXPECT_NEAR(arcs[0].values[kArcCentreV], 0.0, 1e-9);
}

TEST_F(HandlerBlocks, ArcWithoutCentreOrCircleByRadius)
{
    run(L"G90 G17 G00 X0 Y0 Z0");
    EXPECT_TRUE(run(L"G02 X10.").empty());
    EXPECT_EQ(reported(), std::vector<long>{kMsgArcNoCentre});
    msgRebuildFilteredList(0);
    EXPECT_TRUE(run(L"G02 X10. Y0 R5.").size() == 1u);
    EXPECT_TRUE(run(L"G02 X10. Y0 R5.").empty()); // end equals start: a circle needs centre words
    EXPECT_TRUE(reported().empty());
    const auto circle = run(L"G02 I-5.");
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_NEAR(circle[0].values[kArcCentreU], 5.0, 1e-9);
}

TEST_F(HandlerBlocks, ArcsInOtherPlanesUseTheirCodesAndAxes)
{
    run(L"G90 G00 X0 Y0 Z0");
    const auto zx = run(L"G18 G03 X10. Z0 R5.");
    ASSERT_EQ(zx.size(), 1u);
    EXPECT_EQ(zx[0].code, kArcCcwZXRecord);
    EXPECT_EQ(zx[0].header.plane, 2);
    EXPECT_NEAR(zx[0].values[kArcEndV], 10.0, 1e-9); // ZX plane: v is X
    const auto yz = run(L"G19 G02 Y10. Z0 R5.");
    ASSERT_EQ(yz.size(), 1u);
    EXPECT_EQ(yz[0].code, 712);
}

// The turn count of a pitch form is the rise over the pitch; a pitch of 0, or one that asks
// for more turns than the cap, is refused with a message and the arc is an ordinary helix to
// its end (capped at 10,000 turns the run took minutes and cut what was not programmed).
TEST_F(HandlerBlocks, HelixTurnCountsBeyondTheCapAreRefused)
{
    const struct {
        const wchar_t* block;
        double turns;
        bool refused;
    } cases[] = {
        {L"G03 X0 Y0 I5. Z10. K1.", 10, false},
        {L"G03 X0 Y0 I5. Z100. K0.001", 1, true}, // 100,000 turns
        {L"G03 X0 Y0 I5. Z3. K0", 1, true},
        {L"G03 X0 Y0 I5. Z-3. K0", 1, true},
    };
    for (const auto& c : cases) {
        run(L"G90 G17 G00 X0 Y0 Z0");
        msgRebuildFilteredList(0);
        const auto helix = run(c.block);
        ASSERT_EQ(helix.size(), 1u) << c.block;
        EXPECT_EQ(helix[0].values[kArcTurns], c.turns) << c.block;
        EXPECT_EQ(helix[0].values[kArcPitchForm], c.refused ? 0.0 : 1.0) << c.block;
        EXPECT_EQ(reported(), c.refused ? std::vector<long>{-2004} : std::vector<long>{}) << c.block;
    }
}

// An arc's turn count comes from the first form its words match: a helix's lead (K) gives
// the count before an L word does, and L alone counts the turns of a circle.
TEST_F(HandlerBlocks, AnArcTakesTheTurnCountOfItsFirstMatchingForm)
{
    const struct {
        const wchar_t* block;
        double turns, lead;
    } cases[] = {
        {L"G03 X0 Y0 I5. L3.", 3, 0.0},
        {L"G03 X0 Y0 I5. Z10. K1. L3.", 10, 1.0},
        {L"G03 X0 Y0 I5. Z4. K2. L7.", 2, 2.0},
    };
    for (const auto& c : cases) {
        run(L"G90 G17 G00 X0 Y0 Z0");
        const auto arc = run(c.block);
        ASSERT_EQ(arc.size(), 1u) << c.block;
        EXPECT_EQ(arc[0].values[kArcTurns], c.turns) << c.block;
        EXPECT_EQ(arc[0].values[kArcLead], c.lead) << c.block;
        EXPECT_EQ(arc[0].values[kArcPitchForm], 1.0) << c.block;
    }
}

TEST_F(HandlerBlocks, StopsPutStopRecords)
{
    struct Case {
        const wchar_t* block;
        double value;
    } cases[] = {{L"M00", 0.0}, {L"M02", 0.0}, {L"M30", 30.0}};
    for (const Case& c : cases) {
        engRunState().ncCycleStopRequest = 0;
        const auto stops = withCode(run(c.block), 6301);
        ASSERT_EQ(stops.size(), 1u) << c.block;
        EXPECT_EQ(stops[0].values[0], c.value) << c.block;
        EXPECT_EQ(stops[0].header.motionType, kMotionTypeRapid);
        EXPECT_EQ(engRunState().ncCycleStopRequest.load(), 1) << c.block;
    }
    EXPECT_EQ(engRunState().programEnd, 1);
    EXPECT_TRUE(withCode(run(L"M01"), 6301).empty()); // optional stop switch off
}

TEST_F(HandlerBlocks, ToolChangeUnloadsAndLoadsTheRequestedTool)
{
    EXPECT_TRUE(run(L"T5").empty());
    const auto change = run(L"M06");
    ASSERT_GE(change.size(), 2u);
    EXPECT_EQ(change[0].code, 5602);
    EXPECT_EQ(change[1].code, 5015);
    EXPECT_EQ(change[1].values[0], -5.0); // no magazine: the no-record form
    EXPECT_EQ(change[1].header.motionType, kMotionTypeToolData);
    // a second change without T empties the spindle
    run(L"M06");
    EXPECT_EQ(ncToolState().currentToolNumber, 0);
}

} // namespace

namespace {

long cycleStandIn(const BlockWords&, AddressDefinition*, KeywordDefinition*) { return 0; }

TEST_F(HandlerBlocks, MovesCancelTheModalCycle)
{
    const ParserDefinitions& d = ncParserDefinitions();
    ASSERT_NE(d.cycleGroup, d.interpolationGroup);
    for (const wchar_t* block : {L"G00 X1.", L"G01 X2.", L"G02 X3. R5."}) {
        d.groupsG[d.cycleGroup].handler = &cycleStandIn;
        run(block);
        EXPECT_EQ(d.groupsG[d.cycleGroup].handler, nullptr) << block;
    }
}

// The move-mode text of a motion block is in the notation of the controller status in
// force, also when the same word was shown in another notation just before.
TEST_F(HandlerBlocks, TheMotionWordIsShownInTheNotationInForce)
{
    constexpr long kPlain = 0;
    struct Case {
        long controller;
        const wchar_t* block;
        std::wstring shown;
    };
    const Case cases[] = {
        {kPlain, L"G01 X1. F100.", statFormatAddressInt(L'G', 1, 10)},
        {kControllerTypeHeidenhain, L"G01 X2.", L"L"},
        {kControllerTypeHeidenhain, L"G00 X3.", L"L"},
        {kPlain, L"G01 X4.", statFormatAddressInt(L'G', 1, 10)},
        {kPlain, L"G00 X5.", statFormatAddressInt(L'G', 0, 10)},
        // more words than the texts kept, then the first of them again
        {kPlain, L"G02 X6. R5.", statFormatAddressInt(L'G', 2, 10)},
        {kPlain, L"G03 X7. R5.", statFormatAddressInt(L'G', 3, 10)},
        {kControllerTypeHeidenhain, L"G02 X8. R5.", L"C"},
        {kPlain, L"G01 X9.", statFormatAddressInt(L'G', 1, 10)},
        {kPlain, L"G00 X10.", statFormatAddressInt(L'G', 0, 10)},
    };
    for (const Case& c : cases) {
        if (c.controller == kPlain)
            statFreeControllerStatus();
        else
            statSelectControllerStatus(c.controller);
        run(c.block);
        EXPECT_EQ(ncStatusInputs().moveAbsolute, c.shown) << c.block;
    }
    statFreeControllerStatus();
}

// The reset's search run holds its motion words back until the item is read or the pass
// settles them: a reader sees the last block's word, and a word shown later as text stays.
TEST_F(HandlerBlocks, AHeldMotionWordIsTheLastOneWhenRead)
{
    engRunState().runKind = kRunPreScan;
    ncHoldMotionWords(true);
    ncStatusInputs().moveAbsolute = L"before";
    run(L"G01 X1. F100.");
    run(L"G02 X6. R5.");
    EXPECT_EQ(std::wstring(ncFormatStatusItem(kStatMoveMode, nullptr)), statFormatAddressInt(L'G', 2, 10));
    run(L"G03 X7. R5.");
    ncShowMoveModeText(L"G31");
    ncSettleMotionWord();
    EXPECT_EQ(ncStatusInputs().moveAbsolute, L"G31");
    run(L"G00 X5.");
    ncSettleMotionWord();
    EXPECT_EQ(ncStatusInputs().moveAbsolute, statFormatAddressInt(L'G', 0, 10));
    run(L"G02 X6. R5.");
    ncHoldMotionWords(false);
    EXPECT_EQ(ncStatusInputs().moveAbsolute, statFormatAddressInt(L'G', 2, 10));
    // the run writes its word at once
    engRunState().runKind = kRunContinuous;
    run(L"G01 X4.");
    EXPECT_EQ(ncStatusInputs().moveAbsolute, statFormatAddressInt(L'G', 1, 10));
}

} // namespace
