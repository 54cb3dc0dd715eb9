// HOLECHECK as a user runs it: the example drilling batch through the txshell program
// lists each hole once with its passes at the positions the program drills; with the check
// off the report has no hole; a bad HOLECHECK line stops the batch before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/app/app_env.h"
#include "support/example_files.h"
#include "support/program_run.h"

namespace {

struct Scratch {
    TempFolder folder{"hole-check-batch-"}, runtime{"hole-check-runtime-"}, data{"hole-check-data-"};
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    Scratch() { copyExampleFiles(folder, {"job.mch", "job.tol", "holes.nc", "holes.txb"}); }
    ProgramOutcome run(const std::string& batch) const
    {
        return runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-qor_%_", "-batchmode", "-batch", batch});
    }
    std::string report() const { return readBytes(folder.file(L"out/holes.csv")); }
};

// The hole, process, X, Y, Z and cycle columns of each row after the heading.
std::vector<std::string> holeRows(const std::string& csv)
{
    std::vector<std::string> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line.substr(0, line.find('\r')));
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        if (cells.size() >= 12)
            rows.push_back(cells[0] + "/" + cells[8] + " " + cells[1] + " " + cells[2] + " " + cells[3] + " " +
                           cells[11]);
    }
    return rows;
}

TEST(HoleCheckBatch, EachDrilledHoleOnceWithItsPasses)
{
    const Scratch s;
    const ProgramOutcome outcome = s.run("holes.txb");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // four spotted and drilled holes at R32, then the centre hole drilled only
    const std::vector<std::string> expected = {
        "1/1 20.0000 20.0000 32.0000 G81", "1/2 20.0000 20.0000 32.0000 G83", "2/1 80.0000 20.0000 32.0000 G81",
        "2/2 80.0000 20.0000 32.0000 G83", "3/1 80.0000 60.0000 32.0000 G81", "3/2 80.0000 60.0000 32.0000 G83",
        "4/1 20.0000 60.0000 32.0000 G81", "4/2 20.0000 60.0000 32.0000 G83", "5/1 50.0000 40.0000 32.0000 G83"};
    EXPECT_EQ(holeRows(s.report()), expected);
    // every item is a column, in the order of the item table, until a user chooses others
    EXPECT_EQ(s.report().rfind("No,X,Y,Z,I,J,K,Work,Process,Tool,Tool name,Cycle,Z level,R level,F,S\r\n", 0), 0u);
    EXPECT_NE(outcome.output.find("$  HOLECHECK on"), std::string::npos) << outcome.output;
}

TEST(HoleCheckBatch, WithTheCheckOffTheReportListsNoHole)
{
    const Scratch s;
    std::string batch = readBytes(s.folder.file(L"holes.txb"));
    batch.replace(batch.find("HOLECHECK on"), 12, "HOLECHECK off");
    writeBytes(s.folder.file(L"off.txb"), batch);
    const ProgramOutcome outcome = s.run("off.txb");
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(s.report().rfind("No,X,Y,Z,", 0), 0u);
    EXPECT_TRUE(holeRows(s.report()).empty());
}

// A back bore enters from the far side and cuts towards the entrance: checked as one, its
// upward pass is the right way, and with no hole drilled before it there is nothing to enter.
TEST(HoleCheckBatch, ABackBoreIntoNoHoleIsToldSoAndNotCalledTheWrongWay)
{
    const Scratch s;
    writeBytes(s.folder.file(L"job.tol"), readBytes(s.folder.file(L"job.tol")) + "T9 BACKBORE 20 50 5 8 2 7 /1\n");
    writeBytes(s.folder.file(L"back.nc"), "O2001\nG90 G17 G40 G80 G54\nT9 M06\nS500 M03\nG00 X50. Y40. Z50.\n"
                                          "G98 G87 X50. Y40. R-5. Z10. F100.\nG80\nM30\n");
    std::string batch = readBytes(s.folder.file(L"holes.txb"));
    batch.replace(batch.find("CUT holes.nc"), 12, "CUT back.nc");
    writeBytes(s.folder.file(L"back.txb"), batch);
    const ProgramOutcome outcome = s.run("back.txb");
    EXPECT_NE(outcome.output.find("The back boring has no hole to enter."), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("The hole is machined in the wrong direction."), std::string::npos)
        << outcome.output;
}

TEST(HoleCheckBatch, ABadLineIsASyntaxErrorAndNothingRuns)
{
    for (const char* bad : {"HOLECHECK", "HOLECHECK maybe", "HOLECHECK report", "HOLECHECK report /proc/no-such/holes.csv"}) {
        const Scratch s;
        std::string batch = readBytes(s.folder.file(L"holes.txb"));
        batch.insert(batch.find("EXIT"), std::string(bad) + "\n");
        writeBytes(s.folder.file(L"bad.txb"), batch);
        const ProgramOutcome outcome = s.run("bad.txb");
        EXPECT_EQ(outcome.status, 6) << bad << "\n" << outcome.output;
        // on stderr as the batch file's error, the bad line named in its detail
        EXPECT_NE(outcome.output.find("bad.txb: error -1600: "), std::string::npos) << bad << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find("(line 9: "), std::string::npos) << bad << "\n" << outcome.output;
        EXPECT_TRUE(s.report().empty()) << bad;
    }
}

} // namespace
