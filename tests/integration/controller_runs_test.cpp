// What a controller's own rules do to a run, as a user meets them: txshell cuts a program on a
// definition of machines/ into the 100 x 80 x 30 box, and the cut volume and the batch's error
// count are held against figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "sl_angle.h"
#include "support/machine_batch.h"
#include "support/batch_exit.h"

namespace {

// The D10 end mill's slot from X10 to X60 at Y20, `depth` deep.
double slotVolume(double depth) { return (2.0 * 5.0 * 50.0 + kPi * 25.0) * depth; }

struct Outcome {
    std::string report; // the batch manager's line: errors, warnings, status
    double cutVolume;
};

// Cuts the program on the definition with the cut volume on, in a scratch folder of its own.
Outcome run(const std::string& machine, const std::string& program)
{
    const MachineBatch batch;
    const ProgramOutcome outcome = batch.run(machine, program, "CUTVOLUME on\nCUT part.h\n");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    return {batch.report(), batch.cutVolume()};
}

// The 16M keeps no wear values: offset H1 adds the value 200 numbers further on, so H1 of 5
// with 2 at P201 is a length of 7 (no tool is mounted yet, which the definition would measure
// H1 from). The slot is cut as deep as the length the control took; L11, which writes wear
// on other FANUC controls, writes nothing here.
TEST(ControllerRun, Fanuc16MOffsetAddsTheValueTwoHundredFurtherOn)
{
    struct Case {
        const char* name;
        const char* offsetBlock;
        double length;
    } cases[] = {
        {"no second value", "", 5.0},
        {"P201 R2.", "G10 L10 P201 R2.\n", 7.0},
        {"L11 writes no wear", "G10 L11 P1 R2.\n", 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = run("fanuc_16m.mch", std::string("%\nO1000\nG90 G21 G17 G40 G49 G80\nG10 L10 P1 R5.\n") +
                                                     c.offsetBlock +
                                                     "G43 H1 Z50.\n#100=#5083\nT1 M06\nG54 G00 X10. Y20. Z35.\n"
                                                     "S3000 M03 M08\nG01 Z[30.-#100] F300.\nX60. F600.\nG00 Z35.\nM30\n%\n");
        EXPECT_EQ(out.report, "0,0,3\n");
        EXPECT_NEAR(out.cutVolume, slotVolume(c.length), 0.01 * slotVolume(c.length));
    }
}

// A TOSNUC program named by "$" heads with its name and G65 calls it by that name: the slot
// of program SLOT at X35, 2 deep from Y10 to Y70 (60 long); "O" names stay as they were.
TEST(ControllerRun, TosnucDollarNameCallsItsProgram)
{
    const double slot = (2.0 * 5.0 * 60.0 + kPi * 25.0) * 2.0;
    for (const char* letter : {"$", "O"}) {
        SCOPED_TRACE(letter);
        const std::string name = std::string(letter) + "SLOT";
        const Outcome out = run("tosnuc_m.mch", "O3000\nG90 G17 G40 G80 G54\nT1 M06\nS3000 M03 M08\nG65 " + name +
                                                    " A35. Q2.\nM30\n" + name +
                                                    "\nG00 X[VA] Y10. Z32.\nG01 Z[30.-VQ] F300.\nY70. F600.\n"
                                                    "G00 Z50.\nM99\n");
        EXPECT_EQ(out.report, "0,0,3\n");
        EXPECT_NEAR(out.cutVolume, slot, 0.01 * slot);
    }
}

// CYCLE800's direct mode gives the rotary positions: on the SIEMENS mill with a B head, B30
// turns the frame 30 degrees about Y (the head tilts the tool that way), so the frame's
// (10, 0, 0) is the work's (10 cos 30, 0, -10 sin 30) = (8.6603, 0, -5), and B-30 puts it at
// (8.6603, 0, 5). The head turns to the B given whichever way the call's direction points:
// B-30 meets the stroke of B from 0 to 90 (-5021), B30 does not.
TEST(ControllerRun, SiemensSwivelToRotaryPositionsGiven)
{
    std::string swivelHead = MachineBatch::definitionText("siemens.mch");
    swivelHead.replace(swivelHead.find("Z_AXIS      Z  3  +GZ"), 21,
                       "Z_AXIS      Z  3  +GZ\nB_AXIS      B  4  +GB\nC_AXIS      C  5  +GC\n"
                       "MULTIAXIS   SPN_B 0 0 0 1 1 1 0\nAXIS_LIMIT_MINMAX 4 0. 90.");
    struct Case {
        const char* name;
        const char* swivel;
        const char* report;
        const char* endsAt;
        const char* error = nullptr; // the message the run reports, if any
    } cases[] = {
        {"B30, plus", "CYCLE800(0,\"TC1\",0,192,0,0,0,30,0,0,0,0,0,1,0)", "0,0,3\n", "X8.6603, Y0.0000, Z-5.0000"},
        {"B30, minus", "CYCLE800(0,\"TC1\",0,192,0,0,0,30,0,0,0,0,0,-1,0)", "0,0,3\n", "X8.6603, Y0.0000, Z-5.0000"},
        {"B-30, plus", "CYCLE800(0,\"TC1\",0,192,0,0,0,-30,0,0,0,0,0,1,0)", "1,0,3\n", "X8.6603, Y0.0000, Z5.0000", "error -5021"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MachineBatch batch;
        const ProgramOutcome outcome = batch.runDefinition(
            swivelHead, std::string("T1 D1\nG00 X0 Y0 Z50 S3000 M03 M08\n") + c.swivel + "\nG01 X10 Y0 Z0 F100\nM30\n", "CUT part.h\nPPOS\n");
        EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        EXPECT_EQ(batch.report(), c.report) << outcome.output;
        EXPECT_NE(outcome.output.find(std::string("$  ") + c.endsAt), std::string::npos) << outcome.output;
        if (c.error) {
            EXPECT_NE(outcome.output.find(c.error), std::string::npos) << outcome.output;
        }
    }
}

} // namespace

namespace {

// A write on the OSP controls and what a later read of the variable gives, shown by a move
// to X of that value: the classic controls keep a value in every row (VPAI too; the alarm
// word without raising the alarm) except the VDIN placeholder, the table controls keep it
// only in their writable rows. A write nothing can store is dropped without a word.
TEST(ControllerRun, OspWritesAreKeptOrDroppedAsTheControlKeepsThem)
{
    struct Case {
        const char* machine;
        const char* write;
        const char* read;
        const char* endsAt;
        const char* report = "0,0,3\n";
        const char* message = nullptr;
    } cases[] = {
        {"osp7000.mch", "VPAI=3", "VPAI", "X3.0000"},
        {"osp7000.mch", "VDIN=9", "VDIN", "X0.0000"},
        {"osp7000.mch", "VRSTT=4", "VRSTT", "X4.0000"},
        {"osp7000.mch", "VALRM=5", "VALRM", "X5.0000"},
        {"osp7000.mch", "VC2001=1", "VC2001", "X0.0000"},
        {"osp_m.mch", "VPAI=3", "VPAI", "X3.1416"},
        {"osp_m.mch", "VDIN=9", "VDIN", "X0.0000"},
        {"osp_m.mch", "VNTOL=5", "VNTOL", "X0.0000"},
        {"osp_m.mch", "VC2001=1", "VC2001", "X0.0000"},
        {"osp_m.mch", "VALRM=5", "VALRM", "X0.0000", "1,0,3\n", "error -2099: The program raised an alarm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " " + c.write);
        const MachineBatch batch;
        const ProgramOutcome outcome = batch.run(
            c.machine, std::string("G90 G17 G40 G80\n") + c.write + "\nVC1=" + c.read + "\nG00 X=VC1 Y0 Z200.\nM30\n",
            "CUT part.h\nPRINTPOSITION\n");
        EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        EXPECT_EQ(batch.report(), c.report) << outcome.output;
        EXPECT_NE(outcome.output.find(std::string("$  ") + c.endsAt + ", Y0.0000, Z200.0000"), std::string::npos)
            << outcome.output;
        if (c.message) {
            EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
        }
    }
}

} // namespace

namespace {

// With M98H a G22 block's H word is the stroke check's, so the length H1 of 120 stays and a
// tip programmed at Z28 cuts a 2 deep slot across the box. An H2 of 100 the control took as
// the length would put the tip 20 lower, a 22 deep slot.
TEST(ControllerRun, FanucM98HKeepsAG22BlocksHWordOffTheLength)
{
    struct Case {
        const char* name;
        const char* options;
        const char* hBlock;
        double depth;
    } cases[] = {
        {"M98H, G22 H2", " M98H", "G22 H2", 2.0},
        {"M98H, H2 alone", " M98H", "H2", 22.0},
        {"no M98H, G22 H2", "", "G22 H2", 22.0},
    };
    std::string machine = MachineBatch::definitionText("fanuc_mill.mch") + "CTRL_POINT MACHINE_ZEROPT\n";
    machine.replace(machine.find("68.2\n"), 5, "68.2 22\n");
    // the lengths are the G10 values, not measured from the mounted tool
    machine.replace(machine.find("H  set_length"), 13, "H");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string definition = machine;
        definition.insert(definition.find('\n', definition.find("\nMACRO") + 1), c.options);
        const MachineBatch batch;
        const std::string program = std::string("G90 G54 G17 G40 G49\nG10 L10 P1 R120.\nG10 L10 P2 R100.\nT1 M06\n") +
                                    "S1000 M03 M08\nG43 H1\n" + c.hBlock +
                                    "\nG00 X-20. Y40. Z200.\nG00 Z28.\nG01 X120. F300.\nG00 Z200.\nM30\n";
        const ProgramOutcome run = batch.runDefinition(definition, program, "CUTVOLUME on\nCUT part.h\n");
        ASSERT_EQ(run.status, batchExitForOutput(run.output)) << run.output;
        EXPECT_EQ(batch.report(), "0,0,3\n") << run.output;
        const double volume = 10.0 * 100.0 * c.depth;
        EXPECT_NEAR(batch.cutVolume(), volume, 0.01 * volume) << run.output;
    }
}

} // namespace
