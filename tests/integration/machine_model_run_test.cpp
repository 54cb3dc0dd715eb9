// The machine model during a run, through txshell. The choice between the two rotary
// solutions of a tool direction: with a model loaded the machine takes the solution that
// keeps its axes inside their stroke limits, without one the shortest turn however far it
// runs. The example's B table tilting a C table turns the tool onto a feature plane tilted
// 45 degrees about X: B -45 with C 270 and B +45 with C 90 both stand the tool along its
// normal, and from B0 C0 the shortest rule takes B -45. And an extra axis of the model
// (VMACT_AXIS) is checked for collisions where its move ends.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "plat_text.h"
#include "support/batch_exit.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

// One table component carrying the work; the model's axes follow the definition's numbers.
const char* const kRotaryModel =
    "MSFVER 2.0\r\nVM_MACHINENAME \"TABLE C ON B\"\r\n"
    "COMP_START\r\nCOMP_ID 1\r\nCOMP_NAME table\r\nPARENT_ID ROOT\r\nCOMP_PRIMTYPE BOX 100 100 10\r\n"
    "COMP_OFFSET 0 0 -500\r\nCOLLISION_CHECK NO\r\nCOMP_SETPOINT WORK 0 0 0 5\r\nCOMP_END\r\n"
    "AXIS_START 1\r\nAXIS_MOVE +X_AXIS\r\nAXIS_END\r\nAXIS_START 2\r\nAXIS_MOVE +Y_AXIS\r\nAXIS_END\r\n"
    "AXIS_START 3\r\nAXIS_MOVE +Z_AXIS\r\nAXIS_END\r\n"
    "AXIS_START 4\r\nAXIS_MOVE +C_AXIS\r\nAXIS_COMP 1\r\nAXIS_END\r\n"
    "AXIS_START 5\r\nAXIS_MOVE +B_AXIS\r\nAXIS_COMP 1\r\nAXIS_END\r\n";

const char* const kProgram = "O1\nG90 G54 G00 X0 Y0 Z100. B0 C0\nG68.2 X0 Y0 Z0 I0 J45. K0\nG53.1\nG00 Z50.\nM30\n";

// Runs the program on the example's table machine with B held in the stroke limits, with or
// without the model; the batch's output.
std::string runWithLimits(const std::string& limits, bool withModel, const std::string& axisLines = "")
{
    const TempFolder folder{"rotary-stroke-"}, runtime{"rotary-stroke-runtime-"}, data{"rotary-stroke-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.tol"});
    std::string definition = readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/five_axis_table.mch"));
    const std::string rotation = "ROTATE_ON           G68\r\n";
    const size_t at = definition.find(rotation);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos)
        definition.insert(at + rotation.size(), "ROTATE_ON  G68.2  feature\r\nROTTOOL_FEATURE  G53.1\r\n");
    writeBytes(folder.file(L"m.mch"), definition + axisLines + "AXIS_LIMIT_MINMAX 5 " + limits + "\r\n");
    writeBytes(folder.file(L"table.msf"), kRotaryModel);
    writeBytes(folder.file(L"p.nc"), kProgram);
    writeBytes(folder.file(L"run.txb"), std::string("LOADMACHINE m.mch\n") + (withModel ? "LOAD_VM on table.msf\n" : "") +
                                            "LOADTOOLSET job.tol\nLOADBOXMATERIAL 60 60 30 -30 -30 0\nCUT p.nc\nEXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "run.txb", "-batchmanager", "b.txt"});
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_EQ(outcome.output.find("-3201"), std::string::npos) << "the model takes the work: " << outcome.output;
    return outcome.output;
}

TEST(MachineModelRun, AMachineModelKeepsTheTurnInsideTheStrokeLimits)
{
    struct Case {
        const char* limits;
        bool withModel;
        bool overTravel; // B is reported beyond its stroke at the G53.1 block
    } cases[] = {
        {"0. 120.", false, true},   // the shortest turn: B -45
        {"0. 120.", true, false},   // B +45 with C 90 instead
        {"-120. 0.", false, false}, // B -45 lies inside
        {"-120. 0.", true, false},
        {"0. 40.", true, true},     // neither solution fits: the second is taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.limits) + (c.withModel ? " with the model" : " without a model"));
        const std::string output = runWithLimits(c.limits, c.withModel);
        EXPECT_EQ(output.find("p.nc:4: error -5021") != std::string::npos, c.overTravel) << output;
    }
}

// The B line inclined 10 degrees about Z: without a model the choice leans B the
// positive way, and the model's link takes the other where the stroke holds only negative B.
TEST(MachineModelRun, AMachineModelKeepsATurnAboutAnInclinedLineInsideTheStroke)
{
    for (const bool withModel : {false, true}) {
        SCOPED_TRACE(withModel ? "with the model" : "without a model");
        const std::string output = runWithLimits("-120. 0.", withModel, "ROTATE_AXIS_ANGLE 5 0. 0. 10.\r\n");
        EXPECT_EQ(output.find("p.nc:4: error -5021") != std::string::npos, !withModel) << output;
        EXPECT_EQ(output.find("-1020"), std::string::npos) << "the type turns about inclined lines: " << output;
    }
}

std::string exampleBytes(const char* name)
{
    std::ifstream in(std::string(TX_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The example mill with a slide of its own (U, axis 4 of the model) that a VMACT_AXIS word
// moves along X: at U100 it stands clear, at U400 inside the column.
TEST(MachineModelRun, AnExtraAxisMoveIsCheckedForCollisionsWhereItEnds)
{
    const TempFolder folder{"extra-axis-"}, runtime{"extra-axis-runtime-"}, data{"extra-axis-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.tol"});
    std::string definition = exampleBytes("mill3.mch");
    const std::string address = "K5.3";
    ASSERT_NE(definition.find(address), std::string::npos);
    definition.replace(definition.find(address), address.size(), "K5.3U5.3");
    writeBytes(folder.file(L"u.mch"), definition + "\r\nVMACT_AXIS U 4\r\n");
    writeBytes(folder.file(L"u.msf"),
               exampleBytes("mill3.msf") +
                   "\n#\nCOMP_START\nCOMP_ID 6\nCOMP_NAME slide\nPARENT_ID ROOT\nCOMP_PRIMTYPE BOX 50 50 50\n"
                   "COMP_OFFSET -400 300 350\nCOLLISION_CHECK YES\nCOMP_SHOW YES\nCOMP_END\n"
                   "#\nAXIS_START 4\nAXIS_NAME \"U\"\nAXIS_MOVE +X_AXIS\nAXIS_COMP 6\nAXIS_END\n");
    writeBytes(folder.file(L"u.nc"), "O1\nG90 G00 U100.\nU400.\nM30\n");
    writeBytes(folder.file(L"run.txb"),
               "LOADMACHINE u.mch\nLOAD_VM on u.msf\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\nCUT u.nc\nEXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "run.txb", "-batchmanager", "b.txt"});
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_NE(outcome.output.find("u.nc:3: error -5020: Machine collision: slide meets column"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"b.txt")), "1,0,3\n") << outcome.output;
}

// The example mill with its model: T1 rapids down into the table, then X past its stroke.
// While the holder optimisation runs, what it meets is reported under the numbers of that run.
TEST(MachineModelRun, TheHolderOptimisationReportsCollisionsAndStrokesUnderItsOwnNumbers)
{
    struct Case {
        const char* setting;
        const char* collision;
        const char* overTravel;
    } cases[] = {
        {"", "k.nc:4: error -5020: Machine collision", "k.nc:6: error -5021: Axis beyond its stroke"},
        {"OPTIMIZE tool\nTOOLMARGIN 70\n", "k.nc:4: error -5055: Machine collision during holder optimisation",
         "k.nc:6: error -5056: Axis beyond its stroke during holder optimisation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.setting ? "optimising" : "verifying");
        const TempFolder folder{"holder-opt-"}, runtime{"holder-opt-runtime-"}, data{"holder-opt-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"mill3.mch", "mill3.msf", "job.tol"});
        writeBytes(folder.file(L"k.nc"), "O1\nG90 G00 X0 Y0 Z0\nT1 M06\nG00 Z-100.\nG00 Z0\nX400.\nM30\n");
        writeBytes(folder.file(L"run.txb"), std::string("LOADMACHINE mill3.mch\nLOAD_VM on mill3.msf\nLOADTOOLSET job.tol\n"
                                                        "LOADBOXMATERIAL 100 80 30\n") +
                                                c.setting + "CUT k.nc\nEXIT\n");
        const ProgramOutcome outcome = runProgram(
            TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", "run.txb", "-batchmanager", "b.txt"});
        ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        EXPECT_NE(outcome.output.find(c.collision), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find(c.overTravel), std::string::npos) << outcome.output;
    }
}

} // namespace
