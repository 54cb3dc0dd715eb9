// A machine model in the older file format, which binds its components to the machine
// definition's axes by name instead of defining axes itself, loaded by a batch's LOAD_VM.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/batch_exit.h"
#include "support/mill_model_batch.h"

namespace {

// One mill written in both formats: base, a table moved by X and Y with the work point on
// its top, a head moved by Z whose tool point is 100 below its underside. Both points stand
// at the origin with the axes at zero, so the older model's re-zeroing on them leaves it as
// the current one stands.
const char* const kCurrentMill =
    "MSFVER 2.0\r\n"
    "COMP_START\r\nCOMP_ID 1\r\nCOMP_NAME base\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX 800 800 200\r\n"
    "COMP_OFFSET 0 0 -150\r\nCOLLISION_CHECK YES\r\nCOMP_NOT_COLLISION_ID 3\r\nCOMP_END\r\n"
    "COMP_START\r\nCOMP_ID 3\r\nCOMP_NAME table\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX 500 300 50\r\n"
    "COMP_OFFSET 0 0 -25\r\nCOLLISION_CHECK YES\r\nCOMP_NOT_COLLISION_ID 1\r\nCOMP_SETPOINT WORK 0 0 0 25\r\nCOMP_END\r\n"
    "COMP_START\r\nCOMP_ID 5\r\nCOMP_NAME head\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX 150 100 300\r\n"
    "COMP_OFFSET 0 0 250\r\nCOLLISION_CHECK YES\r\nCOMP_SETPOINT TOOL 0 0 0 -250\r\nCOMP_END\r\n"
    "AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_LIMIT ON -300 300\r\nAXIS_COMP 3\r\nAXIS_END\r\n"
    "AXIS_START 2\r\nAXIS_MOVE +Y_AXIS\r\nAXIS_LIMIT ON -150 40\r\nAXIS_COMP 3\r\nAXIS_END\r\n"
    "AXIS_START 3\r\nAXIS_MOVE +Z_AXIS\r\nAXIS_LIMIT ON -220 0\r\nAXIS_COMP 5\r\nAXIS_END\r\n";

const char* const kOlderMill =
    "# the mill in the older format\r\n"
    "COMP_START\r\nCOMP_ID 1\r\nCOMP_NAME base\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\nCOMP_SIZE 800 800 200\r\n"
    "COMP_OFFSET 0 0 -150\r\nCOLLISION_CHECK YES\r\nCOMP_NOT_COLLISION_ID 3\r\nCOMP_END\r\n"
    "COMP_START\r\nCOMP_ID 3\r\nCOMP_NAME table\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\nCOMP_SIZE 500 300 50\r\n"
    "COMP_OFFSET 0 0 -25\r\nCOLLISION_CHECK YES\r\nCOMP_NOT_COLLISION_ID 1\r\nCOMP_WORKSETPOINT 0 0 25\r\n"
    "COMP_AXIS1 X_AXIS\r\nCOMP_AXIS_MINMAX1 -300 300\r\nCOMP_AXIS2 Y_AXIS\r\nCOMP_AXIS_MINMAX2 -150 40\r\nCOMP_END\r\n"
    "COMP_START\r\nCOMP_ID 5\r\nCOMP_NAME head\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX\r\nCOMP_SIZE 150 100 300\r\n"
    "COMP_OFFSET 0 0 250\r\nCOLLISION_CHECK YES\r\nCOMP_TOOLSETPOINT 0 0 -250\r\n"
    "COMP_AXIS1 Z_AXIS\r\nCOMP_AXIS_MINMAX1 -220 0\r\nCOMP_END\r\n";

// The program's lines that report something, from the program's name on.
std::vector<std::string> programFindings(const std::string& output)
{
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find("p.h:"); at != std::string::npos)
            found.push_back(line.substr(at));
    return found;
}

ProgramOutcome runOn(const char* model, const std::string& program)
{
    const TempFolder folder{"machine-older-"};
    writeBytes(folder.file(L"m.mch"), exampleFileText("mill3.mch"));
    writeBytes(folder.file(L"m.msf"), model);
    return runMillModelBatch(folder, "T1 FLAT 10 60 25 1\n", program);
}

// Away from the stock the table comes up to the head's underside at Z-100: the head plunged
// to Z-110 meets it, and still does as it rises out of it in the next block, in either
// format, and the older load binds X, Y and Z as the current file's axis blocks do.
TEST(MachineOlderFormat, AnOlderModelReportsTheCollisionsOfItsCurrentTwin)
{
    const std::string program = "G90 G00 X0 Y0 Z0\nG00 X-200. Y-100.\nG00 Z-110.\nG00 Z0\nM30\n";
    const ProgramOutcome current = runOn(kCurrentMill, program);
    ASSERT_EQ(current.status, batchExitForOutput(current.output)) << current.output;
    const std::vector<std::string> expected = {
        "p.h:3: error -5020: Machine collision: head meets table in block G00 Z-110. (G00 Z-110. (head / table ))",
        "p.h:4: error -5020: Machine collision: head meets table in block G00 Z0 (G00 Z0 (head / table ))"};
    ASSERT_EQ(programFindings(current.output), expected) << current.output;
    const ProgramOutcome older = runOn(kOlderMill, program);
    EXPECT_EQ(programFindings(older.output), expected) << older.output;
    EXPECT_EQ(older.output.find("run.txb:2:"), std::string::npos) << "the load itself finds nothing: " << older.output;
}

// A file the load cannot read is refused in words that tell why, and leaves no model
// behind: without a definition the older file has no axes to name; an empty file has no
// first line to tell its format by.
TEST(MachineOlderFormat, AFileTheLoadCannotReadIsRefusedInWordsThatFit)
{
    struct Case {
        const char* name;
        const char* model;
        const char* batch;
        const char* reason;
    };
    const Case cases[] = {
        {"older without a definition", kOlderMill, "LOAD_VM on m.msf\n",
         "(The machine-model file is of the older format, which names the machine definition's axes: load the "
         "machine definition first.)"},
        {"empty after a loaded model", "", "LOADMACHINE m.mch\nLOAD_VM on c.msf\nLOAD_VM on m.msf\n",
         "The file cannot be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PrivateUserFolders user;
        const TempFolder folder{"machine-older-refused-"};
        writeBytes(folder.file(L"m.mch"), exampleFileText("mill3.mch"));
        writeBytes(folder.file(L"c.msf"), kCurrentMill);
        writeBytes(folder.file(L"m.msf"), c.model);
        writeBytes(folder.file(L"run.txb"), std::string(c.batch) + "COLLISIONCHECK_VM on\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "run.txb"});
        EXPECT_NE(outcome.output.find(c.reason), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find("error -1603"), std::string::npos) << "no model left: " << outcome.output;
    }
}

} // namespace
