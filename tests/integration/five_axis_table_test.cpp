// The five-axis table example of examples/ as a user runs it: txshell runs its batch, and
// the cut follows the tables. Each cutting move's volume tells where the tables put it: the
// slot cut after the table turned crosses the first one, the groove exists only because
// the table turns under the standing tool, and the slot after the tilt lies on a side.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "integration/stl_mesh_check.h"
#include "plat_text.h"
#include "shell/app/app_env.h"
#include "sl_angle.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"

namespace {

// The example's figures by hand: the D10 flat end mill cuts 2 deep into the 60 × 60 × 30
// box centred on the table axis.
constexpr double kSlot = 60.0 * 10.0 * 2.0;           // a slot across the box
constexpr double kCrossing = 10.0 * 10.0 * 2.0;       // where the second slot crosses the first
constexpr double kPlunge = kPi * 5.0 * 5.0 * 2.0;     // the plunge before the groove
// the groove: a quarter ring of mean radius 8 beyond the plunge's disc (the disc's half
// behind the start is the plunge's, the half beyond the end the turn's)
constexpr double kGroove = kPi / 4.0 * (13.0 * 13.0 - 3.0 * 3.0) * 2.0;
constexpr double kCuttingTime = 3 * 90.0 / 600.0 + 4.0 / 300.0 + 90.0 / 360.0;

TEST(FiveAxisTableExample, TheTablesTurnAndTiltTheWorkUnderTheTool)
{
    const TempFolder folder{"five-axis-table-"}, runtime{"five-axis-runtime-"}, data{"five-axis-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"five_axis_table.mch", "job.tol", "five_axis_table.nc", "five_axis_table.txb"});
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-qor_%_", "-batchmode", "-batch", "five_axis_table.txb",
                                               "-batchmanager", "report.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"report.txt")), "0,0,3\n") << outcome.output;

    // the cut volume per cutting move, in the program's order, then the totals line
    const std::vector<std::string> graph = csvLines(readBytes(folder.file(L"five_axis_table.csv")));
    ASSERT_GE(graph.size(), 3u);
    std::vector<double> moves;
    for (size_t i = 1; i + 1 < graph.size(); ++i)
        moves.push_back(csvNumberAt(graph[i], 2));
    const std::vector<double> expected{kSlot, kSlot - kCrossing, kPlunge, kGroove, kSlot};
    ASSERT_EQ(moves.size(), expected.size()) << readBytes(folder.file(L"five_axis_table.csv"));
    // within the tile stock's resolution: its bars stand along Z, so the side slot is
    // resolved by their pitch only (1.5 % at the default fineness)
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_NEAR(moves[i], expected[i], 0.03 * expected[i]) << "cutting move " << i + 1;

    const std::vector<std::string> report = csvLines(readBytes(folder.file(L"out/five_axis_table_report.csv")));
    ASSERT_GE(report.size(), 2u);
    const size_t cutTime = 6; // "Cutting time(min)"
    ASSERT_EQ(csvCells(report[0]).at(cutTime), "Cutting time(min)");
    EXPECT_EQ(csvCells(report.back()).at(0), "Total");
    EXPECT_NEAR(csvNumberAt(report.back(), cutTime), kCuttingTime, kCuttingTime * 0.001);
}

// An arc cut on the grid stock with the table turned lands where the table puts it: the
// quarter groove of radius 20 about the table axis, cut with C90 from the work's (0, 20) to
// (20, 0), the work's +X+Y quadrant. PRINTZ reads the box where it stands: the axis at (0, 0).
TEST(FiveAxisTableExample, AnArcOnTheTurnedTableIsCutWhereTheTablePutsIt)
{
    const TempFolder folder{"five-axis-arc-"}, runtime{"five-axis-arc-runtime-"}, data{"five-axis-arc-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"five_axis_table.mch", "job.tol"});
    writeBytes(folder.file(L"arc.nc"), "G90 G17 G40 G80 G54\nT1 M06\nG00 X20. Y0 Z100. B0 C90. S3000 M03 M08\n"
                                       "G00 Z32.\nG01 Z25. F300.\nG02 X0 Y-20. I-20. J0 F600.\nG00 Z100.\nM30\n");
    struct Probe {
        double x, y, z;
        const char* where;
    };
    const double d = 20 / std::sqrt(2.0); // the arc's middle on the work
    const std::vector<Probe> probes{
        {d, d, 25, "the arc's middle"},
        {20 * std::cos(kPi / 8), 20 * std::sin(kPi / 8), 25, "a point at 22.5 degrees on the arc"},
        {10, 10, 30, "the chord's middle, 14.1 from the axis, inside the groove's 15"},
        {-14, 2, 30, "a point of the groove about the unturned centre (-20, 20)"},
        {0, 0, 30, "the table axis"},
    };
    std::string batch = "LOADMACHINE five_axis_table.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 60 60 30 -30 -30 0\n"
                        "CUT arc.nc\n";
    for (const Probe& p : probes)
        batch += "PRINTZ " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    writeBytes(folder.file(L"arc.txb"), batch + "EXIT\n");
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-kestal_%_", "-batchmode", "-batch", "arc.txb", "-batchmanager",
                                               "report.txt"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"report.txt")), "0,0,3\n") << outcome.output;

    const std::string log = readBytes(folder.file(L"arc.log"));
    std::vector<double> heights;
    for (size_t at = log.find("Stock height Z"); at != std::string::npos; at = log.find("Stock height Z", at + 1))
        heights.push_back(std::stod(log.substr(at + 14)));
    ASSERT_EQ(heights.size(), probes.size()) << log;
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_NEAR(heights[i], probes[i].z, 0.01) << probes[i].where;
}

// The definition's line that starts with the keyword, replaced by the text.
void replaceLine(std::string& definition, const std::string& keyword, const std::string& text)
{
    const size_t line = definition.find(keyword);
    const size_t end = definition.find("\r\n", line);
    ASSERT_NE(end, std::string::npos) << keyword;
    definition.replace(line, end - line, text);
}

// The example's machine with another type on its MULTIAXIS line (and its fourth axis an A
// instead of the C when the type turns an A table), and the tilted-plane words.
std::string machineOfType(const std::string& multiAxis, bool aTable)
{
    std::string definition = readBytes(platFromUtf8(std::string(TX_EXAMPLES_DIR) + "/five_axis_table.mch"));
    replaceLine(definition, "MULTIAXIS", "MULTIAXIS   " + multiAxis);
    if (aTable)
        replaceLine(definition, "C_AXIS", "A_AXIS      A  4  +GA");
    return definition + "ROTATE_ON       G68.2  feature\r\nROTTOOL_FEATURE G53.1\r\n";
}

// A tilted plane's words and the hole a plunge of 5 along its normal leaves on the work.
struct TiltedPlane {
    const char* words;
    std::array<double, 3> low, high;
};
const TiltedPlane kFrontFace{"G68.2 X0 Y-30. Z15. I0 J90. K0\nG53.1", {-5, -30, 10}, {5, -25, 20}}; // normal -Y
const TiltedPlane kRightFace{"G68.2 X30. Y0 Z15. I90. J90. K0\nG53.1", {25, -5, 10}, {30, 5, 20}};  // normal +X
const TiltedPlane kFrontFaceTwice{"G68.2 X0 Y-30. Z15. I0 J90. K0\nG53.1\nG53.1", {-5, -30, 10}, {5, -25, 20}};
const TiltedPlane kLeftFace{"G68.2 X-30. Y0 Z15. I-90. J90. K0\nG53.1", {-30, -5, 10}, {-25, 5, 20}}; // normal -X
const TiltedPlane kBackFace{"G68.2 X0 Y30. Z15. I180. J90. K0\nG53.1", {-5, 25, 10}, {5, 30, 20}};    // normal +Y

// The machine types whose head tilts the tool or whose tables turn the work under it, with
// the side faces their axes can turn the tool to: one B axis reaches the faces across X, one
// A axis those across Y.
struct MachineType {
    const char* multiAxis;
    bool aTable;
    std::vector<const TiltedPlane*> planes;
};
const std::vector<const TiltedPlane*> kTwoAxisPlanes{&kFrontFace, &kRightFace, &kFrontFaceTwice};
const MachineType kMachineTypes[] = {{"SPN_BonC 0 0 0 1 1 1 0", false, kTwoAxisPlanes},
                                     {"SPN_B90_TBL_C 0 0 0 1 1 1 0", false, kTwoAxisPlanes},
                                     {"SPN_B_TBL_C 0 0 0 1 1 1 0 pivot=100.", false, kTwoAxisPlanes},
                                     {"SPN_B_TBL_A 0 0 0 1 1 1 0", true, kTwoAxisPlanes},
                                     {"TABLE_ConB 0 0 0 1 1 1 0", false, kTwoAxisPlanes},
                                     {"TABLE_B 0 0 0 1 1 1 0", false, {&kRightFace, &kLeftFace}},
                                     {"SPN_B 0 0 0 1 1 1 0", false, {&kRightFace, &kLeftFace}},
                                     {"TABLE_A 0 0 0 1 1 1 0", true, {&kFrontFace, &kBackFace}},
                                     {"SPN_A 0 0 0 1 1 1 0", true, {&kFrontFace, &kBackFace}}};
constexpr double kPlaneHole = kPi * 5.0 * 5.0 * 5.0; // the D10 tool's disc, 5 deep

std::string planeProgram(const TiltedPlane& plane)
{
    return std::string("G90 G17 G40 G80 G54\nT1 M06\nG00 X0 Y-80. Z100. B0 C0 S3000 M03 M08\n") + plane.words +
           "\nG00 X0 Y0 Z20.\nG01 Z-5. F300.\nG00 Z20.\nG69\nM30\n";
}

// A batch's run on the 60 x 60 x 30 box centred on the table axis: the exit status, the
// batch manager's report, the run's log, the cut volume per move (the tile edition's only),
// what the cut took out of the box and where the STL puts the stock (the corners' box).
struct CentredBoxRun {
    int status;
    std::string report, log;
    std::vector<std::string> graph;
    StlBoxHole hole;
    std::array<double, 3> low, high;
};

// Runs the program on the box in the edition, then the batch lines after it, and writes the
// STL of the stock.
CentredBoxRun runBatchOnCentredBox(const char* edition, const std::string& definition, const std::string& program,
                                   const std::string& after = "")
{
    const TempFolder folder{"turned-tool-"}, runtime{"turned-tool-runtime-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    copyExampleFiles(folder, {"job.tol"});
    writeBytes(folder.file(L"m.mch"), definition);
    writeBytes(folder.file(L"p.nc"), program);
    const bool tiles = std::string(edition) == "-qor_%_";
    writeBytes(folder.file(L"p.txb"), std::string("LOADMACHINE m.mch\nLOADTOOLSET job.tol\n"
                                                  "LOADBOXMATERIAL 60 60 30 -30 -30 0\n") +
                                          (tiles ? "CUTVOLUME on\n" : "") + "CUT p.nc\n" + after + "EXIT\n");
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(),
                   {edition, "-batchmode", "-batch", "p.txb", "-convstl", "p.stl", "-batchmanager", "report.txt"});
    const std::wstring stl = folder.file(L"p.stl");
    const StlMeshReport mesh = stlMeshCheck(stl);
    return {outcome.status,
            readBytes(folder.file(L"report.txt")),
            readBytes(folder.file(L"p.log")),
            csvLines(readBytes(folder.file(L"p.csv"))),
            stlHoleInBox(stl, {-30, -30, 0}, {60, 60, 30}, 0.05),
            {mesh.low[0], mesh.low[1], mesh.low[2]},
            {mesh.high[0], mesh.high[1], mesh.high[2]}};
}

// The hole a run without messages left.
StlBoxHole runOnCentredBox(const char* edition, const std::string& definition, const std::string& program)
{
    const CentredBoxRun run = runBatchOnCentredBox(edition, definition, program);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(run.report, "0,0,3\n") << run.log;
    return run.hole;
}

// A plane on a side face of the box, the tool turned to its normal, then a plunge of 5 into
// that face: whether the head tilts the tool or the tables turn the work under it, the hole
// lies where the plane does on the work. By hand: the D10 tool's disc times 5, in the box
// the disc spans about the plane's point, 5 deep.
TEST(FiveAxisTableExample, AToolTurnedToATiltedPlaneCutsWhereThePlaneLies)
{
    for (const MachineType& type : kMachineTypes)
        for (const TiltedPlane* side : type.planes) {
            const TiltedPlane& plane = *side;
            SCOPED_TRACE(std::string(type.multiAxis) + ": " + plane.words);
            const CentredBoxRun run =
                runBatchOnCentredBox("-qor_%_", machineOfType(type.multiAxis, type.aTable), planeProgram(plane));
            EXPECT_EQ(run.report, "0,0,3\n") << run.log;
            ASSERT_EQ(run.graph.size(), 3u) << "one cutting move";
            EXPECT_NEAR(csvNumberAt(run.graph[1], 2), kPlaneHole, 0.02 * kPlaneHole);
            // the tile stock's faces stand within a bar's reach of the box's planes
            ASSERT_GT(run.hole.surfaces.triangles, 0);
            for (size_t axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(run.hole.surfaces.low[axis], plane.low[axis], 0.1) << "axis " << axis;
                EXPECT_NEAR(run.hole.surfaces.high[axis], plane.high[axis], 0.1) << "axis " << axis;
            }
        }
}

// With the C axis turning by the direction word (the last MULTIAXIS digit 2), the groove of
// the example turns from C0 to C90 the way the direction keywords ask: counter-clockwise the
// quarter, clockwise (and with no direction given) the three quarters the other way round.
TEST(FiveAxisTableExample, TheDirectionKeywordsChooseTheWayTheTableTurns)
{
    const std::string definition =
        machineOfType("TABLE_ConB 0 0 0 1 1 1 2", false) + "ROTCLW_C M110\r\nROTCCW_C M111\r\n";
    const std::string plunge = "G90 G17 G40 G80 G54\nT1 M06\nG00 X0 Y8. Z100. B0 C0 S3000 M03 M08\n"
                               "G00 Z32.\nG01 Z28. F300.\n";
    const struct {
        const char* what;
        const char* words;
        double quarters;
    } cases[] = {{"no direction", "", 3}, {"clockwise", "M110\n", 3}, {"counter-clockwise", "M111\n", 1},
                 {"counter-clockwise, then clockwise", "M111\nM110\n", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CentredBoxRun run = runBatchOnCentredBox(
            "-qor_%_", definition, plunge + c.words + "G01 C90. F360.\nG00 Z100.\nM30\n");
        EXPECT_EQ(run.report, "0,0,3\n") << run.log;
        ASSERT_EQ(run.graph.size(), 4u) << "the plunge and the turn";
        EXPECT_NEAR(csvNumberAt(run.graph[1], 2), kPlunge, 0.03 * kPlunge);
        EXPECT_NEAR(csvNumberAt(run.graph[2], 2), c.quarters * kGroove, 0.03 * kGroove);
    }
}

// A B table alone cannot turn the tool to a face across Y: the turn fails with one error,
// reported and counted once although the run meets the block twice (preparing and cutting).
TEST(FiveAxisTableExample, ADirectionOneTableCannotReachFailsOnce)
{
    const CentredBoxRun run =
        runBatchOnCentredBox("-qor_%_", machineOfType("TABLE_B 0 0 0 1 1 1 0", false), planeProgram(kFrontFace));
    EXPECT_EQ(run.report, "1,0,3\n") << run.log;
    size_t reports = 0;
    for (size_t at = run.log.find("E:-2088"); at != std::string::npos; at = run.log.find("E:-2088", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << run.log;
    EXPECT_NE(run.log.find("[Target : (0.000000, -1.000000, 0.000000)]"), std::string::npos) << run.log;
}

// The grid's cells stand 0.2 mm apart and each stands for the square about its point, so a
// hole's side that falls on a row of points reaches half a cell beyond it: the hole's box
// within 0.15, its volume within 3 % of a cut 5 deep across the columns.
constexpr double kGridReach = 0.15, kGridVolume = 0.03;

void expectHole(const StlBoxHole& hole, double volume, const std::array<double, 3>& low,
                const std::array<double, 3>& high, double reach, double share)
{
    EXPECT_NEAR(hole.volume, volume, share * volume);
    ASSERT_GT(hole.surfaces.triangles, 0);
    for (size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hole.surfaces.low[axis], low[axis], reach) << "axis " << axis;
        EXPECT_NEAR(hole.surfaces.high[axis], high[axis], reach) << "axis " << axis;
    }
}

// The 5-axis grid takes the moves on the work, so it keeps the stock where it was placed
// while the program stands in a tilted plane: the plunge into a side face leaves the hole
// the tile stock leaves, whatever tilts the tool.
TEST(FiveAxisTableExample, TheFiveAxisGridCutsATiltedPlanesPlungeWhereThePlaneLies)
{
    for (const MachineType& type : kMachineTypes)
        for (const TiltedPlane* side : type.planes) {
            const TiltedPlane& plane = *side;
            SCOPED_TRACE(std::string(type.multiAxis) + ": " + plane.words);
            const StlBoxHole hole =
                runOnCentredBox("-kestal_%_", machineOfType(type.multiAxis, type.aTable), planeProgram(plane));
            expectHole(hole, kPlaneHole, plane.low, plane.high, kGridReach, kGridVolume);
        }
}

// A program that ends with its tilted plane still standing leaves the stock where it stood:
// the STL, and the stock after SAVEWORK or a box loaded again, do not follow the plane. By
// hand, the plunge of 10 along the right face's normal at the plane's (-10, 10): on the work
// the disc about (y, z) = (-10, 10), from x 30 down to 20.
TEST(FiveAxisTableExample, AStockWrittenAfterAPlaneLeftStandingStaysWhereItStood)
{
    const std::string program = std::string("G90 G17 G40 G80 G54\nT1 M06\nG00 X0 Y-80. Z100. B0 C0 S3000 M03 M08\n") +
                                "G68.2 X0 Y0 Z0 I90. J90. K0\nG53.1\nG00 X-10. Y10. Z100.\nG01 Z20. F300.\n"
                                "G00 Z100.\nM30\n";
    const double hole = kPi * 5.0 * 5.0 * 10.0;
    const struct {
        const char* after;
        bool cut;
    } batches[] = {{"", true}, {"SAVEWORK w.wrk\n", true}, {"LOADBOXMATERIAL 60 60 30 -30 -30 0\n", false}};
    for (const char* type : {"TABLE_ConB 0 0 0 1 1 1 0", "SPN_BonC 0 0 0 1 1 1 0"})
        for (const auto& batch : batches) {
            SCOPED_TRACE(std::string(type) + ", then: " + batch.after);
            const CentredBoxRun run = runBatchOnCentredBox("-qor_%_", machineOfType(type, false), program, batch.after);
            EXPECT_EQ(run.report, "0,0,3\n") << run.log;
            for (size_t axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(run.low[axis], axis == 2 ? 0 : -30, 1e-3) << "the stock's box, axis " << axis;
                EXPECT_NEAR(run.high[axis], 30, 1e-3) << "the stock's box, axis " << axis;
            }
            if (batch.cut)
                expectHole(run.hole, hole, {20, -15, 5}, {30, -5, 15}, 0.1, 0.02);
            else
                EXPECT_NEAR(run.hole.volume, 0.0, 1.0) << "the box loaded again";
        }
}

// A head turned to B90 lays the tool along +X: a plunge along its axis into the right face,
// a slot across the axis along Y, and a move down onto the top with the tool lying, in both
// editions. By hand: the disc times 5; that plus the 10 wide, 5 deep slot of 40; the disc
// swept 5 down into the top over the 10 of the tool inside the box (a half disc under a
// 10 x 5 rectangle).
TEST(FiveAxisTableExample, AHorizontalToolCutsAlongAndAcrossItsAxis)
{
    const char* head = "G90 G17 G40 G80 G54\nT1 M06\nG00 X0 Y-80. Z100. B0 C0 S3000 M03 M08\n";
    const struct {
        const char* what;
        std::string moves;
        double volume;
        std::array<double, 3> low, high;
    } cases[] = {
        {"plunge along the axis", "G00 X50. Y0 Z15. B90. C0\nG01 X25. F300.\n", kPlaneHole, {25, -5, 10}, {30, 5, 20}},
        {"slot across the axis", "G00 X50. Y-20. Z15. B90. C0\nG01 X25. F300.\nG01 Y20.\n",
         kPlaneHole + 40.0 * 10.0 * 5.0, {25, -25, 10}, {30, 25, 20}},
        {"down onto the top", "G00 X20. Y0 Z40. B90. C0\nG01 Z25. F300.\n",
         (kPi * 5.0 * 5.0 / 2 + 10.0 * 5.0) * 10.0, {20, -5, 20}, {30, 5, 30}},
    };
    const std::string definition = machineOfType("SPN_BonC 0 0 0 1 1 1 0", false);
    for (const auto& c : cases)
        for (const char* edition : {"-qor_%_", "-kestal_%_"}) {
            SCOPED_TRACE(std::string(c.what) + " " + edition);
            const bool grid = std::string(edition) == "-kestal_%_";
            const StlBoxHole hole = runOnCentredBox(edition, definition, head + c.moves + "G00 X100.\nM30\n");
            expectHole(hole, c.volume, c.low, c.high, grid ? kGridReach : 0.1, grid ? kGridVolume : 0.02);
        }
}

} // namespace
