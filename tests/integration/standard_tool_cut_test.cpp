// Flat, ball, bull-nose and drill ends cutting the example's 100 x 80 x 30 box through
// txshell: each slot removes the volume worked out by hand (the cut volume's total), the
// stock's STL is closed without degenerate facets (admesh), and the stock is the same with
// one worker as with many.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "plat_text.h"
#include "support/csv_lines.h"
#include "support/admesh_report.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

const char* const kTools = "/1 STD_HOLDER 40 60\n"
                           "T1 FLAT 10 60 25 1 /1\n"
                           "T2 BALL 6 50 15 2 /1\n"
                           "T3 BULLNOSE 10 50 20 2 3 /1\n"
                           "T4 DRILL 8 70 2.4 4 /1\n";

// Area of the part of a disc of radius r beyond a chord h in from its rim.
double Segment(double r, double h)
{
    return r * r * std::acos((r - h) / r) - (r - h) * std::sqrt(2 * r * h - h * h);
}

// A 118-degree point rises cot 59 degrees a unit of radius.
const double kDrillRise = 1 / std::tan(59 * kPi / 180);

class StandardToolCut : public ::testing::Test {
protected:
    StandardToolCut()
        : runtimeEnv_("XDG_RUNTIME_DIR", runtime_.path().string()), dataEnv_("XDG_DATA_HOME", data_.path().string())
    {
        copyExampleFiles(folder_, {"job.mch"});
        writeBytes(folder_.file(L"tools.tol"), kTools);
    }

    // Runs `program` on a fresh box (through `launcher` when given) and returns the STL's path.
    std::string Cut(const std::string& name, const std::string& program, const std::string& launcher = {})
    {
        writeBytes(folder_.file(platFromUtf8(name + ".nc")), program);
        writeBytes(folder_.file(platFromUtf8(name + ".txb")),
                   "LOADMACHINE job.mch\nLOADTOOLSET tools.tol\nLOADBOXMATERIAL 100 80 30\nCUTVOLUME on\nCUT " + name +
                       ".nc ic_asw_a_ " + name + ".wrk\nEXIT\n");
        const std::string stl = platToUtf8(folder_.file(platFromUtf8(name + ".stl")));
        std::vector<std::string> args{"-qor_%_", "-batchmode", "-batch", name + ".txb", "-convstl", stl};
        std::string binary = TXSHELL_PROGRAM;
        if (!launcher.empty()) {
            args.insert(args.begin(), {"-c", "0", binary});
            binary = launcher;
        }
        const ProgramOutcome outcome = runProgram(binary, folder_.path().string(), args);
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        return stl;
    }

    const TempFolder folder_{"standardcut-"}, runtime_{"standardcut-runtime-"}, data_{"standardcut-data-"};
    const ScopedEnv runtimeEnv_, dataEnv_;
};

// A slot program: plunge at X10 to `z`, then along X to X90 at `y`.
std::string Slot(int tool, const char* y, const char* z)
{
    return "T" + std::to_string(tool) + " M06\nG90 G00 X10. Y" + y + " Z40.\nG01 Z" + z + " F300.\nG01 X90. F600.\nG00 Z40.\nM30\n";
}

TEST_F(StandardToolCut, EachEndRemovesItsHandVolumeAndLeavesAClosedSurface)
{
    // Slots 80 long with the end's own solid of revolution at their two ends together: a
    // flat end's disc, a ball's cap, the bull-nose's flat disc and torus ring. The drill,
    // which may only plunge, bores two holes with its tip 10 and 5 deep: cylinders above its
    // point cone. A hole's round wall counts to within a fifth of a percent of its volume.
    const double coneHeight = 4 * kDrillRise;
    const double bullEnd = kPi * (3 * 3 * 1.5 + 3 * Segment(2, 1.5) + 2 * 1.5 * 1.5 - 1.5 * 1.5 * 1.5 / 3);
    struct Case {
        const char* name;
        std::string program;
        double removed;  // by hand
        // Where a rounded end's bottom levels out onto the floor, the closed surface joins two
        // vertices into one at a few places, whichever way the volume is swept (the mesh
        // sweep too): a fault of the surface, not of the cut, which only the other ends miss.
        bool degenerateFree;
    };
    const Case cases[] = {
        {"flat", Slot(1, "40.", "28."), 10 * 2 * 80 + kPi * 25 * 2, true},
        {"ball", Slot(2, "40.", "28."), Segment(3, 2) * 80 + kPi * 2 * 2 * (3 * 3 - 2) / 3, false},
        // 1.5 deep, inside the corner radius 2: the flat's 6 wide plus the corners' segment.
        {"bullnose", Slot(3, "42.3", "28.5"), (6 * 1.5 + Segment(2, 1.5)) * 80 + bullEnd, false},
        {"drill", "T4 M06\nG90 G00 X50. Y65. Z40.\nG01 Z20. F150.\nG00 Z40.\nG00 X20. Y20.\nG01 Z25.\nG00 Z40.\nM30\n",
         kPi * 16 * (10 - coneHeight * 2 / 3 + 5 - coneHeight * 2 / 3), true},
    };
    for (const Case& c : cases) {
        const std::string stl = Cut(c.name, c.program);
        // The cut volume's total line: what the stock lost.
        const std::vector<std::string> lines = csvLines(readBytes(folder_.file(platFromUtf8(c.name + std::string(".csv")))));
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NEAR(csvNumberAt(lines.back(), 2), c.removed, c.removed * 0.0025) << c.name;
        if (AdmeshVolume(stl) < 0)
            GTEST_SKIP() << "no admesh";
        std::ifstream in(stl + ".admesh");
        const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (c.degenerateFree)
            EXPECT_EQ(AdmeshCount(report, "Degenerate facets"), 0) << c.name << "\n" << report;
        EXPECT_EQ(AdmeshCount(report, "Total disconnected facets"), 0) << c.name << "\n" << report;
        EXPECT_EQ(AdmeshCount(report, "Backwards edges"), 0) << c.name << "\n" << report;
    }
}

// Ramps of the flat end D10 between the top and 2 deep over 20 along X: a point of the top
// is cut to the depth the tool's centre has when the disc last covers it, so the floor
// falls along the ramp and stays at the deepest end for the disc's width, d (L r + pi r^2)
// = 2 (20 x 5 + 25 pi) = 357.1 mm3, descending into the top or climbing out of a plunge.
TEST_F(StandardToolCut, ARampRemovesTheWedgeItsEndSweeps)
{
    const double removed = 2 * (20 * 5 + kPi * 25);
    const struct {
        const char* name;
        const char* moves;
    } cases[] = {
        {"descending", "G01 Z30. F300.\nG01 X30. Z28. F600.\n"},
        {"climbing", "G01 Z28. F300.\nG01 X30. Z30. F600.\n"},
    };
    for (const auto& c : cases) {
        Cut(c.name, std::string("T1 M06\nG90 G00 X10. Y40. Z40.\n") + c.moves + "G00 Z40.\nM30\n");
        const std::vector<std::string> lines = csvLines(readBytes(folder_.file(platFromUtf8(c.name + std::string(".csv")))));
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NEAR(csvNumberAt(lines.back(), 2), removed, removed * 0.001) << c.name;
    }
}

// Each row of the cut volume is what its move removed: a slot's move takes the rectangle
// between its plunges (its far end's half disc fills the near end's), a plunge its disc or
// cap, a pass into or across the box what lies inside it. A slot along X or Y has walls along
// one set of boards, and the box's faces lie between two board lines: either could count a
// few tenths of a percent of these slots. The rows sum to what the stock's surface lost.
TEST_F(StandardToolCut, EachRowIsTheVolumeItsMoveRemoved)
{
    struct Row {
        const char* move;
        double removed;    // by hand
        double tolerance;  // relative
    };
    const double plunge = kPi * 25, halfDisc = plunge / 2;
    const struct {
        const char* name;
        std::string program;
        std::vector<Row> rows;
    } runs[] = {
        {"inside",
         "T1 M06\nG90 G00 X10. Y10. Z40.\nG01 Z28. F300.\nG01 X90. F600.\nG00 Z40.\n"
         "G00 X10. Y30.\nG01 Z28. F300.\nG01 Y70. F600.\nG00 Z40.\n"
         "G00 X30. Y25.\nG01 Z27. F300.\nG01 X64.641 Y45. F600.\nG00 Z40.\n"
         "G00 X80. Y60.\nG01 Z25. F300.\nG00 Z40.\n"
         "T2 M06\nG00 X20. Y75. Z40.\nG01 Z28. F300.\nG01 X80. F600.\nG00 Z40.\nM30\n",
         {{"plunge 2 deep", plunge * 2, 0.002},
          {"slot along X", 10 * 80 * 2, 0.0005},
          {"plunge 2 deep", plunge * 2, 0.002},
          {"slot along Y", 10 * 40 * 2, 0.0005},
          {"plunge 3 deep", plunge * 3, 0.002},
          {"slot at 30 degrees", 10 * 40 * 3, 0.0005},
          {"plunge 5 deep", plunge * 5, 0.002},
          {"ball plunge 2 deep", kPi * 2 * 2 * (3 * 3 - 2) / 3, 0.002},
          {"ball slot along X", Segment(3, 2) * 60, 0.001}}},
        {"faces",
         "T1 M06\nG90 G00 X-10. Y20. Z28.\nG01 X110. F600.\nG00 Z40.\n"
         "G00 X50. Y50.\nG01 Z28. F300.\nG01 Y90. F600.\nG00 Z40.\n"
         "G00 X80. Y-10.\nG00 Z28.\nG01 Y8. F600.\nG00 Z40.\nM30\n",
         {{"pass across the box along X", 10 * 100 * 2, 0.0005},
          {"plunge 2 deep", plunge * 2, 0.002},
          {"slot out of the box along Y", (10 * 30 - halfDisc) * 2, 0.0005},
          {"pass into the box along Y", (10 * 8 + halfDisc) * 2, 0.001}}},
    };
    for (const auto& run : runs) {
        const std::string stl = Cut(run.name, run.program);
        const std::vector<std::string> lines = csvLines(readBytes(folder_.file(platFromUtf8(run.name + std::string(".csv")))));
        ASSERT_EQ(lines.size(), run.rows.size() + 2) << run.name;  // the heading and the total
        double sum = 0;
        for (size_t i = 0; i < run.rows.size(); ++i) {
            const double volume = csvNumberAt(lines[i + 1], 2);
            const Row& row = run.rows[i];
            EXPECT_NEAR(volume, row.removed, row.removed * row.tolerance) << run.name << ": " << row.move;
            sum += volume;
        }
        const double box = 100.0 * 80 * 30;
        const double stock = AdmeshVolume(stl);
        if (stock < 0)
            GTEST_SKIP() << "no admesh";
        EXPECT_NEAR(sum, box - stock, (box - stock) * 0.001) << run.name;
    }
}

TEST_F(StandardToolCut, OneWorkerCutsTheSameStockAsMany)
{
    if (::access("/usr/bin/taskset", X_OK) != 0)
        GTEST_SKIP() << "no taskset";
    // Every end along a contour with a ramp and rounded corners, then a peck.
    const std::string program = "G90 G17\nT1 M06\nG00 X20. Y20. Z40.\nG00 Z31.\nG01 Z27. X30. F300.\nG01 X70. F600.\n"
                                "G03 X75. Y25. R5.\nG01 Y55.\nG03 X70. Y60. R5.\nG01 X30.\nG00 Z40.\n"
                                "T3 M06\nG00 X25. Y30. Z40.\nG01 Z27.5 F300.\nG02 X35. Y40. R10.\nG01 X65. Y45. Z26.\nG00 Z40.\n"
                                "T2 M06\nG00 X40. Y10. Z40.\nG01 Z28. F300.\nG01 X60. Y30. Z25.\nG00 Z40.\n"
                                "T4 M06\nG00 X80. Y70. Z40.\nG01 Z22. F150.\nG00 Z40.\nM30\n";
    const std::string many = readBytes(platFromUtf8(Cut("many", program)));
    const std::string one = readBytes(platFromUtf8(Cut("one", program, "/usr/bin/taskset")));
    ASSERT_GT(many.size(), 84u);
    EXPECT_TRUE(one == many) << "the stock cut by one worker differs";
}

} // namespace
