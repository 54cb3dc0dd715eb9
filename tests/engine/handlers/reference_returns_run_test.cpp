// Reference and home returns with U, V, W words, on a lathe where U and W are the
// incremental X (a diameter) and Z words and on a mill where they drive axes of their own:
// where the intermediate point and the fixed position of each return lie.
#include <string>
#include <vector>

#include "core/modal_state.h"
#include "engine/handlers/lathe_run_fixture.h"
#include "handlers/axis_paths.h"
#include "handlers/work_offsets.h"
#include "support/record_codes.h"

namespace {

// The two rapid moves of a return as the block put them.
std::vector<txpos> returnMoves()
{
    std::vector<txpos> out;
    for (const MofRecord& r : mofRecordedMotions())
        if (r.code == kLineRecord)
            out.push_back({r.values[0], r.values[1], r.values[2]});
    return out;
}

void expectAt(const txpos& p, const txpos& expected, const char* what)
{
    EXPECT_NEAR(p.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(p.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(p.z, expected.z, 1e-9) << what;
}

// Reference point 1 at X 300 (a diameter) Z 200, home position 0 at X 100 Z 150; the tool
// stands at X40 (radius 20) Z10 when the return starts.
class LatheReturn : public LatheRun {
protected:
    void TearDown() override
    {
        ncProcessSettings() = ProcessSettings{};
        LatheRun::TearDown();
    }
};

TEST_F(LatheReturn, IncrementalWordsGiveTheIntermediatePointOfAReferenceReturnOnly)
{
    struct Case {
        const char* block;
        txpos intermediate, end;
    };
    const Case cases[] = {
        {"G28U0W0", {20, 0, 10}, {150, 0, 200}},
        {"G28U10.W5.", {25, 0, 15}, {150, 0, 200}}, // U is a diameter: 5 more in radius
        {"G91G28U0W0", {20, 0, 10}, {150, 0, 200}},
        // the home return reads zero travels in place of every X, Y and Z word
        {"G30U0W0", {20, 0, 10}, {50, 0, 150}},
        {"G30U10.W5.", {20, 0, 10}, {50, 0, 150}},
    };
    loadWith({}, "RETURN_TO_HP G30\nSET_HOMEPOSITION 0 100. 0. 150.\n");
    ncSetReferenceAxisValues(300, 0, 200, 101); // reference point 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G00X40.Z10.\n", c.block);
        const std::vector<txpos> moves = returnMoves();
        ASSERT_EQ(moves.size(), 2u);
        expectAt(moves[0], c.intermediate, "intermediate point");
        expectAt(moves[1], c.end, "fixed position");
        expectAt(ncModal().programPos, c.end, "program position after the return");
    }
}

// U, V, W axes of their own at 10, 20, 30 in a frame that shifts them by 1, 2, 3; reference
// point 1 puts them at 50, 60, 70, a home position at 0; X, Y, Z stand at 1, 2, 3.
class AdditionalAxesReturn : public ProgramRun {
protected:
    void TearDown() override
    {
        ncProcessSettings() = ProcessSettings{};
        ProgramRun::TearDown();
    }
    static constexpr size_t kU = 4, kV = 5, kW = 6; // after X, Y, Z and the fixture's C
};

TEST_F(AdditionalAxesReturn, AxesPassTheirProgrammedPointAndEndAtTheFixedPosition)
{
    struct Case {
        const char* block;
        double uMid, wMid; // machine values at the intermediate point
        double uEnd, wEnd;
        txpos xyzEnd;
    };
    const Case cases[] = {
        {"G28U0W0", 1, 3, 50, 70, {1, 2, 3}},
        {"G28U5.W6.", 6, 9, 50, 70, {1, 2, 3}},
        {"G91G28U5.W6.", 16, 39, 50, 70, {1, 2, 3}},
        // a home return reads its words as travels and takes U, V, W to 0
        {"G30U0W0", 11, 33, 0, 0, {10, 20, 30}},
        {"G30U5.W6.", 16, 39, 0, 0, {10, 20, 30}},
    };
    WorkOffsetTable& rows = ncProcessSettings().workOffsets;
    rows[2].coords[6] = 1.0, rows[2].coords[7] = 2.0, rows[2].coords[8] = 3.0; // G54 U, V, W
    ncProcessSettings().referencePointXYZ[0] = {300, 200, 100};
    loadMachine("ADD_AXIS_1 U 5 X_AXIS\nADD_AXIS_2 V 6 Y_AXIS\nADD_AXIS_3 W 7 Z_AXIS\n"
                "MC_REF_POINT_U 50. 0 0 0\nMC_REF_POINT_V 60. 0 0 0\nMC_REF_POINT_W 70. 0 0 0\n"
                "SET_HOMEPOSITION 0 10. 20. 30.\nRETURN_TO_HP G30\n",
                {{"K5.3", "K5.3U5.3V5.3W5.3"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock("G90G54G01X1.Y2.Z3.U10.V20.W30.F100\n", c.block);
        const AxisValues& v = ncAxisValues();
        // the return refreshes the axes twice: prePrevious holds them at the first move
        EXPECT_NEAR(v.prePrevious[kU], c.uMid, 1e-9);
        EXPECT_NEAR(v.prePrevious[kW], c.wMid, 1e-9);
        EXPECT_NEAR(v.current[kU], c.uEnd, 1e-9);
        EXPECT_NEAR(v.current[kW], c.wEnd, 1e-9);
        EXPECT_NEAR(v.program[kU], c.uEnd - 1.0, 1e-9) << "the reference point in the frame";
        EXPECT_NEAR(v.program[kW], c.wEnd - 3.0, 1e-9);
        EXPECT_NEAR(v.current[kV], 22.0, 1e-9) << "V has no word and stays";
        const std::vector<txpos> moves = returnMoves();
        ASSERT_EQ(moves.size(), 2u);
        expectAt(moves[0], {1, 2, 3}, "no X, Y, Z travel to the intermediate point");
        expectAt(moves[1], c.xyzEnd, "fixed position");
    }
}

} // namespace
