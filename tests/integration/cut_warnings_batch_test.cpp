// What a checked cut reports, block by block, in both stock editions: a collision or misuse
// of the tool is reported again in every block that repeats it, while the missing coolant and
// the stopped spindle are said once a run.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

// Two rapids at Z25 through the fresh 30 mm stock (blocks 8 and 12); the move from the
// start position (block 6) meets it too.
const char* const kTwoRapids = "O1\n(TWO RAPIDS THROUGH THE STOCK)\nG90 G17 G40 G80 G54\nT1 M06\nS3000 M03\n"
                               "G00 X-10. Y20. Z40.\nZ25.\nX110.\nZ40.\nY60.\nZ25.\nX-10.\nZ40.\nM30\n";

// Three feed blocks (5 to 7) with the tip 2 mm above the stock's floor, so deeper than the
// cutting part, without coolant or spindle, after the given tool change.
std::string deepFeeds(const char* toolChange)
{
    return std::string("G90 G17 G40 G80 G54\n") + toolChange +
           "\nG00 X-10. Y20. Z40.\nZ2.\nG01 X20. F500\nX40.\nX60.\nG00 Z40.\nM30\n";
}

// The blocks of p.nc on which the output reports `code`, in order.
std::vector<int> reportedBlocks(const std::string& output, const std::string& code)
{
    const std::regex line("p\\.nc:([0-9]+): (error|warning) " + code + ":");
    std::vector<int> blocks;
    std::istringstream lines(output);
    for (std::string text; std::getline(lines, text);)
        if (std::smatch m; std::regex_search(text, m, line))
            blocks.push_back(std::stoi(m[1]));
    return blocks;
}

struct Session {
    TempFolder folder{"cutwarn-"}, runtime{"cutwarn-runtime-"}, data{"cutwarn-data-"};
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};

    ProgramOutcome cut(const char* edition, const std::string& program)
    {
        copyExampleFiles(folder, {"job.mch", "job.tol"});
        writeBytes(folder.file(L"p.nc"), program);
        writeBytes(folder.file(L"b.txb"), "LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n"
                                          "COLLISIONCHECK ON\nCUT p.nc\nEXIT\n");
        return runProgram(TXSHELL_PROGRAM, folder.path().string(), {edition, "-batchmode", "-batch", "b.txb"});
    }
};

TEST(CutWarningsBatch, EveryRapidThroughTheStockIsReportedNamingItsBlock)
{
    for (const char* edition : {"-qor_%_", "-brenmo_%_"}) {
        SCOPED_TRACE(edition);
        Session s;
        const ProgramOutcome outcome = s.cut(edition, kTwoRapids);
        EXPECT_EQ(reportedBlocks(outcome.output, "-5001"), (std::vector<int>{6, 8, 12})) << outcome.output;
        EXPECT_NE(outcome.output.find("p.nc:8: error -5001: A rapid move meets the stock. (T1 X110. / Work1)"),
                  std::string::npos)
            << outcome.output;
        EXPECT_NE(outcome.output.find("p.nc:12: error -5001: A rapid move meets the stock. (T1 X-10. / Work1)"),
                  std::string::npos)
            << outcome.output;
    }
}

TEST(CutWarningsBatch, CollisionsRepeatEachBlockWhileMachineStateWarningsComeOnceARun)
{
    struct Case {
        const char* what;
        const char* toolChange;
        const char* code;
        std::vector<int> blocks;
    };
    const Case cases[] = {
        {"shank in the stock", "T1 M06", "-5000", {5, 6, 7}},
        {"drill moved sideways", "T3 M06", "-5010", {5, 6, 7}},
        {"coolant off", "T1 M06", "-6000", {5}},
        {"spindle stopped", "T1 M06", "-6001", {5}},
    };
    for (const char* edition : {"-qor_%_", "-brenmo_%_"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(edition) + ": " + c.what);
            Session s;
            const ProgramOutcome outcome = s.cut(edition, deepFeeds(c.toolChange));
            EXPECT_EQ(reportedBlocks(outcome.output, c.code), c.blocks) << outcome.output;
        }
}

} // namespace
