// The turned stock of the turning example written as STL at the batch's end (-convstl):
// a closed mesh whose volume, as admesh measures the file, is the bar less what the program
// turned away, worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "plat_text.h"
#include "support/admesh_report.h"
#include "support/example_files.h"
#include "support/private_user_folders.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

TEST(TurnedStl, TheTurnedBarIsWrittenClosedWithItsVolume)
{
    if (std::system("command -v admesh > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "admesh is not on PATH";
    const TempFolder folder{"turned-stl-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"lathe_turn.txb", "lathe_turn.mch", "lathe_turn.tol", "lathe_turn.nc"});
    const std::string stl = platToUtf8(folder.file(L"bar.stl"));
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-dravik_%_", "-batchmode", "-batch", "lathe_turn.txb", "-convstl", stl});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    // the bar (D60 x 100) less the facing (1 mm) and the turning to D50 over 60 mm, less
    // the 5 degree wedge the insert leaves in the shoulder
    const double removed = kPi * 30 * 30 * 1 + kPi * (30 * 30 - 25 * 25) * 60 - 194.7;
    const double expected = kPi * 30 * 30 * 100 - removed; // 228,274.3
    // the profile is swept in steps: the mesh lies inside the round stock by its chords
    EXPECT_NEAR(AdmeshVolume(stl), expected, expected * 0.005) << outcome.output;
    std::ifstream in(stl + ".admesh");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(AdmeshCount(report, "Total disconnected facets"), 0) << report;
}

} // namespace
