// Cutter-radius compensation as a user runs it, through txshell: a contour programmed
// under G41 or G42 cuts the same stock as its tool-centre path worked out by hand and
// written without compensation. The programmed path is drawn, never cut, and the moves
// the per-move cut volume lists add up to what the stock lost. A compensated move with no
// plane move after it before the program's end ends on its own offset, whatever text
// follows the end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "integration/stl_mesh_check.h"
#include "plat_text.h"
#include "shell/app/app_env.h"
#include "support/batch_exit.h"
#include "support/csv_lines.h"
#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

// The example job's box (100 x 80 x 30 at the origin) and its D10 flat end mill T1, whose
// radius is the D1 offset; the contours run at Z28, 2 deep. Their corners stand 0.1 off the
// whole millimetres so that no tool edge falls on a cell border of the grid edition.
constexpr double kBoxVolume = 100.0 * 80.0 * 30.0;
const char* const kHead = "O2000\nG90 G17 G40 G80 G54\nT1 M06\n";
const char* const kTail = "G00 Z40.\nM30\n";

struct CompCase {
    const char* name;
    const char* compensated; // the blocks between head and tail
    const char* toolCentre;  // the same cut by hand: the offset path, corner by corner
};

// Outer corners of 90 degrees meet at the crossing of the offset lines; sharper ones go
// round two points one radius beyond each line's end (3-4-5 directions keep them exact);
// inner corners stop where the offset lines cross. A start-up goes to the offset start of
// the move after it, the move before a cancel ends on its own offset, and the cancel runs
// from there to the programmed point.
const CompCase kCases[] = {
    {"G41 outside a rectangle",
     "G00 X-20. Y-20.\nG00 Z28.\nG41 D1 G01 X10.1 Y10.1 F600.\nY60.1\nX80.1\nY10.1\nX10.1\nG40 X-20. Y-20.\n",
     "G00 X-20. Y-20.\nG00 Z28.\nG01 X5.1 Y10.1 F600.\nY65.1\nX85.1\nY5.1\nX10.1\nX-20. Y-20.\n"},
    {"G42 inside a rectangle",
     "G00 X45.1 Y35.1\nG00 Z31.\nG01 Z28. F300.\nG42 D1 G01 X10.1 Y10.1 F600.\nY60.1\nX80.1\nY10.1\nX10.1\n"
     "G40 X45.1 Y35.1\n",
     "G00 X45.1 Y35.1\nG00 Z31.\nG01 Z28. F300.\nG01 X15.1 Y10.1 F600.\nY55.1\nX75.1\nY15.1\nX10.1\nX45.1 Y35.1\n"},
    {"G41 outside a rounded rectangle (arcs of R8 + 5)",
     "G00 X-20. Y-20.\nG00 Z28.\nG41 D1 G01 X10.1 Y18.1 F600.\nY52.1\nG02 X18.1 Y60.1 I8. J0\nG01 X72.1\n"
     "G02 X80.1 Y52.1 I0 J-8.\nG01 Y18.1\nG02 X72.1 Y10.1 I-8. J0\nG01 X18.1\nG02 X10.1 Y18.1 I0 J8.\n"
     "G40 G01 X-20. Y-20.\n",
     "G00 X-20. Y-20.\nG00 Z28.\nG01 X5.1 Y18.1 F600.\nY52.1\nG02 X18.1 Y65.1 I13. J0\nG01 X72.1\n"
     "G02 X85.1 Y52.1 I0 J-13.\nG01 Y18.1\nG02 X72.1 Y5.1 I-13. J0\nG01 X18.1\nG02 X5.1 Y18.1 I0 J13.\n"
     "G01 X-20. Y-20.\n"},
    {"G42 inside a rounded rectangle (arcs of R8 - 5)",
     "G00 X45.1 Y35.1\nG00 Z31.\nG01 Z28. F300.\nG42 D1 G01 X10.1 Y18.1 F600.\nY52.1\nG02 X18.1 Y60.1 I8. J0\n"
     "G01 X72.1\nG02 X80.1 Y52.1 I0 J-8.\nG01 Y18.1\nG02 X72.1 Y10.1 I-8. J0\nG01 X18.1\nG02 X10.1 Y18.1 I0 J8.\n"
     "G40 G01 X45.1 Y35.1\n",
     "G00 X45.1 Y35.1\nG00 Z31.\nG01 Z28. F300.\nG01 X15.1 Y18.1 F600.\nY52.1\nG02 X18.1 Y55.1 I3. J0\n"
     "G01 X72.1\nG02 X75.1 Y52.1 I0 J-3.\nG01 Y18.1\nG02 X72.1 Y15.1 I-3. J0\nG01 X18.1\nG02 X15.1 Y18.1 I0 J3.\n"
     "G01 X45.1 Y35.1\n"},
    // The triangle (20.1, 20.1), (80.1, 20.1), (20.1, 65.1), run anticlockwise: its corners
    // turn by 143.13 and 126.87 degrees.
    {"G42 outside a triangle: sharp corners",
     "G00 X-20. Y20.1\nG00 Z28.\nG42 D1 G01 X20.1 F600.\nX80.1\nX20.1 Y65.1\nY35.1\nG40 G01 X-20.\n",
     "G00 X-20. Y20.1\nG00 Z28.\nG01 X20.1 Y15.1 F600.\nX85.1\nX87.1 Y21.1\nX19.1 Y72.1\nX15.1 Y70.1\nY35.1\n"
     "X-20.\n"},
    {"G41 inside a triangle: inner corners",
     "G00 X-20. Y20.1\nG00 Z28.\nG41 D1 G01 X20.1 F600.\nX80.1\nX20.1 Y65.1\nY35.1\nG40 G01 X-20.\n",
     "G00 X-20. Y20.1\nG00 Z28.\nG01 X20.1 Y25.1 F600.\nX65.1\nX25.1 Y55.1\nY35.1\nX-20.\n"},
    // No plane move follows the start-up before M30: it ends on its own offset, 5 to its
    // left, the Z move after it plunges there, and the sub-program after M30 is not read
    // as the next move.
    {"G41 start-up alone before the end",
     "G00 X-20. Y40.\nG00 Z28.\nG41 D1 G01 X60. F600.\nG04 X0.1\nZ27.\nM30\nO9010\nG01 Y80.\nM99\n",
     "G00 X-20. Y40.\nG00 Z28.\nG01 X60. Y45. F600.\nG04 X0.1\nZ27.\nM30\n"},
    // The cancel read ahead does not turn the start-up to the other side.
    {"G41 start-up, then G40 alone before the end",
     "G00 X-20. Y40.\nG00 Z28.\nG41 D1 G01 X60. F600.\nG40\nM30\n",
     "G00 X-20. Y40.\nG00 Z28.\nG01 X60. Y45. F600.\nM30\n"},
};

struct Edition {
    const char* name;
    const char* option;
};
const Edition kEditions[] = {{"tile stock", "-qor_%_"}, {"3-axis grid", "-brenmo_%_"}};

// Probes over the box, away from the 0.1 offsets of the contours' edges.
std::vector<std::array<double, 2>> probePoints()
{
    std::vector<std::array<double, 2>> points;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 16; ++j)
            points.push_back({2.55 + 5.0 * i, 2.55 + 5.0 * j});
    return points;
}

struct CutResult {
    std::string work;          // the work file's bytes
    double volume = 0.0;       // the cut stock's STL volume (tile and grid editions)
    std::vector<double> tops;  // the stock's top at the probes
    double listedVolume = 0.0; // the sum of the per-move cut volumes
    size_t listedMoves = 0;    // its lines for the moves
};

// The machine, tools and stock lines of a batch and the program's first blocks.
struct Job {
    const char* setUp;
    const char* head;
    const char* tail;
};
const Job kMill{"LOADMACHINE job.mch\nLOADTOOLSET job.tol\nLOADBOXMATERIAL 100 80 30\n", kHead, kTail};

class CompensatedCut : public ::testing::Test {
protected:
    // Both programs of a case are cut under one name, so that their work files may be the
    // same bytes.
    CutResult cut(const char* option, const Job& job, const std::string& blocks)
    {
        const std::string name = "cut";
        const std::string tail = blocks.find("M30") == std::string::npos ? job.tail : "";
        writeBytes(folder_.file(platFromUtf8(name + ".nc")), job.head + blocks + tail);
        writeBytes(folder_.file(platFromUtf8(name + ".txb")),
                   std::string(job.setUp) + "CUTVOLUME on\nCUT " + name + ".nc ic_asw_a_ " + name + ".wrk\nEXIT\n");
        const std::wstring stl = folder_.file(platFromUtf8(name + ".stl"));
        std::remove(platToUtf8(stl).c_str());
        const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                                                  {option, "-batchmode", "-batch", name + ".txb", "-convstl", name + ".stl"});
        EXPECT_EQ(outcome.status, batchExitForOutput(outcome.output)) << outcome.output;
        CutResult r;
        r.work = readBytes(folder_.file(platFromUtf8(name + ".wrk")));
        r.volume = stlMeshCheck(stl).volume;
        r.tops = stlTopsAt(stl, probePoints());
        const std::vector<std::string> listed = csvLines(readBytes(folder_.file(platFromUtf8(name + ".csv"))));
        if (!listed.empty() && csvCells(listed.back()).at(0) == "Total") {
            // the move lines between the headings and the totals
            for (size_t i = 1; i + 1 < listed.size(); ++i)
                r.listedVolume += csvNumberAt(listed[i], 2);
            r.listedMoves = listed.size() - 2;
            EXPECT_NEAR(csvNumberAt(listed.back(), 2), r.listedVolume, 0.0005 * static_cast<double>(listed.size()))
                << "the totals line: the lines rounded to 0.001";
        }
        return r;
    }

    TempFolder folder_{"comp-cut-"}, runtime_{"comp-cut-runtime-"}, data_{"comp-cut-data-"};
    ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path().string()};
    ScopedEnv dataEnv_{"XDG_DATA_HOME", data_.path().string()};
};

TEST_F(CompensatedCut, EachContourCutsWhatItsToolCentrePathCuts)
{
    copyExampleFiles(folder_, {"job.mch", "job.tol"});
    for (const Edition& edition : kEditions) {
        // the stock as the edition builds the box (the grid's cells reach past its sides)
        const double uncut = cut(edition.option, kMill, "M30\n").volume;
        ASSERT_NEAR(uncut, kBoxVolume, 0.005 * kBoxVolume) << edition.name;
        for (const CompCase& c : kCases) {
            SCOPED_TRACE(std::string(edition.name) + ": " + c.name);
            const CutResult comp = cut(edition.option, kMill, c.compensated);
            const CutResult centre = cut(edition.option, kMill, c.toolCentre);
            ASSERT_FALSE(comp.work.empty());
            ASSERT_LT(centre.volume, kBoxVolume - 100.0) << "the tool-centre path cuts";
            if (comp.work != centre.work) {
                EXPECT_NEAR(comp.volume, centre.volume, 1e-4 * centre.volume);
                ASSERT_EQ(comp.tops.size(), centre.tops.size());
                for (size_t i = 0; i < comp.tops.size(); ++i)
                    EXPECT_NEAR(comp.tops[i], centre.tops[i], 1e-3)
                        << "at X" << probePoints()[i][0] << " Y" << probePoints()[i][1];
            }
            const double lost = uncut - comp.volume;
            EXPECT_NEAR(comp.listedVolume, lost, 0.005 * lost) << "the moves' volumes against the stock's loss";
            EXPECT_GE(comp.listedMoves, 1u) << "a line for each cutting move";
        }
    }
}

// The turning example's lathe, T1 (CNMG 120408, nose radius 0.8) and Ø60 bar from Z-200
// to its end face at Z-100; offset 1 gives the nose radius 0.8 with the virtual tip 3
// (towards -X and -Z). The compensation moves the nose centre on the contour's offset and
// places the tool by its tip, 0.8 below and 0.8 before the centre: the explicit paths
// below are those tip points (X in diameter, three decimals).
const char* const kLatheTools = "P1 3 0 0 0.8 0 0 0 0 0\n";
const Job kLathe{"LOADMACHINE lathe_turn.mch\nLOADTOOLSET lathe_turn.tol\nLOADBARMATERIAL 60 100 0 0 -200\n",
                 "O3000\nT0101\nG99 S800 M03\n", "G00 Z5.\nM05\nM30\n"};

const CompCase kLatheCases[] = {
    // Face 0.5, a 3-4-5 chamfer from X52 to X58 (an outer corner at each end, vertices on
    // the crossing offsets), turn X58 to Z-150, a shoulder up to X62 (an inner corner).
    {"G42 face, chamfer and diameter",
     "G00 X10. Z-97.\nG42 G01 Z-100.5 F0.2\nX52.\nX58. Z-104.5\nZ-150.\nX62.\nG40 G00 X64.\n",
     "G00 X10. Z-97.\nG01 X8.4 Z-100.5 F0.2\nX51.2\nX58. Z-105.033\nZ-150.\nX60.4\nG00 X64.\n"},
    // A facing pass inwards, its nose on the face's +Z side.
    {"G41 facing inwards", "G00 X64. Z-97.\nG41 G01 Z-100.5 F0.2\nX10.\nG40 G00 Z-97.\n",
     "G00 X64. Z-97.\nG01 X62.4 Z-100.5 F0.2\nX8.4\nG00 X10. Z-97.\n"},
};

// The same against the turned stock: the revolved profile's removed volume (the turning
// edition's per-move cut volume is the profile's loss) and the tile stock's STL.
TEST_F(CompensatedCut, NoseRadiusCompensationCutsWhatTheExplicitTipPathCuts)
{
    copyExampleFiles(folder_, {"lathe_turn.mch", "lathe_turn.tol"});
    writeBytes(folder_.file(L"lathe_turn.tol"), readBytes(folder_.file(L"lathe_turn.tol")) + kLatheTools);
    for (const CompCase& c : kLatheCases) {
        SCOPED_TRACE(c.name);
        const CutResult turnedComp = cut("-dravik_%_", kLathe, c.compensated);
        const CutResult turnedTip = cut("-dravik_%_", kLathe, c.toolCentre);
        EXPECT_GT(turnedTip.listedVolume, 1000.0) << "the explicit path cuts";
        EXPECT_NEAR(turnedComp.listedVolume, turnedTip.listedVolume, 1e-4 * turnedTip.listedVolume);
        const CutResult tileComp = cut("-qor_%_", kLathe, c.compensated);
        const CutResult tileTip = cut("-qor_%_", kLathe, c.toolCentre);
        EXPECT_GT(tileTip.volume, 0.0);
        EXPECT_NEAR(tileComp.volume, tileTip.volume, 1e-4 * tileTip.volume);
    }
}

// The automatic nose-radius mode of the SEICOS lathe, bound as G46 and cancelled by G47:
// offset 1 of the example tools has no tip number, so no side applies and every move of
// the mode cuts its programmed path, the same turn of Ø50 from the end face to Z-161 as
// without the mode (a ring of 25 to 30 over 61 mm, less what the nose leaves).
std::string seicosAutomaticMachine()
{
    std::string text = readBytes(platFromUtf8(std::string(TX_MACHINES_DIR) + "/seicos_t.mch"));
    const std::string usable = "USABLE_CODE  G  0-4 ";
    text.insert(text.find(usable) + usable.size(), "46 47 ");
    return text + "\nAUTO_RCOMP_MODE  G46\nCOMP_MODE_CANCEL_SEICOS  G47\n";
}

TEST_F(CompensatedCut, AutomaticNoseModeWithoutASideCutsTheProgrammedPath)
{
    copyExampleFiles(folder_, {"lathe_turn.tol"});
    writeBytes(folder_.file(L"seicos_auto.mch"), seicosAutomaticMachine());
    const char* const plain = "G00 X64. Z-98.\nG01 X50. F0.25\nG01 Z-161.\nX62.\nG00 X66.\n";
    const char* const automatic[] = {
        "G00 X64. Z-98.\nG46\nG01 X50. F0.25\nG01 Z-161.\nX62.\nG00 X66.\n",
        "G00 X64. Z-98.\nG46\nG00 X50.\nG01 Z-161. F0.25\nX62.\nG47 G00 X66.\nG00 X70. Z5.\n",
    };
    const double ring = kPi * (30.0 * 30.0 - 25.0 * 25.0) * 61.0;
    for (const char* compSetting : {"CUT_COMP on\n", "CUT_COMP off\n"}) {
        const std::string setUp = std::string("LOADMACHINE seicos_auto.mch\nLOADTOOLSET lathe_turn.tol\n"
                                              "LOADBARMATERIAL 60 100 0 0 -200\n") + compSetting;
        const Job job{setUp.c_str(), "O3005\nT0101\nG99 S800 M04 M08\n", "M30\n"};
        const CutResult reference = cut("-dravik_%_", job, plain);
        EXPECT_NEAR(reference.listedVolume, ring, 0.01 * ring) << compSetting;
        for (const char* blocks : automatic) {
            SCOPED_TRACE(std::string(compSetting) + blocks);
            EXPECT_NEAR(cut("-dravik_%_", job, blocks).listedVolume, reference.listedVolume, 1e-4 * ring);
        }
    }
}

// The example of examples/README.md: its batch and the batch of its hand-written tool-centre
// path leave the same work file, and its moves' volumes add up to what the stock lost.
TEST_F(CompensatedCut, TheExampleCutsWhatItsHandPathCuts)
{
    copyExampleFiles(folder_, {"job.mch", "job.tol", "radius_comp.nc", "radius_comp.txb", "radius_comp_centre.nc",
                               "radius_comp_centre.txb"});
    for (const char* batch : {"radius_comp", "radius_comp_centre"}) {
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                       {"-qor_%_", "-batchmode", "-batch", std::string(batch) + ".txb", "-convstl", "cut.stl"});
        ASSERT_EQ(outcome.status, 0) << outcome.output;
    }
    const std::string work = readBytes(folder_.file(L"radius_comp.wrk"));
    ASSERT_FALSE(work.empty());
    EXPECT_EQ(work, readBytes(folder_.file(L"radius_comp_centre.wrk")));
    const double lost = kBoxVolume - stlMeshCheck(folder_.file(L"cut.stl")).volume;
    const std::vector<std::string> listed = csvLines(readBytes(folder_.file(L"radius_comp.csv")));
    ASSERT_EQ(listed.size(), 12u) << "a header, ten moves and the totals";
    EXPECT_NEAR(csvNumberAt(listed.back(), 2), lost, 0.005 * lost);
    // the band between the contour and its offset 10, 2 deep, and the entry and exit
    const double band = ((90.0 * 70.0 - (4.0 - kPi) * 18.0 * 18.0) - (70.0 * 50.0 - (4.0 - kPi) * 8.0 * 8.0)) * 2.0;
    EXPECT_GT(lost, band);
    EXPECT_LT(lost, band + 100.0);
}

} // namespace
