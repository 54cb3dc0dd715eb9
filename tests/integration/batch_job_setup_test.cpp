// What a batch user sets up around a run, through txshell on the example machine and tools:
// the start program a CUT names, the points an older project beside the batch brings, and
// the project switch that reports two codes of one modal group. The positions are worked
// out by hand from the programs and the projects.
#include <gtest/gtest.h>

#include <string>

#include "plat_text.h"
#include "support/batch_exit.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

constexpr const char* kType1Header = "# /_/_/_/ New P r o j e c t - f i l e _/_/_/_/\r\n";
constexpr const char* kCurrentHeader =
    "# /_/_/_/ TARVEX_PROJECT_FILE PROJECT_VERSION 2.1 _/_/_/_/ 2026-12-17(thu) 12:00\r\n";

// The example machine and tools in a folder of their own, a batch "b.txb" that loads them
// and the box stock before its own lines, and its files.
class BatchJob {
public:
    BatchJob() { copyExampleFiles(folder_, {"job.mch", "job.tol"}); }
    void write(const wchar_t* name, const std::string& text) const { writeBytes(folder_.file(name), text); }
    std::string read(const wchar_t* name) const { return readBytes(folder_.file(name)); }
    ProgramOutcome run(const std::string& lines) const
    {
        write(L"b.txb", "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n" + lines + "EXIT\n");
        return runProgram(TXSHELL_PROGRAM, folder_.path().string(), {"-qor_%_", "-batchmode", "-batch", "b.txb"});
    }
    // The project beside the batch: the example machine and tools, then the lines given.
    void project(const char* header, const std::string& lines) const
    {
        write(L"b.prjx", std::string(header) + ".mchfile job.mch\r\n.tolfiles1 job.tol\r\n" + lines);
    }

private:
    const TempFolder folder_{"batch-job-"}, runtime_{"batch-job-runtime-"}, data_{"batch-job-data-"};
    const ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    const ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};

// The PRINTPOSITION lines of a batch's output, one after another.
std::string positions(const std::string& output)
{
    std::string lines;
    for (size_t at = output.find("$  X"); at != std::string::npos; at = output.find("$  X", at + 1))
        lines += output.substr(at, output.find('\n', at) - at) + "\n";
    return lines;
}

// Each program of the file ends at its own X: O1000 at X10, O2000 at X50.
constexpr const char* kTwoPrograms = "O1000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y0.\nG00 Z40.\nG01 X10. F1200.\nM30\n"
                                     "O2000\nG90 G17 G40 G80 G54\nT1 M06\nG00 X-10. Y0.\nG00 Z40.\nG01 X50. F1200.\nM30\n";

TEST(BatchStartProgram, TheNamedProgramRunsAndAnyOtherCutStartsAtTheTop)
{
    const BatchJob job;
    job.write(L"two.nc", kTwoPrograms);
    const ProgramOutcome outcome = job.run("CUT two.nc O2000\nPRINTPOSITION\n"
                                           "CUT two.nc O3000\nPRINTPOSITION\n"
                                           "CUT two.nc O2000\nPRINTPOSITION\n"
                                           "CUT two.nc\nPRINTPOSITION\n");
    EXPECT_EQ(positions(outcome.output), "$  X50.0000, Y0.0000, Z40.0000\n"
                                         "$  X10.0000, Y0.0000, Z40.0000\n"
                                         "$  X50.0000, Y0.0000, Z40.0000\n"
                                         "$  X10.0000, Y0.0000, Z40.0000\n")
        << outcome.output;
    // only the program the file lacks is an error, and it says where the run starts
    EXPECT_EQ(outcome.output.find("O2000)"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("start program not found, the run starts at the top: O3000"), std::string::npos)
        << outcome.output;
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output));
}

// One work file per CUT: with both work-file words the last counts, and the one left out is
// said, not silently dropped.
TEST(BatchWorkFile, TheWorkFileWordLeftOutIsReported)
{
    const BatchJob job;
    job.write(L"p.nc", "G90 G00 X0 Y0 Z40.\nM30\n");
    const ProgramOutcome outcome = job.run("CUT p.nc ic_asw_a_ after.wrk ic_asw_b_ before.wrk\nCUT p.nc ic_asw_a_ only.wrk\n");
    EXPECT_NE(outcome.output.find("one work file per CUT, the last word counts: \"ic_asw_a_ after.wrk\" is left out"),
              std::string::npos)
        << outcome.output;
    EXPECT_TRUE(job.read(L"after.wrk").empty());
    EXPECT_FALSE(job.read(L"before.wrk").empty());
    EXPECT_FALSE(job.read(L"only.wrk").empty()) << "a single word is no error: " << outcome.output;
    EXPECT_EQ(outcome.output.find("only.wrk\" is left out"), std::string::npos);
    EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output));
}

// A tape mark opens the file, stands between the programs and closes the file: the run
// passes over it without a message and each program still ends at its own X.
TEST(BatchStartProgram, TapeMarksAroundAndBetweenProgramsAreNoError)
{
    const BatchJob job;
    const std::string two = kTwoPrograms;
    const size_t second = two.find("O2000");
    job.write(L"tape.nc", "%\n" + two.substr(0, second) + "%\n" + two.substr(second) + "%\n");
    const ProgramOutcome outcome = job.run("CUT tape.nc O2000\nPRINTPOSITION\nCUT tape.nc\nPRINTPOSITION\n");
    EXPECT_EQ(positions(outcome.output), "$  X50.0000, Y0.0000, Z40.0000\n"
                                         "$  X10.0000, Y0.0000, Z40.0000\n")
        << outcome.output;
    EXPECT_EQ(outcome.output.find("error"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

// An older project's single initial point reaches the machine's axes once the project's
// machine is read; a per-axis position in the same file stands instead of it.
TEST(BatchProjectPoints, AnOlderProjectsInitialPointIsWhereTheRunStarts)
{
    struct Case {
        const char* name;
        const char* lines;
        const char* before; // PRINTPOSITION before the run
        const char* after;  // and after G91 G01 X5.
    } cases[] = {
        {"single points", ".setting.initial_tool_pos.x 12\r\n.setting.initial_tool_pos.z 150\r\n"
                          ".setting.referencep.z 200\r\n",
         "$  X12.0000, Y0.0000, Z150.0000\n", "$  X17.0000, Y0.0000, Z150.0000\n"},
        {"per-axis position beside them", ".setting.initial_tool_pos.x 12\r\n.setting.initial_tool_pos.z 150\r\n"
                                          ".setting.initial_axis1 -20\r\n",
         "$  X-20.0000, Y0.0000, Z0.0000\n", "$  X-15.0000, Y0.0000, Z0.0000\n"},
    };
    for (const Case& c : cases) {
        const BatchJob job;
        job.project(kType1Header, c.lines);
        job.write(L"move.nc", "O1\nG91 G01 X5. F100.\nM30\n");
        const ProgramOutcome outcome = job.run("PRINTPOSITION\nCUT move.nc\nPRINTPOSITION\n");
        EXPECT_EQ(positions(outcome.output), std::string(c.before) + c.after) << c.name << "\n" << outcome.output;
    }
}

// A return to the reference point goes to the reference positions in force: the project's
// per-axis values, an older project's single point, or the batch's own return point; only
// the axes the block names move. Hand figures: the tool stands at X10 Y20 Z50, no offsets.
TEST(BatchReferenceReturn, GoesToTheReferencePositionsInForce)
{
    struct Case {
        const char* name;
        const char* header; // null: no project beside the batch
        const char* projectLines;
        const char* batchLines;
        const char* block;
        const char* after;
    } cases[] = {
        {"per-axis Z", kCurrentHeader, ".setting.referenc1_axis3 200\r\n", "", "G91 G28 Z0.", "$  X10.0000, Y20.0000, Z200.0000\n"},
        {"per-axis X and Z", kCurrentHeader, ".setting.referenc1_axis1 -100\r\n.setting.referenc1_axis3 200\r\n", "",
         "G91 G28 X0. Z0.", "$  X-100.0000, Y20.0000, Z200.0000\n"},
        {"through an intermediate point", kCurrentHeader, ".setting.referenc1_axis2 -50\r\n", "", "G90 G28 Y0.",
         "$  X10.0000, Y-50.0000, Z50.0000\n"},
        {"older single point", kType1Header, ".setting.referencep.z 180\r\n", "", "G91 G28 Z0.", "$  X10.0000, Y20.0000, Z180.0000\n"},
        {"batch return point", nullptr, "", "RETURNPOINT 5 6 150\n", "G91 G28 Y0. Z0.", "$  X10.0000, Y6.0000, Z150.0000\n"},
        {"none set", kCurrentHeader, "", "", "G91 G28 Z0.", "$  X10.0000, Y20.0000, Z0.0000\n"},
    };
    for (const Case& c : cases) {
        const BatchJob job;
        if (c.header)
            job.project(c.header, c.projectLines);
        job.write(L"ref.nc", std::string("O1\nG90 G00 X10. Y20. Z50.\n") + c.block + "\nM30\n");
        const ProgramOutcome outcome = job.run(std::string(c.batchLines) + "CUT ref.nc\nPRINTPOSITION\n");
        EXPECT_EQ(positions(outcome.output), c.after) << c.name << "\n" << outcome.output;
    }
}

// The project's switch has the run report two G-codes of one modal group in a block, once
// per block; codes of different groups, or the switch off, report nothing.
TEST(BatchModalGroupCheck, TheProjectSwitchReportsTwoCodesOfOneGroup)
{
    struct Case {
        const char* name;
        const char* projectLine;
        const char* block;
        size_t reports;
    } cases[] = {
        {"one group", ".operation.checkduplication ON\r\n", "G00 G01 X10. F1200.", 1},
        {"two groups", ".operation.checkduplication ON\r\n", "G00 G17 X10.", 0},
        {"switch off", ".operation.checkduplication OFF\r\n", "G00 G01 X10. F1200.", 0},
        {"no switch", "", "G00 G01 X10. F1200.", 0},
    };
    for (const Case& c : cases) {
        const BatchJob job;
        job.project(kCurrentHeader, c.projectLine);
        job.write(L"dup.nc", std::string("O1\nG90 G17 G54\nT1 M06\nG00 X-10. Y0. Z40.\n") + c.block + "\nM30\n");
        const ProgramOutcome outcome = job.run("CUT dup.nc\n");
        size_t reports = 0;
        for (size_t at = outcome.output.find("error -2040"); at != std::string::npos;
             at = outcome.output.find("error -2040", at + 1))
            ++reports;
        EXPECT_EQ(reports, c.reports) << c.name << "\n" << outcome.output;
        EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << c.name;
    }
}

} // namespace
