// The five-axis table example of examples/ as a user runs it: txshell runs its batch, and
// the cut follows the tables. Each cutting move's volume tells where the tables put it: the
// slot cut after the table turned crosses the first one, the groove exists only because
// the table turns under the standing tool, and the slot after the tilt lies on a side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plat_text.h"
#include "shell/app/app_env.h"
#include "sl_angle.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

// The example's figures by hand: the D10 flat end mill cuts 2 deep into the 60 × 60 × 30
// box centred on the table axis.
constexpr double kSlot = 60.0 * 10.0 * 2.0;           // a slot across the box
constexpr double kCrossing = 10.0 * 10.0 * 2.0;       // where the second slot crosses the first
constexpr double kPlunge = kPi * 5.0 * 5.0 * 2.0;     // the plunge before the groove
// the groove: a quarter ring of mean radius 8 beyond the plunge's disc (the disc's half
// behind the start is the plunge's, the half beyond the end the turn's)
constexpr double kGroove = kPi / 4.0 * (13.0 * 13.0 - 3.0 * 3.0) * 2.0;
constexpr double kCuttingTime = 3 * 90.0 / 600.0 + 4.0 / 300.0 + 90.0 / 360.0;

TEST(FiveAxisTableExample, TheTablesTurnAndTiltTheWorkUnderTheTool)
{
    const TempFolder folder{"five-axis-table-"}, runtime{"five-axis-runtime-"}, data{"five-axis-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"five_axis_table.mch", "job.tol", "five_axis_table.nc", "five_axis_table.txb"});
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "five_axis_table.txb",
                                               "-batchmanager", "report.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"report.txt")), "0,0,3\n") << outcome.output;

    // the cut volume per cutting move, in the program's order, then the totals line
    const std::vector<std::string> graph = csvLines(readBytes(folder.file(L"five_axis_table.csv")));
    ASSERT_GE(graph.size(), 3u);
    std::vector<double> moves;
    for (size_t i = 1; i + 1 < graph.size(); ++i)
        moves.push_back(csvNumberAt(graph[i], 2));
    const std::vector<double> expected{kSlot, kSlot - kCrossing, kPlunge, kGroove, kSlot};
    ASSERT_EQ(moves.size(), expected.size()) << readBytes(folder.file(L"five_axis_table.csv"));
    // within the tile stock's resolution: its bars stand along Z, so the side slot is
    // resolved by their pitch only (1.5 % at the default fineness)
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_NEAR(moves[i], expected[i], 0.03 * expected[i]) << "cutting move " << i + 1;

    const std::vector<std::string> report = csvLines(readBytes(folder.file(L"out/five_axis_table_report.csv")));
    ASSERT_GE(report.size(), 2u);
    const size_t cutTime = 6; // "Cutting time(min)"
    ASSERT_EQ(csvCells(report[0]).at(cutTime), "Cutting time(min)");
    EXPECT_EQ(csvCells(report.back()).at(0), "Total");
    EXPECT_NEAR(csvNumberAt(report.back(), cutTime), kCuttingTime, kCuttingTime * 0.001);
}

// An arc cut on the grid stock with the table turned lands where the table puts it: the
// quarter groove of radius 20 about the table axis, cut with C90 from the work's (0, 20) to
// (20, 0), the work's +X+Y quadrant. PRINTZ reads the box where it stands: the axis at (0, 0).
TEST(FiveAxisTableExample, AnArcOnTheTurnedTableIsCutWhereTheTablePutsIt)
{
    const TempFolder folder{"five-axis-arc-"}, runtime{"five-axis-arc-runtime-"}, data{"five-axis-arc-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"five_axis_table.mch", "job.tol"});
    writeBytes(folder.file(L"arc.nc"), "G90 G17 G40 G80 G54\nT1 M06\nG00 X20. Y0 Z100. B0 C90. S3000 M03 M08\n"
                                       "G00 Z32.\nG01 Z25. F300.\nG02 X0 Y-20. I-20. J0 F600.\nG00 Z100.\nM30\n");
    struct Probe {
        double x, y, z;
        const char* where;
    };
    const double d = 20 / std::sqrt(2.0); // the arc's middle on the work
    const std::vector<Probe> probes{
        {d, d, 25, "the arc's middle"},
        {20 * std::cos(kPi / 8), 20 * std::sin(kPi / 8), 25, "a point at 22.5 degrees on the arc"},
        {10, 10, 30, "the chord's middle, 14.1 from the axis, inside the groove's 15"},
        {-14, 2, 30, "a point of the groove about the unturned centre (-20, 20)"},
        {0, 0, 30, "the table axis"},
    };
    std::string batch = "LOADMACHINE five_axis_table.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 60 60 30 -30 -30 0\n"
                        "CUT arc.nc\n";
    for (const Probe& p : probes)
        batch += "PRINTZ " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    writeBytes(folder.file(L"arc.txb"), batch + "EXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-kestal_%_", "-batchmode", "-batch", "arc.txb", "-batchmanager",
                                               "report.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"report.txt")), "0,0,3\n") << outcome.output;

    const std::string log = readBytes(folder.file(L"arc.log"));
    std::vector<double> heights;
    for (size_t at = log.find("Stock height Z"); at != std::string::npos; at = log.find("Stock height Z", at + 1))
        heights.push_back(std::stod(log.substr(at + 14)));
    ASSERT_EQ(heights.size(), probes.size()) << log;
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_NEAR(heights[i], probes[i].z, 0.01) << probes[i].where;
}

} // namespace
