// Cylindrical interpolation in programs run by the run driver: switching on and off in the
// ZX plane, developed lines and arcs going out as C angles, and refused blocks.
#include <cmath>

#include "core/modal_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/cylinder_coords.h"
#include "handlers/handler_support.h"
#include "support/record_codes.h"
#include "sl_angle.h"

namespace {

class CylinderCoords : public ProgramRun {
protected:
    // The options follow the code on the keyword's line. Left empty, arcs turn as on the outer
    // side, as the tests below show.
    void load(const std::string& options = "")
    {
        loadMachine("CYLINDERCOORD  G07.1  " + options + "\n");
    }
};

// With the mode on, the position is held in developed form: X is the axial Z, Y the arc length and
// Z the radial Y. The word C50. of G07.1 is the cylinder radius, so C90 becomes 50 * pi / 2 =
// 78.54.
TEST_F(CylinderCoords, SwitchOnAndOffInTheZxPlane)
{
    load();
    open("G90G18G00X10.Y20.Z30.C90.\nG07.1C50.\nG01Z40.C100.F100\nG07.1C0\nM30\n");
    step();
    // Clearing after the first block leaves only what the switching block itself records.
    mofClearRecordedMotions();
    step();
    // Both are references to live state, so the checks after later steps see the new values
    // without fetching them again.
    const ModalState& m = ncModal();
    const CylinderState& c = ncCylinderState();
    EXPECT_EQ(m.axisConvMode, 1249);
    // The developed surface is worked in XY although the program chose G18; switching off must
    // bring ZX back.
    EXPECT_EQ(m.planeCode, kPlaneXY);
    EXPECT_DOUBLE_EQ(m.programPos.x, 30.0);
    EXPECT_NEAR(m.programPos.y, 50 * kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(m.programPos.z, 20.0);
    EXPECT_DOUBLE_EQ(c.lastAxial, 30.0);
    EXPECT_DOUBLE_EQ(c.lastRadial, 20.0);
    EXPECT_TRUE(mofRecordedMotions().empty()) << "switching runs no move";
    step(); // axial Z40, C100 degrees
    const auto points = recordsWithCode(kMultiAxisRecord);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_DOUBLE_EQ(points[0].values[0], 10.0) << "X stays where the mode began";
    EXPECT_DOUBLE_EQ(points[0].values[1], 20.0);
    EXPECT_DOUBLE_EQ(points[0].values[2], 40.0) << "the axial coordinate";
    EXPECT_NEAR(m.programRotary.z, 100.0, 1e-9);
    EXPECT_NEAR(m.programPos.y, 50 * 100 * kPi / 180, 1e-9);
    EXPECT_DOUBLE_EQ(ncWord(kCylinderSpareY)->present, 0) << "no Y word was programmed";
    step(); // off at (40, arc of 100 degrees, 20)
    EXPECT_EQ(m.axisConvMode, kAxisConvNone);
    EXPECT_EQ(m.planeCode, kPlaneZX);
    EXPECT_DOUBLE_EQ(m.programPos.x, 10.0);
    EXPECT_DOUBLE_EQ(m.programPos.y, 20.0);
    EXPECT_DOUBLE_EQ(m.programPos.z, 40.0);
    EXPECT_NEAR(m.programRotary.z, 100.0, 1e-9);
}

// Switching off turns the developed position back: axial into Z, the arc length into C.
TEST_F(CylinderCoords, SwitchOffTakesTheAngleFromTheArcCoordinate)
{
    load();
    open("G90G18G00X10.Y20.Z30.C90.\nG07.1C50.\nG07.1C0\nM30\n");
    step(2);
    // The arc length is overwritten by hand so that it disagrees with the C90 of the program. Only
    // an angle worked out from the position, 100 / 50 = 2 radians, passes.
    ncModal().programPos = {40, 100, 20};
    step();
    const ModalState& m = ncModal();
    EXPECT_DOUBLE_EQ(m.programPos.x, 10.0);
    EXPECT_DOUBLE_EQ(m.programPos.y, 20.0);
    EXPECT_DOUBLE_EQ(m.programPos.z, 40.0);
    EXPECT_NEAR(m.programRotary.z, 100.0 / 50.0 * 180.0 / kPi, 1e-9) << "114.59 degrees";
}

// The point count is one more than the number of pieces: a quarter turn gives 90 / 15 + 1 = 7, the
// full circle 24 + 1 = 25 and the half turn 12 + 1 = 13.
TEST_F(CylinderCoords, DevelopedArcsArePiecesOfAtMostFifteenDegrees)
{
    struct Case {
        const char* arc;
        size_t points;
    };
    // radius 50: C11.459 is an arc length of 10 (within the arc tolerance)
    const Case cases[] = {{"G02X10.C11.459I10.", 7}, {"G02I10.", 25}, {"G03X20.C0I10.", 13}};
    for (const Case& c : cases) {
        load("inner");
        runLastBlock("G90G17G00X0Y0Z0C0\nG07.1C50.\n", std::string(c.arc) + "F100");
        const auto points = recordsWithCode(kMultiAxisRecord);
        ASSERT_EQ(points.size(), c.points) << c.arc;
        // The third value is the axial coordinate. An arc without an X word is the full circle,
        // which ends where it began, at 0.
        EXPECT_NEAR(points.back().values[2], std::string(c.arc).find("X20") != std::string::npos ? 20.0
                                             : std::string(c.arc).find("X10") != std::string::npos ? 10.0
                                                                                                     : 0.0,
                    1e-6)
            << "the last piece ends at the arc's end: " << c.arc;
    }
}

// The same block as the quarter turn above now sweeps 270 degrees, so 270 / 15 = 18 pieces and 19
// points.
TEST_F(CylinderCoords, OuterSideTurnsArcsTheOtherWay)
{
    load();
    runLastBlock("G90G17G00X0Y0Z0C0\nG07.1C50.\n", "G02X10.C11.459I10.F100");
    EXPECT_EQ(recordsWithCode(kMultiAxisRecord).size(), 19u) << "three quarters the other way round";
}

// Without a C word there is no radius and the mode stays off. An unknown option is only reported,
// whether it stands alone or after a known one.
TEST_F(CylinderCoords, RefusedBlocks)
{
    load();
    runLastBlock("G90G18G00X10.Y20.Z30.\n", "G07.1");
    EXPECT_EQ(timesReported(kMsgCylinderWithoutC), 1);
    EXPECT_EQ(ncModal().axisConvMode, kAxisConvNone);
    for (const char* options : {"sideways", "outer  upward"}) {
        load(options);
        runLastBlock("G90G18G00X10.Y20.Z30.\n", "G07.1C50.");
        EXPECT_EQ(timesReported(kMsgCylinderOption), 1) << options;
        EXPECT_EQ(ncModal().axisConvMode, 1249) << "the mode stays on: " << options;
    }
}

} // namespace
