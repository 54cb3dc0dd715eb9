// Shape files as the stock, through txshell, written out as STL at the batch's end and
// measured by admesh against the volume worked out by hand: a sweep definition file (an
// outline of the three arc kinds and a line, extruded between its two levels) and a
// revolved-profile file (a stepped bar).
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

bool AdmeshMissing() { return std::system("command -v admesh > /dev/null 2>&1") != 0; }

// Loads the shape file as work 0's stock with the load command, through txshell, and writes
// the stock as STL at the batch's end: the volume admesh measures; negative when the run failed.
double StockVolume(const wchar_t* file, const std::string& text, const std::string& load)
{
    const TempFolder folder{"shape-stock-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"job.mch"});
    writeBytes(folder.file(file), text);
    writeBytes(folder.file(L"run.txb"), "LOADMACHINE job.mch\n" + load + " " + platToUtf8(file) + "\nEXIT\n");
    const std::string stl = platToUtf8(folder.file(L"stock.stl"));
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "run.txb", "-convstl", stl});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    return outcome.status == 0 ? AdmeshVolume(stl) : -1.0;
}

TEST(SweepStock, AnOutlineOfArcsIsExtrudedToItsAreaTimesItsHeight)
{
    if (AdmeshMissing())
        GTEST_SKIP() << "admesh is not on PATH";
    const double expected = outlineArea() * kHeight; // 22837.99
    EXPECT_NEAR(StockVolume(L"outline.swp", kOutline, "LOADSWP"), expected, expected * 0.001);
}

// A bar of R20 for 30 mm, then R10 for 20 mm, revolved in 72 steps of 5 degrees: each
// step a triangle of r² sin(5°) / 2 across, so the stock is the bar's volume times
// 72 sin(5°) / 2π = 0.99873.
TEST(RevolvedStock, AProfileFileIsRevolvedInFiveDegreeSteps)
{
    if (AdmeshMissing())
        GTEST_SKIP() << "admesh is not on PATH";
    const double bar = kPi * (20 * 20 * 30 + 10 * 10 * 20);                // 43,982.3
    const double expected = bar * 72 * std::sin(5 * kPi / 180) / (2 * kPi); // 43,926.5
    EXPECT_NEAR(StockVolume(L"step.rvl", "ZXPLANE\nFROM 0 0\nLINE 20 0\nLINE 20 30\nLINE 10 30\nLINE 10 50\nLINE 0 50\n",
                            "LOADRVL"),
                expected, expected * 0.001);
}

} // namespace
