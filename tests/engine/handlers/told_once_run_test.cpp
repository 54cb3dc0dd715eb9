// A faulty block is told once: the reset's search run meets every block before the run does,
// and a message the handlers report in both passes would be listed and counted twice. Each
// program is reset and run whole by the run driver, and every message since the open counts.
#include "engine/handlers/program_run_fixture.h"
#include "handlers/feed_dwell.h"
#include "handlers/coordinate_transforms.h"
#include "handlers/length_comp.h"
#include "handlers/polar_coordinates.h"
#include "handlers/radius_comp.h"
#include "motion/interpolators.h"

namespace {

constexpr const char* kBindings = "ROTATE_ON       G68.1  spatial\n"
                                  "ROTATE_ON       G68.2  feature\n"
                                  "ROTATE_CANCEL   G69\n"
                                  "SCALE_ON        G51\n"
                                  "SCALE_CANCEL    G50\n"
                                  "SELECT_MPM      G94\n"
                                  "SELECT_MPR      G95\n"
                                  "POLARCOORD_ON   G12.3  XC\n"
                                  "POLARCOORD_CANCEL  G13.1\n"
                                  "RADIUS_COMP_LEFT_SEICOS  G141\n";

class ToldOnceRun : public ProgramRun {
protected:
    void runFromTheReset(const std::string& blocks)
    {
        msgRebuildFilteredList(0);
        open("G90G00X0Y0Z0\n" + blocks + "M30\n");
        for (int i = 0; i < 4 && !engRunState().mainProgramEnded; ++i)
            contexec();
    }
};

TEST_F(ToldOnceRun, EachHandlerMessageOfAFaultyBlockIsListedAndCountedOnce)
{
    struct Case {
        const char* name;
        const char* blocks;
        long message;
    };
    const Case cases[] = {
        {"feature rotation without a vector", "G68.2X0Y0Z0I0J0K0\nG69\n", kMsgFeatureVectorZero},
        {"second spatial rotation", "G68.1A0B0C90.\nG68.1A0B0C45.\nG69\n", kMsgRotationAlreadyActive},
        {"Euler order", "G68.2X0Y0Z0I0J0K1.P1.Q999.\nG69\n", kMsgEulerOrder},
        {"scale factor zero", "G51X0Y0P0\n", kMsgBadWordValue},
        {"D number beyond the offsets", "D3000\n", kMsgRadiusNumberRange},
        {"H number beyond the offsets", "H3000\n", kMsgLengthNumberRange},
        {"feed per revolution without a spindle speed", "G95G01X1.F0.1\nG94\n", kMsgNoSpindleSpeed},
        {"feed too fast near the pole", "G00X40.C0.\nG12.3\nG01X-40.C1.F1000\nG13.1\n", kMsgPolarFeedNearPole},
        {"SEICOS compensation outside the diameter mode", "G141X10.\n", kMsgSeicosCompNotDiameterMode},
        {"arc whose end is off its circle", "G01X10.F100.\nG02X20.Y0I4.J0\n", kMsgArcRadiusMismatch},
    };
    loadMachine(kBindings, {{"ADDRESS     GM/", "ADDRESS     GM/A5.3B5.3"}, {"D3H3", "D5H5"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runFromTheReset(c.blocks);
        EXPECT_EQ(timesReported(c.message), 1);
    }
}

} // namespace
