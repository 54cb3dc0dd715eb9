// The turning edition's model comparison from the batch: the turning example's stock, faced
// to Z-101 and turned to diameter 50 from there to Z-161, compared by MODELCOMP with a target
// drawing in the stock's frame (x along the spindle from the bar's chuck end at Z-200, y the
// radius) within 0.1 mm. A target 1 mm over the turned radius leaves the turned length below
// it, one stretch; the exact target, or one 1 mm under, leaves none below.
#include <gtest/gtest.h>

#include <string>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

// The closed outline of a stock of radius 30 turned to radius r from x 39 to its end at 99.
std::string targetDrawing(double r)
{
    const double points[][2] = {{0, 0}, {0, 30}, {39, 30}, {39, r}, {99, r}, {99, 0}};
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (size_t i = 0; i < std::size(points); ++i) {
        const double* a = points[i];
        const double* b = points[(i + 1) % std::size(points)];
        text += "0\nLINE\n8\n0\n10\n" + std::to_string(a[0]) + "\n20\n" + std::to_string(a[1]) + "\n11\n" +
                std::to_string(b[0]) + "\n21\n" + std::to_string(b[1]) + "\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

TEST(TurnCompareBatch, StretchesOfTheTurnedStockBelowTheTargetAreCounted)
{
    const struct {
        const char* name;
        double radius;
        const char* below;
    } cases[] = {
        {"the turned radius", 25, "Turning comparison: 0 stretches of the profile lie below the target profile"},
        {"1 mm over it", 26, "Turning comparison: 1 stretches of the profile lie below the target profile"},
        {"1 mm under it", 24, "Turning comparison: 0 stretches of the profile lie below the target profile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder{"turncomp-"}, runtime{"turncomp-runtime-"}, data{"turncomp-data-"};
        const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
        const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
        copyExampleFiles(folder, {"lathe_turn.mch", "lathe_turn.tol", "lathe_turn.nc"});
        writeBytes(folder.file(L"target.dxf"), targetDrawing(c.radius));
        writeBytes(folder.file(L"t.txb"), "LOADMACHINE lathe_turn.mch\nLOADTOOLSET lathe_turn.tol\n"
                                          "LOADBARMATERIAL 60 100 0 0 -200\nCUT lathe_turn.nc\n"
                                          "MODELCOMP target.dxf 0.1 0.1\nEXIT\n");
        const ProgramOutcome outcome =
            runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "t.txb"});
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        const std::string log = readBytes(folder.file(L"t.log"));
        EXPECT_NE(log.find(c.below), std::string::npos) << log;
        EXPECT_FALSE(readBytes(folder.file(L"modelcompT.cmp")).empty()) << "the marked profile is kept as a work file";
    }
}

} // namespace
