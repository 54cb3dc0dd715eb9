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

} // namespace
