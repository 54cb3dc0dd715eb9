// Work offsets, coordinate setting, tool length compensation and reference returns, end
// to end through the block parser and the fixture definition.
#include "core/axis_table.h"
#include "engine/handlers/handler_fixture.h"
#include "handlers/axis_paths.h"
#include "handlers/length_comp.h"
#include "handlers/nc_handlers.h"
#include "handlers/work_offsets.h"
#include "kinematics/kin_path_record.h"
#include "motion/motion_state.h"
#include "tools/offset_memory.h"
#include "support/record_codes.h"

namespace {

// Fixture for blocks that shift the program's origin. Its few non-zero numbers make each sum
// traceable: common row X5, G54's row X100 Y100, G55's row X100, and tool lengths 50 and 20 for H1
// and H2. So X0 stands at machine X105 under both G54 and G55, while Y0 stands at 100 under G54
// and at 0 under G55.
class OffsetBlocks : public HandlerBlocks {
protected:
    void SetUp() override
    {
        // The table in the process settings is filled before the base SetUp because blocks work on
        // a run's own copy, which startRun takes from here.
        WorkOffsetTable& rows = ncProcessSettings().workOffsets;
        rows = WorkOffsetTable{};
        rows[1].coords[0] = 5.0;   // common row
        rows[2].coords = {100, 100, 0};
        rows[3].coords[0] = 100.0; // G55
        toolSetOffsetGeometry(1, 50.0);
        toolSetOffsetGeometry(2, 20.0);
        HandlerBlocks::SetUp();
        ncSetReferenceAxisValues(500, 400, 300, 101); // reference point 1 of the definition's axes
    }
    void TearDown() override
    {
        // Settings and tool geometry are global, so values left here would shift the positions of
        // tests that run later.
        ncProcessSettings() = ProcessSettings{};
        toolSetOffsetGeometry(1, 0.0);
        toolSetOffsetGeometry(2, 0.0);
        HandlerBlocks::TearDown();
    }
};

TEST_F(OffsetBlocks, WorkOffsetAddsItsRowToTheCommonRow)
{
    const auto records = run(L"G55");
    const auto event = withCode(records, 4601);
    ASSERT_EQ(event.size(), 1u);
    // The event carries the table row, not the G number: G55 is row 3, since row 1 is the common
    // one.
    EXPECT_EQ(event[0].values[0], 3.0);
    EXPECT_DOUBLE_EQ(ncWorkOffsets().workOffsetXYZ.x, 105.0);
    run(L"G90 G00 X0 Y0 Z0");
    EXPECT_DOUBLE_EQ(ncModal().machinePos.x, 105.0);
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 0.0);
    // the initial G54 of the definition selected row 2
    run(L"G54");
    EXPECT_DOUBLE_EQ(ncModal().machinePos.x, 105.0); // the machine does not move
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 0.0);   // 105 - (5 + 100)
    // The machine stands at Y0 and G54's row holds Y100, so 0 - 100 = -100.
    EXPECT_DOUBLE_EQ(ncModal().programPos.y, -100.0);
}

// The current-position record carries the work position, the tool-offset vector and the
// tool position: the machine position of the program origin, which places the following
// moves and the rotary centres of the kinematics.
TEST_F(OffsetBlocks, CurrentPositionRecordCarriesTheOriginOfTheFollowingMoves)
{
    run(L"G90 G00 X1. Y2. Z3.");
    const txpos machine = motPathMotion().lastPosition;
    EXPECT_DOUBLE_EQ(machine.x, 106.0); // G54 100 + common row 5
    const auto atG55 = withCode(run(L"G55"), 4010);
    ASSERT_EQ(atG55.size(), 1u);
    const std::vector<double> expected = {1, 2, 3, 0, 0, 0, 105, 0, 0, double(kLengthCancelled)};
    EXPECT_EQ(atG55[0].values, expected);
    EXPECT_DOUBLE_EQ(kinCurrentRecord().currentProgPos.x, 105.0);
    EXPECT_DOUBLE_EQ(motPathMotion().lastPosition.x, machine.x) << "an offset change does not move the tool";

    const auto atG43 = withCode(run(L"G43 H1"), 4010);
    ASSERT_EQ(atG43.size(), 1u);
    // Values 3 to 5 are the tool-offset vector, so H1's length appears as its Z; the origin in
    // values 6 to 8 stays free of it.
    EXPECT_DOUBLE_EQ(atG43[0].values[5], 50.0);
    EXPECT_DOUBLE_EQ(atG43[0].values[6], 105.0);
}

TEST_F(OffsetBlocks, CoordinateSettingShiftsByTheDifference)
{
    run(L"G90 G00 X100. Y0 Z10.");
    const txpos machine = ncModal().machinePos;
    run(L"G92 X0.");
    // The program stood at X100 and is now to read 0, so the shift is 100 - 0. Z is not named in
    // the block and keeps its 10.
    EXPECT_DOUBLE_EQ(ncCoordinateShift().coordinateShiftXYZ.x, 100.0);
    EXPECT_DOUBLE_EQ(ncModal().programPos.x, 0.0);
    EXPECT_DOUBLE_EQ(ncModal().programPos.z, 10.0);
    const auto moves = withCode(run(L"G00 X10."), kLineRecord);
    ASSERT_EQ(moves.size(), 1u);
    // The shift stays in force for later moves: 10 + shift 100 + offset 105 = 215, ten beyond the
    // 205 where the tool stood.
    EXPECT_DOUBLE_EQ(ncModal().machinePos.x, machine.x + 10.0);
}

TEST_F(OffsetBlocks, LengthOffsetGoesIntoForceWithoutMovingTheMachine)
{
    run(L"G90 G00 X0 Y0 Z100.");
    const double machineZ = ncModal().machinePos.z;
    const auto records = run(L"G43 H1");
    EXPECT_EQ(withCode(records, 4010).size(), 1u);
    EXPECT_DOUBLE_EQ(ncModal().toolLengthOffset.z, 50.0);
    EXPECT_EQ(ncModal().lengthCompMode, kLengthCompAxis);
    EXPECT_DOUBLE_EQ(ncModal().machinePos.z, machineZ);
    // With the machine still at 100, a length of 50 leaves the program reading 100 - 50.
    EXPECT_DOUBLE_EQ(ncModal().programPos.z, 50.0);
    run(L"G01 Z10. F100.");
    // Adding 100 turns the difference into a height above program zero, as the tool started at
    // Z100: 10 + 50 = 60.
    EXPECT_DOUBLE_EQ(ncModal().machinePos.z - machineZ + 100.0, 60.0);

    // a new H under G43 is carried by the next move
    run(L"H2");
    run(L"G01 Z10.");
    EXPECT_DOUBLE_EQ(ncModal().toolLengthOffset.z, 20.0);
    // The same programmed Z10. now ends at 10 + 20, so the block moves the tool although its end
    // point is unchanged.
    EXPECT_DOUBLE_EQ(ncModal().machinePos.z - machineZ + 100.0, 30.0);

    run(L"G49");
    EXPECT_EQ(ncModal().lengthCompMode, kLengthCancelled);
    EXPECT_DOUBLE_EQ(ncModal().toolLengthOffset.z, 0.0);
}

TEST_F(OffsetBlocks, LengthOffsetAndMoveInOneBlock)
{
    run(L"G90 G00 X0 Y0 Z100.");
    const double machineZ = ncModal().machinePos.z;
    const auto moves = withCode(run(L"G43 H1 Z10."), kLineRecord);
    ASSERT_EQ(moves.size(), 1u);
    // The offset is in force before the move of its own block is worked out, so one record reaches
    // 10 + 50.
    EXPECT_DOUBLE_EQ(ncModal().machinePos.z - machineZ + 100.0, 60.0);
    EXPECT_DOUBLE_EQ(ncModal().programPos.z, 10.0);
}

TEST_F(OffsetBlocks, ReferenceReturnGoesThroughTheIntermediatePoint)
{
    struct Case {
        const wchar_t* mode;
        const wchar_t* block;
        txpos intermediate;
        // Under G91 the zero words add nothing, so the intermediate point is the start (10, 20,
        // 30); under G90 they are the position X0 Y0. Z is unnamed and stays at 30 in both.
        int32_t incremental; // the block's mode: the records' flag and the mode after
    } cases[] = {{L"G90", L"G28 X0. Y0.", {0, 0, 30}, 0}, {L"G91", L"G28 X0. Y0.", {10, 20, 30}, 1}};
    for (const Case& c : cases) {
        // Each case starts a new run, so the mode and position left by the one before cannot reach
        // it.
        startRun();
        run(L"G90 G54 G00 X10. Y20. Z30.");
        run(c.mode);
        const auto records = run(c.block);
        const auto moves = withCode(records, kLineRecord);
        ASSERT_EQ(moves.size(), 2u) << c.mode;
        expectPoint(moves[0].values, c.intermediate.x, c.intermediate.y, c.intermediate.z);
        // Record values are program coordinates even under G91. Y is 400 - 100 = 300, and Z is not
        // returned because the block does not name it.
        expectPoint(moves[1].values, 395, 300, 30); // 500 - (100 + common 5)
        for (const MofRecord& m : records)
            EXPECT_EQ((m.header.flags & kMofFlagIncremental) != 0, c.incremental == 1) << c.mode << " " << m.code;
        for (const MofRecord& m : moves) {
            EXPECT_TRUE(m.header.flags & kMofFlagReferenceReturn);
            EXPECT_EQ(m.header.motionType, kMotionTypeRapid);
        }
        EXPECT_DOUBLE_EQ(ncModal().machinePos.x, 500.0);
        // The reference marking must end with the block, or later moves would carry it too.
        EXPECT_EQ(mofReferenceMoveCode(), 0);
        EXPECT_EQ(ncModal().incrementalMode, c.incremental) << c.mode;
    }
}

TEST_F(OffsetBlocks, RewindClearsOnlyTheRunsCopyOfTheOffsets)
{
    KeywordDefinition def;
    def.options[0][0] = 0;
    const wchar_t* option = L"g5x_clear";
    std::copy(option, option + 9, def.options[0].begin());
    // The handler is called directly, with its option placed in the keyword definition instead of
    // coming from a parsed block.
    kwRewindStop(ncCurrentBlockWords(), nullptr, &def);
    EXPECT_EQ(ncWorkOffsets().rows[3].coords[0], 0.0);
    EXPECT_EQ(ncProcessSettings().workOffsets[3].coords[0], 100.0);
    // A new run copies the settings again, which brings back the row the rewind cleared.
    startRun();
    EXPECT_EQ(ncWorkOffsets().rows[3].coords[0], 100.0);
}

} // namespace
