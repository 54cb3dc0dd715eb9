// The turn-milling example's batch through txshell in the turning edition: the cut-volume
// CSV has one row per cutting move, the milled half-ring arc too, however many steps the
// run cuts it in; a right-angle head mounted on the turning centre is checked against the
// bar it mills; with the spindle as a C table, a milling move that turns it cuts the stock
// turning under the tool.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "plat_text.h"
#include "sl_angle.h"
#include "support/csv_lines.h"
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

// A drill fed sideways through the bar sweeps no volume the turning stock can cut: the move
// is said to be left uncut (an error), where it used to pass as a cut of nothing. A drill
// moved sideways at rapid in the air is not a cut and says nothing.
TEST(TurnMillBatch, ADrillFedSidewaysIsSaidToBeLeftUncut)
{
    const TempFolder folder{"turnmill-drill-"}, runtime{"turnmill-runtime-"}, data{"turnmill-data-"};
    copyExampleFiles(folder, {"turnmill.mch"});
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    writeBytes(folder.file(L"drill.tol"), "T4 DRILL 8 70 20 4\n");
    writeBytes(folder.file(L"drill.nc"), "O3300\nM60\nT0404\nG98 G17 S2000 M03 M08\nG00 X-30. Y0.\nZ-95.\n"
                                          "G00 X30. Z-90.\nG00 X-30. Z-95.\nG01 Z-103. F100.\nX30. Z-105.\nG00 Z-90.\nM61\nM30\n");
    writeBytes(folder.file(L"drill.txb"), "LOADMACHINE turnmill.mch\nLOADTOOLSET drill.tol\n"
                                           "LOADBARMATERIAL 60 100 0 0 -200\nCUT drill.nc\nEXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "drill.txb"});
    EXPECT_EQ(outcome.status, 8) << outcome.output;
    const std::string uncut = "fed sideways sweeps no volume this stock can cut";
    const size_t first = outcome.output.find(uncut);
    ASSERT_NE(first, std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("drill.nc:10:"), std::string::npos) << "said at the sideways feed" << outcome.output;
    EXPECT_EQ(outcome.output.find(uncut, first + 1), std::string::npos) << outcome.output;
}

// The stock's volume after the example's milling: the bar of 60 by 100, less the 1 mm
// facing, is 279,915.9 mm3; the end mill then takes 2,492.3 mm3 by hand (the slot, its
// plunge and the half ring). The milled solid's volume is the turned profile's less what
// the milling took off it, not the profile's alone.
TEST(TurnMillBatch, TheStockVolumeAfterMillingIsTheTurnedBarLessWhatWasMilled)
{
    const TempFolder folder{"turnmill-volume-"}, runtime{"turnmill-runtime-"}, data{"turnmill-data-"};
    copyExampleFiles(folder, {"turnmill.mch", "turnmill.tol", "turnmill.nc", "turnmill.txb"});
    std::string batch = readBytes(folder.file(L"turnmill.txb"));
    batch.insert(batch.find("EXIT"), "PRINTVOLUME\n");
    writeBytes(folder.file(L"turnmill.txb"), batch);
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "turnmill.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string log = readBytes(folder.file(L"turnmill.log"));
    const size_t at = log.find("Stock volume ");
    ASSERT_NE(at, std::string::npos) << log;
    const double hand = 279915.9 - 2492.3;
    EXPECT_NEAR(std::stod(log.substr(at + 13)), hand, hand * 0.001) << log.substr(at, 40);
}

// The example's machine with its spindle as the C axis of the milling moves, and polar
// interpolation in X and C (G12.1, G13.1).
std::string withTableC(const std::string& machine)
{
    std::string out;
    std::istringstream in(machine);
    for (std::string line; std::getline(in, line);) {
        out += line;
        if (line.rfind("ADDRESS", 0) == 0)
            out += "C5.3";
        out += "\n";
        if (line.rfind("Y_AXIS", 0) == 0)
            out += "C_AXIS      C  4  +GC\n";
    }
    return out + "POLARCOORD_ON     G12.1  XC\nPOLARCOORD_CANCEL G13.1\n";
}

// The cut-volume rows and the machining report's lines of a program run on that machine
// after the 1 mm facing of the bar, with the end mill T4 in turn-milling mode.
struct TableCRun {
    std::vector<std::string> rows, report;
    std::string output;
    int status = 0;
};

TableCRun runOnTableC(const std::string& milling, bool collisionCheck = false)
{
    const TempFolder folder{"turnmill-table-"}, runtime{"turnmill-runtime-"}, data{"turnmill-data-"};
    copyExampleFiles(folder, {"turnmill.mch", "turnmill.tol", "turnmill.txb"});
    writeBytes(folder.file(L"turnmill.mch"), withTableC(readBytes(folder.file(L"turnmill.mch"))));
    std::string batch = readBytes(folder.file(L"turnmill.txb"));
    batch.insert(batch.find("CUT "), "REPORT clear\n");
    batch.insert(batch.find("EXIT"), "REPORT time report.csv\n");
    if (collisionCheck)
        batch.insert(batch.find("CUT "), "COLLISIONCHECK on\n");
    writeBytes(folder.file(L"turnmill.txb"), batch);
    writeBytes(folder.file(L"turnmill.nc"), "O3102\nT0101\nG99 S800 M03\nG00 X64. Z-101.\nG01 X0. F0.2\n"
                                            "G00 Z-90.\nM05\nM60\nT0404\nG98 G17 S2000\n" +
                                                milling + "G00 Z-90.\nM61\nM30\n");
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "turnmill.txb"});
    return {linesOf(readBytes(folder.file(L"turnmill.csv"))), linesOf(readBytes(folder.file(L"report.csv"))),
            outcome.output, outcome.status};
}

std::vector<std::string> rowsOnTableC(const std::string& milling)
{
    const TableCRun run = runOnTableC(milling);
    EXPECT_EQ(run.status, 0) << run.output;
    return run.rows;
}

double volumeOf(const std::string& row) { return std::stod(row.substr(row.find(",T4,") + 4)); }

// The end mill D10 plunges 2 deep at radius 15 and the spindle turns 90 degrees under it as
// C: a quarter of the ring between radii 10 and 20, 2 deep, less the plunge's disc and plus
// the end's half disc, which cancel: pi (20^2 - 10^2) / 4 * 2 = 471.2 mm3, timed as 90
// degrees at F100 (54 s). Then at C90 a pass to X-30 crosses the bar on the turned stock from
// the groove's end: 30 x 10 less the 5 x 5 corner of the groove's band outside the plunge's
// disc (25 - 19.63), 2 deep: 589.3 mm3 (600 if the table's turn were left out).
TEST(TurnMillBatch, AMoveThatTurnsTheTableCutsTheTurningStock)
{
    const std::vector<std::string> rows =
        rowsOnTableC("G00 X30. Y0. C0.\nZ-95.\nG01 Z-103. F100.\nC90.\nX-30.\n");
    // header, the facing, the plunge, the table's turn, the pass, the totals
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_NE(rows[3].find(",54.000,90.000,100.0,2000,C90."), std::string::npos) << rows[3];
    EXPECT_NEAR(volumeOf(rows[3]), 471.2, 471.2 * 0.005) << rows[3];
    EXPECT_NE(rows[4].find(",X-30."), std::string::npos) << rows[4];
    EXPECT_NEAR(volumeOf(rows[4]), 589.3, 589.3 * 0.01) << rows[4];
}

// Two D10 slots 5 deep across the faced end, at Y-5 and Y5: their walls meet at Y0, and the
// plunge of the second grazes the first slot's wall along a line. Each move of the second slot
// removes what it removes with no slot beside it (20 x 10 x 5 and the plunge's disc, as the
// tool's 36 sides cut them), whichever slot comes first.
TEST(TurnMillBatch, SlotsWhoseWallsTouchEachCutWhatTheyCutAlone)
{
    const auto slot = [](const char* y) {
        return std::string("G00 X-20. Y") + y + " C0.\nZ-95.\nG01 Z-106. F100.\nX20.\nG00 Z-95.\n";
    };
    const std::vector<std::string> lone = rowsOnTableC(slot("-5."));
    ASSERT_EQ(lone.size(), 5u);
    const double plunge = volumeOf(lone[2]), pass = volumeOf(lone[3]);
    EXPECT_NEAR(pass, 1000, 1000 * 0.002);
    for (const auto& [first, second] : {std::pair{"-5.", "5."}, std::pair{"5.", "-5."}}) {
        SCOPED_TRACE(std::string("second slot at Y") + second);
        const std::vector<std::string> rows = rowsOnTableC(slot(first) + slot(second));
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_NEAR(volumeOf(rows[4]), plunge, 0.01) << rows[4];
        EXPECT_NEAR(volumeOf(rows[5]), pass, 0.01) << rows[5];
    }
}

// A ramp into the faced end at Z-101: the end mill D10 from radius 15 on the face to radius
// 5 at 2 deep. Across the path at offset y (half chord w of the tool there) the floor falls
// 0.2 per mm until the tool's front reaches the end, then stays 2 deep for 2w: 10 + 4w per
// unit of y, 20 x 5 + 2 x pi x 25 = 257.1 mm3 over the whole width.
TEST(TurnMillBatch, ARampIntoTheEndFaceCutsTheToolsSweptWedge)
{
    const std::vector<std::string> rows = rowsOnTableC("G00 X30. Y0. C0.\nZ-95.\nG01 Z-101. F100.\nX10. Z-103.\n");
    // header, the facing, the descent onto the face, the ramp, the totals
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(rows[3].find(",X10. Z-103."), std::string::npos) << rows[3];
    EXPECT_NEAR(volumeOf(rows[3]), 257.1, 257.1 * 0.005) << rows[3];
}

// The example's half-ring groove, then the same arc with the spindle turned to C180: it cuts
// the other half of the ring, less the two half discs the first arc's ends already took,
// 2 deep: (pi (20^2 - 10^2) / 2 - 2 x 39.27) * 2 = 785.4 mm3 (nothing if the table's turn
// were left out); both arcs as the tool's 36 sides cut them.
TEST(TurnMillBatch, AnArcAtATurnedTableCutsWhereTheStockNowStands)
{
    const std::string arc = "G01 Z-103.\nG03 X-30. Y0. I-15. J0.\nG00 Z-95.\n";
    const std::vector<std::string> rows =
        rowsOnTableC("G00 X30. Y0. C0.\nZ-95.\nG01 F100.\n" + arc + "C180.\nX30. Y0.\n" + arc);
    // header, the facing, the plunge, the arc, the second plunge, the second arc, the totals
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_NEAR(volumeOf(rows[3]), 942.5, 942.5 * 0.005) << rows[3];
    EXPECT_NEAR(volumeOf(rows[5]), 785.4, 785.4 * 0.005) << rows[5];
}

// Arcs in the planes that hold the end mill's axis, from Y-15 to Y15 (or X-30 to X30, a
// diameter) at the faced end Z-101 with R20: one that dips into the bar reaches 6.77 deep
// (the centre is sqrt(20^2 - 15^2) = 13.229 off the face), and the D10 tool removes its
// disc times that deepest point plus the band the arc sweeps:
// 25 pi (20 - 13.229) + 2 x 10 x (integral of sqrt(20^2 - t^2) - 13.229 for t in 0..15)
// = 531.8 + 1407.9 = 1939.7 mm3. One that rises off the face removes nothing. Off the axis
// at X20 and then with the table at C180, the arc cuts the other side of the face: the same
// volume again (nothing if the table's turn were left out).
TEST(TurnMillBatch, ArcsAcrossTheFaceCutAlongTheToolAxis)
{
    const std::string dip = "Z-100.\nG01 Z-101. F100.\nG03 Y15. Z-101. R20.\nG00 Z-90.\n";
    const struct {
        const char* name;
        std::string moves;
        std::vector<double> arcs;
    } cases[] = {
        {"YZ arc into the bar", "G19\nG00 X0. Y-15. C0.\n" + dip, {1939.7}},
        {"ZX arc into the bar", "G18\nG00 X-30. Y0. C0.\nZ-100.\nG01 Z-101. F100.\nG02 X30. Z-101. R20.\n", {1939.7}},
        {"ZX arc off the face", "G18\nG00 X-30. Y0. C0.\nZ-100.\nG01 Z-101. F100.\nG03 X30. Z-101. R20.\n", {0.0}},
        {"YZ arcs at C0 and C180", "G19\nG00 X20. Y-15. C0.\n" + dip + "G00 X20. Y-15. C180.\n" + dip,
         {1939.7, 1939.7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> arcs;
        for (const std::string& row : rowsOnTableC(c.moves + "G00 Z-90.\n"))
            if (row.find(" R20.") != std::string::npos)
                arcs.push_back(volumeOf(row));
        ASSERT_EQ(arcs.size(), c.arcs.size());
        for (std::size_t i = 0; i < arcs.size(); ++i)
            EXPECT_NEAR(arcs[i], c.arcs[i], c.arcs[i] * 0.01 + 0.5) << "arc " << i;
    }
}

// Milling, turning and milling again: the second milling cuts the stock as the turning left
// it. After a plunge off the slot's way (X-30, 0.5 deep) the insert turns a shoulder of
// diameter 40 to Z-121; a D10 pass along Y at X0, 10 deep into the face, then crosses only
// the turned diameter: 10 x 2 (5 sqrt(20^2 - 5^2) + 20^2 asin(5 / 20)) = 3957.9 mm3 (5972
// through the bar of diameter 60), less what the polygons of the stock and the tool leave.
TEST(TurnMillBatch, MillingAfterTurningCutsTheTurnedStock)
{
    const std::vector<std::string> rows =
        rowsOnTableC("G00 X-30. Y0. C0.\nZ-95.\nG01 Z-101.5 F100.\nG00 Z-90.\nM61\nT0101\nG99 S800 M03\n"
                     "G00 X40. Z-95.\nG01 Z-121. F0.2\nX64.\nG00 Z-90.\nM05\nM60\nT0404\nG98 G17 S2000\n"
                     "G00 X0. Y-40. C0.\nZ-95.\nG01 Z-111. F100.\nY40.\n");
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_NE(rows[6].find(",Y40."), std::string::npos) << rows[6];
    EXPECT_NEAR(volumeOf(rows[6]), 3957.9, 3957.9 * 0.015) << rows[6];
}

// Turning after a slot milled at Y-15 (20 x 10 x 5 and the plunge's disc). The milling
// leaves the Y axis there, off the turning plane, where the insert cannot be turned: a move
// that brings the tool into the bar is a collision under the collision check (a rapid to X40
// puts the insert 25 off the axis, inside the bar of radius 30), else a cut the stock cannot
// take (a feed to X50, 29.2 off the axis); it cuts nothing either way. With Y back at 0 the
// insert turns the bar rebuilt from the milled stock: a plunge to X56 at Z-140 and a pass to
// Z-150 cut the ring pi (30^2 - 28^2) x 10 = 3644.2 mm3 less what the nose's 0.8 radius
// leaves, and the slot is still there for the end mill to pass through without cutting.
TEST(TurnMillBatch, TurningAfterMillingTurnsOnTheTurningPlaneAndSaysWhenOffIt)
{
    const std::string slot = "G00 X-20. Y-15. C0.\nZ-95.\nG01 Z-106. F100.\nX20.\nG00 Z-90.\nM61\nT0101\nG99 S800 M04\n";
    const struct {
        const char* name;
        std::string turning;
        bool collisionCheck;
        const char* message; // the run's first error; null for none
        std::vector<double> turned, milledAgain;
    } cases[] = {
        {"rapid into the bar off the plane", "G00 X64.\nZ-140.\nG00 X40.\n", true,
         " error -5001: The tool meets the stock in a rapid move, or its holder does. (T1 G00 X40.", {}, {}},
        {"feed into the bar off the plane", "G00 X64.\nZ-140.\nG01 X50. F0.2\n", false,
         " error -7905: The cut cannot be subtracted from the stock, or the silhouette is too short: the turning "
         "tool stands off the turning plane, at Y-15.000",
         {}, {}},
        {"on the plane", "G00 Y0.\nG00 X64.\nZ-140.\nG01 X56. F0.2\nZ-150.\nG00 X64.\nZ-90.\nM05\nM60\nT0404\n"
         "G98 G17 S2000\nG00 X-20. Y-15.\nZ-95.\nG01 Z-106. F100.\nX20.\n",
         false, nullptr, {3644.2}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableCRun run = runOnTableC(slot + c.turning, c.collisionCheck);
        EXPECT_EQ(run.status == 0, c.message == nullptr) << run.status; // an error fails the batch
        EXPECT_EQ(run.output.find(" error "), c.message ? run.output.find(c.message) : std::string::npos)
            << run.output;
        if (c.message)
            EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // header, the facing, the slot's plunge and pass, then the turning and milling rows
        ASSERT_GE(run.rows.size(), 5u);
        std::vector<double> turned, milledAgain;
        for (std::size_t i = 4; i + 1 < run.rows.size(); ++i) {
            const std::vector<std::string> cells = csvCells(run.rows[i]);
            (cells.at(1) == "T1" ? turned : milledAgain).push_back(std::stod(cells.at(2)));
        }
        // the plunge to X56 first, from which the pass's ring is measured
        if (!turned.empty())
            turned.erase(turned.begin());
        ASSERT_EQ(turned.size(), c.turned.size()) << run.rows.size();
        for (std::size_t i = 0; i < turned.size(); ++i)
            EXPECT_NEAR(turned[i], c.turned[i], c.turned[i] * 0.01);
        ASSERT_EQ(milledAgain.size(), c.milledAgain.size());
        for (std::size_t i = 0; i < milledAgain.size(); ++i)
            EXPECT_NEAR(milledAgain[i], c.milledAgain[i], 0.5);
    }
}

// Under polar interpolation a move programmed in the face's X (a diameter) and C as Y runs
// as X and C, 5 deep into the faced end with the end mill D10. After the plunge's disc a
// straight slot of length L removes L x 10 x 5: the example's, from (10, -15) to (-10, -15),
// 1000 mm3. Through the centre C turns half a turn there: along X from (10, 0) to (-10, 0)
// and along Y from (0, -10) to (0, 10), 1000; the diagonal from (10, -10) to (-10, 10),
// sqrt(20^2 + 20^2) = 28.284 long, 1414.2. Past the centre C turns fast: from (10, -8) to
// (-10, 12), 1.414 off it, 1414.2 again; from (10, 5) to (-10, 15), 8.94 off, sqrt(20^2 +
// 10^2) = 22.361 long, 1118.0. A half circle of radius 10 about (-5, 0), from (5, 0) to
// (-15, 0), sweeps the half ring between radii 5 and 15 and the half discs at its ends; the
// plunge took the first: (pi (15^2 - 5^2) / 2) x 5 = 1570.8 mm3 (the chord would take 20 x
// 10 x 5 = 1000). Each record of a slot removes its length's share, L x 50 (a record left
// uncut would be made up by the next one's start disc, and the total alone would not show
// it), and no cut fails. The arc runs at F1000 to keep the test short: at F100 the table's half turn of C alone
// is cut in over a hundred frames (its time counts each degree as a millimetre). Arcs about
// the centre 1 deep at F300, from (10, 0) or (15, 0), sweep the ring between radii 5 and 15
// (or 10 and 20), a quarter: pi (15^2 - 5^2) / 4 = 157.08 (235.62), a half: 314.16; their
// frames' cuts run along the inner wall the frame before left, within a thousandth of it.
TEST(TurnMillBatch, PolarMovesAreCutAlongTheirPathOnTheTurningStock)
{
    const struct {
        const char* name;
        const char* move;
        double volume;
        bool straight;
    } cases[] = {
        {"slot", "G00 X20. C-15.\nZ-95.\nG01 Z-106. F100.\nX-20.\n", 1000.0, true},
        {"along X through the centre", "G00 X20. C0.\nZ-95.\nG01 Z-106. F100.\nX-20.\n", 1000.0, true},
        {"along Y through the centre", "G00 X0. C-10.\nZ-95.\nG01 Z-106. F100.\nX0. C10.\n", 1000.0, true},
        {"diagonal through the centre", "G00 X20. C-10.\nZ-95.\nG01 Z-106. F100.\nX-20. C10.\n", 1414.2, true},
        {"diagonal 1.4 off the centre", "G00 X20. C-8.\nZ-95.\nG01 Z-106. F100.\nX-20. C12.\n", 1414.2, true},
        {"diagonal 8.9 off the centre", "G00 X20. C5.\nZ-95.\nG01 Z-106. F100.\nX-20. C15.\n", 1118.0, true},
        {"half circle", "G00 X10. C0.\nZ-95.\nG01 Z-106. F100.\nG03 X-30. C0. R10. F1000.\n", 1570.8, false},
        {"quarter about the centre", "G00 X20. C0.\nZ-95.\nG01 Z-102. F100.\nG03 X0. C10. R10. F300.\n", 157.08, false},
        {"wider quarter about the centre", "G00 X30. C0.\nZ-95.\nG01 Z-102. F100.\nG03 X0. C15. R15. F300.\n", 235.62,
         false},
        {"half about the centre", "G00 X20. C0.\nZ-95.\nG01 Z-102. F100.\nG03 X-20. C0. R10. F300.\n", 314.16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rows =
            rowsOnTableC(std::string("G00 X40. Y0. C0.\nG12.1\n") + c.move + "G00 Z-95.\nG13.1\n");
        ASSERT_GT(rows.size(), 4u);
        double cut = 0;
        for (std::size_t i = 3; i + 1 < rows.size(); ++i) {
            if (c.straight) {
                // the tool's 36 sides turn with the table: a record's share within 5 %
                const double share = csvNumberAt(rows[i], 4) * 50.0;
                EXPECT_NEAR(volumeOf(rows[i]), share, share * 0.05 + 0.5) << rows[i];
            }
            cut += volumeOf(rows[i]);
        }
        EXPECT_NEAR(cut, c.volume, c.volume * 0.002);
    }
}

// A polar move is fed along its path on the face, not along the radius and C travel of the
// machine: its rows in the cut-volume file (one a record the move is put out in) add up to
// the path's length and its time at the feed, and the machining report's cutting time holds
// the same. The slot from (10, -15) to (-10, -15): 20 mm, 12 s at F100; the half circle of
// radius 10: 10 pi = 31.416 mm, 1.885 s at F1000. The report adds the facing, X64 to X0 (32
// mm of radius at 0.2 x S800 = 160 mm/min: 0.2 min), and the plunge Z-95 to Z-106 at F100
// (0.11 min).
TEST(TurnMillBatch, PolarMovesAreTimedAlongTheirPathOnTheFace)
{
    const struct {
        const char* name;
        const char* move;
        const char* block;
        double length, seconds;
    } cases[] = {
        {"slot", "G00 X20. C-15.\nZ-95.\nG01 Z-106. F100.\nX-20.\n", "X-20.", 20.0, 12.0},
        {"half circle", "G00 X10. C0.\nZ-95.\nG01 Z-106. F100.\nG03 X-30. C0. R10. F1000.\n",
         "G03 X-30. C0. R10. F1000.", 10 * kPi, 10 * kPi / 1000 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TableCRun run = runOnTableC(std::string("G00 X40. Y0. C0.\nG12.1\n") + c.move + "G00 Z-95.\nG13.1\n");
        EXPECT_EQ(run.status, 0) << run.output;
        double length = 0, seconds = 0;
        for (const std::string& row : run.rows)
            if (const std::vector<std::string> cells = csvCells(row); cells.size() == 8 && cells[7] == c.block) {
                seconds += std::stod(cells[3]);
                length += std::stod(cells[4]);
            }
        EXPECT_NEAR(length, c.length, 0.01);
        EXPECT_NEAR(seconds, c.seconds, 0.01);
        ASSERT_GE(run.report.size(), 2u);
        const size_t cutTime = 6;
        ASSERT_EQ(csvCells(run.report[0]).at(cutTime), "Cutting time(min)");
        EXPECT_NEAR(csvNumberAt(run.report.back(), cutTime), 0.2 + 0.11 + c.seconds / 60, 1e-4) << run.report.back();
    }
}

// Cuts whose tool only touches what is there: after the slot of the example (plunge of the
// D10 end mill 5 deep, 25 pi x 5 = 392.7 mm3, then 20 x 10 x 5 = 1000), the pass back along
// it has the tool's end on the slot's floor and its sides on the walls: nothing. Plunged
// 2 deeper, 25 pi x 2 = 157.1, and along again with the sides flush with the walls:
// 20 x 10 x 2 = 400; back once more along the new floor: nothing. Each move's row, the
// tool's 36 sides within 1 %. (The faced end is no flat to touch: the facing's feed leaves
// its nose's scallops, 0.2^2 / (8 x 0.8) = 0.006 high.)
TEST(TurnMillBatch, CutsThatOnlyTouchTheStockGiveTheirHandVolumes)
{
    const std::vector<std::string> rows = rowsOnTableC("G00 X-20. Y-15. C0.\nZ-95.\nG01 Z-106. F100.\nX20.\nX-20.\n"
                                                       "Z-108.\nX20.\nX-20.\n");
    const struct {
        const char* move;
        double volume;
    } moves[] = {{"Z-106.", 392.7}, {"X20.", 1000}, {"X-20.", 0}, {"Z-108.", 157.1}, {"X20.", 400}, {"X-20.", 0}};
    // header, the facing, the moves above, the totals
    ASSERT_EQ(rows.size(), std::size(moves) + 3);
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const std::string& row = rows[i + 2];
        SCOPED_TRACE(moves[i].move);
        EXPECT_NE(row.find(moves[i].move), std::string::npos) << row;
        EXPECT_NEAR(volumeOf(row), moves[i].volume, moves[i].volume * 0.01 + 0.05) << row;
    }
}

// The definition's index head (M70 on, M71 off) turns the end mill onto the spindle's
// radius with the head's body behind it. From X300 (a diameter: the tip 150 off the axis)
// the body reaches across the axis, so lowering it past the bar's end face at Z-100 passes
// it through the bar; lowered only to Z-50, or without the head, nothing meets.
TEST(TurnMillBatch, AMountedHeadIsCheckedAgainstTheBarItMills)
{
    const struct {
        const char* name;
        const char* moves;
        bool meets;
    } cases[] = {
        {"head lowered past the end face", "M70\nG00 Z-150.\nG00 Z0.\nM71\n", true},
        {"head kept above the end face", "M70\nG00 Z-50.\nG00 Z0.\nM71\n", false},
        {"without the head", "G00 Z-150.\nG00 Z0.\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"turnmill-head-"}, runtime{"turnmill-runtime-"}, data{"turnmill-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"turnmill.tol"});
        writeBytes(folder.file(L"m.mch"), readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/turnmill.mch")) +
                                              "\nINDEXHEAD_LIB heads.idx\nCHANGE_INDEXHEAD  M70  IDX7\n"
                                              "CANCEL_INDEXHEAD  M71\n");
        writeBytes(folder.file(L"heads.idx"), "IDX7 IDX_STDTYPE_1 100 0 50 20 40 10 30 0 right\n");
        writeBytes(folder.file(L"p.nc"),
                   std::string("O1\nM60\nT0404\nG98 G17 S2000\nG00 X300. Y0. Z0.\n") + c.moves + "M61\nM30\n");
        writeBytes(folder.file(L"b.txb"), "LOADMACHINE m.mch\nLOADTOOLSET turnmill.tol\n"
                                          "LOADBARMATERIAL 60 100 0 0 -200\nCOLLISIONCHECK ON\nCUT p.nc\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "b.txb"});
        EXPECT_EQ(outcome.output.find("p.nc:7: error -5003: The attachment meets the stock.") != std::string::npos,
                  c.meets)
            << outcome.output;
    }
}

} // namespace
