// The settings file's lathe machine mode reaches the run: with "ToolBiteMcLathe" on, a
// tool file's turning inserts keep their initial orientation when the run loads them and
// when the tool file is written again; with it off the attribute is dropped.
#include <gtest/gtest.h>

#include <string>

#include "shell/app/app_env.h"
#include "support/example_files.h"
#include "support/program_run.h"

namespace {

class LatheModeSettings : public AppFolders {};

TEST_F(LatheModeSettings, TheInsertsOrientationIsKeptOnlyInLatheMachineMode)
{
    const TempFolder job{"txshell-lathe-mode-"};
    copyExampleFiles(job, {"lathe_turn.mch"});
    writeBytes(job.file(L"oriented.tol"), "T1 0 1 RIGHTBITE OUTERCUT 2 95 25 20 20 16 5 Q 80 12.7 0.8\n"
                                          "< INIT_TOOL_ORI 30\n");
    // the tool file written again by the optimised tool file command (an edition that has it)
    writeBytes(job.file(L"save.txb"), "LOADMACHINE lathe_turn.mch\nLOADTOOLSET oriented.tol\n"
                                      "SAVEOPTTOLFILE saved.tol\nEXIT\n");
    const struct {
        const char* setting;
        bool kept;
    } cases[] = {{"<ToolBiteMcLathe>1</ToolBiteMcLathe>", true}, {"<ToolBiteMcLathe>0</ToolBiteMcLathe>", false},
                 {"", false}};
    for (const auto& c : cases) {
        writeSettings(std::string("<config><Common>") + c.setting + "</Common></config>");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, job.path().string(), {"-qor_%_", "-batchmode", "-batch", "save.txb"});
        ASSERT_EQ(outcome.status, 0) << outcome.output;
        const std::string saved = readBytes(job.file(L"saved.tol"));
        ASSERT_NE(saved.find("RIGHTBITE"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("INIT_TOOL_ORI 30.0000") != std::string::npos, c.kept) << c.setting << "\n" << saved;
    }
}

} // namespace
