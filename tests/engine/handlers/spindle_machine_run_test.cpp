// Spindle, surface speed, coolant and the other machine functions in programs run by the run
// driver: the states, records, status texts and times they leave behind.
#include <cmath>

#include "core/engine_state.h"
#include "core/modal_state.h"
#include "core/run_state.h"
#include "core/tool_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/axis_paths.h"
#include "handlers/machine_functions.h"
#include "motion/mof_records.h"
#include "ncdata/nc_status_items.h"
#include "support/record_codes.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_magazine.h"
#include "txl_tool.h"
#include "work/work_units.h"
#include "tx_math.h"

namespace {

// Information codes that timesReported counts when a surface speed result is cut down to the upper
// limit or lifted to the lower one.
constexpr long kInfoSpeedLimited = 9056;
constexpr long kInfoSpeedRaised = 9057;
// The fixture's SPINDLE_TIME and COOLANT_TIME, seconds.
constexpr double kSpindleStartSeconds = 1.0;
constexpr double kCoolantOnSeconds = 0.5;

// Adds what these tests share to the program-run fixture: readers for speed records and the
// spindle status text, and a clean-up of the lathe state.
class MachineFunctionRun : public ProgramRun {
protected:
    void TearDown() override
    {
        // The flag is global engine state; left on by a lathe definition, it would make later
        // tests run as turning.
        engState().turning = false;
        ProgramRun::TearDown();
    }
    // The values of the spindle-speed records put since the last clear.
    static std::vector<double> speedRecords()
    {
        std::vector<double> out;
        // Records without values are passed over, because the speed is read from the first value.
        for (const MofRecord& r : mofRecordedMotions())
            if (r.code == kSpindleSpeedRecord && !r.values.empty())
                out.push_back(r.values[0]);
        return out;
    }
    static std::wstring spindleItem() { return ncFormatStatusItem(kStatSpindle, nullptr); }
};

TEST_F(MachineFunctionRun, SpindleAndCoolantStartBeforeTheCut)
{
    loadMachine("");
    open("S1000 M03\nM08\nG01 X10. F100.\nM30\n");
    // Taken after open, so time counted by the reset is not part of the difference.
    const double before = ncMachineFunctions().ncActionTime;
    mofClearRecordedMotions();
    step();
    // The whole list is compared, so a second record for the same S word would fail too.
    EXPECT_EQ(speedRecords(), std::vector<double>{1000.0});
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 1);
    EXPECT_EQ(ncStatusInputs().spindle1, L"M3");
    EXPECT_EQ(spindleItem(), L"M3/S1000");
    EXPECT_DOUBLE_EQ(ncModal().spindleSpeedModal, 1000.0);
    step(2);
    const MachineFunctionState& f = ncMachineFunctions();
    EXPECT_EQ(f.ncCoolantState, 1);
    EXPECT_EQ(ncFormatStatusItem(kStatCoolant, nullptr), std::wstring(L"M8"));
    // Action time is kept in minutes while the definition gives seconds: 1.0 + 0.5 seconds make
    // 0.025 minutes.
    EXPECT_NEAR(f.ncActionTime - before, (kSpindleStartSeconds + kCoolantOnSeconds) / 60.0, 1e-12);
    // F100. at 1000 turns a minute is 0.1 per turn.
    EXPECT_NEAR(ncModal().feedPerRev, 0.1, 1e-12) << "the feed per minute over the speed";
}

TEST_F(MachineFunctionRun, StopsShowTheirCodesAndANewRunStartsStopped)
{
    loadMachine("");
    // Spindle and coolant codes share a block here, and both must take effect. The spindle state
    // is 1 for M03, 2 for M04 and 0 when stopped.
    open("S800M04M08\nM05M09\nM30\n");
    step();
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 2);
    EXPECT_EQ(spindleItem(), L"M4/S800");
    step();
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 0);
    EXPECT_EQ(ncMachineFunctions().ncCoolantState, 0);
    EXPECT_EQ(spindleItem(), L"M5") << "the stop clears the speed text";
    EXPECT_EQ(ncStatusInputs().coolant, L"M9");
    open("S800M04M08\nM30\n");
    step();
    // No step follows this open, so it is the reset that clears the states the last run left on;
    // the status text is empty then, not M5.
    open("M30\n");
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 0) << "a new run does not inherit a turning spindle";
    EXPECT_EQ(ncMachineFunctions().ncCoolantState, 0);
    EXPECT_TRUE(spindleItem().empty());
}

// The mounted tool keeps the range of the speeds it ran at; a tool mounted later starts its
// own from its first speed.
TEST_F(MachineFunctionRun, EachToolKeepsTheRangeOfItsSpeeds)
{
    loadMachine("");
    ASSERT_EQ(toolLoadTolFile(0, writeFile("T1 FLAT 10 50 20 1\nT2 FLAT 6 50 20 1\n", L"tol-").c_str(), 0), kToolOk);
    open("T1 M06\nS1000 M03\nS3000\nS500\nT2 M06\nS2500\nS2000\nM30\n");
    // Seven blocks, up to S2000. Tool 2 is mounted while the speed is still the 500 of tool 1, yet
    // its lowest is 2000: a speed carried over from before the change does not count.
    step(7);
    struct Case {
        int tool;
        double highest, lowest;
    };
    for (const Case c : {Case{1, 3000.0, 500.0}, Case{2, 2500.0, 2000.0}}) {
        const tagToolList* tool = txlExistToolList(toolChannelRecord(0).magazine, c.tool, L'T');
        ASSERT_NE(tool, nullptr) << c.tool;
        EXPECT_DOUBLE_EQ(tool->highestSpeed, c.highest) << c.tool;
        EXPECT_DOUBLE_EQ(tool->lowestSpeed, c.lowest) << c.tool;
    }
}

// The number after S in the binding scales the word: with 2, S1000 runs at 2000. A factor of -1
// leaves the speed as written, just like no factor.
TEST_F(MachineFunctionRun, SpeedFactorOfTheBinding)
{
    struct Case {
        const char* binding;
        double speed;
    };
    const Case cases[] = {{"SPINDLE_SPEED     S  2", 2000.0}, {"SPINDLE_SPEED     S  -1", 1000.0},
                          {"SPINDLE_SPEED     S", 1000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        loadMachine("", {{"SPINDLE_SPEED     S", c.binding}});
        open("S1000\nM30\n");
        // Cleared again right before the step, so the list holds the records of the S block alone.
        mofClearRecordedMotions();
        step();
        EXPECT_EQ(speedRecords(), std::vector<double>{c.speed});
        EXPECT_DOUBLE_EQ(ncModal().spindleSpeedModal, c.speed);
    }
}

TEST_F(MachineFunctionRun, TheClampAndTheSurfaceSpeedReadTheSWordAsTheFactorScaledIt)
{
    // the speed handler runs first in its block; the S word itself stays as written
    loadMachine("SPSPEEDCTL_ON     G96\nSPSPEEDCTL_CLAMP  G50\n", {{"SPINDLE_SPEED     S", "SPINDLE_SPEED     S  2"}});
    // With the factor 2 the clamp becomes 3000 and the surface speed 400. The stored word must
    // stay 1500, or a later reader would scale it a second time.
    open("G50 S1500\nG96 S200\nM30\n");
    step();
    EXPECT_DOUBLE_EQ(ncMachineFunctions().spindleSpeedClamp, 3000.0);
    EXPECT_DOUBLE_EQ(ncBlockWords().at(L'S').value, 1500.0);
    step();
    EXPECT_DOUBLE_EQ(ncMachineFunctions().surfaceSpeed, 400.0);
    EXPECT_EQ(ncMachineFunctions().cssMode, 1);
}

TEST_F(MachineFunctionRun, SurfaceSpeedGivesTheSpeedAtARadius)
{
    struct Case {
        const char* program;
        double r1, r2;
        double speed;
        long limited, raised;
    };
    // Turns a minute for a surface speed of 200 metres, 200000 mm, at radius 24. That radius
    // stands for a cut between 10 and 30, nearer the greater one and the same whichever end comes
    // first.
    const double free24 = 200000.0 / (2 * kPi * 24.0);
    // The free speed is about 1326. A clamp of 1000 cuts it down; the range of M41 limits radius 0
    // to 3000 and lifts the 318 of radius 100 to 500. After G97 the function still works from the
    // last surface speed, so the result is the free one.
    const Case cases[] = {
        {"G96S200\n", 10, 30, free24, 0, 0},
        {"G96S200\n", 30, 10, free24, 0, 0},
        {"G50S1000\nG96S200\n", 10, 30, 1000.0, 1, 0},
        {"G96S200\nM41\n", 0, 0, 3000.0, 1, 0},
        {"G96S200\nM41\n", 100, 100, 500.0, 0, 1},
        {"G96S200\nG97S700\n", 10, 30, free24, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        loadMachine("SPSPEEDCTL_ON     G96\nSPSPEEDCTL_OFF    G97\nSPSPEEDCTL_CLAMP  G50\n"
                    "SPSPEEDCTL_RANGE_1  M41  500  3000\n");
        runWhole(std::string(c.program) + "M30\n");
        // Comes between the run and the call, so that the counts below belong to the call alone.
        msgRebuildFilteredList(0);
        EXPECT_NEAR(cutSpindleSpeedForDiameter(true, c.r1, c.r2), c.speed, 1e-9);
        EXPECT_EQ(timesReported(kInfoSpeedLimited), c.limited);
        EXPECT_EQ(timesReported(kInfoSpeedRaised), c.raised);
    }
    EXPECT_NEAR(200000.0 / (2 * kPi * 24.0), 1326.29, 0.01);
    // These last checks read the state left by the final case of the loop, the one with G97S700.
    EXPECT_EQ(ncMachineFunctions().cssMode, 0) << "G97 ends it";
    EXPECT_DOUBLE_EQ(ncModal().spindleSpeedModal, 700.0);
    EXPECT_EQ(ncStatusInputs().spindle3, L"G97");
}

TEST_F(MachineFunctionRun, WithoutALimitAZeroRadiusGivesAFiniteSpeed)
{
    loadMachine("SPSPEEDCTL_ON     G96\n");
    runWhole("G96S200\nM30\n");
    // No clamp or range is defined here, so nothing else bounds the speed; a plain division by
    // radius 0 would give infinity.
    const double speed = cutSpindleSpeedForDiameter(false, 0, 0);
    EXPECT_TRUE(std::isfinite(speed));
    EXPECT_GT(speed, 1e10);
}

TEST_F(MachineFunctionRun, LatheSpindleFunctionTurnsTheWorkUnlessBoundToTheTool)
{
    struct Case {
        const char* binding;
        int32_t toolSpindle, workSpindle;
    };
    // On a lathe M03 turns the work by default, and so it does with WUD1; TUD1 gives it to the
    // tool spindle. Exactly one of the two must turn in each case.
    const Case cases[] = {{"SPINDLE_CLW         M03", 0, 1}, {"SPINDLE_CLW         M03  TUD1", 1, 0},
                          {"SPINDLE_CLW         M03  WUD1", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.binding);
        loadMachine("LATHE       RADIUS\n", {{"SPINDLE_CLW         M03", c.binding}});
        // The test reads the rotation from this work unit, so it has to exist before the program
        // is run.
        ASSERT_EQ(wrkCreateUnit(0), 0);
        open("M03\nM30\n");
        step();
        EXPECT_EQ(ncMachineFunctions().ncSpindleState, c.toolSpindle);
        EXPECT_EQ(wrkGetUnit(0)->rotating, c.workSpindle);
    }
}

TEST_F(MachineFunctionRun, StopAndToolChangeTimesOfTheDefinitionAreCounted)
{
    loadMachine("M00_TIME  3\n");
    open("T1M06\nM00\nM30\n");
    const double before = ncMachineFunctions().ncActionTime;
    step(2);
    // The tool change goes into its own total and not into the action time, which grows by the 3
    // seconds of M00 alone.
    EXPECT_NEAR(ncToolState().toolChangeTimeTotal, 5.0 / 60.0, 1e-12);
    EXPECT_NEAR(ncMachineFunctions().ncActionTime - before, 3.0 / 60.0, 1e-12);
}

TEST_F(MachineFunctionRun, BoundTimesAndChuckGap)
{
    loadMachine("MCODE_TIME  M50  30\nSPINDLE_ON  M13\nCHUCK_TABLE_GAP  M60  25.5\nACTUATE  M61  A/B/C\n");
    open("M50\nM13\nM60\nM61\nM30\n");
    const double before = ncMachineFunctions().ncActionTime;
    step();
    // 30 seconds are half a minute.
    EXPECT_NEAR(ncMachineFunctions().ncActionTime - before, 0.5, 1e-12);
    step();
    // M13 is bound as a spindle start and gives the same state as M03, while the status shows the
    // code that was programmed.
    EXPECT_EQ(ncMachineFunctions().ncSpindleState, 1);
    EXPECT_EQ(ncStatusInputs().spindle1, L"M13") << "the bound code is shown";
    step(2);
    EXPECT_DOUBLE_EQ(ncMachineFunctions().chuckTableGap, 25.5);
    EXPECT_EQ(ncMachineFunctions().chuckTableGapAddress, -1);
}

// An axis clamped by the program or at the start of the run reports its first move, and
// only that one; unclamping, or clamping another axis, lets it move quietly. The move is
// made either way.
TEST_F(MachineFunctionRun, ClampedAxisReportsItsFirstMove)
{
    constexpr long kClampedAxisMoved = -2033;
    // The number in a clamp line counts axes from 1: 5 is the added W, 1 is X and 2 is Y.
    struct Case {
        const char* clampLines;
        const char* program;
        // The first case moves the clamped W twice and expects one report. W0. from W0 is no move
        // and reports nothing, and in the last case one block moves two clamped axes and still
        // gives one report.
        long reports;
    } cases[] = {
        {"CLAMP_ON M50 5\nCLAMP_OFF M51 5\n", "M50\nG01 W10. F100.\nW20.\nM30\n", 1},
        {"CLAMP_ON M50 5\nCLAMP_OFF M51 5\n", "M50\nM51\nG01 W10. F100.\nM30\n", 0},
        {"CLAMP_ON M50 5\nCLAMP_OFF M51 5\n", "G01 W10. F100.\nM30\n", 0},
        {"CLAMP_ON M50 5\nCLAMP_ON M52 4\n", "M52\nG01 W10. F100.\nM30\n", 0},
        {"CLAMP_ON M50 5 INITIAL\n", "G01 W10. F100.\nM30\n", 1},
        {"CLAMP_OFF M51 5\nCLAMP_ON M50 5 INITIAL\n", "M51\nG01 W10. F100.\nM30\n", 0},
        {"CLAMP_ON M50 5\n", "M50\nG01 W0. F100.\nM30\n", 0},
        // the machine's own axes are watched where the executor moves them
        {"CLAMP_ON M50 1\n", "M50\nG01 X10. F100.\nX20.\nM30\n", 1},
        {"CLAMP_ON M50 1\n", "G00 X0. Y0.\nM50\nG02 X10. Y0. I5. J0. F100.\nM30\n", 1},
        {"CLAMP_ON M50 1 INITIAL\n", "G01 X10. F100.\nM30\n", 1},
        {"CLAMP_ON M50 1\nCLAMP_OFF M51 1\n", "M50\nM51\nG01 X10. F100.\nM30\n", 0},
        {"CLAMP_ON M50 2\n", "M50\nG01 X10. F100.\nM30\n", 0},
        {"CLAMP_ON M50 5\nCLAMP_ON M52 1\n", "M50\nM52\nG01 X10. W10. F100.\nM30\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clampLines) + c.program);
        // Loaded anew for each case, so the clamp bindings, and with them an INITIAL clamp, are
        // those of the case.
        loadMachine(std::string("ADD_AXIS_1 W 5 Z_AXIS\n") + c.clampLines, {{"K5.3", "K5.3W5.3"}});
        runWhole(c.program);
        EXPECT_EQ(timesReported(kClampedAxisMoved), c.reports);
        const std::string program = c.program;
        // Checks that a report does not hold the axis back: W, slot 4 of the values here, must end
        // at the last W word, 20 in the first case and 10 in the others.
        if (program.find("W10.") != std::string::npos) {
            EXPECT_DOUBLE_EQ(ncAxisValues().program[4], program.find("W20.") != std::string::npos ? 20.0 : 10.0);
        }
    }
}

} // namespace

namespace {

// A tool change with the spindle turning and the coolant on is said once each: the reset's
// preparation pass runs the block too, and leaves the saying to the run.
TEST_F(MachineFunctionRun, AToolChangeWithTheSpindleOnIsSaidOnce)
{
    loadMachine("");
    // Done before open, not after it, so that anything the preparation pass said would be counted
    // as well and make the totals 2.
    msgRebuildFilteredList(0);
    open("S1000 M03\nM08\nT2 M06\nM30\n");
    // Goes on after a stop, at most four times, so a program that does not end cannot hang the
    // test.
    for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
        contexec();
    int spindle = 0, coolant = 0;
    for (MessageNode* n = msgList()->first; n; n = n->next) {
        spindle += n->msg.code == kMsgToolChangeSpindleOn;
        coolant += n->msg.code == kMsgToolChangeCoolantOn;
        if (n->msg.code == kMsgToolChangeSpindleOn) {
            EXPECT_EQ(std::wstring(n->msg.text), L"The tool changes with the spindle turning.");
        }
    }
    EXPECT_EQ(spindle, 1);
    EXPECT_EQ(coolant, 1);
}

} // namespace
