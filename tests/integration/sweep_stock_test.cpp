// A sweep definition file as the stock, through txshell: an outline of the three arc kinds
// and a line, extruded between its two levels, written out as STL at the batch's end; its
// volume, as admesh measures the file, is the outline's area worked out by hand times the height.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "plat_text.h"
#include "support/admesh_report.h"
#include "support/example_files.h"
#include "support/private_user_folders.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

// From the origin: a clockwise half circle about (20, 0) that bulges up into the outline to
// (40, 0); a counter-clockwise half circle about (40, 15), R15, out to (40, 30); back along
// y = 30; an arc through (-10, 15) down to the start: the circle through three points has its
// centre at (6.25, 15) and the radius 16.25, and the arc is its segment beyond the chord x = 0.
const char* const kOutline = "xyplane 0 20\nfrom 0 0\narcclw 40 0 20 0\narcccw 40 30 0 15\nline 0 30\n"
                             "arc3 0 0 -10 15\n";
constexpr double kHeight = 20;

double outlineArea()
{
    const double r = 16.25, d = 6.25;
    const double segment = r * r * std::acos(d / r) - d * std::sqrt(r * r - d * d);
    return 40 * 30 - kPi * 20 * 20 / 2 + kPi * 15 * 15 / 2 + segment;
}

TEST(SweepStock, AnOutlineOfArcsIsExtrudedToItsAreaTimesItsHeight)
{
    if (std::system("command -v admesh > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "admesh is not on PATH";
    const TempFolder folder{"sweep-stock-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"job.mch"});
    writeBytes(folder.file(L"outline.swp"), kOutline);
    writeBytes(folder.file(L"run.txb"), "LOADMACHINE job.mch\nLOADSWP outline.swp\nEXIT\n");
    const std::string stl = platToUtf8(folder.file(L"stock.stl"));
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "run.txb", "-convstl", stl});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const double expected = outlineArea() * kHeight; // 22837.99
    EXPECT_NEAR(AdmeshVolume(stl), expected, expected * 0.001) << outcome.output;
}

} // namespace
