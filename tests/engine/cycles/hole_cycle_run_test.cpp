// The hole-making cycles of the common dialect in programs run by the run driver: the
// records of each hole, the levels in absolute and incremental mode, repeats, return
// modes, pecks accounted without records, dwells and the refused blocks.
#include "core/modal_state.h"
#include "core/tool_state.h"
#include "cycles/hole_cycles.h"
#include "handlers/axis_paths.h"
#include "handlers/machine_functions.h"
#include "engine/cycles/hole_cycle_fixture.h"
#include "motion/motion_state.h"
#include "ncdata/nc_status_items.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "txl_types.h"

namespace {

constexpr long kMsgNoPeckDepth = -2060;
constexpr long kMsgRepeatCount = -2004;
constexpr long kMsgNoReturnPoint = -2087;
constexpr int kRapid = kMotionTypeRapid, kFeed = kMotionTypeCutting;
// The moves of a hole carry the first line kind; the second marks the zero-length record put at
// the hole position, whose motion type tells the cycle.
constexpr int kCycle = kLineKindCycle1, kMarker = kLineKindCycle2;
// Sets the initial level of 50 for most tests. The closing newline matters: run() counts newlines
// to know how many set-up blocks to step through before it clears the records.
const std::string kAtFifty = "G90 G00 X0 Y0 Z50.\n";

TEST_F(HoleCycleRun, DrillingReturnsToTheInitialLevelWithG98)
{
    // In order: rapid to the hole at 50, marker, rapid to R, feed to the bottom, rapid back to R,
    // and the last rapid to 50 that G98 adds.
    run(kAtFifty, "G98 G81 X10. Y5. R2. Z-10. F100.\n");
    const std::vector<CycleMove> expected = {{kRapid, kCycle, 10, 5, 50}, {29, kMarker, 10, 5, 50},
                                             {kRapid, kCycle, 10, 5, 2},  {kFeed, kCycle, 10, 5, -10},
                                             {kRapid, kCycle, 10, 5, 2},  {kRapid, kCycle, 10, 5, 50}};
    EXPECT_EQ(cycleMoves(), expected);
    EXPECT_NEAR(programZ(), 50.0, 1e-9);
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(std::wstring(ncFormatStatusItem(kStatRCycle, nullptr)), L"2.0000");
    EXPECT_EQ(std::wstring(ncFormatStatusItem(kStatZCycle, nullptr)), L"-10.0000");
}

TEST_F(HoleCycleRun, TheReturnTypeFollowsTheCycleAndG99StaysAtR)
{
    struct Case {
        const char* block;
        int marker, retract;
    };
    // G99 leaves out the final rise, so there are five records and the last is the retract to R,
    // made at feed by G85 and G89 and as a rapid by G81 and G76.
    for (const Case& c : {Case{"G99 G81 X10. Y5. R2. Z-10. F100.\n", 29, kRapid},
                          Case{"G99 G85 X10. Y5. R2. Z-10. F100.\n", 33, kFeed},
                          Case{"G99 G89 X10. Y5. R2. Z-10. P500 F100.\n", 37, kFeed},
                          Case{"G99 G76 X10. Y5. R2. Z-10. F100.\n", 47, kRapid}}) {
        run(kAtFifty, c.block);
        const std::vector<CycleMove> moves = cycleMoves();
        ASSERT_EQ(moves.size(), 5u) << c.block;
        EXPECT_EQ(moves[1].type, c.marker) << c.block;
        EXPECT_EQ(moves.back(), (CycleMove{c.retract, kCycle, 10, 5, 2})) << c.block;
        EXPECT_NEAR(programZ(), 2.0, 1e-9) << c.block;
    }
}

TEST_F(HoleCycleRun, IncrementalLevelsAndKRepeatsCountFromTheInitialLevel)
{
    // R counts from the initial level, 50 - 48 = 2, and Z from R, 2 - 12 = -10. The first marker
    // is at 50, the later ones at 2, where G99 left the tool.
    run("G90 G00 X0 Y0 Z50.\n", "G91 G99 G81 X10. R-48. Z-12. K3 F100.\n");
    const std::vector<CycleMove> holes = markers(29);
    const std::vector<CycleMove> expected = {{29, kMarker, 10, 0, 50}, {29, kMarker, 20, 0, 2}, {29, kMarker, 30, 0, 2}};
    EXPECT_EQ(holes, expected);
    int feeds = 0;
    for (const CycleMove& m : cycleMoves()) {
        if (m.type != kFeed)
            continue;
        // The levels are worked out once for all repeats. Counted anew from the tool at 2, the
        // second hole would have R at -46 and its bottom at -58.
        EXPECT_NEAR(m.z, -10.0, 1e-9);
        ++feeds;
    }
    EXPECT_EQ(feeds, 3);
    EXPECT_NEAR(ncHoleCycleState().rLevel, 2.0, 1e-9);
    EXPECT_NEAR(programZ(), 2.0, 1e-9);
}

TEST_F(HoleCycleRun, ModalBlocksDrillAtNewPositionsAndOnlyThere)
{
    // The second block drills again because the cycle is modal, the third has no position and
    // makes no hole, and G80 ends the cycle while its X word still moves the tool.
    run(kAtFifty, "G99 G81 X10. R2. Z-10. F100.\nX20.\nF200.\nG80 X40.\n", 4);
    const std::vector<CycleMove> holes = markers(29);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_NEAR(holes[1].x, 20.0, 1e-9);
    const CycleMove last = cycleMoves().back();
    EXPECT_EQ(last.type, kRapid);
    EXPECT_NEAR(last.x, 40.0, 1e-9);
    EXPECT_NEAR(ncModal().programPos.x, 40.0, 1e-9);
    EXPECT_TRUE(reported().empty()) << "neither the cycle nor its cancel is refused";
}

TEST_F(HoleCycleRun, LZeroOnlyPositionsAndBackBoringMakesNoRetract)
{
    // With L0 just the positioning record remains; even the marker is missing.
    run(kAtFifty, "G99 G81 X10. Y5. R2. Z-10. L0 F100.\n");
    EXPECT_EQ(cycleMoves(), (std::vector<CycleMove>{{kRapid, kCycle, 10, 5, 50}}));
    // Back boring goes down to R at -10 and feeds up to Z at 2. Its last record ends at 2 while
    // the program position is set to -10, so the two disagree on purpose and the next block starts
    // from R.
    run(kAtFifty, "G99 G87 X10. Y5. R-10. Z2. F100.\n");
    const std::vector<CycleMove> moves = cycleMoves();
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves.back(), (CycleMove{kFeed, kCycle, 10, 5, 2}));
    EXPECT_NEAR(programZ(), -10.0, 1e-9) << "the position says R level";
}

TEST_F(HoleCycleRun, PecksAreAccountedNotDrawn)
{
    struct Case {
        const char* block;
        double extraRapid, extraFeed;
    };
    // depth 10, Q2, return 0.5: rapids 2iQ - d for i = 1..4 and one feed 4d; 10.5 gives 5;
    // a decimal peck that divides the depth ends on the bottom too (Q0.4: 24 retracts);
    // the high-speed pecks of G73 go back by d each; Q0 pecks not at all
    for (const Case& c : {Case{"G99 G83 X0 Y0 R0 Z-10. Q2. F100.\n", 38.0, 2.0},
                          Case{"G99 G83 X0 Y0 R0 Z-10.5 Q2. F100.\n", 57.5, 2.5},
                          Case{"G99 G83 X0 Y0 R0 Z-10. Q0.4 F100.\n", 0.8 * 300 - 12.0, 12.0},
                          Case{"G99 G83 X0 Y0 R0 Z-10. Q3. F100.\n", 6.0 * 6 - 1.5, 1.5},
                          Case{"G99 G73 X0 Y0 R0 Z-10. Q2. F100.\n", 4 * 0.25, 4 * 0.25},
                          Case{"G99 G73 X0 Y0 R0 Z-10. Q0 F100.\n", 0.0, 0.0}}) {
        // Steps by hand instead of calling run(), because the totals have to be read between the
        // positioning block and the cycle.
        open(kAtFifty + c.block + "M30\n");
        step();
        // Held as a copy, so that the cycle block that follows cannot change the starting values.
        const RunTotals before = motRunTotals();
        mofClearRecordedMotions();
        step();
        const RunTotals& after = motRunTotals();
        // The bottom level equals the depth only because every case has R at 0.
        const double depth = std::fabs(ncHoleCycleState().bottomLevel);
        // The rapid length is 50 down to R, the depth back up, and the extra for the pecks. For Q2
        // the extra is 4 + 8 + 12 + 16 - 4 * 0.5 = 38, which makes 98 in all.
        EXPECT_NEAR(after.rapidLength - before.rapidLength, 50.0 + depth + c.extraRapid, 1e-9) << c.block;
        EXPECT_NEAR(after.cutLength - before.cutLength, depth + c.extraFeed, 1e-9) << c.block;
        // The helper filters by motion type alone, so here it counts feed records: however many
        // pecks are accounted, a single feed is put.
        EXPECT_EQ(markers(kFeed).size(), 1u) << c.block;
    }
}

TEST_F(HoleCycleRun, APeckCycleWithoutAnyDepthIsRefusedWithoutAMove)
{
    // Leaving Q out is refused, unlike the Q0 of the previous test, which drills without pecks.
    // The X word is dropped with the cycle, so the tool stays at X0.
    for (const char* block : {"G73 X10. R2. Z-10. F100.\n", "G83 X10. R2. Z-10. F100.\n"}) {
        run(kAtFifty, block);
        EXPECT_TRUE(cycleMoves().empty()) << block;
        EXPECT_EQ(timesReported(kMsgNoPeckDepth), 1) << block;
        EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-9) << block;
        EXPECT_NEAR(programZ(), 50.0, 1e-9) << block;
    }
}

TEST_F(HoleCycleRun, ARotaryWordTurnsTheTableWithThePositioning)
{
    run(kAtFifty, "G99 G81 X10. C90. R2. Z-10. F100.\n");
    // The positioning is a multi-axis record here, which cycleMoves() leaves out since it collects
    // lines only, so the raw records are searched. Value 0 is the X end point and value 5 the C
    // angle.
    std::vector<MofRecord> turns;
    for (const MofRecord& r : mofRecordedMotions())
        if (motRecordKindOfCode(r.code) == MotionRecordKind::MultiAxisMove)
            turns.push_back(r);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_NEAR(turns[0].values[0], 10.0, 1e-9);
    EXPECT_NEAR(turns[0].values[5], 90.0, 1e-9);
    EXPECT_NEAR(ncModal().programRotary.z, 90.0, 1e-9);
    EXPECT_EQ(markers(29).size(), 1u);
}

TEST_F(HoleCycleRun, APeckDepthWithoutAPointCountsInLeastIncrements)
{
    // Q2000 stands for 2000 steps of 0.001, that is 2.0, the same depth as Q2. written with its
    // point.
    run(kAtFifty, "G99 G73 X0 Y0 R0 Z-10. Q2000 F100.\n");
    EXPECT_NEAR(ncHoleCycleState().peckDepth, 2.0, 1e-12);
    run(kAtFifty, "G99 G73 X0 Y0 R0 Z-10. Q2. F100.\n");
    EXPECT_NEAR(ncHoleCycleState().peckDepth, 2.0, 1e-12);
}

TEST_F(HoleCycleRun, WithoutPlaneWordsTheSettingsDecideWhetherAHoleIsMade)
{
    // Has to come before the loop, which loads the machine again with settings that turn this hole
    // off.
    run(kAtFifty, "G99 G81 R2. Z-10. F100.\n");
    EXPECT_EQ(markers(29).size(), 1u) << "a hole where the tool stands";
    for (const char* setting : {"MC_CYCLE_DO POSONLY\n", "MEMORIZE_CYCLE L0NOXY\n"}) {
        loadMachine(setting);
        run(kAtFifty, "G99 G81 R2. Z-10. F100.\n");
        EXPECT_TRUE(cycleMoves().empty()) << setting;
    }
}

TEST_F(HoleCycleRun, DeepHoleWordSetsOfTheTurningCycleAreChecked)
{
    // the deep-hole cycle of the turning machines in place of G76: one depth word, and I
    loadMachine("", {{"MODAL_GROUP   9  G80", "MODAL_GROUP   9  G80 G76"},
                     {"MC_CYCLE80          G80", "MC_CYCLE79_NOMURA G76\nMC_CYCLE80 G80"},
                     {"L4F5.3", "L5F5.3U5.3W5.3"}});
    struct Case {
        const char* block;
        long message;
    };
    for (const Case& c : {Case{"G76 W-10. R1. F100.\n", -2058}, Case{"G76 W-10. Z-5. I2. F100.\n", -2059},
                          Case{"G76 W0 I2. F100.\n", -2059}}) {
        run(kAtFifty, c.block);
        EXPECT_EQ(reported(), std::vector<long>{c.message}) << c.block;
        EXPECT_TRUE(cycleMoves().empty()) << c.block;
        EXPECT_NEAR(programZ(), 50.0, 1e-9) << c.block;
    }
}

TEST_F(HoleCycleRun, RepeatCountsBeyondTheLimitMakeNoHole)
{
    // A count that is too high is not cut down to the limit: the block is refused whole, under
    // either letter, and does not even position.
    for (const char* block : {"G91 G81 X1. R-48. Z-12. K10000 F100.\n", "G91 G81 X1. R-48. Z-12. L10000 F100.\n"}) {
        run(kAtFifty, block);
        EXPECT_TRUE(cycleMoves().empty()) << block;
        EXPECT_EQ(timesReported(kMsgRepeatCount), 1) << block;
        EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-9) << block;
    }
}

TEST_F(HoleCycleRun, TappingDwellsTwiceThePWithoutE)
{
    // P and E are in milliseconds and extraTime in minutes. P1000 alone dwells 1 s twice, 2/60
    // min; with E500 the second dwell is 0.5 s, so the sum is 1.5/60.
    open(kAtFifty + "G99 G84 X0 Y0 R2. Z-10. P1000 F100.\nG99 G84 X0 Y0 R2. Z-10. P1000 E500 F100.\nM30\n");
    step();
    const double before = ncModal().extraTime;
    step();
    EXPECT_NEAR(ncModal().extraTime - before, 2.0 / 60.0, 1e-12);
    const double second = ncModal().extraTime;
    step();
    EXPECT_NEAR(ncModal().extraTime - second, 1.5 / 60.0, 1e-12);
}

TEST_F(HoleCycleRun, AnAtOptionOfTheCycleKeywordAddsItsTimeToTheRun)
{
    // Binds G81 with the given options, runs one hole and returns the time that block alone added,
    // read after the positioning block has been stepped.
    auto cycleTime = [this](const std::string& options) {
        loadMachine(extraBindings(), {{"MC_CYCLE81          G81", "MC_CYCLE81          G81 " + options}});
        open(kAtFifty + "G99 G81 X10. Y5. R2. Z-10. F100.\nM30\n");
        step();
        const double before = ncModal().extraTime;
        step();
        return ncModal().extraTime - before;
    };
    // The time of the cycle without options is subtracted below, so that only the option's share
    // is compared.
    const double plain = cycleTime("");
    struct Case {
        const char* options;
        double minutes;
    };
    // A bare number is seconds, m is minutes and H hours, in either case: 30 gives 0.5 min and
    // 0.5H gives 30. Other words before the option are passed over; a missing value or a name that
    // merely begins alike adds nothing.
    for (const Case& c : {Case{"AT=30", 0.5}, Case{"at=2m", 2.0}, Case{"At=0.5H", 30.0}, Case{"XX AT=6", 0.1},
                          Case{"AT=", 0.0}, Case{"ATX=5", 0.0}, Case{"A", 0.0}})
        EXPECT_NEAR(cycleTime(c.options) - plain, c.minutes, 1e-12) << c.options;
}

TEST_F(HoleCycleRun, ACycleBoundToStartTheSpindleStartsAStoppedOneOnce)
{
    constexpr double kSpindleStartSeconds = 1.0; // the fixture's SPINDLE_TIME
    struct Case {
        const char* options;
        const char* setup; // after the positioning block
        const char* tested;
        int testedBlocks;
        double seconds;
        int32_t spindle;
        const wchar_t* spindleCode; // the status's function text afterwards
    };
    // The first case drills two holes but pays for one start, as the spindle already turns at the
    // second. A spindle running the other way keeps its direction. G81 with nothing but a feed
    // makes no hole and starts nothing, and neither does G80.
    for (const Case& c : {
             Case{"in_spinrot", "M05\n", "G99 G81 X10. R2. Z-10. F100.\nX20.\n", 2, kSpindleStartSeconds,
                  kSpindleClockwise, L""},
             Case{"IN_SPINROT", "M05\n", "G99 G81 X10. R2. Z-10. F100.\n", 1, kSpindleStartSeconds, kSpindleClockwise,
                  L""},
             Case{"", "M05\n", "G99 G81 X10. R2. Z-10. F100.\n", 1, 0.0, kSpindleStopped, L"M5"},
             Case{"in_spinrot", "S1000 M04\n", "G99 G81 X10. R2. Z-10. F100.\n", 1, 0.0, kSpindleCounterClockwise,
                  L"M4"},
             Case{"in_spinrot", "M05\n", "G81 F100.\n", 1, 0.0, kSpindleStopped, L"M5"},
             Case{"in_spinrot", "M05\n", "G80 X10.\n", 1, 0.0, kSpindleStopped, L"M5"},
         }) {
        const std::string bound = std::string(" ") + c.options;
        // The option is put on the cancel keyword as well, to show that a bound G80 leaves the
        // spindle stopped.
        loadMachine(extraBindings(), {{"MC_CYCLE81          G81", "MC_CYCLE81          G81" + bound},
                                      {"MC_CYCLE80          G80", "MC_CYCLE80          G80" + bound}});
        // Zero tested blocks: run() stops after the set-up, so the time that M05 or M04 takes is
        // already in the value read next.
        run(kAtFifty + c.setup, c.tested, 0);
        const double before = ncMachineFunctions().ncActionTime;
        step(c.testedBlocks);
        const std::string label = std::string(c.options) + ": " + c.setup + c.tested;
        EXPECT_NEAR((ncMachineFunctions().ncActionTime - before) * 60.0, c.seconds, 1e-9) << label;
        EXPECT_EQ(ncMachineFunctions().ncSpindleState, c.spindle) << label;
        // A start made by the cycle leaves this text empty, whereas an M word of the program stays
        // visible in it.
        EXPECT_EQ(ncStatusInputs().spindle1, c.spindleCode) << label;
    }
}

TEST_F(HoleCycleRun, ReturnPointModeGoesToTheStoredPointOrStaysAtR)
{
    // No point has been stored yet: the block reports that once, still drills, and stays at R as
    // with G99.
    run(kAtFifty, "G198 G81 X10. R2. Z-10. F100.\n");
    EXPECT_EQ(timesReported(kMsgNoReturnPoint), 1);
    EXPECT_NEAR(programZ(), 2.0, 1e-9);
    run(kAtFifty, "G199 Z30.\n");
    EXPECT_TRUE(cycleMoves().empty()) << "the stored point is not a move";
    EXPECT_NEAR(programZ(), 50.0, 1e-9);
    // Storing the point belongs to the set-up here, so the records hold the cycle alone, and its
    // last rapid goes from R to the stored 30.
    run(kAtFifty + "G199 Z30.\n", "G198 G81 X10. R2. Z-10. F100.\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(cycleMoves().back(), (CycleMove{kRapid, kCycle, 10, 0, 30}));
    EXPECT_NEAR(programZ(), 30.0, 1e-9);
}

} // namespace

namespace {

// A turning face drilling cycle beside the milling ones; U and W words are read.
class TurningCycleRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        // Calls ProgramRun's set-up directly, passing over HoleCycleRun's, so the machine is
        // loaded with just the replacements below and not with the milling bindings of that class.
        ProgramRun::SetUp();
        loadMachine("", {{"MODAL_GROUP   9  G80", "MODAL_GROUP   9  G80 G183"},
                         {"MC_CYCLE80          G80", "L_CYCLE83 G183\nMC_CYCLE80 G80"},
                         {"L4F5.3", "L5F5.3U5.3W5.3"}});
    }
};

TEST_F(TurningCycleRun, FaceDrillingStepsByUFromWhereEachHoleLeftTheTool)
{
    // R is a distance from the initial level, 50 - 2 = 48. The hole number multiplies U and the
    // step counts from the previous hole: 0, then 0 + 5 = 5, then 5 + 10 = 15.
    run("G90 G00 X0 Y0 Z50.\n", "G99 G183 U5. R2. Z-10. K3 F100.\n");
    const std::vector<CycleMove> holes = markers(31);
    const std::vector<CycleMove> expected = {{31, kMarker, 0, 0, 50}, {31, kMarker, 5, 0, 48}, {31, kMarker, 15, 0, 48}};
    EXPECT_EQ(holes, expected);
    EXPECT_EQ(cycleMoves().back(), (CycleMove{kRapid, kCycle, 15, 0, 48}));
    EXPECT_TRUE(reported().empty()) << "no peck depth is needed when turning";
}

} // namespace

namespace {

// Z has a soft stroke up to 80, checked before every rapid.
class StrokeLimitedCycleRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // Adds G197 as a further return mode by putting its keyword in front of the existing
        // return line, which stays in force.
        loadMachine("AXIS_LIMIT_TYPE 1\nAXIS_LIMIT_MINMAX 3 -100. 80.\n",
                    {{"MC_CYCLE_RETURN_TO_INITIAL", "MC_CYCLE_RETURN_TO_MCHZERO G197\nMC_CYCLE_RETURN_TO_INITIAL"}});
    }
};

TEST_F(StrokeLimitedCycleRun, TheReturnToMachineZeroStopsAtTheStrokeLimit)
{
    // The rise is made in two rapids, first to R and then on to 80, the upper end of the stroke,
    // where the program position stands afterwards as well.
    run(kAtFifty, "G197 G81 X10. R2. Z-10. F100.\n");
    const std::vector<CycleMove> moves = cycleMoves();
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[4], (CycleMove{kRapid, kCycle, 10, 0, 2})) << "back to R first";
    EXPECT_EQ(moves[5], (CycleMove{kRapid, kCycle, 10, 0, 80}));
    EXPECT_NEAR(programZ(), 80.0, 1e-9);
}

} // namespace


namespace {

// Tool 1 of the fixture's tool file, made a drill that takes at most 1.5 per peck.
class DrillToolCycleRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        HoleCycleRun::SetUp();
        tagToolList* drill = loadToolOfKind(1, kToolDrill);
        // A fatal failure in the set-up keeps the test body from running, and it returns before
        // the null pointer is used in the next line.
        ASSERT_NE(drill, nullptr);
        drill->cutDepthQ = 1.5;
    }
};

TEST_F(DrillToolCycleRun, PecksDeeperThanTheDrillTakesAreRefusedAndABackBoreNeedsItsTool)
{
    // T1M06 makes the drill the current tool; its limit applies only then. Q2 exceeds 1.5 and is
    // refused, while Q1.5 below equals the limit and is accepted.
    run("T1M06\n" + kAtFifty, "G99 G83 X10. R2. Z-10. Q2. F100.\n");
    ASSERT_EQ(ncToolState().currentToolNumber, 1);
    EXPECT_EQ(reported(), std::vector<long>{-2061});
    EXPECT_TRUE(cycleMoves().empty());
    EXPECT_NEAR(ncModal().programPos.x, 0.0, 1e-9) << "the block makes no ordinary move either";
    run("T1M06\n" + kAtFifty, "G99 G83 X10. R2. Z-10. Q1.5 F100.\n");
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(markers(31).size(), 1u);
    // Unlike the peck limit, the wrong tool for back boring is only reported: the marker shows
    // that the hole is still made.
    run("T1M06\n" + kAtFifty, "G99 G87 X10. R-10. Z2. F100.\n");
    EXPECT_EQ(reported(), std::vector<long>{-5054});
    EXPECT_EQ(markers(35).size(), 1u) << "the cycle runs all the same";
}

} // namespace

namespace {

// G81 takes R as a diameter when it drills along X in the YZ plane.
class DiameterRCycleRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("", {{"MC_CYCLE81          G81", "MC_CYCLE81          G81  dia_r_g19"}});
    }
};

TEST_F(DiameterRCycleRun, TheRWordCountsHalfAlongXOnlyAndOnceForEveryHole)
{
    struct Case {
        const char* plane;
        const char* cycle;
        double rLevel; // along the drilling axis
    };
    for (const Case& c : {Case{"G17", "G99 G81 X10. Y5. R20. Z-10. F100.\n", 20.0},
                          Case{"G19", "G99 G81 Y10. Z5. R20. X-10. F100.\n", 10.0}}) {
        // The second block repeats the modal cycle at a new position without an R word. If the
        // stored level were halved again, the G19 case would drop from 10 to 5 there.
        run(std::string("G90 G00 X50. Y0 Z50.\n") + c.plane + "\n", std::string(c.cycle) + "Y20. Z5.\n", 2);
        const std::vector<CycleMove> moves = cycleMoves();
        ASSERT_FALSE(moves.empty()) << c.plane;
        const bool alongX = c.plane[2] == '9';
        // down to R and back to it at each hole, and (G99) over to the second hole at R: the
        // second hole's level is the first one's
        int atR = 0;
        for (const CycleMove& m : moves)
            if (m.type == kRapid && m.lineKind == kCycle && (alongX ? m.x : m.z) == c.rLevel)
                ++atR;
        // Two rapids to R at the first hole, then at the second the move over, the approach, which
        // is already at R, and the retract: 2 + 3 = 5.
        EXPECT_EQ(atR, 5) << c.plane;
        EXPECT_TRUE(reported().empty()) << c.plane;
    }
}

} // namespace

namespace {

// A quill W (axis 5) runs parallel to Z; the second definition adds a tool-rotating axis U.
class ParallelAxisCycleRun : public HoleCycleRun {
protected:
    // Loads no machine yet: each test picks its axes with load(), which must be called before
    // run().
    void SetUp() override { ProgramRun::SetUp(); }
    void load(const std::string& extraAxes)
    {
        loadMachine("ADD_AXIS_1 W 5 Z_AXIS\n" + extraAxes, {{"L4F5.3", "L4W5.3U5.3F5.3"}});
    }
    // Axis numbers start at 1 and the array at 0, so axis 5 is element 4.
    static double programW() { return ncAxisValues().program[4]; }
    static std::vector<MofRecord> recordsOf(MotionRecordKind kind)
    {
        std::vector<MofRecord> out;
        for (const MofRecord& r : mofRecordedMotions())
            if (motRecordKindOfCode(r.code) == kind)
                out.push_back(r);
        return out;
    }
};

// The block's W word makes W drill: every move of the hole leaves Z at 50, W goes to the R
// level 2 and the bottom -20, and G99 leaves W at 2.
TEST_F(ParallelAxisCycleRun, TheBlocksParallelWordDrillsWithThatAxis)
{
    load("");
    run("G90 G00 X0 Y0 Z50. W10.\n", "G99 G81 X10. W-20. R2. F100.\n");
    // A line record holds X, Y and Z only, so the moves of W show up as records that stay at 50;
    // the levels W reached are read from the program value instead.
    const std::vector<CycleMove> expected = {{kRapid, kCycle, 10, 0, 50}, {29, kMarker, 10, 0, 50},
                                             {kRapid, kCycle, 10, 0, 50}, {kFeed, kCycle, 10, 0, 50},
                                             {kRapid, kCycle, 10, 0, 50}};
    EXPECT_EQ(cycleMoves(), expected);
    EXPECT_NEAR(programW(), 2.0, 1e-9);
    EXPECT_NEAR(programZ(), 50.0, 1e-9);
    // The drilling axis is kept as the letter's distance from the space character, 55 for W.
    EXPECT_EQ(ncHoleCycleState().drillingAxis, L'W' - L' ');
    EXPECT_TRUE(reported().empty());
}

// On a path with a tool-rotating axis the moves of the parallel axis go as multi-axis records
// that carry that axis's value (30) and turn nothing; the positioning stays a straight move.
TEST_F(ParallelAxisCycleRun, ParallelMovesCarryTheToolRotatingAxis)
{
    load("ADD_AXIS_2 U 6 NO_RELATION TOOLROT\n");
    run("G90 G00 X0 Y0 Z50. W10. U30.\n", "G98 G81 X10. W-20. R2. F100.\n");
    // The positioning is not in this list because it is a line record, which leaves the four moves
    // that W makes.
    const std::vector<MofRecord> parallel = recordsOf(MotionRecordKind::MultiAxisMove);
    ASSERT_EQ(parallel.size(), 4u) << "approach, feed, retract and the return to the initial level";
    for (const MofRecord& r : parallel) {
        EXPECT_NEAR(r.values[2], 50.0, 1e-9);
        EXPECT_NEAR(r.values[3] + r.values[4] + r.values[5], 0.0, 1e-9);
        EXPECT_NEAR(r.values[20], 30.0, 1e-9);
    }
    EXPECT_EQ(parallel[1].header.motionType, kFeed);
    // G98 brings back the drilling axis, W, to its own initial level of 10, not Z.
    EXPECT_NEAR(programW(), 10.0, 1e-9);
}

} // namespace

namespace {

// The spindle's C axis (axis 4) starts clamped.
class ClampedSpindleCycleRun : public HoleCycleRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        // INITIAL clamps axis 4 from the start, with no M50 in the program.
        loadMachine("CLAMP_ON M50 4 INITIAL\n", {{"MODAL_GROUP   9  G80", "MODAL_GROUP   9  G80 G183"},
                                                 {"MC_CYCLE80          G80", "L_CYCLE83 G183\nMC_CYCLE80 G80"}});
    }
};

// A turning drilling block with an M word frees the clamped C: turning C after it is quiet,
// while without the M word the first C move is reported as a clamped axis moving.
TEST_F(ClampedSpindleCycleRun, AnMWordOfTheTurningCycleFreesTheSpindleAxis)
{
    constexpr long kClampedAxisMoved = -2033;
    for (const char* mWord : {"", " M45"}) {
        SCOPED_TRACE(mWord);
        // G80 ends the cycle first, so that C90 is an ordinary rapid and not the position of
        // another hole. Without M45 it is reported exactly once.
        runWhole(std::string("G90 G00 X0 Y0 Z50.\nG183 Z-10. R2. F100.") + mWord + "\nG80\nG00 C90.\nM30\n");
        EXPECT_EQ(timesReported(kClampedAxisMoved), *mWord ? 0 : 1);
    }
}

} // namespace
