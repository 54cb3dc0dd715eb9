// Lathe drills through txshell, in the turning edition (revolved stock) and on the tile
// stock: each drill of the drilling example drills a Ø40 bar's end face and removes the
// hole worked out by hand. An insert's outline lies with its axis radial, so these drills
// are set at 90 degrees; the same drill at 0 lies along X and takes off the whole section
// it passes.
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

// The drills' D10, 118-degree point: c long.
const double kPoint = 5 / std::tan(59 * kPi / 180);

// A D10 hole with the drill's point at the bottom, depth to the point's tip.
double pointedHole(double depth) { return kPi * 25 * (depth - kPoint + kPoint / 3); }

struct DrillCase {
    const char* name;
    const char* tool;    // T word
    const char* setting; // the tool line's setting angle
    const char* x;       // where it drills (a diameter)
    const char* depth;   // Z of its end; the face is at Z-100
    bool tileStock;      // also on the tile stock
    double hand;         // mm3
};

std::vector<DrillCase> cases()
{
    // The stepped drill 40 deep: the pilot's hole, and the D16 body's ring from the face to the
    // 90-degree step, which runs from r 5 at Z-110 to r 8 at Z-107: depth 15 - r.
    const double stepRing = 2 * kPi * (15 * (64 - 25) / 2.0 - (512 - 125) / 3.0);
    // Off the axis at r 5 the pilot's point turns round the axis: depth 20 - c|r - 5|/5 out to r 10.
    const double offAxis = 2 * kPi * (1000 - kPoint / 5 * 125);
    // Along X it sweeps the whole Ø40 from the face to 5 below Z-120, but for the point's gap
    // at the axis (r < c, where the flanks open |dz| <= 5r/c).
    const double alongX = kPi * 400 * 25 - 10 * kPi * kPoint * kPoint / 6;
    return {
        {"twist drill", "T0101", "90", "X0.", "Z-120.", true, pointedHole(20)},
        {"flat-bottomed drill", "T0202", "90", "X0.", "Z-120.", true, kPi * 25 * 20},
        {"stepped drill within its pilot", "T0303", "90", "X0.", "Z-120.", true, pointedHole(20)},
        {"stepped drill past its step", "T0303", "90", "X0.", "Z-140.", false, pointedHole(40) + stepRing},
        {"twist drill off the axis", "T0101", "90", "X10.", "Z-120.", true, offAxis},
        {"twist drill set at 0 lies along X", "T0101", "0", "X0.", "Z-120.", true, alongX},
    };
}

// The volume the drilling move removed, from the run's cut-volume list.
double drilledVolume(const char* edition, const DrillCase& c)
{
    const TempFolder folder{"lathe-drill-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"lathe_turn.mch", "lathe_drill.tol"});
    std::string tools = readBytes(folder.file(L"lathe_drill.tol"));
    const std::string line = std::string("\nT") + c.tool[2] + " 90 ";
    tools.replace(tools.find(line), line.size(), std::string("\nT") + c.tool[2] + " " + c.setting + " ");
    writeBytes(folder.file(L"t.tol"), tools);
    writeBytes(folder.file(L"p.nc"), std::string("O1\n") + c.tool + "\nG98 S800 M04\nG00 " + c.x + " Z-95.\nG01 " +
                                         c.depth + " F80.\nG00 Z-95.\nM30\n");
    writeBytes(folder.file(L"b.txb"),
               "LOADMACHINE lathe_turn.mch\nLOADTOOLSET t.tol\nLOADBARMATERIAL 40 50 0 0 -150\nCUTVOLUME on\n"
               "CUT p.nc\nEXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(), {edition, "-batchmode", "-batch", "b.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> rows = csvLines(readBytes(folder.file(L"p.csv")));
    return rows.size() < 2 ? -1.0 : csvNumberAt(rows.back(), 2);
}

TEST(LatheDrill, EachDrillRemovesItsHole)
{
    for (const DrillCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // the revolved stock is the profile itself; the tile stock's revolve is a polygon
        // that keeps about half a percent more, as an outside turning pass does there
        EXPECT_NEAR(drilledVolume("-dravik_%_", c) / c.hand, 1, 1e-5);
        if (c.tileStock) {
            EXPECT_NEAR(drilledVolume("-qor_%_", c) / c.hand, 1, 0.01);
        }
    }
}

} // namespace
