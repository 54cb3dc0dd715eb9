// Programs written the way each controller's programmers write them, run as a user runs them:
// txshell runs a batch on the definition of machines/, and the cut, the hole report and the
// batch's error count are held against figures worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sl_angle.h"
#include "support/batch_exit.h"
#include "support/machine_batch.h"

namespace {

class DialectMachineRun : public ::testing::Test {
protected:
    // Cuts the program into the box on the machine's definition with the hole check and the
    // cut volume on.
    void run(const std::string& machine, const std::string& program, const std::string& result = "0,0,3\n")
    {
        const ProgramOutcome outcome =
            batch_.run(machine, program, "HOLECHECK on\nCUTVOLUME on\nCUT part.h\nHOLECHECK report holes.csv\n");
        output_ = outcome.output;
        // a run error is the report's and the exit status's
        ASSERT_EQ(outcome.status, result.rfind("0,", 0) == 0 ? 0 : kBatchRanWithErrorsExit) << outcome.output;
        EXPECT_EQ(batch_.report(), result) << outcome.output;
    }
    // The batch's own commands after the set-up (which loads job.tol).
    ProgramOutcome runCommands(const std::string& machine, const std::string& program, const std::string& commands)
    {
        return batch_.run(machine, program, commands);
    }
    double cutVolume() const { return batch_.cutVolume(); }
    // What the run wrote on its standard output and error.
    const std::string& output() const { return output_; }
    std::vector<std::string> cutVolumeRows() const { return csvLines(readBytes(batch_.file(L"part.csv"))); }
    // The length of each move the cut-volume file lists.
    std::vector<double> moveLengths() const
    {
        const std::vector<std::string> rows = cutVolumeRows();
        std::vector<double> lengths;
        for (size_t i = 1; i + 1 < rows.size(); ++i)
            lengths.push_back(csvNumberAt(rows[i], 4));
        return lengths;
    }
    std::vector<std::string> holeRows() const
    {
        std::vector<std::string> rows = csvLines(readBytes(batch_.file(L"holes.csv")));
        if (!rows.empty())
            rows.erase(rows.begin());
        return rows;
    }

private:
    const MachineBatch batch_{};
    std::string output_;
};

// The D10 end mill runs 2 deep along X from (10, 20) to (60, 20), RND R5, then along Y to
// (60, 50): its centre path is 45 straight, a quarter circle of radius 5 and 25 straight, and
// with the tool radius equal to the rounding radius the swept area is 2 r L + pi r^2. A sharp
// corner would sweep r^2 (4 - pi) / 4 more outside it.
TEST_F(DialectMachineRun, HeidenhainRndCutsTheRoundedCorner)
{
    run("heidenhain.mch", "BEGIN PGM PART MM\nTOOL CALL 1 Z S3000\nL Z+35 FMAX M03 M08\nL X+10 Y+20 FMAX\nL Z+28 F300\n"
                          "L X+60 F600\nRND R5\nL Y+50\nL Z+35 FMAX\nEND PGM PART MM\n");
    const double r = 5.0, length = 45.0 + kPi / 2.0 * 5.0 + 25.0;
    const double exact = (2.0 * r * length + kPi * r * r) * 2.0;
    EXPECT_NEAR(cutVolume(), exact, 0.005 * exact);
}

// ENTOOL defines a D10 bull-nose mill with a corner radius of 2 as tool 99, on a definition
// with a tool file for it and on one without: it plunges 1 deep into the box at (10, 20) and
// slots to X60. Across the slot the 3 wide flat bottom and the corner arcs w(z) =
// sqrt(4 - (2 - z)^2) over the depth sweep 6 + 2 (2 pi / 3 - sqrt 3 / 2); the two ends add
// the tool's own volume down to the depth, pi (9 + 4 pi - 3 sqrt 3 + 5 / 3).
TEST_F(DialectMachineRun, TheEntoolToolCutsAndTheCutVolumeFileListsIt)
{
    const double section = 6.0 + 2.0 * (2.0 * kPi / 3.0 - std::sqrt(3.0) / 2.0);
    const double ends = kPi * (9.0 + 4.0 * kPi - 3.0 * std::sqrt(3.0) + 5.0 / 3.0);
    const double exact = 50.0 * section + ends; // 479.50
    for (const char* machine : {"fanuc_mill.mch", "fanuc_16m.mch"}) {
        SCOPED_TRACE(machine);
        run(machine, "%\nO1000\nG90 G21 G17 G40 G49 G80\nENTOOL BULLNOSE 10 50 20 2 0 0 0 3\nS3000 M03 M08\n"
                     "G00 X10. Y20. Z35.\nG01 Z29. F300.\nX60. F600.\nG00 Z50.\nM30\n%\n");
        EXPECT_NEAR(cutVolume(), exact, 0.005 * exact);
        const std::vector<std::string> rows = cutVolumeRows();
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[1].substr(0, 6), "1,T99,");
        EXPECT_NEAR(csvNumberAt(rows[3], 2), exact, 0.005 * exact) << "the total";
    }
}

// Tools loaded while CUTVOLUME is on have their removed volume listed as the tools it found:
// the tool file loaded again after the switch, the D10 end mill's slot 2 deep from X10 to X40.
TEST_F(DialectMachineRun, ToolsLoadedWhileTheCutVolumeIsOnAreListed)
{
    const ProgramOutcome outcome =
        runCommands("fanuc_mill.mch",
                    "%\nO1000\nG90 G17 G54\nT1 M06\nG00 X10. Y40. Z35. S3000 M03 M08\nG01 Z28. F300.\nX40. F600.\n"
                    "G00 Z35.\nM30\n%\n",
                    "CUTVOLUME on\nLOADTOOLSET job.tol\nCUT part.h\n");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const double slot = (2.0 * 5.0 * 30.0 + kPi * 25.0) * 2.0;
    EXPECT_NEAR(cutVolume(), slot, 0.005 * slot) << "the rows";
    const std::vector<std::string> rows = cutVolumeRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1].substr(0, 5), "1,T1,");
    EXPECT_NEAR(csvNumberAt(rows.back(), 2), slot, 0.005 * slot) << "the total";
}

// A comment left open in a block after M30 is told at its own line of the program, and the
// program O1234 behind it is still found: the D10 end mill's slot 2 deep from X10 to X40.
TEST_F(DialectMachineRun, AnOpenCommentIsToldAtItsLineAndTheProgramsAfterItAreFound)
{
    run("fanuc_mill.mch",
        "%\nO1000\nG90 G17 G54\nT1 M06\nM98 P1234\nM30\nG00 X10. (OPEN COMMENT\nO1234\nG00 X10. Y40. Z35. S3000 M03 M08\n"
        "G01 Z28. F300.\nX40. F600.\nG00 Z35.\nM99\n%\n",
        "1,0,3\n");
    EXPECT_NE(output().find("part.h:7: error -2034: A comment is not closed before the end of its block"),
              std::string::npos)
        << output();
    const double slot = (2.0 * 5.0 * 30.0 + kPi * 25.0) * 2.0;
    EXPECT_NEAR(cutVolume(), slot, 0.005 * slot);
}

// While a call runs, the block it returns to is marked in the text in place of its line end:
// a message of the called program still names its own line.
TEST_F(DialectMachineRun, AMessageInACalledProgramNamesItsLine)
{
    run("fanuc_mill.mch", "%\nO1000\nM98 P1234\nM30\nO1234\nG00 X10.\n#3000=44\nM99\n%\n", "1,0,3\n");
    EXPECT_NE(output().find("part.h:7: error -2099"), std::string::npos) << output();
}

// A hole drilled after a datum shift to (50, 40) and a rotation by 90 degrees: X+20 Y+0 lands
// at (50, 60), and the hole report lists it there.
TEST_F(DialectMachineRun, HeidenhainRotationMovesTheHoleAndTheReportFollows)
{
    run("heidenhain.mch", "BEGIN PGM PART MM\nTOOL CALL 3 Z S1500\nL Z+50 FMAX M03 M08\nCYCL DEF 7.0 DATUM SHIFT\n"
                          "CYCL DEF 7.1 X+50\nCYCL DEF 7.2 Y+40\nCYCL DEF 10.0 ROTATION\nCYCL DEF 10.1 ROT+90\n"
                          "CYCL DEF 200 DRILLING ~\nQ200=2 ;SET-UP CLEARANCE ~\nQ201=-10 ;DEPTH ~\n"
                          "Q206=150 ;FEED RATE FOR PLUNGING ~\nQ202=10 ;PLUNGING DEPTH ~\nQ210=0 ;DWELL TIME AT TOP ~\n"
                          "Q203=+30 ;SURFACE COORDINATE ~\nQ204=5 ;2ND SET-UP CLEARANCE ~\nQ211=0 ;DWELL TIME AT DEPTH\n"
                          "L X+20 Y+0 FMAX M99\nL Z+100 FMAX\nEND PGM PART MM\n");
    const std::vector<std::string> rows = holeRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NEAR(csvNumberAt(rows[0], 1), 50.0, 1e-3);
    EXPECT_NEAR(csvNumberAt(rows[0], 2), 60.0, 1e-3);
    // the hole was cut there: a D8 hole 10 deep to the point (its 2.4 mm cone counts a third)
    const double hole = kPi * 16.0 * (10.0 - 2.4 + 2.4 / 3.0);
    EXPECT_NEAR(cutVolume(), hole, 0.02 * hole);
}

// The radius a compensated path keeps off the contour is the controller's offset of the D
// number: on HEIDENHAIN the tool's radius with the TOOL CALL's DR (T2 is the D6 ball mill),
// on FANUC the geometry with the wear that G10 L13 sets. The start-up from the contour's
// first point runs that radius to the left of the first move along X.
TEST_F(DialectMachineRun, TheCompensatedPathKeepsTheControllersOffset)
{
    struct Case {
        const char* machine;
        const char* program;
        double radius;
    };
    const Case cases[] = {
        {"heidenhain.mch",
         "BEGIN PGM PART MM\nTOOL CALL 2 Z S1000 DL+0.2 DR-0.1\nL Z+35 FMAX M03 M08\nL X+0 Y+0 RL F600\nL X+50 Y+0\n"
         "END PGM PART MM\n",
         2.9},
        {"heidenhain.mch",
         "BEGIN PGM PART MM\nTOOL CALL 2 Z S1000\nL Z+35 FMAX M03 M08\nL X+0 Y+0 RL F600\nL X+50 Y+0\nEND PGM PART MM\n", 3.0},
        {"fanuc_mill.mch", "G90 G17 G54\nT1 M06\nG10 L13 P1 R-0.1\nG00 X0 Y0 Z35. S3000 M03 M08\nG41 D1 G01 X0 Y0 F600.\nX50.\nM30\n",
         4.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        run(c.machine, c.program, "0,0,3\n");
        const std::vector<double> lengths = moveLengths();
        ASSERT_EQ(lengths.size(), 2u);
        EXPECT_NEAR(lengths[0], c.radius, 1e-6);
        EXPECT_NEAR(lengths[1], 50.0, 1e-6);
    }
}

// On TOSNUC_M a move block inside a canned cycle keeps the cycle, which drills at the move's
// end, until G80: three holes at X10, X30 and X40; elsewhere the move cancels the cycle and
// the drill only moves (one hole). Each hole runs the D8 drill from R32 to Z20 at F100.
TEST_F(DialectMachineRun, AMoveInsideACycleDrillsOnTosnucAndCancelsElsewhere)
{
    struct Case {
        const char* machine;
        std::vector<double> holes; // X of each hole at Y40
    };
    const Case cases[] = {{"tosnuc_m.mch", {10, 30, 40}}, {"fanuc_mill.mch", {10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        run(c.machine, "G90 G17 G54\nT3 M06\nG00 X10. Y40. Z50. S1000 M03 M08\nG99 G81 X10. R32. Z20. F100.\nG01 X30.\nX40.\nG80\n"
                       "G00 Z50.\nM30\n",
            c.holes.size() == 1 ? "0,2,3\n" : "0,0,3\n"); // the cancelled cycle's drill moves in the air, twice
        const std::vector<std::string> rows = holeRows();
        ASSERT_EQ(rows.size(), c.holes.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(csvNumberAt(rows[i], 1), c.holes[i], 1e-3);
            EXPECT_NEAR(csvNumberAt(rows[i], 2), 40.0, 1e-3);
        }
        const double hole = kPi * 16.0 * (10.0 - 2.4 + 2.4 / 3.0); // 10 deep into the box, the cone a third
        EXPECT_NEAR(cutVolume(), hole * c.holes.size(), 0.02 * hole * c.holes.size());
    }
}

// A FANUC program between tape marks that sets its work offset with G10 and ends at machine
// Z0 with G53: G10 puts the work's zero at machine X50, so the D10 end mill's slot from X-40
// to X10 of the work lies in the box (machine X10 to X60), 2 deep; without the offset most
// of it would lie outside. The stock's boards lie 0.21 mm apart: the slot's walls count to
// within a percent.
TEST_F(DialectMachineRun, FanucTapeMarkG10AndG53)
{
    run("fanuc_mill.mch", "%\nO1000 (SLOT)\nG90 G21 G17 G40 G49 G80\nG10 L2 P1 X50. Y0 Z0\nG54 G00 X-40. Y20. Z35.\n"
                          "T1 M06\nS3000 M03 M08\nG01 Z28. F300.\nX10. F600.\nG00 Z35.\nG53 Z0.\nM05\nM30\n%\n");
    const double exact = (2.0 * 5.0 * 50.0 + kPi * 25.0) * 2.0;
    EXPECT_NEAR(cutVolume(), exact, 0.01 * exact);
}

// An unlisted code is an error that the batch counts; its block cuts nothing.
TEST_F(DialectMachineRun, FanucUnlistedCodeIsAnErrorOfTheBatch)
{
    run("fanuc_mill.mch", "G90 G54 G00 X10. Y20. Z35.\nT1 M06\nS3000 M03 M08\nG01 Z28. F300.\nG123 X60.\nM30\n", "1,0,3\n");
    EXPECT_NEAR(cutVolume(), kPi * 25.0 * 2.0, 0.02 * kPi * 25.0 * 2.0) << "the plunge only";
}

// MELDAS M98 P2000 L2 runs O2000 twice: two slots 2 deep, 10 wide, 40 long, 30 apart.
TEST_F(DialectMachineRun, MeldasM98RunsItsProgramLTimes)
{
    run("meldas_m.mch", "%\nO1000\nG90 G54 G00 X20. Y10. Z35.\nT1 M06\nS3000 M03 M08\n#100=20.\nM98 P2000 L2\nM30\nO2000\n"
                        "G00 X#100 Y10. Z35.\nG01 Z28. F300.\nY50. F600.\nG00 Z35.\n#100=#100+30.\nM99\n%\n");
    const double slot = (2.0 * 5.0 * 40.0 + kPi * 25.0) * 2.0;
    EXPECT_NEAR(cutVolume(), 2.0 * slot, 0.005 * 2.0 * slot);
}

// An OSP COPY range runs three times, each pass shifted by one more step of X40.: the D10 end
// mill's 5 long slot 2 deep at Y40 lands at X10, X50 and X90 (the last reaching the box's
// edge at X100), then the shift is cancelled and a plunge at X95 Y10 falls inside the box.
// A pass left unshifted or shifted twice, or a shift still in force after the range, leaves
// material uncut; a shift line the definition refuses is an error of the batch.
TEST_F(DialectMachineRun, OspCopyRangeCutsEachPassAtItsStep)
{
    run("osp_m.mch", "G90 G17\nT1 M06\nG00 X10. Y40. Z35. S3000 M03 M08\nN10 COPY Q3 X0\nG00 X10. Y40.\n"
                     "G01 Z28. F300.\nX15. F600.\nG00 Z35.\nN50 COPYE X40.\nG00 X95. Y10.\nG01 Z28. F300.\n"
                     "G00 Z35.\nM30\n");
    const double slot = (2.0 * 5.0 * 5.0 + kPi * 25.0) * 2.0, plunge = kPi * 25.0 * 2.0;
    const double exact = 3.0 * slot + plunge;
    EXPECT_NEAR(cutVolume(), exact, 0.005 * exact) << output();
}

} // namespace
