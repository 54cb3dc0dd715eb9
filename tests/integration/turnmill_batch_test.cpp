// The turn-milling example's batch through txshell in the turning edition: the cut-volume
// CSV has one row per cutting move, the milled half-ring arc too, however many steps the
// run cuts it in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find('\r')));
    return lines;
}

TEST(TurnMillBatch, TheMilledArcIsOneRowOfTheCutVolumeFile)
{
    const TempFolder folder{"turnmill-batch-"}, runtime{"turnmill-runtime-"}, data{"turnmill-data-"};
    copyExampleFiles(folder, {"turnmill.mch", "turnmill.tol", "turnmill.nc", "turnmill.txb"});
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "turnmill.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> rows = linesOf(readBytes(folder.file(L"turnmill.csv")));
    // header, the facing, the two plunges, the slot, the arc, the totals
    ASSERT_EQ(rows.size(), 7u) << readBytes(folder.file(L"turnmill.csv"));
    // the half ring between radii 10 and 20 (X30 is a diameter), 2 deep, at F100: pi * 15 =
    // 47.124 mm in 28.274 s, pi * (20^2 - 10^2) / 2 * 2 = 942.5 mm3 (the end mill's solid
    // has 36 sides)
    const std::string& arc = rows[5];
    EXPECT_EQ(arc.rfind("5,T4,", 0), 0u) << arc;
    EXPECT_NE(arc.find(",28.274,47.124,100.0,2000,G03 X-30. Y0. I-15. J0."), std::string::npos) << arc;
    EXPECT_NEAR(std::stod(arc.substr(5)), 942.5, 942.5 * 0.005) << arc;
    EXPECT_EQ(rows[6].rfind("Total,", 0), 0u) << rows[6];
}

} // namespace
