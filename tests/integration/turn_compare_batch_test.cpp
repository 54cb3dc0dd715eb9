// The turning edition's model comparison from the batch: the turning example's stock, faced
// to Z-101 and turned to diameter 50 from there to Z-161, compared by MODELCOMP with a target
// drawing in the stock's frame (x along the spindle from the bar's chuck end at Z-200, y the
// radius). A stretch lies below when the turned radius 25 is under the target offset inwards
// by the tolerance; the figures are worked out by hand from the drawings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/example_files.h"
#include "support/program_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace {

using Outline = std::vector<std::pair<double, double>>;

std::string dxfOf(const Outline& points)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        text += "0\nLINE\n8\n0\n10\n" + std::to_string(a.first) + "\n20\n" + std::to_string(a.second) +
                "\n11\n" + std::to_string(b.first) + "\n21\n" + std::to_string(b.second) + "\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

// The closed outline of a stock of radius 30 turned to radius r from x 39 to its end at 99.
Outline stepTarget(double r)
{
    return {{0, 0}, {0, 30}, {39, 30}, {39, r}, {99, r}, {99, 0}};
}

// The step to radius 25 with two collars shorter than the tolerances tried: 2 mm high over x
// 50 to 60 and 1.5 mm over x 75 to 85.
Outline collarTarget()
{
    return {{0, 0},   {0, 30},    {39, 30}, {39, 25}, {50, 25}, {50, 27}, {60, 27},  {60, 25},
            {75, 25}, {75, 26.5}, {85, 26.5}, {85, 25}, {99, 25}, {99, 0}};
}

struct BatchRun {
    ProgramOutcome outcome;
    std::string log;
    bool saved;
};

BatchRun compare(const Outline& target, const std::string& tolerances)
{
    const TempFolder folder{"turncomp-"}, runtime{"turncomp-runtime-"}, data{"turncomp-data-"};
    const ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path().string()};
    const ScopedEnv dataEnv{"XDG_DATA_HOME", data.path().string()};
    copyExampleFiles(folder, {"lathe_turn.mch", "lathe_turn.tol", "lathe_turn.nc"});
    writeBytes(folder.file(L"target.dxf"), dxfOf(target));
    writeBytes(folder.file(L"t.txb"), "LOADMACHINE lathe_turn.mch\nLOADTOOLSET lathe_turn.tol\n"
                                      "LOADBARMATERIAL 60 100 0 0 -200\nCUT lathe_turn.nc\n"
                                      "MODELCOMP target.dxf " + tolerances + "\nEXIT\n");
    BatchRun run{runProgram(TXSHELL_PROGRAM, folder.path().string(), {"-dravik_%_", "-batchmode", "-batch", "t.txb"}),
                 readBytes(folder.file(L"t.log")), !readBytes(folder.file(L"modelcompT.cmp")).empty()};
    return run;
}

std::string belowLine(int stretches)
{
    return "Turning comparison: " + std::to_string(stretches) + " stretches of the profile lie below the target profile";
}

TEST(TurnCompareBatch, StretchesOfTheTurnedStockBelowTheTargetAreCounted)
{
    const struct {
        const char* name;
        Outline target;
        const char* tolerances;
        int below;
    } cases[] = {
        {"step at the turned radius", stepTarget(25), "0.1 0.1", 0},
        {"step 1 mm over it", stepTarget(26), "0.1 0.1", 1},
        {"step 1 mm under it", stepTarget(24), "0.1 0.1", 0},
        {"step 1 mm over it within 2 mm", stepTarget(26), "2 0.5", 0},
        // the collars' inward offsets lie at radius 24 and 23.5 or lower, all under the stock
        {"collars within 3 mm", collarTarget(), "3 3", 0},
        {"collars within 2.5 mm", collarTarget(), "2.5 2.5", 0},
        // only the 2 mm collar reaches above the stock once offset by 1.8
        {"collars within 1.8 mm", collarTarget(), "1.8 1.8", 1},
        {"collars within 0.5 mm", collarTarget(), "0.5 0.5", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchRun run = compare(c.target, c.tolerances);
        EXPECT_EQ(run.outcome.status, 0) << run.outcome.output;
        EXPECT_NE(run.log.find(belowLine(c.below)), std::string::npos) << run.log;
        EXPECT_TRUE(run.saved) << "the marked profile is kept as a work file";
    }
}

TEST(TurnCompareBatch, ATargetThatCannotBeOffsetByTheToleranceIsNamed)
{
    // radius 26 cannot shrink by 30 towards the axis
    const BatchRun run = compare(stepTarget(26), "30 0.1");
    EXPECT_NE(run.outcome.status, 0) << run.outcome.output;
    EXPECT_NE(run.log.find("The target profile cannot be offset inwards by the first tolerance"), std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("stretches of the profile"), std::string::npos) << run.log;
    EXPECT_FALSE(run.saved);
}

} // namespace
