// What a checked cut reports, block by block, in both stock editions: a collision or misuse
// of the tool is reported again in every block that repeats it, while the missing coolant and
// the stopped spindle are said once a run; a holder mounted on a bush is met where it sits
// (in the 5-axis grid too); a lathe tool is reported where it runs into the bar.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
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
        EXPECT_NE(outcome.output.find("p.nc:8: error -5001: The tool meets the stock in a rapid move, or its holder does. (T1 X110. / Work1)"),
                  std::string::npos)
            << outcome.output;
        EXPECT_NE(outcome.output.find("p.nc:12: error -5001: The tool meets the stock in a rapid move, or its holder does. (T1 X-10. / Work1)"),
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

// A rapid plunge of T1 to the tip height z with the tool axis at X x, Y40, and back up.
std::string plungeAt(double x, double z)
{
    char text[200];
    std::snprintf(text, sizeof text, "O1\nG90 G17 G54\nT1 M06\nS3000 M03 M08\nG00 X%.1f Y40. Z100.\nZ%.1f\nZ100.\nM30\n",
                  x, z);
    return text;
}

// T1, a 10 mm end mill sticking out 60, in a 40 mm holder; with the bush (20 mm, 8 long) the
// holder's bottom sits at the tip + 68 instead of + 60. Beside the stock's X0 wall (top Z30) at
// X-15 only the holder reaches the stock: for a tip below Z-30 without the bush, below Z-38
// with it. At X-8 the bush itself reaches the wall.
TEST(CutWarningsBatch, AHolderOnABushMeetsTheStockWhereTheBushRaisesIt)
{
    struct Case {
        double x, z;
        bool plain, bush; // whether the holder is reported without and with the bush
    };
    const Case cases[] = {
        {-15, -29, false, false}, {-15, -31, true, false}, {-15, -37, true, false},
        {-15, -39, true, true},   {-15, -50, true, true},  {-8, -31, true, true},
    };
    const std::string holderLines = "/2 STD_HOLDER 40 40\nT1 FLAT 10 60 25 1 /2\n";
    for (const char* edition : {"-qor_%_", "-brenmo_%_", "-kestal_%_"})
        for (const bool bush : {false, true}) {
            SCOPED_TRACE(std::string(edition) + (bush ? " with the bush" : " without the bush"));
            Session s;
            copyExampleFiles(s.folder, {"job.mch"});
            writeBytes(s.folder.file(L"t.tol"), holderLines + (bush ? "<    BUSH 20 8\n" : ""));
            std::string batch = "LOADMACHINE job.mch\nLOADTOOLSET t.tol\nFROMPOINT -50 40 200\nCOLLISIONCHECK ON\n";
            std::set<std::string> expected;
            for (size_t i = 0; i < std::size(cases); ++i) {
                const std::string name = "c" + std::to_string(i);
                writeBytes(s.folder.file(platFromUtf8(name + ".nc")), plungeAt(cases[i].x, cases[i].z));
                batch += "LOADBOXMATERIAL 100 80 30\nCUT " + name + ".nc\n";
                if (bush ? cases[i].bush : cases[i].plain)
                    expected.insert(name);
            }
            writeBytes(s.folder.file(L"b.txb"), batch + "EXIT\n");
            const ProgramOutcome outcome =
                runProgram(TXSHELL_PROGRAM, s.folder.path().string(), {edition, "-batchmode", "-batch", "b.txb"});
            const std::regex hit("(c[0-9]+)\\.nc:[0-9]+: error -5002:");
            std::set<std::string> reported;
            std::istringstream lines(outcome.output);
            for (std::string text; std::getline(lines, text);)
                if (std::smatch m; std::regex_search(text, m, hit))
                    reported.insert(m[1]);
            EXPECT_EQ(reported, expected) << outcome.output;
        }
}

struct LatheCase {
    const char* moves;
    std::vector<int> reported; // the blocks of -5001
};

// Runs the moves (from block 4) with the lathe tool T1 on a bar of 42 under the collision
// check in the edition and compares the blocks reported with -5001.
void expectLatheCollisions(const char* moves, const char* edition, const std::vector<int>& reported)
{
    Session s;
    copyExampleFiles(s.folder, {"lathe.tol"});
    writeBytes(s.folder.file(L"p.nc"), std::string("O2000\nT0101\nG99 S800 M04\n") + moves + "M30\n");
    writeBytes(s.folder.file(L"b.txb"), std::string("LOADMACHINE ") + TX_MACHINES_DIR +
                                            "/fanuc_lathe.mch\nLOADTOOLSET lathe.tol\n"
                                            "LOADBARMATERIAL 42 50 0 0 -50\nCOLLISIONCHECK ON\nCUT p.nc\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, s.folder.path().string(), {edition, "-batchmode", "-batch", "b.txb"});
    EXPECT_EQ(reportedBlocks(outcome.output, "-5001"), reported) << outcome.output;
}

// A lathe's insert tool (95-degree holder, 25 mm long, away from the axis) and a bar of 42
// (radius 21), the moves from block 4 on. A rapid is reported where it runs into the bar:
// along Z only where the insert's nose dips into it, however close the holder's far end would
// come if it pointed at the axis, and a plunge on its own block; running back out the way it
// came or leaving a face just turned takes nothing off and is not. A feed move is reported
// where a part other than the cutting edge cuts: a pass deeper than the insert.
TEST(CutWarningsBatch, ALatheToolIsReportedWhereItRunsIntoTheBar)
{
    const LatheCase cases[] = {
        {"G00 X44. Z10.\nZ-40.\nZ10.\n", {}},
        {"G00 X60. Z10.\nZ-40.\nZ10.\n", {}},
        {"G00 X80. Z10.\nZ-40.\nZ10.\n", {}},
        {"G00 X90. Z10.\nZ-40.\nZ10.\n", {}},
        {"G00 X93.4 Z10.\nZ-40.\nZ10.\n", {}},
        {"G00 X100. Z10.\nX60.\nZ-40.\nX100.\n", {}},
        {"G00 X40. Z10.\nZ-40.\nZ10.\n", {5}},
        {"G00 X100. Z10.\nZ-25.\nX30.\nX100.\n", {6}},
        {"G00 X100. Z10.\nX44. Z-1.\nG01 X0. F0.2\nG00 Z10.\n", {}},
        {"G00 X44. Z10.\nG01 X40. F0.2\nZ-40.\nX44.\nG00 X100.\n", {}},
        {"G00 X4. Z10.\nG01 Z-20. F0.2\nX44.\nG00 X100.\n", {5}},
    };
    for (const LatheCase& c : cases) {
        SCOPED_TRACE(c.moves);
        expectLatheCollisions(c.moves, "-dravik_%_", c.reported);
    }
}

// The turning moves that end in a rapid away from what they turned, and the rapids back in,
// with the same tool and bar in both stock editions. Leaving a turned diameter straight out
// drags the 95-degree edge through the wedge its lean left at the shoulder (a tenth of a
// millimetre at the bar's surface): a graze, as is running back along the turned diameter.
// A pass that starts where the plunge before it buried the holder reports the plunge only.
// A rapid into the bar or into the shoulder ahead is reported.
TEST(CutWarningsBatch, ALatheToolLeavingWhatItTurnedIsNoCollision)
{
    const LatheCase cases[] = {
        {"G00 X100. Z10.\nX46. Z2.\nG01 X38. F0.2\nZ-20.\nG00 X100.\n", {}},
        {"G00 X100. Z10.\nX46. Z2.\nG01 X38. F0.2\nZ-20.\nG00 X100.\nZ2.\nX38.\nZ-15.\nX100.\n", {}},
        {"G00 X100. Z10.\nX46. Z-1.\nG01 X0. F0.2\nG00 Z10.\n", {}},
        {"G00 X100. Z10.\nX46. Z-20.\nG01 X38. F0.2\nZ-30.\nG00 X100.\n", {6}},
        {"G00 X100. Z10.\nX46. Z-10.\nX38.\nX100.\n", {6}},
        {"G00 X100. Z10.\nX46. Z2.\nG01 X38. F0.2\nZ-20.\nG00 X100.\nZ-19.\nX38.\nZ-30.\n", {11}},
    };
    for (const char* edition : {"-dravik_%_", "-qor_%_"})
        for (const LatheCase& c : cases) {
            SCOPED_TRACE(std::string(edition) + "\n" + c.moves);
            expectLatheCollisions(c.moves, edition, c.reported);
        }
}

} // namespace
