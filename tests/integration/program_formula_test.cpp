// The blocks a machine definition requires every program to begin and end with: the FANUC
// mill of machines/ with FORMULA_HEADER and FORMULA_FOOTER lines added, a program cut by
// txshell, and the run's errors held against what the formulas allow.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/machine_batch.h"
#include "support/batch_exit.h"

namespace {

struct FormulaCase {
    const char* name;
    std::string formulas; // definition lines
    std::string program;
    const char* report;   // the batch manager's line
    const char* mismatch; // the message's detail, or null when the program passes
    int line = 0;         // the program line the message names: the block that was tested
};

void PrintTo(const FormulaCase& c, std::ostream* out) { *out << c.name; }

std::string program(const std::string& number, const std::string& last = "M30")
{
    return "%\n" + number + " (PART)\nG90 G17 G54\nT1 M06\nG00 X10. Y10. Z35.\n" + last + "\n%\n";
}

const char* const kPercentAndNumber = "FORMULA_HEADER 0 %\nFORMULA_HEADER 1 On3\n";

std::vector<FormulaCase> cases()
{
    return {
        // the comment goes from the block, the blank before it stays
        {"ProgramNumberTooLong", kPercentAndNumber, program("O1234"), "1,0,3\n", "(O1234 )", 2},
        {"ProgramNumberFits", kPercentAndNumber, program("O123"), "0,0,3\n", nullptr},
        // record -1 is optional: the block it does not match is offered to record 2
        {"OptionalFormulaPassesItsBlockOn", "FORMULA_HEADER 0 %\nFORMULA_HEADER -1 Gn2\nFORMULA_HEADER 2 On4\n",
         program("O1234"), "0,0,3\n", nullptr},
        {"FooterCountsBackFromThePercentLine", "FORMULA_FOOTER 0 %\nFORMULA_FOOTER 1 M30\n",
         program("O1", "M05"), "1,0,3\n", "(M05)", 6},
        {"FooterMatches", "FORMULA_FOOTER 0 %\nFORMULA_FOOTER 1 M30\n", program("O1"), "0,0,3\n", nullptr},
    };
}

class ProgramFormulaRun : public ::testing::TestWithParam<FormulaCase> {
protected:
    const MachineBatch batch_{};
};

TEST_P(ProgramFormulaRun, TheRunChecksTheDefinitionsFormulas)
{
    const FormulaCase& c = GetParam();
    const std::string definition = MachineBatch::definitionText("fanuc_mill.mch") + c.formulas;
    const ProgramOutcome outcome = batch_.runDefinition(definition, c.program, "CUT part.h\n");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_EQ(batch_.report(), c.report) << outcome.output;
    if (c.mismatch) {
        EXPECT_NE(outcome.output.find("part.h:" + std::to_string(c.line) +
                                      ": error -3901: The block does not match the program formula. " + c.mismatch),
                  std::string::npos)
            << outcome.output;
    } else {
        EXPECT_EQ(outcome.output.find("-390"), std::string::npos) << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(HeaderAndFooter, ProgramFormulaRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<FormulaCase>& info) { return info.param.name; });

} // namespace
