// A block refused with an error assigns nothing, in every dialect: each program assigns a
// variable, then a block sets it anew beside a value the control refuses (a division by
// zero, an overflow, an index out of range, a code the machine does not list), and a later
// move uses it. The move must go where the old value says, and the refusal is told in words.
// Run as a user runs them: txshell cuts the program into the box on the definition of
// machines/, and the cut volume per move is held against the slot worked out by hand.
#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "support/batch_exit.h"
#include "support/machine_batch.h"
#include "tx_math.h"

namespace {

// The D10 end mill plunges 2 deep at X10 Y40 and runs along X to X40: a slot of length 30
// with round ends. A kept refused value would end it at X90 (or elsewhere).
const double kSlot = (2.0 * 5.0 * 30.0 + kPi * 25.0) * 2.0;

struct RefusedBlockCase {
    const char* name;
    const char* machine;
    std::string program;
    const char* refusal; // words of the message that refuses the block
    const char* definitionLines = ""; // keywords added to the definition
};

void PrintTo(const RefusedBlockCase& c, std::ostream* out) { *out << c.name; }

// A program in the ISO form most controls share: the work offset, the tool, the assignment
// of 40, the refused block, the plunge and the move along X to where the variable says.
std::string isoProgram(const std::string& assign, const std::string& refused, const std::string& move,
                       const std::string& offset = "G54")
{
    return "G90 G17 " + offset + "\nT1 M06\nG00 X10. Y40. Z35.\n" + assign + "\n" + refused +
           "\nG01 Z28. F300.\n" + move + " F600.\nG00 Z35.\nM30\n";
}

// The same with the work offset's X written before the moves: a kept refused 70 would shift
// the slot to X80-X110, half off the box.
std::string offsetProgram(const std::string& offset, const std::string& assign, const std::string& refused)
{
    return "G90 G17\n" + assign + "\n" + refused + "\n" + offset +
           "\nT1 M06\nG00 X10. Y40. Z35.\nG01 Z28. F300.\nX40. F600.\nG00 Z35.\nM30\n";
}

std::vector<RefusedBlockCase> cases()
{
    return {
        {"FanucLocalDivisionByZero", "fanuc_mill.mch", isoProgram("#1=40.", "#1=90. #2=1/0", "X#1"),
         "Division by zero"},
        {"Fanuc0MCommonOverflow", "fanuc_0m.mch", isoProgram("#100=40.", "#100=90. #2=EXP[1000]", "X#100"),
         "(EXP of 1000: its result is too large)"},
        {"Fanuc30iIndexOutOfRange", "fanuc30i.mch", isoProgram("#1=40.", "#1=90. #[#3+100000]=1.", "X#1"),
         "The variable cannot be written"},
        {"Fanuc7MUnlistedCode", "fanuc_7m.mch", isoProgram("R140000", "R190000 G123", "XR1"),
         "does not list this G or M code"},
        // the macro's first block is kept and its refused one taken back; the call is not refused
        {"FanucRefusedBlockInACalledMacro", "fanuc_mill.mch",
         "G90 G17 G54\nT1 M06\nG00 X10. Y40. Z35.\n#100=20.\nG65 P9000 A40.\nG01 Z28. F300.\nX#100 F600.\n"
         "G00 Z35.\nM30\nO9000\n#100=#1\n#100=90. #2=1/0\nM99\n",
         "Division by zero"},
        {"FanucWorkOffsetVariable", "fanuc_mill.mch", offsetProgram("G54", "#5221=0.", "#5221=70. #2=1/0"),
         "Division by zero"},
        {"MeldasOutOfDomain", "meldas_m.mch", isoProgram("#1=40.", "#1=90. #2=ACOS[2]", "X#1"),
         "(ACOS of 2: it takes values from -1 to 1 only)"},
        {"YasnacOverflow", "yasnac.mch", isoProgram("#1=40.", "#1=90. #2=EXP[1000]", "X#1"),
         "(EXP of 1000: its result is too large)"},
        {"NedacOutOfDomain", "nedac.mch", isoProgram("#1=40.", "#1=90. #2=ACOS[2]", "X#1"),
         "(ACOS of 2: it takes values from -1 to 1 only)"},
        {"AsahiIndexOutOfRange", "asahi8450.mch", isoProgram("#1=40.", "#1=90. #[#3+100000]=1.", "X#1"),
         "The variable cannot be written"},
        {"SiemensRParameterDivisionByZero", "siemens.mch", isoProgram("R1=40", "R1=90 R2=1/0", "X=R1"),
         "(R1=90 R2=1/0: a division by zero)"},
        {"SiemensRParameterOverflow", "siemens.mch", isoProgram("R1=40", "R1=90 R2=EXP(1000)", "X=R1"),
         "(R1=90 R2=EXP(1000): EXP of 1000: its result is too large)"},
        {"SiemensRParameterIndexOutOfRange", "siemens.mch", isoProgram("R1=40", "R1=90 R[R3-5]=1", "X=R1"),
         "the statement cannot be calculated"},
        {"SiemensWorkOffsetVariable", "siemens.mch",
         offsetProgram("G54", "$P_UIFR[1,X,TR]=0", "$P_UIFR[1,X,TR]=70 R2=1/0"), "the statement cannot be calculated"},
        {"SiemensWorkOffsetOverflow", "siemens.mch",
         offsetProgram("G54", "$P_UIFR[1,X,TR]=0", "$P_UIFR[1,X,TR]=70 $P_UIFR[1,Y,TR]=EXP(1000)"),
         "the statement cannot be calculated"},
        {"HeidenhainQParameterDivisionByZero", "heidenhain.mch",
         "BEGIN PGM PART MM\nTOOL CALL 1 Z S3000\nL X+10 Y+40 Z+35 FMAX\nQ1 = 40\nFN 4: Q1 = 90 DIV 0\n"
         "L Z+28 F300\nL X+Q1 F600\nL Z+35 FMAX\nEND PGM PART MM\n",
         "(FN 4: Q1 = 90 DIV 0: a division by zero)"},
        {"OspCommonVariable", "osp_m.mch", isoProgram("VC1=40.", "VC1=90. VC2=1/0", "X=VC1", "G15 H1"),
         "Division by zero"},
        {"OspLocalVariable", "osp_m.mch", isoProgram("XE=40.", "XE=90. VC2=1/0", "X=XE", "G15 H1"),
         "Division by zero"},
        {"OspWorkOffsetVariable", "osp_m.mch", offsetProgram("G15 H1", "VZOFX[1]=0", "VZOFX[1]=70. VC2=1/0"),
         "Division by zero"},
        {"TosnucVariableDivisionByZero", "tosnuc_m.mch", isoProgram(",V1=40.", ",V1=90.,V2=1/0", "X[V1]"),
         "Division by zero"},
        // moves refused by their handlers, which the search pass before the run meets too
        {"FanucCircleWithoutRadius", "fanuc_mill.mch", isoProgram("#1=40.", "G12 F600.", "X#1"),
         "The circle has no radius.", "CLWCIR_MOVE G12\n"},
        {"FanucSkipWithoutAxis", "fanuc_mill.mch", isoProgram("#1=40.", "G31 F100.", "X#1"),
         "The skip move has no X, Y or Z.", "SKIP_MOVE G31\n"},
        {"FanucArcWithoutCentre", "fanuc_mill.mch", isoProgram("#1=40.", "G02 X20. F600.", "X#1"),
         "The arc has no centre."},
        // an arc whose turns do not reach its end: from r20 to r25 by 2.5 a turn is two
        // turns, but two turns from X10 end back on the start's side, not at X55
        {"FanucSpiralEndOffItsTurns", "fanuc_mill.mch", isoProgram("#1=40.", "G03 X55. Y40. I20. Q2.5 F600.", "X#1"),
         "The arc's feed per turn does not match its end point. (r1=5.000000, r2=3.750000 in G03"},
        // a helix sinking 4 by 1.5 a turn takes three turns, which end 3.75 down, not 4
        {"FanucHelixEndOffItsLead", "fanuc_mill.mch",
         isoProgram("#1=40.", "G03 X50. Y40. Z31. I20. K-1.5 F600.", "X#1"),
         "The arc's feed per turn does not match its end point. (h1=-4.000000, h2=-3.750000 in G03"},
        {"TosnucPocketCWithoutQ", "tosnuc_m.mch", isoProgram(",V1=40.", "G112 I5. R32. Z20. C25. F600.", "X[V1]"),
         "The word is refused by the cycle. (C)", "CLWCIR_MOVE G112 tosnuc radius\n"},
    };
}

class RefusedBlockRun : public ::testing::TestWithParam<RefusedBlockCase> {
protected:
    const MachineBatch batch_{};
};

TEST_P(RefusedBlockRun, LaterMovesSeeTheValueFromBeforeTheRefusedBlock)
{
    const RefusedBlockCase& c = GetParam();
    const ProgramOutcome outcome = batch_.runDefinition(MachineBatch::definitionText(c.machine) + c.definitionLines,
                                                        c.program, "CUTVOLUME on\nCUT part.h\n");
    ASSERT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
    EXPECT_NE(outcome.output.find(c.refusal), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("Message -"), std::string::npos) << outcome.output;
    EXPECT_EQ(batch_.report().rfind("1,", 0), 0u) << "one refused block, one error: " << batch_.report() << outcome.output;
    EXPECT_NEAR(batch_.cutVolume(), kSlot, 0.01 * kSlot) << outcome.output;
}

INSTANTIATE_TEST_SUITE_P(EveryDialect, RefusedBlockRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<RefusedBlockCase>& info) { return info.param.name; });

// A message on a block that the reset's search run meets before the run is one line of the
// output and one error of the batch report, whichever dialect reports it.
TEST(FaultyBlockMessage, IsToldAndCountedOnce)
{
    const struct {
        const char* machine;
        const char* changedLine; // a binding changed to "to", when given
        const char* to;
        std::string program;
        const char* message;
    } cases[] = {
        {"fanuc_mill.mch", "ROTATE_ON           G68.2  euler ijk", "ROTATE_ON           G68.2  feature",
         isoProgram("#1=40.", "G68.2 X0 Y0 Z0 I0 J0 K0\nG69", "X#1"), "The feature rotation has I, J and K all 0."},
        {"fanuc_mill.mch", nullptr, nullptr, isoProgram("#1=40.", "G02 X20. Y40. I4. J0", "X#1"),
         "The arc's radius does not match its start and end points."},
        {"heidenhain.mch", nullptr, nullptr,
         "BEGIN PGM PART MM\nTOOL CALL 1 Z S3000\nL X+10 Y+40 Z+35 FMAX\nFN 14: ERROR = 1000\nL Z+35 FMAX\n"
         "END PGM PART MM\n",
         "The program raised an alarm"},
        {"siemens.mch", nullptr, nullptr, isoProgram("R1=40", "NOWHERE", "X=R1"), "The program is not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const MachineBatch batch;
        std::string definition = MachineBatch::definitionText(c.machine);
        if (c.changedLine)
            definition.replace(definition.find(c.changedLine), std::string(c.changedLine).size(), c.to);
        const ProgramOutcome outcome = batch.runDefinition(definition, c.program, "CUT part.h\n");
        ASSERT_EQ(outcome.status, kBatchRanWithErrorsExit) << outcome.output;
        const size_t first = outcome.output.find(c.message);
        ASSERT_NE(first, std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find(c.message, first + 1), std::string::npos) << outcome.output;
        EXPECT_EQ(batch.report().rfind("1,", 0), 0u) << batch.report();
    }
}

} // namespace
