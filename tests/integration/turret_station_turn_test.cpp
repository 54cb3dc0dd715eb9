// A turret station that holds its insert turned (the definition's TURRET_STATION_TURN), in
// the turning edition through txshell: the grooving insert plunged into a Ø60 bar removes
// the ring of its 3 mm width as built, and turned a quarter it cuts as the same insert set
// at that angle in the tool file, with its 10 mm length along the bar.
#include <gtest/gtest.h>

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

// The grooving insert of station 3 plunged from radius 32 to 25 at Z-130. Its tip
// direction 0 puts the centre of its 0.2 corners on the programmed point, so the insert's
// end reaches radius 24.8.
const char* const kPlunge = "O1\nT0303\nG99 S800 M04 M08\nG00 X64. Z-130.\nG01 X50. F0.1\nG00 X64.\nM30\n";

// The volume the plunge removed, with the definition's extra lines and station 3's setting
// angle in the tool file.
double plungeVolume(const std::string& definitionLines, const std::string& settingAngle)
{
    const TempFolder folder{"station-turn-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"lathe_turn.mch", "lathe_turn.tol"});
    writeBytes(folder.file(L"m.mch"), readBytes(folder.file(L"lathe_turn.mch")) + definitionLines);
    std::string tools = readBytes(folder.file(L"lathe_turn.tol"));
    tools.replace(tools.find("T3 0 "), 5, "T3 " + settingAngle + " ");
    writeBytes(folder.file(L"t.tol"), tools);
    writeBytes(folder.file(L"p.nc"), kPlunge);
    writeBytes(folder.file(L"b.txb"),
               "LOADMACHINE m.mch\nLOADTOOLSET t.tol\nLOADBARMATERIAL 60 100 0 0 -200\nCUTVOLUME on\nCUT p.nc\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "b.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const std::vector<std::string> rows = csvLines(readBytes(folder.file(L"p.csv")));
    return rows.size() < 2 ? -1.0 : csvNumberAt(rows.back(), 2);
}

constexpr double kRing = kPi * (30 * 30 - 24.8 * 24.8); // the plunge's ring, per mm of width

TEST(TurretStationTurn, AStationTurnedAQuarterCutsAsTheInsertSetAtThatAngle)
{
    const double built = plungeVolume("", "0");
    // 3 mm wide: 2,685.7 mm3 less what its two corners leave, (1 - pi/4)·0.2² each at
    // radius 24.845 (the corner piece's centre): 1.34 each, 2,683.0
    const double corner = (1 - kPi / 4) * 0.2 * 0.2 * 2 * kPi * 24.845;
    EXPECT_NEAR(built, 3 * kRing - 2 * corner, 0.1);
    EXPECT_DOUBLE_EQ(plungeVolume("# station 5 is not the one mounted\nTURRET_STATION_TURN  5  90\n", "0"), built);
    const double turned = plungeVolume("TURRET_STATION_TURN  3  90\n", "0");
    EXPECT_NEAR(turned, plungeVolume("", "90"), 1e-3);
    // the insert's 10 mm length now lies along the bar: at least that ring goes
    EXPECT_GT(turned, 10 * kRing);
}

TEST(TurretStationTurn, ALineWithoutStationAndAngleIsRefused)
{
    const TempFolder folder{"station-turn-bad-"};
    const PrivateUserFolders user;
    copyExampleFiles(folder, {"lathe_turn.mch"});
    writeBytes(folder.file(L"m.mch"), readBytes(folder.file(L"lathe_turn.mch")) + "TURRET_STATION_TURN  3\n");
    writeBytes(folder.file(L"b.txb"), "LOADMACHINE m.mch\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "b.txb"});
    EXPECT_NE(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("machine definition not loaded"), std::string::npos) << outcome.output;
}

} // namespace
