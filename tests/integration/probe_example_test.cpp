// The probing example of examples/ as a user runs it: txshell cuts slanted slots into the
// tile stock and moves a tool into their walls by skip moves; each stop lies where the
// tool's edge meets the wall.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "plat_text.h"
#include "shell/app/app_env.h"
#include "sl_angle.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

// The positions PRINTPOSITION printed, in order.
std::vector<std::array<double, 3>> PrintedPositions(const std::string& output)
{
    static const std::regex line(R"(\$\s+X(-?[0-9.]+), Y(-?[0-9.]+), Z(-?[0-9.]+))");
    std::vector<std::array<double, 3>> positions;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        positions.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
    return positions;
}

TEST(ProbeExample, ASkipMoveStopsWhereTheToolMeetsASlantedWall)
{
    const TempFolder folder{"probe-example-"}, runtime{"probe-runtime-"}, data{"probe-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"probe.mch", "probe.tol", "probe.txb", "probe_slot45.nc", "probe_slot30.nc",
                              "probe_x.nc", "probe_y.nc"});
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "probe.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const auto stops = PrintedPositions(outcome.output);
    ASSERT_EQ(stops.size(), 3u) << outcome.output;

    // The D4's edge, 2 from its centre, meets a wall 5 from the slot's axis through X50 Y50.
    struct Case {
        const char* what;
        int axis;      // the one the skip move runs along
        double wall;   // the centre's stop by hand
        double toward; // +1 when the move runs up the axis
    };
    const Case cases[] = {
        {"45 degrees, along +X", 0, 50 + 3 * std::sqrt(2.0), 1},
        {"45 degrees, along -Y", 1, 50 - 3 * std::sqrt(2.0), -1},
        {"30 degrees, along -Y", 1, 50 - 3 / std::cos(kPi / 6), -1},
    };
    // The tool touches with the points of its rim, 10 degrees apart: a wall between two
    // of them is met up to 2 (1 - cos 5) / cos 45 = 0.011 further on, never before.
    constexpr double kRimSpacing = 0.011, kPrinted = 1e-4;
    for (size_t i = 0; i < stops.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const double past = (stops[i][c.axis] - c.wall) * c.toward;
        EXPECT_GE(past, -kPrinted) << "stopped before the wall at " << stops[i][c.axis];
        EXPECT_LE(past, kRimSpacing) << stops[i][c.axis];
        EXPECT_NEAR(stops[i][1 - c.axis], 50, kPrinted) << "the other axis stays";
        EXPECT_NEAR(stops[i][2], 12, kPrinted);
    }
}

} // namespace
