// Setting the current position by shifting the coordinate system (G92) on a machine whose
// U, V, W axes are axes of their own: the shift takes their words as it takes X, Y and Z.
#include <array>

#include "core/work_offset_state.h"
#include "engine/handlers/program_run_fixture.h"
#include "handlers/axis_paths.h"

namespace {

// U, V, W parallel to X, Y, Z, standing at 10, 20, 30 before the block.
class AdditionalAxesOrigin : public ProgramRun {
protected:
    void SetUp() override
    {
        ProgramRun::SetUp();
        loadMachine("ADD_AXIS_1 U 5 X_AXIS\nADD_AXIS_2 V 6 Y_AXIS\nADD_AXIS_3 W 7 Z_AXIS\n",
                    {{"K5.3", "K5.3U5.3V5.3W5.3"}, {"SET_COORDINATE      G92", "SET_ORIGIN          G92"}});
    }
    static constexpr size_t kU = 4; // after X, Y, Z and the fixture's C
    static constexpr const char* kBefore = "G90G00X1.Y2.Z3.U10.V20.W30.\n";

    static std::array<double, 3> uvw(const std::array<double, kAxisCount>& values)
    {
        return {values[kU], values[kU + 1], values[kU + 2]};
    }
};

TEST_F(AdditionalAxesOrigin, WordsBecomeTheProgrammedValuesWithoutMovingTheAxes)
{
    struct Case {
        const char* block;
        txpos shift;
        std::array<double, 3> program;
    };
    const Case cases[] = {
        {"G92U0.", {10, 0, 0}, {0, 20, 30}},
        {"G92U0.W5.", {10, 0, 25}, {0, 20, 5}},
        {"G92V-4.", {0, 24, 0}, {10, -4, 30}},
        {"G92X0.", {0, 0, 0}, {10, 20, 30}}, // no word of theirs: U, V, W keep everything
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        runLastBlock(kBefore, c.block);
        const CoordinateShift& shift = ncCoordinateShift();
        EXPECT_NEAR(shift.coordinateShiftUVW.x, c.shift.x, 1e-9);
        EXPECT_NEAR(shift.coordinateShiftUVW.y, c.shift.y, 1e-9);
        EXPECT_NEAR(shift.coordinateShiftUVW.z, c.shift.z, 1e-9);
        const std::array<double, 3> machine{10, 20, 30};
        EXPECT_EQ(uvw(ncAxisValues().current), machine) << "the setting moves no axis";
        EXPECT_EQ(uvw(ncAxisValues().program), c.program);

        // a later absolute move lands in the shifted frame
        runLastBlock(std::string(kBefore) + c.block + "\n", "G00U5.V5.W5.");
        const std::array<double, 3> reached{5 + c.shift.x, 5 + c.shift.y, 5 + c.shift.z};
        EXPECT_EQ(uvw(ncAxisValues().current), reached);
    }
}

} // namespace
