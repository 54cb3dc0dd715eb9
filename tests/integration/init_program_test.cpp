// The initial program a machine definition names (INIT_PROGRAM): run by txshell once before
// the main program of every run, on the FANUC mill of machines/, its variables reaching the
// main program, and a name no program of the text carries reported once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/machine_batch.h"
#include "support/batch_exit.h"

namespace {

// The main program moves to X#100, which only the initial program O9000 sets.
const char* const kProgram = "O1000\nG90 G17 G54\nT1 M06\nG00 X#100 Y10. Z50.\nM30\n"
                             "O9000\n#100=42.\nM99\n";
const char* const kNotFound = "error -2512: The program is not found. (INIT_PROGRAM : 9001)";

struct InitCase {
    const char* name;
    const char* definitionLine;
    const char* report;   // the batch manager's line: errors, warnings, last status
    const char* position; // what PPOS prints after the run
    bool notFound;
};

void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

class InitProgramRun : public ::testing::TestWithParam<InitCase> {
protected:
    const MachineBatch batch_{};
};

TEST_P(InitProgramRun, TheInitialProgramRunsBeforeTheMainProgram)
{
    const InitCase& c = GetParam();
    const std::string definition = MachineBatch::definitionText("fanuc_mill.mch") + c.definitionLine;
    const ProgramOutcome outcome = batch_.runDefinition(definition, kProgram, "CUT part.h\nPPOS\n");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_EQ(batch_.report(), c.report) << outcome.output;
    EXPECT_NE(outcome.output.find(c.position), std::string::npos) << outcome.output;
    const size_t first = outcome.output.find(kNotFound);
    EXPECT_EQ(first != std::string::npos, c.notFound) << outcome.output;
    if (c.notFound) {
        EXPECT_EQ(outcome.output.find(kNotFound, first + 1), std::string::npos) << "reported twice\n" << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FanucMill, InitProgramRun,
    ::testing::Values(InitCase{"Numbered", "INIT_PROGRAM 9000\n", "0,0,3\n", "X42.0000, Y10.0000, Z50.0000", false},
                      InitCase{"NoneNamed", "", "0,0,3\n", "X0.0000, Y10.0000, Z50.0000", false},
                      InitCase{"NoSuchProgram", "INIT_PROGRAM 9001\n", "1,0,3\n", "X0.0000, Y10.0000, Z50.0000",
                               true}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return info.param.name; });

} // namespace
