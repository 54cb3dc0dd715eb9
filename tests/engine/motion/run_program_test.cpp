// A whole program driven by the run driver: the fixture definition, the engine's program
// loader, treset_sw, then single blocks or a continuous run with a breakpoint; positions
// come from the motion executor and the frame gets its end-of-run messages.
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "handlers/axis_limit_move.h"
#include "mchdef/mch_definition.h"
#include "motion/axis_values.h"
#include "motion/interpolators.h"
#include "motion/motion_state.h"
#include "tools/offset_memory.h"

namespace {

class RunProgram : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        openDefinition(fixtureDefinitionBytes());
    }

    void openDefinition(const std::string& text)
    {
        ASSERT_EQ(guiFileOpenMch(writeFile(text, L"mch-").c_str()), 0);
    }

    void open(const std::string& program)
    {
        ASSERT_EQ(prgOpenProgram(writeFile(program).c_str()), 0);
        treset_sw(0);
        takePosted();
    }

    // Puts a breakpoint mark in place of the end of the given block (1-based).
    static void breakAtEndOf(int blockNumber)
    {
        ProgramText& t = prgText();
        int seen = 0;
        for (int64_t i = t.prgTextStart + 1; i < t.ncProgramTextEnd; ++i)
            if (prgIsBlockEnd(t.storage[i]) && ++seen == blockNumber) {
                t.storage[i] = t.syntax.stopMark1;
                return;
            }
        FAIL() << "no block " << blockNumber;
    }

    static void expectAt(double x, double y, double z)
    {
        const txpos p = motPathMotion().lastPosition;
        EXPECT_NEAR(p.x, x, 1e-9);
        EXPECT_NEAR(p.y, y, 1e-9);
        EXPECT_NEAR(p.z, z, 1e-9);
    }
};

TEST_F(RunProgram, SingleBlocksMoveTheAxesAndReportEachEnd)
{
    // Z10 and X10 without a decimal point are ten least increments of the definition: 0.01 mm.
    open("G90G00X0Y0Z10\nG01X10F100\nM30\n");
    blockexec();
    expectAt(0, 0, 0.01);
    blockexec();
    expectAt(0.01, 0, 0.01);
    EXPECT_NEAR(motRunTotals().cutLength, 0.01, 1e-12);
    blockexec();
    expectAt(0.01, 0, 0.01);
    EXPECT_EQ(countOf(takePosted(), 1524), 3);
    EXPECT_EQ(guiGetMessageCount(4), 0) << "no block reported anything";
}

TEST_F(RunProgram, ContinuousRunStopsAtABreakpoint)
{
    open("G90G00X0Y0Z10.\nG01X10.F100\nG01Y20.\nM30\n");
    breakAtEndOf(3);
    contexec();
    expectAt(10, 0, 10);
    contexec();
    expectAt(10, 20, 10);
    EXPECT_NEAR(motRunTotals().cutLength, 30, 1e-9);
    EXPECT_EQ(engRunState().runKind, kRunIdle);
}

int reportedCount(long code)
{
    int n = 0;
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        n += m->msg.code == code;
    return n;
}

std::wstring firstReportedText(long code)
{
    for (MessageNode* m = msgList() ? msgList()->first : nullptr; m; m = m->next)
        if (m->msg.code == code)
            return m->msg.text;
    return {};
}

// What the moves leave behind, as the run starts from it.
struct MoveTraces {
    txpos position, stepPoint;
    std::array<double, kMachineAxes> axes;
    tagMinMax3 box;
    size_t steps;
    double cutLength;
};

MoveTraces moveTraces()
{
    const StepState& s = motStepState();
    return {motPathMotion().lastPosition, motPathMotion().lastStepPoint, axisValues().current, s.box,
            s.steps.size(), motRunTotals().cutLength};
}

void expectSameTraces(const MoveTraces& a, const MoveTraces& b)
{
    for (const auto& [p, q] : {std::pair{a.position, b.position}, std::pair{a.stepPoint, b.stepPoint}}) {
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.z, q.z);
    }
    EXPECT_EQ(a.axes, b.axes);
    EXPECT_EQ(std::memcmp(&a.box, &b.box, sizeof a.box), 0);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.cutLength, b.cutLength);
}

// The reset's pre-scan runs the moves for what they report (an arc whose end is off its
// circle), then the reset leaves the run to start as from a program without moves.
TEST_F(RunProgram, ThePreScanCountsWhatItsMovesFindAndLeavesNoMoveBehind)
{
    open("M30\n");
    const MoveTraces start = moveTraces();
    msgRebuildFilteredList(0);
    const int64_t errorsBefore = msgErrorsReported();
    open("G90G00X0Y0Z10.\nG01X10.F100\nG02X20.Y0I4.J0\nG03X30.Y0R5.\nG01Y20.\nM30\n");
    EXPECT_EQ(msgErrorsReported() - errorsBefore, 1) << "the pre-scan met the arc off its circle";
    EXPECT_EQ(reportedCount(kMsgArcRadiusMismatch), 0) << "the run, which meets it again, tells it";
    expectSameTraces(moveTraces(), start);
    msgRebuildFilteredList(0);
    for (int i = 0; i < 3 && !engRunState().mainProgramEnded; ++i)
        contexec(); // the arc off its circle stops the run
    expectAt(30, 20, 10);
    EXPECT_EQ(reportedCount(kMsgArcRadiusMismatch), 1) << "and so did the run";
}

// X has a soft stroke of -100 to 100: a rapid to X150 stops at the limit whichever kind of
// checker the definition chooses, and the target beyond the stroke is reported once.
TEST_F(RunProgram, RapidPastTheStrokeLimitStopsThereAndIsReported)
{
    for (const char* kind : {"1", "2", "3"}) {
        SCOPED_TRACE(kind);
        openDefinition(fixtureDefinitionBytes() + "AXIS_LIMIT_TYPE " + kind + "\nAXIS_LIMIT_MINMAX 1 -100. 100.\n");
        open("G90G00X0Y0Z10.\nG00X150.\nG00X50.\nM30\n");
        msgRebuildFilteredList(0);
        ASSERT_NE(axisLimitChecker(), nullptr);
        blockexec();
        blockexec();
        expectAt(100, 0, 10);
        EXPECT_EQ(reportedCount(kMsgAxisBeyondStroke), 1);
        EXPECT_NE(firstReportedText(kMsgAxisBeyondStroke).find(L" at 150.000,"), std::wstring::npos)
            << "the target beyond the stroke, not where the move stopped";
        blockexec();
        expectAt(50, 0, 10);
        EXPECT_EQ(reportedCount(kMsgAxisBeyondStroke), 1);
    }
}

TEST_F(RunProgram, WithoutALimitTypeTheRapidOvertravelsAndTheAxisIsMarked)
{
    openDefinition(fixtureDefinitionBytes() + "AXIS_LIMIT_MINMAX 1 -100. 100.\n");
    open("G90G00X0Y0Z10.\nG00X150.\nG00X140.\nM30\n");
    msgRebuildFilteredList(0);
    EXPECT_EQ(axisLimitChecker(), nullptr);
    for (int block = 0; block < 3; ++block)
        blockexec();
    expectAt(140, 0, 10);
    EXPECT_EQ(axisOverTravelMarks()[0], 1);
    EXPECT_EQ(reportedCount(kMsgAxisBeyondStroke), 1) << "once until the next run";
}

// The stroke tolerance is the machine's precision, not the unit an integer counts in: a
// definition that reads integers as mm (DIMENSION 1.0) reports a feed move 0.5 past the
// limit as one that reads them as thousandths does.
TEST_F(RunProgram, StrokeToleranceDoesNotGrowWithTheIntegerUnit)
{
    const struct {
        const char* dimension;
        const char* target;
        bool reported;
    } cases[] = {
        {"0.001", "100.5", true}, {"1.0", "100.5", true},      {"0.001", "100.001", true},
        {"1.0", "100.001", true}, {"0.001", "100.", false},     {"1.0", "100.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("DIMENSION ") + c.dimension + ", X" + c.target);
        openDefinition(fixtureDefinitionBytes() + "DIMENSION " + c.dimension + " 1.0\nAXIS_LIMIT_MINMAX 1 -100. 100.\n");
        open(std::string("G90G00X0.Y0.Z10.\nG01X") + c.target + "F100.\nM30\n");
        msgRebuildFilteredList(0);
        blockexec();
        blockexec();
        expectAt(std::stod(c.target), 0, 10);
        EXPECT_EQ(reportedCount(kMsgAxisBeyondStroke), c.reported ? 1 : 0);
    }
}

// The axes carry the spindle point: with a length offset of 50 a tool tip at Z10 puts the
// Z axis at 60, beyond a stroke that ends at 55; a feed move is not split but the axis is
// marked and reported once.
TEST_F(RunProgram, StrokeCheckComparesMachineAxisValues)
{
    openDefinition(fixtureDefinitionBytes() + "AXIS_LIMIT_MINMAX 3 -100. 55.\n");
    toolSetOffsetGeometry(1, 50.0);
    open("G90G00X0Y0Z0.\nG43H1\nG01Z10.F100.\nG01X5.\nM30\n");
    msgRebuildFilteredList(0);
    for (int block = 0; block < 4; ++block)
        blockexec();
    toolSetOffsetGeometry(1, 0.0);
    expectAt(5, 0, 10);
    const int z = axisIndexOfReference(kRefZ);
    ASSERT_GE(z, 0);
    EXPECT_NEAR(axisValues().current[z], 60.0, 1e-9);
    EXPECT_EQ(axisOverTravelMarks()[z], 1);
    EXPECT_EQ(reportedCount(kMsgAxisBeyondStroke), 1);
}

} // namespace
