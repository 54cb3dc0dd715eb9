// Corner engines of the move keywords in programs run by the run driver: chamfers and
// roundings between two moves on a mill, angle programming and corners on a lathe.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/engine_status.h"
#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/comp_path.h"
#include "handlers/corner_engine.h"
#include "tools/offset_memory.h"
#include "tools/tool_files.h"
#include "motion/mof_records.h"
#include "ncdata/block_words.h"
#include "support/record_codes.h"
#include "tx_math.h"

namespace {

// Shared by the mill tests and, through LatheCornerRun, the lathe tests. A test loads a machine
// whose move keyword carries an engine option, runs a program and compares the motion records that
// cuts() picks out.
class CornerEngineRun : public ProgramRun {
protected:
    // The turning flag lives in the engine state, not in the fixture, so a lathe test could
    // otherwise leave it set for whichever test runs next.
    void TearDown() override
    {
        engState().turning = false;
        ProgramRun::TearDown();
    }
    // Each pair replaces a piece of the fixture's machine text. The first admits the comma for ,C
    // and ,R words, the second appends the engine option to the G01 line alone, so G02 and G00
    // keep their own lines.
    void loadMill(const char* option)
    {
        loadMachine("", {{"GM/N5", "GM/,N5"}, {"CUTTING_MOVE        G01", std::string("CUTTING_MOVE        G01  ") + option}});
    }
    // The cutting moves (lines and arcs) in order.
    static std::vector<MofRecord> cuts()
    {
        // The records are copied, so the result stays usable after the next run or a clearing of
        // the recorded motions.
        std::vector<MofRecord> out;
        // Rapids are dropped by motion type. Lines are known by their code, but arcs by their 12
        // values, because an arc's code changes with direction and plane.
        for (const MofRecord& r : mofRecordedMotions())
            if (r.header.motionType == kMotionTypeCutting && (r.code == kLineRecord || r.values.size() == 12))
                out.push_back(r);
        return out;
    }
};

// The first two values of a record: X and Y for a line, the two plane coordinates for an arc.
struct Point {
    double a, b;
};

void expectEnd(const MofRecord& r, Point p)
{
    EXPECT_NEAR(r.values[0], p.a, 1e-9);
    EXPECT_NEAR(r.values[1], p.b, 1e-9);
}

// The size check guards the indexing of codes; ends has no check and must be as long as codes. A
// failed ASSERT leaves only this helper, so callers test HasFatalFailure() before they index the
// moves themselves.
void expectMoves(const std::vector<MofRecord>& moves, const std::vector<int>& codes, const std::vector<Point>& ends)
{
    ASSERT_EQ(moves.size(), codes.size());
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moves[i].code, codes[i]);
        expectEnd(moves[i], ends[i]);
    }
}

TEST_F(CornerEngineRun, CommaChamferAndRoundingShortenTheMoveAndAddTheCorner)
{
    struct Case {
        const char* program;
        std::vector<int> codes;
        std::vector<Point> ends;
    };
    // At a square corner a rounding of 2 cuts 2 * tan(45) = 2 off each line, so ,C2. and ,R2.
    // share the ends (8, 0) and (10, 2). A left turn gives a counterclockwise arc, a right turn a
    // clockwise one, and ,R wins when both are written. With the next move in line, or no next
    // move, the line runs to X10 and no corner is added.
    const Case cases[] = {
        {"G01 X10. Y0 ,C2. F100.\nY10.\n", {kLineRecord, kLineRecord, kLineRecord}, {{8, 0}, {10, 2}, {10, 10}}},
        {"G01 X10. Y0 ,R2. F100.\nY10.\n", {kLineRecord, kArcCcwXYRecord, kLineRecord}, {{8, 0}, {10, 2}, {10, 10}}},
        {"G01 X10. Y0 ,R2. F100.\nY-10.\n", {kLineRecord, kArcCwXYRecord, kLineRecord}, {{8, 0}, {10, -2}, {10, -10}}},
        {"G01 X10. Y0 ,C2. ,R2. F100.\nY10.\n", {kLineRecord, kArcCcwXYRecord, kLineRecord}, {{8, 0}, {10, 2}, {10, 10}}},
        {"G91 G01 X10. Y0 ,C2. F100.\nY10.\n", {kLineRecord, kLineRecord, kLineRecord}, {{8, 0}, {10, 2}, {10, 10}}},
        {"G01 X10. Y0 ,R2. F100.\nX20.\n", {kLineRecord, kLineRecord}, {{10, 0}, {20, 0}}},
        {"G01 X10. Y0 ,C2. F100.\n", {kLineRecord}, {{10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        loadMill("fmill");
        runWhole(std::string("G90 G00 X0 Y0 Z0\n") + c.program + "M30\n");
        const std::vector<MofRecord> moves = cuts();
        expectMoves(moves, c.codes, c.ends);
        ASSERT_FALSE(HasFatalFailure());
        // The size test comes first because the last case has a single code. For the left turn the
        // centre is (8, 2), for the right turn (8, -2): X of the arc's start and Y of its end.
        if (c.codes.size() > 1 && c.codes[1] != kLineRecord) {
            const double centreY = c.ends[1].b;
            EXPECT_NEAR(moves[1].values[2], 8.0, 1e-9);
            EXPECT_NEAR(moves[1].values[3], centreY, 1e-9) << "the rounding centre lies on the side the path turns to";
        }
        EXPECT_TRUE(engRunState().mainProgramEnded);
    }
}

// Under cutter compensation the shortened move's corner is built against the chamfer or the
// rounding the engine queued, not against the program's next block.
TEST_F(CornerEngineRun, CompensatedMoveTurnsIntoItsOwnCorner)
{
    // The turn is 45 degrees, so the offset lines meet 0.5 * tan(22.5) = 0.207 before the
    // programmed corner. The chamfer therefore starts at X 7.793 on Y 0.5 and ends at Y 2.207 on X
    // 9.5.
    const double t = 0.5 * std::tan(kPi / 8); // an inner 45 degree corner on the offset
    struct Case {
        const char* corner;
        std::vector<int> codes;
        std::vector<Point> ends;
    };
    // The first end (0, 0.5) is the start-up move, set square to the X move after it. The rounding
    // about (8, 2) shrinks from radius 2 to 1.5 on the inner side, giving (8, 0.5) and (9.5, 2).
    const Case cases[] = {
        {",C2.", {kLineRecord, kLineRecord, kLineRecord, kLineRecord}, {{0, 0.5}, {8 - t, 0.5}, {9.5, 2 + t}, {9.5, 10}}},
        {",R2.", {kLineRecord, kLineRecord, kArcCcwXYRecord, kLineRecord}, {{0, 0.5}, {8, 0.5}, {9.5, 2}, {9.5, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corner);
        loadMill("fmill");
        toolSetOffset(OffsetTable::Radius, 3, false, 0.5);
        runWhole(std::string("G90 G00 X-10. Y-10. Z0\nG41 D3 G01 X0 Y0 F100.\nX10. ") + c.corner +
                 "\nY10.\nG40 G00 X20. Y20.\nM30\n");
        // The offset memory outlives the test, so it is emptied before the first assertion that
        // could return early and leave D3 set.
        toolOffsetMemory() = OffsetMemory{};
        const std::vector<MofRecord> moves = cuts();
        expectMoves(moves, c.codes, c.ends);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(timesReported(kMsgCompReversed), 0);
    }
}

// The arc runs from (0, 0) to (10, 0) about (5, -8.66), since 25 + 75 = 10 squared. The rounding
// must touch both this arc and the line down X10, so the arc ends early but stays on its circle.
TEST_F(CornerEngineRun, RoundingAfterAnArcKeepsTheArcAndStartsTheNextMoveAtItsEnd)
{
    loadMill("fmill");
    // the first move keyword of the run chooses the engine: here the G01 with "fmill"
    runWhole("G90 G01 X0 Y0 Z0 F100.\nG02 X10. Y0 R10. ,R2.\nG01 Y-10.\nM30\n");
    std::vector<MofRecord> moves = cuts();
    ASSERT_EQ(moves.size(), 4u);
    moves.erase(moves.begin()); // the G01 in place
    EXPECT_EQ(moves[0].code, kArcCwXYRecord);
    const double cy = -std::sqrt(75.0);
    EXPECT_NEAR(moves[0].values[2], 5.0, 1e-9) << "the arc keeps its radius 10 and its centre";
    EXPECT_NEAR(moves[0].values[3], cy, 1e-9);
    EXPECT_NEAR(std::hypot(moves[0].values[0] - 5.0, moves[0].values[1] - cy), 10.0, 1e-9);
    // Only the distance from the rounding's end to its centre is checked, which proves radius 2
    // without fixing where the centre lies.
    EXPECT_NEAR(std::hypot(moves[1].values[0] - moves[1].values[2], moves[1].values[1] - moves[1].values[3]), 2.0, 1e-9);
    EXPECT_NEAR(moves[1].values[0], 10.0, 1e-9) << "the rounding ends on the following line";
    expectEnd(moves[2], {10, -10});
}

// The pieces reach the move handler as values: the corner block's own words stay as the
// program wrote them for whatever reads the block after its move.
TEST_F(CornerEngineRun, CornerBlockKeepsItsWordsAsWritten)
{
    struct Case {
        const char* block;
        wchar_t letter;
        bool present;
        double value;
    };
    // The shortened end (X8) must not show up in X, nor the centre worked out from R in I. With
    // G91 the word likewise stays the written increment.
    const Case cases[] = {
        {"G01 X10. Y0 ,R2.", L'X', true, 10.0},
        {"G01 X10. Y0 ,R2.", L'Y', true, 0.0},
        {"G01 X10. Y0 ,C2.", L'Y', true, 0.0},
        {"G91 G01 X10. Y0 ,C2.", L'X', true, 10.0},
        {"G02 X10. Y0 R10. ,R2.", L'R', true, 10.0},
        {"G02 X10. Y0 R10. ,R2.", L'I', false, 0.0},
        {"G02 X10. Y0 R10. ,R2.", L'Y', true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + " " + static_cast<char>(c.letter));
        loadMill("fmill");
        open(std::string("G90 G01 X0 Y0 Z0 F100.\n") + c.block + "\nG90 G01 Y-10.\nM30\n");
        // Records made while the program was opened would spoil the count below.
        mofClearRecordedMotions();
        step(2);
        // One cut comes from the opening G01 in place, two from the corner block. The closing line
        // has not run yet, so the block words read next are still those of the corner block.
        ASSERT_EQ(cuts().size(), 3u) << "the corner block ran its move and its corner";
        const BlockWord& w = ncBlockWords().at(c.letter);
        EXPECT_EQ(w.present != 0, c.present);
        if (c.present)
            EXPECT_NEAR(w.value, c.value, 1e-9);
    }
}

class LatheCornerRun : public CornerEngineRun {
protected:
    // The binding must match the machine text exactly, because it is both the text searched for
    // and the start of its replacement. The default puts the option on G01; the rapid test passes
    // the G00 line instead. The A format is added so that angle words can be read.
    void loadLathe(const char* option, const std::string& binding = "CUTTING_MOVE        G01")
    {
        loadMachine("LATHE       RADIUS\n", {{"GM/N5", "GM/,N5"}, {"F5.3X5.3", "F5.3A5.3X5.3"}, {binding, binding + "  " + option}});
    }
};

// Angles count from +Z towards +X, so A135 gains as much X as it loses Z: from X10 Z0 to Z-10
// gives X20. A90 has no Z travel and cannot reach Z-5. In the last run the second line, traced
// back from Z-20 X15, meets X10 at Z-15.
TEST_F(LatheCornerRun, AngleGivesTheMissingCoordinate)
{
    loadLathe("oturn");
    runWhole("G90 G00 X10. Z0\nG01 Z-10. A135. F0.1\nM30\n");
    EXPECT_NEAR(ncModal().programPos.z, -10.0, 1e-9);
    EXPECT_NEAR(ncModal().programPos.x, 20.0, 1e-9);
    EXPECT_EQ(timesReported(kMsgCornerAngle), 0);

    runWhole("G90 G00 X10. Z0\nG01 Z-5. A90. F0.1\nM30\n");
    EXPECT_EQ(timesReported(kMsgCornerAngle), 1);
    EXPECT_NEAR(ncModal().programPos.z, 0.0, 1e-9) << "nothing moves";
    EXPECT_TRUE(cuts().empty());

    runWhole("G90 G00 X10. Z0\nG01 A180. F0.1\nZ-20. X15. A135.\nM30\n");
    EXPECT_EQ(timesReported(kMsgCornerAngle), 0);
    const std::vector<MofRecord> moves = cuts();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_NEAR(moves[0].values[2], -15.0, 1e-9) << "A alone ends where the next block's line meets it";
    EXPECT_NEAR(moves[0].values[0], 10.0, 1e-9);
}

TEST_F(LatheCornerRun, RapidAngleGivesTheMissingCoordinate)
{
    struct Case {
        const char* block;
        double x, z;
        long syntaxErrors;
    };
    // X30 is 20 away, so A135 gives Z-20. The reported blocks still run to the coordinates they
    // write and the missing one stays put, unlike the refused G01 above. An angle beside both X
    // and Z is reported too.
    const Case cases[] = {
        {"G00 Z-10. A135.", 20.0, -10.0, 0},
        {"G00 X30. A135.", 30.0, -20.0, 0},
        {"G91 G00 Z-10. A135.", 20.0, -10.0, 0},
        {"G00 Z-10. A450.", 10.0, -10.0, 1}, // along X: no Z travel can give it
        {"G00 X30. A180.", 30.0, 0.0, 1},
        {"G00 X20. Z-5. A45.", 20.0, -5.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        loadLathe("oturn", "RAPID_MOVE          G00");
        runWhole(std::string("G90 G00 X10. Z0\n") + c.block + "\nM30\n");
        EXPECT_NEAR(ncModal().programPos.x, c.x, 1e-9);
        EXPECT_NEAR(ncModal().programPos.z, c.z, 1e-9);
        EXPECT_EQ(timesReported(kMsgWordSyntax), c.syntaxErrors);
        EXPECT_NEAR(ncModal().programRotary.x, 0.0, 1e-9) << "the angle turns no axis";
    }
}

TEST_F(LatheCornerRun, NoseCompensationSeesTheAngleResolvedMove)
{
    loadLathe("oturn");
    toolSetOffset(OffsetTable::Radius, 3, false, 0.5);
    runWhole("G18 G90 G00 X0 Z5.\nG42 D3 G01 X10. Z0 F0.1\nZ-10. A135.\nX30.\nG40 G00 X40. Z5.\nM30\n");
    toolOffsetMemory() = OffsetMemory{};
    const std::vector<MofRecord> moves = cuts();
    ASSERT_GE(moves.size(), 2u);
    // the start-up ends on the offset of the angled move, square to it
    const double dz = moves[0].values[2] - 0.0, dx = moves[0].values[0] - 10.0;
    EXPECT_NEAR(std::hypot(dz, dx), 0.5, 1e-9);
    // Were the angle ignored, the next move would run straight along Z, the offset would lie along
    // X alone and this sum would be 0.5 in size instead of 0.
    EXPECT_NEAR(-dz + dx, 0.0, 1e-9) << "square to the direction (Z -1, X 1)";
    EXPECT_EQ(timesReported(kMsgCompReversed), 0);
}

TEST_F(LatheCornerRun, CommaCornersBetweenTurningMoves)
{
    struct Case {
        const char* program;
        long message;
        size_t cuts;
    };
    const Case cases[] = {
        {"G01 Z-10. ,C1. F0.1\nX20.\n", 0, 3},
        {"G01 Z-10. ,R1. F0.1\nX20.\n", 0, 3},
        {"G01 Z-10. ,R1. F0.1\nZ-20.\n", kMsgCornerInLine, 1},
        {"G01 Z-10. ,R20. F0.1\nX20.\n", kMsgCornerOutside, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        loadLathe("sturn");
        runWhole(std::string("G18 G90 G00 X10. Z0\n") + c.program + "M30\n");
        if (c.message != 0) {
            EXPECT_EQ(timesReported(c.message), 1);
        }
        const std::vector<MofRecord> moves = cuts();
        ASSERT_EQ(moves.size(), c.cuts);
        if (c.cuts == 3) {
            // Either corner of size 1 runs from Z-9 X10 to Z-10 X11; only the layout of the record
            // differs.
            const bool rounding = moves[1].code != kLineRecord;
            expectEnd(moves[0], {10, 0}); // X, Y of the line to Z-9
            EXPECT_NEAR(moves[0].values[2], -9.0, 1e-9);
            // the corner ends on the next move: a line's X, Y, Z, or an arc's Z, X
            EXPECT_NEAR(moves[1].values[rounding ? 0 : 2], -10.0, 1e-9);
            EXPECT_NEAR(moves[1].values[rounding ? 1 : 0], 11.0, 1e-9);
        }
    }
}

} // namespace
