// A job handed over by an outside CAM system at start-up (-eukf), through txshell: the file's
// tool list becomes Euklid.tol beside it and the magazine the batch cuts with, its stock
// contour becomes work 0, over what the start-up project brought.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

// A 100 x 50 rectangle from the origin, 30 high, and one flat D5 tool.
const char* const kCamFile = "EUKLID.JAPAN.TO.TARVEX=BOX+TOOL\n"
                             "*** tool list\n"
                             "tool number = 3\n"
                             "tool type = FLAT\n"
                             "tool radius = 5.0\n"
                             "tool corner radius = 0\n"
                             "--- slug contour points\n"
                             "(0,0,0)\n(100,0,0)\n(100,50,0)\n(0,50,0)\n.(0,0,0)\n\n"
                             "--- slug top level\n30\n"
                             "--- slug top level\n0\n"
                             "end\n";

// A slot 2 mm deep along the middle of the box with the handed-over tool.
const char* const kSlot = "O1\nG90 G17 G40 G80 G54\nT3 M06\nS1000 M03 M08\nG00 X-10. Y25.\nG00 Z40.\n"
                          "G01 Z28. F500.\nG01 X110.\nG00 Z40.\nM30\n";

std::vector<double> volumesOf(const std::string& log)
{
    std::vector<double> volumes;
    const std::string word = "Stock volume ";
    for (size_t at = log.find(word); at != std::string::npos; at = log.find(word, at + 1))
        volumes.push_back(std::strtod(log.c_str() + at + word.size(), nullptr));
    return volumes;
}

TEST(CustomCamStart, TheHandedOverContourIsTheStockAndItsToolCuts)
{
    const TempFolder folder{"eukf-"}, runtime{"eukf-runtime-"}, data{"eukf-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"job.mch"});
    writeBytes(folder.file(L"job.txt"), kCamFile);
    writeBytes(folder.file(L"slot.nc"), kSlot);
    writeBytes(folder.file(L"b.txb"), "LOADMACHINE job.mch\nPRINTVOLUME\nCUT slot.nc\nPRINTVOLUME\nEXIT\n");
    const std::string cam = platToUtf8(folder.file(L"job.txt"));
    const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder.path().string(),
                                              {"-brenmo_%_", "-eukf", cam, "-batchmode", "-batch", "b.txb"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(readBytes(folder.file(L"Euklid.tol")), "T3 FLAT 5.0 20.000 10.000\r\n");
    const std::vector<double> volumes = volumesOf(readBytes(folder.file(L"b.log")));
    ASSERT_EQ(volumes.size(), 2u) << outcome.output;
    // each grid cell stands for one 0.2 mm square about its point: (100 + 0.2) x (50 + 0.2) x 30
    EXPECT_NEAR(volumes[0], 100.2 * 50.2 * 30, 0.001);
    // the D5 slot 2 deep over the box's 100.2 mm of cells
    EXPECT_NEAR(volumes[0] - volumes[1], 100.2 * 5 * 2, 10);
}

} // namespace
