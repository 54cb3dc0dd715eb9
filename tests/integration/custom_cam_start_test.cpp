// A job handed over by an outside CAM system at start-up (-eukf), through txshell: the file's
// tool list becomes Euklid.tol beside it and the magazine the batch cuts with, its stock
// contour becomes work 0, over what the start-up project brought.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "plat_text.h"
#include "support/scratch_folder.h"

namespace {

const char* const kTools = "*** tool list\n"
                           "tool number = 3\n"
                           "tool type = FLAT\n"
                           "tool radius = 5.0\n"
                           "tool corner radius = 0\n";

// A 100 x 50 rectangle from the origin, 30 high.
const char* const kBox = "--- slug contour points\n"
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

// The grid edition started with the job file (first line, tools, then the stock part) and a
// batch that prints the stock's volume, cuts the slot and prints it again.
class CustomCamStart : public ::testing::Test {
protected:
    std::vector<double> run(const std::string& firstLine, const std::string& stock)
    {
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime_.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data_.path().string()};
        copyExampleFiles(folder_, {"job.mch"});
        writeBytes(folder_.file(L"job.txt"), firstLine + "\n" + kTools + stock);
        writeBytes(folder_.file(L"slot.nc"), kSlot);
        writeBytes(folder_.file(L"b.txb"), "LOADMACHINE job.mch\nPRINTVOLUME\nCUT slot.nc\nPRINTVOLUME\nEXIT\n");
        const std::string cam = platToUtf8(folder_.file(L"job.txt"));
        const ProgramOutcome outcome = runProgram(TXSHELL_PROGRAM, folder_.path().string(),
                                                  {"-brenmo_%_", "-eukf", cam, "-batchmode", "-batch", "b.txb"});
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        EXPECT_EQ(readBytes(folder_.file(L"Euklid.tol")), "T3 FLAT 5.0 20.000 10.000\r\n");
        return volumesOf(readBytes(folder_.file(L"b.log")));
    }
    const TempFolder folder_{"eukf-"}, runtime_{"eukf-runtime-"}, data_{"eukf-data-"};
};

TEST_F(CustomCamStart, TheHandedOverBoxIsTheStockAndItsToolCuts)
{
    const std::vector<double> volumes = run("EUKLID.JAPAN.TO.TARVEX=BOX+TOOL", kBox);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], 100 * 50 * 30, 0.001);
    // the D5 slot 2 deep across the box's 100 mm
    EXPECT_NEAR(volumes[0] - volumes[1], 100 * 5 * 2, 10);
}

// Eight points round the origin at radius 20, levels 50 and 0: an upright bar of diameter 40
// and length 50, which the slot 2 deep and 5 wide crosses.
TEST_F(CustomCamStart, TheHandedOverBarIsTheStock)
{
    std::string contour = "--- slug contour points\n";
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::acos(-1.0) / 4;
        contour += "(" + std::to_string(20 * std::cos(a)) + "," + std::to_string(20 * std::sin(a)) + ",0)\n";
    }
    contour += "\n--- slug top level\n50\n--- slug top level\n0\nend\n";
    const std::vector<double> volumes = run("EUKLID.JAPAN.TO.TARVEX=BAR+TOOL", contour);
    ASSERT_EQ(volumes.size(), 2u);
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(volumes[0], pi * 20 * 20 * 50, 0.01 * pi * 20 * 20 * 50);
    EXPECT_EQ(volumes[0], volumes[1]) << "the slot at Y25 passes beside the bar";
}

} // namespace
