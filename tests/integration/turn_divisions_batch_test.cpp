// The tile edition turns a bar by revolving the insert's swept cutting part in steps: ten
// degrees, or two with the -turndiv_fine start-up switch, which also builds the bar in as
// many sides, through txshell. One pass removes the hand figure of those polygons.
#include <gtest/gtest.h>

#include <cmath>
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

// One pass at the given radius from the bar's end face (Z0) to Z-20 with the example's insert.
std::string passAt(int radius)
{
    return "O1\nT0101\nG99 S500 M03 M08\nG00 X44. Z2.\nG01 X" + std::to_string(2 * radius) +
           ". F0.2\nG01 Z-20.\nG00 X44.\nM30\n";
}

// The volume the pass removed (CUTVOLUME's total), in the tile edition with the switches given.
double removedVolume(int radius, const std::vector<std::string>& switches)
{
    const TempFolder folder{"turn-div-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"lathe.tol"});
    writeBytes(folder.file(L"p.nc"), passAt(radius));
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

// The area of a polygon of n sides on a circle against the circle's.
double polygonShare(int sides)
{
    return sides * std::sin(2 * kPi / sides) / (2 * kPi);
}

struct PassCase {
    std::vector<std::string> switches;
    int sides;        // of the bar and of the revolve: 36, or 180 with the switch
    int radius;       // of the pass
    double turned;    // the hand figure on round surfaces
};

TEST(TurnDivisions, APassRemovesTheRingBetweenTheBarsAndTheRevolvesPolygons)
{
    // The ring between the pass radius and the bar's 21, 20 long, less what the tool leaves
    // at the shoulder: its 0.8 nose (tip direction 2: the nose touches the pass radius and
    // Z-20) and, above it, its edge at 5 degrees to the radial; integrated over the radius:
    // 13,417.2 at radius 15 (ring 13,571.7) and 20,916.7 at radius 10 (ring 21,425.7).
    // The bar is a polygon of as many sides as the revolve has steps and its corners stand
    // on the revolve's, so the revolve's sides leave the ring's share of a polygon.
    const PassCase cases[] = {
        {{}, 36, 15, 13417.2},
        {{"-turndiv_fine"}, 180, 15, 13417.2},
        {{}, 36, 10, 20916.7},
        {{"-turndiv_fine"}, 180, 10, 20916.7},
    };
    for (const PassCase& c : cases) {
        const double hand = c.turned * polygonShare(c.sides);
        // measured 0.01 to 0.04 % under it: the nose's 10-degree chords meet the turned
        // face with their middles, 0.003 short of it
        EXPECT_NEAR(removedVolume(c.radius, c.switches), hand, 0.001 * hand) << c.sides << " sides at radius " << c.radius;
    }
}

} // namespace
