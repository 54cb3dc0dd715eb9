// The 3-axis grid cuts each tool by the shape of its profile, through txshell: a slot 5
// deep and 40 long, plunged at one end and run along X, removes what the tool's section
// swept along the slot and its revolved body at the two ends add up to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

constexpr double kRadius = 5, kDepth = 5, kLength = 40;

// A corner of radius r rounds the section and the body: the section loses 2 (r^2 - pi r^2/4)
// and the body that area revolved about the axis at its centroid, R - r (10 - 3 pi) / (3 (4 - pi))
// (Pappus).
double slotVolume(double r)
{
    const double corner = r * r - kPi * r * r / 4;
    const double centroid = r > 0 ? kRadius - r * (10 - 3 * kPi) / (3 * (4 - kPi)) : 0;
    const double section = 2 * kRadius * kDepth - 2 * corner;
    const double body = kPi * kRadius * kRadius * kDepth - 2 * kPi * centroid * corner;
    return section * kLength + body;
}

double printedVolume(const std::string& log, size_t* from)
{
    const size_t at = log.find("Stock volume ", *from);
    if (at == std::string::npos)
        return -1;
    *from = at + 1;
    return std::stod(log.substr(at + 13));
}

TEST(GridToolShapes, ASlotRemovesTheVolumeTheToolsProfileSweeps)
{
    const struct {
        const char* name;
        const char* tool;
        double volume;
    } cases[] = {
        {"flat end mill D10", "T1 FLAT 10 50 20 1 /1", slotVolume(0)},
        {"bull-nose D10 R2", "T1 BULLNOSE 10 50 20 2 2 /1", slotVolume(2)},
        // a half cylinder along the slot and a half sphere at its ends
        {"ball end mill D10", "T1 BALL 10 50 20 2 /1",
         kPi * kRadius * kRadius / 2 * kLength + 2.0 / 3 * kPi * std::pow(kRadius, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"gridshape-"}, runtime{"gridshape-runtime-"}, data{"gridshape-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"job.mch"});
        writeBytes(folder.file(L"t.tol"), std::string("/1 STD_HOLDER 40 60\n") + c.tool + "\n");
        writeBytes(folder.file(L"p.nc"), "O1\nT1 M06\nS3000 M03\nM08\nG00 X30. Y40. Z40.\nG01 Z25. F300.\n"
                                         "X70. F600.\nG00 Z40.\nM30\n");
        writeBytes(folder.file(L"b.txb"), "LOADMACHINE job.mch\nLOADTOOLSET t.tol\nLOADBOXMATERIAL 100 80 30\n"
                                          "PRINTVOLUME\nCUT p.nc\nPRINTVOLUME\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-brenmo_%_", "-batchmode", "-batch", "b.txb"});
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        const std::string log = readBytes(folder.file(L"b.log"));
        size_t at = 0;
        const double before = printedVolume(log, &at), after = printedVolume(log, &at);
        ASSERT_GT(after, 0) << log;
        // a cell of 0.2 mm stands for the square about its point: the cut's rim counts within 1.5 %
        EXPECT_NEAR(before - after, c.volume, 0.015 * c.volume);
    }
}

} // namespace
