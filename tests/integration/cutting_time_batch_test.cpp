// The report's cutting time as a batch user meets it, through txshell: under constant surface
// speed a move turns at the speed that holds the surface speed at its radius, and a cut
// without feed gets no cutting-graph record but an error, and each turn of the path slows the
// cut by the corner factor. Each figure is worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/csv_lines.h"
#include "support/machine_batch.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/batch_exit.h"
#include "tx_math.h"

namespace {

struct BatchRun {
    std::string report;            // the batch manager's line: errors, warnings, status
    std::vector<std::string> time; // the time report's rows, headings first
};

struct Setup {
    const char* machine; // a definition of machines/
    const char* tools;   // a tool file of examples/
    const char* stock;   // the batch line that loads the stock
    const char* toolCall;
};
const Setup kLathe{"fanuc_lathe.mch", "lathe_turn.tol", "LOADBARMATERIAL 60 100 0 0 -200", "T0101"};
const Setup kMill{"fanuc_16m.mch", "job.tol", "LOADBOXMATERIAL 100 80 30", "T1 M06"};
// the B table tilting the C table of examples/
const Setup kTables{"../examples/five_axis_table.mch", "job.tol", "LOADBOXMATERIAL 60 60 30 -30 -30 0", "T1 M06"};

// Runs the program after the tool call on the set-up, the definition's line `from` (when
// given) replaced by `to`, and reads the time report.
BatchRun runBatch(const Setup& setup, const std::string& program, const std::string& from = "",
                  const std::string& to = "")
{
    const TempFolder folder{"cut-time-"}, runtime{"cut-time-runtime-"}, data{"cut-time-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    std::string definition = readBytes(platFromUtf8(std::string(TX_MACHINES_DIR) + "/" + setup.machine));
    if (!from.empty()) {
        const size_t at = definition.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            definition.replace(at, from.size(), to);
    }
    writeBytes(folder.file(L"m.mch"), definition);
    std::filesystem::copy_file(std::string(TX_EXAMPLES_DIR) + "/" + setup.tools, platToUtf8(folder.file(L"t.tol")));
    writeBytes(folder.file(L"p.nc"), std::string("O1\n") + setup.toolCall + "\n" + program + "M30\n");
    writeBytes(folder.file(L"run.txb"), std::string("LOADMACHINE m.mch\nLOADTOOLSET t.tol\n") + setup.stock +
                                            "\nREPORT clear\nCUT p.nc\nREPORT time report.csv\nEXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "run.txb", "-batchmanager", "b.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    return {readBytes(folder.file(L"b.txt")), csvLines(readBytes(folder.file(L"report.csv")))};
}

// The total row's figure under the heading.
double totalOf(const BatchRun& run, const char* heading)
{
    if (run.time.size() < 2)
        return -1.0;
    const std::vector<std::string> headings = csvCells(run.time.front());
    for (size_t i = 0; i < headings.size(); ++i)
        if (headings[i] == heading)
            return csvNumberAt(run.time.back(), i);
    return -1.0;
}

// The total row's cutting time, in minutes.
double cutMinutes(const BatchRun& run) { return totalOf(run, "Cutting time(min)"); }

// Surface speed V (m/min) at radius r (mm): V * 1000 / (2 pi r) turns a minute.
double speedAt(double surface, double radius) { return surface * 1000.0 / (2.0 * kPi * radius); }

TEST(CuttingTimeBatch, ConstantSurfaceSpeedTurnsAtTheSpeedOfTheMovesRadius)
{
    struct Case {
        const char* name;
        const char* blocks;
        double minutes;
    } cases[] = {
        // 0.2 a turn at 1000 turns a minute: 10 of radius in 10 / 200 minutes
        {"G97 speed", "G97 S1000 M04 M08\nG99\nG00 X40. Z5.\nG01 X20. F0.2\n", 10.0 / 200.0},
        // from radius 20 to 10 the move is charged at 10 + 0.7 x 10 = 17
        {"G96 facing", "G96 S200 M04 M08\nG99\nG00 X40. Z5.\nG01 X20. F0.2\n", 10.0 / (0.2 * speedAt(200.0, 17.0))},
        // along Z at radius 20: 25 long
        {"G96 along Z", "G96 S200 M04 M08\nG99\nG00 X40. Z5.\nG01 Z-20. F0.2\n", 25.0 / (0.2 * speedAt(200.0, 20.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchRun run = runBatch(kLathe, c.blocks);
        EXPECT_EQ(run.report, "0,0,3\n");
        EXPECT_NEAR(cutMinutes(run), c.minutes, 1e-4);
    }
}

// The arc keyword's option "r_prc 50": under G41 the half circle of radius 20 about (0, 0),
// with the D10 end mill inside it (tool centre on radius 15, 15 pi long), is timed at
// F60 x 20 / (20 + 5) = 48, above half of F60; without the option at F60. The straight
// cuts before and after it are tangent to it and timed alike in both runs.
TEST(CuttingTimeBatch, TheRadiusFeedRuleTimesACompensatedArcAtTheContoursFeed)
{
    const std::string program = "G90 G54 G00 X20. Y-30. Z35.\nS3000 M03\nG01 Z28. F300.\nG41 D1 Y0 F60.\n"
                                "G03 X-20. Y0 R20.\nG01 Y-30.\nG40 Y-40.\nG00 Z35.\n";
    const BatchRun plain = runBatch(kMill, program);
    const BatchRun ruled = runBatch(kMill, program, "CCW_MOVE            G03", "CCW_MOVE            G03  fmill  r_prc  50");
    const double arc = 15.0 * kPi;
    EXPECT_NEAR(cutMinutes(ruled) - cutMinutes(plain), arc / 48.0 - arc / 60.0, 2e-4);
}

// The definition's RAPIDRATE time (seconds) is the corner factor f of the cutting time: a cut
// turning off the move before it by 90 degrees is charged k = 0.85 f, one turning back
// k = f, one going straight on nothing. A cut longer than k x F takes L / F + k, a shorter
// one 2 sqrt(L k / F). At F300: plunge 7 and Y20 after a turn, X60 after a turn, X100
// straight on, X50 back.
TEST(CuttingTimeBatch, TheCornerFactorChargesEachTurnOfTheCut)
{
    const std::string program = "G90 G54 G00 X0 Y0 Z35.\nS3000 M03\nG00 X10.\nG01 Z28. F300.\nX60.\nX100.\n"
                                "X50.\nY20.\nG00 Z35.\n";
    const auto shortCut = [](double length, double k) { return 2.0 * std::sqrt(length * k / 300.0) - length / 300.0; };
    struct Case {
        const char* rapidRate;
        double extraMinutes;
    } cases[] = {
        // f = 0.01 min: every cut is longer than k x F = 3
        {"RAPIDRATE        24000  24000  0.6", 3 * 0.85 * 0.01 + 0.01},
        // f = 0.1 min: the plunge and Y20 are shorter than 0.085 x 300 = 25.5
        {"RAPIDRATE        24000  24000  6", shortCut(7.0, 0.085) + 0.085 + 0.1 + shortCut(20.0, 0.085)},
    };
    const double plain = cutMinutes(runBatch(kMill, program));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rapidRate);
        const BatchRun run = runBatch(kMill, program, "RAPIDRATE        24000  24000", c.rapidRate);
        EXPECT_NEAR(cutMinutes(run) - plain, c.extraMinutes, 2e-4);
    }
}

// ROTATERATE gives the minutes a degree of A, B and C takes: a rapid turn of C by 90 and of
// B by 45, and back, add 2 x (90 x 0.03 + 45 x 0.02) to the other times (the tool change's).
TEST(CuttingTimeBatch, RapidTurnsTakeTheRotaryRatesMinutesPerDegree)
{
    const std::string program = "G90 G54 G00 X0 Y0 Z100. B0 C0\nG00 C90.\nG00 B45.\nG00 B0 C0\n";
    const double plain = totalOf(runBatch(kTables, program), "Other time(min)");
    const BatchRun run = runBatch(kTables, program, "MULTIAXIS", "ROTATERATE 0.01 0.02 0.03\r\nMULTIAXIS");
    EXPECT_EQ(run.report, "0,0,3\n");
    EXPECT_NEAR(totalOf(run, "Other time(min)") - plain, 2 * (90 * 0.03 + 45 * 0.02), 1e-4);
}

// A cut without feed takes no time, so the cutting graph (the cut-volume file) gets no row
// for it and the batch counts the error that says so; the plunge before it keeps its row.
TEST(CuttingTimeBatch, ACutWithoutFeedGetsNoGraphRecordButAnError)
{
    const MachineBatch batch;
    const ProgramOutcome outcome =
        batch.run("fanuc_16m.mch", "%\nO1000\nT1 M06\nG90 G54 G00 X10. Y20. Z35.\nS3000 M03\nG01 Z28. F300.\n"
                                   "X60. F0\nG00 Z35.\nM30\n%\n",
                  "CUTVOLUME on\nCUT part.h\n");
    ASSERT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
    EXPECT_EQ(csvNumberAt(batch.report(), 0), 1.0) << batch.report();
    const std::vector<std::string> rows = csvLines(readBytes(batch.file(L"part.csv")));
    ASSERT_EQ(rows.size(), 3u) << "headings, the plunge, the total";
    EXPECT_NE(rows[1].find("G01 Z28. F300."), std::string::npos) << rows[1];
}

} // namespace
