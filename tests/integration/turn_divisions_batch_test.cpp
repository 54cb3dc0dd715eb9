// The tile edition turns a bar by revolving the insert's swept cutting part in steps: ten
// degrees, or two with the -turndiv_fine start-up switch, through txshell. Either removes
// the hand figure of one pass to within the stock's facets; the switch changes the cut.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/private_user_folders.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

// One pass at radius 15 from the bar's end face (Z0) to Z-20 with the example's insert.
const char* const kPass = "O1\nT0101\nG99 S500 M03 M08\nG00 X44. Z2.\nG01 X30. F0.2\nG01 Z-20.\nG00 X44.\nM30\n";
constexpr double kBarRadius = 21, kRadius = 15, kLength = 20;

// The volume the pass removed (CUTVOLUME's total), in the tile edition with the switches given.
double removedVolume(const std::vector<std::string>& switches)
{
    const TempFolder folder{"turn-div-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"lathe.tol"});
    writeBytes(folder.file(L"p.nc"), kPass);
    writeBytes(folder.file(L"b.txb"), "LOADMACHINE " + std::string(TX_MACHINES_DIR) +
                                          "/fanuc_lathe.mch\nLOADTOOLSET lathe.tol\n"
                                          "LOADBARMATERIAL 42 50 0 0 -50\nCUTVOLUME on\nCUT p.nc\nEXIT\n");
    std::vector<std::string> args{"-qor_%_", "-batchmode", "-batch", "b.txb"};
    args.insert(args.begin() + 1, switches.begin(), switches.end());
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(), args);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> rows = csvLines(readBytes(folder.file(L"p.csv")));
    return rows.size() < 2 ? -1.0 : csvNumberAt(rows.back(), 2);
}

// The material the 95-degree edge leaves in the shoulder's corner: the 5-degree wedge
// between the radii, revolved.
double shoulderWedge(double r0, double r1)
{
    auto f = [r0](double r) { return r * r * r / 3 - r0 * r * r / 2; };
    return 2 * kPi * std::tan(5 * kPi / 180) * (f(r1) - f(r0));
}

TEST(TurnDivisions, TheFineSwitchRevolvesTheCutInFinerSteps)
{
    // the ring π(21² - 15²)·20 = 13,571.7 mm3 less the wedge (188.0): 13,383.7
    const double hand = kPi * (kBarRadius * kBarRadius - kRadius * kRadius) * kLength - shoulderWedge(kRadius, kBarRadius);
    const double plain = removedVolume({});
    const double fine = removedVolume({"-turndiv_fine"});
    // 10-degree steps: 13,343.7 (-0.3 %); 2-degree steps: 13,409.8 (+0.2 %, the nose fillet
    // and the stock's facets)
    EXPECT_NEAR(plain, hand, 0.005 * hand);
    EXPECT_NEAR(fine, hand, 0.003 * hand);
    EXPECT_GT(std::fabs(fine - plain), 30.0) << "the switch reaches the turning cut";
}

} // namespace
