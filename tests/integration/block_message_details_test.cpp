// Messages a refused block gives, through txshell on definitions of machines/: each names
// what in the block or the definition is wrong (the option, the missing word, the angle, the
// code that calls no program), not only the block.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_exit.h"
#include "support/machine_batch.h"

namespace {

struct MessageCase {
    const char* machine;
    const char* from; // a line of the definition replaced by to (empty: none)
    const char* to;
    const char* appended;
    const char* program;
    const char* message; // as the run's output shows it, after "part.h:<line>: "
};

std::string definitionOf(const MessageCase& c)
{
    std::string text = MachineBatch::definitionText(c.machine);
    if (*c.from) {
        const size_t at = text.find(c.from);
        EXPECT_NE(at, std::string::npos) << c.from;
        if (at != std::string::npos)
            text.replace(at, std::string(c.from).size(), c.to);
    }
    return text + c.appended;
}

TEST(BlockMessageDetails, TheMessageNamesWhatIsWrong)
{
    const char* const cylinderAxis = "C_AXIS      C  4  +GC\nMULTIAXIS   TABLE_C 0 0 0 1 1 1 0\n";
    const std::string sideways = std::string(cylinderAxis) + "CYLINDERCOORD G07.1 sideways\n";
    const std::string upward = std::string(cylinderAxis) + "CYLINDERCOORD G07.1 outer upward\n";
    const std::string plain = std::string(cylinderAxis) + "CYLINDERCOORD G07.1\n";
    const std::string cylinderStart = "O1\nG90 G17 G54\nG00 X30. Y0. Z40. C0.\nG19\n";
    const std::string noRadius = cylinderStart + "G07.1\nM30\n";
    const std::string withRadius = cylinderStart + "G07.1 C30.\nG07.1 C0\nM30\n";
    const MessageCase cases[] = {
        {"fanuc_mill.mch", "", "", plain.c_str(), noRadius.c_str(),
         "error -2081: The cylindrical interpolation block has no C word: C gives the cylinder radius, C0 ends the "
         "mode. (G07.1)"},
        {"fanuc_mill.mch", "", "", sideways.c_str(), withRadius.c_str(),
         "error -2080: The cylindrical interpolation option is not known: the side is inner or outer, the sense plus "
         "or minus. (G07.1 C30. : option \"sideways\")"},
        {"fanuc_mill.mch", "", "", upward.c_str(), withRadius.c_str(),
         "error -2080: The cylindrical interpolation option is not known: the side is inner or outer, the sense plus "
         "or minus. (G07.1 C30. : option \"upward\")"},
        // no tool mounted counts as a turning tool
        {"fanuc_lathe.mch", "", "", "CTRL_POINT  MACHINE_ZEROPT\nCUTCOMP_T  G43.8  auto\n",
         "O1\nG00 X60. Z10.\nG43.8 H1 B150.\nM30\n",
         "error -2100: The turning tool's angle is outside -120 to 120 degrees. (G43.8 H1 B150. : angle 150)"},
        // the block's G word makes the call even though only M100 calls a program
        {"fanuc30i.mch", "USABLE_CODE  M  0-6 8 9 30 98 99", "USABLE_CODE  M  0-6 8 9 30 98 99 100",
         "CALLBYGM  M100  O9100\n", "%\nO1\nG0 X0 Y0 Z50.\nG01 X1. F100 M100\nM30\n%\nO9100\nM99\n%\n",
         "error -2512: The program is not found. (G01 X1. F100 M100 : no program number is bound to G1)"},
    };
    const MachineBatch batch;
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramOutcome outcome = batch.runDefinition(definitionOf(c), c.program, "CUT part.h\n");
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
}

} // namespace
