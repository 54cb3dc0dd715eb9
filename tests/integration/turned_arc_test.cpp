// A turning arc through txshell in the turning edition: the run cuts it step by step as the
// tool gets there, and its cut-volume row holds what the insert removed from the bar.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "tx_math.h"

namespace {

// The bar of radius 30 turned down to the surface the insert's 0.8 nose leaves along an arc
// of radius 150 about (cr, cz) in (radius, Z), the centre on the far side from the axis: the
// nose centre runs 0.8 above and beside the programmed point, so the surface is the arc of
// radius 150.8 about (cr + 0.8, cz + 0.8), and the bar is cut wherever that lies inside
// radius 30 (midpoint sums of pi (30^2 - r^2) over Z).
double turnedVolume(double cr, double cz)
{
    const double r0 = 30, surface = 150 + 0.8, zTop = -100, zBottom = -141;
    const int n = 100000;
    const double h = (zTop - zBottom) / n;
    double volume = 0;
    for (int i = 0; i < n; ++i) {
        const double dz = zTop - (i + 0.5) * h - (cz + 0.8);
        const double r = cr + 0.8 - std::sqrt(surface * surface - dz * dz);
        if (r < r0)
            volume += kPi * (r0 * r0 - r * r) * h;
    }
    return volume;
}

TEST(TurnedArcBatch, TheArcRemovesWhatItsInsertSweeps)
{
    const TempFolder folder{"turned-arc-"}, runtime{"turned-arc-runtime-"}, data{"turned-arc-data-"};
    copyExampleFiles(folder, {"lathe_turn.mch", "lathe_turn.tol"});
    // from radius 26 on the end face out to the bar's radius 30 at Z-140 on an arc of radius
    // 150 about a centre beyond the bar: it sinks 2 degrees at the face (within the 95-degree
    // holder's 5-degree trailing clearance) and climbs 13.4 degrees at its end
    writeBytes(folder.file(L"arc.nc"), "O3001\nT0101\nG99 S800 M03\nG00 X52. Z-98.\nG01 Z-100. F0.2\n"
                                       "G02 X60. Z-140. R150.\nG00 X64.\nZ5.\nM05\nM30\n");
    writeBytes(folder.file(L"run.txb"), "LOADMACHINE lathe_turn.mch\nLOADTOOLSET lathe_turn.tol\n"
                                        "LOADBARMATERIAL 60 100 0 0 -200\nCUTVOLUME on\nCUT arc.nc\nEXIT\n");
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    const ProgramOutcome outcome =
        runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "run.txb"});
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    const std::string csv = readBytes(folder.file(L"arc.csv"));
    std::istringstream in(csv);
    std::string arcRow;
    for (std::string line; std::getline(in, line);)
        if (line.find("G02 X60. Z-140. R150.") != std::string::npos)
            arcRow = line;
    ASSERT_FALSE(arcRow.empty()) << csv;
    // G02 on this lathe: the centre of the shorter arc is the chord's midpoint (28, -120)
    // plus 148.647 along the chord's unit normal (0.995, 0.0995), about (175.9, -105.2)
    const double chord = std::hypot(4.0, 40.0), h = std::sqrt(150.0 * 150.0 - chord * chord / 4);
    const double expected = turnedVolume(28 + h * 40 / chord, -120 + h * 4 / chord);
    // the row: its number, the tool, the volume, ...
    const std::size_t volumeAt = arcRow.find(',', arcRow.find(',') + 1) + 1;
    EXPECT_NEAR(std::stod(arcRow.substr(volumeAt)), expected, expected * 0.005) << arcRow;
}

} // namespace
