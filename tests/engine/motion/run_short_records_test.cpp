// Without a copy of the records (a batch run) the run puts its lines, arcs and feed changes
// without the buffer's bookkeeping: the record file, the motion state, the totals, the box
// and the messages must be what the whole way leaves, in every plane and frame and beside
// the records that keep the whole way.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "support/scratch_folder.h"
#include "engine/handlers/program_run_fixture.h"
#include "motion/axis_values.h"
#include "motion/mof_file.h"
#include "motion/motion_buffer.h"
#include "motion/motion_state.h"

namespace {

bool samePoint(const txpos& a, const txpos& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// What a run leaves that the record file's readers, the totals and the window read.
struct RunLeft {
    std::string recordFile; // without its header, which carries the date
    RunTotals totals;
    tagMinMax3 box{};
    txpos lastPosition{}, lastStepPoint{}, moveStart{}, moveEnd{};
    double feed = 0.0, sequenceNumber = 0.0, progress = 0.0;
    int32_t bufferCount = 0;
    size_t bufferTaken = 0, steps = 0;
    std::vector<long> messages;
};

RunLeft runLeft()
{
    mofout_flush();
    const std::string file = readBytes(mofout_path());
    const PathMotion& path = motPathMotion();
    const CurrentMove& m = motionExecState();
    return {file.substr(std::min<size_t>(file.size(), kMofHeaderBytes)),
            motRunTotals(),
            motStepState().box,
            path.lastPosition,
            path.lastStepPoint,
            m.start,
            m.end,
            path.feedRate,
            path.sequenceNumber,
            engRunState().progressCount,
            mofBuffer().count,
            mofBuffer().taken,
            motStepState().steps.size(),
            allMessageCodes()};
}

void expectSameRun(const RunLeft& a, const RunLeft& b)
{
    EXPECT_FALSE(b.recordFile.empty());
    EXPECT_TRUE(a.recordFile == b.recordFile) << "the record files differ (" << a.recordFile.size() << " / "
                                              << b.recordFile.size() << " bytes)";
    EXPECT_EQ(a.totals.rapidLength, b.totals.rapidLength);
    EXPECT_EQ(a.totals.rapidTime, b.totals.rapidTime);
    EXPECT_EQ(a.totals.cutLength, b.totals.cutLength);
    EXPECT_EQ(a.totals.cutTime, b.totals.cutTime);
    EXPECT_EQ(std::memcmp(&a.box, &b.box, sizeof(tagMinMax3)), 0) << "the boxes differ";
    for (const auto& [p, q] : {std::pair{a.lastPosition, b.lastPosition}, std::pair{a.lastStepPoint, b.lastStepPoint},
                               std::pair{a.moveStart, b.moveStart}, std::pair{a.moveEnd, b.moveEnd}})
        EXPECT_TRUE(samePoint(p, q)) << p.x << ' ' << p.y << ' ' << p.z << " / " << q.x << ' ' << q.y << ' ' << q.z;
    EXPECT_EQ(a.feed, b.feed);
    EXPECT_EQ(a.sequenceNumber, b.sequenceNumber);
    EXPECT_EQ(a.progress, b.progress);
    EXPECT_EQ(a.bufferCount, b.bufferCount);
    EXPECT_EQ(a.bufferTaken, b.bufferTaken);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.messages, b.messages);
}

class RunShortRecords : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("AXIS_LIMIT_MINMAX 1 -100. 100.\n");
    }
    void TearDown() override
    {
        motRunRecordSwitch().enabled = true;
        ProgramRun::TearDown();
    }
    // The run of the program without a copy of its records, the short way on or off, run on
    // or block by block, and how many records went the short way.
    RunLeft runWith(const std::string& program, bool shortWay, bool stepwise, uint64_t& shortRecords)
    {
        // the reset's first record numbers its block after the last run's end: each run
        // follows a run of the same program
        runWhole(program);
        RunRecordSwitch& lever = motRunRecordSwitch();
        mofSetRecordCapacity(0);
        lever.enabled = shortWay;
        const uint64_t before = lever.records;
        if (stepwise) {
            open(program);
            msgRebuildFilteredList(0);
            const int blocks = static_cast<int>(std::count(program.begin(), program.end(), '\n'));
            step(blocks);
        } else {
            runWhole(program);
        }
        shortRecords = lever.records - before;
        lever.enabled = true;
        mofSetRecordCapacity(kMofRecordCopyCapacity);
        return runLeft();
    }
};

TEST_F(RunShortRecords, TheRecordFileAndTheRunAreThoseOfTheWholeWay)
{
    const struct {
        const char* name;
        const char* program;
        long reported = 0; // a message the run must report
    } cases[] = {
        {"rapids and lines, incremental, no travel", "G00X10.Y20.Z5.\nG01X-5.Z-2.F300.\nG91X1.5Y-2.\nX0.\nG90G00X0.\n"},
        {"feed changes, a feed word alone", "G01X1.F300.\nG01X2.F1200.\nF50.\nG01X3.\nG00X4.F700.\n"},
        {"arcs by centre and radius, a helix",
         "G01X10.F300.\nG03X0.Y10.I-10.J0.\nG02X10.Y0.R10.\nG03X10.Y0.Z-3.I-5.J0.\nG01Z0.\n"},
        {"arcs in ZX and YZ", "G01X10.F300.\nG18G02X0.Z10.I-10.K0.\nG03X10.Z0.R10.\nG19G02Y5.Z-5.J0.K-5.\n"
                              "G03Y0.Z0.R5.\nG17G01X0.\n"},
        {"incremental arcs", "G91G01X10.F300.\nG03X-10.Y10.I-10.J0.\nG02X10.Y-10.R-10.\nG90G01X0.\n"},
        // the compensated path's records carry the compensation's flags
        {"radius compensation", "G01F300.D1G41X5.\nG01X8.Y3.\nG03X8.Y10.R6.\nG01X8.Y3.\nG40G01X0.Y0.\n"},
        {"work and length offsets", "G55G00X10.Y10.\nG43H1Z5.\nG01Z-1.F100.\nG49G54G00Z20.\n"},
        {"rotated and scaled coordinates", "G68X0Y0R30.\nG01X10.Y5.F300.\nG51X0Y0P2.\nG03X0.Y10.I-10.J0.\n"
                                           "G00X3.Y4.\nG50G69X1.\n"},
        // a drilled hole's lines tell the hole sink where they lie: the whole way
        {"canned cycle", "G00Z10.\nG99G81X10.Y10.Z-5.R2.F100.\nX20.Y-15.\nG80G00X0.\n"},
        {"machine coordinates", "G53G00X10.\nG00X10.Y3.\nG53G00Z0.\n"},
        // the stroke message comes from the steps of a record that went the short way
        {"over X's stroke", "G00X150.\nG00X0.\nG01X90.F300.\nG02X90.Y0.I6.J0.\n", kMsgAxisBeyondStroke},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = std::string("G90G17G00X0Y0Z0\n") + c.program + "M30\n";
        for (const bool stepwise : {false, true}) {
            SCOPED_TRACE(stepwise ? "block by block" : "run on");
            uint64_t shortRecords = 0, wholeWay = 0;
            const RunLeft shortWay = runWith(program, true, stepwise, shortRecords);
            const RunLeft whole = runWith(program, false, stepwise, wholeWay);
            expectSameRun(shortWay, whole);
            EXPECT_GT(shortRecords, 0u);
            EXPECT_EQ(wholeWay, 0u);
            if (c.reported != 0)
                EXPECT_NE(std::find(whole.messages.begin(), whole.messages.end(), c.reported), whole.messages.end());
        }
    }
}

// A copy of the records kept for reading takes every record the whole way.
TEST_F(RunShortRecords, ARunThatKeepsItsRecordsTakesNoneTheShortWay)
{
    const uint64_t before = motRunRecordSwitch().records;
    runWhole("G90G17G00X0Y0Z0\nG01X10.F300.\nG02X20.Y10.R10.\nM30\n");
    EXPECT_EQ(motRunRecordSwitch().records, before);
    EXPECT_EQ(recordsWithCode(motRecordCode(MotionRecordKind::ArcCwXY)).size(), 1u);
}

} // namespace
