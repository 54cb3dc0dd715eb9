// The machine definition's control point: by default the program places the tool's tip; with
// the machine's zero point as control point it places the spindle's zero point, the mounted
// tool hanging its length and its holder's below it, and a length offset lifting the spindle.
// txshell cuts a slot across the 100 x 80 x 30 box with the example D10 end mill (60 long in
// a 60 long holder) on fanuc_mill.mch, and the volume the slot removes and the tip's end
// point are held against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_exit.h"
#include "support/machine_batch.h"

namespace {

constexpr double kToolAndHolder = 120.0;

// The D10 cutter runs across the whole box (X from -20 to 120) at the height given: its
// slot removes 10 x 100 x the depth below the box's top at Z30, and the tip ends at Z
// tipEnd after the last rapid to Z200.
struct Case {
    const char* name;
    const char* controlPoint; // the CTRL_POINT line, or none
    const char* approach;     // the block that brings the tool to the slot's height
    double depth;
    double tipEnd;
};

TEST(ControlPoint, TheProgrammedPointIsTheTipOrTheSpindleZeroPoint)
{
    const Case cases[] = {
        {"the tip by default", "", "G00 Z28.", 2.0, 200.0},
        {"the tip, a length offset moving only the spindle", "CTRL_POINT END_OF_TOOL\n", "G43 H1 Z28.", 2.0, 200.0},
        {"the spindle zero point 120 above the tip", "CTRL_POINT MACHINE_ZEROPT\n", "G00 Z148.", 2.0,
         200.0 - kToolAndHolder},
        {"the spindle zero point, a deeper slot", "CTRL_POINT MACHINE_ZEROPT\n", "G00 Z138.", 12.0,
         200.0 - kToolAndHolder},
        {"the spindle zero point lifted by the tool's length", "CTRL_POINT MACHINE_ZEROPT\n", "G43 H1 Z28.", 2.0,
         200.0},
    };
    const std::string machine = MachineBatch::definitionText("fanuc_mill.mch");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MachineBatch batch;
        const std::string program = std::string("G90 G54 G17 G40 G49\nG10 L10 P1 R120.\nT1 M06\nS1000 M03 M08\n") +
                                    "G00 X-20. Y40. Z200.\n" + c.approach + "\nG01 X120. F300.\nG00 Z200.\nM30\n";
        const ProgramOutcome run = batch.runDefinition(machine + c.controlPoint, program, "CUTVOLUME on\nCUT part.h\nPPOS\n");
        ASSERT_EQ(run.status, batchExitForOutput(run.output)) << run.output;
        EXPECT_EQ(batch.report(), "0,0,3\n") << run.output;
        const double volume = 10.0 * 100.0 * c.depth;
        EXPECT_NEAR(batch.cutVolume(), volume, 0.01 * volume) << run.output;
        const std::string tip = "X120.0000, Y40.0000, Z" + std::to_string(static_cast<int>(c.tipEnd)) + ".0000";
        EXPECT_NE(run.output.find(tip), std::string::npos) << tip << "\n" << run.output;
    }
}

} // namespace
