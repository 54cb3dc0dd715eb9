// Groove offsets on the turret lathe fixture: a grooving insert's width moves the offset in
// force along X or Z and turns the nose tip, in programs run by the run driver.
#include <string>

#include "core/axis_table.h"
#include "core/modal_state.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "gui_tools.h"
#include "handlers/pos_math.h"
#include "handlers/turret_formats.h"
#include "tools/channel_tools.h"
#include "tools/tool_files.h"
#include "txl_tool.h"

namespace {

// Short lathe programs select an insert with a T word and end with the groove command under test;
// the offsets, the nose vector, the program position and the records are then compared with values
// worked out by hand. SetUp loads the tools and fills six equal offset rows, so the T words start
// from the same base, (5, 0, -5) in radius with nose tip 3. A groove command adds the insert's
// width to that base, with a sign that follows from the tool setting direction, and the cancel
// returns to the base.
constexpr int kCurrentPositionCode = 4010;

// Grooving inserts with the nose codes the FANUC tool setting turns into directions 1, 2,
// 3 and 0, an inner grooving insert (its width is its first size) and a plain insert.
constexpr const char* kTools =
    "T1 0 1 RIGHTBITE OUTERGROOVE 2 25 12 16 5 L 10 3 0.2\n"
    "T2 0 2 RIGHTBITE OUTERGROOVE 1 25 12 16 5 L 10 3 0.2\n"
    "T3 0 3 RIGHTBITE OUTERGROOVE 4 25 12 16 5 L 10 3 0.2\n"
    "T4 0 4 RIGHTBITE OUTERGROOVE 0 25 12 16 5 L 10 3 0.2\n"
    "T5 0 5 RIGHTBITE INNERGROOVE 2 10 5 15 2 5 150 16 16 L 6 4 0.2\n"
    "T6 0 6 RIGHTBITE OUTERCUT 3 95 25 20 20 16 5 S 12.7 0.8\n";

class GrooveOffset : public LatheRun {
protected:
    void SetUp() override
    {
        LatheRun::SetUp();
        load("TURRET_Ttthh      T", "T6.2",
             "GROOVEOFFSET_X  G150\nGROOVEOFFSET_Z  G151\nGROOVEOFFSET_CANCEL  G152\n");
        // This check is fatal because the T words below need these inserts; after a fatal failure
        // in SetUp the test body is not run.
        ASSERT_EQ(toolLoadTolFile(0, writeFile(kTools, L"tol-").c_str(), 0), kToolOk);
        for (int row = 1; row <= 6; ++row) {
            ToolOffsetTable::set(row, TurningColumn::X, 10.0); // a diameter: 5 in radius
            ToolOffsetTable::set(row, TurningColumn::Z, -5.0);
            ToolOffsetTable::set(row, TurningColumn::NoseRadius, 0.4);
            ToolOffsetTable::set(row, TurningColumn::NoseDirection, 3);
        }
    }
    // The nose-centre vector of the current radius row for a tip.
    static txpos noseVectorOfTip(int tip)
    {
        // toolNoseCentreVector() writes its result into the shared turret state, so the vector in
        // force is kept and put back. Callers pass that same field by reference as the value to
        // check; without the restore it would be compared with itself and the check would pass
        // whatever the handler did.
        const txpos kept = ncTurretOffsets().noseCentreVector;
        toolNoseCentreVector(true, tip);
        const txpos v = ncTurretOffsets().noseCentreVector;
        ncTurretOffsets().noseCentreVector = kept;
        return v;
    }
    static void expectNear(const txpos& got, const txpos& want, const std::string& what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-12) << what;
        EXPECT_NEAR(got.y, want.y, 1e-12) << what;
        EXPECT_NEAR(got.z, want.z, 1e-12) << what;
    }
};

TEST_F(GrooveOffset, WidthAndTipFollowTheToolSettingDirection)
{
    struct Case {
        const char* tool;
        const char* keyword;
        long direction;
        txpos shift;
        int tip;
    };
    // Directions 1 and 2 shift X by minus the width, 3 and 0 by plus the width; along Z it is
    // minus for 1 and 0, plus for 2 and 3. The outer inserts are 3 wide, and T5 takes its first
    // size, 6. The tips differ from the rows' own tip 3 in most cases, so an unturned nose would
    // show.
    const Case cases[] = {
        {"T0101", "G150", 1, {-3, 0, 0}, 4}, {"T0202", "G150", 2, {-3, 0, 0}, 3},
        {"T0303", "G150", 3, {3, 0, 0}, 2},  {"T0404", "G150", 0, {3, 0, 0}, 1},
        {"T0101", "G151", 1, {0, 0, -3}, 2}, {"T0202", "G151", 2, {0, 0, 3}, 1},
        {"T0303", "G151", 3, {0, 0, 3}, 4},  {"T0404", "G151", 0, {0, 0, -3}, 3},
        {"T0505", "G150", 1, {-6, 0, 0}, 4},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.tool) + " " + c.keyword;
        runLastBlock(std::string("G00X40.Z10.\n") + c.tool + "\n", c.keyword);
        // A null tool ends the test here, because the next line reads its biteSub.
        ASSERT_NE(toolGetCurrentToolList(0), nullptr) << what;
        EXPECT_EQ(guiGetToolSettingCoordNose(0, toolGetCurrentToolList(0)->biteSub), c.direction) << what;
        const txpos base{5, 0, -5};
        expectNear(ncPathToolState().toolOffset, base + c.shift, what);
        expectNear(ncModal().toolLengthCompValue, base + c.shift, what);
        // A Z shift also enters the turning offset, but an X shift does not: after T0101 and G150
        // the path offset is (2, 0, -5) while this vector stays (5, 0, -5).
        expectNear(ncTurretOffsets().toolOffsetVector, c.shift.z != 0 ? base + c.shift : base,
                   what + ": the turning offset keeps its X");
        expectNear(ncTurretOffsets().noseCentreVector, noseVectorOfTip(c.tip), what);
        EXPECT_FALSE(recordsWithCode(kCurrentPositionCode).empty()) << what;
    }
}

// The machine does not move: the program position takes the changed offset.
TEST_F(GrooveOffset, TheProgramPositionFollowsTheOffset)
{
    // Z10. under an offset of -5 reads 10 + 5 = 15, and the groove shift of -3 makes it 18.
    runLastBlock("G00X40.Z10.\nT0101\n", "G151");
    EXPECT_NEAR(ncModal().programPos.z, 18.0, 1e-12) << "15 with the turning offset, 3 further";
    runLastBlock("G00X40.Z10.\nT0101\nG151\n", "G152");
    EXPECT_NEAR(ncModal().programPos.z, 15.0, 1e-12);
}

TEST_F(GrooveOffset, OffsetsNeverAddUpAndTheCancelPutsThemBack)
{
    // The second G151 starts again from the base: -5 - 3 = -8, where adding up would give -11.
    runLastBlock("G00X40.Z10.\nT0101\nG151\n", "G151");
    expectNear(ncPathToolState().toolOffset, {5, 0, -8}, "a second groove offset replaces the first");
    runLastBlock("G00X40.Z10.\nT0101\nG151\n", "G150");
    expectNear(ncPathToolState().toolOffset, {2, 0, -5}, "X after the Z offset was taken back");
    runLastBlock("G00X40.Z10.\nT0101\nG150\n", "G152");
    expectNear(ncPathToolState().toolOffset, {5, 0, -5}, "cancel");
    expectNear(ncTurretOffsets().noseCentreVector, noseVectorOfTip(3), "the row's own tip again");
    EXPECT_EQ(ncTurretOffsets().grooveOffsetMode, kGrooveOffsetNone);
}

TEST_F(GrooveOffset, OtherToolsAndIdleCancelsChangeNothing)
{
    // T0606 is a plain cutting insert, so the offset keeps its base and no position record is put,
    // whichever of the three commands runs.
    for (const char* block : {"G150", "G151", "G152"}) {
        runLastBlock("G00X40.Z10.\nT0606\n", block);
        expectNear(ncPathToolState().toolOffset, {5, 0, -5}, block);
        EXPECT_TRUE(recordsWithCode(kCurrentPositionCode).empty()) << block;
    }
    runLastBlock("G00X40.Z10.\nT0101\n", "G152");
    EXPECT_TRUE(recordsWithCode(kCurrentPositionCode).empty()) << "no groove offset in force";
}

} // namespace
