// A run that needs no arc step one by one (nothing cut, drawn or checked per step) takes an
// arc's inner steps in one go. Each program here runs twice through the run driver, once so
// and once with every step stepped (a watcher that wants them all), and everything the run
// leaves must be the same to the bit: the motion records, totals, box, step list, axis
// values, messages and the view's tool path with the blocks that made it.
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/message_list.h"
#include "engine/core/engine_fixture.h"
#include "engine/core/fixture_definition.h"
#include "gui_files.h"
#include "kinematics/kin_path_record.h"
#include "motion/axis_values.h"
#include "motion/mof_file.h"
#include "motion/motion_sinks.h"
#include "motion/motion_state.h"
#include "support/exact_text.h"
#include "view/tool_path.h"
#include "drawing/tool_path_records.h"

namespace {

// What a run leaves behind, each part as text to compare.
struct RunResult {
    std::string records, totals, box, steps, axes, messages, toolPath, pathBlocks;
};

// The step list holds the steps of the record in execution, so it is read after each block.
std::string stepListNow()
{
    std::string steps;
    for (const StepEntry& e : motStepState().steps)
        steps += hex(e.point) + std::to_string(e.typeByte) + "/" + std::to_string(e.colour) + "\n";
    return steps + "--\n";
}

RunResult resultOfRun(std::string steps)
{
    RunResult r;
    r.steps = std::move(steps);
    mofout_flush();
    r.records = readBytes(prgText().motionRecordFile.name()).substr(kMofHeaderBytes); // the header has the date
    const RunTotals& t = motRunTotals();
    r.totals = hex(t.rapidLength) + hex(t.rapidTime) + hex(t.cutLength) + hex(t.cutLength2) + hex(t.cutTime);
    const tagMinMax3& b = motStepState().box;
    r.box = hex(b.minx) + hex(b.miny) + hex(b.minz) + hex(b.maxx) + hex(b.maxy) + hex(b.maxz);
    const AxisValueStore& a = axisValues();
    for (int i = 0; i < kMachineAxes; ++i)
        r.axes += hex(a.current[i]) + hex(a.target[i]) + hex(a.previous[i]) + "\n";
    r.axes += hex(motPathMotion().lastStepPoint) + hex(motPathMotion().toolPosition);
    for (MessageNode* n = msgList() ? msgList()->first : nullptr; n; n = n->next)
        r.messages += std::to_string(n->msg.code) + " " + platToUtf8(n->msg.text) + "\n";
    viewForEachToolPathBlock([&r](const ToolPathBlock& block) {
        r.toolPath += "block " + std::to_string(block.number) + "\n";
        for (const ToolPathPoint& p : block.points)
            r.toolPath += hex(p.point) + std::to_string(p.stepType) + " " + std::to_string(p.arc) + " " +
                          std::to_string(p.plane) + " " + std::to_string(p.motionBits) + "\n";
    });
    for (const ToolPathRecord& rec : viewToolPathRecords())
        r.pathBlocks += std::to_string(rec.ibn) + " " + std::to_string(rec.textPosition) + " " +
                        std::to_string(rec.firstStep) + " " + std::to_string(rec.steps) + "\n";
    return r;
}

// The follow check sees every step the run steps: its calls count them.
long g_steppedSteps = 0;
void (*g_followCheck)(const double*, const double*, int) = nullptr;
void countingFollowCheck(const double* current, const double* target, int count)
{
    ++g_steppedSteps;
    g_followCheck(current, target, count);
}

struct ArcProgram {
    const char* name;
    const char* definitionLines; // appended to the fixture definition
    const char* program;
    bool offCentreTable;         // a C table whose line stands off the origin
    int32_t stepListSize;        // 0: the engine's
    bool inStroke;               // no step beyond a stroke: the inner steps go in one go
    bool singleBlocks;           // run block by block, else continuously
};

const ArcProgram kArcPrograms[] = {
    {"arcs in each plane, full circles, radius ends and a helix", "",
     "G90G00X0.Y0.Z5.\nG01X10.Z-1.F1000.\nG03X20.Y10.I0.J10.\nG02X20.Y10.I0.J5.\nG02X30.Y20.R10.\n"
     "G03X40.Y30.R-10.\nG18G02X50.Z-11.I10.K0.\nG19G03Y40.Z-1.J10.K0.\nG17G02X40.Y40.I-5.J0.Z-6.\n"
     "G00Z5.\nG02X50.Y40.I5.J5.\nM30\n",
     false, 0, true, false},
    {"a step list that fills many times over in one arc", "",
     "G90G00X0.Y0.Z5.\nG01X10.F1000.\nG03X10.Y0.I-10.J0.\nG01X20.\nG02X20.Y0.I-5.J0.\nM30\n", false, 37, true, true},
    // the axis directions fall between two steps, nearer the later one
    {"arcs whose extremes lie between their steps", "",
     "G90G00X10.Y0.4Z5.\nG01Z-1.F1000.\nG03X-10.Y-0.4I-10.J-0.4\nM30\n", false, 0, true,
     false},
    // X is beyond its stroke one least increment past it
    {"an arc that reaches X's stroke limit", "AXIS_LIMIT_MINMAX 1 -100. 100.\n",
     "G90G00X80.Y0.Z5.\nG01X99.F1000.\nG02X99.Y0.I0.5J0.\nM30\n", false, 0, true, false},
    {"an arc across X's stroke", "AXIS_LIMIT_MINMAX 1 -100. 100.\n",
     "G90G00X80.Y0.Z5.\nG01X90.F1000.\nG02X90.Y0.I6.J0.\nM30\n", false, 0, false, true},
    {"an arc across X's lower stroke", "AXIS_LIMIT_MINMAX 1 -100. 100.\n",
     "G90G00X-80.Y0.Z5.\nG01X-90.F1000.\nG02X-90.Y0.I-6.J0.\nM30\n", false, 0, false, false},
    // its full circle would cross the stroke; the quarter it runs keeps clear
    {"an arc whose circle crosses X's stroke but not the arc", "AXIS_LIMIT_MINMAX 1 -100. 100.\n",
     "G90G00X80.Y0.Z5.\nG01X89.F1000.\nG02X95.Y6.I6.J0.\nM30\n", false, 0, true, false},
    // the first two halves leave the box their ends lie in, the third keeps inside
    {"arcs bulging out of the box their ends lie in", "",
     "G90G00X-10.Y0.Z5.\nG01Z-1.F1000.\nG01X10.\nG03X-10.Y0.I-10.J0.\nG03X10.Y0.I10.J0.\n"
     "G03X-10.Y0.I-10.J0.\nM30\n",
     false, 0, true, false},
    // the axes carry each step turned about the table's line, which the turned table shifts
    {"arcs on a table turned about a line off the origin", "C_AXIS_ORIGIN  10.  5.\r\n",
     "G90G00X0.Y0.Z5.C30.\nG01X10.Z-1.F1000.\nG03X20.Y10.I0.J10.\nG01C75.\nG02X30.Y20.R10.\nM30\n", true, 0,
     true, false},
};

std::string definitionOf(const ArcProgram& p)
{
    if (!p.offCentreTable)
        return fixtureDefinitionBytes() + p.definitionLines;
    return fixtureDefinitionWith({{"X5.3Y5.3Z5.3", "X5.3Y5.3Z5.3C5.3"},
                                  {"Z_AXIS      Z  3  +GZ", std::string("Z_AXIS      Z  3  +GZ\r\nC_AXIS      C  4  +GC\r\n") +
                                                               p.definitionLines + "MULTIAXIS   TABLE_C 0 0 0 1 1 1 0"}});
}

class ArcInnerSteps : public EngineTest {
protected:
    void TearDown() override
    {
        // the table and its handler are engine-wide: the next test's machine has neither
        kinPathRecords().fill(KinPathRecord{});
        kinEngine().slots.fill(nullptr);
        EngineTest::TearDown();
    }

    RunResult run(const ArcProgram& p, bool everyStep)
    {
        EXPECT_EQ(guiFileOpenMch(writeFile(definitionOf(p), L"mch-").c_str()), 0);
        EXPECT_EQ(prgOpenProgram(writeFile(p.program).c_str()), 0);
        const int32_t stackSize = engState().lookAheadStackSize;
        if (p.stepListSize > 0)
            engState().lookAheadStackSize = p.stepListSize;
        MotionSinks& sinks = motSinks();
        const MotionSinks kept = sinks;
        g_followCheck = sinks.axisFollowCheck;
        sinks.axisFollowCheck = countingFollowCheck;
        if (everyStep)
            sinks.stepsWatched = [] { return true; };
        engRunState().blockCounter = 0; // the records number blocks from the engine's start
        treset_sw(0);
        msgRebuildFilteredList(0);
        g_steppedSteps = 0;
        std::string steps;
        if (p.singleBlocks)
            for (const char* c = p.program; *c; ++c)
                if (*c == '\n') {
                    blockexec();
                    steps += stepListNow();
                }
        if (!p.singleBlocks)
            contexec();
        RunResult r = resultOfRun(steps + stepListNow());
        sinks = kept;
        engState().lookAheadStackSize = stackSize;
        return r;
    }
};

TEST_F(ArcInnerSteps, TakenInOneGoTheyLeaveWhatSteppingThemLeaves)
{
    for (const ArcProgram& p : kArcPrograms) {
        SCOPED_TRACE(p.name);
        const RunResult stepped = run(p, true);
        const long allSteps = g_steppedSteps;
        const RunResult inOneGo = run(p, false);
        if (p.inStroke)
            EXPECT_LT(g_steppedSteps * 4, allSteps) << "the inner steps were stepped";
        else
            EXPECT_EQ(g_steppedSteps, allSteps) << "an arc beyond the stroke is stepped to report where";
        EXPECT_FALSE(stepped.records.empty());
        EXPECT_TRUE(stepped.records == inOneGo.records) << "motion records differ " << stepped.records.size() << " " << inOneGo.records.size() << " at " << (std::mismatch(stepped.records.begin(), stepped.records.end(), inOneGo.records.begin()).first - stepped.records.begin());
        EXPECT_EQ(stepped.totals, inOneGo.totals);
        EXPECT_EQ(stepped.box, inOneGo.box);
        EXPECT_EQ(stepped.steps, inOneGo.steps);
        EXPECT_EQ(stepped.axes, inOneGo.axes);
        EXPECT_EQ(stepped.messages, inOneGo.messages);
        EXPECT_TRUE(stepped.toolPath == inOneGo.toolPath) << "the tool path differs";
        EXPECT_EQ(stepped.pathBlocks, inOneGo.pathBlocks);
        EXPECT_EQ(inOneGo.messages.find(std::to_string(kMsgAxisBeyondStroke)) != std::string::npos, !p.inStroke);
    }
}

} // namespace
