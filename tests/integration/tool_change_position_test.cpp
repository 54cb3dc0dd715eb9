// The definition's tool-change box through txshell: a tool change with the machine outside
// the box is told with -5031 and the batch ends as one that said an error; inside it, or a
// change that only takes the tool off, says nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/batch_exit.h"
#include "support/machine_batch.h"

namespace {

TEST(ToolChangePosition, AChangeOutsideTheBoxIsTold)
{
    struct Case {
        const char* name;
        const char* changeAt; // the block that places the machine before the change
        const char* change;
        bool told;
    };
    const Case cases[] = {
        {"above the box's floor", "G53 G00 Z150.", "T1 M06", false},
        {"on the box's floor", "G53 G00 Z100.", "T1 M06", false},
        {"below it", "G53 G00 Z50.", "T1 M06", true},
        {"beside it in X", "G53 G00 X600. Z150.", "T1 M06", true},
        {"a change to no tool", "G53 G00 Z50.", "M06", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string definition = MachineBatch::definitionText("fanuc_mill.mch");
        definition += "\nCHANGE_TOOL_POS -500. -500. 100. 500. 500. 1000.\n";
        const std::string program = std::string("O1\nG90 G17 G40 G49 G80\n") + c.changeAt + "\n" + c.change + "\nM30\n";
        const MachineBatch batch;
        const ProgramOutcome outcome = batch.runDefinition(definition, program, "CUT part.h\n");
        EXPECT_EQ(outcome.output.find("-5031") != std::string::npos, c.told) << outcome.output;
        EXPECT_EQ(outcome.status, c.told ? kBatchRanWithErrorsExit : 0) << outcome.output;
    }
}

} // namespace
