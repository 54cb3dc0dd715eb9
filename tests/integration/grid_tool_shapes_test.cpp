// Both height grids cut each tool by the shape of its profile, through txshell: a slot 5
// deep and 40 long, plunged at one end and run along X, removes what the tool's section
// swept along the slot and its revolved body at the two ends add up to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// A taper of `angle` degrees widening upward from a flat tip of radius `tip`, or from a ball
// tip of radius `ball` (tip 0) that the cone touches where the ball's slope reaches the
// angle, at h0 = ball (1 - sin angle): the ball's segment and cap below h0, a trapezoid and
// a frustum above.
double taperSlotVolume(double tip, double ball, double angle)
{
    const double a = angle * kPi / 180, h0 = ball * (1 - std::sin(a));
    const double r0 = tip + ball * std::cos(a), r1 = r0 + (kDepth - h0) * std::tan(a);
    const double segment = ball * ball / 2 * (kPi / 2 - a) - ball * ball * std::sin(a) * std::cos(a) / 2;
    const double cap = kPi * h0 * h0 * (3 * ball - h0) / 3;
    const double section = 2 * (segment + (kDepth - h0) * (r0 + r1) / 2);
    const double body = cap + kPi * (kDepth - h0) * (r0 * r0 + r0 * r1 + r1 * r1) / 3;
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
        {"taper D10, 10 degrees", "T1 TAPERED 10 50 20 0 10 15 3 /1", taperSlotVolume(kRadius, 0, 10)},
        // no diameter: the ball's tangent diameter, 2 x 5 tan 40
        {"ball taper R5, 10 degrees", "T1 TAPERED 0 50 30 5 10 25 4 /1", taperSlotVolume(0, 5, 10)},
    };
    for (const auto& c : cases)
        for (const char* edition : {"-brenmo_%_", "-kestal_%_"}) {
            SCOPED_TRACE(std::string(c.name) + " " + edition);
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
                runProgram(TXSHELL_PROGRAM, folder.path().string(), {edition, "-batchmode", "-batch", "b.txb"});
            EXPECT_EQ(outcome.status, 0) << outcome.output;
            const std::string log = readBytes(folder.file(L"b.log"));
            size_t at = 0;
            const double before = printedVolume(log, &at), after = printedVolume(log, &at);
            ASSERT_GT(after, 0) << log;
            // a cell of 0.2 mm stands for the square about its point: the cut's rim counts within 1.5 %
            EXPECT_NEAR(before - after, c.volume, 0.015 * c.volume);
            std::printf("%s %s: removed %.3f mm3, hand %.3f\n", c.name, edition, before - after, c.volume);
        }
}

} // namespace
