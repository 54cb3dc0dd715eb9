// The report's cutting time as a batch user meets it, through txshell: under constant surface
// speed a move turns at the speed that holds the surface speed at its radius, and a cut
// without feed gets no cutting-graph record but an error. Each figure is worked out by hand.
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

namespace {

struct BatchRun {
    std::string report;            // the batch manager's line: errors, warnings, status
    std::vector<std::string> time; // the time report's rows, headings first
    std::vector<std::string> cutVolume;
};

// Runs the program on the FANUC lathe of machines/ with the turning tools, bar 60 across.
BatchRun runLathe(const std::string& program, const std::string& commands = "")
{
    const TempFolder folder{"cut-time-"}, runtime{"cut-time-runtime-"}, data{"cut-time-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    std::filesystem::copy_file(std::string(TX_MACHINES_DIR) + "/fanuc_lathe.mch", platToUtf8(folder.file(L"l.mch")));
    std::filesystem::copy_file(std::string(TX_EXAMPLES_DIR) + "/lathe_turn.tol", platToUtf8(folder.file(L"l.tol")));
    writeBytes(folder.file(L"p.nc"), "O1\nT0101\n" + program + "M30\n");
    writeBytes(folder.file(L"run.txb"), "LOADMACHINE l.mch\nLOADTOOLSET l.tol\nLOADBARMATERIAL 60 100 0 0 -200\n" +
                                            commands + "REPORT clear\nCUT p.nc\nREPORT time report.csv\nEXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "run.txb", "-batchmanager", "m.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    BatchRun out;
    out.report = readBytes(folder.file(L"m.txt"));
    out.time = csvLines(readBytes(folder.file(L"report.csv")));
    out.cutVolume = csvLines(readBytes(folder.file(L"p.csv")));
    return out;
}

// The total row's cutting time, in minutes.
double cutMinutes(const BatchRun& run)
{
    if (run.time.size() < 2)
        return -1.0;
    const std::vector<std::string> headings = csvCells(run.time.front());
    for (size_t i = 0; i < headings.size(); ++i)
        if (headings[i] == "Cutting time(min)")
            return csvNumberAt(run.time.back(), i);
    return -1.0;
}

// Surface speed V (m/min) at radius r (mm): V * 1000 / (2 pi r) turns a minute.
double speedAt(double surface, double radius) { return surface * 1000.0 / (2.0 * std::numbers::pi * radius); }

TEST(CuttingTimeBatch, ConstantSurfaceSpeedTurnsAtTheSpeedOfTheMovesRadius)
{
    struct Case {
        const char* name;
        const char* blocks;
        double minutes;
    } cases[] = {
        // 0.2 a turn at 1000 turns a minute: 10 of radius in 10 / 200 minutes
        {"G97 speed", "G97 S1000 M03\nG99\nG00 X40. Z5.\nG01 X20. F0.2\n", 10.0 / 200.0},
        // from radius 20 to 10 the move is charged at 10 + 0.7 x 10 = 17
        {"G96 facing", "G96 S200 M03\nG99\nG00 X40. Z5.\nG01 X20. F0.2\n", 10.0 / (0.2 * speedAt(200.0, 17.0))},
        // along Z at radius 20: 25 long
        {"G96 along Z", "G96 S200 M03\nG99\nG00 X40. Z5.\nG01 Z-20. F0.2\n", 25.0 / (0.2 * speedAt(200.0, 20.0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchRun run = runLathe(c.blocks);
        EXPECT_EQ(run.report, "0,0,3\n");
        EXPECT_NEAR(cutMinutes(run), c.minutes, 1e-4);
    }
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
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(csvNumberAt(batch.report(), 0), 1.0) << batch.report();
    const std::vector<std::string> rows = csvLines(readBytes(batch.file(L"part.csv")));
    ASSERT_EQ(rows.size(), 3u) << "headings, the plunge, the total";
    EXPECT_NE(rows[1].find("G01 Z28. F300."), std::string::npos) << rows[1];
}

} // namespace
